#pragma once
// The engine's test card: shapes, an image, text in English and Chinese and a running tween, so
// that a window and a screenshot can be looked at before the game's own scenes exist.
namespace engine {

class Runtime;

// Fixed places the card draws (content coordinates), for checks of a screenshot.
struct TestCardLayout {
    static constexpr int kRedX = 160, kRedY = 160;      // centre of the red rectangle
    static constexpr int kGreenX = 470, kGreenY = 170;  // centre of the green circle
    static constexpr int kImageX = 320, kImageY = 470;  // centre of the checker image
    static constexpr int kBlueLineY = 320;              // the blue line, x 60..580
};

void showTestCard(Runtime& rt);

}  // namespace engine
