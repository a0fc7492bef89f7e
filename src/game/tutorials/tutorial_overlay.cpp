/*
 * Makes the animated hints that lie on lesson cards. newOverlay picks a maker from a table by name
 * and returns a fresh overlay; its init puts pictures into the caller's group, and update then
 * moves them by adding up the milliseconds it is given. Overlays keep their own clocks and do not
 * read the world again after init. Init must come before update, since several overlays use their
 * pictures there without a null check. Those that circle an object or tap a holder log a line and
 * show nothing when it is missing.
 */
#include "game/tutorials/tutorial_overlay.h"

#include <cmath>
#include <functional>
#include <map>

#include "common/translations.h"
#include "config.h"
#include "engine/log.h"
#include "game/behavior/squire_hud_state.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game::tutorials {

// One cycle lasts 1250 ms: lifted for 500 while shrinking to normal size, pressed for 250, lifted
// for 500 while growing again. With amplitude 0.5 the finger goes from 1.5 to 1 and back to 1.5.
// Time beyond 1250 is dropped, not carried into the next cycle.
void TapCycle::update(double dt) {
    t += dt;
    // One finger picture shows at a time, and either pointer may be null.
    auto show = [this](bool fingerUp) {
        if (finger) finger->isVisible = fingerUp;
        if (pressed) pressed->isVisible = !fingerUp;
    };
    // Takes the negative x scale, which keeps the finger mirrored; y gets the opposite sign so
    // that the picture stays upright and in proportion.
    auto scale = [this](double xs) {
        if (!finger) return;
        finger->xScale = xs;
        finger->yScale = -xs;
    };
    if (t < 500) {
        show(true);
        // At t = 250 with amplitude 0.5 this is -1.5 + 0.25 = -1.25.
        scale(-(1 + amplitude) + amplitude * t / 500);
    } else if (t < 750) {
        show(false);
    } else if (t < 1250) {
        show(true);
        scale(-1 - amplitude * (t - 750) / 500);
    } else {
        t = 0;  // the fingers stay as they are until the next update
    }
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFinger = "art/tutorials/tut_finger.png";
constexpr const char* kPressed = "art/tutorials/tut_finger_active.png";
constexpr const char* kRing = "art/tutorials/tut_circle.png";
constexpr const char* kArrow = "art/tutorials/tut_pointer_long.png";

double W() {
    return config::content().width;
}
double H() {
    return config::content().height;
}

// A breath of 1600 ms.
double pulse(double t) {
    // Runs between 0.2 and 1: 0.6 at 0 ms, 1 at 400, 0.2 at 1200, so what breathes never vanishes
    // altogether.
    return 0.6 + 0.4 * std::sin(kPi * t / 800);
}

engine::DisplayPtr image(engine::Group& g, const std::string& path, double x, double y,
                         double rotation = 0) {
    auto im = engine::newImage(&g, path);
    im->x = x;
    im->y = y;
    im->rotation = rotation;
    return im;
}

// The finger and the pressing finger of a tap cycle, both mirrored, at one place.
void tapFingers(TapCycle& tap, engine::Group& g, double x, double y, double rotation) {
    // The cycle starts lifted. Both pictures share one place and angle, so swapping their
    // visibility reads as a press.
    tap.t = 0;
    tap.finger = image(g, kFinger, x, y, rotation);
    tap.pressed = image(g, kPressed, x, y, rotation);
    tap.finger->xScale = tap.pressed->xScale = -1;
    tap.pressed->isVisible = false;
}

// For a card without a drawn hint. It is a real overlay, unlike the null that newOverlay returns
// for an unknown name.
class Blank : public TutorialOverlay {
  public:
    void init(World* w, GameObject* squire, engine::Group&) override {
        game_ = w;
        player_ = squire;
    }
    void update(double) override {}
};

// A ring that spins and breathes around a thing of the world, where it stands on screen when
// the card opens (the world is paused under the card).
class RingOnObject : public TutorialOverlay {
  public:
    // Finds the object; null when the world has none.
    using Finder = std::function<ObjectPtr(const World&)>;
    RingOnObject(Finder find, double lower) : find_(std::move(find)), lower_(lower) {}
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        t_ = 0;
        // The search happens once, here. Without an object the ring is dropped, and update then
        // only advances its clock.
        ObjectPtr obj = w ? find_(*w) : nullptr;
        if (!obj) {
            engine::console("tutorial hint: the thing it circles is not in the level");
            ring_.reset();
            return;
        }
        engine::Bounds b = obj->group->contentBounds();
        // The ring goes to the middle of what is drawn. An object with empty bounds falls back to
        // its world position less the scroll: x 500 with world_x 200 gives 300.
        double x = b.empty ? obj->x() - w->world_x : (b.xMin + b.xMax) / 2;
        double y = b.empty ? obj->y() - w->world_y : (b.yMin + b.yMax) / 2;
        ring_ = image(g, kRing, x, y + lower_);
    }
    void update(double dt) override {
        t_ += dt;
        if (!ring_) return;
        // 0.1 degrees per ms is a full turn in 3.6 seconds.
        ring_->rotation += 0.1 * dt;
        ring_->alpha = pulse(t_);
    }

  private:
    Finder find_;
    double lower_;
    double t_ = 0;
    engine::DisplayPtr ring_;
};

