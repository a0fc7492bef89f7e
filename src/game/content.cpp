#include "game/content.h"

#include <map>

#include "engine/files.h"
#include "engine/log.h"

namespace content {

namespace {
std::map<std::string, nlohmann::json>& cache() {
    static std::map<std::string, nlohmann::json> c;
    return c;
}
}  // namespace

std::string fileFor(const std::string& module) {
    std::string path = module;
    if (path.size() > 5 && path.ends_with(".json")) path.resize(path.size() - 5);
    // Dots separate the module path's parts; level names such as 01_01 hold none.
    if (path.find('/') == std::string::npos)
        for (char& c : path)
            if (c == '.') c = '/';
    return path + ".json";
}

const nlohmann::json& load(const std::string& module) {
    std::string file = fileFor(module);
    auto& c = cache();
    if (auto it = c.find(file); it != c.end()) return it->second;
    nlohmann::json rec;  // null unless it loads
    auto path = engine::files::pathFor(file, engine::files::Base::Resource);
    auto text = path ? engine::files::readFile(*path) : std::nullopt;
    if (!text) {
        engine::console("content module " + module + " not found (" + file + ")");
    } else {
        rec = nlohmann::json::parse(*text, nullptr, false);
        if (rec.is_discarded()) {
            engine::console("content module " + module + " is not valid JSON");
            rec = nullptr;
        }
    }
    return c.emplace(file, std::move(rec)).first->second;
}

void forget(const std::string& module) {
    cache().erase(fileFor(module));
}

bool held(const std::string& module) {
    return cache().contains(fileFor(module));
}

void clear() {
    cache().clear();
}

}  // namespace content
