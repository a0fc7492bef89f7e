/*
 * Runs the HTTP client's downloads and uploads against a server on the loopback address, then
 * checks the events reported, the files left in the documents folder and the requests the server
 * saw. A transfer is started with a callback that collects its events, drainUntil() waits for the
 * state the test needs, and only then are the results read. The fixture's download() wraps that
 * sequence; uploads and the cancelled download spell it out.
 */
#include <gtest/gtest.h>

#include "engine/files.h"
#include "engine/services/http.h"
#include "engine/services/reserved_names.h"
#include "support/loopback_server.h"
#include "support/temp_documents.h"

namespace {

using engine::http::Event;
using engine::http::Phase;
using testing_support::drainUntil;
using testing_support::LoopbackServer;
using testing_support::Reply;

class Http : public testing_support::TempDocuments {
  protected:
    // Runs one download to "list.xml" and returns its events once it has ended.
    std::vector<Event> download(const std::string& url,
                                engine::http::DownloadOptions options = {}) {
        // The callback fills this local by reference, so the wait is for the Ended event and not
        // for the first one: with progress on, Began comes earlier.
        std::vector<Event> events;
        if (options.filename.empty()) options.filename = "list.xml";
        engine::http::client().download(url, options, [&](const Event& e) { events.push_back(e); });
        EXPECT_TRUE(
            drainUntil([&] { return !events.empty() && events.back().phase == Phase::Ended; }));
        return events;
    }
    std::string contents(const std::string& name) {
        // A missing file reads as this marker, so it cannot be mistaken for an empty one.
        return engine::files::readFile(dir / name).value_or("<missing>");
    }
};

TEST_F(Http, DownloadWritesTheFileAndReportsItsPhases) {
    LoopbackServer server([](const auto&) { return Reply{200, "<apps/>"}; });
    // An older file under the same name, so the test also shows that a download replaces it.
    engine::files::writeFileAtomic(dir / "list.xml", "old");
    auto events =
        download(server.url("/xml/dezerez.xml"), {.filename = "list.xml", .progress = true});
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().phase, Phase::Began);
    const Event& end = events.back();
    EXPECT_FALSE(end.isError) << end.errorMessage;
    EXPECT_EQ(end.status, 200);
    EXPECT_EQ(end.response, (dir / "list.xml").string());
    EXPECT_EQ(contents("list.xml"), "<apps/>");
    // Nothing but the target may be listed; a temporary file left behind would show up here.
    EXPECT_EQ(engine::files::listDir(dir), std::vector<std::string>{"list.xml"});
    EXPECT_EQ(server.requests().at(0).path, "/xml/dezerez.xml");
}

TEST_F(Http, FailedDownloadsLeaveTheOldFileWhole) {
    // The limits go to the download as they are. status is what the last event must carry although
    // the transfer failed: the server's own code once it has answered, 0 when no answer came in
    // time.
    struct Case {
        const char* what;
        Reply reply;
        int64_t maxBytes;
        int timeoutMs;
        int status;
    };
    // 5000 bytes against a limit of 1000 in the two over-size rows; the other rows allow 1 << 20,
    // so size cannot be what fails them.
    const std::string big(5000, 'x');
    const Case cases[] = {
        {"not found", {404, "missing"}, 1 << 20, 5000, 404},
        {"server error", {500, "oops"}, 1 << 20, 5000, 500},
        {"cut off", {200, big, Reply::Framing::CutOff}, 1 << 20, 5000, 200},
        {"over size, length given", {200, big}, 1000, 5000, 200},
        {"over size, no length", {200, big, Reply::Framing::UntilClose}, 1000, 5000, 200},
        {"too slow", {200, "late", Reply::Framing::Length, 1500}, 1 << 20, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server([&](const auto&) { return c.reply; });
        // Written anew for each row, so that no row is judged by what the one before it left.
        engine::files::writeFileAtomic(dir / "list.xml", "old list");
        auto events =
            download(server.url("/list"),
                     {.filename = "list.xml", .maxBytes = c.maxBytes, .timeoutMs = c.timeoutMs});
        ASSERT_FALSE(events.empty());
        EXPECT_TRUE(events.back().isError);
        EXPECT_FALSE(events.back().errorMessage.empty());
        EXPECT_EQ(events.back().status, c.status);
        EXPECT_EQ(contents("list.xml"), "old list");
        EXPECT_EQ(engine::files::listDir(dir), std::vector<std::string>{"list.xml"});
    }
}

TEST_F(Http, RefusedRequestsEndWithAnErrorAndSendNothing) {
    LoopbackServer server([](const auto&) { return Reply{200, "x"}; });
    // Cutting the scheme and host off the base address leaves a colon and the port, ready to
    // follow another host.
    const std::string port = server.url("").substr(std::string("http://127.0.0.1").size());
    // Two schemes other than HTTP, two file names that lead out of the documents folder and a URL
    // with a bare space.
    const std::pair<std::string, std::string> cases[] = {
        {"file:///etc/passwd", "x.txt"},     {"ftp://127.0.0.1" + port + "/x", "x.txt"},
        {server.url("/x"), "../escape.txt"}, {server.url("/x"), "/tmp/escape.txt"},
        {server.url("/a b"), "x.txt"},
    };
    for (const auto& [url, name] : cases) {
        SCOPED_TRACE(url + " -> " + name);
        auto events = download(url, {.filename = name});
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].isError);
    }
    std::vector<Event> up;
    engine::files::writeFileAtomic(dir / "a.txt", "a");
    engine::http::UploadOptions injected;
    // Sent as it stands, the line break in the value would start a second header, so the whole
    // upload has to be refused.
    injected.headers = {{"NAME", "a\r\nX-Evil: 1"}};
    engine::http::client().upload(server.url("/u"), dir / "a.txt", injected,
                                  [&](const Event& e) { up.push_back(e); });
    ASSERT_TRUE(drainUntil([&] { return !up.empty(); }));
    EXPECT_TRUE(up[0].isError);
    // The cases share one server, so this single check covers the refused downloads and the
    // upload.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(engine::files::listDir(dir) == std::vector<std::string>{"a.txt"});
}

