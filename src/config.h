#pragma once
// Content settings (the logical screen, frame rate, image suffixes) and the service keys.
#include <string>
#include <utility>
#include <vector>

namespace config {

inline constexpr int kContentWidth = 640;
inline constexpr int kContentHeight = 960;
inline constexpr int kFps = 60;
// The whole content area stays visible at its own aspect ratio; the margins lie outside it.
inline constexpr const char* kScale = "letterbox";
// Image suffix per screen scale: "name@2x.png" replaces "name.png" from scale 2 on.
inline const std::vector<std::pair<std::string, double>> kImageSuffix = {{"@2x", 2.0}};
// Notification types the iPhone build registers for; the game sends and handles none.
inline const std::vector<std::string> kNotificationTypes = {"badge", "sound", "alert"};

// The developer diagnostics (texture-memory monitor, debug overlays) for a profiling build;
// --diagnostics switches them on for one run.
inline constexpr bool kDeveloperDiagnostics = false;

// The folder the build writes the generated assets and data into.
const char* defaultResourceDir();

// A service key or store identifier by its name in data/keyRegister.json. The documents
// folder's settings (and the command line) win over the placeholder in the data. Empty when
// neither has it. Keys are secrets: never print or show what this returns.
std::string keyRegister(const std::string& name);

}  // namespace config