// The name is captured by value because the finder outlives this call: it stays in newOverlay's
// static table.
RingOnObject::Finder named(std::string name) {
    return [name](const World& w) { return w.findObject(name); };
}

// The rune pickup factory numbers its pickups after "rune_pickup"; the first one in the level.
ObjectPtr firstRunePickup(const World& w) {
    // rfind with position 0 tests only the start of the name. Null and dead entries are passed
    // over, so a pickup already used up is not circled.
    for (const auto& [name, obj] : w.namedObjects)
        if (name.rfind("rune_pickup", 0) == 0 && obj && !obj->dead()) return obj;
    return nullptr;
}

// The long arrow, breathing; the manabar's also bobs beside the mana bar.
class Arrow : public TutorialOverlay {
  public:
    using Place = std::function<engine::Point(const engine::DisplayObject& arrow)>;
    Arrow(double rotation, Place place, bool bob = false)
        : rotation_(rotation), place_(std::move(place)), bob_(bob) {}
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        t_ = 0;
        arrow_ = image(g, kArrow, 0, 0, rotation_);
        // The arrow is made at (0, 0) first because some places are worked out from its height.
        home_ = place_(*arrow_);
        arrow_->x = home_.x;
        arrow_->y = home_.y;
    }
    void update(double dt) override {
        t_ += dt;
        arrow_->alpha = pulse(t_);
        if (bob_) {
            // Offsets are taken from home_, not from the last position, so the bob cannot drift.
            // Both axes share a 3000 ms period and so move along one slanted line: (+10, +5) at
            // 750 ms, (-10, -5) at 2250.
            arrow_->x = home_.x + 10 * std::sin(kPi * t_ / 1500);
            arrow_->y = home_.y + 5 * std::sin(kPi * t_ / 1500);
        }
    }

  private:
    double rotation_;
    Place place_;
    bool bob_;
    double t_ = 0;
    engine::Point home_;
    engine::DisplayPtr arrow_;
};

// Steering: a ring on the side of the squire a finger must touch, and a finger tapping in it.
class Steer : public TutorialOverlay {
  public:
    explicit Steer(double side) : side_(side) {}
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        t_ = 0;
        // Without a squire or a world the ring still gets a place, based on 0.7 of the content
        // height.
        double screenY = squire && w ? squire->y() - w->world_y : 0.7 * H();
        if (!squire) engine::console("tutorial hint: there is no squire to steer");
        // side_ is a sign: 1 puts the ring 120 points right of the screen's middle, -1 as far to
        // the left.
        double rx = W() / 2 + side_ * 120, ry = screenY + 120;
        ring_ = image(g, kRing, rx, ry);
        // Assigning a whole new TapCycle clears what an earlier init left in it.
        tap_ = {.amplitude = 0.5};
        tapFingers(tap_, g, rx - 55, ry + 20, 0);
    }
    void update(double dt) override {
        t_ += dt;
        ring_->rotation += 0.1 * dt;
        ring_->alpha = pulse(t_);
        tap_.update(dt);
    }

  private:
    double side_;
    double t_ = 0;
    engine::DisplayPtr ring_;
    TapCycle tap_;
};

