// A level played to its end as a player plays it: a held finger flies the squire into the
// checkpoint of an open 01_01, which saves the run and shows the score panel on its timeline;
// Continue closes it at once, and Replay during the tally, through the pause overlay or the panel,
// leaves nothing of the panel running.
#include <gtest/gtest.h>

#include <fstream>

#include "bitmap_text/font_maker.h"
#include "game/behavior/scripts.h"
#include "play_fixture.h"
#include "ui/pause_screen.h"

namespace {

using json = nlohmann::json;
using game::sensors::SensorState;

class CheckpointPlayTest : public PlayTest {
  protected:
    // 01_01 with only its opening planks, so that a held finger alone flies him to its end.
    std::string levelFixture() const override { return "01_01_open"; }
    // Flies from the intro into the checkpoint; the sensor's state.
    SensorState& finish() {
        auto& w = *world;
        EXPECT_TRUE(waitFor([&] { return inPlay(); }, 15000));
        fly(60 * 60, [&] { return sensor() && sensor()->state<SensorState>().cp_collide == 1; });
        EXPECT_TRUE(sensor());
        sensor_ = w.findObject("cpSensor");
        return sensor_->state<SensorState>();
    }
    game::ObjectPtr sensor() { return world->findObject("cpSensor"); }
    std::shared_ptr<ui::ScorePanel> panel(SensorState& s) {
        return s.scoreDisplay ? std::dynamic_pointer_cast<ui::ScorePanel>(s.scoreDisplay->view)
                              : nullptr;
    }
    // World ms until the condition holds.
    template <typename F>
    uint64_t msUntil(F done) {
        uint64_t start = rt->now();
        EXPECT_TRUE(waitFor(done, 20000));
        return rt->now() - start;
    }
    game::ObjectPtr sensor_;
};

// What a panel holds, object by object, front-most last: kind, place, size, scale, visibility,
// and the picture or the words it shows.
void describe(const engine::DisplayPtr& d, std::vector<std::string>& out, int depth) {
    char line[200];
    std::snprintf(line, sizeof line, "%d kind %d at %.2f,%.2f size %.2fx%.2f scale %.2f %s", depth,
                  static_cast<int>(d->kind()), double(d->x), double(d->y), d->width(), d->height(),
                  double(d->xScale), d->isVisible ? "shown" : "hidden");
    std::string entry = line;
    if (auto* image = dynamic_cast<const engine::ImageObject*>(d.get()))
        entry += " " + image->path();
    entry += " " + ui::labelText(d);
    out.push_back(entry);
    if (auto* g = dynamic_cast<const engine::Group*>(d.get()))
        for (const auto& c : g->children()) describe(c, out, depth + 1);
}
// Its content: the panel itself is placed and shown by the checkpoint.
std::vector<std::string> describe(const engine::Group& panel) {
    std::vector<std::string> out;
    for (const auto& c : panel.children()) describe(c, out, 0);
    return out;
}

TEST_F(CheckpointPlayTest, TheRunIsSavedAndThePanelKeepsItsTimeline) {
    auto& s = finish();
    ASSERT_EQ(s.cp_collide, 1);
    EXPECT_EQ(s.cp_state, "PLAYER_FLOAT");
    auto saved = player_data::read();
    ASSERT_TRUE(saved);
    const json& entry = (*saved)["progress"][0][0][1];
    EXPECT_EQ(entry["bestScore"], s.cp_dist_val);
    EXPECT_GT(s.cp_dist_val, 0);
    EXPECT_EQ((*saved)["money"], s.coins);
    EXPECT_EQ(s.coins, static_cast<int>(s.cp_dist_val * world->levelMultiplier));
    EXPECT_FALSE(s.summary.contains("netGain")) << "a first completion";
    EXPECT_TRUE(logged("LEVEL COMPLETED 1_1_2", {{"distance", s.cp_dist_val}}));

    auto p = panel(s);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->isVisible);
    // One second's float (its first step ran in the frame of the capture), then more than 1.5 s
    // before the panel shows.
    EXPECT_NEAR(static_cast<double>(msUntil([&] { return s.cp_state == "SHOW_SCORES"; })), 1000,
                40);
    EXPECT_NEAR(static_cast<double>(msUntil([&] { return p->isVisible; })), 1500, 20);
    // What the panel shows is on the disk itself by then, not only on its way there.
    EXPECT_FALSE(engine::files::pendingWrite(docs_ / player_data::kFileName));
    std::ifstream disk(docs_ / player_data::kFileName);
    auto onDisk = json::parse(disk, nullptr, false);
    EXPECT_EQ(onDisk["progress"][0][0][1]["bestScore"], s.cp_dist_val);
    EXPECT_NEAR(static_cast<double>(msUntil([&] { return p->alpha >= 1 && s.state == "FADEOUT"; })),
                200, 20);
    EXPECT_TRUE(p->tallying);
    EXPECT_NEAR(static_cast<double>(msUntil([&] { return s.content && s.content->alpha < 1; })),
                4000, 20);
    EXPECT_EQ(ui::labelText(p->earnedValue), "+" + std::to_string(s.coins) + " Coins")
        << "the tally ends at what the wallet got";
    EXPECT_NEAR(static_cast<double>(msUntil([&] { return s.content && s.content->alpha <= 0; })),
                200, 20);
    // The clean-up frame, then the hand-over frame starts the next level's intro.
    frames(2);
    EXPECT_FALSE(s.content);
    EXPECT_FALSE(p->active());
    EXPECT_EQ(world->cur_script, &game::scripts::level_start_script);
}

