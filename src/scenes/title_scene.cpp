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

void foldAchievements(json& record, const json& queue, const json& table) {
    if (!record.is_object()) return;
    json& earned = record["achievementsEarned"];
    // A list saved empty may come back as an empty object.
    if (!earned.is_array()) earned = json::array();
    if (!queue.is_array() || !table.is_object()) return;
    for (const auto& code : queue) {
        if (!code.is_string()) continue;
        auto it = table.find(code.get<std::string>());
        if (it == table.end()) continue;
        const json& id = it->is_array() && !it->empty() ? (*it)[0] : *it;
        if (!id.is_string()) continue;
        if (std::find(earned.begin(), earned.end(), id) == earned.end()) earned.push_back(id);
    }
}

void recordEarnedAchievements() {
    auto& shared = shared_state::get();
    if (!shared.contains("achievements") || !shared["achievements"].is_array()) {
        shared["achievements"] = json::array();
        return;
    }
    const json queue = shared["achievements"];
    if (queue.empty()) return;
    const json& table = content::load("data/game_data/achievements");
    // The fold goes into the shared record, which every later save writes whole; a fresh copy
    // of the file would be overwritten by the next of those saves.
    bool recorded = false;
    if (shared.contains("player_data") && shared["player_data"].is_object()) {
        foldAchievements(shared["player_data"], queue, table);
        recorded = player_data::write(shared["player_data"]);
    } else if (auto saved = player_data::read()) {
        foldAchievements(*saved, queue, table);
        recorded = player_data::write(*saved);
    }
    // Keys wait in the queue until they are in the saved record.
    if (recorded) shared["achievements"] = json::array();
}

void TitleScene::create(const json&) {
    audio::audioManager().loadSoundGroup("frontEnd");
    bool credits = utils::str(shared_state::get(), "returnState") == "endGameComplete";
    std::optional<std::string> mode;
    if (credits) mode = "credits";
    titleScreen = ui::newTitleScreen(mode, &view());
    recordEarnedAchievements();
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
