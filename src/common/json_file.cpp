/*
 * Finds, reads and decodes a resource file, giving up with nullopt at the first step that fails.
 */
#include "common/json_file.h"

#include "engine/files.h"
#include "engine/log.h"

namespace json_file {

std::optional<nlohmann::json> readResource(const std::string& name) {
    auto path = engine::files::pathFor(name, engine::files::Base::Resource);
    if (!path) return std::nullopt;
    auto text = engine::files::readFile(*path);
    if (!text) {
        engine::console("data: cannot read " + name);
        return std::nullopt;
    }
    // With exceptions turned off by the last argument, bad text yields a discarded value, tested
    // next.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        engine::console("data: " + name + " is not valid JSON");
        return std::nullopt;
    }
    return doc;
}

}  // namespace json_file
