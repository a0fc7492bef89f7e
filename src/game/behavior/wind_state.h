#pragma once
// What the wind control keeps on the squire: whether it is switched off (the squire's mana then
// stops regenerating), the touch that drives it and the push indicator. Its own header, so that
// the squire can read it without including the controls that drive him.
#include <cstdint>
#include <optional>

#include "engine/display.h"
#include "math/vec2.h"

namespace game::controls {

struct WindState {
    bool wr_disabled = false;
    std::optional<int64_t> wr_touch_evt_id;  // the one touch that drives the wind
    std::optional<double> wr_touch_dt;       // ms since the driving touch began; kept on release
    std::optional<double> lastImpulse_dt;    // ms since the last hold impulse, while held
    double currentTouchX = 0, currentTouchY = 0;  // world points
    std::optional<math::Vec2> windVec;
    engine::GroupPtr push;  // the push indicator in the HUD
    bool is_Apple = false;
    double sfx_volume = 1;
    int taps = 0;
};

}  // namespace game::controls
