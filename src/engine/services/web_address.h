#pragma once
// Checks and encoding for web addresses that come from data or the network.
#include <string>
#include <vector>

namespace engine {

// An http or https address without spaces or control characters (any case in the scheme).
bool isWebAddress(const std::string& url);
// A strict https address: "https://", a host of letters, digits, dots and dashes with an
// optional port, then only URL characters; at most 2048 characters. Addresses handed to the
// desktop's opener must pass this.
bool isHttpsAddress(const std::string& url);
// A plain mail address: a local part of letters, digits and ._%+- (at most 64), "@", and a
// domain of at least two dot-separated labels of letters, digits and dashes; at most 254 in all.
bool isMailAddress(const std::string& address);
// A "mailto:" address for the desktop's mail client: the recipients (each must pass
// isMailAddress), then the subject and body percent-encoded; the body is cut short so that the
// whole stays within 2048 characters. Empty when a recipient is refused or there is none.
std::string mailtoAddress(const std::vector<std::string>& to, const std::string& subject,
                          const std::string& body);
// What mailtoAddress makes: checked again before it is handed to the desktop's opener.
bool isMailtoAddress(const std::string& url);
// Every byte outside the unreserved set and `keep` written as %XX.
std::string percentEncode(const std::string& text, const std::string& keep = "");

}  // namespace engine
