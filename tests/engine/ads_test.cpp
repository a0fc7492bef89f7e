/*
 * Drives engine::Ads through a whole banner and interstitial session with a recording presenter in
 * place of a screen. Each accepted request reaches the presenter inside the call, while the
 * matching event waits in the main-thread queue until it is drained. The test therefore keeps two
 * separate logs, presenter calls and listener events, and compares each in order.
 */
#include <gtest/gtest.h>

#include "engine/main_thread.h"
#include "engine/services/ads.h"

namespace {

struct FakePlaceholder : engine::AdsPresenter {
    std::vector<std::string> calls;
    void showBanner(const engine::AdRequest& b) override {
        calls.push_back("banner " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)));
    }
    void hideBanner() override { calls.push_back("hide banner"); }
    void showInterstitial() override { calls.push_back("card"); }
    void hideInterstitial() override { calls.push_back("hide card"); }
};

// Flattens an event to one comparable string; the init event has an empty type, so it reads
// ":init".
std::string describe(const engine::AdsEvent& e) {
    return e.type + ":" + e.phase + (e.isError ? " error" : "");
}

TEST(Ads, PlaceholderProviderShowsHidesAndReportsLikeAProvider) {
    engine::Ads ads;
    FakePlaceholder screen;
    ads.setPresenter(&screen);
    std::vector<std::string> events;
    EXPECT_FALSE(ads.show("banner", {0, 870, 30, "unit/1"}));  // before init
    ASSERT_TRUE(ads.init("admob", "ca-app-pub-0000000000000000/0000000000",
                         [&](const engine::AdsEvent& e) { events.push_back(describe(e)); }));
    EXPECT_TRUE(ads.show("banner", {-10, 870, 30, "ca-app-pub-0000000000000000/1111111111"}));
    EXPECT_EQ(ads.banner()->intervalSeconds, 30);
    EXPECT_TRUE(ads.show("interstitial", {0, 0, 0, "ca-app-pub-0000000000000000/2222222222"}));
    // A refused request adds nothing to the presenter's log, yet still queues an event marked as
    // an error.
    EXPECT_FALSE(ads.show("interstitial", {0, 0, 0, ""}));
    ads.closeInterstitial();
    ads.hide();
    EXPECT_FALSE(ads.banner());
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"banner -10,870", "card", "hide card", "hide banner"}));
    // Four presenter calls have been made by now, but the listener runs only from drain().
    EXPECT_TRUE(events.empty());
    engine::mainThread().drain();
    EXPECT_EQ(events, (std::vector<std::string>{
                          ":init", "banner:displayed", "interstitial:displayed",
                          "interstitial:displayed error", "interstitial:closed", "banner:hidden"}));
}

}  // namespace
