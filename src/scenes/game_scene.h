#pragma once
// The game scene: gives its view to the world and starts the level that its scene change names
// (made anew after a cut-scene, the one it played before); the back key and the application's
// suspension open the pause screen.
#include <memory>
#include <string>
#include <vector>

#include "common/scene_names.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/texture_memory.h"
#include "game/level/level_address.h"

namespace engine {
class Runtime;
}
namespace game {
struct Services;
}

namespace ui {
class PauseScreen;
}

namespace scenes {

inline constexpr const char* kGameScene = scene_names::kGame;

class GameScene : public engine::Scene {
  public:
    explicit GameScene(game::Services& services) : services_(services) {}
    void create(const nlohmann::json& params) override;
    void enter(const nlohmann::json& params) override;
    void exit() override;
    void destroy() override;

    // Opens the pause screen unless the world is paused already, or about to be, or the screen
    // is up; returns it, or null. The squire's pause button calls it too.
    std::shared_ptr<ui::PauseScreen> onPause();
    bool key(const engine::KeyEvent& e);
    void system(const engine::SystemEvent& e);
    void cleanUp();

    // The pause screen last opened (it may have been closed since).
    const std::shared_ptr<ui::PauseScreen>& pauseScreen() const { return pauseScreen_; }

  private:
    void listenToKeys();
    game::Services& services_;
    engine::ListenerId keyListener_ = 0, systemListener_ = 0;
    std::shared_ptr<ui::PauseScreen> pauseScreen_;
    std::vector<std::string> panelPaths_;
    std::vector<engine::TextureUse> panelPictures_;
};

void registerGameScene(game::Services& services);

// Starts a level through the game scene as the level select does: the tutorial and the first
// level of a stage play their cut-scene first (the start-up's hook for --start T:S:L).
void startLevel(game::Services& services, level::LevelAddress address);
// Reads the records and decodes the sounds that a start of that level would read and decode in
// its first frame, a few milliseconds' worth each frame from the next one on, until the level
// starts (startLevel) or all is done. Nothing that is played changes: only what the start then
// finds ready.
void prepareLevel(game::Services& services, level::LevelAddress address);
// Milliseconds of a frame that building a level may take (World::buildMsPerFrame): what
// --level-build-ms gives, else kLevelBuildMs in a window in real time and 0 (the level built in
// the frame that starts it) on a fixed frame clock, whose runs count their frames.
inline constexpr double kLevelBuildMs = 2;
double levelBuildMs(const engine::Runtime& rt);
// Whether a preparation is still going on.
bool preparing();
void stopPreparing();
// The game scene when it is on screen (or fading in), else null.
GameScene* currentGameScene(engine::Runtime& rt);
// What a suspension does to a level: the game scene, also while it fades in, opens its pause
// screen and pauses the world; a world in play without its scene is paused alone.
void pauseForSuspend(game::Services& services);
// "--dump-state FILE": writes the world's summary as JSON, with the scene on screen.
void dumpStateIfAsked(game::Services& services);

}  // namespace scenes
