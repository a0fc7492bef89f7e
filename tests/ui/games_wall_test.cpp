// The games wall on the title: its rows from the games list by the device's store, the list's
// reading with its fallbacks and refusals, and a row's tap opening one store page.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../engine/support/loopback_server.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/native.h"
#include "engine/services/settings.h"
#include "scenes_fixture.h"
#include "ui/games_list.h"
#include "ui/games_wall.h"
#include "ui/title_screen.h"

using nlohmann::json;
namespace fs = std::filesystem;

class GamesWallTest : public ScenesTest {
  protected:
    void SetUp() override {
        ScenesTest::SetUp();
        engine::native().setUrlOpener([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    void TearDown() override {
        engine::native().setUrlOpener(engine::openWithDesktop);
        ScenesTest::TearDown();
    }
    void touchAt(engine::TouchPhase phase, double x, double y) {
        rt->input().queueTouch(phase, 1, x, y);
        rt->step();
    }
    void tapRow(ui::GamesWall& wall, int row) {
        auto b = wall.list->rowContentBounds(row);
        double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        touchAt(engine::TouchPhase::Began, x, y);
        touchAt(engine::TouchPhase::Ended, x, y);
    }
    // The game names the rows show, "" for a blank row.
    static std::vector<std::string> rowNames(ui::GamesWall& wall) {
        std::vector<std::string> names;
        for (int i = 1; i <= wall.list->numRows(); ++i) {
            std::string name;
            auto* row = wall.list->row(i);
            if (row && row->view)
                for (const auto& c : row->view->children())
                    if (c->name == "gameName") name = static_cast<engine::TextObject&>(*c).text();
            names.push_back(name);
        }
        return names;
    }
    // The icon drawn in the row, or null.
    static engine::DisplayObject* iconOf(ui::GamesWall& wall, int row) {
        auto* r = wall.list->row(row);
        if (!r || !r->view) return nullptr;
        for (const auto& c : r->view->children())
            if (c->name == "icon") return c.get();
        return nullptr;
    }
    std::vector<std::string> opened;
};

TEST_F(GamesWallTest, TheBundledListGivesEachStoreItsRows) {
    struct Case {
        const char* model;
        std::vector<std::string> rows;
    };
    // Lantern Ferry is not in Apple's or the Nook's store, Tidewright only in Apple's.
    const Case cases[] = {
        {"Desktop", {"Cinder Orchard", "Lantern Ferry", "Mossback Derby", ""}},
        {"iPhone", {"Cinder Orchard", "Mossback Derby", "Tidewright"}},
        {"BNTV400", {"Cinder Orchard", "Mossback Derby"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        engine::settings().applyOverride("model", c.model);
        auto title = ui::newTitleScreen(*services);
        ASSERT_TRUE(title->gamesWall);
        EXPECT_EQ(rowNames(*title->gamesWall), c.rows);
        // Built closed.
        EXPECT_EQ(title->gamesWall->alpha, 0);
        EXPECT_EQ(title->gamesWall->xScale, 0.5);
        title->cleanUp();
    }
}

TEST_F(GamesWallTest, OneTapOnARowOpensItsStorePageOnce) {
    scenes::showTitle(*services);
    rt->step();
    auto title =
        dynamic_cast<scenes::TitleScene*>(rt->scenes().scene(scenes::kTitleScene))->titleScreen;
    tap(*title->more_btn);
    until(rt->now() + 250);
    tap(*title->bkwall_btn);
    until(rt->now() + 500);
    auto wall = title->gamesWall;
    EXPECT_TRUE(logged("APP WALL VIEWED", json::object()));
    EXPECT_FALSE(title->menuIsVisible);
    EXPECT_EQ(open_screens::front(), "games_wall");
    EXPECT_DOUBLE_EQ(wall->alpha, 1);
    EXPECT_DOUBLE_EQ(wall->xScale, 1);

    tapRow(*wall, 1);
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.brisklake.games."
                          "cinderorchard"});
    // The blank row does nothing; nor does a drag that starts on a row.
    tapRow(*wall, 4);
    auto b = wall->list->rowContentBounds(2);
    double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    touchAt(engine::TouchPhase::Began, x, y);
    touchAt(engine::TouchPhase::Moved, x, y + 40);
    touchAt(engine::TouchPhase::Ended, x, y + 40);
    until(rt->now() + 500);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_DOUBLE_EQ(wall->list->scrollY(), 0);

    // While the wall is open the title's buttons do not react; once it has closed they do.
    tap(*title->start_btn);
    EXPECT_FALSE(logged("LEVEL STARTED 1_1_1", {{"location", "Title Screen"}}));
    tap(*wall->close_btn);
    until(rt->now() + 200);
    EXPECT_EQ(wall->alpha, 0);
    EXPECT_EQ(open_screens::front(), "title");
    tap(*title->start_btn);
    EXPECT_TRUE(logged("LEVEL STARTED 1_1_1", {{"location", "Title Screen"}}));
}

TEST_F(GamesWallTest, ARefusedListReadsAsNoneWithOneConsoleLine) {
    const fs::path bundled = QUILL_DEFAULT_RESOURCES "/data/backup.xml";
    std::string huge = "<apps>";
    while (huge.size() < 300 * 1024) huge += "<game><gamename>Filler</gamename></game>";
    huge += "</apps>";
    const std::pair<const char*, std::string> cases[] = {
        {"malformed", "<apps><game><gamename>Cut short</gamename></apps>"},
        {"huge", huge},
        {"entities",
         "<!DOCTYPE apps [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
         "<apps><game><gamename>&b;</gamename></game></apps>"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        fs::path bad = docs_ / "bad.xml";
        ASSERT_TRUE(engine::files::writeFileAtomic(bad, text));
        // Only a bad list to read: none, one line.
        int before = engine::consoleLineCount();
        EXPECT_TRUE(ui::readGamesList(docs_ / "absent.xml", bad).empty());
        EXPECT_EQ(engine::consoleLineCount() - before, 1);
        // A bad download: the bundled list, one line.
        before = engine::consoleLineCount();
        auto list = ui::readGamesList(bad, bundled);
        EXPECT_EQ(engine::consoleLineCount() - before, 1);
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[1].name, "Lantern Ferry");
        EXPECT_EQ(list[1].itunes, "");
        EXPECT_EQ(list[1].android, "com.brisklake.games.lanternferry");
    }
}

TEST_F(GamesWallTest, ADownloadedListWinsAndItsLinksAndIconsAreChecked) {
    ASSERT_TRUE(engine::files::writeFileAtomic(
        docs_ / "dezerez.xml",
        R"(<apps><game><gamename>Plain</gamename><pubname publisher="P"/>)"
        R"(<iconurl icon="http://example.com/plain.png"/>)"
        R"(<android link="com.example.plain"/></game>)"
        R"(<game><gamename>Crafted</gamename><android link="com.example;rm -rf ~"/></game>)"
        R"(</apps>)"));
    int before = engine::consoleLineCount();
    auto title = ui::newTitleScreen(*services);
    auto wall = title->gamesWall;
    EXPECT_EQ(rowNames(*wall), (std::vector<std::string>{"Plain", "Crafted"}));
    // An icon is only fetched over https: one line, no request, no icon.
    EXPECT_EQ(engine::consoleLineCount() - before, 1);
    title->onGamesWall();
    until(rt->now() + 500);
    EXPECT_FALSE(iconOf(*wall, 1));
    // A link that is not a package name opens nothing.
    tapRow(*wall, 2);
    EXPECT_TRUE(opened.empty());
    tapRow(*wall, 1);
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.example.plain"});
    title->cleanUp();
    EXPECT_TRUE(open_screens::list().empty());
}

TEST_F(GamesWallTest, RowsDraggedUpUnderTheHeaderDoNotOpenTheStore) {
    std::string xml = "<apps>";
    for (int i = 1; i <= 8; ++i)
        xml += "<game><gamename>Game " + std::to_string(i) +
               "</gamename><android link=\"com.example.game" + std::to_string(i) + "\"/></game>";
    ASSERT_TRUE(engine::files::writeFileAtomic(docs_ / "dezerez.xml", xml + "</apps>"));
    auto title = ui::newTitleScreen(*services);
    auto wall = title->gamesWall;
    title->onGamesWall();
    until(rt->now() + 500);
    // Dragged 200 points up and held still before letting go, so that it does not fling on.
    touchAt(engine::TouchPhase::Began, 300, 700);
    for (double y : {650.0, 600.0, 550.0, 500.0}) touchAt(engine::TouchPhase::Moved, 300, y);
    until(rt->now() + 200);
    touchAt(engine::TouchPhase::Ended, 300, 500);
    ASSERT_DOUBLE_EQ(wall->list->scrollY(), -200);
    // Row 2 now ends at 170 + 250 - 200 = 220, under the header's edge; row 3 is below it.
    EXPECT_LE(wall->list->rowContentBounds(2).yMax, ui::GamesWall::kHeaderEdge);
    touchAt(engine::TouchPhase::Began, 300, 200);
    touchAt(engine::TouchPhase::Ended, 300, 200);
    EXPECT_TRUE(opened.empty());
    touchAt(engine::TouchPhase::Began, 300, 300);
    touchAt(engine::TouchPhase::Ended, 300, 300);
    EXPECT_EQ(opened, std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.example.game3"});
    title->cleanUp();
}

// Each drawing of a row downloads its game's icon into the temporary folder as "<row>_icon.png",
// after removing the one an earlier run left, and draws it 500 ms after the download started
// when the row is still there and the file has come.
TEST_F(GamesWallTest, ARowsIconIsDrawnHalfASecondAfterItsDownloadStartsWhenTheFileHasCome) {
    auto png =
        engine::files::readFile(fs::path(QUILL_DEFAULT_RESOURCES) / "art/ui/generic/btn_close.png");
    ASSERT_TRUE(png);
    testing_support::LoopbackServer server([&](const testing_support::SeenRequest& r) {
        return r.path == "/icon.png" ? testing_support::Reply{200, *png}
                                     : testing_support::Reply{404, "gone"};
    });
    const fs::path temp = docs_ / "temporary";
    const fs::path before = engine::files::temporaryDir();
    fs::create_directories(temp);
    engine::files::setTemporaryDir(temp);
    // An earlier run's icons are still in the folder.
    for (const char* stale : {"1_icon.png", "2_icon.png"})
        ASSERT_TRUE(engine::files::writeFileAtomic(temp / stale, *png));
    std::string xml = "<apps>";
    for (const char* path : {"/icon.png", "/missing.png"})
        xml += std::string("<game><gamename>G</gamename><iconurl icon=\"") + server.url(path) +
               "\"/><android link=\"com.example.g\"/></game>";
    ASSERT_TRUE(engine::files::writeFileAtomic(docs_ / "dezerez.xml", xml + "</apps>"));

    testing::internal::CaptureStdout();
    auto title = ui::newTitleScreen(*services);
    auto wall = title->gamesWall;
    uint64_t drawn = rt->now();
    EXPECT_FALSE(fs::exists(temp / "2_icon.png"));  // removed before its download
    // The download lands in real time; the frame clock stands still meanwhile.
    for (int i = 0; i < 500 && !(fs::exists(temp / "1_icon.png") && server.requests().size() == 2);
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(temp / "1_icon.png"));
    until(drawn + 450);
    EXPECT_FALSE(iconOf(*wall, 1));
    until(drawn + 520);
    auto* icon = iconOf(*wall, 1);
    ASSERT_TRUE(icon);
    EXPECT_DOUBLE_EQ(icon->x, 75);
    EXPECT_DOUBLE_EQ(icon->y, 62);
    EXPECT_DOUBLE_EQ(icon->width(), 114);
    // The second game's icon is not on the server: no file, no icon, and one console line.
    EXPECT_FALSE(iconOf(*wall, 2));
    EXPECT_FALSE(fs::exists(temp / "2_icon.png"));
    for (int i = 0; i < 30; ++i) {
        rt->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Network error - download failed\n"), std::string::npos) << out;
    title->cleanUp();

    // A title that goes before the half second is up leaves its rows' timers nothing to do.
    auto second = ui::newTitleScreen(*services);
    until(rt->now() + 100);
    second->cleanUp();
    until(rt->now() + 600);
    // The second title's downloads are let finish before the server and the folder go.
    for (int i = 0; i < 500 && server.requests().size() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 20; ++i) {
        rt->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    engine::files::setTemporaryDir(before);
}
