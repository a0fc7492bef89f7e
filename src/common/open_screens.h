#pragma once
// The screens and panels that are open, in the order they opened, so that the state dump (and
// whoever reads it after a headless run) can say what the player sees. Each screen says when it
// opens and when it closes; the front one is the last opened that is still open.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace open_screens {

void opened(const std::string& name);
// Takes out the most recent entry of that name; nothing when there is none.
void closed(const std::string& name);
const std::vector<std::string>& list();
// The front-most open screen, "" when none is open.
std::string front();
bool isOpen(const std::string& name);
// What an open screen shows that a reader of the dump wants to see (the games wall's rows);
// forgotten when the screen closes.
void describe(const std::string& name, nlohmann::json detail);
// The descriptions of the open screens, by name.
nlohmann::json details();
// Forgets them all (a new run in tests).
void clear();

}  // namespace open_screens
