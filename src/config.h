#pragma once
// Content settings: the logical screen and the frame rate.

namespace config {

inline constexpr int kContentWidth = 640;
inline constexpr int kContentHeight = 960;
inline constexpr int kFps = 60;

// The folder the build writes the generated assets and data into.
const char* defaultResourceDir();

}  // namespace config
