#pragma once
// Named scenes with create, will-enter, enter, exit, did-exit and destroy moments, changes with
// a cross-fade or none, purging and removal, and the shared hand-over table.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/tween.h"

namespace engine {

class Runtime;

class Scene {
  public:
    virtual ~Scene() = default;
    // The scene's view: made before create, removed after destroy.
    Group& view() { return *view_; }
    const GroupPtr& viewPtr() const { return view_; }
    const std::string& sceneName() const { return name_; }

    virtual void create(const nlohmann::json& /*params*/) {}
    virtual void willEnter(const nlohmann::json& /*params*/) {}
    virtual void enter(const nlohmann::json& /*params*/) {}
    virtual void exit() {}
    virtual void didExit() {}
    virtual void destroy() {}

  private:
    GroupPtr view_;
    std::string name_;
    friend class SceneManager;
};

enum class SceneEffect { None, CrossFade };

struct SceneChange {
    SceneEffect effect = SceneEffect::None;
    double time = 200;  // ms
    nlohmann::json params = nlohmann::json::object();
};

class SceneManager {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;
    // root is where scene views go; the overlay group stays above every scene.
    SceneManager(Group& root, Tweens& tweens, std::function<uint64_t()> clock);
    ~SceneManager();

    void registerScene(const std::string& name, Factory factory);
    // Creates the scene on first entry (or after it was purged), then runs the change. A change
    // asked for during another one finishes the first at once. Going to the current scene does
    // nothing.
    void gotoScene(const std::string& name, const SceneChange& change = {});
    // Destroys the scene's view (not the current scene's); it is created anew when next entered.
    void purgeScene(const std::string& name);
    // Purges the scene and forgets its instance.
    void removeScene(const std::string& name);
    void purgeAll();

    std::string currentSceneName() const { return current_; }
    std::string previousSceneName() const { return previous_; }
    // The scene whose create or willEnter is running while a change sets it up (what it makes
    // belongs to it), otherwise the current scene.
    std::string activeSceneName() const { return settingUp_.empty() ? current_ : settingUp_; }
    Scene* scene(const std::string& name);
    bool transitioning() const { return transitioning_; }

    // The hand-over table shared by every scene and screen.
    nlohmann::json& shared() { return shared_; }
    Group& overlay() { return *overlay_; }

  private:
    struct Slot {
        Factory factory;
        std::unique_ptr<Scene> scene;
    };
    void startChange(const std::string& name, const SceneChange& change);
    void finishChange();
    void destroyView(Slot& slot);

    Group& root_;
    Tweens& tweens_;
    std::function<uint64_t()> clock_;
    GroupPtr scenesGroup_;
    GroupPtr overlay_;
    std::map<std::string, Slot> slots_;
    std::string current_, previous_, settingUp_;
    nlohmann::json shared_ = nlohmann::json::object();
    bool transitioning_ = false;
    std::string outgoing_, incoming_;
    nlohmann::json incomingParams_;
    TweenId fadeIn_ = 0, fadeOut_ = 0;
    bool changing_ = false;
    std::vector<std::pair<std::string, SceneChange>> pending_;
};

}  // namespace engine
