/*
 * Leaves the cut-scene almost as soon as it is entered. enter purges the game scene, logs the id
 * and sets a timer that writes returnState and changes scene; destroy cancels that timer if there
 * is still a runtime.
 */
#include "scenes/cutscene_skip.h"

#include "common/shared_state.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "scenes/game_scene.h"

namespace scenes {

namespace {

class CutSceneSkip : public engine::Scene {
  public:
    void enter(const nlohmann::json&) override {
        auto* rt = engine::Runtime::current();
        rt->scenes().purgeScene(kGameScene);
        std::string id = utils::str(shared_state::get(), "cinematicID");
        engine::console("cut-scene " + id + ": the cut-scene player is not in the game yet");
        // The 1 ms delay lets enter return before the scene changes. The callback copies rt and id
        // and does not touch the scene object.
        timer_ = rt->performWithDelay(1, [rt, id](const engine::TimerEvent&) {
            bool outro = id == "outro";
            // Set before gotoScene, so the scene that follows can read it.
            shared_state::get()["returnState"] = outro ? "endGameComplete" : "cinematicComplete";
            rt->scenes().gotoScene(outro ? "title_scene" : kGameScene,
                                   {.effect = engine::SceneEffect::CrossFade, .time = 200});
        });
    }
    void destroy() override {
        if (auto* rt = engine::Runtime::current()) rt->cancelTimer(timer_);
    }

  private:
    engine::TimerId timer_ = 0;
};

}  // namespace

void registerCutSceneSkip(engine::SceneManager& scenes) {
    scenes.registerScene(kCutScene, [] { return std::make_unique<CutSceneSkip>(); });
}

}  // namespace scenes
