/*
 * Draws the game network's banners and lists as groups in a layer the caller owns. A banner
 * request only queues an identifier; update() later builds the banner, keeps one on screen at a
 * time and takes it down when its time is up, so nothing appears unless update() runs with an
 * advancing millisecond clock. The lists are built at once and share one slot, so opening one
 * closes the other.
 */
#include "engine/services/network_screens.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/services/device.h"
#include "engine/services/network_achievements.h"
#include "engine/services/overlay_parts.h"
#include "engine/text_render.h"

namespace engine {

namespace {
// Achievement rows hold two lines and stand 62 apart, leaderboard rows 38: ten of the first take
// 620 units and eighteen of the second 684, so both lists end at a similar height.
constexpr size_t kMaxLines = 18, kMaxAchievementLines = 10;
constexpr double kBannerHeadSize = 18, kBannerTitleSize = 26, kBannerLineSize = 18;
constexpr double kBannerW = 560, kBannerH = 100;
// Over the bottom edge of the screen (the ads' strip when there is one), below the buttons of
// the game's panels and screens.
constexpr double kBottomClear = 4;

bool chinese() {
    return device::interfaceLanguage().rfind("zh", 0) == 0;
}

const char* bannerHead() {
    return chinese() ? "成就已解锁" : "Achievement unlocked";
}
}  // namespace

NetworkScreens::NetworkScreens(Runtime& rt, Group& layer) : rt_(rt), layer_(layer) {
    // The banner comes up in the middle of play: its faces are ready before that.
    prepareFace(textFontFile(kSystemFont, bannerHead()), kBannerHeadSize);
    // The heading serves as sample text in the interface language, since the titles to come are
    // not known yet.
    prepareFace(textFontFile(kSystemFontBold, bannerHead()), kBannerTitleSize);
    prepareFace(textFontFile(kSystemFont, bannerHead()), kBannerLineSize);
}

// The layer is only referenced here, so the groups must be taken out of it by hand. The Close
// button's callback also holds this object's pointer and must not stay on screen after it.
NetworkScreens::~NetworkScreens() {
    if (banner_) banner_->removeSelf();
    closeList();
}

void NetworkScreens::showCompletionBanner(const std::string& achievementId) {
    waiting_.push_back(achievementId);
}

// Retiring comes before starting, so one call can do both. A banner shown at 1000 has bannerUntil_
// 3500; the first update at 3500 or later removes it and puts up the next in the queue. The time
// counts from when a banner is drawn, not from when it was requested, so waiting costs it nothing.
void NetworkScreens::update(uint64_t now) {
    if (banner_ && now >= bannerUntil_) {
        banner_->removeSelf();
        banner_.reset();
    }
    if (banner_ || waiting_.empty()) return;
    std::string id = waiting_.front();
    waiting_.pop_front();
    banner_ = newGroup(&layer_);
    banner_->name = "achievementBanner";
    // The group's position is the banner's centre, and its parts are placed around it. With the
    // screen's origin at 0 and a height of 960, y is 960 - 4 - 50 = 906 and the face spans 856 to
    // 956.
    banner_->x = rt_.contentCenterX();
    // At the bottom, clear of the headings and wallets the game's panels and screens show at
    // the top and of the buttons above the ads' strip.
    banner_->y = rt_.screenOriginY() + rt_.actualContentHeight() - kBottomClear - kBannerH / 2;
    auto face = newRect(banner_.get(), -kBannerW / 2, -kBannerH / 2, kBannerW, kBannerH);
    face->setFillColor(Color::rgb(20, 90, 60, 235));
    face->strokeWidth = 2;
    face->setStrokeColor(Color::rgb(220, 240, 220));
    AchievementText shown = achievementText(id);
    auto head = overlay::addLabel(*banner_, bannerHead(), 0, -30, kBannerHeadSize);
    head->setTextColor(Color::rgb(200, 235, 200));
    overlay::addLabel(*banner_, shown.title, 0, 0, kBannerTitleSize, true);
    overlay::addLabel(*banner_, shown.description, 0, 31, kBannerLineSize);
    bannerUntil_ = now + kBannerMs;
}

// Lists the first ten identifiers in the order given. Row 0 has its title at 170 and its
// description at 196, row 9 at 728 and 754, and the line for the rest stands at 790: with 12
// unlocked it reads "and 2 more".
void NetworkScreens::showAchievements(const std::vector<std::string>& unlocked) {
    closeList();
    list_ = newGroup(&layer_);
    list_->name = "gameNetworkList";
    overlay::addCover(*list_, rt_, Color::rgb(12, 14, 24, 240));
    const double cx = rt_.contentCenterX();
    overlay::addLabel(*list_, chinese() ? "成就" : "Achievements", cx, 90, 44, true);
    if (unlocked.empty())
        overlay::addLabel(*list_, chinese() ? "暂无" : "Nothing yet", cx, 200, 28);
    // Each achievement as the network holds it: its title, and how it was earned below.
    for (size_t i = 0; i < unlocked.size() && i < kMaxAchievementLines; ++i) {
        AchievementText shown = achievementText(unlocked[i]);
        const double y = 170 + 62.0 * static_cast<double>(i);
        overlay::addLabel(*list_, shown.title, cx, y, 26, true);
        auto line = overlay::addLabel(*list_, shown.description, cx, y + 26, 18);
        line->setTextColor(Color::rgb(190, 200, 220));
    }
    if (unlocked.size() > kMaxAchievementLines) {
        std::string more = std::to_string(unlocked.size() - kMaxAchievementLines);
        overlay::addLabel(*list_, chinese() ? "还有 " + more + " 项" : "and " + more + " more", cx,
                          170 + 62.0 * kMaxAchievementLines, 24);
    }
    overlay::addButton(*list_, chinese() ? "关闭" : "Close", cx, rt_.contentHeight() - 80, 240, 70,
                       [this] { closeList(); });
}

// Boards appear in the map's key order, with scores rounded to whole numbers (41.5 shows as 42).
// The highlight is the row the focused board takes; it stays -1, which matches no row, when the
// focus is not among the boards.
void NetworkScreens::showLeaderboards(const std::map<std::string, double>& bestScores,
                                      const std::string& focus) {
    std::vector<std::string> lines;
    int highlight = -1;
    for (const auto& [board, score] : bestScores) {
        if (board == focus) highlight = static_cast<int>(lines.size());
        lines.push_back(board + ": " + std::to_string(std::llround(score)));
    }
    showList("Leaderboards", lines, highlight);
}

// Rows run from 170 to 816 for eighteen lines, and the count of those left out goes at 854, where
// a nineteenth row would stand.
void NetworkScreens::showList(const std::string& heading, const std::vector<std::string>& lines,
                              int highlight) {
    closeList();
    list_ = newGroup(&layer_);
    list_->name = "gameNetworkList";
    overlay::addCover(*list_, rt_, Color::rgb(12, 14, 24, 240));
    const double cx = rt_.contentCenterX();
    overlay::addLabel(*list_, heading, cx, 90, 44, true);
    if (lines.empty()) overlay::addLabel(*list_, "Nothing yet", cx, 200, 28);
    for (size_t i = 0; i < lines.size() && i < kMaxLines; ++i) {
        auto line =
            overlay::addLabel(*list_, lines[i], cx, 170 + 38.0 * static_cast<double>(i), 26);
        if (static_cast<int>(i) == highlight) line->setTextColor(Color::rgb(250, 210, 60));
    }
    if (lines.size() > kMaxLines) {
        overlay::addLabel(*list_, "and " + std::to_string(lines.size() - kMaxLines) + " more", cx,
                          170 + 38.0 * kMaxLines, 24);
    }
    overlay::addButton(*list_, "Close", cx, rt_.contentHeight() - 80, 240, 70,
                       [this] { closeList(); });
}

// Does nothing when no list is open, so it can run before each list is built as well as from the
// Close button and the destructor.
void NetworkScreens::closeList() {
    if (list_) list_->removeSelf();
    list_.reset();
}

}  // namespace engine
