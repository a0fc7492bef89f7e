/*
 * Builds the overlay shown over a paused level and carries out what its buttons ask. init lays it
 * out from the top: buildBacking returns the y just below the header, from which the title and
 * equipment rows are placed, while the wallet, distances and buttons have positions of their own.
 * The button handlers act on the world reached through services_; resuming, replaying and quitting
 * all go through cleanUp, which takes the overlay apart once. The free functions at the top only
 * read the record and the world.
 */
#include "ui/pause_screen.h"

#include <algorithm>
#include <cmath>

#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/behavior/dragon.h"
#include "game/content.h"
#include "game/services.h"
#include "game/world.h"
#include "ui/level_progress.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr double kH = 960;
constexpr int kPopupLineSize = 26;
// World points in one metre of distance from the dragon.

std::string number(double v) {
    // floor rounds down, so 12.9 gives "12" but -0.5 would give "-1"; init clamps both distances
    // at 0 before they get here.
    return std::to_string(static_cast<long long>(std::floor(v)));
}

}  // namespace

std::string levelTitle(int stage, int level) {
    // Entry 2 of stage 1 reads "Level 1", while entry 2 of stage 3 reads "Level 2". The shift is
    // for display only; levelAddress keeps the raw entry.
    int shown = stage == 1 ? level - 1 : level;
    return translations::text("Stage ") + std::to_string(stage) + translations::text(" Level ") +
           std::to_string(shown);
}

std::vector<EquipmentRow> equipmentRows(const json& record) {
    static const std::pair<const char*, const char*> kCatalogues[] = {
        {"weapon", "data/game_data/weapons"},
        {"ride", "data/game_data/ride"},
        {"rune", "data/game_data/rune"},
        {"armor", "data/game_data/armor"}};
    std::vector<EquipmentRow> rows;
    const json* equip = player_data::object(record, "equip");
    if (!equip) return rows;
    for (auto [category, catalogue] : kCatalogues) {
        auto key = player_data::text(*equip, category);
        if (!key || key->empty()) continue;
        const json& items = content::load(catalogue);
        // The key comes from the record and may name an item the catalogue lacks. It must be
        // checked before the lookup below, because indexing a const json object with an absent key
        // is undefined.
        if (!items.is_object() || !items.contains(*key) || !items[*key].is_object()) continue;
        const json& item = items[*key];
        rows.push_back({category, utils::str(item, "icon"), utils::str(item, "name"),
                        std::string(category) == "weapon" ? 0.6 : 1.0});
    }
    return rows;
}

double bestDistance(const std::optional<json>& saved, int tower, int stage, int level,
                    double current) {
    // There are two ways back to current: no record at all, or a record without this entry or its
    // bestScore. With 120 saved and a current distance of 80 the result is 120; with nothing saved
    // it is 80.
    if (!saved) return current;
    const json* entry = levelProgress(*saved, tower, stage, level);
    auto best = entry ? player_data::number(*entry, "bestScore") : std::nullopt;
    return best.value_or(current);
}

double dragonDistance(const game::World& w) {
    if (!w.player || !w.dragon || !w.player->group || !w.dragon->group) return 0;
    return game::dragon::getDistance(*w.dragon);
}

std::shared_ptr<PauseScreen> newPauseScreen(game::Services& services) {
    // init can't be part of the constructor: call() uses shared_from_this, which works only once a
    // shared_ptr owns the screen.
    auto p = std::make_shared<PauseScreen>(services);
    p->init();
    return p;
}

std::string PauseScreen::levelAddress() const {
    const game::World& w = *services_.world;
    // Tower 1, stage 2, level 5 gives "1_2_5". This goes into the analytics event names, so
    // changing the format would split their counts.
    return std::to_string(w.cur_tower) + "_" + std::to_string(w.cur_stage) + "_" +
           std::to_string(w.cur_level);
}

