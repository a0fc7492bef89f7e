#include "engine/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "engine/log.h"

namespace engine {

namespace {

std::string match(const std::string& pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(wanted);
    return file;
}

}  // namespace

std::string fontFileFor(const std::string& pattern) {
    static std::mutex lock;
    static std::map<std::string, std::string> found;
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = found.find(pattern); it != found.end()) return it->second;
    std::string file = match(pattern);
    if (file.empty()) console("text: no installed font for \"" + pattern + "\"");
    found.emplace(pattern, file);
    return file;
}

}  // namespace engine
