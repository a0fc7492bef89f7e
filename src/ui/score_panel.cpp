/*
 * Builds the results card after a run, fills in its figures, then plays the stars, cages, banner
 * and coin count. The work is cut into shares so that a caller can spread it over frames:
 * prepareStep makes what does not depend on the run, fillStep adds the run's figures. animate must
 * come after the last fillStep, because it uses the icons and figures set there. From then on a
 * frame listener drives enterFrame until the count arrives. cleanUp ends it all and makes active()
 * false, which silences the buttons.
 */
#include "ui/score_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/audio_manager.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/behavior/player.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"
#include "game/level/level_end.h"
#include "game/scoring.h"
#include "game/services.h"
#include "game/world.h"
#include "ui/pause_screen.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr engine::Color kWhite{255, 255, 255};
constexpr engine::Color kValueGold{255, 197, 21};
// A star lands after 450 ms and the next starts after 550, so they come down one at a time: three
// stars start at 0, 550 and 1100 ms.
constexpr double kPopMs = 450, kStarStagger = 550;
constexpr double kCageScale = 0.85;
// The widest the coin total is drawn: with the coin 50 points left of it, 20 points from the
// panel's edges; and the width from edge to edge within which it pulses.
constexpr double kCoinLineWidth = 440, kPulseWidth = 600;

// The argument's type picks the overload and has to match the conversion in fmt: an int for %d, a
// double for %.1f. The default given to a summary value (0 or 1.0) decides that type.
std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}
std::string format(const char* fmt, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

}  // namespace

// Missing keys count as distance 0 and multiplier 1.0, and a netGain that is absent or not a
// number as no earlier result. For distance 180 and netGain -20 the previous best is 200 and the
// net gain shown is 0; without netGain they are 0 and 180.
ScoreFigures scoreFigures(const json& summary) {
    const auto& c = constants::get();
    ScoreFigures f;
    int distance = summary.value("distance", 0);
    double multiplier = summary.value("multiplier", 1.0);
    std::optional<int> netGain;
    if (summary.contains("netGain") && summary["netGain"].is_number())
        netGain = summary["netGain"].get<int>();
    // This panel counts a star only above its threshold (75 m is one star).
    for (double t : {c.SCORE_STAR_1, c.SCORE_STAR_2, c.SCORE_STAR_3})
        if (distance > t) ++f.numStars;
    f.previousBest = netGain ? distance - *netGain : 0;
    f.netGainScore = netGain ? std::max(*netGain, 0) : distance;
    f.extraText = translations::text(f.netGainScore * multiplier == 1 ? " Coin" : " Coins");
    // What the checkpoint put into the wallet.
    f.tallyTarget = game::scoring::coinsEarned(distance, netGain, multiplier);
    return f;
}

// Wraps a method for a button without owning the panel: a strong capture would make a cycle, as
// the panel holds its buttons. The lock keeps the panel alive while the method runs, and a press
// after cleanUp does nothing.
std::function<void()> ScorePanel::call(void (ScorePanel::*fn)()) {
    std::weak_ptr<ScorePanel> weak = std::static_pointer_cast<ScorePanel>(shared_from_this());
    return [weak, fn] {
        if (auto p = weak.lock(); p && p->active()) ((*p).*fn)();
    };
}

void ScorePanel::init(const json& summary) {
    while (fillStep(summary)) {
    }
}

// Rows 50 points apart from y 230; a label's top-left corner and a value's top-right corner
// stand on the row. A value is made empty and gets its words with the run's figures.
double ScorePanel::row(int i) {
    return 230 + 50.0 * i + 20;
}

engine::DisplayPtr ScorePanel::rowTitle(const char* key, int i) {
    return label(this, translations::text(key), 40, kWhite, engine::TextAlign::Left, 60, row(i));
}

engine::DisplayPtr ScorePanel::rowValue(int i, engine::Color color) {
    return label(this, "", 40, color, engine::TextAlign::Right, W - 60, row(i));
}

