#include "scenes/game_scene.h"

#include <chrono>
#include <deque>
#include <functional>

#include "common/ad_manager.h"
#include "common/audio_manager.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_descriptor.h"
#include "game/behavior/player_rig.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/equipment.h"
#include "game/services.h"
#include "game/state_dump.h"
#include "game/world.h"
#include "scenes/title_scene.h"
#include "ui/pause_screen.h"

namespace scenes {

namespace {

// What the start of a level reads and decodes in the frame that builds it, done ahead a little
// each frame while the screens before it show (see prepareLevel).
struct Preparation {
    engine::Runtime* rt = nullptr;
    engine::ListenerId listener = 0;
    // A step that cannot run yet says so (false) and is tried again next frame.
    std::deque<std::function<bool()>> steps;
};

Preparation& preparation() {
    static Preparation p;
    return p;
}

// Milliseconds of preparing a frame: the first screens draw little, and stay well in time.
constexpr double kPrepareMs = 4;

void prepareSome() {
    using Wall = std::chrono::steady_clock;
    Preparation& p = preparation();
    const auto start = Wall::now();
    while (!p.steps.empty() &&
           std::chrono::duration<double, std::milli>(Wall::now() - start).count() < kPrepareMs) {
        if (!p.steps.front()()) return;
        p.steps.pop_front();
    }
    if (p.steps.empty()) stopPreparing();
}

}  // namespace

void prepareLevel(game::Services& services, level::LevelAddress address) {
    engine::Runtime& rt = services.runtime;
    stopPreparing();
    Preparation& p = preparation();
    auto read = [&p](std::function<void()> fn) {
        p.steps.push_back([fn = std::move(fn)] {
            fn();
            return true;
        });
    };
    read([] { constants::get(); });
    // Decoded on the content's worker, which is thereby made before the level's frames need it.
    for (const auto& rec : game::World::recordsOfStart(services, address))
        read([rec] { content::loadAhead(rec); });
    for (auto c : {equipment::Category::Weapon, equipment::Category::Ride,
                   equipment::Category::Rune, equipment::Category::Armor})
        read([c] { content::load(equipment::modulePath(c)); });
    read([] { game::player::readRigAhead(); });
    // The squire's, the dragon's and the level's sprites make their first factories in the
    // frame that builds the level.
    read([] { engine::SpriteSheetDescriptor::readAllUnder("art"); });
    // Which file each of the start's pictures is, and its size, looked up once its record is in.
    for (const auto& rec : game::World::recordsOfStart(services, address))
        read([rec] {
            const nlohmann::json& r = content::load(rec);
            if (!r.is_object() || !r.contains("objects") || !r["objects"].is_array()) return;
            for (const auto& o : r["objects"])
                if (o.is_object() && o.contains("img") && o["img"].is_string())
                    engine::chooseImage(o["img"].get<std::string>());
        });
    read([] { content::load("data/game_data/achievements"); });
    // The sounds last, and only once the sound device is open: the frame would wait for it.
    for (const auto& file :
         audio::audioManager().wholeSoundFiles("gameplay", "stage" + std::to_string(address.stage)))
        p.steps.push_back([file] {
            auto& sound = audio::audioManager();
            if (sound.deviceOpening()) return false;
            sound.prefetchSound(file);
            return true;
        });
    p.rt = &rt;
    p.listener = rt.addEnterFrame([](const engine::FrameEvent&) { prepareSome(); });
}

double levelBuildMs(const engine::Runtime& rt) {
    if (auto given = rt.options().option("level-build-ms")) return std::stod(*given);
    return !rt.headless() && !rt.options().fixedStep ? kLevelBuildMs : 0;
}

bool preparing() {
    return preparation().listener != 0;
}

void stopPreparing() {
    Preparation& p = preparation();
    // A runtime that has gone took its listeners along.
    if (p.rt && p.listener && engine::Runtime::current() == p.rt)
        p.rt->removeEnterFrame(p.listener);
    p.rt = nullptr;
    p.listener = 0;
    p.steps.clear();
}

void GameScene::create(const nlohmann::json& params) {
    auto& shared = services_.shared();
    // The menus and --start name the level in the change; the return from a cut-scene names
    // none and plays the level kept on the shared table.
    const level::LevelAddress address =
        level::fromSceneParams(params).value_or(level::fromShared(shared));
    level::keepOnShared(shared, address);
    services_.audio->loadSoundGroup("gameplay");
    game::World& w = *services_.world;
    // The squire's pause button pauses as the back key does, while this scene is the one shown.
    w.requestPause = [rt = &services_.runtime] {
        if (auto* scene = currentGameScene(*rt)) scene->onPause();
    };
    w.setView(viewPtr());
    w.buildMsPerFrame = levelBuildMs(services_.runtime);
    w.initTower(address);
    // What the level's panels draw (pause, score and defeat; the pause screen shows the equipped
    // items' icons) is decoded with the level, never in the frame that opens one: the defeat
    // panel opens in the frame the dragon catches the squire. They are held once the scene is
    // entered (see enter).
    std::vector<std::string> pictures = {"art/ui/game_screens", "art/ui/generic",
                                         "art/ui/checkpoint", "art/ui/Armory/Wallet_Footer",
                                         "art/ui/Armory/WoodCells/wood.png"};
    if (w.player_data)
        for (const auto& row : ui::equipmentRows(*w.player_data))
            if (!row.icon.empty()) pictures.push_back(row.icon);
    panelPaths_ = std::move(pictures);
    // The tutorial's lesson cards and their hints open in play too, the first as the level
    // starts: those are held now.
    if (w.tut_mode) {
        std::vector<std::string> cards = {"art/tutorials"};
        if (translations::table().language() != "en") cards.push_back("art/tutorials/chinese");
        panelPictures_ = engine::holdPictures(cards);
    }
    // The achievements' table is read now: an award in play only looks it up.
    content::load("data/game_data/achievements");
    // Sounds decoded ahead for another start are not kept; a level still being built takes its
    // music and ambience from them as it starts, and lets the rest go then.
    if (!w.building()) {
        audio::audioManager().dropPrefetched();
        return;
    }
    auto once = std::make_shared<game::LevelListenerId>(0);
    *once = w.addLevelListener({.started = [once](game::World& world) {
        audio::audioManager().dropPrefetched();
        world.removeLevelListener(*once);
    }});
}

void GameScene::enter(const nlohmann::json&) {
    auto& scenes = services_.runtime.scenes();
    scenes.purgeScene("title_scene");
    scenes.purgeScene("cinematic_scene");
    // No panel can open before the scene is entered (its keys and the suspension are listened
    // to from here on): held now, the panels' pictures are decoded once the scene that faded
    // out has let its own go.
    for (auto& held : engine::holdPictures(panelPaths_)) panelPictures_.push_back(std::move(held));
    listenToKeys();
    if (!systemListener_)
        systemListener_ = services_.runtime.input().addSystemListener(
            [this](const engine::SystemEvent& e) { system(e); });
}

void GameScene::listenToKeys() {
    if (keyListener_) return;
    keyListener_ = services_.runtime.input().addKeyListener(
        [this](const engine::KeyEvent& e) { return key(e); });
}

void GameScene::exit() {
    // A level left before it is whole is taken down, not finished behind the next scene.
    if (services_.world->building()) services_.world->cleanUp();
    // No panel opens once the level is left, and a scene that follows makes this one anew for
    // the next level: the panels' pictures go now rather than after the fade, while the scene
    // that comes in decodes its own (what is still on screen keeps its own hold).
    panelPictures_.clear();
}

void GameScene::destroy() {
    cleanUp();
    panelPictures_.clear();
    services_.world->cleanUp();
}

void GameScene::cleanUp() {
    auto& input = services_.runtime.input();
    if (keyListener_) input.removeKeyListener(keyListener_);
    if (systemListener_) input.removeSystemListener(systemListener_);
    keyListener_ = systemListener_ = 0;
}

std::shared_ptr<ui::PauseScreen> GameScene::onPause() {
    game::World& w = *services_.world;
    // The world's pause takes effect a frame after it is asked for, so a second trigger in the
    // same frame (the back key with a suspension, or with the pause button) finds it not yet
    // paused: the screen still up, or the pause on its way, count as paused.
    if (w.game_paused || w.pause_soon || (pauseScreen_ && pauseScreen_->active())) return nullptr;
    auto* rt = &services_.runtime;
    pauseScreen_ = ui::newPauseScreen(services_);
    pauseScreen_->myParent = this;
    pauseScreen_->x = rt->contentCenterX();
    pauseScreen_->y = rt->contentCenterY();
    view().insert(pauseScreen_);
    w.pause();
    return pauseScreen_;
}

bool GameScene::key(const engine::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != "down") return false;
    ads::adManager().hideAd();
    onPause();
    return true;
}

