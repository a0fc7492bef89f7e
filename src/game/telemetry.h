#pragma once
// The play-test recorder: statistics per device in a JSON file (time per screen, counts of named
// events), a trace of the squire ten times a second and a story of game events per level, and
// their upload to the play-test server. Separate from the analytics service the start-up
// installs. Off unless the setting "PLAYTEST_TELEMETRY" is "on" (and never in the simulator);
// the server address is the service key "PLAYTEST_SERVER" (https), which has no default: a
// deployment sets it in the documents folder's settings.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/timer.h"

namespace engine {
class Runtime;
}
namespace game {
class World;
}

namespace telemetry {

using json = nlohmann::json;

inline constexpr const char* kGeneration = "v2";
inline constexpr double mainStats_saverate = 5000;  // ms between statistics saves
inline constexpr double level_rate = 100;           // ms between trace rows
inline constexpr double kUploadDelay = 2000, kUploadDelayPerFile = 100;
inline constexpr const char* kUploadPath = "/analytics.php";
inline constexpr const char* kTraceHeader =
    "time,game_x,game_y,vel x,vel y,hasrune,usingrune,boosting,useweapon";

// Settings.
inline constexpr const char* kSwitchSetting = "PLAYTEST_TELEMETRY";  // "on" records
inline constexpr const char* kServerSetting = "PLAYTEST_SERVER";     // https://host[:port]
// "1" also takes a plain http server on this machine (127.0.0.1, localhost): the tests' server.
inline constexpr const char* kLoopbackSetting = "PLAYTEST_SERVER_LOOPBACK";

bool switchedOn();
// The upload address for a server setting: server + kUploadPath when it is an https address
// (or, with the loopback setting, http on this machine); empty otherwise.
std::string uploadUrl(const std::string& server);

class Recorder {
  public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void init(engine::Runtime& rt, const std::string& sceneName);
    void changeScene(const std::string& sceneName) { curScene = sceneName; }
    void trackEvent(const std::string& name);
    void startLevel(game::World& world);
    void trackGameEvent(const std::string& name);
    void customLevelStory(const std::string& text);
    void endLevel();
    void upload();
    json readStats();
    void saveJSON(const std::filesystem::path& path, const json& table);
    std::optional<json> readJSON(const std::filesystem::path& path);
    // Stops the per-frame listener (a second init must not count time twice).
    void cleanUp();
    void logEvent() {}
    // Drops what an upload still has to do (the game is ending); nothing is deleted.
    void stopUploads();

    bool enabled = false;
    bool expert = true;
    std::string devId;
    std::filesystem::path mainFile;
    json mainStats = json::object();
    double mainStats_cume = 0;
    std::string curScene;
    game::World* game = nullptr;
    double level_time = 0, level_cume = 0;
    int ge_count = 0;
    engine::files::AppendFile levelFile, levelStoryFile;
    std::filesystem::path levelFileName, levelStoryFileName;
    uint64_t lastTime = 0;
    bool uploading = false;
    int uploadCount = 0;
    bool error = false;

  private:
    void enterFrame();
    void writeTrace();
    void closeLevelFiles();
    void send(const std::filesystem::path& file, const std::string& query, const std::string& name,
              bool deleteWhenDone);
    void finished(const std::filesystem::path& file, bool deleteWhenDone, bool accepted);

    engine::Runtime* rt_ = nullptr;
    uint64_t frameListener_ = 0;
    std::vector<engine::TimerId> uploadTimers_;
    std::vector<int> uploadRequests_;
    std::vector<std::filesystem::path> sentLevelFiles_;
};

// The recorder of the game.
Recorder& recorder();

// When switched on: starts the recorder on the title's screen, follows the scenes, and listens to
// the world's level start and end to record each level it plays and upload after each one.
// unwire takes it all down again (before the world goes).
void wire(engine::Runtime& rt, game::World& world);
void unwire();

}  // namespace telemetry