// Each call builds the share numbered prepared_ and moves on. The ninth builds the buttons and
// already returns false, so false means that nothing is left, not that nothing was done. The order
// matters, as later shares place things by the W and H taken from the background.
bool ScorePanel::prepareStep() {
    switch (prepared_++) {
        case 0: {
            background = engine::newImage(this, "art/ui/checkpoint/bkg_Score.png");
            if (background->width() > 0) W = background->width(), H = background->height();
            background->x = W / 2;
            background->y = H / 2;
            for (double x : {119.0, 320.0, 521.0}) {
                auto slot = engine::newImage(this, "art/ui/checkpoint/icon_star_large_gray.png");
                slot->x = x;
                slot->y = 122;
                starSlots.push_back(slot);
            }
            break;
        }
        case 1: {
            const game::World& w = *services_.world;
            levelTitle = label(this, ui::levelTitle(w.cur_stage, w.cur_level), 40, kWhite,
                               engine::TextAlign::Center, W / 2, 30);
            break;
        }
        case 2:
            cageTitle = rowTitle("Cages Collected:", 0);
            break;
        case 3:
            distanceTitle = rowTitle("Distance from Dragon:", 1);
            distanceValue = rowValue(1, kWhite);
            break;
        case 4:
            prevBestTitle = rowTitle("Previous Best:", 2);
            prevBestValue = rowValue(2, kWhite);
            break;
        case 5:
            netGainTitle = rowTitle("Net Gain:", 3);
            netGainValue = rowValue(3, kValueGold);
            break;
        case 6:
            multTitle = rowTitle("Multiplier:", 4);
            multValue = rowValue(4, kValueGold);
            break;
        case 7:
            // Most runs earn coins in the plural; the rare single coin is written again.
            earnedText_ = "0" + translations::text(" Coins");
            earnedValue =
                label(this, earnedText_, 100, kValueGold, engine::TextAlign::Center, W / 2, 565);
            coinImg = engine::newImage(this, "art/ui/checkpoint/icon_coin_Large.png");
            break;
        case 8:
            replayBtn =
                newButton(this, "art/ui/checkpoint/btn_replay.png",
                          "art/ui/checkpoint/btn_replay_active.png", call(&ScorePanel::onReplay));
            continueBtn = newButton(this, "art/ui/checkpoint/btn_continue.png",
                                    "art/ui/checkpoint/btn_continue_active.png",
                                    call(&ScorePanel::onContinue));
            for (auto& [b, side] : {std::pair{replayBtn, -1.0}, std::pair{continueBtn, 1.0}}) {
                b->x = W / 2 + side * 105;
                b->y = H - 50 - b->height() / 2;
            }
            break;
        default:
            prepared_ = kShares;
            return false;
    }
    return prepared_ < kShares;
}

// Needs replayBtn to exist already. Things added after the buttons would otherwise be drawn over
// them.
void ScorePanel::insertBeforeButtons(const engine::DisplayPtr& obj) {
    // insert counts from 1: this puts it just below the replay button.
    insert(indexOf(replayBtn.get()) + 1, obj);
}

