/*
 * Shows the panel after the player's death and carries out the choice made on it. Creating it
 * builds the view, counts the death and saves the player's data, in that order; at every
 * DEATH_LIMIT deaths it also launches an ad and holds the buttons back behind a hint. Replay
 * resets the current level and close leaves it, and both clean the panel up first. The game
 * reaches it through a factory stored in the services, which wraps it in a handle.
 */
#include "ui/defeat_panel.h"

#include <algorithm>
#include <cmath>

#include "common/ad_manager.h"
#include "common/audio_manager.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/game_network.h"
#include "game/achievements.h"
#include "game/behavior/dragon.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/services.h"
#include "game/world.h"
#include "ui/pause_screen.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr engine::Color kBlack{0, 0, 0};
constexpr engine::Color kWhite{255, 255, 255};

// Tower, stage and level joined by underscores, such as 1_2_3.
std::string levelAddress(const game::World& w) {
    return std::to_string(w.cur_tower) + "_" + std::to_string(w.cur_stage) + "_" +
           std::to_string(w.cur_level);
}

// The music volume the player saved, put back after the catch's sounds.
void restoreMusicVolume() {
    // Reads the saved data afresh. Without a saved number the current volume stays as it is.
    auto saved = player_data::read();
    auto volume = saved ? player_data::number(*saved, "music_volume") : std::nullopt;
    if (!volume) return;
    audio::audioManager().musicVolume = *volume;
    audio::audioManager().updateMusicVolume();
}

}  // namespace

// The squire's share of the distance from the start to the checkpoint, capped at 100 beyond it.
// With the start at 0, the checkpoint at -2000 and the squire at -500 the result is 25. It is 0
// below y 100, without a checkpoint, or when the checkpoint lies at the start, which would
// otherwise divide by zero.
double completion(double levelStartY, std::optional<double> checkpointY, double squireY) {
    if (squireY > 100 || !checkpointY) return 0;
    double length = std::abs(levelStartY - *checkpointY);
    if (length == 0) return 0;
    return std::min(std::abs(levelStartY - squireY) / length * 100, 100.0);
}

// Cut off, not rounded, so 99.9 reads as 99% and 100% appears only when the checkpoint's distance
// was covered.
std::string completionText(double percent) {
    return std::to_string(static_cast<long long>(std::trunc(percent))) + "%";
}

// The panel must belong to a shared_ptr before init, because its button callbacks are made from
// shared_from_this.
std::shared_ptr<DefeatPanel> newDefeatPanel(game::Services& services) {
    auto p = std::make_shared<DefeatPanel>(services);
    services.runtime.stage().insert(p);
    p->init();
    return p;
}

void installDefeatPanel(game::Services& services) {
    // Captures services by reference, so they must outlive the stored factory. The handle's view
    // and cleanUp both hold the panel, which keeps it alive as long as the handle.
    services.defeatPanel = [&services] {
        auto panel = newDefeatPanel(services);
        auto handle = std::make_shared<game::dragon::DefeatPanel>();
        handle->view = panel;
        handle->replayBtn = panel->replay;
        handle->cleanUp = [panel] { panel->cleanUp(); };
        return handle;
    };
}

// Wraps a method as a button callback that does nothing once the panel is gone or inactive. The
// locked pointer also keeps the panel alive for the whole call, which onReplay and onClose need,
// as they use services_ after cleanUp.
std::function<void()> DefeatPanel::call(void (DefeatPanel::*fn)()) {
    std::weak_ptr<DefeatPanel> weak = std::static_pointer_cast<DefeatPanel>(shared_from_this());
    return [weak, fn] {
        if (auto p = weak.lock(); p && p->active()) ((*p).*fn)();
    };
}

void DefeatPanel::init() {
    open_screens::opened("defeat");
    build();
    // Needs the finished view, since it may hide the buttons and places the hint below levelLabel.
    // It also changes player_data, so the save has to come after it.
    countDeath();
    game::World& w = *services_.world;
    // The pause hid him on later levels of a stage; he stands behind the panel.
    if (w.dragon && w.dragon->group) w.dragon->group->isVisible = true;
    w.savePlayerData();
    // This listener holds a bare this, unlike the weak callbacks, so cleanUp must remove it before
    // the panel is destroyed.
    frameListener_ =
        services_.runtime.addEnterFrame([this](const engine::FrameEvent&) { enterFrame(); });
}

