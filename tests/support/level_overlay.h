#pragma once
// A temporary copy of the build's resources (a folder of links) in which one fixture level is
// played in place of 01_01; removed with the object.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/resource_overlay.h"

class LevelOverlay {
  public:
    // The fixture tests/fixtures/levels/<fixture>.json played as 01_01.
    explicit LevelOverlay(const std::string& fixture) {
        namespace fs = std::filesystem;
        root_ = fs::temp_directory_path() /
                ("quill-level-" + std::to_string(::getpid()) + "-" + fixture);
        fs::remove_all(root_);
        test_support::overlayLevel(resources(),
                                   fs::path(QUILL_TEST_FIXTURES) / "levels" / (fixture + ".json"));
    }
    ~LevelOverlay() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    LevelOverlay(const LevelOverlay&) = delete;
    LevelOverlay& operator=(const LevelOverlay&) = delete;

    std::filesystem::path resources() const { return root_ / "resources"; }

  private:
    std::filesystem::path root_;
};
