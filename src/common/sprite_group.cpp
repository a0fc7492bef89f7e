/*
 * Drives a group's sprites as one by walking its direct children and passing over any that is not
 * a sprite, so sprites inside a nested group are not reached.
 */
#include "common/sprite_group.h"

#include "engine/sprite.h"

namespace utils {

namespace {

const std::vector<std::string> kEmpty;

}  // namespace

void SpriteGroup::play(const std::optional<std::string>& sequence) {
    for (const auto& c : children()) {
        auto* s = dynamic_cast<engine::Sprite*>(c.get());
        if (!s) continue;
        if (sequence)
            s->play(*sequence);
        else
            s->play();
    }
}

void SpriteGroup::pause() {
    for (const auto& c : children())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get())) s->pause();
}

const std::vector<std::string>& SpriteGroup::getSpriteNames() const {
    if (children().empty()) return kEmpty;
    auto* s = dynamic_cast<engine::Sprite*>(children().front().get());
    if (!s) return kEmpty;
    // The caller gets a reference to this member, so the next call that reaches this line rewrites
    // the list an earlier caller still holds.
    names_ = s->sequenceNames();
    return names_;
}

std::shared_ptr<SpriteGroup> newSpriteGroup(engine::Group* parent) {
    auto g = std::make_shared<SpriteGroup>();
    if (parent) parent->insert(g);
    return g;
}

}  // namespace utils