void PauseScreen::init() {
    open_screens::opened("pause");
    pause_menu = engine::newGroup(this);
    touchBlocker(services_.runtime, pause_menu.get(), {0, 0, 0, 0});
    double below = buildBacking();

    const game::World& w = *services_.world;
    bool english = translations::table().language() == "en";
    // Its middle 36 points below the header (not 30), so that its top clears the scroll's
    // rolled edge.
    title = label(pause_menu.get(), levelTitle(w.cur_stage, w.cur_level), 40, kInk,
                  engine::TextAlign::Center, 0, below + 36);
    buildRows(below + 60);

    const json empty = json::object();
    // The world may have no record; the empty object then gives no equipment rows and a wallet of
    // 0.
    const json& record = w.player_data ? *w.player_data : empty;
    // What the squire flies with, as the rows show it, for whoever reads the state dump.
    json equipped = json::object();
    for (const auto& row : equipmentRows(record)) equipped[row.category] = row.name;
    open_screens::describe("pause", {{"equipment", equipped}});
    auto purse = engine::newImage(pause_menu.get(), "art/ui/Armory/Wallet_Footer/Wallet.png");
    purse->y = 165;
    auto field = engine::newImage(pause_menu.get(), "art/ui/Armory/Wallet_Footer/coin_amount.png");
    field->y = 165;
    // The field's x is its centre, so half the width is taken off to reach the left edge. The
    // amount is left-aligned from there and grows to the right, however many digits it has.
    double fieldLeft = field->x - field->width() / 2;
    std::string coins =
        number(player_data::counter(record, "money").value_or(0)) + translations::text(" pts");
    wallet = english ? label(pause_menu.get(), coins, 55, {255, 255, 255}, engine::TextAlign::Left,
                             fieldLeft + 70, 165)
                     : label(pause_menu.get(), coins, 55, {255, 255, 255}, engine::TextAlign::Left,
                             fieldLeft + 140, 165);

    // A distance is shown from 0 up: the squire a step behind the dragon's mark reads 0 m.
    double current = std::max(0.0, dragonDistance(w));
    // The best distance comes from a fresh read of the saved record, not from the world's copy
    // that the wallet and rows use.
    double best = std::max(
        0.0, bestDistance(player_data::read(), w.cur_tower, w.cur_stage, w.cur_level, current));
    label(pause_menu.get(), translations::text("Current Distance from Dragon:"), 30, kInk,
          engine::TextAlign::Center, 0, english ? 260 : 255);
    current_dist = label(pause_menu.get(), number(current) + "m", 30, kGold,
                         engine::TextAlign::Center, 0, 290);
    engine::newImage(pause_menu.get(), "art/ui/game_screens/pline.png")->y = 305;
    label(pause_menu.get(), translations::text("Best Distance from Dragon:"), 30, kInk,
          engine::TextAlign::Center, 0, english ? 335 : 330);
    best_dist =
        label(pause_menu.get(), number(best) + "m", 30, kGold, engine::TextAlign::Center, 0, 365);

    buildButtons();
    buildPopup();
}

double PauseScreen::buildBacking() {
    double oy = std::abs(services_.runtime.screenOriginY());
    // The margin is added at both ends so that the backing reaches the real screen edges. With a
    // screenOriginY of -88, top is -568 and bottom is 568.
    double top = -kH / 2 - oy, bottom = kH / 2 + oy;
    auto header = engine::newImage(pause_menu.get(), "art/ui/game_screens/pause_header.png");
    header->setReferencePoint(engine::ReferencePoint::TopCenter);
    header->y = top;
    double below = top + header->height();
    auto paper = [&](const char* path) {
        auto img = engine::newImage(pause_menu.get(), path);
        img->xScale = img->yScale = 2;
        return img;
    };
    auto upper = paper("art/ui/game_screens/pause_parchment_top.png");
    upper->setReferencePoint(engine::ReferencePoint::TopCenter);
    upper->y = below;
    auto lower = paper("art/ui/game_screens/pause_parchment_bottom.png");
    lower->setReferencePoint(engine::ReferencePoint::BottomCenter);
    lower->y = bottom;
    auto tile = paper("art/ui/game_screens/pause_parchment_tile.png");
    double from = below + upper->height() * 2, to = bottom - lower->height() * 2;
    tile->y = (from + to) / 2;
    // The tile fills the gap between the two scaled parchment ends, and this yScale replaces the 2
    // set by paper. With from at -200, to at 300 and a tile 50 high, it is centred on y 50 and
    // stretched 10 times. If the ends already meet or overlap, max makes the scale 0 instead of
    // turning the tile upside down.
    if (tile->height() > 0) tile->yScale = std::max(0.0, (to - from) / tile->height());
    // The header is made first because its height places the parchment, so it has to be raised
    // above the pieces added after it.
    header->toFront();
    return below;
}

void PauseScreen::buildRows(double top) {
    const game::World& w = *services_.world;
    const json empty = json::object();
    auto rows = equipmentRows(w.player_data ? *w.player_data : empty);
    for (size_t i = 0; i < rows.size(); ++i) {
        // i counts the rows that exist, not the categories, so an empty category leaves no gap:
        // with only a weapon and a rune, the rune takes the second place, 100 points below the
        // first.
        double rowTop = top + 100 * static_cast<double>(i);
        auto line = engine::newImage(pause_menu.get(), "art/ui/game_screens/pline.png");
        line->y = rowTop;
        auto icon = engine::newImage(pause_menu.get(), rows[i].icon);
        icon->x = -190;
        icon->y = rowTop + 50;
        icon->xScale = icon->yScale = rows[i].iconScale;
        rowNames.push_back(label(pause_menu.get(), rows[i].name, 30, kInk, engine::TextAlign::Left,
                                 -100, rowTop + 50));
    }
}

