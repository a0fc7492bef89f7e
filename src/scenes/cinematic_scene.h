#pragma once
// The cut-scene scene: plays one illustrated cut-scene (the intro before the tutorial, a stage
// transition before the first level of stages 2 to 5, or the outro after the tower's last level)
// as a cut-out animation between black bars, with its music and a SKIP control that wakes after
// a second, then hands over through the shared state's returnState: to the game scene, which
// starts the level without the cut-scene, or after the outro to the title, which opens on the
// credits.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "common/scene_names.h"
#include "engine/display.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "game/animator.h"

namespace game {
struct Services;
}

namespace scenes {

inline constexpr const char* kCutScene = scene_names::kCutScene;

// How a cut-scene is drawn: its timeline module, the part images in the language asked for,
// and where the animation stands, relative to the content centre. Null for an unknown id.
struct CutScene {
    std::string timeline;
    game::PartSourceMap parts;
    engine::Point offset{0, 0};
};
std::optional<CutScene> cutSceneFor(const std::string& id, const std::string& language);

class CinematicScene : public engine::Scene {
  public:
    explicit CinematicScene(game::Services& services) : services_(services) {}
    void create(const nlohmann::json& params) override;
    void enter(const nlohmann::json& params) override;
    void exit() override;
    void destroy() override;

    // The end of the animation and SKIP both come here; only the first hands over.
    void handOver();
    // Whether a touch on the SKIP area hands over yet (from the end of the label's fade-in).
    bool skippable() const { return skipListener_ != 0; }
    bool handingOver() const { return handingOver_; }

    std::string cinematicID, musicID;
    game::AnimationPtr tAni;
    engine::DisplayPtr top, bottom, left, right, cover, skipText, skipBtn;

  private:
    void frame();
    void build(const std::string& id);
    void makeSkip();
    void removeAll();

    game::Services& services_;
    std::optional<uint64_t> lastTime;
    engine::ListenerId frameListener_ = 0, skipListener_ = 0;
    engine::TimerId textTimer_ = 0, areaTimer_ = 0;
    bool handingOver_ = false;
};

void registerCinematicScene(game::Services& services);

}  // namespace scenes
