/*
 * Runs tables of device models and language codes through the device_family functions, then checks
 * that an ad manager started under the same kinds of model sets matching flags. The first test
 * classifies a model and feeds the family it gets to the key and provider lookups. The last one
 * goes through the engine's settings instead, so it needs the shell fixture and a fresh manager
 * for each model.
 */
#include <gtest/gtest.h>

#include "common/ad_manager.h"
#include "common/device_family.h"
#include "shell_fixture.h"

using device_family::Family;

TEST(DeviceFamily, ModelDecidesKeyProviderAndFlags) {
    struct Case {
        const char* model;
        const char* key;
        const char* provider;
        bool apple, iPad, kindle, nook;
    };
    // The provider does not follow the key: Kindle and Nook models have keys of their own but
    // still expect "google", and only the Apple ones expect "gamecenter". An iPad sets both Apple
    // flags, an iPhone just the first.
    const Case cases[] = {
        {"KFTT", "FLURRY_KINDLE_APP_KEY", "google", false, false, true, false},
        {"Kindle Fire", "FLURRY_KINDLE_APP_KEY", "google", false, false, true, false},
        {"WFJWI", "FLURRY_KINDLE_APP_KEY", "google", false, false, true, false},
        {"BNRV200", "FLURRY_NOOK_APP_KEY", "google", false, false, false, true},
        {"NookColor", "FLURRY_NOOK_APP_KEY", "google", false, false, false, true},
        {"iPad3,1", "FLURRY_IOS_APP_KEY", "gamecenter", true, true, false, false},
        {"iPhone5,2", "FLURRY_IOS_APP_KEY", "gamecenter", true, false, false, false},
        {"Nexus 7", "FLURRY_ANDROID_APP_KEY", "google", false, false, false, false},
        {"Desktop", "FLURRY_ANDROID_APP_KEY", "google", false, false, false, false},
        // Compared exactly and case-sensitively.
        {"ipad", "FLURRY_ANDROID_APP_KEY", "google", false, false, false, false},
        {"Kindle", "FLURRY_ANDROID_APP_KEY", "google", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto f = device_family::classify(c.model);
        EXPECT_STREQ(device_family::analyticsKeyName(f.family), c.key);
        EXPECT_STREQ(device_family::gameNetworkProvider(f.family), c.provider);
        EXPECT_EQ(f.isApple, c.apple);
        EXPECT_EQ(f.isIPad, c.iPad);
        EXPECT_EQ(f.isKindle, c.kindle);
        EXPECT_EQ(f.isNook, c.nook);
    }
}

TEST(DeviceFamily, ChineseOnlyForZhOrZH) {
    // The first two letters decide, and they must share one case: "zh_CN" gives "zh", but "Zh" and
    // "zH" fall back to "en". "z" and the empty code check that a code too short for two letters
    // also ends at "en".
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hant", "zh"}, {"zh", "zh"},    {"ZH", "zh"}, {"zh_CN", "zh"}, {"Zh", "en"},
        {"zH", "en"},      {"en-US", "en"}, {"zu", "en"}, {"z", "en"},     {"", "en"},
    };
    for (const auto& [code, language] : cases) {
        EXPECT_EQ(device_family::chooseLanguage(code), language) << code;
    }
}

// The ad manager's flags follow the same families; Kindle and Nook are not "Google" devices.
TEST_F(ShellTest, AdManagerFlagsAndBannerStrip) {
    struct Case {
        const char* model;
        bool apple, iPad, android, google, kindle, nook;
        double strip;
    };
    const Case cases[] = {
        {"iPad3,1", true, true, false, false, false, false, 66},
        {"iPhone5,2", true, false, false, false, false, false, 90},
        {"KFTT", false, false, true, false, true, false, 90},
        {"BNRV200", false, false, true, false, false, true, 90},
        {"Nexus 7", false, false, true, true, false, false, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // The model has to be overridden before init(), since the flags read below are expected to
        // follow it.
        engine::settings().applyOverride("model", c.model);
        ads::AdManager m;
        m.init();
        EXPECT_EQ(m.is_Apple, c.apple);
        EXPECT_EQ(m.is_iPad, c.iPad);
        EXPECT_EQ(m.is_Android, c.android);
        EXPECT_EQ(m.is_Google, c.google);
        EXPECT_EQ(m.is_KindleFire, c.kindle);
        EXPECT_EQ(m.is_Nook, c.nook);
        EXPECT_EQ(m.bannerHeight, c.strip);
        // Stops the test here when there is no fallback ad, because the next line dereferences it.
        ASSERT_TRUE(m.fallbackAd);
        EXPECT_FALSE(m.fallbackAd->isVisible);
    }
}