TEST_F(CheckpointPlayTest, ThePanelBuiltDuringTheFlightShowsWhatOneBuiltOnArrivalShows) {
    // 33 stars saved on stage 2, so that the run opens a tier and the panel has its banner.
    json stage2 = json::array();
    for (int i = 0; i < 11; ++i) stage2.push_back({{"bestScore", 200}, {"cages", json::array()}});
    shared_state::get()["player_data"]["progress"] = json::array({json::array({nullptr, stage2})});
    // As the game's start-up has them: the labels are drawn glyph by glyph.
    bitmap_text::fontMaker().init();
    ASSERT_TRUE(waitFor([&] { return inPlay(); }, 15000));
    bool builtAhead = false;
    fly(60 * 60, [&] {
        auto o = sensor();
        if (!o) return false;
        auto& st = o->state<SensorState>();
        if (st.cp_collide == 2 && st.nextDisplayBuilt) builtAhead = true;
        return st.cp_collide == 1;
    });
    ASSERT_TRUE(sensor());
    auto& s = sensor()->state<SensorState>();
    ASSERT_EQ(s.cp_collide, 1);
    EXPECT_TRUE(builtAhead) << "the panel was ready before he arrived";
    auto p = panel(s);
    ASSERT_TRUE(p);
    // The run's figures are in by the end of his float.
    ASSERT_TRUE(waitFor([&] { return s.cp_state == "SHOW_SCORES"; }, 2000));
    ASSERT_TRUE(p->unlockGroup);
    auto f = ui::scoreFigures(s.summary);
    EXPECT_EQ(ui::labelText(p->distanceValue), std::to_string(s.cp_dist_val) + "m");
    EXPECT_EQ(ui::labelText(p->prevBestValue), std::to_string(f.previousBest) + "m");
    EXPECT_EQ(ui::labelText(p->netGainValue), "+" + std::to_string(f.netGainScore) + "m");
    EXPECT_EQ(ui::labelText(p->earnedValue), "0" + f.extraText);
    // In front, the banner under the buttons.
    const auto& front = p->children();
    ASSERT_GE(front.size(), 3u);
    EXPECT_EQ(front[front.size() - 3], p->unlockGroup);
    EXPECT_EQ(front[front.size() - 2], p->replayBtn);
    EXPECT_EQ(front.back(), p->continueBtn);
    auto whole = ui::newScorePanel(*services, s.summary);
    EXPECT_EQ(describe(*p), describe(*whole));
    EXPECT_EQ(s.scoreDisplay->continueBtn, p->continueBtn);
    EXPECT_EQ(s.scoreDisplay->width, whole->width());
    whole->cleanUp();
}

TEST_F(CheckpointPlayTest, ContinueFreezesTheTallyAndFadesFromTheNextFrame) {
    // 33 stars saved on stage 2: this level's three reach the weapon's second tier (36).
    json stage2 = json::array();
    for (int i = 0; i < 11; ++i) stage2.push_back({{"bestScore", 200}, {"cages", json::array()}});
    shared_state::get()["player_data"]["progress"] = json::array({json::array({nullptr, stage2})});
    auto& s = finish();
    auto p = panel(s);
    ASSERT_TRUE(p);
    EXPECT_EQ((*player_data::read())["newArmorySwag"], json::array({json::array({"weapon", 2})}));
    // The banner is in by the end of his float.
    ASSERT_TRUE(waitFor([&] { return s.cp_state == "SHOW_SCORES"; }, 2000));
    ASSERT_TRUE(p->unlockText);
    EXPECT_EQ(ui::labelText(p->unlockText), "Weapon Level 2 Unlocked!");
    tap(*p->continueBtn);
    EXPECT_EQ(s.state, "WAIT") << "Continue before the panel shows does nothing";
    ASSERT_TRUE(waitFor([&] { return s.state == "FADEOUT"; }, 5000));
    frames(10);
    ASSERT_TRUE(p->tallying);
    tap(*p->continueBtn);
    std::string frozen = ui::labelText(p->earnedValue);
    EXPECT_FALSE(p->tallying);
    EXPECT_TRUE(s.content->alpha < 1) << "the fade began the frame after the press";
    tap(*p->continueBtn);
    frames(3);
    EXPECT_EQ(ui::labelText(p->earnedValue), frozen);
    ASSERT_TRUE(waitFor([&] { return !s.content; }, 1000));
}

TEST_F(CheckpointPlayTest, ReplayDuringTheTallyLeavesNothingOfThePanelRunning) {
    for (bool throughPause : {true, false}) {
        SCOPED_TRACE(throughPause ? "pause overlay" : "score panel");
        // A first completion each time, so that the tally has coins to count.
        shared_state::get()["player_data"] = player_data::newRecord(shared_state::kVersion);
        auto& s = finish();
        ASSERT_TRUE(waitFor([&] { return s.state == "FADEOUT"; }, 5000));
        frames(5);
        std::weak_ptr<ui::ScorePanel> weak = panel(s);
        ASSERT_TRUE(weak.lock()->tallying);
        if (throughPause) {
            auto* scene = scenes::currentGameScene(*rt);
            ASSERT_TRUE(scene);
            auto overlay = scene->onPause();
            ASSERT_TRUE(overlay);
            frames(3);
            tap(*overlay->pause_replay_btn);
        } else {
            tap(*weak.lock()->replayBtn);
            EXPECT_TRUE(logged("LEVEL STARTED 1_1_2", {{"location", "Score Panel Restart"}}));
        }
        sensor_.reset();
        EXPECT_TRUE(weak.expired()) << "nothing holds the panel once the level is rebuilt";
        EXPECT_EQ(world->level_id, "01_01");
        // Frames go on without the panel's listener or tweens (the sanitizer run tells).
        frames(30);
        // The finished run stays saved.
        EXPECT_TRUE((*player_data::read())["progress"][0][0][1].contains("bestScore"));
    }
}

}  // namespace
