/*
 * Plays a scripted slide show on the stage. The player's constructor builds each frame and its
 * layers up front, hidden, so playing them is just a matter of advancing time. An update shows the
 * current frame and passes the seconds to it, and the frame passes them on to its layers; when its
 * time runs out the player steps to the next one. Once the index is past the last frame, the next
 * update or tap writes returnState and changes scene. Frames and layers are siblings on the stage,
 * so each has to be hidden and removed by itself.
 */
#include "ui/cinematic.h"

#include <algorithm>

#include "common/shared_state.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/content.h"
#include "game/services.h"

namespace ui::cinematic {

namespace {

using nlohmann::json;

// A missing or non-numeric entry gives the fallback. The find call on a value that is not an
// object yields end(), so a malformed frame reads as 0 and does not throw.
double num(const json& j, const char* key, double fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// The pointer returned points into j, so j has to outlive it.
const json* objectAt(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

// Turns the script's start and stop values into speeds per second, so that update only has to add.
// With x going from 0 to 100 in a frame of 4 seconds, dx is 25.
LayerObject::LayerObject(const json& layer, double frameLife) {
    std::string img = layer.is_object() ? layer.value("img", "") : "";
    image = engine::newImage(this, "art/cinematics/" + img);
    life = frameLife;
    // Declared here because start may point to it until the end of the constructor.
    const json empty = json::object();
    const json* start = objectAt(layer, "pos_start");
    if (!start) start = &empty;
    x = num(*start, "x");
    y = num(*start, "y");
    xScale = yScale = num(*start, "scale", 1);
    // A frame with no length has nothing to move over: its layers stay where they start.
    if (const json* stop = objectAt(layer, "pos_stop"); stop && life > 0) {
        moves = true;
        dx = (num(*stop, "x") - x) / life;
        dy = (num(*stop, "y") - y) / life;
        ds = (num(*stop, "scale", 1) - xScale) / life;
    }
    if (const json* fade = objectAt(layer, "fadeOut")) {
        fades = true;
        fadeStart = num(*fade, "start");
        // The fade's times count from the start of the frame. A start of 2 and a stop of 4 give da
        // 0.5, so a layer at alpha 1 loses half its opacity in each of the two seconds.
        double length = num(*fade, "stop") - fadeStart;
        // A fade that starts where it stops is a cut to nothing.
        da = length > 0 ? 1 / length : 0;
    }
    isVisible = false;
}

// A layer whose time has run out returns before moving, so it rests where the previous step left
// it.
void LayerObject::update(double dt) {
    time += dt;
    if (time > life) {
        dead = true;
        return;
    }
    if (moves) {
        x += dx * dt;
        y += dy * dt;
        xScale += ds * dt;
        yScale += ds * dt;
    }
    if (fades && time > fadeStart) alpha = da > 0 ? std::max(0.0, alpha - da * dt) : 0;
}

FrameObject::FrameObject(const json& frame) {
    life = num(frame, "time");
    isVisible = false;
}

// Layers are made visible before their update and hidden again if that update ended them. Each
// layer got the frame's life and receives the same dt, so they expire in the same call as the
// frame.
void FrameObject::update(double dt) {
    for (auto& l : layers) {
        l->isVisible = true;
        l->update(dt);
        if (l->dead) l->isVisible = false;
    }
    time += dt;
    if (time > life) dead = true;
}

// Null means there is no slide show and passes quietly; any other value that is not a list is
// logged. Both leave frames empty, and the first update then hands over.
Player::Player(game::Services& services, const json& list) : services_(services) {
    if (!list.is_array()) {
        if (!list.is_null()) engine::console("slide show: the frames are not a list");
        return;
    }
    for (const json& f : list) {
        auto frame = std::make_shared<FrameObject>(f);
        services_.runtime.stage().insert(frame);
        frame->isVisible = false;
        if (auto it = f.find("layers"); f.is_object() && it != f.end() && it->is_array()) {
            for (const json& l : *it) {
                // The layer needs frame->life to work out its speeds, so the frame has to be built
                // first.
                auto layer = std::make_shared<LayerObject>(l, frame->life);
                services_.runtime.stage().insert(layer);
                frame->layers.push_back(layer);
            }
        }
        frames.push_back(frame);
    }
}

Player::~Player() {
    cleanUp();
}

// curFrame counts from 1, so with two frames the value 3 means the show is over. The hand-over
// comes one update after the last frame died.
void Player::update(double dt) {
    if (curFrame > frames.size()) {
        handOver();
        return;
    }
    auto& frame = frames[curFrame - 1];
    frame->isVisible = true;
    frame->update(dt);
    if (frame->dead) nextFrame();
}

void Player::skipFrame() {
    if (curFrame > frames.size()) {
        handOver();
        return;
    }
    auto& frame = frames[curFrame - 1];
    frame->dead = true;
    // Hiding the frame would leave its layers on the stage, as they are not its children. Pushing
    // 99 seconds through takes them past their life, so they hide themselves; this relies on less
    // than 99 seconds being left.
    frame->update(99);
    nextFrame();
}

// The caller must have checked that curFrame is within the list. The next frame appears at the
// following update, not here.
void Player::nextFrame() {
    frames[curFrame - 1]->isVisible = false;
    ++curFrame;
}

bool Player::touch(const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) skipFrame();
    return true;
}

void Player::handOver() {
    // Once: updates and taps after the last frame do not ask again.
    if (handedOver_) return;
    handedOver_ = true;
    auto* rt = &services_.runtime;
    // Set before the scene change, so that the value is in place for the scene returned to.
    services_.shared()["returnState"] = "cinematicComplete";
    std::string back = rt->scenes().previousSceneName();
    if (back.empty()) {
        engine::console("slide show: no scene to go back to");
        return;
    }
    rt->scenes().gotoScene(back, {.effect = engine::SceneEffect::CrossFade, .time = 200});
}

// Emptying the list makes a second call harmless, which matters because the destructor calls this
// again after an explicit clean-up.
void Player::cleanUp() {
    for (auto& f : frames) {
        for (auto& l : f->layers) l->removeSelf();
        f->removeSelf();
    }
    frames.clear();
}

std::unique_ptr<Player> newPlayer(game::Services& services, const json& frames) {
    return std::make_unique<Player>(services, frames);
}

// The first entry with the id and a frames key wins, and its frames are returned as a copy. Their
// type is not checked here, since the player does that.
json framesOf(const std::string& module, const std::string& id) {
    const json& script = content::load(module);
    if (script.is_array()) {
        for (const json& c : script)
            if (c.is_object() && c.value("id", "") == id && c.contains("frames"))
                return c["frames"];
    }
    engine::console("slide show: " + module + " has no cut-scene " + id);
    return json::array();
}

}  // namespace ui::cinematic
