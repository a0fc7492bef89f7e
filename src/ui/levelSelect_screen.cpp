/*
 * Shows a tower's stages as tabs, each with its own scrolling list of levels, and awards
 * achievements for saved cages and completed stages. init() first works out the opening stage,
 * scores and percentages from the saved record, because build() reads them while it makes the
 * bars, lists and awards. From then on curPanel is the state that matters: onStageSelect() changes
 * it, updatePanel() shows the matching tab, list and texts, and describe() reports it. onBack(),
 * onArmory() and the back key go through cleanUp().
 */
#include "ui/levelSelect_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/ad_manager.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/achievements.h"
#include "game/constants.h"
#include "game/level/tower_catalogue.h"
#include "game/services.h"
#include "ui/level_progress.h"
#include "ui/title_screen.h"

namespace ui {

using json = nlohmann::json;

namespace {

// Shares of the content width at which the tabs stand. build() measures from the middle: at a
// width of 640, 0.1 gives (0.1 - 0.5) * 640 = -256.
constexpr double kTabShares[kStages] = {0.1, 0.3, 0.5, 0.7, 0.9};
// Chinese stage score numbers sit this much further left.
constexpr double kChineseScoreShift = 100;

bool english() {
    return translations::table().language() == "en";
}

// Progress is nested by tower, then stage, then level. Null stands for a gap at whichever depth,
// so callers treat a new player and an unplayed stage alike.
const json* savedStage(const json& record, int stage) {
    if (!record.is_object() || !record.contains("progress")) return nullptr;
    const json* t = savedListItem(record["progress"], 1);
    return t ? savedListItem(*t, stage) : nullptr;
}

// Each saved entry of a stage, with its entry number.
template <typename F>
void forSavedEntries(const json& record, int stage, F&& fn) {
    const json* saved = savedStage(record, stage);
    if (!saved || !(saved->is_array() || saved->is_object())) return;
    // A list saved as an object has number keys, and its size need not be its last number: one
    // with the keys "4" and "7" has size 2 but must be walked to 7. The test of levelProgress()
    // skips the numbers in between. A key that is no number reads as 0 in atoi() and changes
    // nothing.
    int last = static_cast<int>(saved->size());
    if (saved->is_object())
        for (auto& [k, v] : saved->items()) last = std::max(last, std::atoi(k.c_str()));
    for (int l = 1; l <= last; ++l)
        if (const json* p = levelProgress(record, 1, stage, l)) fn(l, *p);
}

int savedCageCount(const json& entry) {
    const json* got = player_data::list(entry, "cages");
    return got ? static_cast<int>(got->size()) : 0;
}

}  // namespace

int cagesSaved(const json& record, int stage) {
    int n = 0;
    forSavedEntries(record, stage, [&](int, const json& p) { n += savedCageCount(p); });
    return n;
}

// Points earned over points possible, where a level offers three stars plus its cages. Two levels
// with 3 and 2 cages offer 6 + 5 = 11; if just one is saved, with 3 stars and 2 cages, 5 / 11 *
// 100 rounds to 45. A stage without levels returns early, before the division could meet a zero.
int completionPercent(const json& record, const json& towerRecord, int stage) {
    const json* levels = level::levelEntries(towerRecord, stage);
    if (!levels || levels->empty()) return 0;
    double most = 0;
    for (const json& l : *levels) most += 3 + (l.is_object() ? utils::num(l, "cages", 0) : 0);
    double earned = 0;
    forSavedEntries(record, stage, [&](int, const json& p) {
        earned += listStars(player_data::number(p, "bestScore").value_or(0)) + savedCageCount(p);
    });
    return static_cast<int>(std::lround(earned / most * 100));
}

// Takes the number of saved stages as the furthest one reached, and moves one on if that stage's
// last level is saved. With two stages saved the result is 3 if stage 2's last level has an entry,
// and 2 if not; with five saved it stays 5.
int openingStage(const json& record, const json& towerRecord) {
    if (!record.is_object() || !record.contains("progress")) return 1;
    const json* t = savedListItem(record["progress"], 1);
    if (!t || !(t->is_array() || t->is_object()) || t->empty()) return 1;
    int stage = std::clamp(static_cast<int>(t->size()), 1, kStages);
    const json* levels = level::levelEntries(towerRecord, stage);
    int last = levels ? static_cast<int>(levels->size()) : 0;
    if (last > 0 && levelProgress(record, 1, stage, last)) stage = std::min(stage + 1, kStages);
    return stage;
}

// init() takes weak pointers from shared_from_this(), so the shared_ptr must exist first.
std::shared_ptr<LevelSelectScreen> newLevelSelectScreen(game::Services& services,
                                                        const json& playerData,
                                                        TitleScreen* parent) {
    auto s = std::make_shared<LevelSelectScreen>(services);
    s->init(playerData, parent);
    return s;
}

// Wraps a handler for a button. The weak pointer avoids a cycle, since the screen owns its
// buttons. Locking it keeps the screen alive until the handler returns, even when that handler is
// onBack() and takes the screen off the display.
std::function<void()> LevelSelectScreen::call(void (LevelSelectScreen::*fn)()) {
    std::weak_ptr<LevelSelectScreen> weak =
        std::static_pointer_cast<LevelSelectScreen>(shared_from_this());
    return [weak, fn] {
        if (auto s = weak.lock(); s && s->active()) ((*s).*fn)();
    };
}

void LevelSelectScreen::init(const json& record, TitleScreen* parent) {
    // Kept as an address, not a copy: the record must stay in place while the screen uses it.
    playerData = &record;
    myParent = parent;
    open_screens::opened("level_select");
    // The queue is there once the level select has opened, even when nothing was earned.
    json& queue = services_.shared()["achievements"];
    if (!queue.is_array()) queue = json::array();
    // The level select always lists the first tower.
    tower_ = level::TowerCatalogue().tower(1);
    // A static empty object gives the reference below something lasting to bind to when the
    // catalogue has no first tower.
    static const json kNoTower = json::object();
    const json& tower = tower_ ? *tower_ : kNoTower;
    // These results come before build(), which puts the percentages on the lists, bases awards on
    // them and shows the opening stage's score.
    curStage = openingStage(record, tower);
    stagePoints = stageTotals(record);
    for (int s = 1; s <= kStages; ++s) percents[s - 1] = completionPercent(record, tower, s);
    build();
    std::weak_ptr<LevelSelectScreen> weak =
        std::static_pointer_cast<LevelSelectScreen>(shared_from_this());
    keyListener_ = services_.runtime.input().addKeyListener([weak](const engine::KeyEvent& e) {
        auto s = weak.lock();
        return s && s->active() && s->key(e);
    });
    describe();
}

void LevelSelectScreen::build() {
    double W = services_.runtime.contentWidth(), H = services_.runtime.contentHeight();
    // The group's origin is the middle of the screen, so the top is negative. oy adds the strip
    // outside the content area: with H at 960 and an origin of -64, the top is -544 and the bottom
    // 544.
    double oy = std::abs(services_.runtime.screenOriginY());
    double screenTop = -H / 2 - oy, screenBottom = H / 2 + oy;
    auto& ads = ads::adManager();
    // The lists scroll beneath the bars; without this a tap on a bar could reach a row hidden
    // under it.
    auto consume = [](const engine::DisplayPtr& o) {
        o->addTouchListener([](const engine::TouchEvent&) { return true; });
    };
    background_ = touchBlocker(services_.runtime, this, {51, 51, 51});

    header_ = engine::newImage(this, "art/ui/Armory/Header/header_wallet_bg.png");
    header_->y = screenTop + header_->height() / 2;
    consume(header_);
    double headerLeft = -header_->width() / 2, headerRight = header_->width() / 2;
    double money = player_data::number(*playerData, "money").value_or(0);
    walletText = bitmapLabel(this, std::to_string(static_cast<long long>(std::floor(money))), 55,
                             {255, 255, 255}, engine::TextAlign::Left, headerLeft + 85, header_->y);

    navBar_ = engine::newImage(this, "art/ui/Armory/Header/wood_cell.png");
    // The bars are stacked downwards by their heights, so a taller image in one moves those below
    // it, and listTop with them.
    navBar_->y = header_->y + header_->height() / 2 + navBar_->height() / 2;
    consume(navBar_);
    stageBanner_ = engine::newImage(this, "art/ui/Armory/WoodCells/divider_leveltier.png");
    stageBanner_->y = navBar_->y + navBar_->height() / 2 + stageBanner_->height() / 2;
    consume(stageBanner_);
    double listTop = stageBanner_->y + stageBanner_->height() / 2;
    if (english()) {
        stageNameText = label(this, "", 40, {255, 255, 255}, engine::TextAlign::Left,
                              headerLeft + 25, stageBanner_->y);
    } else {
        stageNameText = label(this, "", 40, {255, 255, 255}, engine::TextAlign::Center,
                              headerLeft + 220, stageBanner_->y);
    }
    stageCompletionText = bitmapLabel(this, "", 40, {255, 255, 255}, engine::TextAlign::Right,
                                      headerRight - 25, stageBanner_->y);

    // Award what the saved cages have earned, before the lists are built.
    const std::pair<const char*, int> perStage[kStages] = {
        {"Rk2", static_cast<int>(constants::get().STAGE_1_CAGES)},
        {"RkM", static_cast<int>(constants::get().STAGE_2_CAGES)},
        {"RkV", static_cast<int>(constants::get().STAGE_3_CAGES)},
        {"Rkm", static_cast<int>(constants::get().STAGE_4_CAGES)},
        {"Rko", static_cast<int>(constants::get().STAGE_5_CAGES)}};
    // allCages adds up the five stage targets for the last entry of perTower, so this loop has to
    // finish before that table is made.
    int towerCages = 0, allCages = 0;
    for (int s = 1; s <= kStages; ++s) {
        int saved = cagesSaved(*playerData, s);
        towerCages += saved;
        allCages += perStage[s - 1].second;
        if (saved >= perStage[s - 1].second)
            game::achievements::award(services_.shared(), perStage[s - 1].first);
    }
    const std::pair<const char*, int> perTower[] = {
        {"Rkk", 5}, {"Rke", 10}, {"RkC", 25}, {"RkD", 50}, {"RkG", allCages}};
    // The thresholds do not exclude one another: 27 saved cages pass 5, 10 and 25 and fall short
    // of 50.
    for (auto& [key, need] : perTower)
        if (towerCages >= need) game::achievements::award(services_.shared(), key);

    for (int s = 1; s <= kStages; ++s) {
        double x = (kTabShares[s - 1] - 0.5) * W;
        std::string stem = "art/ui/lvl_Select/icon_stage" + std::to_string(s);
        // Both images of a tab stand on the same spot; updatePanel() shows one and hides the
        // other.
        auto active = engine::newImage(this, stem + "_active.png");
        active->x = x, active->y = navBar_->y;
        stage_active[s - 1] = active;
        std::weak_ptr<LevelSelectScreen> weak =
            std::static_pointer_cast<LevelSelectScreen>(shared_from_this());
        // call() takes handlers without arguments, so the stage number is captured here, with the
        // same weak check.
        auto tab = newButton(this, stem + ".png", stem + "_active.png", [weak, s] {
            if (auto ls = weak.lock(); ls && ls->active()) ls->onStageSelect(s);
        });
        tab->x = x, tab->y = navBar_->y;
        stage_btn[s - 1] = tab;
    }
    bottomBar_ = engine::newImage(this, "art/ui/Armory/Header/wood_cell.png");
    bottomBar_->y = screenBottom - bottomBar_->height() / 2;
    consume(bottomBar_);

    // The height left between the bars. An ad banner takes its share as well, because the bottom
    // bar is lifted by the banner's height further down.
    double viewport = (screenBottom - screenTop) - stageBanner_->height() - navBar_->height() -
                      header_->height() - bottomBar_->height();
    if (ads.isActive) viewport -= ads.bannerHeight;
    for (int s = 1; s <= kStages; ++s) {
        auto list = newLevelSelectScrollPanel(services_, 1, s, *playerData);
        list->myParent = this;
        list->selectBtn = stage_btn[s - 1];
        list->activeImage = stage_active[s - 1];
        list->percentComplete = std::to_string(percents[s - 1]) + "%";
        list->x = 0;
        list->y = listTop;
        list->viewport_height = viewport;
        list->autoScrollToIndex();
        insert(list);
        panels[s - 1] = list;
    }

    // What completing the stages has earned.
    const char* completion[kStages] = {"R0S", "R0z", "R0U", "R09", "R0Q"};
    int sum = 0;
    for (int s = 1; s <= kStages; ++s) {
        sum += percents[s - 1];
        if (percents[s - 1] >= 100)
            game::achievements::award(services_.shared(), completion[s - 1]);
    }
    // Four stages at 100 and one at 99 give 499, which falls short of the 500 asked for here.
    if (sum >= 100 * kStages) game::achievements::award(services_.shared(), "R0p");

    // Set before updatePanel() runs at the end, which uses it as an index.
    curPanel = curStage;
    Armory_btn =
        newButton(this, "art/ui/mainMenu/btn_armory.png", "art/ui/mainMenu/btn_armory_active.png",
                  call(&LevelSelectScreen::onArmory));
    Armory_btn->x = -bottomBar_->width() / 2 + 15 + Armory_btn->width() / 2;
    back_btn = newButton(this, "art/ui/generic/btn_close.png",
                         "art/ui/generic/btn_close_active.png", call(&LevelSelectScreen::onBack));
    back_btn->x = 0.85 * W - W / 2;
    Armory_btn->y = back_btn->y = bottomBar_->y;
    if (ads.isActive) {
        auto strip =
            engine::newRect(this, -W / 2, screenBottom - ads.bannerHeight, W, ads.bannerHeight);
        strip->setFillColor({0, 0, 0});
        consume(strip);
        adStrip_ = strip;
        // The bar and its two buttons were placed against the screen's bottom edge; they move up
        // together to leave that edge to the strip.
        for (engine::DisplayObject* o : {bottomBar_.get(), (engine::DisplayObject*)Armory_btn.get(),
                                         (engine::DisplayObject*)back_btn.get()})
            o->y -= ads.bannerHeight;
    }

    double scoreRight = W / 2 - 10;
    totalScore = label(this, "", english() ? 40 : 30, {255, 255, 255}, engine::TextAlign::Right,
                       scoreRight, header_->y - header_->height() / 4);
    totalScoreNum = bitmapLabel(this, "", 40, {255, 255, 255}, engine::TextAlign::Right,
                                scoreRight - (english() ? 0 : kChineseScoreShift),
                                header_->y + header_->height() / 4);
    // Everything but the lists goes in front of them, so scrolled rows pass under the bars; the
    // screen's own colour behind the bars hides rows where the bars' art is see-through.
    auto cover = engine::newRect(this, -services_.runtime.actualContentWidth() / 2, screenTop,
                                 services_.runtime.actualContentWidth(), listTop - screenTop);
    cover->setFillColor({51, 51, 51});
    // The order counts: the cover comes to the front first and the others land over it. Reversed,
    // its plain colour would hide the bars and their texts.
    for (auto& o : {(engine::DisplayPtr)cover, header_, walletText, navBar_, stageBanner_,
                    stageNameText, stageCompletionText})
        o->toFront();
    // The tabs follow the nav bar, which has just come forward and would otherwise cover them.
    for (int s = 0; s < kStages; ++s) {
        stage_active[s]->toFront();
        stage_btn[s]->toFront();
    }
    for (engine::DisplayObject* o :
         {bottomBar_.get(), (engine::DisplayObject*)Armory_btn.get(),
          (engine::DisplayObject*)back_btn.get(), totalScore.get(), totalScoreNum.get()})
        o->toFront();
    if (adStrip_) adStrip_->toFront();
    updatePanel();
}

void LevelSelectScreen::setScoreLabel() {
    // The number is part of the lookup key, as in "Stage 3 Score:", so the translation is looked
    // up per stage.
    setLabel(totalScore, translations::text("Stage " + std::to_string(curPanel) + " Score:"));
    setLabel(totalScoreNum, std::to_string(stagePoints[curPanel - 1]));
}

// Brings the screen in line with curPanel, which must lie from 1 to kStages because it indexes the
// arrays. The name is fitted after both banner texts are set, as the fit measures them.
void LevelSelectScreen::updatePanel() {
    for (int s = 1; s <= kStages; ++s) {
        bool shown = s == curPanel;
        auto& list = panels[s - 1];
        if (list) list->isVisible = shown;
        stage_btn[s - 1]->isVisible = !shown;
        stage_active[s - 1]->isVisible = shown;
    }
    auto& list = panels[curPanel - 1];
    setLabel(stageNameText, list ? translations::text(list->stageName) : "");
    setLabel(stageCompletionText, list ? list->percentComplete : "0%");
    fitStageName();
    setScoreLabel();
}

void LevelSelectScreen::fitStageName() {
    // A long stage name is drawn smaller, about its anchor, so that it ends short of the
    // percentage on the same banner.
    constexpr double kGap = 16;
    // Back to full size first, so the bounds below are those of the unscaled name and the fit for
    // an earlier stage does not carry over.
    stageNameText->xScale = stageNameText->yScale = 1;
    auto name = stageNameText->contentBounds(), percent = stageCompletionText->contentBounds();
    if (name.empty || percent.empty || name.xMax <= percent.xMin - kGap) return;
    // The bounds are in content coordinates, so the anchor is converted to match them.
    double anchor = localToContent(stageNameText->x, stageNameText->y).x;
    // Keeps the divisor below positive; a name that does not reach past its anchor has nothing on
    // that side to shrink.
    if (name.xMax <= anchor) return;
    // Scales by the part to the right of the anchor. With the anchor at 45, the name ending at 545
    // and the percentage starting at 461, this is (461 - 16 - 45) / (545 - 45) = 0.8. The clamp
    // stops the shrinking at half size.
    double scale = (percent.xMin - kGap - anchor) / (name.xMax - anchor);
    stageNameText->xScale = stageNameText->yScale = std::clamp(scale, 0.5, 1.0);
}

void LevelSelectScreen::onStageSelect(int panelIndex) {
    if (panelIndex < 1 || panelIndex > kStages) return;
    curPanel = panelIndex;
    updatePanel();
    describe();
}

// Reports the stage on show. A row that is not enabled carries just its level and state, and an
// enabled one has a score if its cell holds one.
void LevelSelectScreen::describe() {
    json rows = json::array();
    if (auto& list = panels[curPanel - 1]) {
        for (auto& c : list->elements) {
            json row = {{"level", c->data.level}, {"enabled", c->enabled}};
            if (c->enabled) {
                row["title"] = c->data.title;
                row["stars"] = c->litStars;
                row["cages"] = c->litCages;
                if (c->data.score) row["score"] = *c->data.score;
            }
            rows.push_back(row);
        }
    }
    open_screens::describe("level_select", {{"stage", curPanel},
                                            {"percent", percents[curPanel - 1]},
                                            {"score", stagePoints[curPanel - 1]},
                                            {"rows", rows}});
}

void LevelSelectScreen::onLevelSelect(const LevelCellData& cell) {
    // Without a title screen there is nothing to load the game through, and a late tap after
    // cleanUp() must not start a level.
    if (!myParent || cleanedUp_) return;
    ads::adManager().hideAd();
    // Tower 1, stage 2, level 7 is logged as "1_2_7".
    std::string where = std::to_string(cell.tower) + "_" + std::to_string(cell.stage) + "_" +
                        std::to_string(cell.level);
    engine::analytics().logEvent("LEVEL STARTED " + where, {{"location", "Level Select Screen"}});
    myParent->onLoadGame(cell.tower, cell.stage, cell.level);
}

// The title is shown before this screen goes, and the armory opens once it has gone. The parent is
// copied to a local so that the last step does not read a member of a screen already taken down.
void LevelSelectScreen::onArmory() {
    TitleScreen* parent = myParent;
    if (parent) parent->show();
    cleanUp();
    if (parent) parent->openArmory();
}

void LevelSelectScreen::onBack() {
    if (myParent) myParent->show();
    cleanUp();
}

// Acts on the press, so the release of the same key is not taken for a second one. onBack()
// removes this listener while it is running; the pointer locked in init() keeps the screen alive
// until the return.
bool LevelSelectScreen::key(const engine::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != "down") return false;
    onBack();
    return true;
}

void LevelSelectScreen::cleanUp() {
    if (cleanedUp_) return;
    // Set before the rest, so a call that comes back here during the removal ends at the first
    // line.
    cleanedUp_ = true;
    open_screens::closed("level_select");
    if (background_) background_->removeSelf();
    for (auto& b : stage_btn)
        if (b) b->cleanUp();
    for (auto& l : panels)
        if (l) l->cleanUp();
    for (auto& b : {Armory_btn, back_btn})
        if (b) b->cleanUp();
    // The listener is registered with the runtime's input, not with this group, so removeSelf()
    // would leave it there.
    if (keyListener_) services_.runtime.input().removeKeyListener(keyListener_);
    keyListener_ = 0;
    removeSelf();
}

}  // namespace ui
