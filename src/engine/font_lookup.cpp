/*
 * Turns a fontconfig pattern into a font file path by one best-match query and keeps the answer,
 * found or not, in a process-wide table behind one lock.
 */
#include "engine/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "engine/log.h"

namespace engine {

namespace {

// The fonts fontconfig knows, loaded at the first look-up and let go at exit, with what was found.
struct Lookup {
    std::mutex lock;
    FcConfig* config = nullptr;
    std::map<std::string, std::string> found;
    ~Lookup() {
        if (config) FcConfigDestroy(config);
    }
};

std::string match(FcConfig* config, const std::string& pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) return "";
    // FcFontMatch expects both substitutions to be applied first: the configuration's rules, then
    // defaults for what is still unset.
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, wanted, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The string belongs to the found pattern, so it is copied into file before that pattern is
    // destroyed.
    if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(wanted);
    return file;
}

}  // namespace

std::string fontFileFor(const std::string& pattern) {
    static Lookup fonts;
    std::lock_guard<std::mutex> hold(fonts.lock);
    if (auto it = fonts.found.find(pattern); it != fonts.found.end()) return it->second;
    if (!fonts.config) fonts.config = FcInitLoadConfigAndFonts();
    std::string file = fonts.config ? match(fonts.config, pattern) : "";
    if (file.empty()) console("text: no installed font for \"" + pattern + "\"");
    // An empty answer is kept too, so a pattern without a font is searched and reported once.
    fonts.found.emplace(pattern, file);
    return file;
}

}  // namespace engine
