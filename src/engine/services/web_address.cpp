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

bool isMailAddress(const std::string& address) {
    if (address.size() > 254) return false;
    size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at > 64) return false;
    static const std::string localExtra = "._%+-";
    for (size_t i = 0; i < at; ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && localExtra.find(static_cast<char>(c)) == std::string::npos)
            return false;
    }
    std::string domain = address.substr(at + 1);
    int labels = 0;
    size_t start = 0;
    while (start <= domain.size()) {
        size_t dot = domain.find('.', start);
        std::string label =
            domain.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (unsigned char c : label)
            if (!std::isalnum(c) && c != '-') return false;
        ++labels;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return labels >= 2;
}

std::string mailtoAddress(const std::vector<std::string>& to, const std::string& subject,
                          const std::string& body) {
    if (to.empty()) return "";
    std::string address = "mailto:";
    for (size_t i = 0; i < to.size(); ++i) {
        if (!isMailAddress(to[i])) return "";
        address += (i ? "," : "") + to[i];
    }
    address += "?subject=" + percentEncode(subject);
    if (address.size() > 2048) return "";
    if (!body.empty()) {
        std::string encoded = percentEncode(body);
        size_t room = 2048 - address.size();
        if (room <= 6) return address;
        encoded = encoded.substr(0, room - 6);
        // Never cut an escape in half.
        size_t pct = encoded.rfind('%');
        if (pct != std::string::npos && pct + 3 > encoded.size()) encoded.resize(pct);
        address += "&body=" + encoded;
    }
    return address;
}

bool isMailtoAddress(const std::string& url) {
    static const std::string prefix = "mailto:";
    if (url.size() > 2048 || url.compare(0, prefix.size(), prefix) != 0) return false;
    size_t q = url.find('?');
    std::string recipients =
        url.substr(prefix.size(), q == std::string::npos ? std::string::npos : q - prefix.size());
    size_t start = 0;
    while (true) {
        size_t comma = recipients.find(',', start);
        if (!isMailAddress(recipients.substr(
                start, comma == std::string::npos ? std::string::npos : comma - start)))
            return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (q == std::string::npos) return true;
    for (size_t i = q + 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
                return false;
            i += 2;
        } else if (!isUnreserved(c) && c != '=' && c != '&') {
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
