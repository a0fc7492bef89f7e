#pragma once
// The ad provider. The desktop has no ad network: its provider has a presenter draw a clearly
// labelled placeholder banner where the game asks for it and a full-screen card that closes on a
// tap, and tells the listener on a later frame what a provider would ("init", "displayed",
// "closed", "hidden", or an error).
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AdsEvent {
    std::string provider;
    std::string type;   // "banner" or "interstitial"; empty for "init"
    std::string phase;  // "init", "displayed", "closed" or "hidden"
    bool isError = false;
    std::string response;  // an error's reason
};
using AdsListener = std::function<void(const AdsEvent&)>;

struct AdRequest {
    double x = 0, y = 0;         // a banner's top-left corner in content coordinates
    double intervalSeconds = 0;  // how often a banner refreshes
    std::string unitId;          // the ad unit; never drawn or printed
};

class AdsPresenter {
  public:
    virtual ~AdsPresenter() = default;
    virtual void showBanner(const AdRequest& banner) = 0;
    virtual void hideBanner() = 0;
    virtual void showInterstitial() = 0;
    virtual void hideInterstitial() = 0;
};

class Ads {
  public:
    // Starts the provider ("admob" is the one the desktop stands in for) with the application's
    // id and the listener that hears every later event.
    bool init(const std::string& provider, const std::string& appId, AdsListener listener);
    // "interstitial" shows the full-screen card; any other type is a banner at the request's
    // place, replacing a banner already up.
    bool show(const std::string& type, const AdRequest& request);
    // Hides the banner and the card.
    void hide();
    // The player closed the card (the presenter calls this on a tap).
    void closeInterstitial();

    const std::optional<AdRequest>& banner() const { return banner_; }
    bool interstitialVisible() const { return interstitial_; }
    bool started() const { return !provider_.empty(); }

    void setPresenter(AdsPresenter* presenter);

  private:
    void tell(const std::string& type, const std::string& phase, const std::string& error = "");

    std::string provider_;
    AdsListener listener_;
    std::optional<AdRequest> banner_;
    bool interstitial_ = false;
    AdsPresenter* presenter_ = nullptr;
};

Ads& ads();

}  // namespace engine
