#pragma once
// Behaviours: entries of behaviour modules, found by type (module) and key (entry) at run time.
// An entry holds no per-object state; objects keep theirs in typed state structs.
#include <map>
#include <string>

#include "engine/display.h"

namespace game {

class GameObject;

struct Behavior {
    void (*init)(GameObject&) = nullptr;
    void (*update)(GameObject&, double dt) = nullptr;  // dt in ms, scaled by the time scale
    void (*cleanUp)(GameObject&) = nullptr;
    void (*enable)(GameObject&) = nullptr;
    void (*disable)(GameObject&) = nullptr;
    void (*hide)(GameObject&) = nullptr;
    void (*show)(GameObject&) = nullptr;
    void (*globalTouch)(GameObject&, const engine::TouchEvent&) = nullptr;
    void (*cancel)(GameObject&) = nullptr;
    // The world has handed over to its next level and read that level's tuning (its speed
    // multipliers): the squire's and the dragon's controls take their new speeds.
    void (*nextLevel)(GameObject&) = nullptr;
    bool isControl = false;
};

struct BehaviorRef {
    std::string type, key;
};

// The one table of behaviour modules. Modules register their entries in registerModules
// (behavior/registry.cpp); the address of an entry is stable for the program's life.
class BehaviorTable {
  public:
    void add(const std::string& type, const std::string& key, const Behavior* entry);
    bool hasModule(const std::string& type) const { return modules_.count(type) > 0; }
    // The entry, or null when the module has no such key (or there is no such module).
    const Behavior* find(const std::string& type, const std::string& key) const;

  private:
    std::map<std::string, std::map<std::string, const Behavior*>> modules_;
};

// The shared table; tests may add modules of their own.
BehaviorTable& behaviors();

}  // namespace game