// Works like prepareStep: seven shares, the seventh returning false along with its work. Only the
// first call's summary counts, since it is copied to scoreData and figures and the later shares
// read those.
bool ScorePanel::fillStep(const json& summary) {
    const game::World& w = *services_.world;
    switch (filled_++) {
        case 0:
            while (prepareStep()) {
            }
            scoreData = summary;
            figures = scoreFigures(summary);
            setLabel(distanceValue, format("%dm", scoreData.value("distance", 0)));
            break;
        case 1:
            setLabel(prevBestValue, format("%dm", figures.previousBest));
            break;
        case 2:
            setLabel(netGainValue, format("+%dm", figures.netGainScore));
            break;
        case 3:
            setLabel(multValue, format("%.1fx", scoreData.value("multiplier", 1.0)));
            break;
        case 4:
            if (std::string earned = "0" + figures.extraText; earned != earnedText_) {
                earnedText_ = earned;
                setLabel(earnedValue, earned);
            }
            placeCoin();
            break;
        case 5: {
            // Cage icons at the right end of row 0, the first rightmost.
            const json* entry = w.levelEntry(w.cur_stage, w.cur_level);
            int c = entry && entry->contains("cages") && (*entry)["cages"].is_number()
                        ? std::clamp((*entry)["cages"].get<int>(), 0, 3)
                        : 0;
            int k = 0;
            // The freed cages are read here, before animate empties the same list. With no player
            // all icons are gray.
            if (w.player) k = static_cast<int>(game::player::squire(*w.player).cage_get.size());
            double right = W - 60;
            for (int i = 0; i < c; ++i) {
                auto icon = engine::newImage(nullptr, i < std::min(k, c)
                                                          ? "art/ui/checkpoint/cage_gold.png"
                                                          : "art/ui/checkpoint/cage_gray.png");
                // A little smaller than the picture, so that a cage stands in its row and
                // clear of the distance written in the row below.
                icon->xScale = icon->yScale = kCageScale;
                double size = icon->height() * kCageScale;
                // Icons are spaced by their drawn height. For a picture of 60 by 60 on a panel 640
                // wide, size is 51 and the first three centres are at x 554.5, 503.5 and 452.5.
                icon->x = right - icon->width() * kCageScale / 2 - i * size;
                icon->y = 230 + size / 2;
                insertBeforeButtons(icon);
                cages.push_back(icon);
            }
            break;
        }
        case 6:
            if (scoreData.contains("armoryUnlockCategory")) {
                unlockGroup = engine::newGroup();
                insertBeforeButtons(unlockGroup);
                unlockGroup->x = 320;
                unlockGroup->y = levelTitle->y + 100;
                unlockBanner =
                    engine::newImage(unlockGroup.get(), "art/ui/checkpoint/unlock_banner.png");
                std::string text = translations::text(scoreData.value("armoryUnlockCategory", "")) +
                                   translations::text(" Level ") +
                                   std::to_string(scoreData.value("armoryUnlockTier", 0)) +
                                   translations::text(" Unlocked!");
                unlockText = label(unlockGroup.get(), text, 40, kWhite);
                unlockGroup->isVisible = false;
            }
            break;
        default:
            filled_ = kFillShares;
            return false;
    }
    return filled_ < kFillShares;
}

// The scale goes back to 1 before measuring, or the last shrink would be counted in the width. A
// total 550 wide is drawn at 440 / 550 = 0.8, one of 300 at 1. The full-size width is returned,
// not the drawn one.
double ScorePanel::fitCoinLine() {
    // A long total is drawn smaller, so that it and the coin left of it stay on the panel.
    earnedValue->xScale = earnedValue->yScale = 1;
    engine::Bounds b = earnedValue->contentBounds();
    double width = b.empty ? 0 : b.width();
    double scale = width > kCoinLineWidth ? kCoinLineWidth / width : 1.0;
    earnedValue->xScale = earnedValue->yScale = scale;
    return width;
}

void ScorePanel::placeCoin() {
    // The panel is neither scaled nor turned while it counts: content widths are its own.
    engine::Bounds b = earnedValue->contentBounds();
    double halfWidth = b.empty ? 0 : b.width() / 2;
    coinImg->x = earnedValue->x - halfWidth - 50;
    coinImg->y = earnedValue->y - 10;
}

