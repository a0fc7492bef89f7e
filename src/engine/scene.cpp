/*
 * Keeps scenes by name and switches between them, at once or through a cross-fade. gotoScene
 * passes requests one at a time to startChange, which builds the scene and its view where missing,
 * makes it current and calls exit on the old one. finishChange then hides the old view and calls
 * didExit and enter, either straight away or when the fade-in completes.
 */
#include "engine/scene.h"

#include "engine/log.h"

namespace engine {

SceneManager::SceneManager(Group& root, Tweens& tweens, std::function<uint64_t()> clock)
    : root_(root), tweens_(tweens), clock_(std::move(clock)) {
    // Scene views go inside this group, so bringing one to the front reorders it among scenes
    // only, not against the overlay.
    scenesGroup_ = newGroup(&root_);
    scenesGroup_->name = "scenes";
    overlay_ = newGroup(&root_);
    overlay_->name = "overlay";
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Factory factory) {
    // Registering a name again swaps the factory but keeps a scene already made from the old one.
    slots_[name].factory = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) {
    auto it = slots_.find(name);
    return it == slots_.end() ? nullptr : it->second.scene.get();
}

void SceneManager::gotoScene(const std::string& name, const SceneChange& change) {
    // A scene that asks for another one while it is being created or entered gets it once this
    // change has been made, not in the middle of it (where this change would then override it).
    if (changing_) {
        pending_.emplace_back(name, change);
        return;
    }
    changing_ = true;
    startChange(name, change);
    changing_ = false;
    // Requests run in the order made: if A's create asks for B, then C, both changes happen, and C
    // cuts short any fade B began.
    while (!pending_.empty()) {
        auto [next, nextChange] = pending_.front();
        pending_.erase(pending_.begin());
        changing_ = true;
        startChange(next, nextChange);
        changing_ = false;
    }
}

void SceneManager::startChange(const std::string& name, const SceneChange& change) {
    // Runs before the name is checked, so even an unknown or already current name ends a running
    // fade.
    if (transitioning_) finishChange();
    auto it = slots_.find(name);
    if (it == slots_.end()) {
        console("scene: no scene named " + name);
        return;
    }
    if (name == current_) return;
    Slot& slot = it->second;
    if (!slot.scene) {
        slot.scene = slot.factory();
        slot.scene->name_ = name;
    }
    Scene& next = *slot.scene;
    bool created = false;
    // A purged scene keeps its object but has no view, so create runs again on the same object.
    if (!next.view_) {
        next.view_ = newGroup(scenesGroup_.get());
        next.view_->name = name;
        created = true;
    }
    next.view_->toFront();
    next.view_->isVisible = true;
    settingUp_ = name;
    if (created) next.create(change.params);
    next.willEnter(change.params);
    settingUp_.clear();

    Scene* old = current_.empty() ? nullptr : scene(current_);
    if (old) old->exit();

    previous_ = current_;
    current_ = name;
    outgoing_ = previous_;
    incoming_ = name;
    incomingParams_ = change.params;
    transitioning_ = true;

    // Only the fade-in reports completion, so finishChange is not triggered twice. A time of 0
    // skips the fade.
    if (change.effect == SceneEffect::CrossFade && change.time > 0) {
        next.view_->alpha = 0;
        TweenOptions in;
        in.time = change.time;
        in.onComplete = [this](DisplayObject&) { finishChange(); };
        fadeIn_ = tweens_.to(clock_(), next.view_, {{Prop::Alpha, 1.0}}, std::move(in));
        if (old && old->view_) {
            TweenOptions out;
            out.time = change.time;
            fadeOut_ = tweens_.to(clock_(), old->view_, {{Prop::Alpha, 0.0}}, std::move(out));
        }
        return;
    }
    finishChange();
}

void SceneManager::finishChange() {
    if (!transitioning_) return;
    // Cleared before the callbacks below, so a nested call returns at once.
    transitioning_ = false;
    tweens_.cancel(fadeIn_);
    tweens_.cancel(fadeOut_);
    fadeIn_ = fadeOut_ = 0;
    // The outgoing scene is no longer current, so it may have been purged or removed during the
    // fade.
    if (Scene* old = outgoing_.empty() ? nullptr : scene(outgoing_)) {
        if (old->view_) {
            old->view_->isVisible = false;
            old->view_->alpha = 1;
        }
        old->didExit();
    }
    if (Scene* next = scene(incoming_)) {
        // A fade cut short leaves a partial alpha, such as 0.4.
        if (next->view_) next->view_->alpha = 1;
        next->enter(incomingParams_);
    }
}

void SceneManager::destroyView(Slot& slot) {
    if (!slot.scene || !slot.scene->view_) return;
    // destroy runs while the view still exists.
    slot.scene->destroy();
    slot.scene->view_->removeSelf();
    slot.scene->view_.reset();
}

void SceneManager::purgeScene(const std::string& name) {
    auto it = slots_.find(name);
    if (it == slots_.end()) return;
    if (name == current_) return;  // the scene on screen keeps its view
    destroyView(it->second);
}

void SceneManager::removeScene(const std::string& name) {
    auto it = slots_.find(name);
    if (it == slots_.end() || name == current_) return;
    // Must precede the reset, which would otherwise drop the scene without its destroy call. The
    // factory stays, so the scene can be made anew.
    destroyView(it->second);
    it->second.scene.reset();
}

void SceneManager::purgeAll() {
    for (auto& [name, slot] : slots_) {
        if (name != current_) destroyView(slot);
    }
}

}  // namespace engine
