#pragma once
// Checks and encoding for web addresses that come from data or the network.
#include <string>

namespace engine {

// An http or https address without spaces or control characters (any case in the scheme).
bool isWebAddress(const std::string& url);
// A strict https address: "https://", a host of letters, digits, dots and dashes with an
// optional port, then only URL characters; at most 2048 characters. Addresses handed to the
// desktop's opener must pass this.
bool isHttpsAddress(const std::string& url);
// Every byte outside the unreserved set and `keep` written as %XX.
std::string percentEncode(const std::string& text, const std::string& keep = "");

}  // namespace engine