// The object is transparent while its delay runs, so it can be made visible at once. The tween's
// id is kept so that onContinue and cleanUp can stop it.
void ScorePanel::pop(const engine::DisplayPtr& obj, double delay) {
    auto* r = &services_.runtime;
    obj->isVisible = true;
    obj->alpha = 0;
    obj->xScale = obj->yScale = 4;
    allTransitions.push_back(r->transitionTo(
        obj, {{engine::Prop::Alpha, 1}, {engine::Prop::XScale, 1}, {engine::Prop::YScale, 1}},
        {.time = kPopMs, .delay = delay, .easing = engine::Easing::OutBounce}));
}

void ScorePanel::animate(std::function<void()> cancel) {
    if (cleanedUp_ || animated_) return;
    animated_ = true;
    if (cancel) onCancel = std::move(cancel);
    for (int i = 0; i < figures.numStars; ++i) {
        auto star = engine::newImage(this, "art/ui/checkpoint/icon_star_large_gold.png");
        star->x = starSlots[i]->x;
        star->y = starSlots[i]->y;
        stars.push_back(star);
        pop(star, i * kStarStagger);
    }
    for (auto& icon : cages) pop(icon, 0);
    game::World& w = *services_.world;
    // Clears the run's freed cages, which fillStep has already turned into icons, so they are not
    // counted again on a later panel.
    if (w.player) game::player::squire(*w.player).cage_get.clear();
    if (unlockGroup) {
        pop(unlockGroup, figures.numStars * kStarStagger);
        engine::analytics().logEvent("ARMORY LEVEL UNLOCKED " +
                                     scoreData.value("armoryUnlockCategory", std::string()) + " " +
                                     std::to_string(scoreData.value("armoryUnlockTier", 0)));
    }
    tallyTotal = 0;
    // A sixtieth per frame makes the count take about 60 frames whatever the total; 30 coins move
    // by 0.5 a frame.
    tallyIncrement = figures.tallyTarget / 60.0;
    tallying = true;
    // The listener holds a bare this, so it must be removed before the panel is destroyed.
    // enterFrame, onContinue and cleanUp each remove it.
    frameListener_ =
        services_.runtime.addEnterFrame([this](const engine::FrameEvent&) { enterFrame(); });
}

// The total is drawn with its fraction cut off, and min stops the last step from passing the
// target. The lower part runs once, on the frame after the target is reached, or on the first
// frame when the target is 0.
void ScorePanel::enterFrame() {
    if (!tallying || cleanedUp_) return;
    if (tallyTotal < figures.tallyTarget) {
        tallyTotal = std::min<double>(figures.tallyTarget, tallyTotal + tallyIncrement);
        setLabel(earnedValue,
                 "+" + std::to_string(static_cast<long long>(tallyTotal)) + figures.extraText);
        fitCoinLine();
        placeCoin();
        return;
    }
    // The count has arrived: the total pulses once.
    tallying = false;
    auto* r = &services_.runtime;
    r->removeEnterFrame(frameListener_);
    frameListener_ = 0;
    // It swells away from its coin: its left edge stays where it is, beside the coin, as
    // its middle moves right with the growth; at its largest it still stands inside the
    // panel's right edge.
    double width = fitCoinLine(), rest = earnedValue->xScale, x = earnedValue->x;
    double drawn = width * rest;
    // A total 300 wide may grow the full 1.5 times to 450; one of 440 grows only to (600 + 440) /
    // 2 = 520. With the middle at 320 and the shift in peakX, both reach x 620 on the right.
    double peakWidth = std::min(1.5 * drawn, (kPulseWidth + drawn) / 2);
    double peak = drawn > 0 ? rest * peakWidth / drawn : 1.5;
    double peakX = x + (peakWidth - drawn) / 2;
    // Middle and scale move on the same clock and easing, so the left edge holds throughout.
    r->transitionTo(
        earnedValue,
        {{engine::Prop::X, peakX}, {engine::Prop::XScale, peak}, {engine::Prop::YScale, peak}},
        {.time = 150});
    // The way back starts at 300 ms, after the swelling has ended at 150, so the two tweens do not
    // pull the same properties at once.
    r->transitionTo(
        earnedValue,
        {{engine::Prop::X, x}, {engine::Prop::XScale, rest}, {engine::Prop::YScale, rest}},
        {.time = 280, .delay = 300, .easing = engine::Easing::OutBounce});
}

