/*
 * Builds a column of level rows from the tower catalogue and the saved record, then drives it from
 * touch and frame events. init() decides which rows are open and stacks them downwards. Scrolling
 * moves the rows themselves, so their y values are the scroll state. touch() either holds a row
 * for a tap or drags the column, and the release of a drag leaves a speed for enterFrame() to play
 * out. tapRow() raises a flag that may be shared with the level select, and a timer then hands the
 * row's data to onLevelSelect().
 */
#include "ui/levelSelect_scroll_panel.h"

#include <algorithm>
#include <cmath>

#include "common/player_data.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/runtime.h"
#include "engine/services/native.h"
#include "game/constants.h"
#include "game/level/tower_catalogue.h"
#include "game/services.h"
#include "ui/levelSelect_screen.h"
#include "ui/level_progress.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr engine::Color kRowInk{67, 52, 34};
constexpr const char* kOpenRow = "art/ui/lvl_Select/cell_level_enabled.png";
constexpr const char* kLockedRow = "art/ui/lvl_Select/cell_level_disabled.png";
constexpr double kStarSpacing = 1.2;  // star widths, centre to centre
constexpr double kTapShadeAlpha = 100.0 / 255;
constexpr int kCellTitleSize = 36, kCellDistanceSize = 28;

// The tutorial takes the first entry of stage 1, so that stage's numbers run one behind: entry 2
// reads "Level 1". In stage 2, entry 2 reads "Level 2".
std::string rowTitle(int stage, int level) {
    if (stage == 1 && level == 1) return translations::text("Tutorial");
    return translations::text("Level ") + std::to_string(stage == 1 ? level - 1 : level);
}

}  // namespace

// Each comparison adds 0 or 1. With thresholds of 0, 75 and 150, a best of exactly 75 passes only
// the first and gives one star.
int listStars(std::optional<double> best) {
    if (!best) return 0;
    const auto& c = constants::get();
    return (*best > c.SCORE_STAR_1) + (*best > c.SCORE_STAR_2) + (*best > c.SCORE_STAR_3);
}

// Lays the row out around its top centre: x runs from -w/2 to w/2 and y from 0 down to the row's
// height, which is what rowAt() tests against.
void LevelCell::init(const LevelCellData& d) {
    data = d;
    enabled = d.enabled;
    bg = engine::newImage(this, kOpenRow);
    bg_locked = engine::newImage(this, kLockedRow);
    collapsedCellHeight = bg->height();
    double h = collapsedCellHeight, w = bg->width();
    bg->y = bg_locked->y = h / 2;
    bg->isVisible = enabled;
    bg_locked->isVisible = !enabled;
    // A locked row stops here, so its title, best_score, stars and cage icons stay null or empty.
    // Check enabled before using them.
    if (!enabled) return;

    // The title and the best distance stand one above the other in the row, each at its margin:
    // at 40 points both would not fit its height, so the title is a little smaller and the
    // distance, the lesser of the two, smaller still.
    title = label(this, d.title, kCellTitleSize, kRowInk, engine::TextAlign::Left,
                  -w / 2 + levelCellSideMargin, 0);
    title->y = levelCellTopMargin + title->contentBounds().height() / 2;
    best_score = bitmapLabel(this, d.score ? std::to_string(*d.score) + "m" : "", kCellDistanceSize,
                             kRowInk, engine::TextAlign::Left, -w / 2 + levelCellSideMargin, 0);
    best_score->y = h - levelCellBottomMargin - best_score->contentBounds().height() / 2;

    // Stars are counted from the whole metres in d.score, the same number the row prints: a saved
    // 75.8 shows as 75m and is judged as 75.
    litStars = d.score ? listStars(*d.score) : 0;
    engine::DisplayPtr* slots[] = {&star_1, &star_2, &star_3};
    double starW = 0, rightmost = 0;
    // Runs from the right-hand star to the left because the width and right edge are taken from
    // star 3. With w = 600 and stars 50 wide, star 3 sits at 300 - 15 - 25 = 260, star 2 at 200
    // and star 1 at 140.
    for (int k = 2; k >= 0; --k) {
        auto star = engine::newImage(this, k < litStars ? "art/ui/lvl_Select/star_Enabled.png"
                                                        : "art/ui/lvl_Select/star_disabled.png");
        if (k == 2) {
            starW = star->width();
            rightmost = w / 2 - levelCellSideMargin - starW / 2;
        }
        star->x = rightmost - (2 - k) * kStarSpacing * starW;
        star->y = h / 2;
        *slots[k] = star;
    }
    int saved = d.cageGet.is_array() ? static_cast<int>(d.cageGet.size()) : 0;
    // At least one icon is drawn, even for an entry with 0 cages, and the lit ones never outnumber
    // the icons however long the saved list is.
    int icons = std::max(1, d.cages);
    litCages = std::min(saved, icons);
    for (int k = 0; k < icons; ++k) {
        auto icon = engine::newImage(this, k < litCages ? "art/ui/lvl_Select/Cage_enabled.png"
                                                        : "art/ui/lvl_Select/Cage_disabled.png");
        // Needs star_1 placed first, as the cages run leftwards from it: with star_1 at 140 they
        // stand at 80, 35 and so on.
        icon->x = star_1->x - cageStarGap - k * cageGap;
        icon->y = h / 2;
        cage.push_back(icon);
    }
}

