/*
 * Turns XML text or a file into a pugixml document, or into null and one console line. parseFile
 * checks the size on disk, reads the file and passes the text to parse, which tests size, then raw
 * text, then the parsed tree. Each refusal goes through refuse, so a caller needs to test only for
 * null.
 */
#include "engine/services/xml.h"

#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace engine::xml {

namespace {

std::unique_ptr<pugi::xml_document> refuse(std::string_view what, std::string_view why) {
    console("xml: " + std::string(what) + " refused: " + std::string(why));
    return nullptr;
}

// pugixml keeps entity references it does not know as plain text, but a declaration can still
// sit in the text outside a DOCTYPE node that the parser recognises; look for it too.
bool declaresEntities(std::string_view text) {
    return text.find("<!ENTITY") != std::string_view::npos ||
           text.find("<!DOCTYPE") != std::string_view::npos ||
           text.find("<!doctype") != std::string_view::npos;
}

}  // namespace

std::unique_ptr<pugi::xml_document> parse(std::string_view text, std::string_view what,
                                          size_t maxBytes) {
    if (text.size() > maxBytes)
        return refuse(what, "larger than " + std::to_string(maxBytes) + " bytes");
    if (declaresEntities(text))
        return refuse(what, "DOCTYPE and entity declarations are not allowed");
    auto doc = std::make_unique<pugi::xml_document>();
    // parse_doctype keeps a DOCTYPE as a node; under the default options the parser drops it
    // silently and the loop below would find nothing.
    unsigned options = (pugi::parse_default | pugi::parse_doctype) & ~pugi::parse_pi;
    // load_buffer copies the text, so the document does not depend on the caller's buffer
    // afterwards.
    pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size(), options);
    if (!result) return refuse(what, result.description());
    for (pugi::xml_node node = doc->first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) {
            return refuse(what, "DOCTYPE and entity declarations are not allowed");
        }
    }
    if (!doc->document_element()) return refuse(what, "no root element");
    return doc;
}

std::unique_ptr<pugi::xml_document> parseFile(const std::filesystem::path& path, size_t maxBytes) {
    std::error_code ec;
    // The size is asked before reading so that an oversized file is not loaded; parse measures the
    // text again, which covers a file that grew in between.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse(path.filename().string(), "cannot be read");
    if (size > maxBytes) {
        return refuse(path.filename().string(),
                      "larger than " + std::to_string(maxBytes) + " bytes");
    }
    auto text = files::readFile(path);
    if (!text) return refuse(path.filename().string(), "cannot be read");
    return parse(*text, path.filename().string(), maxBytes);
}

}  // namespace engine::xml
