#pragma once
// The one ad manager: it talks to the ad provider and the rate-the-game pop-up. Screens read
// isActive and bannerHeight to keep a strip free at the bottom for the banner.
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"

namespace ads {

struct BannerPlace {
    double x = 0, y = 0;
};

// Where the banner goes, or nothing when this screen gets none: Apple devices always get one
// (at the bottom of tall screens, just below the content area otherwise); other devices only on
// tall screens (screen origin y below -80).
std::optional<BannerPlace> bannerPlace(bool isApple, double originX, double originY,
                                       double contentHeight, double actualContentHeight,
                                       double bannerHeight);

class AdManager {
  public:
    // Device flags and bannerHeight from the model; outside the simulator starts the provider
    // "admob" with the platform's banner unit; makes the hidden fallback banner.
    void init();
    // Ads stay off in the simulator.
    void enableAds();
    void disableAds() { isActive = false; }
    // "fullscreen", or any other placement for a banner; only while active.
    void showAd(const std::string& placement);
    void hideAd();
    void showRateApp();

    bool isActive = false;
    double bannerHeight = 90;
    bool is_Apple = false, is_iPad = false, is_Android = false, is_Google = false,
         is_KindleFire = false, is_Nook = false;
    std::shared_ptr<engine::ImageObject> fallbackAd;

  private:
    std::string unit(const char* appleName, const char* androidName) const;
    std::string environment_;
};

// The game's one ad manager.
AdManager& adManager();

inline constexpr double kBannerRefreshSeconds = 30;

}  // namespace ads
