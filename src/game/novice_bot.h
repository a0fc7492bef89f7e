#pragma once
// The beginner (--bot novice): a second automatic player who plays only what the tutorial
// teaches, through the same hand as the bot (bot.h) and with the bot's handling of cards, panels
// and tries. He holds a finger below the squire, pulled a little toward the middle of the
// shaft, so that the wind blows him up; when the squire has climbed nothing for a while he
// slides the finger to one side to carry him out from under what stops him; now and then, with
// mana to spare, he swipes straight up; he strikes with the weapon when the dragon is close. He
// looks at nothing above the squire, and he sees the screen a person's reaction late: every move
// answers what the screen showed kReactionFrames ago.
#include <cstdint>
#include <deque>

namespace game {

class World;
class GameObject;

class Novice {
  public:
    // The hand he plays through: the bot's, which touches the screen as a player would.
    class Hand {
      public:
        virtual ~Hand() = default;
        virtual void tap(double x, double y) = 0;
        // The held finger put down at (x, y), or moved there.
        virtual void hold(double x, double y) = 0;
        virtual void release() = 0;
        virtual bool holding() const = 0;
        // A quick stroke of another finger straight up, from 260 to 20 points below (x, y).
        virtual void swipeUp(double x, double y) = 0;
    };

    // Frames between what he sees and his answer to it (250 ms at 60 frames a second).
    static constexpr int kReactionFrames = 15;
    // Frames between moves of his held finger, and the finger's place below the squire.
    static constexpr int kFollowEvery = 6;
    static constexpr double kHoldBelow = 140, kCentring = 0.35;
    // Fewest frames between two swipes up, and the share of full mana he keeps back.
    static constexpr int kSwipeGap = 240;
    static constexpr double kKeepMana = 0.2;
    // Climbing fewer points than this in kStuckFrames means he is stuck; he then pushes to one
    // side for kSlideFrames.
    static constexpr int kStuckFrames = 40, kSlideFrames = 50;
    static constexpr double kStuckClimb = 40;
    // The finger's place beside him while he slides.
    static constexpr double kSlideReach = 140, kSlideBelow = 40;
    // Metres at which he strikes, and the fewest frames between strikes.
    static constexpr int kStrikeDistance = 6, kStrikeGap = 60;

    // One frame of his play while the squire is in play; `frame` counts those frames.
    void play(Hand& hand, World& w, GameObject& squire, uint64_t frame);
    // Out of play (a card, a panel, between levels): what he saw is forgotten.
    void rest();

  private:
    struct Seen {
        double sx, sy;     // the squire on the screen
        double x, worldY;  // his place in the level
        int dragon;        // the dragon's distance (m)
        double mana, manaFull;
        bool boosting;
    };
    std::deque<Seen> seen_;
    std::deque<double> heights_;  // his height (level y) at each of the last kStuckFrames
    uint64_t lastSwipe_ = 0, lastStrike_ = 0;
    int slide_ = 0;           // frames of sideways push left
    double slideSide_ = 1;    // -1 left, 1 right
    bool sweptLast_ = false;  // the last time he was stuck he swiped (the next he slides)
};

}  // namespace game
