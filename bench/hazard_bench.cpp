// A level crowded with hazards, played by the automatic player on the virtual clock and real
// Box2D: 40 hazards of every kind along the first screens of the climb (each spawning its parts:
// fields, rings, arms, heads, barrels, balls, bolts) and 200 wooden planks. Reports the mean and
// worst cost of one frame (everything but drawing); the level's loading frame is reported apart.
// The worst frame must stay under 1 ms on one core (run it under taskset -c 0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "config.h"
#include "engine/files.h"
#include "engine/runtime.h"
#include "game/bot.h"
#include "game/content.h"
#include "game/engine_physics.h"
#include "game/shell_ports.h"
#include "game/world.h"
#include "game_run.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Builds one level record with the fields that every hazard, plank and checkpoint here shares;
// callers then add or overwrite what their kind needs. The behaviours are a list of pairs rather
// than a map because a type may occur twice: the flamethrowers carry "destroyable" once with
// "fall" and once with "destroywith".
json object(const std::string& name, double x, double y,
            std::vector<std::pair<const char*, const char*>> bhvrs) {
    // Made an array outright, so that a record with no behaviours would hold an empty list and not
    // null.
    json b = json::array();
    for (auto [t, k] : bhvrs) b.push_back({{"type", t}, {"key", k}});
    return {{"name", name},       {"start_x", x},      {"start_y", y}, {"layer", 4},
            {"scroll_factor", 1}, {"rotation", 0},     {"xScale", 1},  {"yScale", 1},
            {"alpha", 1},         {"isVisible", true}, {"bhvrs", b}};
}

json area(double w, double h) {
    return {{"type", "rect"},
            {"width", w},
            {"height", h},
            {"fill_color", {0, 0, 0, 0}},
            {"stroke_color", {0, 0, 0, 0}},
            {"stroke_width", 1}};
}

// By Box2D's filter rule two fixtures meet only if each one's category is in the other's mask.
// With category 2 and mask 4 a sensor notices category 4 alone, so it ignores the solid hazards,
// which are category 2. The cages and the potion pass category 1 instead.
json sensorBody(int category = 2, int mask = 4) {
    return {
        {"bodyType", "static"},
        {"isSensor", true},
        {"body", {{"density", 1}, {"filter", {{"categoryBits", category}, {"maskBits", mask}}}}}};
}

// Mask 5 is 4 + 1, so these bodies meet categories 1 and 4 but not one another (category 2). A
// radius of 0 leaves the key out of the record altogether; only the magnets give one.
json solidBody(double radius = 0) {
    json body = {{"density", 1e-07},
                 {"friction", 0},
                 {"bounce", 0.5},
                 {"filter", {{"categoryBits", 2}, {"maskBits", 5}}}};
    if (radius > 0) body["radius"] = radius;
    return {{"bodyType", "static"}, {"body", body}};
}

