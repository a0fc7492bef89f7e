#pragma once
// A resource folder with full levels: the build's assets and data, with levels 01_02 and 01_03
// replaced by 250 records each (planks of every kind the levels use, bonus cages and the
// checkpoint) spread over the level's 15,000 points of height. Seeded, so every run builds the
// same levels.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "config.h"
#include "engine/files.h"
#include "game/content.h"

namespace bench_levels {

namespace fs = std::filesystem;

inline nlohmann::json fullLevel(const std::string& id, int records, unsigned seed) {
    const fs::path data = fs::path(config::defaultResourceDir()) / "data/tower1/levels";
    nlohmann::json source = nlohmann::json::parse(std::ifstream(data / "01_02.json"));
    nlohmann::json plank, cage, checkpoint;
    for (const auto& o : source["objects"]) {
        std::string name = o.value("name", "");
        if (name.starts_with("wood")) plank = o;
        if (name.starts_with("bonus_cage")) cage = o;
        if (name.starts_with("checkpoint")) checkpoint = o;
    }
    nlohmann::json level = source;
    level["id"] = id;
    level["objects"] = nlohmann::json::array({checkpoint});
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 1; i < records; ++i) {
        bool isCage = i % 25 == 0;
        nlohmann::json o = isCage ? cage : plank;
        o["name"] = (isCage ? "bonus_cage_" : "wood_") + std::to_string(i);
        o["start_x"] = std::round(-100 + u(rng) * 840);
        o["start_y"] = std::round(-300 - (14500.0 * i) / records - u(rng) * 40);
        if (!isCage) o["rotation"] = std::round(u(rng) * 180 - 90);
        level["objects"].push_back(o);
    }
    return level;
}

// A folder of the process's own, removed as the process ends.
struct OwnFolder {
    fs::path path;
    ~OwnFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Makes the folder (once per process) and points the game at it.
inline void useFullLevels(int records = 250) {
    static const OwnFolder dir{[records] {
        fs::path d = fs::temp_directory_path() / ("quill_full_levels_" + std::to_string(getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        const fs::path build(config::defaultResourceDir());
        for (const auto& e : fs::directory_iterator(build))
            if (e.path().filename() != "data")
                fs::create_directory_symlink(e.path(), d / e.path().filename());
        fs::copy(build / "data", d / "data", fs::copy_options::recursive);
        std::ofstream(d / "data/tower1/levels/01_02.json") << fullLevel("01_02", records, 2).dump();
        std::ofstream(d / "data/tower1/levels/01_03.json") << fullLevel("01_03", records, 3).dump();
        return d;
    }()};
    engine::files::setResourceDir(dir.path);
    content::clear();
}

}  // namespace bench_levels
