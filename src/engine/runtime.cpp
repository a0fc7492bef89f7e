#include "engine/runtime.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"
#include "engine/compiler_pages.h"
#include "engine/drawing_states.h"
#include "engine/driver_textures.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/render.h"
#include "engine/script_input.h"
#include "engine/services/device.h"
#include "engine/services/native.h"
#include "engine/text_render.h"
#include "engine/texture_memory.h"

namespace engine {

namespace {

Runtime* g_current = nullptr;

// SIGTERM and SIGINT end the run like the window's close: the handler only notes the signal,
// the frame loop does the rest. Installed while a runtime exists (the outermost one restores
// what was there before).
volatile std::sig_atomic_t g_stopSignal = 0;
int g_signalWatchers = 0;
struct sigaction g_oldTerm {
}, g_oldInt{};

void onStopSignal(int sig) {
    if (g_stopSignal) {
        // A second one before a frame took the first (nothing runs the frames): stop at once.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopSignal = sig;
}

void watchStopSignals() {
    if (g_signalWatchers++ > 0) return;
    g_stopSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &g_oldTerm);
    sigaction(SIGINT, &sa, &g_oldInt);
}

void unwatchStopSignals() {
    if (--g_signalWatchers > 0) return;
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    sigaction(SIGINT, &g_oldInt, nullptr);
}

}  // namespace

RuntimeOptions Runtime::headlessOptions(const ContentSettings& content) {
    RuntimeOptions o;
    o.content = content;
    o.headless = true;
    o.fixedStep = true;
    return o;
}

Runtime* Runtime::current() {
    return g_current;
}

Runtime::Runtime(const RuntimeOptions& opts)
    : opts_(opts),
      clock_(opts.headless || opts.fixedStep ? Clock::Mode::Virtual : Clock::Mode::Real,
             opts.content.fps) {
    if (!opts_.content.valid())
        throw std::invalid_argument("runtime: the game gave no content settings");
    g_current = this;
    setImageSuffixes(opts_.content.imageSuffix);
    if (opts_.content.scale != "letterbox")
        console("runtime: content scale \"" + opts_.content.scale + "\" is drawn as letterbox");
    watchStopSignals();
    if (opts_.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // The runtime handles SIGTERM and SIGINT itself, headless or not (see watchStopSignals).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!opts_.documents.empty()) files::setDocumentsDir(opts_.documents);
    if (!opts_.resources.empty()) files::setResourceDir(opts_.resources);
    // The device model is a setting, read from the documents folder just set.
    native().registerNotificationTypes(device::model().starts_with("iP")
                                           ? opts_.content.notificationTypes
                                           : std::vector<std::string>{});

    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    input_ = std::make_unique<Input>(*stage_);
    scenes_ = std::make_unique<SceneManager>(*stage_, tweens_, [this] { return now(); });
    // A removed object loses its tweens; its touch focus lapses by itself (focus is held weakly
    // and never given to a removed object).
    removalHook_ = addRemovalHook([this](DisplayObject* obj) { tweens_.cancelAll(obj); });
    setContentScale(1);
    if (!opts_.headless) ensureVideo();
    if (auto script = opts_.option("input")) {
        auto scripted = std::make_shared<ScriptedInput>();
        if (scripted->load(*script)) {
            scripted->queueFor(1, *input_);
            addEnterFrame([this, scripted](const FrameEvent& e) {
                scripted->queueFor(e.frame + 1, *input_);
            });
        }
    }
}

Runtime::~Runtime() {
    waitForScreenshots();
    scenes_.reset();
    if (stage_) stage_->removeSelf();
    stage_.reset();
    removeRemovalHook(removalHook_);
    drawingStates_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    closeFonts();
    if (TTF_WasInit()) TTF_Quit();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_current == this) g_current = nullptr;
    unwatchStopSignals();
}

namespace {

// The OpenGL renderer links a shader program for every pixel format it can draw, eleven of them
// for video frames (YUV and NV planes, read through a second texture unit). The game never makes
// a video texture, and in the software driver each linked program holds a few hundred KB: those
// are deleted. The game's own pictures, texts and targets are drawn by the three programs left.
void dropVideoPrograms(SDL_Renderer* r) {
    if (!driver::isOpenGl(r)) return;
    using IsProgram = unsigned char (*)(unsigned);
    using GetAttached = void (*)(unsigned, int, int*, unsigned*);
    using GetSource = void (*)(unsigned, int, int*, char*);
    using Delete = void (*)(unsigned);
    auto isProgram = reinterpret_cast<IsProgram>(SDL_GL_GetProcAddress("glIsProgram"));
    auto attached = reinterpret_cast<GetAttached>(SDL_GL_GetProcAddress("glGetAttachedShaders"));
    auto source = reinterpret_cast<GetSource>(SDL_GL_GetProcAddress("glGetShaderSource"));
    auto deleteProgram = reinterpret_cast<Delete>(SDL_GL_GetProcAddress("glDeleteProgram"));
    auto deleteShader = reinterpret_cast<Delete>(SDL_GL_GetProcAddress("glDeleteShader"));
    if (!isProgram || !attached || !source || !deleteProgram || !deleteShader) return;
    // The renderer's programs are the first names the context gives out.
    std::vector<char> text(16384);
    for (unsigned program = 1; program < 128; ++program) {
        if (!isProgram(program)) continue;
        unsigned shaders[4];
        int count = 0;
        attached(program, 4, &count, shaders);
        bool video = false;
        for (int i = 0; i < count; ++i) {
            int length = 0;
            source(shaders[i], static_cast<int>(text.size()), &length, text.data());
            if (std::string_view(text.data(), size_t(std::max(length, 0))).find("tex1") !=
                std::string_view::npos)
                video = true;
        }
        if (!video) continue;
        deleteProgram(program);
        for (int i = 0; i < count; ++i) deleteShader(shaders[i]);
    }
}

// The renderer compiles all its shaders when it is made, and the game compiles none of its own.
// The driver keeps its shader compiler's library of built-in functions (about 6.5 MB in the
// software driver) for the next compile; telling it that none is coming lets that go. The
// programs already built, and what they draw, are untouched; a later compile (a renderer made
// again) builds the library anew.
void releaseShaderCompiler(SDL_Renderer* r) {
    if (!driver::isOpenGl(r)) return;
    using Release = void (*)();
    if (auto release = reinterpret_cast<Release>(SDL_GL_GetProcAddress("glReleaseShaderCompiler")))
        release();
}

}  // namespace

bool Runtime::ensureVideo() {
    if (videoTried_) return sdlRenderer_ != nullptr;
    videoTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        console(std::string("runtime: cannot start video: ") + SDL_GetError());
        return false;
    }
    // Text input runs only while a text field has the keyboard focus.
    SDL_StopTextInput();
    int w = opts_.content.width, h = opts_.content.height;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts_.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            double s = std::min(1.0, 0.9 * usable.h / opts_.content.height);
            w = static_cast<int>(opts_.content.width * s);
            h = static_cast<int>(opts_.content.height * s);
        }
    }
    // Nothing is drawn with depth: no depth buffer to hold beside the window's pixels.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window_ = SDL_CreateWindow(appName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, flags);
    if (!window_) {
        console(std::string("runtime: cannot open a window: ") + SDL_GetError());
        return false;
    }
    // OpenGL first, OpenGL ES 2 as the fallback; never the software renderer, which lacks the
    // blend modes the game draws with.
    for (const char* driver : {"opengl", "opengles2"}) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        sdlRenderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!sdlRenderer_) continue;
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdlRenderer_, &info);
        if (std::string(info.name) == driver) break;
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
    }
    if (!sdlRenderer_) {
        console(std::string("runtime: no OpenGL renderer: ") + SDL_GetError());
        return false;
    }
    dropVideoPrograms(sdlRenderer_);
    releaseShaderCompiler(sdlRenderer_);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    if (!opts_.headless) drawingStates_ = std::make_unique<DrawingStates>(sdlRenderer_);
    // In real time the frames go on while pictures are decoded; with a fixed frame clock every
    // picture is decoded where it is first held, so that such runs draw as they always did.
    textures::decodeInBackground(!opts_.headless && clock_.mode() == Clock::Mode::Real);
    if (!opts_.headless) {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
        setContentScale(fitScale(pw, ph));
    }
    return true;
}

