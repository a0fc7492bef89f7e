/*
 * Runs the desktop overlay on a real runtime and checks what it draws for alerts, ads and
 * achievements. The services are asked for something, the overlay puts named objects on the stage,
 * and the tests find those by name and tap them through the input queue. Taps are handled only
 * when a frame runs, and answers and events can arrive a frame later still, so the number of
 * frames between steps matters.
 */
#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/services/ads.h"
#include "engine/services/desktop_overlay.h"
#include "engine/services/game_network.h"
#include "engine/services/native.h"
#include "engine/services/settings.h"
#include "runtime_fixture.h"

namespace {

// Depth-first search that tests the object itself before its children and returns the first match,
// or null. The kind check makes the cast to Group valid. The pointer is borrowed from the tree, so
// look the object up again after frames that may have removed it.
engine::DisplayObject* findNamed(engine::DisplayObject& obj, const std::string& name) {
    if (obj.name == name) return &obj;
    if (obj.kind() != engine::Kind::Group) return nullptr;
    for (const auto& child : static_cast<engine::Group&>(obj).children()) {
        if (auto* found = findNamed(*child, name)) return found;
    }
    return nullptr;
}

class DesktopOverlay : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        overlay = std::make_unique<engine::DesktopOverlay>(*rt);
    }
    void TearDown() override {
        // The overlay was built on *rt, so it is destroyed before the base class tears down.
        overlay.reset();
        RuntimeTest::TearDown();
    }
    engine::DisplayObject* find(const std::string& name) { return findNamed(rt->stage(), name); }
    // Queues a press and a release at the same point under one touch id; nothing reacts until the
    // next frame.
    void tap(double x, double y) {
        rt->input().queueTouch(engine::TouchPhase::Began, 0, x, y);
        rt->input().queueTouch(engine::TouchPhase::Ended, 0, x, y);
    }
    // Taps the middle of the object's bounds, so a button spanning 100 to 200 is hit at 150. A
    // failed ASSERT here leaves only this helper, and the calling test carries on.
    void tapOn(const std::string& name) {
        auto* obj = find(name);
        ASSERT_TRUE(obj) << name;
        auto b = obj->contentBounds();
        tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    std::unique_ptr<engine::DesktopOverlay> overlay;
};

TEST_F(DesktopOverlay, TappedAlertButtonAnswersOnTheNextFrame) {
    bool gameTouched = false;
    auto under = engine::newRect(&rt->stage(), 0, 0, 640, 960);  // the game below
    // The assignment yields true, so the rectangle would both record the touch and claim it as
    // handled.
    under->addTouchListener([&](const engine::TouchEvent&) { return gameTouched = true; });
    // Button indexes count from 1, which leaves 0 free to mean no answer yet.
    int answer = 0;
    uint64_t answeredFrame = 0;
    engine::native().showAlert("Quillmoor Feedback", "Open an email form?", {"OK", "No thanks"},
                               [&](const engine::AlertEvent& e) {
                                   answer = e.index;
                                   answeredFrame = rt->frameCount();
                               });
    frames(1);
    ASSERT_TRUE(find("alert"));
    tap(20, 20);  // outside the panel: swallowed, no answer
    frames(1);
    EXPECT_FALSE(gameTouched);
    EXPECT_TRUE(engine::native().currentAlert());

    tapOn("button:No thanks");
    frames(1);
    // The frame that handles the tap already removes the alert, but the callback runs one frame
    // later: with the tap in frame 10, the answer 2 for the second button comes in frame 11.
    const uint64_t tapFrame = rt->frameCount();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(find("alert"));
    frames(1);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(answeredFrame, tapFrame + 1);
}

