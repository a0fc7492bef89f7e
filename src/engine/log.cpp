/*
 * Writes a line and its newline to stdout, flushes it, then bumps an atomic counter that
 * consoleLineCount reads.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
std::atomic<int> g_lines{0};
}

void console(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    ++g_lines;
}

int consoleLineCount() {
    return g_lines.load();
}

}  // namespace engine
