/*
 * Turns device facts into ad settings and guards the provider calls with them. init must run
 * first: it sets the flags and the environment that unit, enableAds and showAd read. After that
 * enableAds opens the gate, and showAd and hideAd do nothing while isActive is false. The rating
 * pop-up does not depend on that gate.
 */
#include "common/ad_manager.h"

#include "common/device_family.h"
#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/native.h"

namespace ads {

namespace {

constexpr double kTallScreenOriginY = -80;

}  // namespace

std::optional<BannerPlace> bannerPlace(bool isApple, double originX, double originY,
                                       double contentHeight, double actualContentHeight,
                                       double bannerHeight) {
    // An origin of exactly -80 is not tall. With a content height of 960, an origin y of -100 and
    // a banner 90 high, a tall Apple screen gives 960 + 200 - 90 = 1070: the offset counts once
    // for the top and once for the bottom.
    bool tall = originY < kTallScreenOriginY;
    if (isApple) {
        if (tall) return BannerPlace{originX, contentHeight - 2 * originY - bannerHeight};
        return BannerPlace{originX, contentHeight};
    }
    if (!tall) return std::nullopt;
    return BannerPlace{originX, actualContentHeight - bannerHeight};
}

void AdManager::init() {
    std::string model = engine::device::model();
    environment_ = engine::device::environment();
    auto facts = device_family::classify(model);
    is_Apple = facts.isApple;
    is_iPad = facts.isIPad;
    is_Android = is_Google = !facts.isApple;
    is_KindleFire = facts.isKindle;
    is_Nook = facts.isNook;
    // Kindle and Nook devices stay is_Android and lose only is_Google.
    if (is_KindleFire || is_Nook) is_Google = false;
    bannerHeight = is_iPad ? 66 : 90;

    if (environment_ != "simulator") {
        // unit reads is_Apple, so the flags have to be set before this call.
        engine::ads().init("admob", unit("admob_ios_banner_appId", "admob_android_banner_appId"),
                           [](const engine::AdsEvent& e) {
                               if (!e.isError) return;
                               engine::console("ads: " + e.provider + " " + e.type + " " + e.phase +
                                               " error: " + e.response);
                           });
    }
    // Kept hidden: nothing shows it yet, and it opens nothing when touched.
    fallbackAd = engine::newImageRect(nullptr, "art/ads/quillmoor_ad.png", 640, 90);
    fallbackAd->isVisible = false;
}

std::string AdManager::unit(const char* appleName, const char* androidName) const {
    return config::keyRegister(is_Apple ? appleName : androidName);
}

void AdManager::enableAds() {
    // environment_ is empty until init has run, and an empty one passes this test.
    if (environment_ != "simulator") isActive = true;
}

void AdManager::showAd(const std::string& placement) {
    if (!isActive) return;
    // An interstitial needs no position, so it is asked for before the runtime and the banner
    // place are looked at.
    if (placement == "fullscreen") {
        engine::AdRequest req;
        req.unitId = unit("admob_ios_fullscreen_appId", "admob_android_fullscreen_appId");
        engine::ads().show("interstitial", req);
        return;
    }
    auto* rt = engine::Runtime::current();
    if (!rt) return;
    auto place = bannerPlace(is_Apple, rt->screenOriginX(), rt->screenOriginY(),
                             rt->contentHeight(), rt->actualContentHeight(), bannerHeight);
    if (!place) return;
    engine::AdRequest req;
    req.x = place->x;
    req.y = place->y;
    req.intervalSeconds = kBannerRefreshSeconds;
    req.unitId = unit("admob_ios_banner_appId", "admob_android_banner_appId");
    engine::ads().show(placement, req);
}

// Call it before disableAds: once isActive is false the provider is not told to hide.
void AdManager::hideAd() {
    if (isActive) engine::ads().hide();
}

void AdManager::showRateApp() {
    engine::PopupOptions o;
    o.iOSAppId = config::keyRegister("IOS_APP_ID");
    o.nookAppEAN = config::keyRegister("NOOK_APP_EAN");
    o.androidAppPackageName = config::keyRegister("ANDROID_PACKAGE_NAME");
    o.supportedAndroidStores = {"google", "samsung", "amazon", "nook"};
    engine::native().showPopup("rateApp", o);
}

AdManager& adManager() {
    static AdManager m;
    return m;
}

}  // namespace ads
