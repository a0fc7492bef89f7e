/*
 * Builds the squire's picture from his equipped armor, ride and weapon, then moves and tints it
 * frame by frame. buildRig reads the records, makes one head per rig, creates the idle and strike
 * animations from one shared part map, and adds the trigger effect, aura and glow; showFace and
 * updateRig then work on what it stored. Everything lives in the object's SquireRig state, which
 * cleanUpRig resets. startRuneTrigger only arms the rune effect, and updateRig plays it out on the
 * following frames.
 */
#include "game/behavior/player_rig.h"
#include "game/behavior/world_of.h"

#include <cmath>
#include <numbers>

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/behavior/squire_state.h"
#include "game/behavior/wind_state.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/game_object.h"
#include "game/timeline.h"
#include "game/world.h"

namespace game::player {

namespace {

using nlohmann::json;

constexpr const char* kAssets = "data/player/player_assets";
constexpr const char* kIdleRig = "art/player/player_rigging";
constexpr const char* kAttackRig = "art/player/player_attack_rigging";
constexpr const char* kRuneTrigger = "art/player/rune_trigger_prog";
constexpr const char* kHeadFire = "art/player/fire/squire_head_burning_sprite_sheet";
constexpr const char* kAura = "art/player/playeraura";
// Part names looked up in the armor's picture table and handed to the timelines under the same
// name. Head, Shield, Weapon, Blast and Swipe come from other sources and are added to the map by
// buildRig.
constexpr const char* kRigParts[] = {"Right_Arm", "Right_Shoulder", "Body", "Left_arm",
                                     "Left_hand", "Right_Hand",     "Legs", "Left_Shoulder"};
// Milliseconds on the effect's clocks: the trigger shows until 700 and the burst until 1100. The
// burst's growth of 400 ms just fills the gap between them, so a change to one of the three calls
// for a look at the others.
constexpr double kRuneShow = 700, kRuneEnd = 1100, kBurstGrow = 400;
constexpr double kBurstSmall = 0.05, kBurstLarge = 4.5;
constexpr double kGlowDistance = 95, kGlowScale = 2.2, kGlowStep = 250;

// The equipped key of a category, or the default item's when the record names none.
std::string equipped(const GameObject& obj, const char* category, const std::string& fallback) {
    // The fallback also serves an object without a game, a record that is no object, and a record
    // without an equip table.
    const json* pd = obj.game ? obj.game->player_data : nullptr;
    if (pd && pd->is_object() && pd->contains("equip") && (*pd)["equip"].is_object())
        return utils::str((*pd)["equip"], category, fallback);
    return fallback;
}

const json& tableOf(const json& assets, const char* key) {
    // Static, so that the reference handed back for a missing table stays valid after the call.
    static const json none = json::object();
    auto it = assets.is_object() ? assets.find(key) : assets.end();
    return it != assets.end() ? *it : none;
}

// A catalogue table's entry for a key; an unknown key falls back to the default item's entry,
// so a record from a newer armory still gets a whole squire.
const json& entryOf(const json& table, const std::string& key, const std::string& fallback,
                    const char* what) {
    static const json none = json::object();
    if (!table.is_object()) return none;
    if (auto it = table.find(key); it != table.end()) return *it;
    engine::console(std::string("no rig ") + what + " for " + key + ", drawing " + fallback);
    // With the fallback missing too, the result is an empty object: its lookups find nothing and
    // the parts become empty sources instead of failing.
    auto it = table.find(fallback);
    return it != table.end() ? *it : none;
}

// A face without a picture becomes an empty group, so the head's pointers are set either way and
// makeHead can read the position of the normal face unchecked.
engine::DisplayPtr faceImage(engine::Group* head, const json& imgs, const char* key) {
    engine::DisplayPtr face;
    if (auto it = imgs.find(key); it != imgs.end() && it->is_string())
        face = engine::newImage(head, it->get<std::string>());
    else
        face = engine::newGroup(head);
    face->isVisible = false;
    return face;
}

RigHead makeHead(const json& imgs, engine::Point fireOffset) {
    RigHead h;
    h.group = engine::newGroup();
    h.normal = faceImage(h.group.get(), imgs, "Head_normal");
    h.hurt = faceImage(h.group.get(), imgs, "Head_hurt");
    h.worried = faceImage(h.group.get(), imgs, "Head_worried");
    h.stare = faceImage(h.group.get(), imgs, "Head_stare");
    h.normal->isVisible = true;
    h.fire = animator::spriteFactory(kHeadFire).newSprite(h.group.get());
    h.fire->setReferencePoint(engine::ReferencePoint::Center);
    // The flame's offset counts from the normal face, so it is placed after that face exists.
    h.fire->x = h.normal->x + fireOffset.x;
    h.fire->y = h.normal->y + fireOffset.y;
    h.fire->isVisible = false;
    return h;
}

engine::Point point(const json& j) {
    return {utils::num(j, "x", 0), utils::num(j, "y", 0)};
}

PartOffsetMap offsetsOf(const json& table) {
    PartOffsetMap out;
    if (!table.is_object()) return out;
    // "Fire" shares the armor's offset table but places the flame in makeHead; it is no part of a
    // rig.
    for (const auto& [part, v] : table.items())
        if (v.is_object() && part != "Fire") out[part] = point(v);
    return out;
}

// Shows the one face that matches and hides the rest; a null face hides all four, which is how the
// burning head is shown alone. The flame is paused while hidden and played while visible.
void showHead(RigHead& h, const engine::DisplayObject* face, bool fire) {
    for (auto* d : {h.normal.get(), h.hurt.get(), h.worried.get(), h.stare.get()})
        if (d) d->isVisible = d == face;
    if (!h.fire) return;
    h.fire->isVisible = fire;
    if (fire)
        h.fire->play();
    else
        h.fire->pause();
}

// The picture objects of a display object: itself, or a group's pictures.
void tintAll(engine::DisplayObject& o, engine::Color c) {
    // Only pictures take a fill colour here, so a group passes the colour down to its children, at
    // any depth.
    if (o.kind() != engine::Kind::Group) {
        o.setFillColor(c);
        return;
    }
    for (const auto& child : static_cast<engine::Group&>(o).children()) tintAll(*child, c);
}

engine::Tweens* tweens(GameObject& obj) {
    return &runtimeOf(obj).tweens();
}

void buildRuneTrigger(SquireRig& r) {
    const Timeline* tl = loadTimeline(kRuneTrigger);
    if (!tl) return;
    PartSourceMap map{{"aura", PartSource::image("art/player/aura.png")},
                      {"inner", PartSource::image("art/player/inner.png")},
                      {"outer", PartSource::image("art/player/outer.png")}};
    r.runeSprite = animator::createAnimation(*tl, map, true);
    r.runeSprite->group->xScale = r.runeSprite->group->yScale = 2.8;
    r.runeSprite->blendMode(engine::BlendMode::Add);
    // Hidden until runRuneTrigger shows it; a missing timeline returns above and leaves both the
    // trigger and the burst null, which the later steps check for.
    r.runeSprite->group->isVisible = false;
    r.playerComp->insert(r.runeSprite->group);
    r.explosion = engine::newImage(r.playerComp.get(), "art/player/rune_trigger_explosion.png");
    r.explosion->xScale = r.explosion->yScale = kBurstSmall;
    r.explosion->blendMode = engine::BlendMode::Add;
    r.explosion->isVisible = false;
}

// Both clocks start at 0 and run together until the burst. With 16 ms frames they reach 704 on
// frame 44: the burst starts and clock a returns to 0, while clock b runs on to 1104, 25 frames
// later, and ends the effect.
void runRuneTrigger(GameObject& obj, SquireRig& r, double dt) {
    if (r.rune_complete) return;
    r.rune_dt_a += dt;
    r.rune_dt_b += dt;
    engine::Color c = r.rune_color.value_or(engine::Color{});
    // Testing clock b as well keeps the trigger from showing again once clock a has been reset.
    if (r.rune_dt_a < kRuneShow && r.rune_dt_b < kRuneShow) {
        if (r.runeSprite) {
            r.runeSprite->play();
            r.runeSprite->fillColor(c.r, c.g, c.b, c.a);
            r.runeSprite->group->isVisible = true;
        }
        if (r.explosion) r.explosion->setFillColor(c);
    }
    if (r.rune_dt_a >= kRuneShow) {
        if (r.runeSprite) r.runeSprite->group->isVisible = false;
        if (r.explosion) {
            r.explosion->isVisible = true;
            if (auto* tw = tweens(obj))
                tw->to(runtimeOf(obj).now(), r.explosion,
                       {{engine::Prop::XScale, kBurstLarge}, {engine::Prop::YScale, kBurstLarge}},
                       {.time = kBurstGrow});
        }
        // The reset makes the burst start once: clock a would have to gain another 700 ms, and
        // clock b normally ends the effect about 400 ms later.
        r.rune_dt_a = 0;
        tintGlows(obj, c);
    }
    if (r.rune_dt_b >= kRuneEnd) {
        if (r.explosion) {
            // Cancelled before the scale is reset, or a tween still running would write its own
            // scale over the small one. A single frame longer than 1100 ms passes through both
            // steps, and this also stops the tween just begun.
            if (auto* tw = tweens(obj)) tw->cancelAll(r.explosion.get());
            r.explosion->xScale = r.explosion->yScale = kBurstSmall;
            r.explosion->isVisible = false;
        }
        r.rune_complete = true;
        r.rune_dt_a = r.rune_dt_b = 0;
        if (r.runeSprite) {
            r.runeSprite->pause();
            // Rewound to the first frame and redrawn, so that the next rune starts the animation
            // from its beginning.
            r.runeSprite->currentFrame(1);
            r.runeSprite->updateImgs();
        }
    }
}

void flyGlow(SquireRig& r, double dt) {
    if (!r.glow || !r.glow->isVisible) return;
    r.glow_dt += dt;
    // The time gathers only while the glow is visible, and the glow is placed anew about every 250
    // ms rather than on each frame.
    if (r.glow_dt <= kGlowStep) return;
    // Puts the glow ahead of the squire on a circle of 95. Heading 0 gives an angle of 90 degrees
    // and the point (0, -95), straight above; heading 90 gives 180 degrees and (95, 0), to his
    // right.
    double a = (r.heading + 90) * std::numbers::pi / 180;
    r.glow->x = -kGlowDistance * std::cos(a);
    r.glow->y = -kGlowDistance * std::sin(a);
    r.glow->rotation = r.heading;
    // The frame's own step makes the flicker.
    r.glow->xScale = kGlowScale + 0.1 * std::sin(std::numbers::pi * dt);
    r.glow->yScale = kGlowScale + 0.1 * std::sin(std::numbers::pi * dt * dt);
    r.glow->alpha = 0.8 + 0.2 * std::sin(std::numbers::pi * dt);
    r.glow_dt = 0;
}

}  // namespace

SquireRig& rig(GameObject& obj) {
    return obj.state<SquireRig>();
}

double headingOf(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    // Since y grows downward, atan2 gives -90 for a move straight up, and adding 90 makes that 0.
    // A move to the right gives 90; one up and to the left gives -135 + 90 = -45, which the last
    // line turns into 315.
    double h = std::atan2(dy, dx) * 180 / std::numbers::pi + 90;
    h = std::fmod(h, 360);
    return h < 0 ? h + 360 : h;
}

void readRigAhead() {
    content::load(kAssets);
    // These are the records buildRig loads itself; a timeline added there belongs in this list
    // too, or its first read falls into the build.
    for (const char* tl : {kIdleRig, kAttackRig, kRuneTrigger}) loadTimeline(tl);
}

void buildRig(GameObject& obj) {
    SquireRig& r = rig(obj);
    const auto& c = constants::get();
    std::string armor = equipped(obj, "armor", c.DEFAULT_ARMOR);
    std::string ride = equipped(obj, "ride", c.DEFAULT_RIDE);
    std::string weapon = equipped(obj, "weapon", c.DEFAULT_WEAPON);
    const json& assets = content::load(kAssets);
    // Each table falls back on its own, so an armor with pictures but no offsets gets its own
    // pictures at the default armor's offsets.
    const json& imgs = entryOf(tableOf(assets, "imgs"), armor, c.DEFAULT_ARMOR, "armor");
    const json& offs = entryOf(tableOf(assets, "offsets"), armor, c.DEFAULT_ARMOR, "armor");
    const json& wpn = entryOf(tableOf(assets, "weapons"), weapon, c.DEFAULT_WEAPON, "weapon");

    r.playerComp = engine::newGroup(obj.group.get());
    engine::Point fire = offs.contains("Fire") ? point(offs["Fire"]) : engine::Point{};
    // Each rig owns a complete head, and showFace sets both, so the face stays right when the
    // visible rig changes.
    r.headPlayer = makeHead(imgs, fire);
    r.headPlayerAttack = makeHead(imgs, fire);
    r.offsets = offsetsOf(offs);

    PartSourceMap map;
    for (const char* part : kRigParts)
        map[part] = imgs.contains(part) ? PartSource::fromJson(imgs[part], part) : PartSource{};
    map["Shield"] = PartSource::image("art/player/shields/" + ride + ".png");
    map["Weapon"] = wpn.contains("img") ? PartSource::fromJson(wpn, "Weapon") : PartSource{};
    map["Blast"] = PartSource::image("art/player/Blast__3.png");
    map["Swipe"] = PartSource::image("art/player/Swipe_2.png");
    map["Head"] = PartSource::existing(r.headPlayer.group);

    const Timeline* idle = loadTimeline(kIdleRig);
    const Timeline* attack = loadTimeline(kAttackRig);
    if (idle && attack) {
        r.playerSprite = animator::createAnimation(*idle, map, true, r.offsets);
        r.playerComp->insert(r.playerSprite->group);
        r.playerSprite->play();
        // Only the head differs between the two rigs. The idle animation has already been created
        // from the map, so the entry can be replaced for the strike.
        map["Head"] = PartSource::existing(r.headPlayerAttack.group);
        r.playerAttackSprite = animator::createAnimation(*attack, map, false, r.offsets);
        r.playerAttackSprite->group->isVisible = false;
        r.playerAttackSprite->timeScale(1);
        r.playerComp->insert(r.playerAttackSprite->group);

        // The ride's centre stands on the squire's origin.
        const auto& shield = r.playerSprite->imgs["Shield"];
        // With the shield at x 10 and 80 wide, its centre is at 50 and the shift is -50. Both rigs
        // take the shift measured on the idle one; its timeline must have a Shield and a Weapon
        // part, whose pictures are read here.
        double x = -(shield->x + shield->width() / 2);
        for (auto* a : {r.playerSprite.get(), r.playerAttackSprite.get()}) {
            a->children->x = x;
            a->children->y = 0;
        }
        // The weapon sits in the left hand, whatever armor fits the hand.
        engine::Point hand =
            r.offsets.count("Left_hand") ? r.offsets["Left_hand"] : engine::Point{};
        double weaponH = r.playerSprite->imgs["Weapon"]->height();
        // Half the weapon's height is taken off to centre it near the hand: a hand at (4, 6) and a
        // height of 45 give (-1, -4). The height is known only once the picture exists, so the
        // offsets are handed to both rigs again and redrawn.
        r.offsets["Weapon"] = {hand.x - 5, hand.y + 12.5 - weaponH / 2};
        for (auto* a : {r.playerSprite.get(), r.playerAttackSprite.get()}) {
            a->offsets = r.offsets;
            a->updateImgs();
        }
        // The rig takes over from the record's stand-in drawing.
        if (obj.disp) obj.disp->isVisible = false;
    }

    buildRuneTrigger(r);

    r.playerAuraSprite = animator::spriteFactory(kAura).newSprite(r.playerComp.get());
    r.playerAuraSprite->xScale = r.playerAuraSprite->yScale = 2;
    r.playerAuraSprite->setFillColor(kAuraRest);
    r.playerAuraSprite->play();

    // Marks the effect as finished, so runRuneTrigger does nothing until a rune is used.
    r.rune_complete = true;
    r.rune_color.reset();
    r.rune_dt_a = r.rune_dt_b = 0;
    // Starting from the present position keeps the first updateRig from reading the way from (0,
    // 0) as a move.
    r.prev_x = obj.x();
    r.prev_y = obj.y();
    r.heading = 0;

    // The glow hangs on the object's own group, not on playerComp, so cleanUpRig has to remove it
    // separately.
    r.glow = engine::newImage(obj.group.get(), "art/player/boost.png");
    r.glow->setReferencePoint(engine::ReferencePoint::TopCenter);
    r.glow->x = 0;
    r.glow->y = -kGlowDistance;
    r.glow->xScale = r.glow->yScale = kGlowScale;
    r.glow->blendMode = engine::BlendMode::Add;
    r.glow->isVisible = false;
    r.glow_dt = 0;
}

void showFace(GameObject& obj, const std::string& face) {
    SquireRig& r = rig(obj);
    // The mode matters to the "default" face alone, which is the worried one while the mode says
    // so. An unknown face name leaves both heads as they are.
    const std::string& mode = squire(obj).defaultMode;
    for (RigHead* h : {&r.headPlayer, &r.headPlayerAttack}) {
        if (face == "pain")
            showHead(*h, h->hurt.get(), false);
        else if (face == "default")
            showHead(*h, mode == "worried" ? h->worried.get() : h->normal.get(), false);
        else if (face == "fire")
            showHead(*h, nullptr, true);
        else if (face == "stare")
            showHead(*h, h->stare.get(), false);
    }
}

void updateRig(GameObject& obj, double dt) {
    SquireRig& r = rig(obj);
    runRuneTrigger(obj, r, dt);
    // The heading comes from the move since the last frame, so it is taken before the previous
    // position is overwritten, and flyGlow runs last to use the new one. A frame without a move
    // turns the aura back to 0.
    r.heading = headingOf(obj.x() - r.prev_x, obj.y() - r.prev_y);
    r.prev_x = obj.x();
    r.prev_y = obj.y();
    if (r.playerAuraSprite) r.playerAuraSprite->rotation = r.heading;
    flyGlow(r, dt);
}

void startRuneTrigger(GameObject& obj, engine::Color color) {
    SquireRig& r = rig(obj);
    r.rune_color = color;
    r.rune_complete = false;
    // Resetting both clocks lets a rune used during a running effect play it from the start in the
    // new colour.
    r.rune_dt_a = r.rune_dt_b = 0;
}

void tintGlows(GameObject& obj, engine::Color c, std::optional<engine::Color> push) {
    SquireRig& r = rig(obj);
    if (r.glow) r.glow->setFillColor(c);
    if (r.playerAuraSprite) r.playerAuraSprite->setFillColor(c);
    if (auto& p = obj.state<controls::WindState>().push) tintAll(*p, push.value_or(c));
}

// The boost glow is not touched here and keeps the colour last given to it.
void restTints(GameObject& obj) {
    if (auto& aura = rig(obj).playerAuraSprite) aura->setFillColor(kAuraRest);
    if (auto& p = obj.state<controls::WindState>().push)
        tintAll(*p, engine::Color::rgb(255, 255, 255));
}

void pauseAura(GameObject& obj, bool paused) {
    auto& aura = rig(obj).playerAuraSprite;
    if (!aura) return;
    if (paused)
        aura->pause();
    else
        aura->play();
}

void cleanUpRig(GameObject& obj) {
    SquireRig& r = rig(obj);
    if (r.glow) r.glow->removeSelf();
    if (r.playerComp) r.playerComp->removeSelf();
    // Drops the remaining references and returns the fields to their defaults. updateRig, showFace
    // and the tint functions check for empty pointers, so a call after this finds nothing to draw.
    r = SquireRig{};
}

}  // namespace game::player
