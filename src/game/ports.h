#pragma once
// What the world asks of facilities built elsewhere: the audio manager, the physics world and
// the text table. Each is a small interface with a quiet stand-in, so the world loads and runs
// before those facilities are wired in; the real ones are handed to it in its services.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"

namespace game {

class GameObject;

// The audio manager as the world and its objects use it (their soundMgr).
class AudioPort {
  public:
    virtual ~AudioPort() = default;
    virtual void loadSoundGroup(const std::string& /*group*/) {}
    virtual void playMusic(const std::string& /*key*/) {}
    virtual void stopMusic(const std::string& /*key*/, bool /*fade*/) {}
    virtual void playAmbience(const std::string& /*key*/) {}
    virtual void playEffect(const std::string& /*key*/) {}
    virtual void stopEffect(const std::string& /*key*/) {}
    virtual void stopAll() {}
    // The low-latency event sounds and the single-sound player (the wind sound).
    virtual void stopEventSounds() {}
    // The single-sound player: one file at a time, once or looping, at its own volume.
    virtual void playSingle(const std::string& /*file*/, bool /*loop*/) {}
    virtual void setSingleVolume(double /*volume*/) {}
    virtual void stopSingle() {}
};

// A physics body made for an object; released with the object. Velocities in points per
// second, impulses at the centre of mass in the physics world's own units.
class PhysicsBody {
  public:
    virtual ~PhysicsBody() = default;
    virtual engine::Point linearVelocity() const { return {}; }
    virtual void setLinearVelocity(double /*vx*/, double /*vy*/) {}
    virtual void applyLinearImpulse(double /*ix*/, double /*iy*/) {}
    // A force for the next step, in newtons.
    virtual void applyForce(double /*fx*/, double /*fy*/) {}
    virtual double gravityScale() const { return 1; }
    virtual void setGravityScale(double /*s*/) {}
    virtual double mass() const { return 0; }
    // Whether the body takes part in the physics world (a scripted intro switches it off).
    virtual bool isBodyActive() const { return active_; }
    virtual void setBodyActive(bool on) { active_ = on; }

  private:
    bool active_ = true;
};

// The physics world as the world uses it. The stand-in keeps the settings it is given and makes
// no bodies.
class PhysicsPort {
  public:
    virtual ~PhysicsPort() = default;
    virtual void start() { running = true, paused = false; }
    virtual void stop() { running = false; }
    virtual void pause() { paused = true; }
    virtual void resume() { paused = false; }
    // Held, the world steps nothing, started or resumed, until it is let go: a level built over
    // several frames makes its bodies in one frame and has them move from the frame it starts.
    virtual void hold(bool on) { held = on; }
    virtual void setDrawMode(const std::string& mode) { drawMode = mode; }
    virtual void setGravity(double x, double y) { gravityX = x, gravityY = y; }
    // Seconds per step.
    virtual void setTimeStep(double s) { timeStep = s; }
    // A body for the object's group with the record's physics.body parameters (a radius makes a
    // circle, otherwise the group's bounds); the other keys of physics are body properties.
    virtual std::shared_ptr<PhysicsBody> makeBody(GameObject& /*obj*/,
                                                  const nlohmann::json& /*physics*/) {
        return nullptr;
    }
    // Takes the object's body out of the physics world, so that makeBody can build it anew.
    // False when the world refuses (the stand-in always does) and the body stays as it was.
    virtual bool removeBody(GameObject& /*obj*/) { return false; }

    bool running = false, paused = false, held = false;
    std::string drawMode;
    double gravityX = 0, gravityY = 0, timeStep = 1.0 / 60;
};

// The current language's text for a text-table key.
using Translator = std::function<std::string(const std::string&)>;

}  // namespace game
