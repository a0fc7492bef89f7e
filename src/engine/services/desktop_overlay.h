#pragma once
// Puts the desktop's stand-ins for native screens on top of every scene and connects them to
// the services: alerts and the activity indicator (native()), the placeholder ads (ads()) and
// the game network's banner and lists (gameNetwork()). Made once by the start-up, after the
// runtime; removing it disconnects the services again.
#include "engine/display.h"
#include "engine/services/ad_placeholder.h"
#include "engine/services/alert_modal.h"
#include "engine/services/network_screens.h"

namespace engine {

class Runtime;

class DesktopOverlay {
  public:
    explicit DesktopOverlay(Runtime& rt);
    ~DesktopOverlay();
    DesktopOverlay(const DesktopOverlay&) = delete;
    DesktopOverlay& operator=(const DesktopOverlay&) = delete;

    Group& layer() { return *root_; }

  private:
    Runtime& rt_;
    GroupPtr root_, adsLayer_, networkLayer_, nativeLayer_;
    ListenerId frameListener_ = 0;
    AdPlaceholder ads_;
    NetworkScreens network_;
    AlertModal alerts_;
};

}  // namespace engine