Renderer* Runtime::renderer() {
    ensureVideo();
    return renderer_.get();
}

void Runtime::windowSize(int& w, int& h) const {
    w = opts_.content.width;
    h = opts_.content.height;
    if (sdlRenderer_ && !opts_.headless) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
}

Affine Runtime::contentToWindow() const {
    int w, h;
    windowSize(w, h);
    double s = fitScale(w, h);
    return Affine{
        s, 0, 0, s, (w - opts_.content.width * s) / 2, (h - opts_.content.height * s) / 2};
}

double Runtime::fitScale(int w, int h) const {
    return std::min(w / double(opts_.content.width), h / double(opts_.content.height));
}

Point Runtime::contentToWindowPoint(Point p) const {
    Point px = contentToWindow().apply(p);
    if (!window_ || !sdlRenderer_ || opts_.headless) return px;
    int ww, wh, pw, ph;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    if (pw > 0 && ph > 0) px = {px.x * ww / pw, px.y * wh / ph};
    return px;
}

double Runtime::screenOriginX() const {
    return -(actualContentWidth() - opts_.content.width) / 2;
}
double Runtime::screenOriginY() const {
    return -(actualContentHeight() - opts_.content.height) / 2;
}

int Runtime::pixelHeight() const {
    int w, h;
    windowSize(w, h);
    return h;
}

