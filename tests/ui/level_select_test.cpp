// The level select opened from the title's Levels button: the stage it opens on, which levels
// are open, the stars, cages, totals and completion, the awards, the tap that starts a level,
// Close and the back key, and the list's drag and fling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/services/native.h"
#include "game/scoring.h"
#include "level_select_fixture.h"
#include "scenes/cinematic_scene.h"
#include "ui/widgets.h"

using nlohmann::json;

namespace {

std::vector<bool> openRows(const ui::LevelSelectScrollPanel& list) {
    std::vector<bool> open;
    for (auto& c : list.elements) open.push_back(c->enabled);
    return open;
}

// Open rows first, the rest locked, out of n.
std::vector<bool> firstOpen(int open, int n) {
    std::vector<bool> v(n, false);
    for (int i = 0; i < open && i < n; ++i) v[i] = true;
    return v;
}

}  // namespace

// A new player has nothing to pick here: every row of all five lists is locked, the tutorial's
// too, and a tap on it starts nothing; Play on the title starts the tutorial.
TEST_F(LevelSelectTest, AFreshRecordOpensOnStageOneWithEveryRowLocked) {
    auto ls = openLevels(player_data::newRecord(shared_state::kVersion));
    ASSERT_TRUE(ls);
    EXPECT_TRUE(logged("LEVEL SELECT SCREEN ENTERED", json::object()));
    EXPECT_EQ(open_screens::front(), "level_select");
    EXPECT_EQ(ls->curPanel, 1);
    EXPECT_EQ(ui::labelText(ls->totalScore), "Stage 1 Score:");
    EXPECT_EQ(ui::labelText(ls->totalScoreNum), "0");
    EXPECT_EQ(ui::labelText(ls->stageCompletionText), "0%");
    EXPECT_EQ(ls->percents, (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(openRows(*ls->panels[0]), firstOpen(0, 21));
    EXPECT_EQ(ls->panels[0]->elements[0]->data.title, "Tutorial");
    for (int s = 1; s < 5; ++s) EXPECT_EQ(openRows(*ls->panels[s]), firstOpen(0, 20)) << s;
    EXPECT_EQ(shared_state::get()["achievements"], json::array());
    // The title's controls wait under the panel.
    EXPECT_FALSE(title_->start_btn->isVisible);
    tap(*ls->panels[0]->elements[0]->bg_locked);
    EXPECT_FALSE(ls->panels[0]->tapPending());
    until(rt->now() + 1000);
    EXPECT_FALSE(logged("LEVEL STARTED 1_1_1", {{"location", "Level Select Screen"}}));
    EXPECT_EQ(current(), scenes::kTitleScene);
}

TEST_F(LevelSelectTest, StarsCagesAndBestDistancesOfTheSavedLevels) {
    // The tutorial at 151 m with its cage, then levels 1 to 5 at 0, 75, 76, 150 and 151 m.
    auto ls = openLevels(record({{{151, 1}, {0}, {75}, {76}, {150}, {151}}}));
    ASSERT_TRUE(ls);
    const auto& rows = ls->panels[0]->elements;
    const int stars[] = {3, 0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rows[i]->litStars, stars[i]) << "entry " << i + 1;
    EXPECT_EQ(ui::labelText(rows[1]->best_score), "0m");
    EXPECT_EQ(ui::labelText(rows[5]->best_score), "151m");
    EXPECT_EQ(rows[5]->data.title, "Level 5");
    // The next level is open with no distance, unlit stars and its one unlit cage.
    EXPECT_TRUE(rows[6]->enabled);
    EXPECT_EQ(ui::labelText(rows[6]->best_score), "");
    EXPECT_EQ(rows[6]->cage.size(), 1u);
    EXPECT_EQ(rows[6]->litCages, 0);
    EXPECT_EQ(rows[0]->litCages, 1);
    EXPECT_FALSE(rows[7]->enabled);
    // Stars 3+0+1+2+2+3 and one cage out of 84.
    EXPECT_EQ(ls->percents[0], 14);
    EXPECT_EQ(ui::labelText(ls->totalScoreNum), std::to_string(0 + 75 + 76 + 150 + 151));

    // Stage 3 holds levels of three cages: one saved lights the icon nearest the stars.
    ls->onBack();
    ls = openLevels(record({played(21), played(20), {{151, 1}}}));
    ASSERT_TRUE(ls);
    const auto& row = *ls->panels[2]->elements[0];
    ASSERT_GE(row.cage.size(), 1u);
    EXPECT_EQ(row.litCages, 1);
    EXPECT_LT(row.cage[0]->x, row.star_1->x);
    for (size_t k = 1; k < row.cage.size(); ++k) EXPECT_LT(row.cage[k]->x, row.cage[k - 1]->x);

    // Only the tutorial, at 151 m with its cage: 4 of 84.
    ls->onBack();
    ls = openLevels(record({{{151, 1}}}));
    ASSERT_TRUE(ls);
    EXPECT_EQ(ls->percents[0], 5);
    EXPECT_EQ(ui::labelText(ls->totalScoreNum), "0");  // the tutorial counts for no total
}

TEST_F(LevelSelectTest, FinishingAStageOpensTheNextAndTheScreenOpensThere) {
    struct Case {
        const char* what;
        json record;
        int opensOn;
        std::vector<bool> stage2, stage3;
    };
    const Case cases[] = {
        {"stage 1 through level 19", record({played(20)}), 1, firstOpen(0, 20), firstOpen(0, 20)},
        {"stage 1 through", record({played(21)}), 2, firstOpen(1, 20), firstOpen(0, 20)},
        {"stage 2 through", record({played(21), played(20)}), 3, firstOpen(20, 20),
         firstOpen(1, 20)},
        {"stage 2 half way", record({played(21), played(7)}), 2, firstOpen(8, 20),
         firstOpen(0, 20)},
        {"the tower through", record({played(21), played(20), played(20), played(20), played(20)}),
         5, firstOpen(20, 20), firstOpen(20, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto ls = openLevels(c.record);
        ASSERT_TRUE(ls);
        EXPECT_EQ(ls->curPanel, c.opensOn);
        EXPECT_TRUE(ls->panels[c.opensOn - 1]->isVisible);
        EXPECT_FALSE(ls->stage_btn[c.opensOn - 1]->isVisible);
        EXPECT_EQ(openRows(*ls->panels[1]), c.stage2);
        EXPECT_EQ(openRows(*ls->panels[2]), c.stage3);
        ls->onBack();
    }
    // Every tab can be chosen, also one whose levels are all locked.
    auto ls = openLevels(record({played(3)}));
    ASSERT_TRUE(ls);
    tap(*ls->stage_btn[3]);
    EXPECT_EQ(ls->curPanel, 4);
    EXPECT_EQ(ui::labelText(ls->totalScore), "Stage 4 Score:");
    EXPECT_TRUE(ls->panels[3]->isVisible);
    EXPECT_FALSE(ls->panels[0]->isVisible);
    EXPECT_EQ(open_screens::details()["level_select"]["stage"], 4);
}

TEST_F(LevelSelectTest, EachOpeningAwardsTheCagesAndCompletionsEarned) {
    // Stage 1 through with every cage at three stars: 100 %.
    json rec = record({played(21, 151, 1)});
    auto ls = openLevels(rec);
    ASSERT_TRUE(ls);
    EXPECT_EQ(ls->percents[0], 100);
    const json once = {"Rk2", "Rkk", "Rke", "R0S"};
    EXPECT_EQ(shared_state::get()["achievements"], once);
    // Opened again in the same visit: awarded again, and the queue keeps both rounds for the
    // title scene to record.
    ls->onBack();
    tap(*title_->lvl_btn);
    json twice = once;
    for (auto& k : once) twice.push_back(k);
    EXPECT_EQ(shared_state::get()["achievements"], twice);
}

TEST_F(LevelSelectTest, ATapStartsTheTappedLevelHalfASecondLaterAndOnlyThatOne) {
    // Stage 1 through: the screen opens on stage 2, whose first level is open.
    auto ls = openLevels(record({played(21)}));
    ASSERT_TRUE(ls);
    ASSERT_EQ(ls->curPanel, 2);
    tap(*ls->panels[1]->elements[0]->bg);
    EXPECT_TRUE(engine::native().activityIndicator());
    EXPECT_TRUE(ls->panels[1]->tapPending());
    // While it waits, a tap on another level of the same list or of another stage's list starts
    // nothing else.
    tap(*ls->stage_btn[0]);
    ASSERT_EQ(ls->curPanel, 1);
    tap(*ls->panels[0]->elements.back()->bg);
    EXPECT_FALSE(ls->panels[0]->tapPending());
    until(rt->now() + 250);
    EXPECT_FALSE(logged("LEVEL STARTED 1_2_1", {{"location", "Level Select Screen"}}));
    until(rt->now() + 300);
    EXPECT_TRUE(logged("LEVEL STARTED 1_2_1", {{"location", "Level Select Screen"}}));
    EXPECT_FALSE(logged("LEVEL STARTED 1_1_21", {{"location", "Level Select Screen"}}));
    auto& shared = shared_state::get();
    EXPECT_EQ(shared["stage_num"], 2);
    EXPECT_EQ(shared["level_num"], 1);
    // Stage 2's first level begins with its cut-scene; the title and the level select are gone.
    until(rt->now() + 400);
    EXPECT_EQ(current(), scenes::kCutScene);
    EXPECT_FALSE(open_screens::isOpen("level_select"));
}

TEST_F(LevelSelectTest, CloseAndTheBackKeyEndTheScreenAndAWaitingTap) {
    auto ls = openLevels(record({{{151, 1}}}));
    ASSERT_TRUE(ls);
    tap(*ls->panels[0]->elements[1]->bg);
    tap(*ls->back_btn);
    EXPECT_FALSE(ls->active());
    EXPECT_TRUE(title_->start_btn->isVisible);
    EXPECT_FALSE(engine::native().activityIndicator());
    until(rt->now() + 1000);
    EXPECT_EQ(current(), scenes::kTitleScene);
    EXPECT_FALSE(logged("LEVEL STARTED 1_1_2", {{"location", "Level Select Screen"}}));
    EXPECT_EQ(open_screens::front(), "title");

    // The back key closes it and is consumed; once closed it answers no key.
    tap(*title_->lvl_btn);
    ls = title_->levelSelect.lock();
    ASSERT_TRUE(ls);
    bool reachedBelow = false;
    auto below = rt->input().addKeyListener([&](const engine::KeyEvent& e) {
        reachedBelow = e.keyName == "back";
        return false;
    });
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_FALSE(ls->active());
    EXPECT_FALSE(reachedBelow);
    rt->input().queueKey("back", "down");
    rt->step();
    EXPECT_TRUE(reachedBelow);
    rt->input().removeKeyListener(below);
}

TEST_F(LevelSelectTest, TheListScrollsToTheLatestLevelAndDragsAndFlingsWithinItsEnds) {
    // Entry 10 saved of 21: row 10 is the top row.
    auto ls = openLevels(record({played(10)}));
    ASSERT_TRUE(ls);
    auto* list = ls->panels[0].get();
    double h = list->elements[0]->collapsedCellHeight, V = list->viewport_height;
    ASSERT_GT(11 * h, V);
    EXPECT_DOUBLE_EQ(list->scrollTop(), -9 * h);
    ls->onBack();
    // Entry 21 saved: the last row's bottom sits on the viewport's bottom.
    ls = openLevels(record({played(21)}));
    list = ls->panels[0].get();
    EXPECT_DOUBLE_EQ(list->scrollTop(), V - 21 * h);
    ls->onBack();

    ls = openLevels(record({played(2)}));
    list = ls->panels[0].get();
    ASSERT_DOUBLE_EQ(list->scrollTop(), -h);
    auto at = [&](int entry) {
        auto b = list->elements[entry - 1]->bg->contentBounds();
        return engine::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    };
    auto drag = [&](engine::Point p, std::vector<double> dys) {
        rt->input().queueTouch(engine::TouchPhase::Began, 1, p.x, p.y);
        rt->step();
        for (double dy : dys) {
            p.y += dy;
            rt->input().queueTouch(engine::TouchPhase::Moved, 1, p.x, p.y);
            rt->step();
        }
        rt->input().queueTouch(engine::TouchPhase::Ended, 1, p.x, p.y);
        rt->step();
    };
    // Dragging down at the start stops with the first row on the viewport's top.
    drag(at(2), {40, 40, 40, 40});
    EXPECT_DOUBLE_EQ(list->scrollTop(), 0);
    until(rt->now() + 600);  // the release's downward fling runs out against the top
    EXPECT_FALSE(list->autoScroll);
    // Thirteen points scroll rather than tap; the rows moved only once the row was let go.
    drag(at(3), {-6, -7});
    EXPECT_FALSE(list->tapPending());
    EXPECT_DOUBLE_EQ(list->scrollTop(), -7);
    until(rt->now() + 200);
    // A 300-point swipe up over 200 ms flings at 3 points per ms and rests 300 ms later, about
    // 450 points further on.
    double before = list->scrollTop();
    drag(at(3), std::vector<double>(11, -300.0 / 11));
    EXPECT_NEAR(list->scroll_vel, 3, 1e-9);
    EXPECT_NEAR(list->scrollTop(), before - 300, 1e-6);
    until(rt->now() + 400);
    EXPECT_FALSE(list->autoScroll);
    EXPECT_NEAR(list->scrollTop(), before - 750, 30);
    // Twelve points are still a tap: the level starts.
    auto p = at(3);
    drag(p, {-6, -6});
    EXPECT_TRUE(list->tapPending());
    EXPECT_NEAR(list->scrollTop(), before - 750, 30);
}

TEST_F(LevelSelectTest, AFlingWithNoTimeBetweenPressAndReleaseDoesNotRun) {
    auto ls = openLevels(record({played(2)}));
    ASSERT_TRUE(ls);
    auto* list = ls->panels[0].get();
    double top = list->scrollTop();
    auto b = list->elements[2]->bg->contentBounds();
    double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    // Press, a long move and the release all in one frame.
    rt->input().queueTouch(engine::TouchPhase::Began, 1, x, y);
    rt->input().queueTouch(engine::TouchPhase::Moved, 1, x, y - 200);
    rt->input().queueTouch(engine::TouchPhase::Ended, 1, x, y - 200);
    rt->step();
    until(rt->now() + 300);
    EXPECT_TRUE(std::isfinite(list->scrollTop()));
    EXPECT_DOUBLE_EQ(list->scrollTop(), top - 200);
    EXPECT_FALSE(list->autoScroll);
}

TEST_F(LevelSelectTest, ALevelTheCheckpointSavedOpensTheNextOne) {
    // The progress as the checkpoint saves it at the end of the tutorial and of level 1.
    json rec = player_data::newRecord(shared_state::kVersion);
    game::scoring::recordProgress(rec, 1, 1, 1, 151, json::array({1}));
    auto ls = openLevels(rec);
    ASSERT_TRUE(ls);
    EXPECT_EQ(openRows(*ls->panels[0]), firstOpen(2, 21));
    game::scoring::recordProgress(rec, 1, 1, 2, 76, json::array());
    ls = openLevels(rec);
    ASSERT_TRUE(ls);
    EXPECT_EQ(openRows(*ls->panels[0]), firstOpen(3, 21));
    EXPECT_EQ(ls->panels[0]->elements[1]->litStars, 2);
    EXPECT_EQ(ui::labelText(ls->totalScoreNum), "76");
}
