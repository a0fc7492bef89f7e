/*
 * Puts developer read-outs over the game and writes to the console. One shared state holds the
 * runtime, the labels, and the timers and frame listeners that feed them. Frame listeners gather
 * frame times and keep the version label in front, while timers turn what was gathered into label
 * text. Each overlay starts once and is refused until stop() has removed everything and reset the
 * state.
 */
#include "common/debug.h"

#include <cstdio>
#include <memory>

#include "engine/display.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/texture_memory.h"

namespace debug {

namespace {

const engine::Color kOverlayColor = engine::Color::rgb(255, 255, 0);
constexpr double kOverlaySize = 32;

struct State {
    engine::Runtime* rt = nullptr;
    bool debugging = false;
    std::shared_ptr<engine::TextObject> memText, fpsText, versionText;
    engine::TimerId memTimer = 0, fpsTimer = 0;
    engine::ListenerId fpsFrame = 0, versionFrame = 0;
    double fpsSum = 0;
    int fpsCount = 0;
    uint64_t prevFrameTime = 0;
    bool memTracking = false, fpsTracking = false, versionShown = false;
};

State& state() {
    static State s;
    return s;
}

// The precision is passed in as the star, so fixed(2.5, 3) gives "2.500".
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// An overlay text of the bold system font, or its text changed and brought to the front.
void show(std::shared_ptr<engine::TextObject>& label, const std::string& text, double y) {
    // Callers reach this only from timers started after haveRuntime() succeeded, so the runtime is
    // set. The position is given once, at creation; later calls change the text and the stacking
    // order alone.
    engine::Runtime* rt = state().rt;
    if (!label) {
        label = engine::newText(&rt->stage(), text, 0, 0, engine::kSystemFontBold, kOverlaySize);
        label->setTextColor(kOverlayColor);
        label->setReferencePoint(engine::ReferencePoint::TopCenter);
        label->x = rt->contentCenterX();
        label->y = y;
    } else {
        label->setText(text);
    }
    label->toFront();
}

void refreshMemory() {
    // Bytes to megabytes in floating point: 1572864 bytes show as 1.500 MB.
    double mb = double(engine::textureMemoryUsed()) / 1024 / 1024;
    show(state().memText, "texture: " + fixed(mb, 3) + " MB", 40);
}

void refreshFps() {
    State& s = state();
    // The label keeps its previous text, and no division by zero takes place.
    if (s.fpsCount == 0) return;  // no frame with time between it and the last
    double average = s.fpsSum / s.fpsCount;
    // The wording depends on whether the label exists yet, so the text is built before show()
    // creates it: an average of 75 reads "Average FPS: 75.000" the first time and "Avg FPS: 75.0"
    // from then on.
    std::string text =
        s.fpsText ? "Avg FPS: " + fixed(average, 1) : "Average FPS: " + fixed(average, 3);
    show(s.fpsText, text, s.rt->screenOriginY());
    // Cleared so that the next average covers only the frames since this refresh.
    s.fpsSum = 0;
    s.fpsCount = 0;
}

// The runtime is looked up once and kept until stop() clears it, so the module must be stopped
// before that runtime is destroyed.
bool haveRuntime() {
    if (!state().rt) state().rt = engine::Runtime::current();
    if (!state().rt) engine::console("debug: no runtime to draw on");
    return state().rt != nullptr;
}

}  // namespace

void print(const std::string& message) {
    engine::console("~~~!!!~~~Error: " + message + "~~~!!!~~~");
}

void enableFullDebugging() {
    trackMemory(5);
    trackFPS(5);
    // Set even when the overlays were refused, for the flag does not depend on them.
    state().debugging = true;
}

void enableDebugDrawing() {
    state().debugging = true;
}

bool isDebugging() {
    return state().debugging;
}

void trackMemory(double seconds) {
    State& s = state();
    if (s.memTracking) {
        print("already tracking memory");
        return;
    }
    if (!haveRuntime()) return;
    s.memTracking = true;
    s.memTimer = s.rt->performWithDelay(
        seconds * 1000, [](const engine::TimerEvent&) { refreshMemory(); }, 0);
}

void trackFPS(double seconds) {
    State& s = state();
    if (s.fpsTracking) {
        print("already tracking framerate");
        return;
    }
    if (!haveRuntime()) return;
    s.fpsTracking = true;
    // The first frame is measured from this moment; left at 0, it would count all the time on the
    // runtime's clock as one very long frame.
    s.prevFrameTime = s.rt->now();
    s.fpsFrame = s.rt->addEnterFrame([](const engine::FrameEvent& e) {
        State& st = state();
        uint64_t ms = e.time - st.prevFrameTime;
        st.prevFrameTime = e.time;
        // A frame in the same millisecond as the last has no rate to add.
        if (ms == 0) return;
        // Each frame adds its own rate: frames of 20 ms and 10 ms add 50 and 100, which average to
        // 75.
        st.fpsSum += 1000.0 / double(ms);
        ++st.fpsCount;
    });
    s.fpsTimer = s.rt->performWithDelay(
        seconds * 1000, [](const engine::TimerEvent&) { refreshFps(); }, 0);
}

void showVersion(const std::optional<std::string>& version, std::optional<double> size) {
    State& s = state();
    if (s.versionShown) {
        engine::console("Already showing version");
        return;
    }
    // The runtime is asked for last, so its console line appears only when there was a version to
    // show. A refusal here leaves versionShown false and a later call may still succeed.
    if (!version || !size || !haveRuntime()) return;
    s.versionShown = true;
    s.versionText = engine::newText(&s.rt->stage(), "Version: " + *version, 0, 0,
                                    engine::kSystemFontBold, *size);
    s.versionText->setReferencePoint(engine::ReferencePoint::TopRight);
    s.versionText->x = s.rt->contentWidth();
    s.versionText->y = 0;
    // Repeated each frame because objects added or raised later would otherwise cover the label.
    s.versionFrame = s.rt->addEnterFrame([](const engine::FrameEvent&) {
        if (state().versionText) state().versionText->toFront();
    });
}

void printTable(const nlohmann::json& table, const std::string& indent) {
    // Decoded JSON holds no cycles, so every table is seen once.
    for (auto it = table.begin(); it != table.end(); ++it) {
        // A JSON iterator has a key only in an object and a distance only in an array, so each
        // kind needs its own branch. Array entries are numbered from 1.
        std::string key = table.is_object() ? it.key() : std::to_string(it - table.begin() + 1);
        if (it->is_structured()) {
            engine::console(indent + "\t" + key);
            printTable(*it, indent + "\t");
        } else {
            // Strings are printed as they are, since dump() would put quotes round them.
            engine::console(indent + "\t" + key + "\t" +
                            (it->is_string() ? it->get<std::string>() : it->dump()));
        }
    }
}

void stop() {
    State& s = state();
    if (s.rt) {
        s.rt->cancelTimer(s.memTimer);
        s.rt->cancelTimer(s.fpsTimer);
        s.rt->removeEnterFrame(s.fpsFrame);
        s.rt->removeEnterFrame(s.versionFrame);
    }
    for (auto* label : {&s.memText, &s.fpsText, &s.versionText})
        if (*label) (*label)->removeSelf();
    // Also clears the debugging flag and the runtime pointer, so that tracking can start afresh on
    // another runtime.
    s = State{};
}

}  // namespace debug
