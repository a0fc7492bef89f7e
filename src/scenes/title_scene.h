#pragma once
// The title scene: the front-end sounds and music, the title screen made and destroyed with the
// scene (on the credits after the outro), and the achievements earned since the last visit
// recorded in the saved record.
#include <nlohmann/json.hpp>

#include <memory>

#include "common/scene_names.h"
#include "engine/scene.h"
#include "game/achievements.h"

namespace engine {
class Runtime;
}
namespace game {
struct Services;
}
namespace ui {
class TitleScreen;
}

namespace scenes {

inline constexpr const char* kTitleScene = scene_names::kTitle;

class TitleScene : public engine::Scene {
  public:
    explicit TitleScene(game::Services& services) : services_(services) {}
    void create(const nlohmann::json& params) override;
    void enter(const nlohmann::json& params) override;
    void exit() override;
    void destroy() override;

    std::shared_ptr<ui::TitleScreen> titleScreen;

  private:
    game::Services& services_;
};

// The achievements queued in the level, recorded on the way back (the game's own).
using game::achievements::foldAchievements;
using game::achievements::recordEarnedAchievements;

// Registers the title, game and cut-scene scenes.
void registerScenes(game::Services& services);
// The start-up's first screen: the title scene, without a transition.
void showTitle(game::Services& services);

}  // namespace scenes
