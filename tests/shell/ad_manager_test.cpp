/*
 * Checks where a banner goes on different screens and how the ad manager chooses between the two
 * platforms' units. The placement rule is tested as a plain function with numbers put in. The
 * manager is run against the shared ads and native services, with the device model and environment
 * set as settings before init, and the tests then read what those services show.
 */
#include <gtest/gtest.h>

#include "common/ad_manager.h"
#include "config.h"
#include "engine/services/ads.h"
#include "engine/services/native.h"
#include "shell_fixture.h"

TEST(AdPlacement, BannerPlaceByDeviceAndScreen) {
    struct Case {
        bool apple;
        double originY, actualHeight, strip;
        bool shown;
        double y;
    };
    // Content height 960; a tall screen has its origin above -80 content points.
    const Case cases[] = {
        {true, -100, 1160, 90, true, 960 + 200 - 90},  // tall: bottom edge of the screen
        {true, -80, 1120, 90, true, 960},              // -80 is not tall: below the content
        {true, 0, 960, 66, true, 960},
        {false, -100, 1160, 90, true, 1160 - 90},  // the same place as Apple's on tall screens
        {false, -80, 1120, 90, false, 0},
        {false, 0, 960, 90, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.apple << " " << c.originY);
        // The first argument after the platform is the left edge, and it comes back untouched as
        // x. An empty result means no banner is shown, so the position is read only for rows that
        // expect one.
        auto place = ads::bannerPlace(c.apple, -7, c.originY, 960, c.actualHeight, c.strip);
        ASSERT_EQ(place.has_value(), c.shown);
        if (!place) continue;
        EXPECT_EQ(place->x, -7);
        EXPECT_EQ(place->y, c.y);
    }
}

// The ads service outlives a single test, so it is emptied before and after each one; a banner
// left over would pass for a new one.
class AdManagerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::ads().hide();
        // A refused Apple unit shows which platform's units a request used.
        engine::settings().applyOverride("admob_ios_fullscreen_appId", "not a unit");
    }
    void TearDown() override {
        engine::ads().hide();
        ShellTest::TearDown();
    }
    ads::AdManager make(const char* model, const char* environment = "device") {
        // Both overrides must be in place before init, which decides on platform and simulator
        // from them.
        engine::settings().applyOverride("model", model);
        engine::settings().applyOverride("environment", environment);
        ads::AdManager m;
        m.init();
        return m;
    }
};

TEST_F(AdManagerTest, NothingShowsBeforeEnableAdsNorEverInTheSimulator) {
    auto m = make("iPhone5,2");
    m.showAd("banner");
    EXPECT_FALSE(engine::ads().banner());
    m.enableAds();
    m.showAd("banner");
    ASSERT_TRUE(engine::ads().banner());
    EXPECT_EQ(engine::ads().banner()->y, 960);  // headless screen: not tall
    EXPECT_EQ(engine::ads().banner()->unitId, config::keyRegister("admob_ios_banner_appId"));
    EXPECT_EQ(engine::ads().banner()->intervalSeconds, 30);
    m.hideAd();
    EXPECT_FALSE(engine::ads().banner());

    auto sim = make("iPhone5,2", "simulator");
    sim.enableAds();
    // In the simulator enableAds leaves the manager inactive, so the later showAd has no effect.
    EXPECT_FALSE(sim.isActive);
    sim.showAd("banner");
    EXPECT_FALSE(engine::ads().banner());
}

// On a Kindle the banner is left out because the headless screen is not tall, while the fullscreen
// ad appears: only the Apple unit was made unusable in SetUp.
TEST_F(AdManagerTest, KindleUsesTheAndroidUnitsAndAShortScreenGetsNoBanner) {
    auto m = make("KFTT");
    m.enableAds();
    EXPECT_TRUE(m.isActive);
    m.showAd("banner");
    EXPECT_FALSE(engine::ads().banner());  // the strip stays reserved all the same
    m.showAd("fullscreen");
    EXPECT_TRUE(engine::ads().interstitialVisible());

    // Removes the Kindle's fullscreen ad, which would otherwise still be visible and hide the
    // result for the iPad.
    engine::ads().hide();
    auto apple = make("iPad3,1");
    apple.enableAds();
    apple.showAd("fullscreen");
    EXPECT_FALSE(engine::ads().interstitialVisible());  // its unit is the refused one
}

TEST_F(AdManagerTest, RatePopupNamesTheGamesStoreEntries) {
    std::vector<std::string> opened;
    engine::native().setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    auto m = make("Nexus 7");
    m.showRateApp();
    // The opener holds a reference to the local list, so it is replaced before the assertions, any
    // of which could end the test and leave the service with a dangling reference.
    engine::native().setUrlOpener(engine::openWithDesktop);
    ASSERT_FALSE(engine::native().popups().empty());
    EXPECT_EQ(engine::native().popups().back().name, "rateApp");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(config::keyRegister("ANDROID_PACKAGE_NAME")), std::string::npos);
}
