#pragma once
// What the game tells the platform about itself at start-up: its name (window title, documents
// folder, HTTP user agent) and its content settings. The platform has no values of its own for
// either: the game hands them over before the runtime is made.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ContentSettings {
    int width = 0, height = 0;  // the logical screen, in content points
    int fps = 0;                // frames per second
    // How the content area meets the window; only "letterbox" (all of it visible at its own
    // aspect ratio, margins outside it) is drawn.
    std::string scale;
    // Image suffix per screen scale: {"@2x", 2} uses "name@2x.png" for "name.png" from scale 2.
    std::vector<std::pair<std::string, double>> imageSuffix;
    // The notification types the application registers for on an iPhone (a model name starting
    // with "iP"); other devices register none.
    std::vector<std::string> notificationTypes;

    bool valid() const { return width > 0 && height > 0 && fps > 0; }
};

// The application's name as the player sees it ("" until the game sets it).
void setAppName(const std::string& name);
const std::string& appName();

}  // namespace engine
