#pragma once
// Tweens of display properties on the game clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"

namespace engine {

enum class Easing {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InExpo,
    OutExpo,
    InOutExpo,
    OutBounce,
    InBounce,
    InOutBounce,
};

// Position along the curve for a time fraction t in [0, 1]; 0 at 0 and 1 at 1.
double ease(Easing e, double t);
// By name ("linear", "inQuad", "outExpo", "outBounce", ...); an unknown name is linear, with one
// console line.
Easing easingByName(const std::string& name);

using TweenId = uint64_t;

struct TweenOptions {
    double time = 500;  // ms
    double delay = 0;   // ms
    Easing easing = Easing::Linear;
    std::function<void(DisplayObject&)> onComplete;
};

class Tweens {
  public:
    // Animates the properties from their values when the delay has passed to the given values.
    TweenId to(uint64_t now, const DisplayPtr& target, std::vector<std::pair<Prop, double>> props,
               TweenOptions opts);
    // Starts at the given values and animates back to the object's current ones.
    TweenId from(uint64_t now, const DisplayPtr& target, std::vector<std::pair<Prop, double>> props,
                 TweenOptions opts);
    bool cancel(TweenId id);
    void cancelAll(const DisplayObject* target);
    // Pausing holds a tween where it is; resuming goes on from there.
    void pause(TweenId id, uint64_t now);
    void resume(TweenId id, uint64_t now);
    bool active(TweenId id) const;
    void update(uint64_t now);
    size_t size() const { return tweens_.size(); }
    void clear() { tweens_.clear(); }

  private:
    struct Tween {
        TweenId id;
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* raw;
        std::vector<std::pair<Prop, double>> end;
        std::vector<double> start;
        bool started = false;
        double begin;  // clock time at which the delay ends
        TweenOptions opts;
        bool done = false;
        bool paused = false;
        double pausedAt = 0;
    };
    std::vector<Tween> tweens_;
    TweenId next_ = 1;
};

}  // namespace engine
