#pragma once
// A group of sprites played and paused together, for tools that assemble a look from several
// sheets.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace utils {

class SpriteGroup : public engine::Group {
  public:
    // Plays every child sprite, in the given sequence when one is named.
    void play(const std::optional<std::string>& sequence = std::nullopt);
    void pause();
    // Does nothing: each sprite keeps its own time scale.
    void timeScale(double) {}
    // The first child's sequence names; the shared empty list when it has no sprite first.
    const std::vector<std::string>& getSpriteNames() const;

  private:
    mutable std::vector<std::string> names_;
};

std::shared_ptr<SpriteGroup> newSpriteGroup(engine::Group* parent = nullptr);

}  // namespace utils
