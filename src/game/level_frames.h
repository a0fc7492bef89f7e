#pragma once
// Tells the runtime's frame statistics which frames loaded a level: the run's first load, each
// hand-over to the next level and each replay. Such a frame is one whose end finds another level
// or another squire than the frame before it did, or that built a part of a level.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}

namespace game {

class World;
class GameObject;

class LevelLoadWatch {
  public:
    explicit LevelLoadWatch(const World& w) : w_(w) {}
    // True when a level was loaded since the last call.
    bool loadedSince();

  private:
    const World& w_;
    std::string level_;
    std::weak_ptr<GameObject> squire_;
    uint64_t parts_ = 0;
    bool seen_ = false;
};

// Installs the watch on the runtime's frame statistics, when they are kept.
void tellLoadingFrames(engine::Runtime& rt, const World& w);

}  // namespace game