void GameScene::system(const engine::SystemEvent& e) {
    if (e.type == "applicationSuspend") onPause();
    if (e.type == "applicationResume") listenToKeys();
}

void registerGameScene(game::Services& services) {
    services.runtime.scenes().registerScene(
        kGameScene, [&services] { return std::make_unique<GameScene>(services); });
}

void startLevel(game::Services& services, level::LevelAddress address) {
    engine::Runtime& rt = services.runtime;
    auto& shared = rt.scenes().shared();
    // As from the level select: a level that opens with a cut-scene plays it first.
    shared.erase("returnState");
    // Started past the menus: the saved record is read (or made) as the title would, so that
    // the level's progress and coins are kept.
    if (!shared.contains("player_data") || !shared["player_data"].is_object())
        shared["player_data"] =
            player_data::loadOrCreate(utils::str(shared, "version", shared_state::kVersion));
    // What was not read ahead is read by the start itself.
    stopPreparing();
    registerScenes(services);
    rt.scenes().gotoScene(kGameScene, {.params = level::sceneParams(address)});
}

void pauseForSuspend(game::Services& services) {
    engine::Runtime& rt = services.runtime;
    game::World& w = *services.world;
    // Only a run that is loaded is paused: the world left behind by a quit to the title (or a
    // cut-scene's) is not, and pausing it would stop the sounds of the screen that shows.
    if (auto* scene = currentGameScene(rt))
        scene->onPause();
    else if (w.running())
        w.pause();
}

GameScene* currentGameScene(engine::Runtime& rt) {
    if (rt.scenes().currentSceneName() != kGameScene) return nullptr;
    return dynamic_cast<GameScene*>(rt.scenes().scene(kGameScene));
}

void dumpStateIfAsked(game::Services& services) {
    engine::Runtime& rt = services.runtime;
    auto file = rt.options().option("dump-state");
    if (!file) return;
    if (!game::writeStateDump(*services.world, *file, rt.scenes().currentSceneName()))
        engine::console("could not write the state dump to " + *file);
}

}  // namespace scenes
