#pragma once
// The game's content settings (the logical screen, frame rate, image suffixes), its name, and
// the service keys. The runtime is handed the content settings at start-up and reads them from
// there; nothing else holds these values.
#include <string>
#include <vector>

#include "engine/app.h"

namespace config {

// The game's name as the player sees it: window title, documents folder, HTTP user agent.
inline constexpr const char* kAppName = "Quillmoor";

// Content area 640 x 960, letterboxed, 60 frames per second, "@2x" images from scale 2 on, and
// the notification types "badge", "sound" and "alert" on an iPhone.
const engine::ContentSettings& content();

// The developer diagnostics (texture-memory monitor, debug overlays) for a profiling build;
// --diagnostics switches them on for one run.
inline constexpr bool kDeveloperDiagnostics = false;

// Gives the system-font names the game's texts use ("Booter-FiveFive") their faces, from
// data/system_fonts.json: a system face by name, or a face file made into the resource folder
// ({"file": ..., "else": the system face when the file is missing}). Run once the resource
// folder is set.
void registerSystemFonts();

// The folder the build writes the generated assets and data into.
const char* defaultResourceDir();

// A service key or store identifier by its name in data/keyRegister.json. The documents
// folder's settings (and the command line) win over the placeholder in the data. Empty when
// neither has it. Keys are secrets: never print or show what this returns.
std::string keyRegister(const std::string& name);

}  // namespace config
