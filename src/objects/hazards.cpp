/*
 * Builds the JSON records of the cannon, fire, magnet, axe, crossbow, pickup, waterfall, smoke and
 * weapon objects. Each factory starts from base, directly or through a helper, then adds or
 * overwrites what differs; physics turns a Phys into the nested physics block. Names take their
 * numbers from counters private to this code, which only rise and are in some cases shared by
 * several kinds. newWeapon alone can refuse, and so returns an optional.
 */
#include "objects/hazards.h"

#include "engine/log.h"

namespace objects {

using json = nlohmann::json;

namespace {

// The defaults describe a static solid body. A factory passes std::nullopt to drop a key that has
// a default; radius and gravityScale appear only when given. Designated initialisers must keep
// this field order.
struct Phys {
    const char* type = "static";
    bool sensor = false;
    std::optional<double> friction = 0, bounce = 0.5, density = 1e-07, radius;
    int category = 2, mask = 5;
    std::optional<double> gravityScale, angularDamping = 1, linearDamping = 0.5;
};

// The tests ask whether an optional holds a value, not whether it is nonzero, so the cannon ball's
// gravityScale 0 is written. Friction, bounce, density and radius go inside body; gravity scale
// and damping go beside it.
json physics(const Phys& p) {
    json body = {{"filter", {{"categoryBits", p.category}, {"maskBits", p.mask}}}};
    if (p.friction) body["friction"] = *p.friction;
    if (p.bounce) body["bounce"] = *p.bounce;
    if (p.density) body["density"] = *p.density;
    if (p.radius) body["radius"] = *p.radius;
    json out = {{"bodyType", p.type}, {"body", body}};
    if (p.sensor) out["isSensor"] = true;
    if (p.gravityScale) out["gravityScale"] = *p.gravityScale;
    if (p.angularDamping) out["angularDamping"] = *p.angularDamping;
    if (p.linearDamping) out["linearDamping"] = *p.linearDamping;
    return out;
}

// Each inner pair starts with a string, which makes nlohmann build an object and not a list of
// lists.
json bhvr(const char* type, const char* key) {
    return {{"type", type}, {"key", key}};
}

// Factories overwrite these keys afterwards, so this has to come first. layer is a double to allow
// places between whole layers, as 2.5 for the cannon's base.
json base(const std::string& name, double layer) {
    return {{"name", name},       {"xScale", 1},       {"yScale", 1},
            {"alpha", 1},         {"rotation", 0},     {"blendMode", "normal"},
            {"scroll_factor", 1}, {"isVisible", true}, {"layer", layer},
            {"start_x", 0},       {"start_y", 0},      {"bhvrs", json::array()}};
}

json rect(double w, double h, json fill, json stroke) {
    return {{"type", "rect"},         {"width", w},       {"height", h}, {"fill_color", fill},
            {"stroke_color", stroke}, {"stroke_width", 2}};
}

std::string numbered(const char* stem, int& counter) {
    return stem + std::to_string(counter++);
}

// Built while the program starts, so factories that use it must not be called from another file's
// static initialiser, which may run earlier.
const json kBlack = json::array({0, 0, 0});

// Cannon.
int barrelGuid = 0, baseGuid = 0, ballGuid = 0, explosionGuid = 0;
int fireGuid = 0;
// Shared by the field and its ring, which number in one run: mag_field0, then mag_field_ring1.
int magFieldGuid = 0;
int axeArmGuid = 0, axeHeadGuid = 0, magArmGuid = 0, magHeadGuid = 0;
int xbowGuid = 0;
int cageGuid = 0, refillGuid = 0, smokeGuid = 0, waterfallGuid = 0, weaponGuid = 0;

// The axe's and the magnet's arms differ only in name and layer. Mask 0 leaves the sensor no
// category to touch.
json swingArm(const std::string& name, double layer) {
    json r = base(name, layer);
    r["shape"] = rect(200, 10, kBlack, kBlack);
    r["physics"] = physics({.sensor = true, .category = 1, .mask = 0, .linearDamping = 0.8});
    r["bhvrs"] = {bhvr("destroyable", "destroywith"), bhvr("destroyable", "fall"),
                  bhvr("obstacles", "swinging")};
    return r;
}

json pickup(const std::string& name, double layer) {
    json r = base(name, layer);
    r["start_x"] = 400;
    r["start_y"] = -750;
    // The nullopts drop friction, bounce and both dampings, so body holds just the filter and the
    // density.
    r["physics"] = physics({.sensor = true,
                            .friction = std::nullopt,
                            .bounce = std::nullopt,
                            .density = 1,
                            .category = 1,
                            .mask = 4,
                            .angularDamping = std::nullopt,
                            .linearDamping = std::nullopt});
    return r;
}

json waterfallSprite(const char* stem, const char* anim) {
    json r = base(numbered(stem, waterfallGuid), 3);
    r["sprite"] = "art/obstacles/waterfall_sprite_sheet";
    r["default_anim"] = anim;
    r["bhvrs"] = {bhvr("animation", "sprite")};
    return r;
}

}  // namespace

json newBarrel() {
    json r = base(numbered("cbarrel", barrelGuid), 2);
    r["img"] = "art/obstacles/cannon.png";
    r["con_break_mat"] = 1;
    r["con_break_breaker"] = "player";
    // Nothing is overridden: the barrel is a static solid of category 2 with mask 5.
    r["physics"] = physics({});
    r["bhvrs"] = {bhvr("physics", "conditional_breaker"), bhvr("destroyable", "destroywith"),
                  bhvr("destroyable", "fall")};
    return r;
}

json newBase() {
    json r = base(numbered("cbase", baseGuid), 2.5);
    r["img"] = "art/obstacles/cannon_base.png";
    r["start_x"] = 90;
    r["start_y"] = -520;
    r["con_break_mat"] = 1;
    r["disappear_delay"] = 50;
    r["fade_duration"] = 200;
    r["physics"] = physics({.sensor = true});
    r["bhvrs"] = {bhvr("destroyable", "destroywith"), bhvr("destroyable", "fall"),
                  bhvr("destroyable", "disappear")};
    return r;
}

// The ball starts hidden, and gravityScale 0 keeps gravity from pulling it down. destroywith_names
// is an empty list, so at first it names no other object.
json newCannonBall() {
    json r = base(numbered("cball", ballGuid), 1.9);
    r["img"] = "art/obstacles/cannonball.png";
    r["isVisible"] = false;
    r["con_break_mat"] = 1;
    r["con_break_breaker"] = "player";
    r["destroywith_names"] = json::array();
    r["physics"] = physics({.type = "dynamic",
                            .sensor = true,
                            .friction = std::nullopt,
                            .bounce = std::nullopt,
                            .density = 1,
                            .gravityScale = 0,
                            .angularDamping = std::nullopt,
                            .linearDamping = std::nullopt});
    r["bhvrs"] = {bhvr("obstacles", "cannon_ball"), bhvr("destroyable", "destroywith"),
                  bhvr("destroyable", "disappear")};
    return r;
}

json newCannonAnimation() {
    json r = base(numbered("cannon_animation", explosionGuid), 3);
    r["img"] = "art/obstacles/cannon_explosion.png";
    r["ani_duration"] = 1500;
    r["bhvrs"] = {bhvr("animation", "splosion")};
    return r;
}

json newFireField() {
    json r = base(numbered("firefield", fireGuid), 2);
    json clear = json::array({0, 0, 0, 0});
    r["shape"] = rect(100, 60, clear, clear);
    r["isVisible"] = false;
    r["con_break_mat"] = 1;
    r["con_break_breaker"] = "player";
    r["destroywith_names"] = json::array();
    // Density is dropped, but bounce 0.5 and both dampings still come from the defaults of Phys.
    r["physics"] = physics(
        {.sensor = true, .friction = 0.5, .density = std::nullopt, .category = 2, .mask = 4});
    r["bhvrs"] = {bhvr("obstacles", "fire"), bhvr("destroyable", "disappear"),
                  bhvr("destroyable", "destroywith")};
    return r;
}

json newMagField() {
    json r = base(numbered("mag_field", magFieldGuid), 3);
    // The circle's radius and the body's radius below are both 180 and have to be changed
    // together, or the shape no longer matches the body.
    r["shape"] = {{"type", "circle"},
                  {"radius", 180},
                  {"fill_color", json::array({200, 0, 0})},
                  {"stroke_color", json::array({75, 73, 70})},
                  {"stroke_width", 2}};
    r["isVisible"] = false;
    r["physics"] = physics({.sensor = true,
                            .friction = 0.5,
                            .density = std::nullopt,
                            .radius = 180,
                            .category = 2,
                            .mask = 4});
    r["bhvrs"] = {bhvr("obstacles", "magnet_field")};
    return r;
}

// The ring has a picture but no physics block; the body of the field comes from newMagField.
json newMagFieldRing() {
    json r = base(numbered("mag_field_ring", magFieldGuid), 3);
    r["img"] = "art/obstacles/magnet_ring.png";
    r["maxScale"] = 2;
    r["minScale"] = 0.01;
    r["animationDuration"] = 1200;
    r["animationOffset"] = 0;
    r["bhvrs"] = {bhvr("obstacles", "magnet_field_ring")};
    return r;
}

json newAxeArm() {
    return swingArm(numbered("axearm", axeArmGuid), 1);
}

json newMagArm() {
    return swingArm(numbered("magarm", magArmGuid), 2);
}

json newAxeHead() {
    json r = base(numbered("axehead", axeHeadGuid), 2);
    r["img"] = "art/obstacles/axe_head.png";
    r["shape"] = rect(200, 100, kBlack, kBlack);
    r["swing_rotate_offset"] = 90;
    r["physics"] = physics({.linearDamping = 0.8});
    r["bhvrs"] = {bhvr("physics", "conditional_breaker"), bhvr("destroyable", "fall"),
                  bhvr("destroyable", "destroywith"), bhvr("obstacles", "axe_head"),
                  bhvr("obstacles", "swinging")};
    return r;
}

json newMagHead() {
    json r = base(numbered("maghead", magHeadGuid), 2);
    r["img"] = "art/obstacles/magnet.png";
    r["swing_rotate_offset"] = -90;
    // Only the radius and the linear damping differ from the defaults, so the head is a static
    // solid and not a sensor like its arm.
    r["physics"] = physics({.radius = 30, .linearDamping = 0.8});
    r["bhvrs"] = {bhvr("physics", "conditional_breaker"), bhvr("destroyable", "fall"),
                  bhvr("destroyable", "destroywith"), bhvr("obstacles", "swinging"),
                  bhvr("obstacles", "magnet")};
    return r;
}

json newXBowArrow() {
    json r = base(numbered("xbowarrow", xbowGuid), 2);
    r["img"] = "art/obstacles/arrow_v4.png";
    r["start_x"] = -500;
    r["con_break_mat"] = 1;
    r["con_break_breaker"] = "player";
    r["physics"] = physics({.type = "dynamic",
                            .sensor = true,
                            .friction = std::nullopt,
                            .bounce = std::nullopt,
                            .density = 1,
                            .category = 1,
                            .mask = 4,
                            .gravityScale = 0,
                            .angularDamping = std::nullopt,
                            .linearDamping = std::nullopt});
    r["bhvrs"] = {bhvr("obstacles", "xbow_arrow"), bhvr("destroyable", "destroywith"),
                  bhvr("destroyable", "disappear")};
    return r;
}

// Takes its number from the arrow's counter: an arrow and then a barrel, made first, are
// xbowarrow0 and xbowbarrel1.
json newXBowBarrel() {
    json r = base(numbered("xbowbarrel", xbowGuid), 3);
    r["sprite"] = "art/obstacles/crossbow_pipe_sprite_sheet";
    r["bhvrs"] = {bhvr("animation", "sprite"), bhvr("destroyable", "destroywith"),
                  bhvr("destroyable", "disappear")};
    return r;
}

json newBonus_Cage() {
    json r = pickup(numbered("bonus_cage", cageGuid), 2);
    r["img"] = "art/obstacles/cage.png";
    r["bhvrs"] = {bhvr("obstacles", "bonusObject")};
    return r;
}

// Differs from the cage in its layer and in using a sprite sheet, which brings the sprite
// behaviour with it.
json newMagicRefill() {
    json r = pickup(numbered("magic_refill", refillGuid), 3);
    r["sprite"] = "art/obstacles/Mana_Sprite_Sheet";
    r["bhvrs"] = {bhvr("obstacles", "magicRefill"), bhvr("animation", "sprite")};
    return r;
}

json newSmokeAnimation() {
    json r = base(numbered("smoke_ani", smokeGuid), 3);
    r["ani_duration"] = 1000;
    r["shape"] = {{"type", "circle"},
                  {"radius", 50},
                  {"fill_color", json::array({121, 121, 121})},
                  {"stroke_color", kBlack},
                  {"stroke_width", 2}};
    r["bhvrs"] = {bhvr("animation", "follow_player")};
    return r;
}

json newWaterfallTop() {
    return waterfallSprite("waterfallTop", "Waterfall_Top");
}
json newWaterfallBottom() {
    return waterfallSprite("waterfallBottom", "Waterfall_Bottom");
}
json newWaterfallWave() {
    return waterfallSprite("waterfallWave", "Waterfall_Wave");
}

// Starts from base and not waterfallSprite, as it has a still picture, a sensor body and no
// behaviours; its number still comes from the waterfall counter.
json newWaterfallBackground() {
    json r = base(numbered("waterfallBackground", waterfallGuid), 2);
    r["img"] = "art/obstacles/waterfall_bg.png";
    r["physics"] = physics({.sensor = true, .density = std::nullopt, .category = 2, .mask = 4});
    return r;
}

std::optional<json> newWeapon(const std::string& key) {
    // Tested before the counter is touched, so a refused call uses up no number. Callers have to
    // test the optional before they read it.
    if (key.empty()) {
        engine::console("Error: Weapon type cannot be nil");
        return std::nullopt;
    }
    // The key is not compared with a list of weapons: other text than the empty one gives a record
    // named weapon_0, weapon_1 and so on, with no picture.
    json r = base(numbered("weapon_", weaponGuid), 0);
    r["bhvrs"] = {{{"type", "weapons"}, {"key", key}}};
    return r;
}

}  // namespace objects
