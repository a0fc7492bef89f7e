// Level files a careless hand or a hostile one wrote, played by the real binary in place of 01_01:
// a bad object is skipped with one line naming the file, the object and the field, and the level
// plays on; a level that cannot be played at all says so and the game goes back to the title.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/resource_overlay.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder, builds level texts and plays them in a separate process, so
// that a crash of the game shows as an exit code and does not end the tests. levelWith() makes the
// text, play() runs it, and count() searches the console that comes back.
class HostileLevelTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side apart, and the first removal clears
    // what an earlier run with the same id may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quill-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The plank level with these objects (JSON texts, not all of them valid JSON numbers) after
    // its own.
    std::string levelWith(const std::vector<std::string>& objects) {
        // Only the object list is taken from the fixture; the fields around it are written anew
        // below. The extra objects are joined as text, so a value reaches the game spelled exactly
        // as the test wrote it. Each one brings a leading comma, which needs the fixture's own
        // list not to be empty.
        std::ifstream in(fs::path(QUILL_TEST_FIXTURES) / "levels/01_01_plank.json");
        auto level = nlohmann::json::parse(in);
        std::string text = level["objects"].dump();
        text.pop_back();  // the closing bracket
        for (const auto& o : objects) text += "," + o;
        return R"({"id": "01_01", "dragonSpeed": 1, "levelMultiplier": 1, "objects": )" + text +
               "]}";
    }

    // The level text played as 01_01 for a few seconds, with these files added to the resources;
    // the console and the scene it ended in.
    std::pair<std::string, std::string> play(
        const std::string& levelText, int* exitCode,
        const std::vector<std::pair<std::string, std::string>>& files = {}) {
        fs::path fixture = dir_ / "level.json", res = dir_ / "resources";
        // A test may call play() several times, so the resources are rebuilt and no picture or
        // level of an earlier call stays behind.
        fs::remove_all(res);
        // The unnamed stream closes at the end of this statement, so the text is on the disk
        // before the overlay uses it.
        std::ofstream(fixture) << levelText;
        test_support::overlayLevel(res, fixture);
        for (const auto& [name, bytes] : files) {
            fs::create_directories((res / name).parent_path());
            std::ofstream(res / name, std::ios::binary) << bytes;
        }
        fs::path docs = dir_ / "docs", out = dir_ / "out.txt", dump = dir_ / "dump.json";
        fs::create_directories(docs);
        // The single quotes keep spaces in the paths from splitting an argument. "2>&1" has to
        // come after the redirection to the file, or the error output would not go there.
        std::string cmd = std::string("'") + QUILL_BINARY +
                          "' --headless --fixed-step --frames 240 --start 1:1:2 --screenshot '" +
                          (dir_ / "shot.png").string() + "' --resources '" + res.string() +
                          "' --documents '" + docs.string() + "' --dump-state '" + dump.string() +
                          "' > '" + out.string() + "' 2>&1";
        // This is a wait status, not an exit code, so it is unpacked below. A run that did not
        // exit normally gives -1 and cannot pass for a 0.
        int status = std::system(cmd.c_str());
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream o(out), d(dump);
        std::ostringstream console;
        console << o.rdbuf();
        // Parsing without exceptions: a missing or half-written dump gives a value that is not an
        // object, and the scene comes back empty for the caller's check to report.
        auto state = nlohmann::json::parse(d, nullptr, false);
        std::string scene = state.is_object() ? state.value("scene", "") : "";
        return {console.str(), scene};
    }

    // The search goes on one character after the last match began, so overlapping matches count
    // too: "aa" is found twice in "aaa".
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(HostileLevelTest, ABadObjectIsSkippedWithOneLineAndTheLevelPlaysOn) {
    struct Case {
        std::string object;
        std::string line;
    };
    // The fields of a sound object without its braces, so that a case can put its one bad field in
    // front and close the object itself.
    const std::string plank =
        R"("img": "art/planks/plank_1.png", "start_x": 320, "start_y": 500, "layer": 3,
           "physics": {"bodyType": "static", "body": {"density": 1}})";
    // Each object is wrong in one place, and the line gives the path to it, with list positions
    // counted from 0 as in bhvrs[0].key. Objects without a usable name are numbered from 1 across
    // the whole list: the eighth case is number 14 because the fixture brings six objects of its
    // own. The worded_x case takes the shared fields only from start_y on, so that start_x does
    // not occur twice.
    const Case cases[] = {
        {R"({"name": "turned_far", "rotation": -1e308, )" + plank + "}",
         "object turned_far: field rotation is out of bounds"},
        {R"({"name": "numbered_type", "physics": {"bodyType": 7}, "start_y": 400})",
         "object numbered_type: field physics.bodyType is not a text"},
        {R"({"name": "endless", "shape": {"type": "rect", "width": 1e300, "height": 5}})",
         "object endless: field shape.width is out of bounds"},
        {R"({"name": "worded_x", "start_x": "left", )" + plank.substr(plank.find("\"start_y\"")) +
             "}",
         "object worded_x: field start_x is not a number"},
        {R"({"name": "stretched", "xScale": 100000, )" + plank + "}",
         "object stretched: field xScale is out of bounds"},
        {R"({"name": "odd_bhvrs", "bhvrs": [{"type": "obstacles", "key": 3}]})",
         "object odd_bhvrs: field bhvrs[0].key is not a text"},
        {R"({"name": "listed_density", "physics": {"body": {"density": [1]}}})",
         "object listed_density: field physics.body.density is not a number"},
        {R"({"name": 12, "start_x": 1})", "object number 14: field name is not a text"},
        {R"("just a text")", "object number 15: the record is not a table"},
    };
    // The order of the cases must be kept, since two of the expected lines depend on an object's
    // place in the list.
    std::vector<std::string> objects;
    for (const auto& c : cases) objects.push_back(c.object);
    int code = -1;
    auto [out, scene] = play(levelWith(objects), &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(scene, "game_scene") << out;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(count(out, "level data/tower1/levels/01_01.json: " + c.line +
                                 "; the object is skipped"),
                  1)
            << out;
    }
    // The total shows that no object outside the table was skipped and that none was reported a
    // second time in other words.
    EXPECT_EQ(count(out, "the object is skipped"), static_cast<int>(std::size(cases))) << out;
}

