/*
 * Holds input events in a queue and hands them out in order when deliver is called. A touch goes
 * to the object focused for its id; without one, to the display objects under it until one handles
 * it, then to the touch listeners. Key presses, typed text and compositions go to the text field
 * with keyboard focus, and keys it does not take go on to the key listeners. Each dispatch walks a
 * copy of its listener list and checks the live list before a call, so handlers may add and remove
 * listeners.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/text_field.h"

namespace engine {

namespace {
// A listener removed by an earlier listener of the same dispatch is not called.
template <typename V>
bool stillThere(const V& v, ListenerId id) {
    return std::any_of(v.begin(), v.end(), [id](const auto& l) { return l.id == id; });
}
}  // namespace

void Input::queueTouch(TouchPhase phase, int64_t id, double x, double y) {
    queue_.push_back({Queued::Type::Touch, phase, id, x, y, {}, {}});
}

void Input::queueKey(const std::string& keyName, const std::string& phase, int keycode, int mods,
                     bool repeat) {
    queue_.push_back(
        {Queued::Type::Key, TouchPhase::Began, 0, 0, 0, keyName, phase, keycode, mods, repeat});
}

void Input::queueTextInput(const std::string& text) {
    queue_.push_back({Queued::Type::Text, TouchPhase::Began, 0, 0, 0, text, {}});
}

void Input::queueComposition(const std::string& text) {
    queue_.push_back({Queued::Type::Composition, TouchPhase::Began, 0, 0, 0, text, {}});
}

void Input::queueSystem(const std::string& type) {
    queue_.push_back({Queued::Type::System, TouchPhase::Began, 0, 0, 0, type, {}});
}

void Input::cancelAllTouches() {
    // Only queued here: the touches stay in active_ until deliver dispatches the cancels. If this
    // is called twice before that, the second cancel of a touch finds it gone and is dropped. Each
    // cancel carries the place where its touch began.
    for (auto& [id, a] : active_) queueTouch(TouchPhase::Cancelled, id, a.xStart, a.yStart);
}

void Input::deliver(uint64_t now) {
    // Events queued while delivering (a handler injecting input) wait for the next frame.
    std::deque<Queued> batch;
    batch.swap(queue_);
    for (auto& q : batch) {
        switch (q.type) {
            case Queued::Type::Touch:
                dispatchTouch(q.phase, q.id, q.x, q.y, now);
                break;
            case Queued::Type::Key: {
                auto field = keyboardFocus();
                // A press the field takes ends here, unseen by the key listeners. Presses with
                // keycode 0 and other phases skip the field.
                if (field && q.b == "down" && q.keycode != 0 && field->editKey(q.keycode, q.mods))
                    break;
                // Repeats are for editing only.
                if (q.repeat) break;
                dispatchKey({q.a, q.b});
                break;
            }
            case Queued::Type::Text:
                if (auto field = keyboardFocus()) field->typeText(q.a);
                break;
            case Queued::Type::Composition:
                if (auto field = keyboardFocus()) field->compose(q.a);
                break;
            case Queued::Type::System:
                dispatchSystem({q.a});
                break;
        }
    }
}

void Input::setFocus(DisplayObject* obj, int64_t touchId) {
    if (!obj) {
        focus_.erase(touchId);
        return;
    }
    // Held weakly: focus does not keep the object alive.
    focus_[touchId] = obj->weak_from_this();
}

DisplayObject* Input::focus(int64_t touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    auto p = it->second.lock();
    return p && !p->removed() ? p.get() : nullptr;
}

void Input::setKeyboardFocus(const std::shared_ptr<TextField>& field) {
    auto old = keyboardFocus_.lock();
    if (field == old) return;
    // A removed field is refused and the old focus stays; null passes on and clears the focus.
    if (field && field->removed()) return;
    // Stored before the old field is told, so its handler sees the new state. If a move from A to
    // B makes A's handler pick C, the check below finds C, and B is not told that it has the
    // focus.
    keyboardFocus_ = field;
    if (old) old->focusChanged(false);
    // "ended" may have moved the focus on already.
    if (field && keyboardFocus_.lock() == field) field->focusChanged(true);
}

std::shared_ptr<TextField> Input::keyboardFocus() const {
    auto f = keyboardFocus_.lock();
    return f && !f->removed() ? f : nullptr;
}

void Input::collectHits(DisplayObject& obj, double x, double y,
                        std::vector<std::shared_ptr<DisplayObject>>& out) {
    // An object that takes no touches keeps its whole subtree out as well.
    if (!obj.takesTouches()) return;
    if (obj.kind() == Kind::Group) {
        auto& g = static_cast<Group&>(obj);
        auto kids = g.children();
        // Last child first, and children before their group: for a group with plain children A and
        // B, all hit, the order is B, A, group. Children are tried even where the group's own
        // hitTest would fail.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) collectHits(**it, x, y, out);
        if (obj.hasTouchListeners() && obj.hitTest(x, y)) out.push_back(obj.shared_from_this());
        return;
    }
    if (obj.hasTouchListeners() && obj.hitTest(x, y)) out.push_back(obj.shared_from_this());
}

void Input::dispatchTouch(TouchPhase phase, int64_t id, double x, double y, uint64_t now) {
    if (phase == TouchPhase::Began) {
        // Without multitouch a second finger is ignored until the first one lifts.
        if (!multitouch_ && !active_.empty() && !active_.count(id)) return;
        active_[id] = {x, y};
    } else if (!active_.count(id)) {
        return;  // a finger we never saw begin (or one ignored above)
    }
    TouchEvent e;
    e.phase = phase;
    e.id = id;
    e.x = x;
    e.y = y;
    // The start must be read before the erase below: afterwards active_[id] would make a new
    // entry, and the finger would count as still down.
    e.xStart = active_[id].xStart;
    e.yStart = active_[id].yStart;
    e.time = now;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(id);

    bool handled = false;
    if (auto it = focus_.find(id); it != focus_.end()) {
        auto target = it->second.lock();
        if (target && !target->removed()) {
            // The focused object gets the touch wherever it lies, and its result is not used: no
            // other object or touch listener sees the event.
            target->dispatchTouch(e);
            return;
        }
        focus_.erase(it);
    }
    // Shared pointers keep the hit objects alive while earlier handlers run.
    std::vector<std::shared_ptr<DisplayObject>> hits;
    collectHits(stage_, x, y, hits);
    for (auto& obj : hits) {
        if (obj->removed()) continue;  // taken away by an earlier handler
        if (obj->dispatchTouch(e)) {
            handled = true;
            break;
        }
    }
    if (handled) return;
    e.target = nullptr;
    auto listeners = touchListeners_;
    for (auto& l : listeners) {
        if (!stillThere(touchListeners_, l.id)) continue;
        if (l.fn(e)) break;
    }
}

void Input::dispatchKey(const KeyEvent& e) {
    auto listeners = keyListeners_;
    for (auto& l : listeners) {
        if (!stillThere(keyListeners_, l.id)) continue;
        if (l.fn(e)) break;
    }
}

void Input::dispatchSystem(const SystemEvent& e) {
    auto listeners = systemListeners_;
    for (auto& l : listeners) {
        // Every listener still registered is called; unlike with touches and keys, none ends the
        // round.
        if (stillThere(systemListeners_, l.id)) l.fn(e);
    }
}

namespace {
template <typename V>
void eraseId(V& v, ListenerId id) {
    std::erase_if(v, [id](const auto& l) { return l.id == id; });
}
}  // namespace

ListenerId Input::addTouchListener(TouchListener fn) {
    // The three listener lists draw their ids from the same next_, so an id names one listener in
    // one list, and removing it from another list does nothing.
    touchListeners_.push_back({next_, std::move(fn)});
    return next_++;
}
void Input::removeTouchListener(ListenerId id) {
    eraseId(touchListeners_, id);
}

ListenerId Input::addKeyListener(KeyListener fn) {
    keyListeners_.push_back({next_, std::move(fn)});
    return next_++;
}
void Input::removeKeyListener(ListenerId id) {
    eraseId(keyListeners_, id);
}

ListenerId Input::addSystemListener(SystemListener fn) {
    systemListeners_.push_back({next_, std::move(fn)});
    return next_++;
}
void Input::removeSystemListener(ListenerId id) {
    eraseId(systemListeners_, id);
}

}  // namespace engine
