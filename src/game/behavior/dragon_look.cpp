/*
 * Builds the dragon's picture out of image groups and glow rectangles and moves its parts.
 * buildLook must run first, since it fills the pointers in the Dragon state that head and animate
 * use. Parts are drawn in the order they stand in their group, back to front, so moving an
 * insertion changes what covers what. animate advances separate clocks in that state for the head,
 * arm, body and wings.
 */
#include "game/behavior/dragon_look.h"

#include <cmath>
#include <numbers>

#include "config.h"
#include "engine/runtime.h"
#include "engine/sprite_descriptor.h"
#include "game/game_object.h"

namespace game::dragon {

namespace {

engine::GroupPtr imageGroup(engine::Group* parent, const std::string& path) {
    auto g = engine::newGroup(parent);
    engine::newImage(g.get(), path);
    return g;
}

engine::DisplayPtr addGlow(Dragon& d, double h, bool bottom, double y, engine::Color from,
                           std::optional<engine::Color> to) {
    // With bottom set, y is the lower edge: an h of 600 and a y of 300 cover -300 to 300.
    // Otherwise the rectangle hangs down from y.
    auto r = engine::newRect(d.dragonGrp.get(), -1000, bottom ? y - h : y, 2000, h);
    r->blendMode = engine::BlendMode::Add;
    r->setFillColor(from);
    // "up" gradients run from the bottom colour to the top one.
    if (to) r->gradient = bottom ? std::pair{*to, from} : std::pair{from, *to};
    return r;
}

}  // namespace

void buildLook(GameObject& obj, Dragon& d) {
    if (obj.disp) obj.disp->isVisible = false;
    d.dragonGrp = engine::newGroup();
    using engine::Color;

    // Made without a parent because its width is needed to place the wings, yet it has to enter
    // the group after them to be drawn in front.
    d.body = imageGroup(nullptr, "art/dragon/dragon_body.png");
    double bodyW = d.body->width();
    // The wings hang from their top-right corners (the mirrored one's shows on its left), so
    // that they flap about the shoulders.
    d.leftWing = imageGroup(d.dragonGrp.get(), "art/dragon/dragon_wing.png");
    d.leftWing->setReferencePoint(engine::ReferencePoint::TopRight);
    d.leftWing->x = -0.25 * bodyW;
    d.leftWing->y = 100;
    d.rightWing = imageGroup(d.dragonGrp.get(), "art/dragon/dragon_wing.png");
    d.rightWing->xScale = -1;
    d.rightWing->setReferencePoint(engine::ReferencePoint::TopRight);
    d.rightWing->x = 0.25 * bodyW;
    d.rightWing->y = 100;
    d.dragonGrp->insert(d.body);
    d.body->y = 150;

    d.headGroup = engine::newGroup(d.dragonGrp.get());
    d.headGroup->x = 45;
    d.headGroup->y = 30;
    d.headIdle = engine::newImage(d.headGroup.get(), "art/dragon/dragon_head_idle.png");
    d.headAttackFactory = std::make_unique<engine::SpriteFactory>("art.dragon.dragon_head");
    d.headAttack = d.headAttackFactory->newSprite(d.headGroup.get());
    d.headAttack->x -= 20;
    d.headAttack->y -= 25;
    d.headAttack->isVisible = false;
    d.headHurt = engine::newImage(d.headGroup.get(), "art/dragon/dragon_head_hurt.png");
    d.headHurt->isVisible = false;

    d.arm = imageGroup(d.dragonGrp.get(), "art/dragon/dragon_arm.png");
    d.arm->x = 150;
    d.arm->y = 80;
    // The parts alone place the group; the glows go in after.
    d.dragonGrp->y = d.dragonGrp->height() / 2 - 85;

    // The glows behind the dragon, back to front.
    const engine::DisplayPtr behind[] = {
        addGlow(d, 355, false, 300, Color::rgb(255, 0, 0, 100), std::nullopt),
        addGlow(d, 355, false, 300, Color::rgb(230, 230, 50, 120), std::nullopt),
        addGlow(d, 3000, true, 300, Color::rgb(255, 0, 0, 100), Color::rgb(0, 0, 0, 0)),
        addGlow(d, 600, true, 300, Color::rgb(230, 230, 50, 120), Color::rgb(0, 0, 0, 0)),
    };
    // Rising places from 1 put these under the parts already in the group and keep their own
    // order; the two glows added next stay on top.
    for (int i = 0; i < 4; ++i) d.dragonGrp->insert(i + 1, behind[i]);
    addGlow(d, 250, true, 355, Color::rgb(250, 100, 30, 255), Color::rgb(0, 0, 0, 0));
    addGlow(d, 400, false, 355, Color::rgb(250, 100, 30, 255), Color::rgb(0, 0, 0, 255));

    // Added before dragonGrp, so the impact is drawn behind the dragon.
    d.splosion = imageGroup(obj.group.get(), "art/dragon/dragon_impact.png");
    d.splosion->xScale = d.splosion->yScale = 2;
    d.splosion->x = config::content().width / 2;
    d.splosion->isVisible = false;

    obj.group->insert(d.dragonGrp);
    d.dragonGrp->y -= 50;
}

engine::DisplayObject* head(Dragon& d, int mode) {
    switch (mode) {
        case idle:
            return d.headIdle.get();
        case chomp:
            return d.headAttack.get();
        case hurt:
            return d.headHurt.get();
    }
    return nullptr;
}

namespace {

// One step of a there-and-back animation clock: -1 in its first 200 ms, +1 in the next 200,
// 0 when it starts over.
int swing(double& clock, double dt) {
    // Steps of 16 ms give -1 twelve times, up to 192, then +1 twelve times, up to 384, and 0 at
    // 400. The sign is not scaled by dt, so the reach of a swing depends on the number of frames.
    clock += dt;
    if (clock < 200) return -1;
    if (clock < 400) return 1;
    clock = 0;
    return 0;
}

}  // namespace

void animate(Dragon& d, double dt) {
    int h = swing(d.head_ani_dt, dt);
    // The 0 step puts the part back to rest, so halves of uneven length do not add up to a drift.
    d.headGroup->rotation = h ? d.headGroup->rotation + 0.15 * h : 0;
    int a = swing(d.arm_ani_dt, dt);
    if (a) {
        d.arm->x -= 0.2 * a;
        d.arm->y += 0.8 * a;
    } else {
        // This is the rest place set in buildLook; the two must agree or the arm jumps after its
        // first swing.
        d.arm->x = 150;
        d.arm->y = 80;
    }
    int b = swing(d.body_ani_dt, dt);
    d.body->rotation = b ? d.body->rotation - 0.1 * b : 0;
    d.wing_dt += dt;
    // wv runs from 0 to -50 at 250 ms and back to 0 at 500, so the left wing turns from 25 to -25
    // and back while the right one mirrors it.
    double wv = 25 * (std::cos(std::numbers::pi * d.wing_dt / 250) - 1);
    d.leftWing->rotation = 25 + wv;
    d.rightWing->rotation = -25 - wv;
    if (d.wing_dt >= 500) d.wing_dt = 0;
}

}  // namespace game::dragon
