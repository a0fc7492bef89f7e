#include "engine/services/ad_placeholder.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/services/overlay_parts.h"

namespace engine {

AdPlaceholder::AdPlaceholder(Runtime& rt, Group& layer) : rt_(rt), layer_(layer) {}

AdPlaceholder::~AdPlaceholder() {
    hideBanner();
    hideInterstitial();
}

void AdPlaceholder::showBanner(const AdRequest& request) {
    hideBanner();
    banner_ = newGroup(&layer_);
    banner_->name = "adBanner";
    const double width = rt_.actualContentWidth();
    // A provider keeps its banner on the screen: a place below the bottom edge (short screens
    // ask for y = content height) is pulled up to the edge.
    const double bottom = rt_.screenOriginY() + rt_.actualContentHeight();
    // Banners span the screen's width, as a phone's do.
    banner_->x = rt_.screenOriginX();
    // On a screen from 0 to 960 the lowest top edge is 960 - 90 = 870, so a request for 960 lands
    // at 870. std::clamp needs its low bound not above the high one, so the screen must be at
    // least kBannerHeight high.
    banner_->y = std::clamp(request.y, rt_.screenOriginY(), bottom - kBannerHeight);
    auto face = newRect(banner_.get(), 0, 0, width, kBannerHeight);
    face->setFillColor(Color::rgb(250, 210, 60));
    face->strokeWidth = 3;
    face->setStrokeColor(Color::rgb(40, 40, 40));
    auto label = overlay::addLabel(*banner_, "AD BANNER (placeholder)", width / 2,
                                   kBannerHeight / 2, 28, true);
    label->setTextColor(Color::rgb(30, 30, 30));
    face->addTouchListener([](const TouchEvent&) { return true; });
}

void AdPlaceholder::hideBanner() {
    // Does nothing when no banner is up, so showBanner and the destructor can call it without a
    // test.
    if (banner_) banner_->removeSelf();
    banner_.reset();
}

void AdPlaceholder::showInterstitial() {
    hideInterstitial();
    card_ = newGroup(&layer_);
    card_->name = "adCard";
    overlay::addCover(*card_, rt_, Color::rgb(10, 10, 20, 230), [] { ads().closeInterstitial(); });
    const double cx = rt_.contentCenterX(), cy = rt_.contentCenterY();
    auto face = newRect(card_.get(), cx - 260, cy - 380, 520, 760);
    face->setFillColor(Color::rgb(250, 210, 60));
    face->strokeWidth = 4;
    face->setStrokeColor(Color::rgb(40, 40, 40));
    // The middle number is the offset from the centre: 300 puts the last label 80 above the card's
    // lower edge at 380.
    for (auto [text, dy, size] :
         {std::tuple{"FULL-SCREEN AD", -60.0, 44.0}, std::tuple{"(placeholder)", 0.0, 30.0},
          std::tuple{"Tap to close", 300.0, 26.0}}) {
        overlay::addLabel(*card_, text, cx, cy + dy, size, true)
            ->setTextColor(Color::rgb(30, 30, 30));
    }
}

void AdPlaceholder::hideInterstitial() {
    if (card_) card_->removeSelf();
    card_.reset();
}

}  // namespace engine
