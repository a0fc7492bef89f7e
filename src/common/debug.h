#pragma once
// The debug module, a developer tool: texture-memory and frame-rate overlays refreshed every few
// seconds, a version label in the top-right corner, and console helpers. The overlays draw above
// every scene until the game ends (or stop() takes them away).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace debug {

// "~~~!!!~~~Error: " message "~~~!!!~~~" on the console.
void print(const std::string& message);
// Both overlays every 5 s, and the debug drawing flag.
void enableFullDebugging();
void enableDebugDrawing();
bool isDebugging();

// The overlays on the current runtime; a second request is refused with a console line.
void trackMemory(double seconds = 5);
void trackFPS(double seconds = 5);
// "Version: " and the version at the given size, white, in the top-right corner; nothing
// unless both are given.
void showVersion(const std::optional<std::string>& version, std::optional<double> size);

// The table's entries on the console, one line each, nested tables one tab further in.
void printTable(const nlohmann::json& table, const std::string& indent = "");

// Removes the overlays, their timers and listeners (before the runtime goes).
void stop();

}  // namespace debug
