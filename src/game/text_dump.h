#pragma once
// Every text the player can see on the screen, for the state dump: its string, font, size and
// the box of its drawn glyphs in content points, with the picture it is written on (the
// front-most picture drawn before it under its middle), so that a script can check that texts
// fit the screen, their pictures and one another.
#include <nlohmann/json.hpp>

namespace engine {
class Group;
class Runtime;
}  // namespace engine

namespace game {

// [{"text", "font", "size", "x", "y", "w", "h", "on": {"picture", "x", "y", "w", "h"},
//   "touches", "scrolls", "under"}, ...] in drawing order. "on" is the interface picture or filled
//   rectangle under
// the text's middle (with the pieces it is drawn in), null for none; "touches" the smaller pictures
// drawn on that one that reach into the text (as "on"); "scrolls" is true in a list that scrolls;
// "under" lists the pictures drawn over part of the text (as "on"). A text cut by a mask gives the
// part the mask lets through; texts the mask, a picture drawn over them or the screen's edges hide
// whole are left out.
nlohmann::json visibleTexts(const engine::Runtime& rt, const engine::Group& root);

}  // namespace game
