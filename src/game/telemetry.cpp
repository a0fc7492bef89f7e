/*
 * Records play-test figures on the device and uploads them when a level ends. wire attaches a
 * single Recorder to the runtime's frames and to the world's level events: frames add up play time
 * and write trace rows, level events open and close two files per level. Ending a level saves the
 * running totals, then schedules one request per file plus one for the player record. Level files
 * are removed only after the whole batch is accepted. unwire undoes all of this, and nothing is
 * attached unless the switch setting is on.
 */
#include "game/telemetry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/shared_state.h"
#include "common/utils.h"
#include "config.h"
#include "engine/calendar.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/device.h"
#include "engine/services/http.h"
#include "engine/services/md5.h"
#include "engine/services/settings.h"
#include "engine/services/web_address.h"
#include "game/behavior/equip.h"
#include "game/behavior/player.h"
#include "game/game_object.h"
#include "game/ports.h"
#include "game/world.h"

namespace telemetry {

namespace fs = std::filesystem;

namespace {

// The keys a fresh totals table starts with at 0. enterFrame adds time only to a scene key that
// already holds a number, so a scene missing from the table is not timed.
const char* const kScreens[] = {"mainscreen", "levelsel", "armory", "options", "gameplay"};

// The game's version as the shared table carries it.
std::string version(engine::Runtime& rt) {
    return utils::str(rt.scenes().shared(), "version", shared_state::kVersion);
}

std::string fixed3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// Cuts toward zero instead of rounding: 12.9 gives 12 and -3.7 gives -3.
std::string whole(double v) {
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

std::optional<fs::path> documentsPath(const std::string& name) {
    return engine::files::pathFor(name, engine::files::Base::Documents);
}

// Plain http to this machine, for the tests' own server.
bool isLoopbackHttp(const std::string& url) {
    for (const char* host : {"http://127.0.0.1", "http://localhost"}) {
        std::string h = host;
        if (url.rfind(h, 0) != 0) continue;
        // The host must be followed by a port, a path or the end, so a longer host name that
        // merely begins with localhost does not match.
        char next = url.size() > h.size() ? url[h.size()] : '\0';
        if (next == ':' || next == '/' || next == '\0') return engine::isWebAddress(url);
    }
    return false;
}

}  // namespace

bool switchedOn() {
    return engine::settings().get(kSwitchSetting, "") == "on";
}

// An empty result means there is nowhere to send. That is what comes of an empty or all-slash
// server, and of a plain http address unless the loopback setting is 1 and the host is this
// machine.
std::string uploadUrl(const std::string& server) {
    std::string base = server;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return "";
    std::string url = base + kUploadPath;
    if (engine::isHttpsAddress(url)) return url;
    if (engine::settings().get(kLoopbackSetting, "") == "1" && isLoopbackHttp(url)) return url;
    return "";
}

// Harmless to call twice, since the listener id is zeroed after the first removal.
void Recorder::cleanUp() {
    if (rt_ && frameListener_) rt_->removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

void Recorder::init(engine::Runtime& rt, const std::string& sceneName) {
    // Runs before rt_ is replaced, because the old listener has to be removed from the runtime it
    // was added to; without it a second init would count each frame twice.
    cleanUp();
    rt_ = &rt;
    expert = true;
    enabled = switchedOn() && !engine::device::isSimulator();
    // The second half of the 32-digit hash. It goes into the name of every file written here, and
    // upload picks its files by looking for it.
    devId = engine::md5Hex(engine::device::deviceId()).substr(16, 16);
    mainFile = documentsPath(devId + "_" + version(rt) + "_gen_" + kGeneration + ".json")
                   .value_or(fs::path());
    // Reads from mainFile, so the path has to be set first.
    mainStats = readStats();
    mainStats_cume = level_cume = level_time = 0;
    frameListener_ = rt.addEnterFrame([this](const engine::FrameEvent&) { enterFrame(); });
    lastTime = rt.now();
    curScene = sceneName;
}

void Recorder::enterFrame() {
    uint64_t now = rt_->now();
    double step = double(now - lastTime);
    // Moved on before the early return, so time spent uploading or disabled is dropped and does
    // not arrive as one large step afterwards.
    lastTime = now;
    if (uploading || !enabled) return;

    // The clock runs in milliseconds and the totals are kept in seconds: a 16 ms frame adds 0.016.
    mainStats["game_time"] = utils::num(mainStats, "game_time", 0) + step / 1000;
    if (mainStats.contains(curScene) && mainStats[curScene].is_number())
        mainStats[curScene] = mainStats[curScene].get<double>() + step / 1000;
    // Periodic saves happen only between levels; during a level the totals stay in memory until
    // endLevel writes them.
    if (!game) {
        mainStats_cume += step;
        if (mainStats_cume > mainStats_saverate) {
            saveJSON(mainFile, mainStats);
            mainStats_cume = 0;
        }
    }

    if (game && !game->game_paused) {
        // Both clocks stand still while the game is paused. level_time stamps the rows, level_cume
        // measures the wait for the next one. While level_start_y is 0 the wait keeps growing, so
        // the first row may follow on the very frame the squire comes into play.
        level_time += step;
        level_cume += step;
        // level_start_y is set once the squire is in play (0 until then).
        if (level_cume > level_rate && game->level_start_y != 0) {
            writeTrace();
            level_cume = 0;
        }
    }
}

// Writes one row in the order of kTraceHeader, with the height relative to where the level
// started. A player without a physics body is written with zero velocity, and without a player no
// row is written.
void Recorder::writeTrace() {
    if (!game || !game->player) return;
    game::GameObject& p = *game->player;
    auto& sq = game::player::squire(p);
    engine::Point v = p.body ? p.body->linearVelocity() : engine::Point{};
    std::string row = whole(level_time) + "," + whole(p.x()) + "," +
                      whole(p.y() - game->level_start_y) + "," + fixed3(v.x) + "," + fixed3(v.y) +
                      "," + (sq.held_rune ? "1" : "0") + ",0," + (sq.wr_boosting ? "1" : "0") +
                      "," + (game::equip::weaponState(p).start_swipe ? "1" : "0");
    levelFile.writeLine(row);
}

// The first event of a name stores 1. Counts share the table with the screen times, so an event
// must not take the name of a screen or game_time. They reach the disk with the next save of the
// totals.
void Recorder::trackEvent(const std::string& name) {
    if (!enabled) return;
    mainStats[name] = utils::num(mainStats, name.c_str(), 0) + 1;
}

void Recorder::closeLevelFiles() {
    levelFile.close();
    levelStoryFile.close();
}

void Recorder::startLevel(game::World& world) {
    // A level still open (no endLevel came) is closed first, so that its files stay whole.
    closeLevelFiles();
    game = &world;
    if (!enabled) {
        levelFileName.clear();
        levelStoryFileName.clear();
        return;
    }
    std::string key = std::to_string(world.cur_tower) + "." + std::to_string(world.cur_stage) +
                      "." + std::to_string(world.cur_level) + "_" + world.level_id;
    std::string mode = expert ? "e" : "t";
    // A level started within the same second as the last (a quick replay) would reuse its
    // names and empty its files, perhaps while they are being sent: it takes the next free
    // second instead.
    std::string tail;
    // Both names must be free, since the pair shares one tail: if either file exists for second
    // 100, both take 101. The loop also stops when no path can be made, and the empty paths that
    // follow then keep the files from being opened.
    for (int64_t uid = engine::calendar::nowSeconds();; ++uid) {
        tail = mode + "_" + devId + "_uid" + std::to_string(uid) + "_" + version(*rt_) + "_" +
               kGeneration + ".csv";
        auto ps = documentsPath(key + "_ps_" + tail), ls = documentsPath(key + "_ls_" + tail);
        if (!ps || !ls || (!engine::files::exists(*ps) && !engine::files::exists(*ls))) break;
    }
    level_time = 0;
    levelFileName = documentsPath(key + "_ps_" + tail).value_or(fs::path());
    if (!levelFileName.empty() &&
        levelFile.open(levelFileName, engine::files::AppendFile::Start::Empty))
        levelFile.writeLine(kTraceHeader);
    // Event numbers start again at 0 in each story file.
    ge_count = 0;
    levelStoryFileName = documentsPath(key + "_ls_" + tail).value_or(fs::path());
    if (!levelStoryFileName.empty() &&
        levelStoryFile.open(levelStoryFileName, engine::files::AppendFile::Start::Empty)) {
        const json* rec = world.player_data;
        // The two branches differ in kind, so the result is a temporary copy; binding it to a
        // const reference keeps it alive to the end of this block.
        const json& equip =
            rec && rec->is_object() && rec->contains("equip") ? (*rec)["equip"] : json::object();
        levelStoryFile.writeLine("player: " + utils::str(equip, "weapon") + "," +
                                 utils::str(equip, "armor") + "," + utils::str(equip, "ride"));
    }
}

// The open story file serves as the test for a recorded level, so calls between levels or with
// recording off do nothing. The first event at 1250 ms is written as game:0_1250: followed by its
// name.
void Recorder::trackGameEvent(const std::string& name) {
    if (!levelStoryFile.isOpen()) return;
    levelStoryFile.writeLine("game:" + std::to_string(ge_count) + "_" + whole(level_time) + ":" +
                             name);
    ++ge_count;
    // An extra row fixes the squire's position and speed at the event; it leaves level_cume alone,
    // so the regular rows keep their rhythm.
    writeTrace();
}

void Recorder::customLevelStory(const std::string& text) {
    if (levelStoryFile.isOpen()) levelStoryFile.writeLine(text);
}

// Closing comes first, so both level files are finished by the time upload lists the folder.
// Clearing game lets enterFrame return to its periodic saves.
void Recorder::endLevel() {
    if (!enabled) return;
    closeLevelFiles();
    game = nullptr;
    saveJSON(mainFile, mainStats);
    mainStats_cume = 0;
}

// A missing, unreadable or non-object file is treated as a first run and replaced by zeroed
// totals.
json Recorder::readStats() {
    if (auto stats = readJSON(mainFile); stats && stats->is_object()) return *stats;
    json fresh = {{"game_time", 0}};
    for (const char* screen : kScreens) fresh[screen] = 0;
    return fresh;
}

void Recorder::saveJSON(const fs::path& path, const json& table) {
    // The path is empty when no documents path could be made; there is then nowhere to save.
    if (path.empty()) return;
    engine::files::writeFileAtomic(path, utils::copyTable(table).dump());
}

std::optional<json> Recorder::readJSON(const fs::path& path) {
    if (path.empty()) return std::nullopt;
    auto text = engine::files::readFile(path);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text comes back as a discarded value, which is turned
    // into nothing below.
    json decoded = json::parse(*text, nullptr, false);
    if (decoded.is_discarded()) return std::nullopt;
    return utils::copyTable(decoded);
}

// Schedules the requests on timers instead of sending them at once. uploading stays true until
// finished has been called for each of them, and enterFrame counts no time in between.
void Recorder::upload() {
    if (engine::device::isSimulator() || !rt_) return;
    if (uploading) {
        engine::console("play-test upload: one is already running");
        return;
    }
    std::string url = uploadUrl(config::keyRegister(kServerSetting));
    if (url.empty()) {
        engine::console("play-test upload: no https server address in the setting " +
                        std::string(kServerSetting));
        return;
    }
    uploading = true;
    error = false;
    uploadCount = 0;
    sentLevelFiles_.clear();
    const fs::path docs = engine::files::documentsDir();
    // What is there now is sent; a file that a level opens during the upload waits for the next.
    for (const std::string& name : engine::files::listDir(docs)) {
        // Hidden names are whole-file writes still under way.
        if (name.find(devId) == std::string::npos || name.front() == '.') continue;
        // Does two jobs: it spaces the requests, the third file waiting kUploadDelay plus three
        // times kUploadDelayPerFile, and it holds the number still open, which finished counts
        // down.
        ++uploadCount;
        fs::path file = docs / name;
        // The totals file stays on the device because it goes on growing; the others may be
        // deleted once sent. Paths compare by their spelling, so mainFile and docs / name must be
        // written alike.
        bool isLevelFile = file != mainFile;
        uploadTimers_.push_back(
            rt_->performWithDelay(kUploadDelay + uploadCount * kUploadDelayPerFile,
                                  [this, file, name, isLevelFile](const engine::TimerEvent&) {
                                      send(file, engine::percentEncode(name), name, isLevelFile);
                                  }));
    }
    // The player record takes a place in the count too, so even a folder with no matching files
    // ends in a call to finished.
    ++uploadCount;
    std::string recordName = devId + "_" + version(*rt_) + "_" + "player_data.txt";
    uploadTimers_.push_back(
        rt_->performWithDelay(kUploadDelay, [this, docs, recordName](const engine::TimerEvent&) {
            fs::path record = docs / "player_data.txt";
            // A game that never showed the title has no saved record yet: that is nothing to
            // send, not a failed upload.
            if (!engine::files::exists(record)) {
                engine::console("play-test upload: no player_data.txt to send");
                // Still reported, as accepted: without this call the count would never reach 0 and
                // uploading would stay true.
                finished(record, false, true);
                return;
            }
            // The upload reads the file itself: a save still on its way goes to the disk first.
            engine::files::flushWrites();
            send(record, engine::percentEncode(recordName), "player_data.txt", false);
        }));
}

void Recorder::send(const fs::path& file, const std::string& query, const std::string& name,
                    bool deleteWhenDone) {
    std::string url = uploadUrl(config::keyRegister(kServerSetting));
    engine::http::UploadOptions opts;
    opts.query = query;
    opts.headers = {{"NAME", name}};
    opts.contentType = "text/html";
    engine::console("play-test upload: POST " + url + "?" + query);
    int id = engine::http::client().upload(
        url, file, opts, [this, file, deleteWhenDone](const engine::http::Event& e) {
            // Earlier phases are ignored, so each request is counted down once, when it ends.
            if (e.phase != engine::http::Phase::Ended) return;
            // Any 2xx status counts as accepted; a transport error or another status marks the
            // batch as failed.
            bool accepted = !e.isError && e.status >= 200 && e.status < 300;
            if (!accepted)
                engine::console(
                    "play-test upload: " + file.filename().string() + " refused (" +
                    (e.errorMessage.empty() ? std::to_string(e.status) : e.errorMessage) + ")");
            finished(file, deleteWhenDone, accepted);
        });
    uploadRequests_.push_back(id);
}

// Called once for each scheduled request. With three open, the first two calls only note their
// result and the third settles the batch. One refusal is enough to keep all the level files,
// including those that were accepted.
void Recorder::finished(const fs::path& file, bool deleteWhenDone, bool accepted) {
    if (!accepted) error = true;
    if (deleteWhenDone && accepted) sentLevelFiles_.push_back(file);
    if (--uploadCount > 0) return;
    // Only when every request was accepted: otherwise the next upload sends everything again.
    if (!error) {
        for (const auto& f : sentLevelFiles_) engine::files::removeFile(f);
    }
    sentLevelFiles_.clear();
    uploadTimers_.clear();
    uploadRequests_.clear();
    uploading = false;
    error = false;
}

// Cancels first the timers that have not fired, then the requests under way, whose callbacks hold
// a pointer to this recorder. No file is deleted: the list of sent ones is dropped, so they go out
// again with the next upload.
void Recorder::stopUploads() {
    if (rt_)
        for (auto id : uploadTimers_) rt_->cancelTimer(id);
    for (int id : uploadRequests_) engine::http::client().cancel(id);
    uploadTimers_.clear();
    uploadRequests_.clear();
    sentLevelFiles_.clear();
    uploading = false;
    uploadCount = 0;
}

Recorder& recorder() {
    static Recorder r;
    return r;
}

namespace {

uint64_t g_sceneListener = 0;
// Also the mark of being wired: wire does nothing while it is set, and unwire does nothing while
// it is null.
engine::Runtime* g_wiredRt = nullptr;
game::World* g_wiredWorld = nullptr;
game::LevelListenerId g_levelListener = 0;

// The recorder's screen for a scene of the game; the cut-scenes count for none.
std::optional<std::string> screenOf(const std::string& scene) {
    if (scene == "game_scene") return "gameplay";
    if (scene == "title_scene") return "mainscreen";
    return std::nullopt;
}

}  // namespace

void wire(engine::Runtime& rt, game::World& world) {
    // The switch is read at this moment, so turning it on later has no effect until wire is called
    // again.
    if (g_wiredRt || !switchedOn()) return;
    g_wiredRt = &rt;
    g_wiredWorld = &world;
    engine::console("play-test telemetry on");
    Recorder& r = recorder();
    r.init(rt, "mainscreen");
    g_sceneListener = rt.addEnterFrame([&rt](const engine::FrameEvent&) {
        // A scene without a screen leaves curScene unchanged, so its time goes on counting for the
        // screen before it.
        auto screen = screenOf(rt.scenes().currentSceneName());
        if (screen && *screen != recorder().curScene) recorder().changeScene(*screen);
    });
    g_levelListener = world.addLevelListener({
        .started = [](game::World& w) { recorder().startLevel(w); },
        .ended =
            [](game::World&) {
                // The order matters: endLevel closes the level's files before upload gathers them.
                recorder().endLevel();
                recorder().upload();
            },
    });
}

// The runtime and the world given to wire must still exist here. Both listeners go first, so no
// level event can start another upload during the teardown; then an open level is closed and the
// totals saved, and last the pending uploads are cancelled.
void unwire() {
    if (!g_wiredRt) return;
    g_wiredRt->removeEnterFrame(g_sceneListener);
    g_wiredWorld->removeLevelListener(g_levelListener);
    g_wiredWorld = nullptr;
    g_levelListener = 0;
    Recorder& r = recorder();
    r.endLevel();
    r.cleanUp();
    r.stopUploads();
    g_wiredRt = nullptr;
}

}  // namespace telemetry
