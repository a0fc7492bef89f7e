#pragma once
// The build's resources with one level file swapped for a fixture: every entry is a link into
// the build's resource folder except along data/tower1/levels, which becomes a folder of links
// in which the one file is a copy of the fixture. Removed with the object.
#include <unistd.h>

#include <filesystem>
#include <string>

class LevelOverlay {
  public:
    // The fixture tests/fixtures/levels/<fixture>.json played as the level <level>.
    LevelOverlay(const std::string& fixture, const std::string& level = "01_01") {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() /
                ("quill-level-" + std::to_string(::getpid()) + "-" + fixture + "-" + level);
        fs::remove_all(root_);
        link(QUILL_DEFAULT_RESOURCES, resources(), fs::path("data/tower1/levels"));
        auto file = resources() / "data/tower1/levels" / (level + ".json");
        fs::remove(file);
        fs::copy_file(fs::path(QUILL_TEST_FIXTURES) / "levels" / (fixture + ".json"), file);
    }
    ~LevelOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    LevelOverlay(const LevelOverlay&) = delete;
    LevelOverlay& operator=(const LevelOverlay&) = delete;

    std::filesystem::path resources() const { return root_ / "resources"; }

  private:
    // Links every entry of from into to, except along the path kept, which becomes real folders
    // with the same links inside.
    static void link(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::filesystem::path& kept) {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        auto first = kept.empty() ? fs::path() : *kept.begin();
        for (const auto& e : fs::directory_iterator(from)) {
            auto name = e.path().filename();
            if (!first.empty() && name == first) {
                fs::path rest;
                for (auto it = std::next(kept.begin()); it != kept.end(); ++it) rest /= *it;
                link(e.path(), to / name, rest);
            } else {
                fs::create_symlink(e.path(), to / name);
            }
        }
    }

    std::filesystem::path root_;
};
