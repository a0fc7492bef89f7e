/*
 * Keeps the state of the ads, drives the presenter and reports to the listener. The state is
 * updated before the presenter is called and also without one, so a presenter attached later can
 * be brought up to date. Events are posted to the main thread's queue, so the listener does not
 * run inside the call that caused them.
 */
#include "engine/services/ads.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/main_thread.h"

namespace engine {

namespace {

// Checks the form only: 1 to 128 printable ASCII characters without spaces.
bool isUnitId(const std::string& s) {
    return !s.empty() && s.size() <= 128 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

bool Ads::init(const std::string& provider, const std::string& appId, AdsListener listener) {
    listener_ = std::move(listener);
    if (provider.empty() || !isUnitId(appId)) {
        console("ads: cannot start provider " + provider + " without a valid application id");
        // Built by hand because tell would report provider_, which a failed start leaves as it
        // was.
        AdsEvent e{provider, "", "init", true, "bad provider or application id"};
        if (listener_) mainThread().post([l = listener_, e] { l(e); });
        return false;
    }
    provider_ = provider;
    tell("", "init");
    return true;
}

bool Ads::show(const std::string& type, const AdRequest& request) {
    if (!started()) {
        console("ads: show before init");
        return false;
    }
    const std::string kind = type == "interstitial" ? "interstitial" : "banner";
    // A refused request leaves the ads that are already up unchanged.
    if (!isUnitId(request.unitId)) {
        console("ads: " + kind + " refused: no valid ad unit id");
        tell(kind, "displayed", "bad ad unit id");
        return false;
    }
    if (kind == "interstitial") {
        interstitial_ = true;
        if (presenter_) presenter_->showInterstitial();
    } else {
        banner_ = request;
        if (presenter_) presenter_->showBanner(request);
    }
    tell(kind, "displayed");
    return true;
}

void Ads::hide() {
    if (banner_) {
        banner_.reset();
        if (presenter_) presenter_->hideBanner();
        tell("banner", "hidden");
    }
    if (interstitial_) {
        interstitial_ = false;
        if (presenter_) presenter_->hideInterstitial();
        tell("interstitial", "hidden");
    }
}

void Ads::closeInterstitial() {
    // A second tap, or one after hide, finds the flag cleared and sends no second "closed".
    if (!interstitial_) return;
    interstitial_ = false;
    if (presenter_) presenter_->hideInterstitial();
    tell("interstitial", "closed");
}

void Ads::setPresenter(AdsPresenter* presenter) {
    // The pointer is not owned: whoever set it must pass null before destroying the presenter, as
    // DesktopOverlay does.
    presenter_ = presenter;
    if (!presenter_) return;
    if (banner_) presenter_->showBanner(*banner_);
    if (interstitial_) presenter_->showInterstitial();
}

void Ads::tell(const std::string& type, const std::string& phase, const std::string& error) {
    if (!listener_) return;
    AdsEvent e{provider_, type, phase, !error.empty(), error};
    // The task holds its own copies, so a later init that replaces listener_ does not redirect
    // events already posted.
    mainThread().post([l = listener_, e] { l(e); });
}

Ads& ads() {
    static Ads a;
    return a;
}

}  // namespace engine
