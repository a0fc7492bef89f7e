#pragma once
// The build's resources seen through a folder of links, so that a test can swap one file (a
// level) for a fixture of its own and run the real binary on it with --resources.
#include <filesystem>

namespace test_support {

// Links every entry of from into to, except along the path kept, which becomes real folders
// with the same links inside, so that a file in its last folder can be swapped.
inline void overlay(const std::filesystem::path& from, const std::filesystem::path& to,
                    const std::filesystem::path& kept) {
    namespace fs = std::filesystem;
    fs::create_directories(to);
    auto first = kept.empty() ? fs::path() : *kept.begin();
    for (const auto& e : fs::directory_iterator(from)) {
        auto name = e.path().filename();
        if (!first.empty() && name == first) {
            fs::path rest;
            for (auto it = std::next(kept.begin()); it != kept.end(); ++it) rest /= *it;
            if (rest.empty()) {
                fs::create_directories(to / name);
                for (const auto& f : fs::directory_iterator(e.path()))
                    fs::create_symlink(f.path(), to / name / f.path().filename());
            } else {
                overlay(e.path(), to / name, rest);
            }
        } else {
            fs::create_symlink(e.path(), to / name);
        }
    }
}

// The build's resources under to, with the fixture level file in place of level 01_01.
inline void overlayLevel(const std::filesystem::path& to, const std::filesystem::path& fixture) {
    namespace fs = std::filesystem;
    overlay(QUILL_DEFAULT_RESOURCES, to, fs::path("data/tower1/levels"));
    auto level = to / "data/tower1/levels/01_01.json";
    fs::remove(level);
    fs::copy_file(fixture, level);
}

}  // namespace test_support
