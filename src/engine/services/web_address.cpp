/*
 * Checks web, https and mail addresses and builds "mailto:" ones. The web checks pair a scan of
 * the raw text with curl's parser, because curl accepts and normalises spellings these rules
 * refuse; the mail checks are done by hand. mailtoAddress and isMailtoAddress must stay in step:
 * what the first builds keeps to the second's 2048-character limit and to its query characters,
 * which percentEncode supplies.
 */
#include "engine/services/web_address.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine {

namespace {

// Takes an unsigned char because std::isalnum is undefined for negative values, which a plain char
// above 0x7f can give.
bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// An address taken apart by curl's URL parser (the one the downloads and uploads go through).
class ParsedUrl {
  public:
    // With no flags set, curl refuses an address without a scheme and does not guess one. If the
    // handle or the parse fails, ok_ stays false and every part reads as absent.
    explicit ParsedUrl(const std::string& url) : handle_(curl_url(), curl_url_cleanup) {
        ok_ = handle_ && curl_url_set(handle_.get(), CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    }
    bool has(CURLUPart part) const { return ok_ && get(part, nullptr); }
    // The part as curl holds it (the scheme in lower case); empty when the address has none.
    std::string part(CURLUPart part) const {
        std::string out;
        if (ok_) get(part, &out);
        return out;
    }

  private:
    // A null out only asks whether the part exists. The text is curl's allocation, so it is copied
    // and then released with curl_free.
    bool get(CURLUPart part, std::string* out) const {
        char* text = nullptr;
        if (curl_url_get(handle_.get(), part, &text, 0) != CURLUE_OK) return false;
        if (out && text) *out = text;
        curl_free(text);
        return true;
    }
    std::unique_ptr<CURLU, void (*)(CURLU*)> handle_;
    bool ok_ = false;
};

bool isPrintableAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

bool isWebAddress(const std::string& url) {
    if (!isPrintableAscii(url)) return false;
    ParsedUrl parsed(url);
    const std::string scheme = parsed.part(CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") return false;
    // curl forgives "http:/host"; the game's addresses are written out in full.
    return url.compare(scheme.size(), 3, "://") == 0 && parsed.has(CURLUPART_HOST);
}

// Stricter than isWebAddress: the prefix must be in lower case, the length at most 2048, and user
// names are refused. The '@' stays among the allowed characters because it may occur in a path.
bool isHttpsAddress(const std::string& url) {
    static const std::string prefix = "https://";
    static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
    if (url.size() > 2048 || url.compare(0, prefix.size(), prefix) != 0) return false;
    const bool urlCharacters = std::all_of(url.begin(), url.end(), [](unsigned char c) {
        return std::isalnum(c) || allowed.find(static_cast<char>(c)) != std::string::npos;
    });
    if (!urlCharacters) return false;
    ParsedUrl parsed(url);
    if (parsed.part(CURLUPART_SCHEME) != "https" || parsed.has(CURLUPART_USER)) return false;
    // Only letters, digits, dots and hyphens pass, so a bracketed IPv6 host such as "[::1]" is
    // refused.
    const std::string host = parsed.part(CURLUPART_HOST);
    const bool plainHost = !host.empty() && host.front() != '-' && host.front() != '.' &&
                           std::all_of(host.begin(), host.end(), [](unsigned char c) {
                               return std::isalnum(c) || c == '.' || c == '-';
                           });
    // The host as written (curl would decode an escaped one).
    if (!plainHost || url.compare(prefix.size(), host.size(), host) != 0) return false;
    // curl also forgives an empty port ("host:/").
    const bool colon = url.compare(prefix.size() + host.size(), 1, ":") == 0;
    return !colon || parsed.has(CURLUPART_PORT);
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
    // The bound includes the end, so a trailing dot gives one more, empty label: for "b.co." the
    // last start is 5, the domain's size, and the address is refused. An empty domain fails the
    // same way.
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

// An empty result means no address could be made: no recipients, one that fails the check, or a
// subject that passes the limit. A body that is too long is shortened instead.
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
        // The 6 is the length of "&body=". An address of 2000 characters leaves room for 48, so 42
        // of the encoded body; with 6 or fewer left the body is dropped.
        size_t room = 2048 - address.size();
        if (room <= 6) return address;
        encoded = encoded.substr(0, room - 6);
        // Never cut an escape in half.
        size_t pct = encoded.rfind('%');
        // A cut at "ab%2" has its '%' at 2, and 2 + 3 exceeds the size of 4, so "ab" remains;
        // "ab%20" has size 5 and stays whole.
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
    // Each piece between commas must be a mail address, so a doubled or trailing comma fails
    // through its empty piece.
    while (true) {
        size_t comma = recipients.find(',', start);
        if (!isMailAddress(recipients.substr(
                start, comma == std::string::npos ? std::string::npos : comma - start)))
            return false;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (q == std::string::npos) return true;
    // Past the first '?', only unreserved characters, '=', '&' and whole escapes may follow; a
    // second '?' is refused.
    for (size_t i = q + 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            // Both hex digits must lie inside the text, so an address ending in "%4" is refused.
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

// With keep "/", "a b/c" is split at the slash and becomes "a%20b/c"; with an empty keep the whole
// text is one piece.
std::string percentEncode(const std::string& text, const std::string& keep) {
    // curl escapes everything outside the unreserved set; the kept characters go between the
    // pieces it escapes.
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = keep.empty() ? std::string::npos : text.find_first_of(keep, start);
        const std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        if (!piece.empty()) {
            // Passing the length lets a zero byte inside the text be encoded too, where it would
            // otherwise end the piece.
            char* escaped = curl_easy_escape(nullptr, piece.data(), static_cast<int>(piece.size()));
            if (escaped) out += escaped;
            curl_free(escaped);
        }
        if (end == std::string::npos) break;
        out += text[end];
        start = end + 1;
    }
    return out;
}

}  // namespace engine
