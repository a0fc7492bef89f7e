#pragma once
// Console output. The game logs plain lines to stdout, unbuffered, and never to a file.
#include <string_view>

namespace engine {

// Prints one line to the console (stdout) and flushes it.
void console(std::string_view line);

// Counts the lines printed so far; tests use it to check that a fault was reported.
int consoleLineCount();

}  // namespace engine
