#include "scenes/title_scene.h"

#include "common/audio_manager.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/utils.h"
#include "engine/runtime.h"
#include "game/animator.h"
#include "game/content.h"
#include "scenes/cinematic_scene.h"
#include "scenes/game_scene.h"
#include "ui/title_screen.h"

namespace scenes {

using json = nlohmann::json;

void TitleScene::create(const json&) {
    audio::audioManager().loadSoundGroup("frontEnd");
    bool credits = utils::str(shared_state::get(), "returnState") == "endGameComplete";
    std::optional<std::string> mode;
    if (credits) mode = "credits";
    titleScreen = ui::newTitleScreen(mode, &view());
    recordEarnedAchievements(game::achievements::WhenEmpty::Rewrite);
}

void TitleScene::enter(const json&) {
    // Animations left by the game or a cut-scene go.
    game::animator::cleanUp();
    audio::audioManager().playMusic("bg");
    auto& scenes = engine::Runtime::current()->scenes();
    scenes.removeScene(kGameScene);
    scenes.purgeScene(kCutScene);
}

void TitleScene::exit() {
    audio::audioManager().stopMusic("bg", true);
}

void TitleScene::destroy() {
    if (titleScreen) titleScreen->cleanUp();
    titleScreen.reset();
}

void registerScenes(engine::SceneManager& scenes) {
    scenes.registerScene(kTitleScene, [] { return std::make_unique<TitleScene>(); });
    registerGameScene(scenes);
    registerCinematicScene(scenes);
}

void showTitle(engine::Runtime& rt) {
    registerScenes(rt.scenes());
    rt.scenes().gotoScene(kTitleScene);
}

}  // namespace scenes
