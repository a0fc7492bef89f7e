#include "engine/services/web_address.h"

#include <cctype>

namespace engine {

namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

bool isWebAddress(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = url.substr(0, sep);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() <= sep + 3) return false;  // no host
    for (unsigned char c : url) {
        if (c <= ' ' || c >= 0x7f) return false;
    }
    return true;
}

bool isHttpsAddress(const std::string& url) {
    static const std::string prefix = "https://";
    if (url.size() > 2048 || url.compare(0, prefix.size(), prefix) != 0) return false;
    size_t i = prefix.size();
    size_t hostStart = i;
    while (i < url.size() &&
           (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '.' || url[i] == '-')) {
        ++i;
    }
    if (i == hostStart || url[hostStart] == '-' || url[hostStart] == '.') return false;
    if (i < url.size() && url[i] == ':') {
        size_t portStart = ++i;
        while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) ++i;
        if (i == portStart) return false;
    }
    if (i < url.size() && url[i] != '/' && url[i] != '?' && url[i] != '#') return false;
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && allowed.find(static_cast<char>(c)) == std::string::npos) {
            return false;
        }
    }
    return true;
}

std::string percentEncode(const std::string& text, const std::string& keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isUnreserved(c) || keep.find(static_cast<char>(c)) != std::string::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