void DefeatPanel::build() {
    const game::World& w = *services_.world;
    touchBlocker(services_.runtime, this, {0, 0, 0, 200});
    auto parchment = engine::newImage(this, "art/ui/game_screens/death_parchment.png");
    // The panel's origin is the middle of the parchment, so a height of 600 runs from -300 to 300
    // and the rows are offsets from those edges.
    double ph = parchment->height(), top = -ph / 2, bottom = ph / 2;
    auto strip = engine::newImage(this, "art/ui/Armory/WoodCells/wood.png");
    strip->y = -2 * strip->height();

    title = label(this, translations::text("YOU WERE EATEN!!"), 40, kWhite,
                  engine::TextAlign::Center, 0, top - 20 - 20);

    std::optional<double> checkpointY;
    if (auto cp = w.findObject("checkpoint")) checkpointY = cp->y();
    auto squire = w.findObject(w.player_id);
    if (!squire) squire = w.player;
    double done = squire ? completion(w.level_start_y, checkpointY, squire->y()) : 0;
    // The number is right-aligned to -10 and the word left-aligned to 10, so the gap between them
    // stays the same from 0% to 100%.
    percent =
        label(this, completionText(done), 100, kBlack, engine::TextAlign::Right, -10, top + 110);
    complete = label(this, translations::text("Complete"), 30, kBlack, engine::TextAlign::Left, 10,
                     top + 125);
    levelLabel = label(this, levelTitle(w.cur_stage, w.cur_level), 30, kBlack,
                       engine::TextAlign::Center, 0, top + 200);

    menu = newButton(this, "art/ui/generic/btn_close.png", "art/ui/generic/btn_close_active.png",
                     call(&DefeatPanel::onClose));
    replay = newButton(this, "art/ui/generic/btn_replay.png",
                       "art/ui/generic/btn_replay_active.png", call(&DefeatPanel::onReplay));
    // Mirrors the buttons about the centre line. One that is 100 wide sits at -70 or 70, its inner
    // edge 20 from the middle, and its lower edge is 25 above the parchment's bottom.
    for (auto& [b, side] : {std::pair{menu, -1.0}, std::pair{replay, 1.0}}) {
        b->x = side * (20 + b->width() / 2);
        b->y = bottom - 25 - b->height() / 2;
    }
}

// Keeps two counts: playerDeathCount, which starts again at 0 whenever the limit is reached, and
// the record's death total, which goes on growing. With a limit of 3, the third death brings the
// ad and the hint, and so does the sixth.
void DefeatPanel::countDeath() {
    game::World& w = *services_.world;
    if (++w.playerDeathCount >= static_cast<int>(constants::get().DEATH_LIMIT)) {
        ads::adManager().showAd("fullscreen");
        engine::console("FS LAUNCH");
        w.playerDeathCount = 0;
        // Both buttons stay hidden until the timer below calls releaseButtons, so the panel can't
        // be left while the hint is up.
        replay->isVisible = menu->isVisible = false;
        // Not translated: the hint reads the same, in the same bitmap font, in every language.
        double line = 40, below = levelLabel->y;
        hint.push_back(bitmapLabel(this, "Having trouble? Don't forget to", 30, kBlack,
                                   engine::TextAlign::Center, 0, below + 2 * line));
        hint.push_back(bitmapLabel(this, "equip yourself in the armory!", 30, kBlack,
                                   engine::TextAlign::Center, 0, below + 3 * line));
        // The panel may be gone before the delay ends, so the timer holds it weakly and checks
        // active() as well.
        std::weak_ptr<DefeatPanel> weak = std::static_pointer_cast<DefeatPanel>(shared_from_this());
        services_.runtime.performWithDelay(kHintHoldMs, [weak](const engine::TimerEvent&) {
            if (auto p = weak.lock(); p && p->active()) p->releaseButtons();
        });
    }
    if (w.player_data && w.player_data->is_object()) {
        json& record = *w.player_data;
        int deaths = player_data::countOneMore(record, "death");
        record["death"] = deaths;
        // Asked for at every death from the threshold on, not just at the one that reaches it.
        if (deaths >= kDeathAchievementFrom) game::achievements::award(services_.shared(), "Rk4");
    }
}

void DefeatPanel::releaseButtons() {
    for (auto& h : hint) h->removeSelf();
    hint.clear();
    replay->isVisible = menu->isVisible = true;
}

void DefeatPanel::enterFrame() {
    // Repeated each frame so that objects added to the stage later do not cover the panel.
    if (!cleanedUp_) toFront();
}

// The event is logged first, while the world still holds the level that was lost, and the panel is
// taken down before reset starts the level over. The returnState is the one the slide-show player
// sets after its last frame.
void DefeatPanel::onReplay() {
    const game::World& w = *services_.world;
    engine::analytics().logEvent("LEVEL STARTED " + levelAddress(w),
                                 {{"location", std::string("Defeat Panel Restart")}});
    services_.shared()["returnState"] = "cinematicComplete";
    restoreMusicVolume();
    // A death's full-screen ad never shows over the level played again.
    ads::adManager().hideAd();
    cleanUp();
    services_.world->reset();
}

void DefeatPanel::onClose() {
    // Sounds are stopped before the volume is put back, so none of them is heard at the restored
    // level.
    audio::audioManager().stopAll(false);
    restoreMusicVolume();
    cleanUp();
    services_.world->goBack();
}

// Runs once, so the closed call matches the single opened call in init however often the panel is
// told to go.
void DefeatPanel::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    open_screens::closed("defeat");
    for (auto& b : {replay, menu})
        if (b) b->cleanUp();
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    frameListener_ = 0;
    removeSelf();
}

}  // namespace ui
