/*
 * Keeps the title screen alive exactly from the scene's create to its destroy, while the music
 * runs from enter to exit. The scenes must be registered before one is gone to, which is why
 * showTitle registers them first.
 */
#include "scenes/title_scene.h"

#include "common/audio_manager.h"
#include "common/player_data.h"
#include "common/utils.h"
#include "engine/runtime.h"
#include "game/animator.h"
#include "game/content.h"
#include "game/services.h"
#include "scenes/cinematic_scene.h"
#include "scenes/game_scene.h"
#include "ui/title_screen.h"

namespace scenes {

using json = nlohmann::json;

void TitleScene::create(const json&) {
    audio::audioManager().loadSoundGroup("frontEnd");
    bool credits = utils::str(services_.shared(), "returnState") == "endGameComplete";
    std::optional<std::string> mode;
    // Only a returnState of "endGameComplete" sets a mode; otherwise it stays empty and the screen
    // gets no mode.
    if (credits) mode = "credits";
    titleScreen = ui::newTitleScreen(services_, mode, &view());
    recordEarnedAchievements(services_.shared(), game::achievements::WhenEmpty::Rewrite);
}

void TitleScene::enter(const json&) {
    // Animations left by the game or a cut-scene go.
    game::animator::cleanUp();
    audio::audioManager().playMusic("bg");
    auto& scenes = services_.runtime.scenes();
    scenes.removeScene(kGameScene);
    scenes.purgeScene(kCutScene);
}

void TitleScene::exit() {
    audio::audioManager().stopMusic("bg", true);
}

void TitleScene::destroy() {
    // cleanUp runs before the reset because titleScreen is a public shared pointer: another holder
    // could keep the object alive past this line.
    if (titleScreen) titleScreen->cleanUp();
    titleScreen.reset();
}

void registerScenes(game::Services& services) {
    auto& scenes = services.runtime.scenes();
    scenes.registerScene(kTitleScene,
                         [&services] { return std::make_unique<TitleScene>(services); });
    registerGameScene(services);
    registerCinematicScene(services);
}

void showTitle(game::Services& services) {
    registerScenes(services);
    services.runtime.scenes().gotoScene(kTitleScene);
}

}  // namespace scenes
