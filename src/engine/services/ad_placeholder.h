#pragma once
// The desktop's ad provider on screen: a labelled placeholder banner where the game puts its
// banner, kept inside the screen, and a full-screen card that closes on a tap.
#include "engine/display.h"
#include "engine/services/ads.h"

namespace engine {

class Runtime;

class AdPlaceholder : public AdsPresenter {
  public:
    static constexpr double kBannerHeight = 90;

    AdPlaceholder(Runtime& rt, Group& layer);
    ~AdPlaceholder() override;

    void showBanner(const AdRequest& banner) override;
    void hideBanner() override;
    void showInterstitial() override;
    void hideInterstitial() override;

  private:
    Runtime& rt_;
    Group& layer_;
    GroupPtr banner_, card_;
};

}  // namespace engine
