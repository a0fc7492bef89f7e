#pragma once
// Host names that can never name a server the game should reach: the top-level names kept for
// examples, tests and invalid addresses, and names under "localhost" other than loopback itself.
// The HTTP layer refuses them before anything is looked up, so that an address in shipped data
// ("games.brisklake.example") never reaches the system's resolver.
#include <optional>
#include <string>

namespace engine::http {

// The host of an http or https address, lower-cased, without a trailing dot; nullopt when the
// address has none.
std::optional<std::string> hostOf(const std::string& url);
// A name under .example, .invalid, .test, or under .localhost ("localhost" itself, 127.0.0.1 and
// ::1 are loopback and taken).
bool isReservedName(const std::string& host);

}  // namespace engine::http