// A finger tapping on one of the squire's HUD holders.
class TapOnHolder : public TutorialOverlay {
  public:
    // The holder, and where the fingers go given the holder and the finger's height.
    using Holder = std::function<engine::GroupPtr(player::SquireHud&)>;
    TapOnHolder(Holder holder, bool rune) : holder_(std::move(holder)), rune_(rune) {}
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        tap_ = {.amplitude = 0.5};
        // The holder is asked for only when there is a squire, as hud needs one to refer to.
        const engine::GroupPtr h = squire ? holder_(player::hud(*squire)) : nullptr;
        if (!h) {
            engine::console("tutorial hint: the squire has no such holder");
            // TapCycle::update skips null fingers, so update stays harmless after this return.
            tap_.finger = tap_.pressed = nullptr;
            return;
        }
        if (!rune_) {
            tapFingers(tap_, g, h->x + 0.25 * h->width(), h->y, -170);
            return;
        }
        // The rune fingers are made at (0, 0) and placed below, since their y depends on their own
        // height.
        tapFingers(tap_, g, 0, 0, 100);
        for (auto& f : {tap_.finger, tap_.pressed}) {
            // Set before x and y, so that these place the picture's top right corner. A finger 100
            // points high ends up 60 above the holder's y.
            f->setReferencePoint(engine::ReferencePoint::TopRight);
            f->x = h->x + h->width() / 2;
            f->y = h->y - 0.6 * f->height();
        }
    }
    void update(double dt) override { tap_.update(dt); }

  private:
    Holder holder_;
    bool rune_;
    TapCycle tap_;
};

// Tap and hold, then steer: the finger lifts, presses, lifts again, then swings left and right
// around a point 250 points above it while pressing.
class Move : public TutorialOverlay {
  public:
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        auto path = image(g, "art/tutorials/tut_wind_path.png", W() / 2, 0.7 * H() + 155);
        path->alpha = 0.75;
        lifted_ = image(g, kFinger, 0.5 * W(), 0.7 * H() + 260, 45);
        lifted_->xScale = lifted_->yScale = 1.05;
        // The pressing finger sits 250 below the group's origin, so turning the group swings it
        // along an arc. At rotation 0 it is at 0.7 * H() + 10 + 250, exactly where the lifted
        // finger stands, and swapping the two makes no jump.
        pivot_ = engine::newGroup(&g);
        pivot_->x = W() / 2;
        pivot_->y = 0.7 * H() + 10;
        image(*pivot_, kPressed, 0, 250, 45);
        animState = "start";
        liftCume = holdCume = sweepCume = 0;
    }
    // One state runs per update, and time left over at a change is not passed on. A round is 400
    // lifted, 700 pressed, 700 lifted and 2800 of sweeps, 4600 ms plus the frames lost at changes.
    void update(double dt) override {
        if (animState == "start") {
            lifted_->isVisible = true;
            pivot_->isVisible = false;
            pivot_->rotation = 0;
            liftCume = 0;
            animState = "liftCenter";
        } else if (animState == "liftCenter") {
            liftCume += dt;
            if (liftCume >= liftDuration) {
                pressing(true);
                holdCume = 0;
                animState = "hold";
            }
        } else if (animState == "hold") {
            holdCume += dt;
            if (holdCume >= holdDuration) {
                // holdFinished counts its lifted wait with the same counter, so it must start
                // again from 0.
                holdCume = 0;
                animState = "holdFinished";
            }
        } else if (animState == "holdFinished") {
            pressing(false);
            holdCume += dt;
            if (holdCume >= holdDuration) {
                pressing(true);
                sweepCume = 0;
                animState = "sweepLeft";
            }
        } else if (animState == "sweepLeft") {
            // The three sweeps join up, 0 to 45, 45 to -45 and -45 to 0, at one speed: 45 degrees
            // in 700 ms, 90 in 1400.
            sweep(dt, 0, 45, sweepLeftDuration, "sweepRight");
        } else if (animState == "sweepRight") {
            sweep(dt, 45, -90, sweepRightDuration, "sweepHome");
        } else if (animState == "sweepHome") {
            sweep(dt, -45, 45, sweepLeftDuration, "start");
        }
    }

    // Must hold one of the names tested in update; with any other text no branch runs and the
    // finger stands still.
    std::string animState;
    double liftDuration = 400, holdDuration = 700, sweepLeftDuration = 700,
           sweepRightDuration = 1400;
    double liftCume = 0, holdCume = 0, sweepCume = 0;

  private:
    void pressing(bool on) {
        lifted_->isVisible = !on;
        pivot_->isVisible = on;
    }
    // The rotation comes from the clock unclamped: it may pass its end by one frame's worth.
    void sweep(double dt, double from, double by, double duration, const char* next) {
        sweepCume += dt;
        // Halfway through the first sweep, at 350 ms, this is 22.5 degrees. Each sweep starts from
        // its own fixed angle, so overshoot does not add up from one to the next.
        pivot_->rotation = from + by * sweepCume / duration;
        if (sweepCume >= duration) {
            sweepCume = 0;
            animState = next;
        }
    }
    engine::DisplayPtr lifted_;
    engine::GroupPtr pivot_;
};

