#pragma once
// The automatic player (--bot): it flies the squire from the run's start with a finger held
// below him and an upward swipe whenever the mana allows, taps the weapon holder when the dragon
// comes close and the squire has a weapon, and prints each second the squire's height, the
// dragon's distance and the mana. It only counts frames, so a headless run on the virtual clock
// plays the same every time.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/input.h"

namespace engine {
class Runtime;
}

namespace game {

class World;

class Bot {
  public:
    Bot(engine::Runtime& rt, World& w);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // One frame of play; called before the frame's input is delivered.
    void frame();
    // The line printed each second.
    std::string report() const;

    // Frames between swipes, and the mana a swipe needs (a fifth of it goes).
    static constexpr int kSwipeEvery = 150;
    static constexpr double kSwipeMana = 40;
    // Metres at which the weapon is used.
    static constexpr int kStrikeDistance = 6;

  private:
    void hold(double x, double y);
    void release();
    void touch(engine::TouchPhase phase, double x, double y);

    engine::Runtime& rt_;
    World& w_;
    uint64_t listener_ = 0;
    uint64_t frames_ = 0, playing_ = 0;
    int64_t nextId_ = 100, heldId_ = 0;
    bool holding_ = false;
    int swipeStep_ = -1;  // the frame of a swipe under way, -1 when none
    double swipeX_ = 0, swipeY_ = 0;
    uint64_t lastStrike_ = 0;
};

// The bot when the command line asks for it (--bot), else null.
std::unique_ptr<Bot> startBotIfAsked(engine::Runtime& rt);

}  // namespace game
