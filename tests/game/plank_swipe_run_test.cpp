// The real game, headless on the fixed frame clock: a copy of level 01_01 with a plank just
// above where the squire is handed back after the run's opening, and one upward swipe from the
// scripted input. The swipe's boost carries him through the plank, which bursts into chunks;
// without the swipe the plank stands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/resource_overlay.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class PlankSwipeRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("quill-plank-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The build's resources, with the fixture level in place of 01_01.
        test_support::overlayLevel(dir_ / "resources",
                                   fs::path(QUILL_TEST_FIXTURES) / "levels/01_01_plank.json");
        fs::create_directories(dir_ / "documents");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game for these frames with these scripted input lines; returns the state dump.
    json play(int frameCount, const std::string& script) {
        auto input = dir_ / "input.txt", dump = dir_ / "dump.json";
        std::ofstream(input) << script;
        fs::remove(dump);
        std::string cmd =
            std::string("'") + QUILL_BINARY + "' --headless --fixed-step --start 1:1:2 --frames " +
            std::to_string(frameCount) + " --resources '" + (dir_ / "resources").string() +
            "' --documents '" + (dir_ / "documents").string() + "' --input '" + input.string() +
            "' --dump-state '" + dump.string() + "' > '" + (dir_ / "console.txt").string() +
            "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(dump);
        return in ? json::parse(in, nullptr, false) : json();
    }
    static const json* object(const json& dump, const std::string& name) {
        if (!dump.contains("objects")) return nullptr;
        for (const auto& o : dump["objects"])
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }
    static int chunks(const json& dump) {
        int n = 0;
        for (const auto& o : dump.value("objects", json::array()))
            n += o.value("name", "").rfind("wood_chunk", 0) == 0;
        return n;
    }

    fs::path dir_;
};

// The opening hands the squire back by frame 200; the finger goes up 400 points in one frame.
constexpr const char* kSwipe = "200 touch began 1 320 800\n201 touch ended 1 320 400\n";

TEST_F(PlankSwipeRunTest, OneUpwardSwipeBreaksThePlankInFrontOfTheSquire) {
    json before = play(203, kSwipe);
    const json* plank = object(before, "wood_front");
    const json* squire = object(before, "player");
    ASSERT_TRUE(plank && squire);
    EXPECT_GT(squire->value("y", 0.0), plank->value("y", 0.0));  // still below it

    json after = play(210, kSwipe);
    EXPECT_EQ(object(after, "wood_front"), nullptr);
    EXPECT_EQ(chunks(after), 4);
    ASSERT_TRUE(object(after, "player"));
    EXPECT_LT(object(after, "player")->value("y", 0.0), plank->value("y", 0.0));  // through

    // Without the swipe he never reaches it and it stands.
    json still = play(210, "");
    EXPECT_TRUE(object(still, "wood_front"));
    EXPECT_EQ(chunks(still), 0);
}

}  // namespace
