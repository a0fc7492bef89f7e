#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Tests run headless: no window system and no sound device are needed. The game's cache folder
// is one of the test run's own (games the tests start inherit it), removed at the end, so that
// nothing is left in the player's ~/.cache.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string cache;
    if (!std::getenv("QUILL_TEST_CACHE")) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quill-cache-XXXXXX").string();
        if (mkdtemp(tmpl.data())) {
            cache = tmpl;
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            // A death test's child is this program again: it uses the parent's folder.
            setenv("QUILL_TEST_CACHE", cache.c_str(), 1);
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    int code = RUN_ALL_TESTS();
    std::error_code ec;
    if (!cache.empty()) std::filesystem::remove_all(cache, ec);
    return code;
}