// Names kept for examples and tests never name a server: they are refused at once, before any
// lookup, and end in an error as a failed download does. Loopback by any of its names is taken.
TEST_F(Http, ReservedNamesAreRefusedWithoutALookup) {
    LoopbackServer server([](const auto&) { return Reply{200, "x"}; });
    const std::string port = server.url("").substr(std::string("http://127.0.0.1").size());
    // The names come with capitals, a port, a trailing dot, a user part or a query around them, so
    // the host has to be picked out of the URL before it is judged.
    const char* reserved[] = {"http://games.brisklake.example/icon.png",
                              "https://EXAMPLE/x",
                              "http://a.b.invalid:8080/x",
                              "http://server.test./x",
                              "http://shop.localhost",  // with the server's port
                              "http://user@icons.example/x?y=1"};
    for (std::string url : reserved) {
        // With the real port, a shop.localhost taken for loopback would reach the server and be
        // counted in requests() below.
        if (url == "http://shop.localhost") url += port + "/x";
        SCOPED_TRACE(url);
        auto events = download(url);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].isError);
        // A failed lookup would end in an error too; the wording shows that the name itself was
        // refused.
        EXPECT_NE(events[0].errorMessage.find("is never looked up"), std::string::npos)
            << events[0].errorMessage;
        std::vector<Event> up;
        engine::files::writeFileAtomic(dir / "a.txt", "a");
        engine::http::client().upload(url, dir / "a.txt", {},
                                      [&](const Event& e) { up.push_back(e); });
        ASSERT_TRUE(drainUntil([&] { return !up.empty(); }));
        EXPECT_TRUE(up[0].isError);
    }
    EXPECT_TRUE(server.requests().empty());
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        auto events = download("http://" + host + port + "/x");
        ASSERT_FALSE(events.empty());
        EXPECT_FALSE(events.back().isError) << events.back().errorMessage;
    }
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_FALSE(engine::http::isReservedName("::1"));
    EXPECT_FALSE(engine::http::isReservedName("testing.com"));
    // Here "example" is the first label and not the last, and in the next name "localhost" is only
    // the tail of a longer label, so neither is reserved.
    EXPECT_FALSE(engine::http::isReservedName("example.com"));
    EXPECT_FALSE(engine::http::isReservedName("mylocalhost"));
}

TEST_F(Http, UploadSendsTheFileWithQueryHeadersAndContentType) {
    // Answers by path and echoes the query, so the response body shows how the query travelled and
    // any other path gives the 404 needed at the end.
    LoopbackServer server([](const auto& req) {
        return Reply{req.path == "/analytics.php" ? 200 : 404, "stored " + req.query};
    });
    engine::files::writeFileAtomic(dir / "trace 1.csv", "time,game_x\n0,1\n");
    std::vector<Event> events;
    // The space is percent-encoded in the query, which arrives as trace%201.csv, but stays a space
    // in the header value.
    engine::http::UploadOptions options{
        .query = "trace 1.csv", .headers = {{"NAME", "trace 1.csv"}}, .contentType = "text/html"};
    engine::http::client().upload(server.url("/analytics.php"), dir / "trace 1.csv", options,
                                  [&](const Event& e) { events.push_back(e); });
    ASSERT_TRUE(drainUntil([&] { return !events.empty(); }));
    ASSERT_FALSE(events.back().isError) << events.back().errorMessage;
    EXPECT_EQ(events.back().response, "stored trace%201.csv");
    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].query, "trace%201.csv");
    EXPECT_EQ(seen[0].headers["name"], "trace 1.csv");
    EXPECT_EQ(seen[0].headers["content-type"], "text/html");
    EXPECT_EQ(seen[0].body, "time,game_x\n0,1\n");

    // Emptied so that the next wait is for the second upload's event and is not met at once by the
    // first one's.
    events.clear();
    engine::http::client().upload(server.url("/elsewhere"), dir / "trace 1.csv", options,
                                  [&](const Event& e) { events.push_back(e); });
    ASSERT_TRUE(drainUntil([&] { return !events.empty(); }));
    EXPECT_TRUE(events.back().isError);
    EXPECT_EQ(events.back().status, 404);
}

TEST_F(Http, CancelledDownloadReportsNothingAndLeavesNoPartialFile) {
    LoopbackServer server([](const auto&) {
        return Reply{200, "late", Reply::Framing::Length, 400};
    });
    int calls = 0;
    int id = engine::http::client().download(server.url("/slow"), {.filename = "slow.txt"},
                                             [&](const Event&) { ++calls; });
    // Once the server has seen the request the transfer is under way, so the cancel meets a
    // running download and not one still to start.
    ASSERT_TRUE(drainUntil([&] { return server.requests().size() == 1; }));
    engine::http::client().cancel(id);
    // Longer than the 400 ms the reply is held back, so an answer that outlived the cancel would
    // have come in by the drain below.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    engine::mainThread().drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(engine::files::listDir(dir).empty());
}

}  // namespace