double Runtime::actualContentWidth() const {
    int w, h;
    windowSize(w, h);
    double s = fitScale(w, h);
    return w / s;
}

double Runtime::actualContentHeight() const {
    int w, h;
    windowSize(w, h);
    double s = fitScale(w, h);
    return h / s;
}

TimerId Runtime::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn,
                                  int iterations) {
    return timers_.performWithDelay(now(), delayMs, std::move(fn), iterations);
}

TweenId Runtime::transitionTo(const DisplayPtr& obj, std::vector<std::pair<Prop, double>> props,
                              TweenOptions opts) {
    return tweens_.to(now(), obj, std::move(props), std::move(opts));
}

TweenId Runtime::transitionFrom(const DisplayPtr& obj, std::vector<std::pair<Prop, double>> props,
                                TweenOptions opts) {
    return tweens_.from(now(), obj, std::move(props), std::move(opts));
}

ListenerId Runtime::addEnterFrame(FrameListener fn) {
    frameListeners_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}

void Runtime::removeEnterFrame(ListenerId id) {
    std::erase_if(frameListeners_, [id](const FrameEntry& e) { return e.id == id; });
}

void Runtime::setFrameStage(FrameStage stage, std::function<void(uint64_t)> fn) {
    if (fn) {
        stages_[stage] = std::move(fn);
    } else {
        stages_.erase(stage);
    }
}

void Runtime::announceStart() {
    if (started_) return;
    started_ = true;
    input_->queueSystem("applicationStart");
}

void Runtime::closeFromOutside(const std::string& why) {
    if (quit_) return;
    console("runtime: " + why + ": closing");
    input_->queueSystem("applicationExit");
    quit_ = true;
}