// The next level's objects are checked while the finished level's score is up; what is wrong with
// them is told once, when the hand-over makes that level, and the climb goes on through it.
TEST_F(HostileLevelTest, ABadObjectOfTheNextLevelIsToldOnceAtTheHandOver) {
    std::ifstream in(fs::path(QUILL_DEFAULT_RESOURCES) / "data/tower1/levels/01_02.json");
    auto level = nlohmann::json::parse(in);
    ASSERT_TRUE(level.contains("objects"));
    // Counted before anything is added, because the expected number of the nameless record builds
    // on it: with ten objects of its own, the level's second added one is number 12.
    const size_t own = level["objects"].size();
    level["objects"].push_back(nlohmann::json::parse(R"({"name": "worded_y", "start_y": "up"})"));
    level["objects"].push_back("just a text");
    level["objects"].push_back(nlohmann::json::parse(
        R"({"name": "wide", "shape": {"type": "rect", "width": 1e300, "height": 5}})"));
    fs::path res = dir_ / "resources", docs = dir_ / "docs", out = dir_ / "out.txt";
    test_support::overlay(QUILL_DEFAULT_RESOURCES, res, fs::path("data/tower1/levels"));
    // The entry is removed first, so that the write below makes a new file in the overlay and does
    // not write through whatever stood there.
    fs::remove(res / "data/tower1/levels/01_02.json");
    std::ofstream(res / "data/tower1/levels/01_02.json") << level.dump();
    fs::create_directories(docs);
    // No frame count is given here: the bot has to play through the first level to bring about the
    // hand-over, and its "finished" lines are the marks the order is checked against.
    std::string cmd = std::string("'") + QUILL_BINARY +
                      "' --headless --fixed-step --start 1:1:2 --bot --levels 2 --resources '" +
                      res.string() + "' --documents '" + docs.string() + "' > '" + out.string() +
                      "' 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream o(out);
    std::ostringstream console;
    console << o.rdbuf();
    const std::string text = console.str();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    const std::string file = "level data/tower1/levels/01_02.json: ";
    const std::string lines[] = {
        file + "object worded_y: field start_y is not a number; the object is skipped",
        file + "object number " + std::to_string(own + 2) +
            ": the record is not a table; the object is skipped",
        file + "object wide: field shape.width is out of bounds; the object is skipped"};
    // Holds where the previous line was found, so each line must come later in the console than
    // the one before it.
    size_t last = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(count(text, line), 1) << text;
        // In the record's order, after the finished level and before the next one's end.
        const size_t at = text.find(line);
        EXPECT_GT(at, text.find("bot: level 01_01 finished"));
        EXPECT_LT(at, text.find("bot: level 01_02 finished"));
        EXPECT_GT(at, last);
        last = at;
    }
    // Three bad objects make three lines in all, so a report during the early check as well as at
    // the hand-over would fail here.
    EXPECT_EQ(count(text, "the object is skipped"), 3) << text;
}

