#pragma once
// The desktop game network on screen: the completion banner that slides in when an achievement
// is unlocked (one after another, 2.5 s each) and the achievements and leaderboards lists, each a
// simple overlay closed by its button.
#include <deque>
#include <string>

#include "engine/display.h"
#include "engine/services/game_network.h"

namespace engine {

class Runtime;

class NetworkScreens : public GameNetworkPresenter {
  public:
    static constexpr uint64_t kBannerMs = 2500;

    NetworkScreens(Runtime& rt, Group& layer);
    ~NetworkScreens() override;

    void showCompletionBanner(const std::string& achievementId) override;
    void showAchievements(const std::vector<std::string>& unlocked) override;
    void showLeaderboards(const std::map<std::string, double>& bestScores,
                          const std::string& focus) override;
    // Shows and retires banners; called every frame.
    void update(uint64_t now);

  private:
    void showList(const std::string& heading, const std::vector<std::string>& lines, int highlight);
    void closeList();

    Runtime& rt_;
    Group& layer_;
    std::deque<std::string> waiting_;
    GroupPtr banner_;
    uint64_t bannerUntil_ = 0;
    GroupPtr list_;
};

}  // namespace engine
