// The games wall on the title: its rows from the games list by the device's store, the list's
// reading with its fallbacks and refusals, and a row's tap opening one store page.
#include <gtest/gtest.h>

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
        auto title = ui::newTitleScreen();
        ASSERT_TRUE(title->gamesWall);
        EXPECT_EQ(rowNames(*title->gamesWall), c.rows);
        // Built closed.
        EXPECT_EQ(title->gamesWall->alpha, 0);
        EXPECT_EQ(title->gamesWall->xScale, 0.5);
        title->cleanUp();
    }
}

TEST_F(GamesWallTest, OneTapOnARowOpensItsStorePageOnce) {
    scenes::showTitle(*rt);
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
    auto title = ui::newTitleScreen();
    auto wall = title->gamesWall;
    EXPECT_EQ(rowNames(*wall), (std::vector<std::string>{"Plain", "Crafted"}));
    // An icon is only fetched over https: one line, no request, no icon.
    EXPECT_EQ(engine::consoleLineCount() - before, 1);
    EXPECT_TRUE(ui::iconFetch(1).requested);
    EXPECT_FALSE(ui::iconFetch(1).ready);
    title->onGamesWall();
    until(rt->now() + 500);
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
    auto title = ui::newTitleScreen();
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