// 40 hazards between the squire's start and 4000 points above it, and 200 planks along the walls.
json crowdedLevel() {
    json objects = json::array();
    // Content y grows downwards, so each step of i puts a hazard 100 points higher: i = 0 is at
    // 600, i = 39 at -3300.
    auto y = [](int i) { return 600.0 - i * 100; };
    // Runs on through all the hazard loops while n restarts in each, so no two hazards share a
    // height. Changing the count of one kind moves every kind after it.
    int i = 0;
    for (int n = 0; n < 5; ++n, ++i) {
        json o = object("web_" + std::to_string(n), 100 + n * 100, y(i),
                        {{"animation", "sprite"}, {"obstacles", "web"}});
        o["sprite"] = "art/obstacles/square_web_sprite_sheet";
        o["default_anim"] = "Web_default";
        o["con_break_mat"] = 1;
        o["shape"] = area(160, 100);
        o["physics"] = sensorBody();
        objects.push_back(o);
    }
    for (int n = 0; n < 5; ++n, ++i) {
        json o = object("gust_" + std::to_string(n), 320, y(i), {{"obstacles", "directional"}});
        o["rotation"] = n % 2 ? 60 : -60;
        o["shape"] = area(300, 80);
        o["physics"] = sensorBody();
        objects.push_back(o);
    }
    for (int n = 0; n < 4; ++n, ++i) {
        json o = object("waterfall_" + std::to_string(n), 120 + n * 130, y(i),
                        {{"obstacles", "waterfall"}});
        o["rotation"] = 180;
        o["shape"] = area(80, 200);
        o["physics"] = sensorBody();
        objects.push_back(o);
    }
    for (int n = 0; n < 4; ++n, ++i) {
        // Even ones push from the right (x 540), odd ones pull from the left (x 100).
        json o = object("magnet_" + std::to_string(n), n % 2 ? 100 : 540, y(i),
                        {{"destroyable", "fall"}, {"obstacles", "magnet"}});
        o["img"] = "art/obstacles/magnet.png";
        o["mag_type"] = n % 2 ? "pull" : "push";
        o["physics"] = solidBody(30);
        objects.push_back(o);
    }
    // Four axes (n 0 to 3), then three swinging magnets, from one record shape: the head size and
    // mag_type are set on all seven, whichever kind they are. The swing spans 120, from -150 to
    // -30, and begins at its middle, -90.
    for (int n = 0; n < 7; ++n, ++i) {
        json o = object("pivot_" + std::to_string(n), n % 2 ? 160 : 480, y(i),
                        {{"obstacles", n < 4 ? "axe" : "magnet_swinging"}});
        o["shape"] = {{"type", "circle"},
                      {"radius", 8},
                      {"fill_color", {60, 60, 60}},
                      {"stroke_color", {0, 0, 0}},
                      {"stroke_width", 1}};
        o["swing_start_angle"] = -150;
        o["swing_end_angle"] = -30;
        o["swing_init_angle"] = -90;
        o["swing_arm_length"] = 150;
        o["swing_duration"] = 1500;
        o["swing_rotate"] = true;
        // An explicit empty list: the key is present and holds an array, with no names in it.
        o["destroywith_names"] = json::array();
        o["con_break_mat"] = 1;
        o["con_break_breaker"] = "player";
        o["axe_head_width"] = 100;
        o["axe_head_height"] = 40;
        o["mag_type"] = "pull";
        objects.push_back(o);
    }
    for (int n = 0; n < 5; ++n, ++i) {
        json o = object("flamethrower_" + std::to_string(n), n % 2 ? 40 : 600, y(i),
                        {{"physics", "conditional_breaker"},
                         {"obstacles", "firedisp"},
                         {"destroyable", "fall"},
                         {"destroyable", "destroywith"}});
        o["img"] = "art/obstacles/flamethrower.png";
        o["rotation"] = n % 2 ? 0 : 180;
        o["imgWidth"] = 80;
        o["con_break_mat"] = 1;
        o["con_break_breaker"] = "player";
        o["firefield_width"] = 100;
        o["firefield_height"] = 60;
        o["destroywith_names"] = json::array();
        o["physics"] = solidBody();
        objects.push_back(o);
    }
    for (int n = 0; n < 4; ++n, ++i) {
        json o = object("cannon_" + std::to_string(n), n % 2 ? 60 : 580, y(i),
                        {{"obstacles", "cannon"}});
        o["rotation"] = n % 2 ? 60 : -60;
        o["destroywith_names"] = json::array();
        o["shape"] = area(20, 20);
        objects.push_back(o);
    }
    for (int n = 0; n < 3; ++n, ++i) {
        json o =
            object("xbow_" + std::to_string(n), n % 2 ? 60 : 580, y(i), {{"obstacles", "xbow"}});
        o["rotation"] = n % 2 ? 0 : 180;
        o["img"] = "art/obstacles/crossbow_shattered.png";
        o["destroywith_names"] = json::array();
        objects.push_back(o);
    }
    for (int n = 0; n < 2; ++n, ++i) {
        json o = object("bonus_cage_" + std::to_string(n + 1), 320, y(i),
                        {{"obstacles", "bonusObject"}});
        o["img"] = "art/obstacles/cage.png";
        o["physics"] = sensorBody(1, 4);
        objects.push_back(o);
    }
    // The fortieth hazard: the loops above make 5 + 5 + 4 + 4 + 7 + 5 + 4 + 3 + 2 = 39.
    json potion = object("magic_refill_0", 320, y(i++),
                         {{"obstacles", "magicRefill"}, {"animation", "sprite"}});
    potion["sprite"] = "art/obstacles/Mana_Sprite_Sheet";
    potion["physics"] = sensorBody(1, 4);
    objects.push_back(potion);
    // Planks stand 60 points outside either edge of the 640-point width, alternating sides, 70
    // points apart in height. The last one, n = 199, is at 600 - 13930 = -13330, so the planks
    // reach far above the hazards.
    for (int n = 0; n < 200; ++n) {
        json o = object("wood_" + std::to_string(n), n % 2 ? -60 : 700, 600 - n * 70,
                        {{"physics", "conditional_breaker"}, {"destroyable", "woodplank"}});
        o["img"] = "art/platforms/wood_1.png";
        o["rotation"] = n % 3 ? 30 : -30;
        o["con_break_breaker"] = "player";
        o["con_break_mat"] = 1;
        o["physics"] = solidBody();
        objects.push_back(o);
    }
    json checkpoint = object("checkpoint_0", 320, -15000, {{"newSensors", "checkpoint"}});
    // update replaces keys that exist already, so layer 4 from object() becomes 1 here; the cp_
    // keys are new.
    checkpoint.update({{"layer", 1},
                       {"cp_target", "player"},
                       {"cp_time", 1},
                       {"cp_multiplier", 1},
                       {"cp_onFinished", "nothing"}});
    objects.push_back(checkpoint);
    // 241 records in all: 40 hazards, 200 planks and the checkpoint. The id agrees with the file
    // name overlay() writes the level under.
    return {{"id", "01_01"}, {"dragonSpeed", 1}, {"levelMultiplier", 1}, {"objects", objects}};
}

