#pragma once
// The credits roll: the title image, each section of data/credits (its title in red, its lines
// in white), the thank-you text and the closing line, rising slowly over a black layer. The
// layer takes the touches, so that a finger drags the roll and nothing beneath it reacts.
#include <cstdint>
#include <memory>

#include "engine/display.h"
#include "ui_lib/scrolling_list.h"

namespace game {
struct Services;
}

namespace ui {

class CreditsRoll : public ui_lib::ScrollingList {
  public:
    explicit CreditsRoll(game::Services& services) : services_(services) {}
    // What the screen was given by the scene or screen that made it.
    game::Services& services_;

    // Builds the roll (y runs down from its top) and starts it rising from y 450.
    void init();
    // Stops rising and takes the roll off the screen.
    void cleanUp();

    // The frame handler: 50 points a second upward, stopping at endY - 150.
    void enterFrame(uint64_t now);
    // The black layer's touches.
    void drag(const engine::TouchEvent& e);

    double beginY = 700, endY = 0;
    uint64_t lastTime = 0;
    bool beginScroll = false;
    double starty = 0;
    // The roll's own height, measured when it was built.
    double rollHeight = 0;

    static constexpr double kSpeed = 0.05;  // points per ms
    static constexpr double kStartY = 450;

  private:
    double build();
    engine::ListenerId frameListener_ = 0;
    bool started_ = false;  // the first frame has set lastTime
};

std::shared_ptr<CreditsRoll> newCreditsRoll(game::Services& services);

}  // namespace ui
