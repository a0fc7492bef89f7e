#pragma once
// The screens and panels that are open, in the order they opened, so that the state dump (and
// whoever reads it after a headless run) can say what the player sees. Each screen says when it
// opens and when it closes; the front one is the last opened that is still open.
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
// Forgets them all (a new run in tests).
void clear();

}  // namespace open_screens
