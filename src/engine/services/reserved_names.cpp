/*
 * Extracts the host from an address with curl's parser and tests a name against the reserved
 * endings, all as text work without any lookup. isReservedName compares case-sensitively, so it
 * relies on the lower-case form hostOf returns.
 */
#include "engine/services/reserved_names.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace engine::http {

std::optional<std::string> hostOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<std::string> host;
    char* part = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
        std::string h = part;
        std::transform(h.begin(), h.end(), h.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        while (!h.empty() && h.back() == '.') h.pop_back();
        host = h;
    }
    // Reached on failure too, when part may still be null, which curl_free accepts.
    curl_free(part);
    curl_url_cleanup(u);
    return host;
}

bool isReservedName(const std::string& host) {
    std::string h = host;
    while (!h.empty() && h.back() == '.') h.pop_back();
    // The dot is part of the match: "a.test" is under "test", while "contest" is not.
    auto under = [&h](const std::string& top) {
        return h == top || (h.size() > top.size() + 1 && h.ends_with("." + top));
    };
    if (under("example") || under("invalid") || under("test")) return true;
    return h != "localhost" && under("localhost");
}

}  // namespace engine::http
