#pragma once
// What each frame cost in wall time, kept when asked for: the world (everything a frame does
// before drawing: input, timers, physics, sprites, listeners, tweens) and the drawing (the
// display list submitted and presented). Summed up as mean, 99th percentile and worst.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    struct Summary {
        size_t frames = 0;
        double mean = 0, p99 = 0, worst = 0;  // milliseconds
    };

    void addWorld(double ms) { world_.push_back(ms); }
    void addRender(double ms) { render_.push_back(ms); }
    Summary world() const { return summarise(world_); }
    Summary render() const { return summarise(render_); }
    const std::vector<double>& worldTimes() const { return world_; }
    const std::vector<double>& renderTimes() const { return render_; }
    // Two lines: "frame-stats: world ms over N frames: mean 0.012, p99 0.050, worst 0.300" and
    // the same for render.
    std::string report() const;

    // The p99 is the value that 99 % of the frames stay at or under (nearest rank).
    static Summary summarise(std::vector<double> ms);

  private:
    std::vector<double> world_, render_;
};

}  // namespace engine
