#pragma once
// The game network (achievements and leaderboards). The desktop has no network app, so it
// keeps what the player earned in "game_network.json" in the documents folder, written whole,
// and has a presenter draw the completion banner and the achievements and leaderboards lists.
// Answers reach listeners on a later frame, as a network's would.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct GameNetworkEvent {
    std::string type;   // "init", "login", "unlockAchievement" or "setHighScore"
    bool data = false;  // true when the request succeeded (a login: the player is signed in)
    bool isError = false;
    std::string errorMessage;
    int errorCode = 0;
};
using GameNetworkListener = std::function<void(const GameNetworkEvent&)>;

class GameNetworkPresenter {
  public:
    virtual ~GameNetworkPresenter() = default;
    virtual void showCompletionBanner(const std::string& achievementId) = 0;
    virtual void showAchievements(const std::vector<std::string>& unlocked) = 0;
    // focus names the board to open on; empty for all.
    virtual void showLeaderboards(const std::map<std::string, double>& bestScores,
                                  const std::string& focus) = 0;
};

class GameNetwork {
  public:
    // provider is "gamecenter" or "google"; anything else is refused with a console line.
    // Reads the kept achievements and scores.
    bool init(const std::string& provider, GameNetworkListener listener = {});
    void login(GameNetworkListener listener = {});
    // Unlocks the achievement (kept once, in order). The banner shows the first time.
    void unlockAchievement(const std::string& id, bool showsCompletionBanner = true,
                           GameNetworkListener listener = {});
    // Keeps the best (highest) score of the board.
    void setHighScore(const std::string& board, double value, GameNetworkListener listener = {});
    void showAchievements();
    void showLeaderboards(const std::string& focus = "");

    const std::string& provider() const { return provider_; }
    bool loggedIn() const { return loggedIn_; }
    const std::vector<std::string>& achievements() const { return achievements_; }
    std::optional<double> bestScore(const std::string& board) const;

    void setPresenter(GameNetworkPresenter* presenter) { presenter_ = presenter; }

  private:
    bool ready(const char* what) const;
    void load();
    void save() const;

    std::string provider_;
    bool loggedIn_ = false;
    std::vector<std::string> achievements_;
    std::map<std::string, double> scores_;
    GameNetworkPresenter* presenter_ = nullptr;
};

GameNetwork& gameNetwork();

inline constexpr const char* kGameNetworkFile = "game_network.json";

}  // namespace engine
