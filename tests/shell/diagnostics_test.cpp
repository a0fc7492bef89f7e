/*
 * Runs the texture memory monitor inside a live scene and checks what it keeps in memory, prints
 * to the console and appends to the profile file. Images and texts are created through the
 * ordinary engine calls, and the tests then look at the newest record or the last profile row. The
 * monitor must therefore be on before the first image of interest is made. One test goes through a
 * local server to follow a downloaded picture from its address to its record.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine/support/loopback_server.h"
#include "../engine/support/temp_documents.h"
#include "../ui/scenes_fixture.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/remote_image.h"
#include "game/diagnostics.h"
#include "game/memory_monitor.h"
#include "scenes/game_scene.h"

namespace {

namespace fs = std::filesystem;

TEST(DiagnosticsNumbers, CommasAndPadding) {
    struct Case {
        int64_t bytes;
        const char* commas;
        const char* formatted;
    };
    // The number is right-aligned in nine characters, commas and sign included: "1,234" has five,
    // so four spaces go before it, and "-4,096" gets three.
    const Case cases[] = {
        {1234, "1,234", "    1,234 bytes "},
        {0, "0", "        0 bytes "},
        {123, "123", "      123 bytes "},
        {1000000, "1,000,000", "1,000,000 bytes "},
        {16777216, "16,777,216", "16,777,216 bytes "},  // longer than 9: not cut
        {-4096, "-4,096", "   -4,096 bytes "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mtm::addCommas(std::to_string(c.bytes)), c.commas);
        EXPECT_EQ(mtm::formatNumber(c.bytes), c.formatted);
    }
}

class DiagnosticsTest : public ScenesTest {
  protected:
    // The monitor was handed the runtime and the world, so it is switched off before the base
    // fixture takes its turn. This also runs after tests that never called start() or have already
    // uninstalled the monitor.
    void TearDown() override {
        diagnostics::finish();
        mtm::uninstall();
        ScenesTest::TearDown();
    }
    // Reads the file afresh at each call, so rows can be compared before and after a step. A
    // missing file gives an empty list.
    std::vector<std::string> profile() const {
        return engine::files::readLines(docs_ / mtm::kProfileFile)
            .value_or(std::vector<std::string>{});
    }
};

TEST_F(DiagnosticsTest, ProfileRowsOfALevelAndQuotedNames) {
    diagnostics::start(*rt, *world);
    scenes::startLevel(*services, {1, 1, 2});
    frames(30);
    auto rows = profile();
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(rows[0], mtm::kProfileHeader);
    bool levelRow = false;
    for (size_t i = 1; i < rows.size(); ++i) {
        // No row may carry a bare zero between commas, which is how an image that took no memory
        // would show up in the size field.
        EXPECT_EQ(rows[i].find(",0,"), std::string::npos) << rows[i];
        // The size is in units of 1024 bytes: this picture takes 13,860 bytes, and 13,860 / 1024 =
        // 13.53515625.
        if (rows[i] == "game_scene,13.53515625,art/player/leather/head.png,1,1,2,01_01")
            levelRow = true;
    }
    EXPECT_TRUE(levelRow);

    // A second image of a file already shown takes nothing: a record, no row.
    size_t before = rows.size();
    auto again = engine::newImage(nullptr, "art/player/leather/head.png");
    EXPECT_EQ(mtm::records().back().memUsed, 0);
    EXPECT_EQ(profile().size(), before);

    // A name with a comma (an image saved under a web address) is one quoted field.
    std::filesystem::copy_file(engine::files::resourceDir() / "art/player/leather/head.png",
                               docs_ / "a,\"b\".png");
    auto odd = engine::newImage(nullptr, "a,\"b\".png", engine::files::Base::Documents);
    // The field is wrapped in quotes and each quote inside it is doubled, so a,"b".png becomes
    // "a,""b"".png". The copy has a new name, so it counts at full size and gets a row.
    EXPECT_EQ(profile().back(), "game_scene,13.53515625,\"a,\"\"b\"\".png\",1,1,2,01_01");

    // Removing an image ends its record; the report leaves it out.
    odd->removeSelf();
    // The record stays in the list with its reference cleared, which is why back() still finds it.
    EXPECT_EQ(mtm::records().back().texRef, nullptr);
}

TEST_F(DiagnosticsTest, ReportAfterEveryImageIsRemovedTotalsZero) {
    mtm::install(*rt, *world);
    auto a = engine::newImage(&rt->stage(), "art/player/leather/head.png");
    auto b = engine::newImageRect(&rt->stage(), "art/player/leather/body.png", 10, 10);
    auto t = engine::newText(&rt->stage(), "hello", 0, 0, engine::kSystemFont, 20);
    // Capturing starts only now, so that lines printed while the objects were made do not mix with
    // the report.
    testing::internal::CaptureStdout();
    mtm::report();
    std::string listed = testing::internal::GetCapturedStdout();
    EXPECT_NE(listed.find(".     13,860 bytes  art/player/leather/head.png\n"), std::string::npos)
        << listed;
    EXPECT_NE(listed.find("bytes  Text 1\n"), std::string::npos) << listed;
    // Objects leave by both routes, by removing themselves and by being removed from their parent,
    // and the monitor has to notice either one.
    a->removeSelf();
    rt->stage().remove(b.get());
    t->removeSelf();
    testing::internal::CaptureStdout();
    mtm::report();
    std::string out = testing::internal::GetCapturedStdout();
    // The total must follow the heading directly, so a leftover entry between them fails the test
    // even if its size is zero.
    EXPECT_NE(out.find("--- Unreleased Texture Memory ---\n--- Total 0\n"), std::string::npos)
        << out;
    mtm::uninstall();
}

}  // namespace

// With the monitor on, a remote image download is noted (its address and file) and goes on as
// it was asked; the image made from the downloaded file is recorded under its address.
TEST_F(DiagnosticsTest, AnImageFromAWebAddressIsRecordedUnderTheAddress) {
    auto png =
        engine::files::readFile(engine::files::resourceDir() / "art/player/leather/head.png");
    ASSERT_TRUE(png);
    // Every request gets the same picture. The handler holds png by reference, so png is declared
    // before the server and outlives it.
    testing_support::LoopbackServer server([&](const auto&) {
        return testing_support::Reply{200, *png};
    });
    // The temporary folder is a setting shared by the whole process, so the old one is kept here
    // and put back at the end.
    const fs::path temp = docs_ / "temporary", before = engine::files::temporaryDir();
    fs::create_directories(temp);
    engine::files::setTemporaryDir(temp);
    diagnostics::start(*rt, *world);
    const std::string url = server.url("/art/head.png");
    std::shared_ptr<engine::ImageObject> shown;
    testing::internal::CaptureStdout();
    engine::loadRemoteImage(
        url, "GET", [&](const engine::RemoteImageEvent& e) { shown = e.target; }, "head.png");
    // Checked before the wait below: the address and file name are noted when the download is
    // asked for, not when it ends.
    ASSERT_EQ(mtm::remoteImages().size(), 1u);
    EXPECT_EQ(mtm::remoteImages()[0].url, url);
    EXPECT_EQ(mtm::remoteImages()[0].userName, "head.png");
    EXPECT_TRUE(testing_support::drainUntil([&] { return shown != nullptr; }));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(shown);
    EXPECT_EQ(engine::files::readFile(temp / "head.png"), png);
    EXPECT_EQ(mtm::records().back().texRef, shown.get());
    EXPECT_EQ(mtm::records().back().texName, url);
    EXPECT_NE(out.find("+  " + mtm::formatNumber(13860) + " " + url + "\n"), std::string::npos)
        << out;
    EXPECT_NE(profile().back().find("," + url + ","), std::string::npos) << profile().back();
    // The same file shown by its own name keeps the address too.
    auto again = engine::newImage(nullptr, "head.png", engine::files::Base::Temporary);
    EXPECT_EQ(mtm::records().back().texName, url);
    shown->removeSelf();
    engine::files::setTemporaryDir(before);
}
