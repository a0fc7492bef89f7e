#pragma once
// The game scene: gives its view to the world and starts the level that the shared state names;
// the back key and the application's suspension open the pause screen.
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/scene.h"

namespace engine {
class Runtime;
}

namespace scenes {

inline constexpr const char* kGameScene = "game_scene";

class GameScene : public engine::Scene {
  public:
    void create(const nlohmann::json& params) override;
    void enter(const nlohmann::json& params) override;
    void destroy() override;

    // Opens the pause screen unless the world is paused already; returns it, or null.
    engine::DisplayPtr onPause();
    bool key(const engine::KeyEvent& e);
    void system(const engine::SystemEvent& e);
    void cleanUp();

    // What the menus and the ad manager supply: the pause screen (made with the scene as its
    // parent) and hiding the banner ad. Unset, the world pauses without a screen.
    static std::function<engine::DisplayPtr(GameScene&)>& pauseScreenMaker();
    static std::function<void()>& hideAd();

  private:
    void listenToKeys();
    engine::ListenerId keyListener_ = 0, systemListener_ = 0;
};

void registerGameScene(engine::SceneManager& scenes);

// Starts a level through the game scene as a replay would: without its cut-scene (the start-up's
// hook for --start T:S:L).
void startLevel(engine::Runtime& rt, int tower, int stage, int level);
// "--dump-state FILE": writes the world's summary as JSON.
void dumpStateIfAsked(engine::Runtime& rt);

}  // namespace scenes