void Runtime::pollEvents() {
    if (int sig = g_stopSignal) {
        g_stopSignal = 0;
        closeFromOutside(sig == SIGTERM ? "SIGTERM" : "SIGINT");
    }
    if (!window_) return;
    SDL_Event ev;
    auto toContent = [this](double wx, double wy) {
        auto inv = contentToWindow().inverse();
        return inv ? inv->apply({wx, wy}) : Point{wx, wy};
    };
    auto pixelScale = [this](double& x, double& y) {
        // Mouse coordinates are in window points; the renderer works in pixels.
        int ww, wh, pw, ph;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
        if (ww > 0 && wh > 0) {
            x *= double(pw) / ww;
            y *= double(ph) / wh;
        }
    };
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                closeFromOutside("the window was closed");
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (!suspended_) {
                        suspended_ = true;
                        input_->cancelAllTouches();
                        input_->queueSystem("applicationSuspend");
                    }
                } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                           ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    if (suspended_) {
                        suspended_ = false;
                        input_->queueSystem("applicationResume");
                    }
                } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int pw = 0, ph = 0;
                    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
                    setContentScale(fitScale(pw, ph));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                {
                    double x = ev.button.x, y = ev.button.y;
                    pixelScale(x, y);
                    Point p = toContent(x, y);
                    input_->queueTouch(
                        ev.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, 0,
                        p.x, p.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !(ev.motion.state & SDL_BUTTON_LMASK))
                    break;
                {
                    double x = ev.motion.x, y = ev.motion.y;
                    pixelScale(x, y);
                    Point p = toContent(x, y);
                    input_->queueTouch(TouchPhase::Moved, 0, p.x, p.y);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int pw, ph;
                SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
                Point p = toContent(ev.tfinger.x * pw, ev.tfinger.y * ph);
                TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                input_->queueTouch(phase, static_cast<int64_t>(ev.tfinger.fingerId) + 1, p.x, p.y);
                break;
            }
            case SDL_TEXTINPUT:
                input_->queueTextInput(ev.text.text);
                break;
            case SDL_TEXTEDITING:
                input_->queueComposition(ev.edit.text);
                break;
            case SDL_TEXTEDITING_EXT:
                if (ev.editExt.text) {
                    input_->queueComposition(ev.editExt.text);
                    SDL_free(ev.editExt.text);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = ev.key.keysym.sym;
                std::string name;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    name = "back";
                } else {
                    name = SDL_GetKeyName(k);
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
                }
                input_->queueKey(name, ev.type == SDL_KEYDOWN ? "down" : "up", k, ev.key.keysym.mod,
                                 ev.key.repeat != 0);
                break;
            }
            default:
                break;
        }
    }
}

void Runtime::collectFrameStats(bool draw) {
    if (!stats_) stats_ = std::make_unique<FrameStats>();
    drawStats_ = draw;
    // Drawn frames need the renderer; made now, pictures are decoded as in a window.
    if (draw) ensureVideo();
}

namespace {
// Milliseconds of picture uploads a frame: in a frame that draws, and in one that waits for the
// pictures its world needs.
constexpr double kUploadMs = 2;
constexpr double kWaitingUploadMs = 8;

using Wall = std::chrono::steady_clock;
double msSince(Wall::time_point t0) {
    return std::chrono::duration<double, std::milli>(Wall::now() - t0).count();
}
}  // namespace

void Runtime::waitForPictures() {
    const auto start = Wall::now();
    const double cpuStart = stats_ ? FrameStats::threadCpuMs() : 0;
    pollEvents();
    if (stats_) stats_->markWaiting();
    if (stats_) stats_->addWorld(msSince(start), FrameStats::threadCpuMs() - cpuStart);
    const auto uploadStart = Wall::now();
    textures::pump(kWaitingUploadMs);
    waitingForPictures_ = textures::pending();
    if (stats_) stats_->addRender(msSince(uploadStart));
    limitFrameRate();
}

void Runtime::limitFrameRate() {
    if (opts_.headless) return;
    // The game's own frame limiter: the renderer's vsync is not to be trusted.
    const uint64_t period = 1000000 / opts_.content.fps;  // microseconds
    uint64_t nowUs = SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency();
    if (lastRealFrame_ == 0 || nowUs > lastRealFrame_ + 2 * period) lastRealFrame_ = nowUs;
    uint64_t deadline = lastRealFrame_ + period;
    if (nowUs < deadline) SDL_Delay(static_cast<Uint32>((deadline - nowUs) / 1000));
    lastRealFrame_ = deadline;
}

