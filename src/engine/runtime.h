#pragma once
// The runtime: window (or a hidden one when headless), renderer, clock and the frame.
//
// Each frame, in this order: deliver queued input (touches, keys, application events, work
// posted from other threads) -> fire due timers -> step physics -> copy body transforms to their
// display objects -> advance sprites -> call the per-frame listeners in the order they were added
// -> advance tweens -> render and present -> wait for the next 1/60 s.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "engine/command_line.h"
#include "engine/display.h"
#include "engine/frame_stats.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "engine/tween.h"

namespace engine {

class Renderer;
class DrawingStates;

struct FrameEvent {
    uint64_t time = 0;   // the clock's ms
    uint64_t frame = 0;  // frames since start
};
using FrameListener = std::function<void(const FrameEvent&)>;

// The steps of the frame that facilities outside the core (physics, sprites) fill in.
enum class FrameStage { Physics, BodySync, Sprites };

class Runtime {
  public:
    // opts.content must hold the game's content settings (they have no default here).
    explicit Runtime(const RuntimeOptions& opts);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (the last one made).
    static Runtime* current();
    static RuntimeOptions headlessOptions(const ContentSettings& content);

    const RuntimeOptions& options() const { return opts_; }
    bool headless() const { return opts_.headless; }

    // Time.
    Clock& clock() { return clock_; }
    uint64_t now() const { return clock_.now(); }
    Timers& timers() { return timers_; }
    TimerId performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn,
                             int iterations = 1);
    bool cancelTimer(TimerId id) { return timers_.cancel(id); }
    Tweens& tweens() { return tweens_; }
    TweenId transitionTo(const DisplayPtr& obj, std::vector<std::pair<Prop, double>> props,
                         TweenOptions opts);
    TweenId transitionFrom(const DisplayPtr& obj, std::vector<std::pair<Prop, double>> props,
                           TweenOptions opts);

    // Per-frame listeners; may be added and removed while they are being called (one added
    // during a frame is first called on the next).
    ListenerId addEnterFrame(FrameListener fn);
    void removeEnterFrame(ListenerId id);
    size_t enterFrameCount() const { return frameListeners_.size(); }
    void setFrameStage(FrameStage stage, std::function<void(uint64_t now)> fn);
    bool hasFrameStage(FrameStage stage) const { return stages_.count(stage) > 0; }

    // Display.
    Group& stage() { return *stage_; }
    const GroupPtr& stagePtr() const { return stage_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Renderer* renderer();  // made on first use when headless; null when it cannot be made
    // Starts SDL's video and events with the window (hidden when headless); false when it cannot.
    bool ensureWindow() { return ensureVideo(); }

    // Letterbox metrics of the game's content area in the current window.
    const ContentSettings& content() const { return opts_.content; }
    double contentWidth() const { return opts_.content.width; }
    double contentHeight() const { return opts_.content.height; }
    double screenOriginX() const;
    double screenOriginY() const;
    double actualContentWidth() const;
    double actualContentHeight() const;
    // The window's height in device pixels (the content's own when headless).
    int pixelHeight() const;
    // A content point in the window's own coordinates (points, as SDL's window calls take).
    Point contentToWindowPoint(Point p) const;
    double contentCenterX() const { return contentWidth() / 2; }
    double contentCenterY() const { return contentHeight() / 2; }

    // Runs one frame.
    void step();
    // Runs frames until quit, the window closes, SIGTERM or SIGINT arrives or the frame limit is
    // reached; then writes the screenshot when one was asked for. Returns the exit code.
    int run();
    void quit(int code = 0);
    bool quitting() const { return quit_; }
    uint64_t frameCount() const { return clock_.frameCount(); }

    // Asks for a PNG of the content area of the next rendered frame; encoded off the frame loop.
    void requestScreenshot(const std::string& path);
    // Renders the current display list now and returns the content area's pixels (RGBA32).
    SDL_Surface* captureContent();
    void waitForScreenshots();
    // Sends "applicationStart" on the next frame (once, after the start-up installs its
    // listener).
    void announceStart();

    // Keeps each frame's world and render time from now on. Headless runs then draw every frame
    // (to a hidden target) so that the drawing is timed as well, unless `draw` is false.
    void collectFrameStats(bool draw = true);
    const FrameStats* frameStats() const { return stats_.get(); }
    FrameStats* frameStats() { return stats_.get(); }

  private:
    void pollEvents();
    // The window's close, SIGTERM or SIGINT: "applicationExit" goes out this frame and the run
    // ends after it, as a quit does.
    void closeFromOutside(const std::string& why);
    void render(bool present);
    // A frame in which the world waits for the pictures the last drawn frame lacked.
    void waitForPictures();
    // Holds the frame to the game's rate (windows only).
    void limitFrameRate();
    bool ensureVideo();
    Affine contentToWindow() const;
    // The letterbox scale of the content area in a w x h pixel window.
    double fitScale(int w, int h) const;
    void windowSize(int& w, int& h) const;

    RuntimeOptions opts_;
    Clock clock_;
    Timers timers_;
    Tweens tweens_;
    GroupPtr stage_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    // In a window, the driver's drawing states still to be built over the first frames.
    std::unique_ptr<DrawingStates> drawingStates_;
    bool videoTried_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
    bool started_ = false;
    bool suspended_ = false;  // the window is minimised or has lost the focus
    std::map<FrameStage, std::function<void(uint64_t)>> stages_;
    struct FrameEntry {
        ListenerId id;
        FrameListener fn;
    };
    std::vector<FrameEntry> frameListeners_;
    ListenerId nextListener_ = 1;
    std::string pendingShot_;
    std::vector<std::thread> encoders_;
    uint64_t lastRealFrame_ = 0;
    // The last drawn frame lacked pictures still being decoded: it was not shown, and the world
    // waits while they are uploaded.
    bool waitingForPictures_ = false;
    uint64_t removalHook_ = 0;
    std::unique_ptr<FrameStats> stats_;
    bool drawStats_ = true;
};

// Whether a window can be shown: a display server is named (DISPLAY, WAYLAND_DISPLAY), or SDL
// is told to use a video driver that needs none (SDL_VIDEODRIVER=offscreen).
bool displayAvailable();

}  // namespace engine
