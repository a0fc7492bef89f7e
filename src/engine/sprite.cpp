/*
 * Plays atlas frames on the runtime's clock and sends events about it. A sheet checks its frames
 * against the atlas, a set clips a run of that sheet, and a sprite copies the sets' sequences into
 * its own entries. Playing puts the sprite on a shared list that advanceAll walks; advance then
 * turns elapsed time into frames, passes and events. A listener may change or remove the sprite in
 * the middle of this, so play, pause and setFrame raise a counter that emit compares, and advance
 * stops when it differs.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/runtime.h"

namespace engine {

namespace {

constexpr double kFramesPerSecond = 30;

// Sprites that are playing; each is advanced once a frame.
std::vector<std::weak_ptr<Sprite>>& playingSprites() {
    static std::vector<std::weak_ptr<Sprite>> list;
    return list;
}

// The groups whose sprites' time is held.
std::vector<const Group*>& heldGroups() {
    static std::vector<const Group*> groups;
    return groups;
}

uint64_t clockNow() {
    Runtime* rt = Runtime::current();
    return rt ? rt->now() : 0;
}

}  // namespace

SheetPtr newImageSheet(const std::string& image, std::vector<SpriteFrame> frames,
                       files::Base base) {
    bool watched = hasCreationHooks(Factory::ImageSheet);
    size_t before = watched ? textureMemoryUsed() : 0;
    auto sheet = std::make_shared<const SpriteSheet>(image, std::move(frames), base);
    if (watched) notifyCreation({Factory::ImageSheet, nullptr, sheet.get(), image, before});
    return sheet;
}

SpriteSheet::SpriteSheet(std::string image, std::vector<SpriteFrame> frames, files::Base base)
    : image_(std::move(image)), frames_(std::move(frames)) {
    if (auto full = files::pathFor(image_, base)) file_ = full->string();
    ImageInfo info = file_.empty() ? ImageInfo{} : imageInfo(file_);
    loaded_ = info.ok;
    if (!loaded_) {
        console("sprite: missing atlas image " + image_);
        return;
    }
    memory_ = TextureUse(file_, imageBytes(file_), TextureKind::Image);
    int outside = 0;
    for (const auto& f : frames_) {
        const PixelRect& r = f.textureRect;
        if (r.x < 0 || r.y < 0 || r.x + r.width > info.width || r.y + r.height > info.height) {
            ++outside;
        }
    }
    if (outside > 0) {
        console("sprite: " + std::to_string(outside) + " frames reach outside the atlas " + image_);
    }
}

SpriteSet::SpriteSet(SheetPtr sheet, int startFrame, int frameCount)
    : sheet_(std::move(sheet)), start_(startFrame), count_(frameCount) {
    int total = sheet_ ? sheet_->frameCount() : 0;
    // With 10 frames on the sheet, start 8 and count 5 give first 8 and last 10, so the set keeps
    // 3 frames. An empty sheet gives first 1 and a last of 0 or less, hence count 0.
    int first = std::clamp(start_, 1, std::max(total, 1));
    int last = std::min(start_ + count_ - 1, total);
    if (first != start_ || last != start_ + count_ - 1) {
        console("sprite: a set of " + std::to_string(count_) + " frames from " +
                std::to_string(start_) + " does not fit a sheet of " + std::to_string(total));
        start_ = first;
        count_ = std::max(0, last - first + 1);
    }
}

void SpriteSet::add(const std::string& name, int startFrame, int frameCount, double durationMs,
                    int loopCount, std::optional<Point> reference) {
    if (frameCount < 1 || startFrame < 1 || startFrame + frameCount - 1 > count_) {
        console("sprite: sequence " + name + " does not fit its set of " + std::to_string(count_) +
                " frames");
        return;
    }
    if (durationMs <= 0) durationMs = frameCount * 1000.0 / kFramesPerSecond;
    sequences_.push_back(
        {name, startFrame, frameCount, durationMs, std::max(0, loopCount), reference});
}

// ---------------------------------------------------------------------------------------------

Sprite::Sprite(std::vector<SetPtr> sets) : DisplayObject(Kind::Sprite) {
    for (auto& set : sets) {
        if (!set) continue;
        if (set->sequences().empty()) {
            if (set->frameCount() > 0) {
                int n = set->frameCount();
                entries_.push_back(
                    {{"", 1, n, n * 1000.0 / kFramesPerSecond, 0, std::nullopt}, set});
            }
            continue;
        }
        // The entry copies the sequence, so one added to the set later does not reach this sprite.
        for (const auto& seq : set->sequences()) entries_.push_back({seq, set});
    }
    // current() indexes entries_ unchecked, so there has to be at least one entry. This one has no
    // set, and shownFrame answers null for it, which gives a sprite of size 0 that draws nothing.
    if (entries_.empty()) {
        console("sprite: a sprite without frames");
        entries_.push_back({{"", 1, 1, 1000.0 / kFramesPerSecond, 0, std::nullopt}, nullptr});
    }
    if (auto ref = current().reference) {
        refKind_ = ReferencePoint::Custom;
        ref_ = *ref;
        geometryChanged();
    }
    showFrame();
}

std::vector<std::string> Sprite::sequenceNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.seq.name);
    return names;
}

void Sprite::play(const std::string& sequence) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].seq.name == sequence) {
            start(i);
            return;
        }
    }
    console("sprite: no sequence " + sequence);
}

void Sprite::play() {
    if (playing_) return;
    if (ended_) {
        start(current_);
        return;
    }
    playing_ = true;
    // Time spent paused must not count, so the clock is read again; elapsed_ still holds the place
    // inside the pass.
    last_ = clockNow();
    ++changes_;
    schedule();
}

void Sprite::pause() {
    if (!playing_) return;
    // The sprite stays listed until advanceAll next sweeps; playing on before that finds listed_
    // still set and adds no second entry.
    playing_ = false;
    ++changes_;
}

void Sprite::setFrame(int frame) {
    const SpriteSequence& seq = current();
    frame_ = std::clamp(frame, 1, seq.frameCount) - 1;
    // elapsed_ moves to the start of the frame so that advance carries on from here: with 4 frames
    // in 200 ms, frame 3 gives frame_ 2 and 100 ms.
    elapsed_ = frame_ * seq.durationMs / seq.frameCount;
    // play() on a sprite that had ended now continues from this frame instead of starting over.
    ended_ = false;
    ++changes_;
    showFrame();
}

void Sprite::start(size_t entry) {
    const SpriteSequence& before = current();
    const SpriteSequence& seq = entries_[entry].seq;
    // The art's reference point follows the sequence unless the caller chose another one.
    if (seq.reference && before.reference && refKind_ == ReferencePoint::Custom &&
        ref_.x == before.reference->x && ref_.y == before.reference->y) {
        ref_ = *seq.reference;
        geometryChanged();
    }
    current_ = entry;
    frame_ = 0;
    elapsed_ = 0;
    passes_ = 0;
    ended_ = false;
    playing_ = true;
    last_ = clockNow();
    ++changes_;
    showFrame();
    schedule();
}

ListenerId Sprite::addEventListener(SpriteListener fn) {
    static ListenerId next = 1;
    listeners_.push_back({next, std::move(fn)});
    return next++;
}

void Sprite::removeEventListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Sprite::onRemoved() {
    listeners_.clear();
    playing_ = false;
    DisplayObject::onRemoved();
}

void Sprite::schedule() {
    if (Runtime* rt = Runtime::current(); rt && !rt->hasFrameStage(FrameStage::Sprites)) {
        rt->setFrameStage(FrameStage::Sprites, &Sprite::advanceAll);
    }
    auto self = weak_from_this().lock();
    if (listed_ || !self) return;  // not held by a shared pointer: nothing can advance it
    listed_ = true;
    playingSprites().push_back(std::static_pointer_cast<Sprite>(self));
}

void Sprite::advanceAll(uint64_t now) {
    // Sprites that start playing while others are advanced join the list for the next frame,
    // unless they are already in this one.
    auto list = playingSprites();
    for (auto& w : list) {
        auto s = w.lock();
        if (!s || s->removed() || !s->playing_) continue;
        // A held sprite's last_ follows the clock, which throws the held time away; after release
        // only the time since the last held frame counts.
        if (s->held())
            s->last_ = now;
        else
            s->advance(now);
    }
    // The sweep must clear listed_ as it drops a sprite, or schedule would take it for listed and
    // not add it again. It works on the real list, not the copy.
    std::erase_if(playingSprites(), [](const std::weak_ptr<Sprite>& w) {
        auto s = w.lock();
        if (s && !s->removed() && s->playing_) return false;
        if (s) s->listed_ = false;
        return true;
    });
}

void Sprite::holdTime(const Group* group, bool on) {
    // Holds stack: a group held twice is listed twice, and each release takes out one entry.
    auto& groups = heldGroups();
    if (on)
        groups.push_back(group);
    else if (auto it = std::find(groups.begin(), groups.end(), group); it != groups.end())
        groups.erase(it);
}

bool Sprite::held() const {
    const auto& groups = heldGroups();
    if (groups.empty()) return false;
    for (const Group* g = parent(); g; g = g->parent())
        if (std::find(groups.begin(), groups.end(), g) != groups.end()) return true;
    return false;
}

void Sprite::advance(uint64_t now) {
    double dt = now > last_ ? double(now - last_) : 0;
    last_ = now;
    if (!playing_ || dt <= 0) return;
    const SpriteSequence& seq = current();
    const int count = seq.frameCount;
    const double pass = seq.durationMs;
    elapsed_ += dt * timeScale_;
    for (;;) {
        // The small addition absorbs rounding: the third of 3 frames in 100 ms starts at 66.67 ms,
        // and 66.67 * 3 / 100 could otherwise come out just under 2 and show the frame late.
        int at = static_cast<int>(std::floor(elapsed_ * count / pass + 1e-9));
        if (at < count) {
            while (frame_ < at) {
                ++frame_;
                showFrame();
                if (!emit("next")) return;
            }
            return;
        }
        while (frame_ < count - 1) {
            ++frame_;
            showFrame();
            if (!emit("next")) return;
        }
        ++passes_;
        elapsed_ -= pass;
        // With 4 frames in 100 ms, repeating for ever, a step from 0 to 350 ms plays out the first
        // pass and leaves 250; skip is 2, which leaves 50 ms and 3 passes. One loop event follows,
        // then two next events on the way to frame_ 2.
        if (elapsed_ >= pass) {
            // A long stall: whole passes go by without their events.
            int skip = static_cast<int>(elapsed_ / pass);
            // Skipping stops at the pass count, so a finite sequence still reaches its end event
            // below.
            if (seq.loopCount > 0) skip = std::min(skip, seq.loopCount - passes_);
            passes_ += skip;
            elapsed_ -= skip * pass;
        }
        if (seq.loopCount > 0 && passes_ >= seq.loopCount) {
            // The state is settled before the event so that a listener can call play() from it and
            // start over.
            playing_ = false;
            ended_ = true;
            elapsed_ = pass;
            emit("end");
            return;
        }
        frame_ = 0;
        showFrame();
        if (!emit("loop")) return;
    }
}

bool Sprite::emit(const char* phase) {
    if (listeners_.empty()) return true;
    // Keeps the sprite alive if a listener lets go of the last other reference.
    auto keep = shared_from_this();
    const uint64_t before = changes_;
    auto listeners = listeners_;  // a listener may add or remove listeners
    SpriteEvent e{phase, this};
    for (auto& l : listeners) {
        if (removed_) return false;
        // The walk runs over a copy, so a listener removed by an earlier one during the same event
        // has to be looked up and passed over.
        bool live = std::any_of(listeners_.begin(), listeners_.end(),
                                [&](const Listener& o) { return o.id == l.id; });
        if (live) l.fn(e);
    }
    return !removed_ && changes_ == before;
}

const SpriteFrame* Sprite::shownFrame() const {
    const Entry& e = entries_[current_];
    if (!e.set || e.set->frameCount() == 0) return nullptr;
    // A sequence starting at set frame 4 with frame_ 2 shows set frame 6; in a set starting at
    // sheet position 10 that is sheet frame 15.
    int k = std::clamp(e.seq.startFrame + frame_, 1, e.set->frameCount());
    return &e.set->frame(k);
}

void Sprite::showFrame() {
    const SpriteFrame* f = shownFrame();
    double w = f ? f->sourceW : 0, h = f ? f->sourceH : 0;
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        geometryChanged();
        updateReference();
    }
}

void Sprite::draw(Renderer& r, const Affine& t, double alpha) {
    const SpriteFrame* f = shownFrame();
    if (!f) return;
    const SheetPtr& sheet = entries_[current_].set->sheet();
    if (!sheet->loaded()) return;
    const PixelRect& tr = f->textureRect;
    // A 100 x 80 frame with a 40 x 20 picture at offset 10, 5 is drawn from -40, -35 to 0, -15.
    double x0 = -f->sourceW / 2.0 + f->colorX, y0 = -f->sourceH / 2.0 + f->colorY;
    SDL_Rect src{tr.x, tr.y, tr.width, tr.height};
    r.drawTexture(sheet->file(), &src, x0, y0, x0 + tr.width, y0 + tr.height, t,
                  toSdl(fill_, alpha), blendMode, colorOffset);
}

std::shared_ptr<Sprite> newSprite(Group* parent, SetPtr set) {
    return newSprite(parent, std::vector<SetPtr>{std::move(set)});
}

std::shared_ptr<Sprite> newSprite(Group* parent, std::vector<SetPtr> sets) {
    auto s = std::make_shared<Sprite>(std::move(sets));
    if (parent) parent->insert(s);
    return s;
}

}  // namespace engine
