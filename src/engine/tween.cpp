/*
 * Moves display properties from start to end values along an easing curve, driven by update() once
 * the caller passes it the clock's time. to() stores a tween, from() sets the given values and
 * then goes through to(), and update() reads the start values when the delay has passed. Targets
 * are held weakly, so a tween does not keep its object alive. Ended tweens are only marked done
 * and are erased at the end of update().
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/log.h"

namespace engine {

namespace {

double outBounce(double t) {
    const double n1 = 7.5625, d1 = 2.75;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

}  // namespace

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::InExpo:
            // The power alone gives 2^-10 at t = 0, not 0, so the end is pinned; OutExpo and
            // InOutExpo pin theirs for the same reason.
            return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
        case Easing::OutExpo:
            return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
        case Easing::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Easing::OutBounce:
            return outBounce(t);
        case Easing::InBounce:
            return 1 - outBounce(1 - t);
        case Easing::InOutBounce:
            // Each half runs a bounce at double speed and half height: t = 0.25 gives (1 -
            // 0.765625) / 2, about 0.117.
            return t < 0.5 ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

Easing easingByName(const std::string& name) {
    static const std::map<std::string, Easing> names = {
        {"linear", Easing::Linear},       {"inQuad", Easing::InQuad},
        {"outQuad", Easing::OutQuad},     {"inOutQuad", Easing::InOutQuad},
        {"inExpo", Easing::InExpo},       {"outExpo", Easing::OutExpo},
        {"inOutExpo", Easing::InOutExpo}, {"outBounce", Easing::OutBounce},
        {"inBounce", Easing::InBounce},   {"inOutBounce", Easing::InOutBounce},
    };
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    console("tween: unknown easing \"" + name + "\", using linear");
    return Easing::Linear;
}

TweenId Tweens::to(uint64_t now, const DisplayPtr& target,
                   std::vector<std::pair<Prop, double>> props, TweenOptions opts) {
    // Ids start at 1, so 0 matches no tween and can be passed to cancel() or active() without
    // effect.
    if (!target || target->removed()) return 0;
    Tween t;
    t.id = next_++;
    t.target = target;
    // Kept for cancelAll() to compare addresses; it is not dereferenced.
    t.raw = target.get();
    t.end = std::move(props);
    t.begin = static_cast<double>(now) + std::max(0.0, opts.delay);
    t.opts = std::move(opts);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

TweenId Tweens::from(uint64_t now, const DisplayPtr& target,
                     std::vector<std::pair<Prop, double>> props, TweenOptions opts) {
    if (!target || target->removed()) return 0;
    std::vector<std::pair<Prop, double>> ends;
    for (auto& [p, v] : props) {
        // The current value must be read before it is overwritten, as it becomes the end value.
        // The given value shows at once, even while a delay runs.
        ends.emplace_back(p, target->getProp(p));
        target->setProp(p, v);
    }
    return to(now, target, std::move(ends), std::move(opts));
}

bool Tweens::cancel(TweenId id) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.done) {
            // The properties stay where they are and onComplete is not called.
            t.done = true;
            return true;
        }
    }
    return false;
}

void Tweens::cancelAll(const DisplayObject* target) {
    for (auto& t : tweens_) {
        if (t.raw == target) t.done = true;
    }
}

void Tweens::pause(TweenId id, uint64_t now) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.done && !t.paused) {
            t.paused = true;
            t.pausedAt = static_cast<double>(now);
        }
    }
}

void Tweens::resume(TweenId id, uint64_t now) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.done && t.paused) {
            t.paused = false;
            // Shifting the start by the paused time keeps the elapsed time: begin 1000, paused at
            // 1200 and resumed at 1500 gives begin 1300, so 200 ms have still passed.
            t.begin += static_cast<double>(now) - t.pausedAt;
        }
    }
}

bool Tweens::active(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const Tween& t) { return t.id == id && !t.done; });
}

void Tweens::update(uint64_t now) {
    const double tnow = static_cast<double>(now);
    // Index loop: completion calls may start new tweens, which wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (t.done || t.paused || tnow < t.begin) continue;
        auto target = t.target.lock();
        if (!target || target->removed()) {
            t.done = true;
            continue;
        }
        if (!t.started) {
            t.started = true;
            // Read once, in the order of t.end, since the loop below pairs the two lists by index.
            for (auto& [p, v] : t.end) t.start.push_back(target->getProp(p));
        }
        // A time of 0 or less ends the tween on its first step and avoids dividing by zero.
        double frac = t.opts.time <= 0 ? 1.0 : std::min(1.0, (tnow - t.begin) / t.opts.time);
        double k = frac >= 1 ? 1.0 : ease(t.opts.easing, frac);
        for (size_t j = 0; j < t.end.size(); ++j) {
            target->setProp(t.end[j].first, t.start[j] + (t.end[j].second - t.start[j]) * k);
        }
        if (frac >= 1) {
            t.done = true;
            // Moved to a local first: the callback may start tweens, which can reallocate the
            // vector and leave t dangling. Nothing may use t after this call.
            if (auto fn = std::move(t.opts.onComplete)) fn(*target);
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

}  // namespace engine