std::function<void()> PauseScreen::call(void (PauseScreen::*fn)()) {
    // The screen owns its buttons and they hold these handlers, so a strong pointer here would be
    // a cycle that keeps the screen alive. The pointer locked in the handler keeps the screen in
    // existence until fn returns, even though fn may call cleanUp and remove it from the display.
    std::weak_ptr<PauseScreen> weak = std::static_pointer_cast<PauseScreen>(shared_from_this());
    return [weak, fn] {
        if (auto p = weak.lock()) ((*p).*fn)();
    };
}

void PauseScreen::buildButtons() {
    pause_replay_btn =
        newButton(pause_menu.get(), "art/ui/generic/btn_replay.png",
                  "art/ui/generic/btn_replay_active.png", call(&PauseScreen::onReplay));
    pause_resume_btn =
        newButton(pause_menu.get(), "art/ui/generic/btn_play.png",
                  "art/ui/generic/btn_play_active.png", call(&PauseScreen::onResume));
    pause_mm_btn = newButton(pause_menu.get(), "art/ui/generic/btn_close.png",
                             "art/ui/generic/btn_close_active.png", call(&PauseScreen::onMainMenu));
    double bottom = kH / 2 + std::abs(services_.runtime.screenOriginY());
    double bw = pause_replay_btn->width(), bh = pause_replay_btn->height();
    // All three take the replay button's height, so they share one line. With bottom at 568 and a
    // height of 120, their y is 478.
    for (auto& b : {pause_replay_btn, pause_resume_btn, pause_mm_btn}) b->y = bottom - (bh - 30);
    // 15 points between neighbours whatever their widths (the large play button is wider than
    // the other two).
    pause_resume_btn->x = bw / 2 + 15 + pause_resume_btn->width() / 2;
    pause_mm_btn->x = -(bw / 2 + 15 + pause_mm_btn->width() / 2);
}

void PauseScreen::buildPopup() {
    // The pop-up is a child of pause_menu, so removing that group in cleanUp takes the pop-up with
    // it.
    exit_popup = engine::newGroup(pause_menu.get());
    exit_popup->isVisible = false;
    touchBlocker(services_.runtime, exit_popup.get(), {0, 0, 0, 127.5});
    engine::newImage(exit_popup.get(), "art/ui/game_screens/parchment.png");
    exit_confirm_btn =
        newButton(exit_popup.get(), "art/ui/game_screens/btn_quit_default.png",
                  "art/ui/game_screens/btn_quit_selected.png", call(&PauseScreen::onQuit));
    // Declining to quit resumes the level directly; it does not lead back to the pause menu.
    exit_deny_btn =
        newButton(exit_popup.get(), "art/ui/game_screens/btn_play_default.png",
                  "art/ui/game_screens/btn_play_selected.png", call(&PauseScreen::onResume));
    exit_confirm_btn->x = -100, exit_confirm_btn->y = 65;
    exit_deny_btn->x = 100, exit_deny_btn->y = 65;
    // 26 points, so that the longer line fits the pop-up's parchment.
    label(exit_popup.get(), translations::text("You are about to quit the game. Are you sure?"),
          kPopupLineSize, kInk, engine::TextAlign::Center, 0, -100);
    label(exit_popup.get(), translations::text("This checkpoint's progress will be lost."),
          kPopupLineSize, kInk, engine::TextAlign::Center, 0, -50);
    // The buttons stay in front of the lines.
    exit_confirm_btn->toFront();
    exit_deny_btn->toFront();
}

void PauseScreen::onResume() {
    services_.world->unpause();
    cleanUp();
}

void PauseScreen::onReplay() {
    auto& shared = services_.shared();
    shared["returnState"] = "cinematicComplete";
    // The event is logged before the world is reset, so the address names the level as it stood
    // during the pause.
    engine::analytics().logEvent("LEVEL STARTED " + levelAddress(),
                                 {{"location", "Pause Panel Restart"}});
    cleanUp();
    services_.world->reset();
}

void PauseScreen::onMainMenu() {
    // Nothing is decided yet: the level stays paused until one of the pop-up's buttons is pressed.
    exit_popup->isVisible = true;
    exit_popup->toFront();
}

void PauseScreen::onQuit() {
    engine::analytics().logEvent("QUIT " + levelAddress());
    // What the run saved is on disk before the title shows.
    player_data::waitUntilWritten();
    services_.runtime.scenes().gotoScene("title_scene",
                                         {.effect = engine::SceneEffect::CrossFade, .time = 200});
    cleanUp();
}

void PauseScreen::cleanUp() {
    // A second call must do nothing, so that closed matches the single opened in init and nothing
    // is removed twice. The flag is set before the teardown, which also makes active() false from
    // here on.
    if (cleanedUp_) return;
    cleanedUp_ = true;
    open_screens::closed("pause");
    for (auto& b :
         {pause_replay_btn, pause_resume_btn, pause_mm_btn, exit_confirm_btn, exit_deny_btn})
        if (b) b->cleanUp();
    if (pause_menu) pause_menu->removeSelf();
    removeSelf();
}

}  // namespace ui