// The upward swipe: the finger presses, lifts, presses again and strokes 350 points up,
// speeding up, then fades.
class Swipe : public TutorialOverlay {
  public:
    void init(World* w, GameObject* squire, engine::Group& g) override {
        game_ = w;
        player_ = squire;
        auto arrow = image(g, kArrow, 0.5 * W(), 0.55 * H());
        arrow->alpha = 0.5;
        pressed_ = image(g, kPressed, 0.5 * W() + 55, 0.8 * H());
        lifted_ = image(g, kFinger, 0.5 * W() + 55, 0.8 * H());
        lifted_->xScale = lifted_->yScale = 1.15;
        // Visibility is left to the first update, whose start state shows the pressing finger and
        // hides the lifted one.
        animState = "start";
        downCume = upCume = swipeCume = 0;
    }
    void update(double dt) override {
        if (animState == "start") {
            // The last stroke left the finger high up and clear, so place and alpha are both put
            // back before it shows again.
            pressed_->y = 0.8 * H();
            pressed_->alpha = 1;
            show(true);
            downCume = 0;
            animState = "holdDown";
        } else if (animState == "holdDown") {
            downCume += dt;
            if (downCume >= kDown) {
                show(false);
                upCume = 0;
                animState = "holdUp";
            }
        } else if (animState == "holdUp") {
            upCume += dt;
            if (upCume >= kUp) {
                show(true);
                swipeCume = 0;
                animState = "swipe";
            }
        } else if (animState == "swipe") {
            swipeCume += dt;
            if (swipeCume < kStroke) {
                double k = swipeCume / kStroke;
                pressed_->alpha = 1;
                // The square makes the stroke speed up: after 125 of its 250 ms the finger has
                // risen only 87.5 of the 350 points.
                pressed_->y = 0.8 * H() - 350 * k * k;
            } else if (swipeCume < 1000) {
                // The fade takes 500 ms from the stroke's end: alpha is 0.5 at 500 ms and 0 at
                // 750. The max holds it at 0 until the round restarts at 1000.
                pressed_->alpha = std::max(0.0, 1 - (swipeCume - kStroke) / 500);
            } else {
                swipeCume = 0;
                animState = "start";
            }
        }
    }

    std::string animState;
    double downCume = 0, upCume = 0, swipeCume = 0;
    engine::DisplayPtr pressed_, lifted_;

  private:
    static constexpr double kDown = 500, kUp = 400, kStroke = 250;
    void show(bool pressing) {
        pressed_->isVisible = pressing;
        lifted_->isVisible = !pressing;
    }
};

