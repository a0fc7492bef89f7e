#include "scenes/game_scene.h"

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/state_dump.h"
#include "game/world.h"

namespace scenes {

std::function<engine::DisplayPtr(GameScene&)>& GameScene::pauseScreenMaker() {
    static std::function<engine::DisplayPtr(GameScene&)> fn;
    return fn;
}

std::function<void()>& GameScene::hideAd() {
    static std::function<void()> fn;
    return fn;
}

void GameScene::create(const nlohmann::json&) {
    auto* rt = engine::Runtime::current();
    const auto& shared = rt->scenes().shared();
    auto index = [&](const char* key) { return static_cast<int>(utils::num(shared, key, 1)); };
    int tower = index("tower_num"), stage = index("stage_num"), level = index("level_num");
    game::audio().loadSoundGroup("gameplay");
    game::World& w = game::world();
    w.setView(viewPtr());
    w.initTower(tower, stage, level);
}

void GameScene::enter(const nlohmann::json&) {
    auto& scenes = engine::Runtime::current()->scenes();
    scenes.purgeScene("title_scene");
    scenes.purgeScene("cinematic_scene");
    listenToKeys();
    if (!systemListener_)
        systemListener_ = engine::Runtime::current()->input().addSystemListener(
            [this](const engine::SystemEvent& e) { system(e); });
}

void GameScene::listenToKeys() {
    if (keyListener_) return;
    keyListener_ = engine::Runtime::current()->input().addKeyListener(
        [this](const engine::KeyEvent& e) { return key(e); });
}

void GameScene::destroy() {
    cleanUp();
    game::world().cleanUp();
}

void GameScene::cleanUp() {
    auto& input = engine::Runtime::current()->input();
    if (keyListener_) input.removeKeyListener(keyListener_);
    if (systemListener_) input.removeSystemListener(systemListener_);
    keyListener_ = systemListener_ = 0;
}

engine::DisplayPtr GameScene::onPause() {
    game::World& w = game::world();
    if (w.game_paused) return nullptr;
    engine::DisplayPtr screen;
    if (pauseScreenMaker()) {
        screen = pauseScreenMaker()(*this);
        if (screen) {
            auto* rt = engine::Runtime::current();
            screen->x = rt->contentCenterX();
            screen->y = rt->contentCenterY();
        }
    }
    w.pause();
    return screen;
}

bool GameScene::key(const engine::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != "down") return false;
    if (hideAd()) hideAd()();
    onPause();
    return true;
}

void GameScene::system(const engine::SystemEvent& e) {
    if (e.type == "applicationSuspend") onPause();
    if (e.type == "applicationResume") listenToKeys();
}

void registerGameScene(engine::SceneManager& scenes) {
    scenes.registerScene(kGameScene, [] { return std::make_unique<GameScene>(); });
}

void startLevel(engine::Runtime& rt, int tower, int stage, int level) {
    auto& shared = rt.scenes().shared();
    shared["tower_num"] = tower;
    shared["stage_num"] = stage;
    shared["level_num"] = level;
    shared["returnState"] = "cinematicComplete";
    registerGameScene(rt.scenes());
    rt.scenes().gotoScene(kGameScene);
}

void dumpStateIfAsked(engine::Runtime& rt) {
    auto file = rt.options().option("dump-state");
    if (!file) return;
    if (!game::writeStateDump(game::world(), *file))
        engine::console("could not write the state dump to " + *file);
}

}  // namespace scenes
