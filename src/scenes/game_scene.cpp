#include "scenes/game_scene.h"

#include <cstdio>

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

bool startFromCommandLine(engine::Runtime& rt) {
    auto start = rt.options().option("start");
    if (!start) return false;
    int t = 0, s = 0, l = 0;
    char tail = 0;
    if (std::sscanf(start->c_str(), "%d:%d:%d%c", &t, &s, &l, &tail) != 3 || t < 1 || s < 1 ||
        l < 1) {
        engine::console("--start needs tower:stage:level, such as 1:1:2, not " + *start);
        return false;
    }
    auto& shared = rt.scenes().shared();
    shared["tower_num"] = t;
    shared["stage_num"] = s;
    shared["level_num"] = l;
    shared["returnState"] = "cinematicComplete";
    if (!rt.scenes().scene(kGameScene)) registerGameScene(rt.scenes());
    rt.scenes().gotoScene(kGameScene);
    return true;
}

void dumpStateIfAsked(engine::Runtime& rt) {
    auto file = rt.options().option("dump-state");
    if (!file) return;
    if (!game::writeStateDump(game::world(), *file))
        engine::console("could not write the state dump to " + *file);
}

}  // namespace scenes