// The weapon tap with a picture of the word beside it. The fingers stand as in TapOnHolder's
// weapon case, but swell only to 1.2 times their size.
class WeaponUseHint : public TutorialOverlay {
  public:
    void init(World* w, GameObject* squire, engine::Group& group) override {
        game_ = w;
        player_ = squire;
        tap_ = {.amplitude = 0.2};
        const engine::GroupPtr holder = squire ? player::hud(*squire).weapon_ui : nullptr;
        if (!holder) {
            engine::console("weapon hint: the squire has no weapon holder");
            return;
        }
        double x = holder->x, y = holder->y, width = holder->width(), height = holder->height();
        // The label is a picture, so it cannot go through the text table: "en" has its own, and
        // every other language gets the one in the chinese folder.
        bool english = translations::table().language() == "en";
        auto label = engine::newImage(
            &group, english ? "art/tutorials/tut_tap.png" : "art/tutorials/chinese/tut_tap.png");
        // Set before x and y, so the label's lower left corner lands 30 left of the holder's x and
        // half its height above its y.
        label->setReferencePoint(engine::ReferencePoint::BottomLeft);
        label->x = x - 30;
        label->y = y - height / 2;
        auto finger = [&](const char* path) {
            auto f = engine::newImage(&group, path);
            f->rotation = -170;
            f->x = x + 0.25 * width;
            f->y = y;
            f->xScale = -1;
            return f;
        };
        tap_.finger = finger("art/tutorials/tut_finger.png");
        tap_.pressed = finger("art/tutorials/tut_finger_active.png");
        tap_.pressed->isVisible = false;
    }
    void update(double dt) override { tap_.update(dt); }

  private:
    TapCycle tap_;
};

}  // namespace

// Gives other code this hint without a name lookup, as the class itself is local to this file.
std::unique_ptr<TutorialOverlay> newWeaponUseHint() {
    return std::make_unique<WeaponUseHint>();
}

// Returns a new overlay on each call, not yet initialised, or null when the name is not in the
// table.
std::unique_ptr<TutorialOverlay> newOverlay(const std::string& name) {
    using Make = std::function<std::unique_ptr<TutorialOverlay>()>;
    auto arrow = [](double rotation, std::function<engine::Point(const engine::DisplayObject&)> at,
                    bool bob = false) -> Make {
        // Everything is captured by value: the maker stays in the static table after these locals
        // are gone.
        return [=] { return std::make_unique<Arrow>(rotation, at, bob); };
    };
    auto fixed = [](double x, double y) {
        return [=](const engine::DisplayObject&) { return engine::Point{x, y}; };
    };
    auto ring = [](RingOnObject::Finder find, double lower) -> Make {
        return [=] { return std::make_unique<RingOnObject>(find, lower); };
    };
    // The holder is read from the HUD when the overlay's init runs, not when the table is built.
    auto weaponUi = [](player::SquireHud& h) { return h.weapon_ui; };
    auto runeUi = [](player::SquireHud& h) { return h.runep_ui; };
    // Built on the first call and kept; it holds makers, not overlays, so no two cards share a
    // clock or pictures.
    static const std::map<std::string, Make> kOverlays = {
        {"blank", [] { return std::make_unique<Blank>(); }},
        {"move", [] { return std::make_unique<Move>(); }},
        {"swipe", [] { return std::make_unique<Swipe>(); }},
        {"cage", ring(named("bonus_cage_0"), 0)},
        {"magic", ring(named("magic_refill_0"), 0)},
        {"rune_pickup", ring(firstRunePickup, 25)},
        {"escapeDragon", arrow(-65,
                               [](const engine::DisplayObject& a) {
                                   return engine::Point{0.3 * W(), a.height()};
                               })},
        {"weaponGlow", arrow(-155, fixed(0.35 * W(), 0.6 * H()))},
        {"raceFrom", arrow(-125, fixed(0.25 * W(), 0.47 * H()))},
        {"raceTo", arrow(-45,
                         [](const engine::DisplayObject& a) {
                             return engine::Point{0.25 * W(), a.height() / 2};
                         })},
        {"manabar", arrow(110, fixed(0.7 * W(), 0.48 * H()), true)},
        {"moveLt", [] { return std::make_unique<Steer>(1); }},
        {"moveRt", [] { return std::make_unique<Steer>(-1); }},
        {"weapon_use", [=] { return std::make_unique<TapOnHolder>(weaponUi, false); }},
        {"rune_use", [=] { return std::make_unique<TapOnHolder>(runeUi, true); }},
        {"weapon_use_hint", [] { return newWeaponUseHint(); }},
    };
    std::string key = name;
    // Only the part after the last dot counts: "tutorials.cage" finds "cage", and a name without a
    // dot is used whole.
    if (auto dot = key.rfind('.'); dot != std::string::npos) key = key.substr(dot + 1);
    auto it = kOverlays.find(key);
    if (it == kOverlays.end()) return nullptr;
    return it->second();
}

}  // namespace game::tutorials
