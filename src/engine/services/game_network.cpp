/*
 * Keeps the player's achievements and best scores in memory and mirrors them to a JSON file in the
 * documents folder. init must come first: it sets the provider and loads the file, and until then
 * ready turns down logins, unlocks, scores and lists. A change is made in memory, the whole
 * document is queued for writing, and then the answer is posted to the main thread. Drawing is
 * left to the presenter, which is called directly and only when one is set.
 */
#include "engine/services/game_network.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"

namespace engine {

namespace {

// The listener is copied into the closure because the caller's may be gone when the main thread
// runs it. An empty listener is the default argument, so nothing is posted for it.
void answer(const GameNetworkListener& listener, GameNetworkEvent event) {
    if (!listener) return;
    mainThread().post([listener, event = std::move(event)] { listener(event); });
}

GameNetworkEvent succeeded(const char* type) {
    GameNetworkEvent e;
    e.type = type;
    e.data = true;
    return e;
}

// Codes used here: 1 for an unknown provider, 2 for a call before init, 3 for a bad argument.
GameNetworkEvent failed(const char* type, const char* message, int code) {
    GameNetworkEvent e;
    e.type = type;
    e.isError = true;
    e.errorMessage = message;
    e.errorCode = code;
    return e;
}

// Takes 1 to 128 bytes of ASCII from '!' to '~': "level_1" passes, "level 1" does not. Such text
// is always valid UTF-8, which dump() in save needs, as it throws on anything else.
bool isIdentifier(const std::string& s) {
    return !s.empty() && s.size() <= 128 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

}  // namespace

bool GameNetwork::init(const std::string& provider, GameNetworkListener listener) {
    if (provider != "gamecenter" && provider != "google") {
        console("gameNetwork: unknown provider " + provider);
        answer(listener, failed("init", "unknown provider", 1));
        return false;
    }
    provider_ = provider;
    // Must come before any save: save writes the whole document, so without the kept entries it
    // would wipe them.
    load();
    // Game Center signs the player in as part of its start; the Google service only says it is
    // ready and waits for a login request.
    if (provider_ == "gamecenter") loggedIn_ = true;
    answer(listener, succeeded("init"));
    return true;
}

void GameNetwork::login(GameNetworkListener listener) {
    if (!ready("login")) return answer(listener, failed("login", "not started", 2));
    loggedIn_ = true;
    answer(listener, succeeded("login"));
}

void GameNetwork::unlockAchievement(const std::string& id, bool showsCompletionBanner,
                                    GameNetworkListener listener) {
    if (!ready("unlockAchievement"))
        return answer(listener, failed("unlockAchievement", "not started", 2));
    if (!isIdentifier(id)) {
        console("gameNetwork: bad achievement identifier");
        return answer(listener, failed("unlockAchievement", "bad identifier", 3));
    }
    // A repeated unlock still answers with success, but writes nothing and shows no banner.
    if (std::find(achievements_.begin(), achievements_.end(), id) == achievements_.end()) {
        achievements_.push_back(id);
        save();
        if (showsCompletionBanner && presenter_) presenter_->showCompletionBanner(id);
    }
    answer(listener, succeeded("unlockAchievement"));
}

void GameNetwork::setHighScore(const std::string& board, double value,
                               GameNetworkListener listener) {
    if (!ready("setHighScore")) return answer(listener, failed("setHighScore", "not started", 2));
    // JSON has no number for NaN or infinity, so such a score could not be read back.
    if (!isIdentifier(board) || !std::isfinite(value)) {
        console("gameNetwork: bad leaderboard score for " + board);
        return answer(listener, failed("setHighScore", "bad score", 3));
    }
    auto it = scores_.find(board);
    // With 500 kept, 400 and 500 change nothing and 501 is saved. The end() test lets a first
    // score in even when it is negative.
    if (it == scores_.end() || value > it->second) {
        scores_[board] = value;
        save();
    }
    answer(listener, succeeded("setHighScore"));
}

void GameNetwork::showAchievements() {
    if (!ready("showAchievements")) return;
    if (presenter_) presenter_->showAchievements(achievements_);
}

void GameNetwork::showLeaderboards(const std::string& focus) {
    if (!ready("showLeaderboards")) return;
    if (presenter_) presenter_->showLeaderboards(scores_, focus);
}

std::optional<double> GameNetwork::bestScore(const std::string& board) const {
    auto it = scores_.find(board);
    if (it == scores_.end()) return std::nullopt;
    return it->second;
}

bool GameNetwork::ready(const char* what) const {
    if (!provider_.empty()) return true;
    console(std::string("gameNetwork: ") + what + " before init");
    return false;
}

void GameNetwork::load() {
    achievements_.clear();
    scores_.clear();
    auto path = files::pathFor(kGameNetworkFile, files::Base::Documents);
    if (!path || !files::exists(*path)) return;
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which is not an object and so counts as damaged.
    auto doc = nlohmann::json::parse(files::readFile(*path).value_or(""), nullptr, false);
    bool ok = doc.is_object();
    if (ok && doc.contains("achievements") && doc["achievements"].is_array()) {
        for (const auto& id : doc["achievements"]) {
            // A bad entry is skipped by itself; the others are still loaded.
            if (id.is_string() && isIdentifier(id.get<std::string>())) {
                achievements_.push_back(id.get<std::string>());
            }
        }
    }
    if (ok && doc.contains("leaderboards") && doc["leaderboards"].is_object()) {
        for (const auto& [board, score] : doc["leaderboards"].items()) {
            if (score.is_number()) scores_[board] = score.get<double>();
        }
    }
    if (!ok) {
        // Keep the damaged file aside rather than overwrite what it may still hold.
        std::error_code ec;
        // With an error code a failed rename does not throw, and the game starts with empty lists
        // either way.
        std::filesystem::rename(*path, path->string() + ".damaged", ec);
        console(std::string("gameNetwork: ") + kGameNetworkFile + " is damaged; starting afresh");
    }
}

void GameNetwork::save() const {
    auto path = files::pathFor(kGameNetworkFile, files::Base::Documents);
    if (!path) return;
    nlohmann::json doc = {{"achievements", achievements_}, {"leaderboards", scores_}};
    // On the writer thread: an unlock in the middle of play never waits for the disk.
    files::writeFileLater(*path, doc.dump(2) + "\n");
}

GameNetwork& gameNetwork() {
    static GameNetwork g;
    return g;
}

}  // namespace engine
