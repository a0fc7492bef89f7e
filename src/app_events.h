#pragma once
// The application-event handler: on start it brings the audio volumes in line with the saved
// record; on suspend it pauses a running level and adds the time spent in the foreground to
// the saved record's app_Total_Time; start and resume count in the shared startCounter.
#include <cstdint>
#include <functional>

#include "engine/input.h"

namespace engine {
class Runtime;
}

namespace app_events {

class Handler {
  public:
    // Listens to the runtime's application events (once).
    void install(engine::Runtime& rt);
    void uninstall();
    void handle(const engine::SystemEvent& e);

    // Asked on every suspension; the start-up sets it to pause a level in play.
    std::function<void()> pauseWorld;

    // The clock at the last start or resume event.
    uint64_t appStartTime = 0;

  private:
    void onStart();
    void onSuspend();
    void onResume();
    void countStart();

    engine::Runtime* rt_ = nullptr;
    engine::ListenerId listener_ = 0;
};

Handler& handler();

}  // namespace app_events