void LevelCell::cleanUp() {
    removeSelf();
}

std::shared_ptr<LevelSelectScrollPanel> newLevelSelectScrollPanel(game::Services& services,
                                                                  int tower, int stage,
                                                                  const json& record) {
    // init() calls shared_from_this(), which needs a shared_ptr that already owns the list, so
    // this work cannot move into the constructor.
    auto list = std::make_shared<LevelSelectScrollPanel>(services);
    list->init(tower, stage, record);
    return list;
}

void LevelSelectScrollPanel::init(int tower, int stage, const json& record) {
    // Only the address is kept, so the record must outlive any use of playerData.
    playerData = &record;
    const json* towerRec = level::TowerCatalogue().tower(tower);
    const json* levels = towerRec ? level::levelEntries(*towerRec, stage) : nullptr;
    if (towerRec) {
        const json* s = level::stageEntry(*towerRec, stage);
        stageName = s ? utils::str(*s, "name") : "";
    }
    const json* progress = record.is_object() && record.contains("progress")
                               ? savedListItem(record["progress"], tower)
                               : nullptr;
    const json* stageSaved = progress ? savedListItem(*progress, stage) : nullptr;
    // Without a saved list the stage opens once the stage before it is through. The first
    // stage has none before it: a new player's lists are all locked, and Play on the title
    // starts the tutorial.
    bool firstOpen = false;
    // The stage before counts as through when its last entry has progress; gaps earlier in that
    // stage are not looked at. An empty or absent stage before leaves this one locked.
    if (progress && !stageSaved && stage > 1 && towerRec) {
        const json* prev = level::levelEntries(*towerRec, stage - 1);
        int last = prev ? static_cast<int>(prev->size()) : 0;
        firstOpen = last > 0 && levelProgress(record, tower, stage - 1, last);
    }

    double top = 0;
    int n = levels ? static_cast<int>(levels->size()) : 0;
    for (int i = 1; i <= n; ++i) {
        const json& entry = (*levels)[i - 1];
        LevelCellData d;
        d.title = rowTitle(stage, i);
        d.tower = tower, d.stage = stage, d.level = i;
        d.cages = entry.is_object() ? static_cast<int>(utils::num(entry, "cages", 1)) : 1;
        // Saved entries open, and so does the first one without progress. With entries 1 and 3
        // saved out of five, 1, 2 and 3 open while 4 and 5 stay locked, and autoScrollIndex ends
        // at 3, the last saved one.
        if (stageSaved) {
            if (const json* saved = levelProgress(record, tower, stage, i)) {
                d.enabled = true;
                if (auto best = player_data::number(*saved, "bestScore"))
                    d.score = static_cast<int>(*best);
                if (const json* got = player_data::list(*saved, "cages")) d.cageGet = *got;
                autoScrollIndex = i;
            } else if (!nextLevelUnlock) {
                d.enabled = true;
                nextLevelUnlock = true;
            }
        } else {
            d.enabled = i == 1 && firstOpen;
        }
        auto cell = std::make_shared<LevelCell>(services_);
        insert(cell);
        cell->init(d);
        cell->myParent = this;
        cell->x = 0;
        cell->y = top;
        top += cell->collapsedCellHeight;
        elements.push_back(cell);
    }

    // The callbacks hold weak pointers so that a registered listener does not keep the list alive;
    // once the list is gone they do nothing.
    std::weak_ptr<LevelSelectScrollPanel> weak =
        std::static_pointer_cast<LevelSelectScrollPanel>(shared_from_this());
    touchListener_ = addTouchListener([weak](const engine::TouchEvent& e) {
        auto l = weak.lock();
        return l && l->touch(e);
    });
    frameListener_ = services_.runtime.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto l = weak.lock()) l->enterFrame();
    });
}