// Does nothing before animate or without a callback. It stops the count and the pops but does not
// call cleanUp itself.
void ScorePanel::onContinue() {
    if (!animated_ || !onCancel) return;
    auto* r = &services_.runtime;
    if (tallying) {
        tallying = false;
        r->removeEnterFrame(frameListener_);
        frameListener_ = 0;
    }
    for (auto id : allTransitions) r->tweens().cancel(id);
    allTransitions.clear();
    // Moved out first, so the callback runs at most once and stays alive even if it leads to
    // cleanUp, which clears onCancel. No member is touched after the call.
    auto cancel = std::move(onCancel);
    onCancel = nullptr;
    cancel();
}

void ScorePanel::onReplay() {
    game::World& w = *services_.world;
    engine::analytics().logEvent("LEVEL STARTED " + game::levelTag(w),
                                 {{"location", std::string("Score Panel Restart")}});
    services_.shared()["returnState"] = "cinematicComplete";
    audio::audioManager().stopAll(false);
    cleanUp();
    w.reset();
}

// The flag is set before anything is removed, so a second or nested call returns at once. onCancel
// is dropped without being called. The null tests let a panel be cleaned up when only some of its
// shares are built.
void ScorePanel::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    tallying = false;
    onCancel = nullptr;
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    for (auto id : allTransitions) services_.runtime.tweens().cancel(id);
    frameListener_ = 0;
    allTransitions.clear();
    for (auto& b : {replayBtn, continueBtn})
        if (b) b->cleanUp();
    // Removing them stops their tweens (the coin total's pulse too).
    for (auto* list : {&stars, &cages, &starSlots})
        for (auto& d : *list) d->removeSelf();
    for (auto& d :
         {levelTitle, cageTitle, distanceTitle, distanceValue, prevBestTitle, prevBestValue,
          netGainTitle, netGainValue, multTitle, multValue, earnedValue, coinImg})
        if (d) d->removeSelf();
    if (unlockGroup) unlockGroup->removeSelf();
}

std::shared_ptr<ScorePanel> newScorePanel(game::Services& services, const json& summary) {
    auto p = std::make_shared<ScorePanel>(services);
    p->init(summary);
    return p;
}

void installScorePanel(game::Services& services) {
    services.scorePanel = [&services] {
        auto panel = std::make_shared<ScorePanel>(services);
        auto handle = std::make_shared<game::sensors::ScorePanel>();
        handle->view = panel;
        std::weak_ptr<ScorePanel> weak = panel;
        // The handle's functions hold the panel weakly. Once it is gone or cleaned up, both step
        // functions return false, which ends a caller's loop.
        handle->prepareStep = [weak] {
            auto p = weak.lock();
            return p && p->active() && p->prepareStep();
        };
        // fillStep is stored in the handle itself, so a strong pointer to the handle here would
        // form a cycle and it would not be freed.
        std::weak_ptr<game::sensors::ScorePanel> weakHandle = handle;
        handle->fillStep = [weak, weakHandle](const json& summary) {
            auto p = weak.lock();
            auto h = weakHandle.lock();
            if (!p || !h || !p->active()) return false;
            if (p->fillStep(summary)) return true;
            h->width = p->width();
            h->height = p->height();
            h->continueBtn = p->continueBtn;
            h->replayBtn = p->replayBtn;
            return false;
        };
        handle->animate = [weak](std::function<void()> onCancel) {
            if (auto p = weak.lock()) p->animate(std::move(onCancel));
        };
        handle->cleanUp = [weak] {
            if (auto p = weak.lock()) p->cleanUp();
        };
        return handle;
    };
}

}  // namespace ui
