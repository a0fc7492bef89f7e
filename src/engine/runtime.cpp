#include "engine/runtime.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/render.h"
#include "engine/script_input.h"
#include "engine/text_render.h"

namespace engine {

namespace {

Runtime* g_current = nullptr;

constexpr int kContentW = 640;
constexpr int kContentH = 960;

const char* const kFlags[] = {"headless", "fixed-step", "bot", "diagnostics"};
const char* const kValued[] = {"frames",   "screenshot",  "documents", "resources", "model",
                               "language", "environment", "start",     "input",     "dump-state"};

bool isFlag(const std::string& n) {
    return std::find(std::begin(kFlags), std::end(kFlags), n) != std::end(kFlags);
}
bool isValued(const std::string& n) {
    return std::find(std::begin(kValued), std::end(kValued), n) != std::end(kValued);
}

}  // namespace

std::optional<std::string> RuntimeOptions::option(const std::string& name) const {
    auto it = game.find(name);
    if (it == game.end()) return std::nullopt;
    return it->second;
}

RuntimeOptions parseCommandLine(int argc, char** argv) {
    RuntimeOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            o.errors.push_back("unexpected argument " + arg);
            continue;
        }
        std::string name = arg.substr(2), value;
        bool hasValue = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (isFlag(name)) {
            o.game[name] = "1";
            continue;
        }
        if (!isValued(name)) {
            o.errors.push_back("unknown option --" + name);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                o.errors.push_back("--" + name + " needs a value");
                continue;
            }
            value = argv[++i];
        }
        o.game[name] = value;
    }
    o.headless = o.game.count("headless") > 0;
    o.fixedStep = o.game.count("fixed-step") > 0;
    if (auto f = o.option("frames")) {
        char* end = nullptr;
        long n = std::strtol(f->c_str(), &end, 10);
        if (end && *end == '\0' && n >= 0) {
            o.frames = static_cast<int>(n);
        } else {
            o.errors.push_back("--frames needs a whole number, not " + *f);
        }
    }
    o.screenshot = o.option("screenshot").value_or("");
    o.documents = o.option("documents").value_or("");
    o.resources = o.option("resources").value_or("");
    return o;
}

RuntimeOptions Runtime::headlessOptions() {
    RuntimeOptions o;
    o.headless = true;
    o.fixedStep = true;
    return o;
}

Runtime* Runtime::current() {
    return g_current;
}

Runtime::Runtime(const RuntimeOptions& opts)
    : opts_(opts),
      clock_(opts.headless || opts.fixedStep ? Clock::Mode::Virtual : Clock::Mode::Real) {
    g_current = this;
    if (opts_.headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!opts_.documents.empty()) files::setDocumentsDir(opts_.documents);
    if (!opts_.resources.empty()) files::setResourceDir(opts_.resources);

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
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    closeFonts();
    if (TTF_WasInit()) TTF_Quit();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (g_current == this) g_current = nullptr;
}

bool Runtime::ensureVideo() {
    if (videoTried_) return sdlRenderer_ != nullptr;
    videoTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        console(std::string("runtime: cannot start video: ") + SDL_GetError());
        return false;
    }
    int w = kContentW, h = kContentH;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (opts_.headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            double s = std::min(1.0, 0.9 * usable.h / kContentH);
            w = static_cast<int>(kContentW * s);
            h = static_cast<int>(kContentH * s);
        }
    }
    window_ =
        SDL_CreateWindow("Quillmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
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
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
    if (!opts_.headless) {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
        setContentScale(std::min(pw / double(kContentW), ph / double(kContentH)));
    }
    return true;
}

Renderer* Runtime::renderer() {
    ensureVideo();
    return renderer_.get();
}

void Runtime::windowSize(int& w, int& h) const {
    w = kContentW;
    h = kContentH;
    if (sdlRenderer_ && !opts_.headless) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
}

Affine Runtime::contentToWindow() const {
    int w, h;
    windowSize(w, h);
    double s = std::min(w / double(kContentW), h / double(kContentH));
    return Affine{s, 0, 0, s, (w - kContentW * s) / 2, (h - kContentH * s) / 2};
}

double Runtime::screenOriginX() const {
    return -(actualContentWidth() - kContentW) / 2;
}
double Runtime::screenOriginY() const {
    return -(actualContentHeight() - kContentH) / 2;
}

double Runtime::actualContentWidth() const {
    int w, h;
    windowSize(w, h);
    double s = std::min(w / double(kContentW), h / double(kContentH));
    return w / s;
}

double Runtime::actualContentHeight() const {
    int w, h;
    windowSize(w, h);
    double s = std::min(w / double(kContentW), h / double(kContentH));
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

void Runtime::pollEvents() {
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
                input_->queueSystem("applicationExit");
                quit_ = true;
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
                    setContentScale(std::min(pw / double(kContentW), ph / double(kContentH)));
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
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (ev.key.repeat) break;
                SDL_Keycode k = ev.key.keysym.sym;
                std::string name;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    name = "back";
                } else {
                    name = SDL_GetKeyName(k);
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return std::tolower(c); });
                }
                input_->queueKey(name, ev.type == SDL_KEYDOWN ? "down" : "up");
                break;
            }
            default:
                break;
        }
    }
}

void Runtime::step() {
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
    if (!opts_.headless) render(true);
    if (!opts_.headless) {
        // The game's own frame limiter: the renderer's vsync is not to be trusted.
        const uint64_t period = 1000000 / 60;  // microseconds
        uint64_t nowUs = SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency();
        if (lastRealFrame_ == 0 || nowUs > lastRealFrame_ + 2 * period) lastRealFrame_ = nowUs;
        uint64_t deadline = lastRealFrame_ + period;
        if (nowUs < deadline) SDL_Delay(static_cast<Uint32>((deadline - nowUs) / 1000));
        lastRealFrame_ = deadline;
    }
}

void Runtime::render(bool present) {
    if (!renderer_) return;
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    renderer_->draw(*stage_, contentToWindow());
    renderer_->collectGarbage();
    if (present) SDL_RenderPresent(sdlRenderer_);
}

SDL_Surface* Runtime::captureContent() {
    if (!ensureVideo()) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, kContentW, kContentH);
    if (!target) {
        console(std::string("runtime: cannot capture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderTarget(sdlRenderer_, target);
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    renderer_->draw(*stage_, Affine{});
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kContentW, kContentH, 32, SDL_PIXELFORMAT_RGBA32);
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

}  // namespace engine
