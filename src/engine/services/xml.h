#pragma once
// XML reading for downloaded and bundled lists. Documents with a DOCTYPE (and so with entity
// declarations) are refused, as are documents over the size limit; what a document may hold
// beyond elements, attributes and text is never expanded.
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine::xml {

inline constexpr size_t kDefaultMaxBytes = 1 << 20;

// The parsed document, or null with one console line naming `what` and the reason.
std::unique_ptr<pugi::xml_document> parse(std::string_view text, std::string_view what = "xml",
                                          size_t maxBytes = kDefaultMaxBytes);
std::unique_ptr<pugi::xml_document> parseFile(const std::filesystem::path& path,
                                              size_t maxBytes = kDefaultMaxBytes);

}  // namespace engine::xml
