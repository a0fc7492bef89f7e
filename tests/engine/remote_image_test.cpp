// The remote image download: a GET through the HTTP service into the temporary folder, then an
// image of the file on the stage; refusals and failed downloads report an error and make none.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/files.h"
#include "engine/remote_image.h"
#include "runtime_fixture.h"
#include "support/loopback_server.h"
#include "support/temp_documents.h"

namespace fs = std::filesystem;
using testing_support::LoopbackServer;
using testing_support::Reply;

// Points the engine's temporary folder, a setting shared by the whole process, at a folder under
// the test's own documents, and puts the old one back afterwards.
class RemoteImageTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Must be read before the folder is replaced below, or TearDown would restore the test's
        // own folder.
        before_ = engine::files::temporaryDir();
        temp_ = docs_ / "temporary";
        fs::create_directories(temp_);
        engine::files::setTemporaryDir(temp_);
    }
    void TearDown() override {
        engine::files::setTemporaryDir(before_);
        RuntimeTest::TearDown();
    }
    // Runs one call and returns what its listener heard.
    std::optional<engine::RemoteImageEvent> load(const std::string& url,
                                                 const std::string& method = "GET") {
        // Stays empty if the listener was not called before the wait ended, so callers assert on
        // it before reading the event.
        std::optional<engine::RemoteImageEvent> heard;
        engine::loadRemoteImage(
            url, method, [&](const engine::RemoteImageEvent& e) { heard = e; }, "pic.png",
            engine::files::Base::Temporary, engine::Point{100, 200});
        // The event arrives through the main thread's queue, which has to be drained while waiting
        // for the download.
        EXPECT_TRUE(testing_support::drainUntil([&] { return heard.has_value(); }));
        return heard;
    }
    fs::path temp_, before_;
};

TEST_F(RemoteImageTest, TheImageIsMadeOnTheStageFromTheFileItWasSavedIn) {
    // Real image bytes are needed, because the saved file is turned into a display object whose
    // width is checked below.
    auto png =
        engine::files::readFile(fs::path(QUILL_DEFAULT_RESOURCES) / "art/player/leather/head.png");
    ASSERT_TRUE(png);
    LoopbackServer server([&](const auto&) { return Reply{200, *png}; });
    auto heard = load(server.url("/icons/pic.png"));
    ASSERT_TRUE(heard);
    EXPECT_FALSE(heard->isError) << heard->errorMessage;
    EXPECT_EQ(heard->status, 200);
    ASSERT_TRUE(heard->target);
    EXPECT_EQ(heard->target->parent(), &rt->stage());
    EXPECT_DOUBLE_EQ(heard->target->x, 100);
    EXPECT_DOUBLE_EQ(heard->target->y, 200);
    EXPECT_GT(heard->target->width(), 1);
    // The file holds exactly the bytes the server sent, under the name that load passes.
    EXPECT_EQ(engine::files::readFile(temp_ / "pic.png"), png);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/icons/pic.png");
}

TEST_F(RemoteImageTest, AFailedOrRefusedDownloadMakesNoImage) {
    LoopbackServer server([](const auto&) { return Reply{404, "gone"}; });
    struct Case {
        const char* what;
        std::string url, method;
        // A running total, since the cases share one server. The 404 case makes the single
        // request; the POST and the file address are refused before anything is sent, so the total
        // stays at 1.
        size_t requests;  // what the server has seen afterwards
    };
    const Case cases[] = {
        {"not on the server", server.url("/pic.png"), "GET", 1},
        {"not a GET", server.url("/pic.png"), "POST", 1},
        {"not a web address", "file:///etc/passwd", "GET", 1},
    };
    int shown = rt->stage().numChildren();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto heard = load(c.url, c.method);
        ASSERT_TRUE(heard);
        EXPECT_TRUE(heard->isError);
        EXPECT_FALSE(heard->target);
        // The 404 reply has a body, "gone", which must not be left behind as the image file.
        EXPECT_FALSE(fs::exists(temp_ / "pic.png"));
        EXPECT_EQ(server.requests().size(), c.requests);
    }
    // Compared with the count taken before the first case, so a stray object from any of them
    // would show.
    EXPECT_EQ(rt->stage().numChildren(), shown);
}
