#pragma once
// The hint animations that point at what a lesson talks about or mime the gesture to make. Each
// builds its images into a group it is given and animates them on its own clock; the images go
// with the group.
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {
class GameObject;
class World;
}  // namespace game

namespace game::tutorials {

class TutorialOverlay {
  public:
    virtual ~TutorialOverlay() = default;
    // Builds the images into the group and restarts the clocks. The squire is given apart from
    // the world because his HUD builds its hint before the world knows him.
    virtual void init(World* w, GameObject* squire, engine::Group& group) = 0;
    // Advances the clocks by dt ms and animates the images.
    virtual void update(double dt) = 0;
    // Forgets the world; the images stay with their group.
    virtual void cleanUp() {
        game_ = nullptr;
        player_ = nullptr;
    }

  protected:
    World* game_ = nullptr;
    GameObject* player_ = nullptr;
};

// A finger that comes down, presses and lifts again: the finger shrinks from 1 + amplitude to
// its size over 500 ms, the pressing finger shows for 250 ms, the finger grows back over 500 ms
// and the cycle starts again. Both fingers are mirrored.
struct TapCycle {
    double amplitude = 0.5;
    double t = 0;
    engine::DisplayPtr finger, pressed;

    void update(double dt);
};

// The hint a card names by its module path ("art.tutorials.move", or just "move"); null for a
// name no overlay has. Each call makes a fresh overlay, owned by whoever shows it.
std::unique_ptr<TutorialOverlay> newOverlay(const std::string& name);

// The in-level hint to strike the dragon: a tapping finger on the squire's weapon holder under a
// "tap" label. It needs the squire and his HUD.
std::unique_ptr<TutorialOverlay> newWeaponUseHint();

}  // namespace game::tutorials
