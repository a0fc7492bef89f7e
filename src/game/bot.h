#pragma once
// The automatic player (--bot): it flies the squire from the run's start only through touches,
// as a player would. Every few frames it looks at the tower above him (Steering) and holds a
// finger on the far side of him from the open way it chose, past planks, iron bars and hazards,
// by cages and potions worth the detour. It swipes upward to boost through wood that blocks that
// way when the mana allows, and for height alone when a long column above him is free of iron
// and stone and the mana left keeps a swipe for each stretch of the climb still ahead. It taps
// the weapon holder when the dragon comes close and the squire has a weapon, taps the rune
// holder when the dragon is within 20 m and his rune is ready, and prints each second the
// squire's height, the dragon's distance and the mana. At the level's end it waits for the score
// panel and presses Continue as a player would; when the dragon wins it presses Replay on the
// defeat panel, at most three tries a level. After each level it prints one line (finished,
// with distance, stars, coins and time, or caught, with the height reached). On the tutorial it
// reads each card for a moment and answers it as a player would: a tap turns a page, a held
// finger under the squire closes the move cards and blows him, an upward swipe closes the swipe
// card and a touch on the weapon holder closes the dragon card. With --levels N it plays N
// levels in a row and exits 0, or 1 when a level is never finished. It only counts frames and
// reads the world in its own order, so a headless run on the virtual clock plays the same every
// time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input.h"
#include "game/bot_steering.h"
#include "game/novice_bot.h"

namespace engine {
class Runtime;
}

namespace game {

class World;
class GameObject;
namespace player {
struct Squire;
}

class Bot : private Novice::Hand {
  public:
    Bot(engine::Runtime& rt, World& w);
    ~Bot() override;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // One frame of play; called before the frame's input is delivered.
    void frame();
    // The line printed each second.
    std::string report() const;
    // The lines printed when a level ends.
    static std::string finishedLine(const std::string& level, int distance, int coins,
                                    double seconds);
    static std::string caughtLine(const std::string& level, double metres);

    // Frames between the bot's looks at the way ahead, and between moves of the held finger.
    static constexpr int kLookEvery = 3, kFollowEvery = 6;
    // Fewest frames between two swipes.
    static constexpr int kSwipeGap = 40;
    // Points ahead on the way at which wood is boosted through.
    static constexpr double kWoodSwipeAhead = 260;
    // A boost for height alone wants this many points of clear way, and keeps mana for a
    // further swipe per this many points still to climb (one to three).
    static constexpr double kClearForBoost = 2200;
    static constexpr double kReserveStretch = 5000;
    // A boost for height only while he is within this many points of the way's column.
    static constexpr double kUprightSlack = 60;
    // A boost leans at most this many degrees toward the wood it is for, and its stroke at
    // most this many off the upright to take out his sideways speed; the speed a boost gives.
    static constexpr double kMostWoodLean = 12, kMostBoostTilt = 35, kBoostSpeed = 3300;
    // Metres at which the weapon is used, and the held rune.
    static constexpr int kStrikeDistance = 6;
    static constexpr int kRuneDistance = 20;
    // Tries a level gets before the bot gives up.
    static constexpr int kTries = 3;
    // How long the bot reads the score panel before pressing Continue.
    static constexpr double kReadPanelMs = 1200;
    // Frames the bot reads a tutorial card's page before it answers.
    static constexpr int kReadCardFrames = 45;

  private:
    // The beginner (--bot novice) plays through this hand in place of the steering.
    std::unique_ptr<Novice> novice_;
    // The level's end and the panels; true while they keep the squire out of play.
    void followLevel();
    // The tutorial card up, if any, answered; true while a card keeps the squire out of play.
    bool answerCard();
    void tap(double x, double y) override;
    void press(const engine::DisplayPtr& button);
    void hold(double x, double y) override;
    void release() override;
    bool holding() const override { return holding_; }
    void swipeUp(double x, double y) override;
    void touch(engine::TouchPhase phase, double x, double y);
    // The "finished" line waits for the run's record to reach the disk, and the bot's lines after
    // it wait behind it, so they keep their order: said once the record is there, or (with wait)
    // after waiting for it. Only the lines said just before the bot ends the run wait; a frame in
    // play never does.
    void sayWaiting(bool wait);
    void say(const std::string& line, bool wait = false);
    // Whether a swipe boost pays now.
    bool wantsBoost(const player::Squire& s) const;

    engine::Runtime& rt_;
    World& w_;
    uint64_t listener_ = 0;
    uint64_t frames_ = 0, playing_ = 0;
    int64_t nextId_ = 100, heldId_ = 0;
    bool holding_ = false;
    int swipeStep_ = -1;  // the frame of a swipe under way, -1 when none
    double swipeX_ = 0, swipeY_ = 0, swipeDX_ = 0, swipeDY_ = -1;
    uint64_t lastSwipe_ = 0;
    Steering steering_;
    Steering::Plan plan_;
    uint64_t lastStrike_ = 0;
    int cardFrames_ = 0;  // frames the card's page has been read

    int levels_ = 0;  // levels to play, 0 for no end
    int finished_ = 0, tries_ = 0;
    std::string levelId_;
    std::weak_ptr<GameObject> sensor_;
    uint64_t levelStart_ = 0;  // the frame he was first in play on this try
    bool reported_ = false, continued_ = false;
    std::vector<std::string> unsaid_;  // the "finished" line and the lines after it, not said yet
    const void* defeatSeen_ = nullptr;
};

// The bot when the command line asks for it (--bot), else null.
std::unique_ptr<Bot> startBotIfAsked(engine::Runtime& rt, World& w);

}  // namespace game
