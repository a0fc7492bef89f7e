/*
 * Builds the JSON records of the barrier's pieces and debris. A factory fills a Piece, and record
 * turns it into JSON, leaving out the keys of unset optionals; treasure and child preset what the
 * ledge pieces and the debris have in common. Pieces are tied to the centre by name: those with
 * destroywith list "cpCenter". Numbered factories raise a counter as they run, so the numbers
 * follow the order of calls.
 */
#include "objects/checkpoint.h"

#include <optional>
#include <string>

#include "common/random.h"
#include "game/constants.h"

namespace objects {

using json = nlohmann::json;

// End, strut and chain draw on one counter, so made in that order from the start they are cpEnd0,
// cpStrut1 and cpChain2.
int cpStructureGuid = 0, cpShardGuid = 0, cpTreasureGuid = 0, cpTreasureChildGuid = 0;

namespace {

// The factories fill this by position, so moving a field changes what their numbers mean: {2e-07,
// kSquireOnly, 0.8, 4, 0.7} is density, mask, gravity scale, angular damping and linear damping.
struct Body {
    std::optional<double> density;  // none: the engine's default
    int mask = 0;
    std::optional<double> gravityScale;
    double angularDamping = 1, linearDamping = 0.5;
};

// The factories use designated initialisers, which must name the fields in the order declared
// here; moving a field means reordering them there too.
struct Piece {
    std::string name, img;
    const char* childType = nullptr;
    std::optional<double> y_offset;
    int layer = 2;
    std::optional<Body> body;
    bool destroywith = true, disappear = true;
    std::optional<double> delay, fade;
};

// Uses the counter's value before raising it: with the counter at 4, "cpEnd" becomes "cpEnd4" and
// the counter 5.
std::string numbered(const char* base, int& counter) {
    return base + std::to_string(counter++);
}

json destroyable(const char* key) {
    return {{"type", "destroyable"}, {"key", key}};
}

// Writes the keys common to the pieces first, then those that are set. bhvrs starts as an empty
// array, so a piece with both flags off still has the key.
json record(const Piece& p) {
    json rec = {
        {"name", p.name},        {"xScale", 1},           {"yScale", 1},       {"alpha", 1},
        {"blendMode", "normal"}, {"scroll_factor", 1},    {"isVisible", true}, {"rotation", 0},
        {"layer", p.layer},      {"bhvrs", json::array()}};
    if (!p.img.empty()) rec["img"] = p.img;
    if (p.childType) rec["childType"] = p.childType;
    if (p.y_offset) rec["y_offset"] = *p.y_offset;
    if (p.destroywith) {
        rec["bhvrs"].push_back(destroyable("destroywith"));
        // Must match the fixed name given in newCheckpointCenter.
        rec["destroywith_names"] = json::array({"cpCenter"});
    }
    if (p.disappear) rec["bhvrs"].push_back(destroyable("disappear"));
    // The times are written whether or not the disappear behaviour is there, so a record can carry
    // them without it, as newCheckpointBG's does.
    if (p.delay) rec["disappear_delay"] = *p.delay;
    if (p.fade) rec["fade_duration"] = *p.fade;
    if (p.body) {
        const Body& b = *p.body;
        json body = {
            {"friction", 0},
            {"bounce", 0.5},
            {"filter", {{"categoryBits", constants::CATEGORY_PIECE}, {"maskBits", b.mask}}}};
        // An unset density or gravity scale leaves no key at all, which is not the same as writing
        // 0.
        if (b.density) body["density"] = *b.density;
        json physics = {{"bodyType", "static"},
                        {"isSensor", true},
                        {"angularDamping", b.angularDamping},
                        {"linearDamping", b.linearDamping},
                        {"body", body}};
        if (b.gravityScale) physics["gravityScale"] = *b.gravityScale;
        rec["physics"] = physics;
    }
    return rec;
}

constexpr int kSquireOnly = constants::CATEGORY_SQUIRE;

// An empty body gives a record with no physics block, as for the chest. The flags keep their
// defaults, so the record gets both destroyable behaviours.
json treasure(const char* base, const char* img, const char* childType, double yOffset,
              std::optional<Body> body, double delay, double fade) {
    Piece p{.name = numbered(base, cpTreasureGuid),
            .img = img,
            .childType = childType,
            .y_offset = yOffset,
            .body = body,
            .delay = delay,
            .fade = fade};
    return record(p);
}

// Debris is not tied to the centre: destroywith is off, so the record has only the disappear
// behaviour. Unlike in treasure a body is required, and the fade is fixed at 500.
json child(const std::string& img, Body body, double delay) {
    Piece p{.name = numbered("cpTreasureChild", cpTreasureChildGuid),
            .img = img,
            .body = body,
            .destroywith = false,
            .delay = delay,
            .fade = 500};
    return record(p);
}

}  // namespace

json newCheckpointEnd() {
    return record({.name = numbered("cpEnd", cpStructureGuid),
                   .img = "art/platforms/cpEnd.png",
                   .layer = 3,
                   .body = Body{2e-07, kSquireOnly, 0.8, 4, 0.7},
                   .delay = 1000,
                   .fade = 300});
}

json newCheckpointStrut() {
    // No fade of its own: it fades as long as it waits.
    return record({.name = numbered("cpStrut", cpStructureGuid),
                   .img = "art/platforms/cpStrut.png",
                   .y_offset = 37,
                   .body = Body{1e-07, 0, {}, 1, 0.5},
                   .delay = 1000});
}

// Mask 0 names no category for the body to touch, where the end piece has kSquireOnly.
json newCheckpointChain() {
    return record({.name = numbered("cpChain", cpStructureGuid),
                   .img = "art/decorations/cpChain.png",
                   .childType = "brokenChain",
                   .y_offset = -90,
                   .body = Body{1e-07, 0, {}, 1, 0.5},
                   .delay = 800,
                   .fade = 300});
}

// The name has no number because other records refer to it. Both flags are off, so the centre gets
// no behaviours and does not list itself in destroywith_names.
json newCheckpointCenter() {
    json rec = record({.name = "cpCenter",
                       .img = "art/platforms/cpCenter.png",
                       .childType = "checkpointShard",
                       .layer = 3,
                       .body = Body{0.0001, kSquireOnly, {}, 1, 0.5},
                       .destroywith = false,
                       .disappear = false});
    rec["con_break_mat"] = 0;
    rec["con_break_breaker"] = "player";
    return rec;
}

json newCheckpointSensor() {
    json rec = record({.name = "cpSensor",
                       .layer = 3,
                       .body = Body{{}, kSquireOnly, {}, 1, 0.5},
                       .destroywith = false,
                       .disappear = false});
    // Replaces the empty list that record left, as both flags are off; json::array keeps it a list
    // with a single entry.
    rec["bhvrs"] = json::array({{{"type", "newSensors"}, {"key", "checkpointSensor"}}});
    rec["shape"] = {{"type", "rect"},
                    {"width", 1500},
                    {"height", 150},
                    {"stroke_width", 2},
                    {"stroke_color", {255, 255, 255, 0}},
                    {"fill_color", {255, 255, 255, 0}}};
    rec["cp_time"] = 1;
    rec["cp_target"] = "player";
    rec["cp_multiplier"] = 1;
    rec["cp_onFinished"] = "nothing";
    return rec;
}

json newCheckpointShard() {
    json rec = record({.name = numbered("checkpointShard", cpShardGuid),
                       .img = "art/platforms/cpPlank.png",
                       .layer = 3,
                       .body = Body{0.004, 0, 0.5, 7, 8},
                       .destroywith = false,
                       .delay = 1000,
                       .fade = 500});
    rec["start_x"] = 0;
    rec["start_y"] = 0;
    return rec;
}

json newCheckpointVase() {
    return treasure("cpVase", "art/decorations/cpVase.png", nullptr, -57,
                    Body{0.000001, 0, 1.5, 2, 0.4}, 1300, 600);
}

json newCheckpointChest() {
    return treasure("cpChest", "art/decorations/cpChest_Closed.png", "openChest", -53, {}, 1000,
                    300);
}

json newCheckpointMoneybagPile() {
    return treasure("cpMoneybags", "art/decorations/cpMoneybags_pile.png", "moneybag", -51, {},
                    1000, 300);
}

json newCheckpointCoinPile() {
    return treasure("cpCoinPile", "art/decorations/cpCoinpile.png", "coinParticle", -44, {}, 1000,
                    300);
}

json newCheckpointSkullCrown() {
    return treasure("cpCrown", "art/decorations/cpSkull_Crown.png", nullptr, -47,
                    Body{2e-07, 0, 1.3, 5, 2}, 1000, 300);
}

json newCheckpointSkullHelm() {
    return treasure("cpHelm", "art/decorations/cpSkull_Helm.png", nullptr, -49,
                    Body{1e-07, 0, 1.3, 4, 2}, 1000, 500);
}

json newCoinParticle() {
    std::string img = rnd::between(1, 2) == 2 ? "art/decorations/cpCoinParticle2.png"
                                              : "art/decorations/cpCoinParticle.png";
    return child(img, Body{0.000001, 0, 2.5, 13, 4}, 1000);
}

json newBrokenChain() {
    return child("art/decorations/cpChain_broken.png", Body{0.0001, 0, 3, 6, 8}, 1500);
}

json newMoneybag() {
    static const char* const kLooks[] = {
        "art/decorations/cpMoneybags.png", "art/decorations/cpMoneybags2.png",
        "art/decorations/cpMoneybags3.png", "art/decorations/Moneybags_Explode.png"};
    // The draw runs from 1 to 4 and the array from 0 to 3, hence the minus 1: a 4 picks
    // Moneybags_Explode. Another look needs the upper bound raised too.
    return child(kLooks[rnd::between(1, 4) - 1], Body{0.000001, 0, 3, 10, 4}, 1500);
}

json newOpenChest() {
    return child("art/decorations/cpChest_Open.png", Body{0.00005, 0, 3, 3, 8}, 1500);
}

json newCheckpointBG() {
    json rec =
        treasure("cpTreasure", "art/decorations/stage1_bg.png", "various", -75, {}, 1300, 600);
    // Drops the disappear behaviour that record added; disappear_delay 1300 and fade_duration 600
    // stay in the record.
    rec["bhvrs"] = json::array({destroyable("destroywith")});
    return rec;
}

// Written out by hand: a picture newly used by a factory does not enter this list by itself.
std::vector<std::string> checkpointPictures() {
    return {"art/platforms/cpEnd.png",
            "art/platforms/cpStrut.png",
            "art/platforms/cpCenter.png",
            "art/platforms/cpPlank.png",
            "art/decorations/cpChain.png",
            "art/decorations/cpChain_broken.png",
            "art/decorations/cpVase.png",
            "art/decorations/cpChest_Closed.png",
            "art/decorations/cpChest_Open.png",
            "art/decorations/cpMoneybags_pile.png",
            "art/decorations/cpMoneybags.png",
            "art/decorations/cpMoneybags2.png",
            "art/decorations/cpMoneybags3.png",
            "art/decorations/Moneybags_Explode.png",
            "art/decorations/cpCoinpile.png",
            "art/decorations/cpCoinParticle.png",
            "art/decorations/cpCoinParticle2.png",
            "art/decorations/cpSkull_Crown.png",
            "art/decorations/cpSkull_Helm.png"};
}

}  // namespace objects
