#pragma once
// The score panel, the results card after the squire has flown into a level's checkpoint: the
// stage and level, up to three stars for the distance kept from the dragon, the level's cages
// with those freed in the run, the distance, the previous best, the net gain, the multiplier,
// an animated tally of the coins earned and, when the run opened an armory tier, a banner
// naming it. Replay plays the level again; Continue closes the panel at once. The checkpoint
// has already scored and saved the run; the panel saves nothing.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/tween.h"
#include "ui/widgets.h"

namespace game {
struct Services;
}

namespace ui {

// What the panel shows for a score summary (distance, netGain, multiplier).
struct ScoreFigures {
    int numStars = 0;  // one per threshold the distance strictly exceeds
    int previousBest = 0;
    int netGainScore = 0;
    int tallyTarget = 0;    // the coins the wallet got
    std::string extraText;  // " Coin" or " Coins", translated
};
ScoreFigures scoreFigures(const nlohmann::json& summary);

class ScorePanel : public engine::Group {
  public:
    explicit ScorePanel(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // Builds the next share of what every run of the level shows alike (the background, the
    // titles, the buttons), for the frames before the squire arrives; false once all is built.
    bool prepareStep();
    // Fills in the next share of a run's figures, the first share building whatever is not
    // built yet; false once all are in.
    bool fillStep(const nlohmann::json& summary);
    // Shows a run's summary at once.
    void init(const nlohmann::json& summary);
    // Starts the pops and the tally; onCancel is called once when Continue is pressed.
    void animate(std::function<void()> onCancel = {});
    void enterFrame();
    // Stops the tally and every tween, removes the texts, icons, banner and buttons; once.
    void cleanUp();
    void onReplay();
    void onContinue();
    bool active() const { return !cleanedUp_; }
    double width() const { return W; }
    double height() const { return H; }

    nlohmann::json scoreData;
    ScoreFigures figures;
    double tallyTotal = 0, tallyIncrement = 0;
    bool tallying = false;
    std::function<void()> onCancel;
    std::vector<engine::TweenId> allTransitions;

    engine::DisplayPtr background, levelTitle, cageTitle, distanceTitle, distanceValue,
        prevBestTitle, prevBestValue, netGainTitle, netGainValue, multTitle, multValue, earnedValue,
        coinImg;
    std::vector<engine::DisplayPtr> starSlots, stars, cages;
    engine::GroupPtr unlockGroup;
    engine::DisplayPtr unlockBanner, unlockText;
    std::shared_ptr<MenuButton> replayBtn, continueBtn;

  private:
    static constexpr int kShares = 9, kFillShares = 7;
    static double row(int i);
    engine::DisplayPtr rowTitle(const char* key, int i);
    engine::DisplayPtr rowValue(int i, engine::Color color);
    void insertBeforeButtons(const engine::DisplayPtr& obj);
    // Draws the coin total no wider than the panel leaves it; its width at full size.
    double fitCoinLine();
    void placeCoin();
    void pop(const engine::DisplayPtr& obj, double delay);
    std::function<void()> call(void (ScorePanel::*fn)());
    double W = 640, H = 760;
    int prepared_ = 0, filled_ = 0;  // shares built, shares of the figures in
    std::string earnedText_;         // what the coin total shows before the tally
    bool animated_ = false, cleanedUp_ = false;
    engine::ListenerId frameListener_ = 0;
};

std::shared_ptr<ScorePanel> newScorePanel(game::Services& services, const nlohmann::json& summary);
// Lets the checkpoint show this panel: its maker goes into the services.
void installScorePanel(game::Services& services);

}  // namespace ui
