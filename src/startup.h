#pragma once
// The game's start-up, run once when the process starts: game network, language, analytics,
// games list, shared counters, audio, fonts, ads, the application-event handler, version,
// status bar and idle timer, then 500 ms of activity indicator before the first screen.
#include <functional>
#include <string>

#include "game/level/level_address.h"

namespace engine {
class Runtime;
struct GameNetworkEvent;
}  // namespace engine

namespace startup {

// What other parts of the game plug into the start-up.
struct Hooks {
    // The bitmap-font maker's init.
    std::function<void()> loadFonts;
    // Starts the given tower, stage and level entry as the level select would (--start T:S:L).
    std::function<void(engine::Runtime&, level::LevelAddress)> startLevel;
    // Prepares the start of that level over the frames of the first screen (--start T:S:L), and
    // tells whether it still does.
    std::function<void(engine::Runtime&, level::LevelAddress)> prepareLevel;
    std::function<bool()> preparing;
    // Goes to the title scene.
    std::function<void(engine::Runtime&)> showTitle;
    // What a suspension does to a level in play (the application-event handler asks it).
    std::function<void()> pauseWorld;
};

inline constexpr double kSplashMs = 500;
inline constexpr const char* kGamesListPath = "/xml/dezerez.xml";

void run(engine::Runtime& rt, const Hooks& hooks);

// Game Center's listener: a failure shows the "Failed!" alert and prints its error code; the
// sign-in screen and a successful login need nothing.
void onGameCenterEvent(const engine::GameNetworkEvent& e);

// The games-list address on the given server; empty when there is no usable server.
std::string gamesListUrl(const std::string& server);

}  // namespace startup
