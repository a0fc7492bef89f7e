#pragma once
// Building blocks of the desktop's stand-ins for native screens: a touch-swallowing cover of the
// whole screen, plain labels and labelled buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"

namespace engine {

class Runtime;

namespace overlay {

// A rectangle over the whole screen (letterbox margins included) that takes every touch; onTap
// runs when a touch ends on it.
std::shared_ptr<RectObject> addCover(Group& parent, const Runtime& rt, Color color,
                                     std::function<void()> onTap = {});
// Text centred on (x, y); wrapWidth 0 keeps it on one line.
std::shared_ptr<TextObject> addLabel(Group& parent, const std::string& text, double x, double y,
                                     double size, bool bold = false, double wrapWidth = 0);
// A w x h button centred on (x, y), named "button:" and its label; onTap runs when a touch that
// began on it ends on it.
std::shared_ptr<Group> addButton(Group& parent, const std::string& label, double x, double y,
                                 double w, double h, std::function<void()> onTap);

}  // namespace overlay
}  // namespace engine
