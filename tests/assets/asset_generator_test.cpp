// The generator on a small manifest of its own: pictures at the manifest's size and twice it,
// a rebuild that makes only what changed, contact sheets per kind, and file names written on
// the pictures only when asked for.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "assets/asset_files.h"

#ifdef QUILL_ASSETGEN

namespace fs = std::filesystem;

namespace {

struct Generator {
    fs::path root = fs::temp_directory_path() / ("quill_assetgen_" + std::to_string(::getpid()));
    fs::path source = root / "src", out = root / "res", sheets = root / "sheets";

    Generator() {
        fs::remove_all(root);
        fs::create_directories(source / "art");
    }
    ~Generator() { fs::remove_all(root); }

    void manifest(int plankWidth) {
        nlohmann::json m = {
            {"images",
             {{{"path", "art/platforms/wood_1.png"},
               {"width", plankWidth},
               {"height", 40},
               {"kind", "platform"}},
              {{"path", "art/ui/pause_btn.png"}, {"width", 68}, {"height", 68}, {"kind", "ui"}}}},
            {"sounds", {{{"path", "sound/sfx/air_push.mp3"}, {"kind", "effect"}}}}};
        std::ofstream(source / "art/manifest.json") << m.dump();
    }

    // Runs the generator; returns how many assets it made, from its closing line.
    int run(const std::string& flags = "") {
        std::string cmd = std::string("\"") + QUILL_ASSETGEN + "\" \"" + source.string() + "\" \"" +
                          out.string() + "\" --contact-sheets \"" + sheets.string() + "\" " +
                          flags + " > \"" + (root / "log.txt").string() + "\" 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(root / "log.txt");
        std::stringstream log;
        log << in.rdbuf();
        std::smatch m;
        std::string text = log.str();
        EXPECT_TRUE(std::regex_search(text, m, std::regex("(\\d+) of (\\d+) assets made"))) << text;
        return m.size() > 1 ? std::stoi(m[1]) : -1;
    }
};

std::pair<int, int> size(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return {0, 0};
    std::pair<int, int> wh{s->w, s->h};
    SDL_FreeSurface(s);
    return wh;
}

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(AssetGenerator, MakesOnlyWhatChangedAndWritesNamesOnlyWhenAsked) {
    Generator g;
    g.manifest(200);
    EXPECT_EQ(g.run(), 3);
    EXPECT_EQ(size(g.out / "art/platforms/wood_1.png"), std::make_pair(200, 40));
    EXPECT_EQ(size(g.out / "art/platforms/wood_1@2x.png"), std::make_pair(400, 80));
    EXPECT_TRUE(fs::is_regular_file(g.out / "sound/sfx/air_push.mp3"));
    for (const char* kind : {"platform", "ui"})
        EXPECT_GT(size(g.sheets / (std::string(kind) + ".png")).first, 0) << kind;
    std::string button = bytes(g.out / "art/ui/pause_btn.png");

    EXPECT_EQ(g.run(), 0) << "nothing changed";
    fs::remove(g.out / "sound/sfx/air_push.mp3");
    EXPECT_EQ(g.run(), 1) << "a missing file is made again";
    g.manifest(120);
    EXPECT_EQ(g.run(), 1) << "only the plank's entry changed";
    EXPECT_EQ(size(g.out / "art/platforms/wood_1.png"), std::make_pair(120, 40));
    EXPECT_EQ(bytes(g.out / "art/ui/pause_btn.png"), button);

    // The debugging flag writes the names: the same picture comes out different.
    fs::remove_all(g.out);
    g.run("--labels");
    EXPECT_NE(bytes(g.out / "art/ui/pause_btn.png"), button);
}

#endif
