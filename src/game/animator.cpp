/*
 * Plays timelines of posed picture parts: a part is made from each source, and each timeline frame
 * moves, tints and restacks the parts it names. createAnimation() and createHeldAhead() share
 * build(), which registers a weak pointer in one list. animator::update() steps the active
 * animations on that list, and Animation::update() advances the frame and has updateImgs() pose
 * it. The list owns nothing, so an animation lives only while someone keeps the returned pointer.
 * Frames are numbered from 1.
 */
#include "game/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/log.h"
#include "engine/sprite_descriptor.h"

namespace game {

namespace {

using nlohmann::json;

std::vector<std::weak_ptr<Animation>>& animations() {
    static std::vector<std::weak_ptr<Animation>> list;
    return list;
}

// An image at full resolution, or an empty group when it does not load.
engine::DisplayPtr imageOrEmpty(engine::Group* parent, const std::string& path,
                                engine::PictureHold hold) {
    // Made without a parent, so that an image that fails to load never enters the parent's group.
    auto img = engine::newImage(nullptr, path, engine::files::Base::Resource, hold);
    engine::DisplayPtr out = img;
    if (!img->loaded()) {
        engine::console("IMAGE NOT FOUND FOR: " + path);
        out = engine::newGroup();
    }
    if (parent) parent->insert(out);
    return out;
}

// Falls back to an empty group for a null object, so the result can always be posed. An image with
// a sprite becomes a group of both, which moves as one part.
engine::DisplayPtr makePart(const std::string& name, const PartSource& src,
                            engine::PictureHold hold) {
    switch (src.kind) {
        case PartSource::Kind::Object:
            if (src.object) return src.object;
            [[fallthrough]];
        case PartSource::Kind::Empty:
            engine::console("group for " + name);
            return engine::newGroup();
        case PartSource::Kind::Image:
            break;
    }
    if (!src.sprite) return imageOrEmpty(nullptr, src.img, hold);
    auto part = engine::newGroup();
    imageOrEmpty(part.get(), src.img, hold);
    const SpritePartSpec& s = *src.sprite;
    auto sprite = animator::spriteFactory(s.src).newSprite(part.get());
    sprite->rotation = s.rotation;
    sprite->x = s.offset.x;
    sprite->y = s.offset.y;
    sprite->xScale = s.xScale;
    sprite->yScale = s.yScale;
    sprite->blendMode = engine::BlendMode::Add;
    sprite->play();
    return part;
}

// Tints reach the pictures inside a part made of several.
template <typename Fn>
void eachPicture(engine::DisplayObject& obj, const Fn& fn) {
    // A group is visited itself before its children, at every depth.
    fn(obj);
    if (obj.kind() != engine::Kind::Group) return;
    for (const auto& c : static_cast<engine::Group&>(obj).children()) eachPicture(*c, fn);
}

// A tint of 0.5 gives 127.5; tints above 1 are capped at 255.
double channel(double tint) {
    return std::min(255.0, 255 * tint);
}

// Red decides: without it the part keeps its last colour, and a missing green or blue copies it,
// so red 0.5 alone tints evenly. The alpha of the part's fill is kept. A tint without offsets
// clears an earlier offset, since zeros are written.
void colour(engine::DisplayObject& part, const TimelinePart& pose) {
    if (!pose.tintRed) return;
    double r = *pose.tintRed, g = pose.tintGreen.value_or(r), b = pose.tintBlue.value_or(r);
    // The tint multiplies the picture and the offset is added on top of it, as the engine
    // draws colour offsets. Without offsets a pose only colours a part that is already shown.
    engine::Color offset{0, 0, 0, 0};
    if (pose.offsetRed) {
        offset = {*pose.offsetRed, pose.offsetGreen.value_or(0), pose.offsetBlue.value_or(0), 0};
    } else if (!part.isVisible) {
        return;
    }
    engine::Color fill{channel(r), channel(g), channel(b), part.fillColor().a};
    eachPicture(part, [&](engine::DisplayObject& o) {
        o.setFillColor(fill);
        o.colorOffset = offset;
    });
}

}  // namespace

PartSource PartSource::fromJson(const json& j, const std::string& part) {
    if (j.is_string()) return image(j.get<std::string>());
    if (j.is_object() && j.contains("img") && j["img"].is_string()) {
        std::optional<SpritePartSpec> sprite;
        if (auto s = j.find("sprite"); s != j.end() && s->is_object()) {
            SpritePartSpec spec;
            spec.src = s->value("src", "");
            if (auto o = s->find("offset"); o != s->end() && o->is_object())
                spec.offset = {o->value("x", 0.0), o->value("y", 0.0)};
            spec.rotation = s->value("rotation", 90.0);
            spec.xScale = s->value("xScale", 0.0);
            spec.yScale = s->value("yScale", 0.0);
            sprite = spec;
        }
        return image(j["img"].get<std::string>(), sprite);
    }
    // A plain false is the quiet way to say that a part has no picture; other unusable values get
    // a console line.
    if (!(j.is_boolean() && !j.get<bool>()))
        engine::console("part " + part + " has a source the animator cannot draw");
    return empty();
}

void Animation::update(double dt) {
    if (!playing) return;
    frame_cume += dt * m_timeScale;
    // With frame_rate 40 and steps of 16 the sum runs 16, 32, 48, so the third step advances the
    // frame and the extra 8 is lost.
    if (frame_cume <= frame_rate) return;
    // At most one frame per step: the surplus is dropped.
    frame_cume = 0;
    ++frame;
    if (frame > static_cast<int>(data.size())) {
        frame = 1;
        if (!loop) {
            playing = false;
            // Called with frame already back at 1 and before the pose below, so a frame set by the
            // listener is the one drawn.
            if (listener.onEnd) listener.onEnd(*this);
        }
    }
    updateImgs();
}

// Poses the current frame's parts. A part the frame does not name keeps its last pose and stays
// visible, which holdPicturesAhead() relies on.
void Animation::updateImgs() {
    if (frame < 1 || frame > static_cast<int>(data.size())) return;
    for (const TimelinePart& pose : data[frame - 1]) {
        auto it = imgs.find(pose.name);
        if (it == imgs.end()) {
            // insert() reports true only for a new name, so each unknown part is logged once.
            if (unknownParts_.insert(pose.name).second)
                engine::console("animation poses part " + pose.name + " that it has no source for");
            continue;
        }
        engine::DisplayObject& part = *it->second;
        part.x = pose.x;
        part.y = pose.y;
        part.rotation = pose.rot;
        // Must run before isVisible is set below, because colour() reads it to tell whether the
        // part was already shown.
        colour(part, pose);
        if (offsets) {
            if (auto o = offsets->find(pose.name); o != offsets->end()) {
                // Both axes are scaled by the cosine of the rotation: at 60 degrees an offset of
                // (10, 4) adds (5, 2). The position was set afresh above, so offsets do not pile
                // up.
                double c = std::cos(pose.rot * std::numbers::pi / 180);
                part.x += o->second.x * c;
                part.y += o->second.y * c;
            }
        }
        part.xScale = pose.xScale;
        part.yScale = pose.yScale;
        part.alpha = pose.alpha;
        part.isVisible = true;
        // Done for each pose in turn, so the order of poses in the frame becomes the stacking
        // order.
        part.toFront();
    }
    if (holdAhead_ >= 0) holdPictures();
}

namespace {
constexpr int kNever = std::numeric_limits<int>::max() / 2;  // a part not shown again
}  // namespace

// Builds, for each part, a table giving the first frame at or after f in which it shows. data and
// imgs must be filled first, and the table must be rebuilt if either changes. It does not wrap
// from the last frame to the first.
void Animation::holdPicturesAhead(int frames) {
    holdAhead_ = std::max(0, frames);
    nextShown_.clear();
    const int n = static_cast<int>(data.size());
    // Whether each part is shown after each frame's poses, walking the frames in order.
    std::map<std::string, std::vector<bool>> shown;
    for (const auto& [name, part] : imgs) shown[name].assign(size_t(n) + 1, false);
    // Carried from frame to frame, since an unnamed part stays as it was; only a pose with alpha 0
    // or less ends its showing.
    std::map<std::string, bool> now;
    for (int f = 1; f <= n; ++f) {
        for (const TimelinePart& pose : data[size_t(f) - 1]) now[pose.name] = pose.alpha > 0;
        for (auto& [name, frames] : shown) frames[size_t(f)] = now[name];
    }
    for (const auto& [name, frames] : shown) {
        std::vector<int>& next = nextShown_[name];
        next.assign(size_t(n) + 2, kNever);
        // Filled backwards from the kNever entry at n + 1. A part shown in frames 3 and 4 of 5
        // gets 3, 3, 3, 4, kNever.
        for (int f = n; f >= 1; --f) next[size_t(f)] = frames[size_t(f)] ? f : next[size_t(f) + 1];
    }
    holdPictures();
}

void Animation::holdPictures() {
    const int n = static_cast<int>(data.size());
    if (frame < 1 || frame > n) return;
    for (auto& [name, part] : imgs) {
        auto it = nextShown_.find(name);
        if (it == nextShown_.end()) continue;
        // For that part and holdAhead_ 1, the picture is held in frames 2 to 4 and let go in
        // frames 1 and 5.
        const bool wanted = it->second[size_t(frame)] - frame <= holdAhead_;
        eachPicture(*part, [&](engine::DisplayObject& o) {
            if (o.kind() == engine::Kind::Image)
                static_cast<engine::ImageObject&>(o).holdPicture(wanted);
        });
    }
}

// Also replaces the additive blending that makePart() gives a part's sprite.
void Animation::blendMode(engine::BlendMode mode) {
    for (auto& [name, part] : imgs) eachPicture(*part, [&](auto& o) { o.blendMode = mode; });
}

// A later tinted pose overwrites the red, green and blue but keeps this alpha.
void Animation::fillColor(double r, double g, double b, double a) {
    for (auto& [name, part] : imgs)
        eachPicture(*part, [&](auto& o) { o.setFillColor(engine::Color::rgb(r, g, b, a)); });
}

// Setting a frame neither checks its range nor redraws; the pose changes at the next updateImgs(),
// which ignores a frame outside the timeline.
int Animation::currentFrame(std::optional<int> f) {
    if (f) frame = *f;
    return frame;
}

// animator::update() skips inactive animations, so a hidden one stands still and goes on from the
// same frame when shown again.
bool Animation::active() const {
    return group && group->isVisible && !group->removed();
}

namespace animator {

// One factory per sheet, kept for the program's life so that every sprite of a sheet shares its
// loaded frames. Never destroyed: the descriptors it points into are statics too.
engine::SpriteFactory& spriteFactory(const std::string& module) {
    static auto* factories = new std::map<std::string, std::unique_ptr<engine::SpriteFactory>>();
    auto& f = (*factories)[module];
    // A first request leaves a null entry to fill. Map entries do not move, so returned references
    // stay valid as sheets are added.
    if (!f) f = std::make_unique<engine::SpriteFactory>(module);
    return *f;
}

namespace {

// The order matters: parts are made and measured, then hidden, then the first frame is posed. With
// framesAhead, images are made with PictureHold::Later and holdPicturesAhead() decides which
// pictures to hold.
AnimationPtr build(const Timeline& timeline, const PartSourceMap& sources, bool loop,
                   std::optional<PartOffsetMap> offsets, std::optional<int> framesAhead) {
    const auto hold = framesAhead ? engine::PictureHold::Later : engine::PictureHold::Now;
    auto anim = std::make_shared<Animation>();
    anim->group = engine::newGroup();
    anim->children = engine::newGroup(anim->group.get());
    for (const auto& [name, src] : sources) {
        engine::DisplayPtr part = makePart(name, src, hold);
        // An object supplied by the caller is taken over too: its visibility, reference point and
        // pose are rewritten.
        part->isVisible = true;
        part->setReferencePoint(engine::ReferencePoint::TopLeft);
        anim->imgs[name] = part;
        anim->children->insert(part);
    }
    // Centred on the parts as made, before they are hidden until a frame first poses them.
    engine::Bounds b = anim->children->contentLocalBounds();
    // Parts measuring 100 by 60 put the group at (-50, -30). This is set once, so later poses do
    // not shift the centre.
    anim->children->x = -b.width() / 2;
    anim->children->y = -b.height() / 2;
    for (auto& [name, part] : anim->imgs) part->isVisible = false;
    anim->data = timeline;
    anim->offsets = std::move(offsets);
    anim->loop = loop;
    // Needs data and imgs in place, and comes before updateImgs() so that the table is ready when
    // the first frame is posed.
    if (framesAhead) anim->holdPicturesAhead(*framesAhead);
    anim->updateImgs();
    animations().push_back(anim);
    return anim;
}

}  // namespace

AnimationPtr createAnimation(const Timeline& timeline, const PartSourceMap& sources, bool loop,
                             std::optional<PartOffsetMap> offsets) {
    return build(timeline, sources, loop, std::move(offsets), std::nullopt);
}

AnimationPtr createHeldAhead(const Timeline& timeline, const PartSourceMap& sources,
                             int framesAhead) {
    return build(timeline, sources, false, std::nullopt, framesAhead);
}

void update(double dt) {
    auto& list = animations();
    // Drop the ones their owners let go of; walk a copy, since an end listener may build or
    // drop animations.
    std::erase_if(list, [](const auto& w) { return w.expired(); });
    std::vector<std::weak_ptr<Animation>> walk = list;
    for (const auto& w : walk) {
        // Locked again for each entry, since an earlier listener may have dropped it; the lock
        // also keeps the animation alive through its own listener. Animations built during the
        // walk wait for the next update.
        if (AnimationPtr a = w.lock(); a && a->active()) a->update(dt);
    }
}

// Takes the groups off the display and empties the list. An animation still held by its owner
// survives, but is no longer stepped.
void cleanUp() {
    auto& list = animations();
    for (const auto& w : list) {
        if (AnimationPtr a = w.lock(); a && a->group) a->group->removeSelf();
    }
    list.clear();
}

// Expired entries stay listed until the next update(), so they are skipped here; hidden and
// stopped animations count.
int liveCount() {
    int n = 0;
    for (const auto& w : animations()) n += w.expired() ? 0 : 1;
    return n;
}

}  // namespace animator

}  // namespace game