TEST_F(HostileLevelTest, ALevelThatCannotBePlayedGoesBackToTheTitle) {
    struct Case {
        const char* text;
        // The reason expected on the console, or nullptr for a level that is played in spite of
        // its fault.
        const char* why;
    } cases[] = {
        {"[1, 2, 3]", "it is not a table"},
        {R"({"id": "01_01", "objects": 5})", "it has no list of objects"},
        {"{\"id\": ", "it could not be read"},
        {R"({"id": "01_01", "dragonSpeed": "fast", "objects": []})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int code = -1;
        auto [out, scene] = play(c.text, &code);
        // Turning a level down is not a failure of the program: the run must end normally in all
        // four cases.
        EXPECT_EQ(code, 0) << out;
        if (c.why) {
            EXPECT_EQ(count(out, std::string("level data/tower1/levels/01_01.json cannot be "
                                             "played: ") +
                                     c.why + "; back to the title"),
                      1)
                << out;
            EXPECT_EQ(scene, "title_scene") << out;
        } else {
            // A bad tuning number is only a line: the level is played at the usual speed.
            EXPECT_EQ(count(out,
                            "level data/tower1/levels/01_01.json: field dragonSpeed is not a "
                            "number from 0 to 100; 1 is used"),
                      1)
                << out;
            EXPECT_EQ(scene, "game_scene") << out;
        }
    }
}

namespace {

// The CRC-32 that PNG uses, worked out bit by bit over n bytes starting at from; the range must
// lie inside bytes.
uint32_t crc32Of(const std::string& bytes, size_t from, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = from; i < from + n; ++i) {
        // The cast matters where char is signed: byte 0x89 would otherwise widen to 0xffffff89 and
        // spoil the upper bits.
        c ^= static_cast<unsigned char>(bytes[i]);
        // 0 - (c & 1) is all ones when the low bit is set and zero when it is not, so the constant
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// Overwrites four bytes, the highest first, as PNG stores its numbers: 0x01020304 becomes 01 02 03
// 04. The string must already reach to at + 4.
void putBigEndian(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

}  // namespace

// Pictures made broken from one of the build's own: each is named on the console once, however
// many objects show it, and a missing one is reported once; the level plays on.
TEST_F(HostileLevelTest, ABrokenPictureIsNamedOnceAndTheLevelPlaysOn) {
    std::ifstream in(fs::path(QUILL_DEFAULT_RESOURCES) / "art/platforms/wood_1.png",
                     std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed offsets used below go up to 32, so a missing or tiny file has to stop the test
    // here.
    ASSERT_GT(good.size(), 100u);
    std::string truncated = good.substr(0, good.size() / 2);
    std::string headerSum = good;
    // A PNG starts with 8 signature bytes, then the header chunk: length at 8, type at 12, 13
    // bytes of data at 16 and the checksum at 29. Flipping bits with a non-zero mask always
    // changes the byte, whatever it held.
    headerSum[29] = static_cast<char>(headerSum[29] ^ 0x5a);  // the header chunk's checksum
    std::string headerFields = good;
    headerFields[25] = 5;  // no such colour type; the checksum made to match
    // The checksum covers the type and the data but not the length: 4 + 13 = 17 bytes from offset
    // 12. With it matching, the colour type is the only thing left to object to.
    putBigEndian(headerFields, 29, crc32Of(headerFields, 12, 17));
    std::string dataSum = good;
    size_t idat = dataSum.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    uint32_t length = 0;
    // The chunk's length stands in the four bytes before its type, highest byte first.
    for (int i = 0; i < 4; ++i)
        length = length << 8 | static_cast<unsigned char>(dataSum[idat - 4 + i]);
    // Type and data are passed over to reach the checksum: with "IDAT" at 37 and a length of 100,
    // the data fills 41 to 140 and the checksum begins at 141.
    dataSum[idat + 4 + length] = static_cast<char>(dataSum[idat + 4 + length] ^ 0x5a);
    const std::vector<std::pair<std::string, std::string>> pictures = {
        {"bad_art/truncated.png", truncated},
        {"bad_art/header_sum.png", headerSum},
        {"bad_art/header_fields.png", headerFields},
        {"bad_art/data_sum.png", dataSum},
    };
    std::vector<std::string> objects;
    // Runs on across the pictures, so the twelve objects are named pic_1 to pic_12 and each
    // picture is shown by three of them.
    int n = 0;
    for (const auto& [name, bytes] : pictures)
        for (int copy = 0; copy < 3; ++copy)
            objects.push_back(R"({"name": "pic_)" + std::to_string(++n) + R"(", "img": ")" + name +
                              R"(", "start_x": )" + std::to_string(100 + 40 * copy) +
                              R"(, "start_y": 700, "layer": 3})");
    for (int copy = 0; copy < 5; ++copy)
        objects.push_back(R"({"name": "gone_)" + std::to_string(copy) +
                          R"(", "img": "bad_art/none.png", "start_x": 300, "start_y": 650})");
    int code = -1;
    auto [out, scene] = play(levelWith(objects), &code, pictures);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(scene, "game_scene") << out;
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        // Only the file name is looked for, so the wording of the message is left open, but a
        // second mention anywhere on the console fails.
        EXPECT_EQ(count(out, fs::path(name).filename().string()), 1) << out;
    }
    EXPECT_EQ(count(out, "display: missing image bad_art/none.png"), 1) << out;
    // The line above fixes the wording; this one makes sure that no other message names the
    // missing file.
    EXPECT_EQ(count(out, "none.png"), 1) << out;
}
