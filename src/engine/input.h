#pragma once
// Touches, keys and application events, queued as they arrive and delivered at the start of the
// frame. Touches hit-test the display list front to back.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

struct KeyEvent {
    std::string keyName;  // "back" for Escape and Android's back key
    std::string phase;    // "down" or "up"
};
// Returns true when the key was consumed.
using KeyListener = std::function<bool(const KeyEvent&)>;

struct SystemEvent {
    std::string type;  // "applicationStart", "applicationSuspend", "applicationResume",
                       // "applicationExit"
};
using SystemListener = std::function<void(const SystemEvent&)>;

class TextField;

class Input {
  public:
    explicit Input(Group& stage) : stage_(stage) {}

    // Queueing (from SDL events, scripted input and tests).
    void queueTouch(TouchPhase phase, int64_t id, double x, double y);
    // keycode and mods are SDL's, for the text field that has the keyboard focus; a repeat
    // reaches only that field.
    void queueKey(const std::string& keyName, const std::string& phase, int keycode = 0,
                  int mods = 0, bool repeat = false);
    // Committed text and the IME's composition, for the text field with the keyboard focus.
    void queueTextInput(const std::string& text);
    void queueComposition(const std::string& text);
    void queueSystem(const std::string& type);
    // Every finger that is down gets "cancelled" (focus loss).
    void cancelAllTouches();

    // Delivers everything queued, in order.
    void deliver(uint64_t now);

    // Touch focus: every later event of that touch goes to obj until released (obj null).
    void setFocus(DisplayObject* obj, int64_t touchId);
    DisplayObject* focus(int64_t touchId) const;
    // Keyboard focus: the text field that takes typed text (null: none). The field that loses it
    // hears "ended", then the one that gains it "began".
    void setKeyboardFocus(const std::shared_ptr<TextField>& field);
    std::shared_ptr<TextField> keyboardFocus() const;
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }

    // Runtime-wide listeners: touches that no object handled; keys; application events.
    ListenerId addTouchListener(TouchListener fn);
    void removeTouchListener(ListenerId id);
    ListenerId addKeyListener(KeyListener fn);
    void removeKeyListener(ListenerId id);
    ListenerId addSystemListener(SystemListener fn);
    void removeSystemListener(ListenerId id);

    // Touches that are down now, by id.
    size_t activeTouches() const { return active_.size(); }

    // Delivers one touch at once (what deliver does for each queued touch).
    void dispatchTouch(TouchPhase phase, int64_t id, double x, double y, uint64_t now);

  private:
    struct Queued {
        enum class Type { Touch, Key, System, Text, Composition } type;
        TouchPhase phase = TouchPhase::Began;
        int64_t id = 0;
        double x = 0, y = 0;
        std::string a, b;
        int keycode = 0, mods = 0;
        bool repeat = false;
    };
    void collectHits(DisplayObject& obj, double x, double y,
                     std::vector<std::shared_ptr<DisplayObject>>& out);
    void dispatchKey(const KeyEvent& e);
    void dispatchSystem(const SystemEvent& e);

    template <typename F>
    struct Entry {
        ListenerId id;
        F fn;
    };

    Group& stage_;
    std::deque<Queued> queue_;
    bool multitouch_ = false;
    struct Active {
        double xStart, yStart;
    };
    std::map<int64_t, Active> active_;
    std::map<int64_t, std::weak_ptr<DisplayObject>> focus_;
    std::weak_ptr<TextField> keyboardFocus_;
    std::vector<Entry<TouchListener>> touchListeners_;
    std::vector<Entry<KeyListener>> keyListeners_;
    std::vector<Entry<SystemListener>> systemListeners_;
    ListenerId next_ = 1;
};

}  // namespace engine
