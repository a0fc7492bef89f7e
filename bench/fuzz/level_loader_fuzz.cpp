// libFuzzer target for the level loader's checks: any bytes as a level file. A level that passes
// has every object either refused with a fault or built: its typed fields read as their types,
// and its numbers made into a Box2D body (position, angle, size, density, friction, bounce) as
// the physics facade makes them, then stepped. Besides the sanitizers' checks, nothing may throw
// and no Box2D assertion may fire (the harness is built without NDEBUG).
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "game/level_check.h"

namespace {

using nlohmann::json;

constexpr double kPointsPerMetre = 30;
constexpr double kMinHalfExtent = 0.5;

double num(const json& rec, const char* key, double fallback) {
    auto it = rec.find(key);
    return it != rec.end() && it->is_number() ? it->get<double>() : fallback;
}

// What the loader and the display read from an object, by the types the checks promise.
void readFields(const json& rec) {
    for (const char* key : {"name", "img", "sprite", "default_anim", "blendMode", "mask"})
        if (rec.contains(key)) (void)rec[key].get<std::string>();
    if (rec.contains("isVisible")) (void)rec["isVisible"].get<bool>();
    if (rec.contains("bhvrs"))
        for (const auto& b : rec["bhvrs"])
            for (const char* key : {"type", "key"})
                if (b.contains(key)) (void)b[key].get<std::string>();
    if (rec.contains("physics")) {
        const json& p = rec["physics"];
        if (p.contains("bodyType")) (void)p["bodyType"].get<std::string>();
        if (p.contains("body")) (void)p["body"].is_object();
    }
}

void buildBody(b2World& world, const json& rec) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(num(rec, "start_x", 0) / kPointsPerMetre),
                     static_cast<float>(num(rec, "start_y", 0) / kPointsPerMetre));
    def.angle = static_cast<float>(num(rec, "rotation", 0) * M_PI / 180);
    b2Body* body = world.CreateBody(&def);
    double w = 0, h = 0;
    if (rec.contains("shape")) {
        w = num(rec["shape"], "width", 0);
        h = num(rec["shape"], "height", 0);
    }
    double hw = std::max(std::abs(num(rec, "xScale", 1) * w / 2), kMinHalfExtent);
    double hh = std::max(std::abs(num(rec, "yScale", 1) * h / 2), kMinHalfExtent);
    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(hw / kPointsPerMetre),
                 static_cast<float>(hh / kPointsPerMetre));
    b2FixtureDef fd;
    fd.shape = &box;
    if (rec.contains("physics") && rec["physics"].contains("body")) {
        const json& b = rec["physics"]["body"];
        fd.density = static_cast<float>(std::max(num(b, "density", 1), 0.0));
        fd.friction = static_cast<float>(std::max(num(b, "friction", 0.3), 0.0));
        fd.restitution = static_cast<float>(std::max(num(b, "bounce", 0), 0.0));
    }
    body->CreateFixture(&fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Skipped objects are reported on the console; keep the run quiet and quick.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    json level = json::parse(data, data + size, nullptr, false);
    if (level.is_discarded()) level = nullptr;
    if (level_check::levelFault(level)) return 0;
    (void)level_check::tuning(level, "fuzz", "dragonSpeed");
    (void)level_check::tuning(level, "fuzz", "levelMultiplier");
    b2World world(b2Vec2(0, 10));
    size_t place = 0;
    for (const json& rec : level["objects"]) {
        ++place;
        if (auto fault = level_check::objectFault(rec)) {
            (void)level_check::skippedLine("fuzz", place, rec, *fault);
            continue;
        }
        readFields(rec);
        buildBody(world, rec);
    }
    world.Step(1.0f / 60, 8, 3);
    return 0;
}
