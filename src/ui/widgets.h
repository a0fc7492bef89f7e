#pragma once
// The texts and image buttons of the menus and panels, made in one place so that the screens
// do not care how they are drawn: English texts in the bitmap fonts, other languages in the
// system font, buttons from the toolkit.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "ui_lib/button.h"

namespace engine {
class Runtime;
}

namespace ui {

// The colours the parchment screens write in.
inline constexpr engine::Color kInk{168, 120, 62};
inline constexpr engine::Color kGold{227, 167, 73};

// A text of the current language at (x, y) in parent: English in the bitmap font "booter_"
// followed by size, other languages in the system font "Booter-FiveFive" at that size. Left
// alignment puts the text's left end at x, centre its middle, right its right end.
engine::DisplayPtr label(engine::Group* parent, const std::string& text, int size,
                         engine::Color color, engine::TextAlign align = engine::TextAlign::Center,
                         double x = 0, double y = 0);
// A text in the bitmap font "booter_" followed by size (the nearest size, scaled), whatever the
// language; placed as label() places it.
engine::DisplayPtr bitmapLabel(engine::Group* parent, const std::string& text, int size,
                               engine::Color color,
                               engine::TextAlign align = engine::TextAlign::Center, double x = 0,
                               double y = 0);
// Replaces the words of a label made by label().
void setLabel(const engine::DisplayPtr& label, const std::string& text);
// The words a label shows (for tests and the state dump).
std::string labelText(const engine::DisplayPtr& label);

// An image button (the toolkit's): the normal look, the pressed look while a press is held,
// and onEnd when a press that began on it is released. A finger straying more than 12 points
// drops the press.
using MenuButton = ui_lib::Button;

std::shared_ptr<MenuButton> newButton(engine::Group* parent, const std::string& img,
                                      const std::string& downImg, std::function<void()> onEnd);

// A rectangle over the whole screen, letterbox margins included, that takes every touch.
std::shared_ptr<engine::RectObject> touchBlocker(const engine::Runtime& rt, engine::Group* parent,
                                                 engine::Color fill);

}  // namespace ui
