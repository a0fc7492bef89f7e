// Webs, gusts and waterfalls: areas that act on the squire while he is inside them.
#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "game/behavior/animation.h"
#include "game/behavior/obstacles.h"
#include "game/behavior/player.h"
#include "game/constants.h"

namespace game::obstacles {

namespace {

using namespace detail;

// Makes webs, gusts and waterfalls act on the squire between the "began" and "ended" events of his
// contact. A web does its work in the collision handler, slowing him and marking his hazard state.
// Gusts and waterfalls share DirectionalState and setUpGust: their handler just switches
// dir_enabled, and directionalUpdate does the pushing, which waterfallUpdate calls after moving
// its waves. Each init starts listening for collisions and the matching clean-up stops it.
constexpr const char* kRoundWeb = "art/obstacles/round_web_sprite_sheet";

// --- web ---

void webCollision(GameObject& obj, const PhysicsEvent& e) {
    GameObject* sq = squireIn(obj, e);
    // A web whose record names no material counts as 0, so any break value from 0 up passes
    // through it.
    if (!sq || breaksThrough(*sq, utils::num(obj.data, "con_break_mat", 0))) return;
    auto& h = player::squire(*sq).hazards;
    if (e.phase == "began") {
        animation::playAnimation(obj, "Web_active");
        if (sq->body) {
            engine::Point v = sq->body->linearVelocity();
            // A force against his motion, in proportion to his speed: a velocity of (10, -200)
            // gives (-3, 60).
            sq->body->applyForce(-0.3 * v.x, -0.3 * v.y);
        }
        vibrate(obj);
        h.web_hit = true;
        // Each entry starts the web's clock on the squire again.
        h.web_cume = 0;
    } else if (e.phase == "ended") {
        animation::playAnimation(obj, "Web_default");
        h.web_hit = false;
        // Counted on leaving, so a web he is still held in is not in the total yet.
        ++player::squire(*sq).webbed;
    }
}

void webInit(GameObject& obj) {
    auto& s = obj.state<WebState>();
    s.listener = listen(obj, webCollision);
    if (utils::str(obj.data, "sprite") == kRoundWeb) {
        // Just the round web is drawn at double size; its offsets are written to the record, not
        // applied here.
        obj.group->xScale = obj.group->yScale = 2;
        obj.data["offset_x"] = -62;
        obj.data["offset_y"] = -65;
    }
}

void webCleanUp(GameObject& obj) {
    unlisten(obj, obj.state<WebState>().listener);
}

// --- gusts ---

void push(GameObject& obj, DirectionalState& s, double multiplier) {
    auto sq = obj.player.lock();
    if (!sq || !sq->body) return;
    // The squire's own wind_force scales the push, so the same gust moves him more or less as that
    // changes.
    double f = player::squire(*sq).wind_force * multiplier;
    sq->body->applyLinearImpulse(s.dir_x * f, s.dir_y * f);
}

void directionalCollision(GameObject& obj, const PhysicsEvent& e) {
    if (!squireIn(obj, e)) return;
    auto& s = obj.state<DirectionalState>();
    if (e.phase == "began") {
        s.dir_enabled = true;
    } else if (e.phase == "ended") {
        s.dir_enabled = false;
        // Cleared on leaving, so that the next entry starts with the boosted push again.
        s.dir_cume.reset();
    }
}

DirectionalState& setUpGust(GameObject& obj) {
    auto& s = obj.state<DirectionalState>();
    const auto& c = constants::get();
    // The 90 degrees are taken off so that rotation 0 blows up: the angle is then -90, giving (0,
    // -DIRECTIONAL_POWER). A rotation of 90 blows right.
    double a = (obj.group->rotation - 90) * std::numbers::pi / 180;
    s.dir_x = c.DIRECTIONAL_POWER * std::cos(a);
    s.dir_y = c.DIRECTIONAL_POWER * std::sin(a);
    s.dir_duration = c.DIRECTIONAL_DURATION;
    s.dir_boost = c.DIRECTIONAL_BOOST;
    s.dir_enabled = false;
    s.dir_cume.reset();
    s.listener = listen(obj, directionalCollision);
    return s;
}

void directionalInit(GameObject& obj) {
    auto& s = setUpGust(obj);
    s.image = engine::newImage(obj.group.get(), "art/obstacles/dragon_wind.png");
    if (s.image) {
        s.image->x = 0;
        s.image->y = 10;
        s.image->yScale = 0.5;
        // Turned past 90 degrees, the picture is mirrored.
        s.image->xScale = obj.group->rotation > 90 ? -0.5 : 0.5;
    }
}

void directionalUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<DirectionalState>();
    if (!s.dir_enabled) return;
    // The first frame inside gives one push of dir_boost strength; after it come plain pushes at
    // intervals.
    if (!s.dir_cume) {
        push(obj, s, s.dir_boost);
        s.dir_cume = 0;
        return;
    }
    *s.dir_cume += dt;
    // The time over is dropped: with a duration of 100 and frames of 40 ms the sums are 40, 80 and
    // 120, so the push comes in the third frame and counting restarts at 0.
    if (*s.dir_cume > s.dir_duration) {
        push(obj, s, 1);
        s.dir_cume = 0;
    }
}

void directionalCleanUp(GameObject& obj) {
    auto& s = obj.state<DirectionalState>();
    unlisten(obj, s.listener);
    if (s.image) s.image->removeSelf();
    s.image.reset();
}

// --- waterfalls ---

double heightOf(GameObject& obj) {
    // The bounds include the group's scale, so it is divided out to get a height in the group's
    // own units: 300 at a yScale of 1.5 or -1.5 is 200. The tiny minimum prevents a division by
    // zero.
    return obj.group->contentBounds().height() / std::max(std::abs(obj.group->yScale), 1e-9);
}

void waterfallInit(GameObject& obj) {
    auto& s = setUpGust(obj);
    engine::Group* g = obj.group.get();
    if (auto garden = engine::newImage(g, "art/obstacles/dragon_wind_garden.png")) {
        garden->x = -5;
        garden->y = heightOf(obj) / 2;
    }
    auto drain = engine::newImage(g, "art/obstacles/drain.png");
    if (drain) {
        drain->yScale = -1;
        drain->x = 0;
    }
    s.splashFactory =
        std::make_unique<engine::SpriteFactory>("art/obstacles/small_splash_sprite_sheet");
    s.splash = s.splashFactory->newSprite(g);
    if (s.splash) {
        s.splash->xScale = s.splash->yScale = -2;
        s.splash->x = -5;
        s.splash->y = -heightOf(obj) / 2 + 35;
        s.splash->play("waterfall_bottom_small");
        // Placed from the splash before that moves its last 5 down: with the splash at -100 and a
        // drain 40 high, the drain goes to -130 and the splash ends at -95.
        if (drain) drain->y = s.splash->y - drain->height() + 10;
        s.splash->y += 5;
    }
    // Measured again, now that the garden, drain and splash are in the group.
    double h = heightOf(obj);
    engine::DisplayPtr* waves[] = {&s.wave, &s.wave2, &s.wave3, &s.wave4};
    const double ys[] = {h, h / 2, h / 3, h / 4};
    for (int i = 0; i < 4; ++i) {
        auto w = engine::newImage(g, "art/obstacles/small_wave.png");
        // A wave that fails to load leaves its slot null, which the update skips.
        if (!w) continue;
        w->xScale = w->yScale = -1;
        w->x = 0;
        w->y = ys[i];
        *waves[i] = w;
    }
}

void waterfallUpdate(GameObject& obj, double dt) {
    auto& s = obj.state<DirectionalState>();
    if (s.splash) s.splash->play();
    double h = heightOf(obj);
    for (auto* w : {&s.wave, &s.wave2, &s.wave3, &s.wave4}) {
        if (!*w) continue;
        (*w)->y -= 6;
        // The waves climb 6 a frame whatever dt is, and wrap around: with h at 600, one that gets
        // above -260 goes back down to 240.
        if ((*w)->y < -h / 2 + 40) (*w)->y = h / 2 - 60;
    }
    directionalUpdate(obj, dt);
}

void waterfallCleanUp(GameObject& obj) {
    auto& s = obj.state<DirectionalState>();
    unlisten(obj, s.listener);
    // The sprite goes before the factory that made it.
    if (s.splash) s.splash->removeSelf();
    s.splash.reset();
    if (s.splashFactory) s.splashFactory->dispose();
    s.splashFactory.reset();
}

}  // namespace

const Behavior web{.init = webInit, .cleanUp = webCleanUp};
const Behavior directional{
    .init = directionalInit, .update = directionalUpdate, .cleanUp = directionalCleanUp};
const Behavior waterfall{
    .init = waterfallInit, .update = waterfallUpdate, .cleanUp = waterfallCleanUp};

}  // namespace game::obstacles