TEST_F(DesktopOverlay, PlaceholderAdsShowWhereAskedAndTheCardClosesOnATap) {
    std::vector<std::string> phases;
    engine::ads().init("admob", "app-id", [&](const engine::AdsEvent& e) {
        phases.push_back(e.type + ":" + e.phase);
    });
    engine::ads().show("banner", {0, rt->contentHeight() - 90, 30, "unit"});
    frames(1);
    auto* banner = find("adBanner");
    ASSERT_TRUE(banner);
    EXPECT_DOUBLE_EQ(banner->contentBounds().yMax, rt->screenOriginY() + rt->actualContentHeight());
    // A short screen's request for a place below the content is kept on the screen.
    engine::ads().show("banner", {0, rt->contentHeight(), 30, "unit"});
    // No frame has run since the second request, so the banner is moved within show() itself.
    EXPECT_DOUBLE_EQ(find("adBanner")->contentBounds().yMax,
                     rt->screenOriginY() + rt->actualContentHeight());

    engine::ads().show("interstitial", {0, 0, 0, "unit"});
    frames(1);
    ASSERT_TRUE(find("adCard"));
    tap(100, 100);
    frames(2);
    EXPECT_FALSE(find("adCard"));
    EXPECT_FALSE(engine::ads().interstitialVisible());
    EXPECT_EQ(phases.back(), "interstitial:closed");
    // The banner leaves the stage during the call, whereas its event is delivered by the frame
    // that follows.
    engine::ads().hide();
    EXPECT_FALSE(find("adBanner"));
    frames(1);  // the listener hears the last event while phases still exists
    EXPECT_EQ(phases.back(), "banner:hidden");
}

// Two unlocks in a row must queue. Were both banners shown at once, they would expire together and
// the second lookup would find nothing. The extra 20 ms takes the clock just past the end of each
// banner.
TEST_F(DesktopOverlay, AchievementBannersTakeTurnsAndTheListsClose) {
    auto& network = engine::gameNetwork();
    ASSERT_TRUE(network.init("google"));
    network.unlockAchievement("ACHV00000000000011");
    network.unlockAchievement("ACHV00000000000012");
    frames(1);
    ASSERT_TRUE(find("achievementBanner"));
    until(rt->now() + engine::NetworkScreens::kBannerMs + 20);
    ASSERT_TRUE(find("achievementBanner"));  // the second one
    until(rt->now() + engine::NetworkScreens::kBannerMs + 20);
    EXPECT_FALSE(find("achievementBanner"));

    network.showAchievements();
    frames(1);
    ASSERT_TRUE(find("gameNetworkList"));
    tapOn("button:Close");
    frames(1);
    EXPECT_FALSE(find("gameNetworkList"));
}

// The banner shows what the network holds of the achievement, in the device's language; an
// identifier it does not hold shows as itself.
TEST_F(DesktopOverlay, TheBannerShowsTheAchievementsTitleAndHowItIsEarned) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    struct Case {
        const char* language;
        const char* id;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"en",
         "QMACH0000000000017",
         {"Achievement unlocked", "Head Start", "Finish 150 m or more ahead of the dragon."}},
        {"zh-Hans", "QMACH0000000000002", {"成就已解锁", "见习侍从", "完成教程。"}},
        {"en", "ACHV00000000000099", {"Achievement unlocked", "ACHV00000000000099"}},
    };
    auto& network = engine::gameNetwork();
    ASSERT_TRUE(network.init("google"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Changed between cases without another init(), so the language has to be looked up afresh
        // for each banner.
        engine::settings().applyOverride("language", c.language);
        network.unlockAchievement(c.id);
        frames(1);
        auto* banner = find("achievementBanner");
        ASSERT_TRUE(banner);
        std::vector<std::string> lines;
        // Gathers the non-empty texts among the direct children in drawing order, so a text object
        // left blank does not count as a line.
        for (const auto& child : static_cast<engine::Group*>(banner)->children())
            if (auto* t = dynamic_cast<engine::TextObject*>(child.get()); t && !t->text().empty())
                lines.push_back(t->text());
        EXPECT_EQ(lines, c.lines);
        // At the bottom edge of the screen, clear of the headings at the top.
        EXPECT_GT(banner->contentBounds().yMin, rt->contentHeight() / 2);
        // Lets this banner expire; otherwise the next case would find it in place of its own.
        until(rt->now() + engine::NetworkScreens::kBannerMs + 20);
    }
    // The settings outlive the test, so the language must not carry over to the next one.
    engine::settings().clearOverrides();
}

// A new group joins the stage at the end of the child list, which is the front. After one frame
// the overlay must be last again, or later scenes would cover its alerts and banners.
TEST_F(DesktopOverlay, StaysAboveScenesInsertedLater) {
    engine::newGroup(&rt->stage())->name = "later scene";
    frames(1);
    EXPECT_EQ(rt->stage().children().back()->name, "servicesOverlay");
}

}  // namespace
