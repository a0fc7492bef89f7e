#pragma once
// The slide-show cut-scene player: a script of timed frames, each a stack of image layers that
// move, scale and fade linearly. It shows one frame after another (a tap ends the frame on
// show), and after the last it sets the shared returnState to "cinematicComplete" and goes back
// to the previous scene. The caller drives it with update(seconds) and hands it touches.
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/display.h"

namespace game {
struct Services;
}

namespace ui::cinematic {

// One picture of a frame, a display group of its own on the stage.
class LayerObject : public engine::Group {
  public:
    explicit LayerObject(const nlohmann::json& layer, double frameLife);
    void update(double dt);

    engine::DisplayPtr image;
    double life = 0, time = 0;
    bool moves = false;
    double dx = 0, dy = 0, ds = 0;  // per second
    bool fades = false;
    double fadeStart = 0, da = 0;  // da per second; 0 with a fade that has no length
    bool dead = false;
};

// One frame: its layers, shown and hidden one by one.
class FrameObject : public engine::Group {
  public:
    explicit FrameObject(const nlohmann::json& frame);
    void update(double dt);

    double life = 0, time = 0;
    std::vector<std::shared_ptr<LayerObject>> layers;
    bool dead = false;
};

class Player {
  public:
    Player(game::Services& services, const nlohmann::json& frames);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Advances by dt seconds.
    void update(double dt);
    // Ends the frame on show at once.
    void skipFrame();
    // A touch's "began" phase skips the frame; every phase is consumed.
    bool touch(const engine::TouchEvent& e);
    // Removes every frame with its layers.
    void cleanUp();

    std::vector<std::shared_ptr<FrameObject>> frames;
    size_t curFrame = 1;  // the frame on show, from 1
    bool handedOver() const { return handedOver_; }

  private:
    void nextFrame();
    void handOver();
    game::Services& services_;
    bool handedOver_ = false;
};

// The player for a cut-scene's frames list (a missing or malformed list plays as empty).
std::unique_ptr<Player> newPlayer(game::Services& services, const nlohmann::json& frames);

// The frames of cut-scene id in a script module ("data/tower1/cinematics"); an empty list, with
// a console line, when the module has no such cut-scene.
nlohmann::json framesOf(const std::string& module, const std::string& id);

}  // namespace ui::cinematic
