#pragma once
// The dragon's look: body, wings, arm and the three heads in a group over the glows behind it,
// the impact burst of a hurt, and the flapping and swaying while it is close. Built and run by
// the dragon module's `general` entry.
#include "game/behavior/dragon_state.h"

namespace game::dragon {

// Hides the record's own look and builds the dragon's art in the object's group.
void buildLook(GameObject& obj, Dragon& d);
// The head shown in a mode (idle, chomp, hurt).
engine::DisplayObject* head(Dragon& d, int mode);
// One frame of dt ms of the wings' flap and the head's, arm's and body's sway.
void animate(Dragon& d, double dt);

}  // namespace game::dragon
