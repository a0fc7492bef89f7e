#pragma once
// What each frame cost in wall time, kept when asked for: the world (everything a frame does
// before drawing: input, timers, physics, sprites, listeners, tweens) and the drawing (the
// display list submitted and presented). Summed up as mean, 99th percentile and worst.
//
// The automatic player's own thinking, when one plays, runs inside the frame but is no cost of
// the world: it is kept on a line of its own. Frames that load a level (told by a check the game
// installs) are summed apart from the frames in play. Next to the wall time, the thread's CPU
// time of the world part is kept: on a busy machine a frame's wall time holds whatever the
// scheduler gave to other processes meanwhile, its CPU time only the frame's own work.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
  public:
    struct Summary {
        size_t frames = 0;
        double mean = 0, p99 = 0, worst = 0;  // milliseconds
    };

    // The calling thread's CPU time so far, in milliseconds.
    static double threadCpuMs();

    // The automatic player's time within the current frame (wall and CPU); taken off that
    // frame's world time.
    void addBot(double ms, double cpuMs) {
        botPending_ += ms;
        botCpuPending_ += cpuMs;
    }
    // Tells that the frame now being timed only waits for pictures still on their way: its world
    // does not move on and nothing new is shown, so the player sees the frame before it longer.
    void markWaiting() { waitingPending_ = true; }
    // Asked once at the end of each frame's world part: whether that frame loaded a level.
    void setLoadingCheck(std::function<bool()> check) { loadingCheck_ = std::move(check); }

    // Closes the world part of a frame that took `ms` of wall time and `cpuMs` of CPU time in all
    // (the bot's time included).
    void addWorld(double ms, double cpuMs = 0);
    void addRender(double ms) { render_.push_back(ms); }
    Summary world() const { return summarise(world_); }
    Summary render() const { return summarise(render_); }
    Summary bot() const { return summarise(bot_); }
    // The world times of the frames in play, and of the frames that loaded a level.
    Summary play() const { return summarise(playTimes()); }
    Summary loading() const { return summarise(loadingTimes()); }
    std::vector<double> playTimes() const;
    std::vector<double> loadingTimes() const;
    // The CPU time of the world part of the frames in play, and of the loading frames.
    std::vector<double> playCpuTimes() const;
    Summary playCpu() const { return summarise(playCpuTimes()); }
    std::vector<double> loadingCpuTimes() const;
    // The 1-based numbers of the loading frames, in order.
    std::vector<size_t> loadingFrames() const;
    bool anyBot() const { return anyBot_; }
    // The most the game's own heap held at the end of a frame's world part (read once a frame:
    // the allocator walks its free lists to tell): the allocator's bytes in use, its large
    // mapped blocks included (the mapped libraries and the driver's own mappings are not in it).
    size_t heapPeakBytes() const { return heapPeak_; }
    // Reads the allocator's figures now and keeps the peak.
    void sampleHeap();
    const std::vector<double>& worldTimes() const { return world_; }
    const std::vector<double>& renderTimes() const { return render_; }
    // Two lines: "frame-stats: world ms over N frames: mean 0.012, p99 0.050, worst 0.300" and
    // the same for render; then, when a bot played, "bot ms"; then, when the game tells loading
    // frames, "play ms" (the world time of the frames in play, with the frame of the worst) and
    // "loading ms" (with the loading frames' numbers), and "play cpu ms" (with the frame of the
    // worst) and "loading cpu ms", and "render after splash" (the drawing from the first loading
    // frame on, with the frame of the worst), and "whole frame after splash" (world, bot and
    // drawing of each of those frames together: what the player waits for, with the frame of the
    // worst), and, when any of those frames only waited for pictures, "waiting for pictures after
    // splash" (how many, and which); last "heap peak" and the process's peak resident size, in KiB.
    std::string report() const;

    // The p99 is the value that 99 % of the frames stay at or under (nearest rank).
    static Summary summarise(std::vector<double> ms);

  private:
    // The lines of the frames in play and of the loading frames.
    std::string playReport() const;
    // The line of the whole frames from the first loading frame (1-based) on, when every frame
    // was drawn.
    std::string wholeFrameReport(size_t firstLoad) const;
    // The line of the frames from the first loading frame on that waited for pictures, if any.
    std::string waitingReport(size_t firstLoad) const;

    std::vector<double> world_, worldCpu_, render_, bot_;
    std::vector<bool> loading_, waiting_;
    bool waitingPending_ = false;
    double botPending_ = 0, botCpuPending_ = 0;
    bool anyBot_ = false;
    size_t heapPeak_ = 0;
    std::function<bool()> loadingCheck_;
};

}  // namespace engine
