#pragma once
// The title scene: the front-end sounds and music, the title screen made and destroyed with the
// scene (on the credits after the outro), and the achievements earned since the last visit
// recorded in the saved record.
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/scene.h"

namespace engine {
class Runtime;
}
namespace ui {
class TitleScreen;
}

namespace scenes {

inline constexpr const char* kTitleScene = "title_scene";

class TitleScene : public engine::Scene {
  public:
    void create(const nlohmann::json& params) override;
    void enter(const nlohmann::json& params) override;
    void exit() override;
    void destroy() override;

    std::shared_ptr<ui::TitleScreen> titleScreen;
};

// Appends the game-network identifier of each queued achievement code to the record's
// achievementsEarned (made when missing), each identifier once, in the order earned. Codes the
// table lacks are skipped.
void foldAchievements(nlohmann::json& record, const nlohmann::json& queue,
                      const nlohmann::json& table);
// Records the shared queue in the shared record (or, without one, the saved file's) and saves
// it; the queue is emptied once that write has been made.
void recordEarnedAchievements();

// Registers the title, game and cut-scene scenes.
void registerScenes(engine::SceneManager& scenes);
// The start-up's first screen: the title scene, without a transition.
void showTitle(engine::Runtime& rt);

}  // namespace scenes