void Runtime::step() {
    if (waitingForPictures_) {
        waitForPictures();
        return;
    }
    // Wall time for the frame statistics only; the game's time is the clock's.
    const auto frameStart = Wall::now();
    const double cpuStart = stats_ ? FrameStats::threadCpuMs() : 0;
    clock_.advanceFrame();
    const uint64_t t = clock_.now();
    pollEvents();
    mainThread().drain();
    input_->deliver(t);
    timers_.update(t);
    for (FrameStage s : {FrameStage::Physics, FrameStage::BodySync, FrameStage::Sprites}) {
        if (auto it = stages_.find(s); it != stages_.end()) it->second(t);
    }
    {
        FrameEvent e{t, clock_.frameCount()};
        // Listeners added during the call wait for the next frame; removed ones are skipped.
        auto listeners = frameListeners_;
        for (auto& l : listeners) {
            bool live = std::any_of(frameListeners_.begin(), frameListeners_.end(),
                                    [&](const FrameEntry& f) { return f.id == l.id; });
            if (live) l.fn(e);
        }
    }
    tweens_.update(t);
    if (stats_) stats_->addWorld(msSince(frameStart), FrameStats::threadCpuMs() - cpuStart);
    if (!pendingShot_.empty()) {
        std::string path = std::move(pendingShot_);
        pendingShot_.clear();
        if (SDL_Surface* s = captureContent()) {
            encoders_.emplace_back([s, path] {
                if (IMG_SavePNG(s, path.c_str()) != 0) {
                    console("runtime: cannot write screenshot " + path);
                }
                SDL_FreeSurface(s);
            });
        }
    }
    if (!opts_.headless || (stats_ && drawStats_)) {
        const auto drawStart = Wall::now();
        if (renderer_) textures::pump(kUploadMs);
        if (!opts_.headless || ensureVideo()) render(!opts_.headless);
        if (stats_ && renderer_) stats_->addRender(msSince(drawStart));
    }
    limitFrameRate();
}

void Runtime::render(bool present) {
    if (!renderer_) return;
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    // Drawn into the pixels that the clear then wipes.
    if (drawingStates_ && !drawingStates_->buildNext()) {
        drawingStates_.reset();
        // Every way of drawing is built: the driver's compiler has nothing left to do.
        driver::dropLibraryCode("libLLVM");
    }
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    renderer_->draw(*stage_, contentToWindow());
    // A frame drawn without pictures still on their way is not shown; the world waits for them.
    waitingForPictures_ = textures::missedSinceAsked();
    renderer_->collectGarbage();
    if (present && !waitingForPictures_) SDL_RenderPresent(sdlRenderer_);
}

SDL_Surface* Runtime::captureContent() {
    if (!ensureVideo()) return nullptr;
    textures::finishAll();
    SDL_Texture* target = driver::target(sdlRenderer_, opts_.content.width, opts_.content.height);
    if (!target) {
        console(std::string("runtime: cannot capture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderTarget(sdlRenderer_, target);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    renderer_->draw(*stage_, Affine{});
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, opts_.content.width, opts_.content.height,
                                                    32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_DestroyTexture(target);
    return s;
}

void Runtime::requestScreenshot(const std::string& path) {
    pendingShot_ = path;
}

void Runtime::waitForScreenshots() {
    for (auto& t : encoders_) {
        if (t.joinable()) t.join();
    }
    encoders_.clear();
}

void Runtime::quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

int Runtime::run() {
    while (!quit_) {
        bool last = opts_.frames >= 0 && clock_.frameCount() + 1 >= uint64_t(opts_.frames);
        if (opts_.frames == 0) break;
        if (last && !opts_.screenshot.empty()) requestScreenshot(opts_.screenshot);
        step();
        if (last) break;
    }
    if (opts_.frames == 0 && !opts_.screenshot.empty()) {
        requestScreenshot(opts_.screenshot);
        step();
    }
    waitForScreenshots();
    return exitCode_;
}

bool displayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER")) {
        std::string driver = std::getenv("SDL_VIDEODRIVER");
        if (driver != "x11" && driver != "wayland") return true;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace engine
