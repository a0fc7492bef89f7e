#include "engine/services/network_screens.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/services/overlay_parts.h"
#include "engine/text_render.h"

namespace engine {

namespace {
constexpr size_t kMaxLines = 18;
constexpr const char* kBannerTitle = "Achievement unlocked";
constexpr double kBannerTitleSize = 26, kBannerIdSize = 20;
}  // namespace

NetworkScreens::NetworkScreens(Runtime& rt, Group& layer) : rt_(rt), layer_(layer) {
    // The banner comes up in the middle of play: its faces are ready before that.
    prepareFace(textFontFile(kSystemFontBold, kBannerTitle), kBannerTitleSize);
    prepareFace(textFontFile(kSystemFont, "id"), kBannerIdSize);
}

NetworkScreens::~NetworkScreens() {
    if (banner_) banner_->removeSelf();
    closeList();
}

void NetworkScreens::showCompletionBanner(const std::string& achievementId) {
    waiting_.push_back(achievementId);
}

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
    banner_->x = rt_.contentCenterX();
    banner_->y = rt_.screenOriginY() + 60;
    auto face = newRect(banner_.get(), -270, -45, 540, 90);
    face->setFillColor(Color::rgb(20, 90, 60, 235));
    face->strokeWidth = 2;
    face->setStrokeColor(Color::rgb(220, 240, 220));
    overlay::addLabel(*banner_, kBannerTitle, 0, -16, kBannerTitleSize, true);
    overlay::addLabel(*banner_, id, 0, 18, kBannerIdSize);
    bannerUntil_ = now + kBannerMs;
}

void NetworkScreens::showAchievements(const std::vector<std::string>& unlocked) {
    showList("Achievements", unlocked, -1);
}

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

void NetworkScreens::closeList() {
    if (list_) list_->removeSelf();
    list_.reset();
}

}  // namespace engine