double LevelSelectScrollPanel::rowHeight() const {
    return elements.empty() ? 0 : elements.front()->collapsedCellHeight;
}

double LevelSelectScrollPanel::scrollTop() const {
    return elements.empty() ? 0 : elements.front()->y;
}

// Brings the last saved row to the top, but not so far that space opens under the last row. With
// ten rows of 100 and a viewport of 400, index 3 moves the rows up 200 and index 9 moves them 600,
// not 800. The step is relative, so it expects unscrolled rows and viewport_height already set.
void LevelSelectScrollPanel::autoScrollToIndex() {
    if (!autoScrollIndex || elements.empty()) return;
    double h = rowHeight(), n = static_cast<double>(elements.size());
    double up = std::min((*autoScrollIndex - 1) * h, n * h - viewport_height);
    moveRows(-std::max(0.0, up));
}

// With the first row at -50, a step of 80 is cut to 50. With a viewport of 400 and the last bottom
// at 450, a step of -80 is cut to -50.
double LevelSelectScrollPanel::limitStep(double step) const {
    if (elements.empty()) return 0;
    double firstTop = elements.front()->y;
    double lastBottom = elements.back()->y + elements.back()->collapsedCellHeight;
    if (firstTop + step > 0) step = -firstTop;
    if (lastBottom + step < viewport_height) step = viewport_height - lastBottom;
    return step;
}

void LevelSelectScrollPanel::moveRows(double step) {
    for (auto& c : elements) c->y += step;
    // The shade is a separate object in the list, so it has to follow its row when a fling is
    // still running after the tap.
    if (tapShade_ && tapped_) tapShade_->y = tapped_->y;
}

// Rows touch one another, and a point on a shared edge belongs to the upper one, which is tested
// first. The pointer is borrowed from elements.
LevelCell* LevelSelectScrollPanel::rowAt(double lx, double ly) const {
    for (auto& c : elements) {
        double w = c->bg->width();
        if (std::abs(lx - c->x) <= w / 2 && ly >= c->y && ly <= c->y + c->collapsedCellHeight)
            return c.get();
    }
    return nullptr;
}

// Returns a reference so that tapRow() can both test and set the flag. Through myParent the lists
// of all stages share one flag, so a tap on one list blocks the others.
bool& LevelSelectScrollPanel::levelChosen() {
    return myParent ? myParent->levelChosen : ownLevelChosen_;
}