// The build's resources with the crowded level in place of 01_01 (links to everything else).
fs::path overlay() {
    fs::path from = config::defaultResourceDir();
    // The process id keeps two benches running at once out of each other's directory. Anything
    // left under the same name is removed first, since create_symlink throws when the link already
    // exists.
    fs::path to = fs::temp_directory_path() / ("quill-hazard-bench-" + std::to_string(::getpid()));
    fs::remove_all(to);
    fs::path levels = to / "data/tower1/levels";
    fs::create_directories(levels);
    // Links each entry of src into dst except the one named skip, which is a real directory or
    // file in the overlay. A link stores the path as given, so the resource directory has to be
    // absolute: a relative target would be looked up from the link's own directory.
    auto linkAllBut = [](const fs::path& src, const fs::path& dst, const std::string& skip) {
        for (const auto& e : fs::directory_iterator(src))
            if (e.path().filename() != skip)
                fs::create_symlink(e.path(), dst / e.path().filename());
    };
    linkAllBut(from, to, "data");
    linkAllBut(from / "data", to / "data", "tower1");
    linkAllBut(from / "data/tower1", to / "data/tower1", "levels");
    // 01_01.json must not be linked: writing through a link would overwrite the level in the
    // build's own resources.
    linkAllBut(from / "data/tower1/levels", levels, "01_01.json");
    // The temporary stream closes at the end of this statement, so the whole level is on disk
    // before the path is returned.
    std::ofstream(levels / "01_01.json") << crowdedLevel().dump();
    return to;
}

}  // namespace

static void BM_CrowdedHazards(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Written once for all iterations and removed only after the loop, because every run loads its
    // level from it.
    fs::path res = overlay();
    engine::files::setResourceDir(res.string());
    auto opts = engine::Runtime::headlessOptions(config::content());
    opts.game["bot"] = "";
    constexpr int kFrames = 1200;
    double worst = 0, total = 0, frames = 0, worstLoad = 0;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameRun run(opts);
        auto& rt = run.rt;
        auto& w = run.w;
        auto bot = game::startBotIfAsked(rt, run.w);
        state.ResumeTiming();
        auto load = Clock::now();
        w.initTower({1, 1, 2});
        rt.step();
        worstLoad = std::max(worstLoad, msSince(load));
        // Taken after the first step, so it counts what the world holds once the level is loaded;
        // the last run's figure is the one reported.
        objects = w.objects.size();
        // Starts at 1 because the loading step above was the run's first frame.
        for (int i = 1; i < kFrames; ++i) {
            // A copy, since the step may change level_id. A frame that ends on another level has
            // loaded it, so it goes to the loading figure and stays out of the mean and the worst.
            std::string level = w.level_id;
            auto t0 = Clock::now();
            rt.step();
            double ms = msSince(t0);
            if (w.level_id != level) {
                worstLoad = std::max(worstLoad, ms);
                continue;
            }
            worst = std::max(worst, ms);
            // With QUILL_BENCH_SLOW set to anything, frames over half the 1 ms limit are listed on
            // stderr. The time is already taken by then, so printing does not add to the frame's
            // figure.
            if (getenv("QUILL_BENCH_SLOW") && ms > 0.5)
                fprintf(stderr, "slow frame %d: %.3f ms, %zu objects\n", i, ms, w.objects.size());
            total += ms;
            ++frames;
        }
        state.PauseTiming();
        // The bot was started on this run's runtime and world, so it goes before the level is
        // unloaded.
        bot.reset();
        run.end();
        state.ResumeTiming();
    }
    // Removes the links themselves and not what they point to, so the build's resources stay.
    fs::remove_all(res);
    state.counters["objects"] = static_cast<double>(objects);
    // Only the frames that were added to total are counted, so hand-over frames do not dilute the
    // mean.
    state.counters["mean_frame_ms"] = total / frames;
    state.counters["worst_frame_ms"] = worst;
    state.counters["level_load_frame_ms"] = worstLoad;
}
BENCHMARK(BM_CrowdedHazards)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
