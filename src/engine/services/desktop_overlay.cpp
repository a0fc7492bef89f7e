#include "engine/services/desktop_overlay.h"

#include "engine/runtime.h"

namespace engine {

namespace {

GroupPtr makeLayer(Group& parent, const char* name) {
    auto layer = newGroup(&parent);
    layer->name = name;
    return layer;
}

}  // namespace

DesktopOverlay::DesktopOverlay(Runtime& rt)
    : rt_(rt),
      root_(makeLayer(rt.stage(), "servicesOverlay")),
      adsLayer_(makeLayer(*root_, "ads")),
      networkLayer_(makeLayer(*root_, "gameNetwork")),
      nativeLayer_(makeLayer(*root_, "native")),
      ads_(rt, *adsLayer_),
      network_(rt, *networkLayer_),
      alerts_(rt, *nativeLayer_) {
    // Panels that bring themselves to the front every frame stay below it.
    root_->staysOnTop = true;
    ads().setPresenter(&ads_);
    gameNetwork().setPresenter(&network_);
    native().setPresenter(&alerts_);
    frameListener_ = rt_.addEnterFrame([this](const FrameEvent& e) {
        // Scenes insert into the stage as they come; the overlay stays above them.
        if (rt_.stage().indexOf(root_.get()) != rt_.stage().numChildren() - 1) root_->toFront();
        network_.update(e.time);
        alerts_.update(e.time);
    });
}

DesktopOverlay::~DesktopOverlay() {
    ads().setPresenter(nullptr);
    gameNetwork().setPresenter(nullptr);
    native().setPresenter(nullptr);
    rt_.removeEnterFrame(frameListener_);
    root_->removeSelf();
}

}  // namespace engine