bool LevelSelectScrollPanel::touch(const engine::TouchEvent& e) {
    if (cleanedUp_) return false;
    using P = engine::TouchPhase;
    auto& input = services_.runtime.input();
    if (e.phase == P::Began) {
        startTime = e.time;
        // Focus keeps the finger's later events coming here after it leaves the list, until the
        // release gives it up.
        input.setFocus(this, e.id);
        auto local = contentToLocal(e.x, e.y);
        touch_cell = local ? rowAt(local->x, local->y) : nullptr;
        prev_y = e.y;
        return true;
    }
    if (e.phase == P::Moved) {
        double dx = e.x - e.xStart, dy = e.y - e.yStart;
        // Squares are compared to spare the root: a move of 8 by 8 gives 128, within 144, and
        // keeps the row; 9 by 9 gives 162 and lets go. Once let go, the row is not picked up again
        // during this touch.
        if (touch_cell && dx * dx + dy * dy > kHoldRadius * kHoldRadius) touch_cell = nullptr;
        if (!touch_cell && prev_y) moveRows(limitStep(e.y - *prev_y));
        // Updated even while a row is held and nothing scrolls, so the drag starts from the
        // finger's latest position and the rows do not jump by the distance already covered.
        prev_y = e.y;
        return true;
    }
    // Ended or cancelled.
    if (touch_cell) {
        LevelCell* held = touch_cell;
        touch_cell = nullptr;
        // A cancelled touch (the window lost the finger) starts nothing.
        if (e.phase == P::Ended && held->enabled) tapRow(*held);
    } else if (!touch_cell) {
        // The times are unsigned, so a release stamped before its press would wrap to a huge
        // number without this test.
        uint64_t elapsed = e.time > startTime ? e.time - startTime : 0;
        // A release in the same millisecond as its press has no speed to fling with.
        scroll_vel = elapsed > 0 ? 2 * (e.yStart - e.y) / static_cast<double>(elapsed) : 0;
        autoScroll = true;
        scroll_last = e.time;
    }
    input.setFocus(nullptr, e.id);
    prev_y.reset();
    return true;
}

// Moves by elapsed time, not by frame count. At a speed of 2 and a 16 ms frame the rows rise 32
// points and the speed drops by 0.16 to 1.84. The clamp at zero keeps the slowing from reversing
// the fling, and the next frame then switches it off.
void LevelSelectScrollPanel::enterFrame() {
    if (cleanedUp_ || !autoScroll) return;
    if (scroll_vel == 0) {
        autoScroll = false;
        return;
    }
    // scroll_last was set from a touch event's time, so that time and now() must come from the
    // same clock.
    uint64_t now = services_.runtime.now();
    double dt = now > scroll_last ? static_cast<double>(now - scroll_last) : 0;
    scroll_last = now;
    moveRows(limitStep(-scroll_vel * dt));
    double slow = kFlingSlowing * dt;
    scroll_vel =
        scroll_vel > 0 ? std::max(0.0, scroll_vel - slow) : std::min(0.0, scroll_vel + slow);
}

void LevelSelectScrollPanel::tapRow(LevelCell& cell) {
    bool& chosen = levelChosen();
    if (chosen) return;
    chosen = true;
    tapped_ = &cell;
    double w = cell.bg->width(), h = cell.collapsedCellHeight;
    tapShade_ = engine::newRect(this, -w / 2, 0, w, h);
    tapShade_->y = cell.y;
    tapShade_->setFillColor({0, 0, 0});
    tapShade_->alpha = kTapShadeAlpha;
    engine::native().setActivityIndicator(true);
    // The timer gets its own copy of the data, so it does not depend on the row still existing
    // when it fires.
    LevelCellData data = cell.data;
    std::weak_ptr<LevelSelectScrollPanel> weak =
        std::static_pointer_cast<LevelSelectScrollPanel>(shared_from_this());
    tapTimer_ =
        services_.runtime.performWithDelay(kTapDelayMs, [weak, data](const engine::TimerEvent&) {
            auto l = weak.lock();
            if (!l || l->cleanedUp_) return;
            // Cleared before the call, so that a cleanUp() reached from onLevelSelect() sees no
            // waiting tap and leaves the activity indicator on.
            l->tapTimer_ = 0;
            if (l->myParent) l->myParent->onLevelSelect(data);
        });
}

void LevelSelectScrollPanel::cleanUp() {
    if (cleanedUp_) return;
    // Set first, so touch(), enterFrame() and the tap timer do nothing from here on, and a second
    // call returns at once.
    cleanedUp_ = true;
    // A tap still waiting for its level starts nothing once the list is gone.
    if (tapTimer_) {
        services_.runtime.cancelTimer(tapTimer_);
        tapTimer_ = 0;
        engine::native().setActivityIndicator(false);
    }
    for (auto& c : elements) c->cleanUp();
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    if (touchListener_) removeTouchListener(touchListener_);
    frameListener_ = touchListener_ = 0;
    removeSelf();
}

}  // namespace ui
