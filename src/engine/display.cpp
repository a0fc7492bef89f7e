/*
 * Keeps the tree of display objects: their placement, bounds, touches, order and removal, and the
 * choice of picture files behind them. Groups own their children through shared pointers, while a
 * child points back with a plain parent_ that detach and onRemoved clear. Positions pass up the
 * tree by multiplying local transforms, and touches come back down through the inverse. Drawn
 * bounds are cached per object and marked stale up the parent chain by geometryChanged. The
 * content scale, image suffixes, hooks and image caches are shared by the whole process and have
 * no locks.
 */
#include "engine/display.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_render.h"

namespace engine {

namespace {

double g_contentScale = 1;
std::vector<std::pair<std::string, double>> g_imageSuffixes;
// Goes up with every new suffix set, so that chooseImage can tell its remembered choices are out
// of date.
size_t g_imageSuffixVersion = 0;
std::vector<std::pair<uint64_t, RemovalHook>> g_removalHooks;
uint64_t g_nextHook = 1;
// Shared by all objects, so an id names one listener in the whole program.
ListenerId g_nextListener = 1;

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Adds the four corners of local bounds lb, carried by t, to out.
void includeTransformed(Bounds& out, const Bounds& lb, const Affine& t) {
    // All four corners are needed because a turned box can have any of them outermost: a square of
    // side 2 turned by 45 degrees becomes about 2.83 wide.
    if (lb.empty) return;
    for (Point p : {Point{lb.xMin, lb.yMin}, Point{lb.xMax, lb.yMin}, Point{lb.xMin, lb.yMax},
                    Point{lb.xMax, lb.yMax}}) {
        Point q = t.apply(p);
        out.include(q.x, q.y);
    }
}

}  // namespace

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "";
}

// The first point replaces the starting values instead of widening them, so a box around (5, 5)
// does not stretch to the origin.
void Bounds::include(double px, double py) {
    if (empty) {
        xMin = xMax = px;
        yMin = yMax = py;
        empty = false;
        return;
    }
    xMin = std::min(xMin, px);
    xMax = std::max(xMax, px);
    yMin = std::min(yMin, py);
    yMax = std::max(yMax, py);
}

// Two opposite corners are enough, as both boxes are parallel to the axes. An empty box must be
// skipped, or its coordinates would count as points.
void Bounds::include(const Bounds& o) {
    if (o.empty) return;
    include(o.xMin, o.yMin);
    include(o.xMax, o.yMax);
}

// The product applies o first and this second, so a parent's transform goes on the left of its
// child's.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// There is no inverse when the area collapses, as with an xScale of 0. contentToLocal then returns
// nothing, and hit tests on the object fail.
std::optional<Affine> Affine::inverse() const {
    double det = a * d - b * c;
    if (std::abs(det) < 1e-12) return std::nullopt;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void setImageSuffixes(std::vector<std::pair<std::string, double>> suffixes) {
    // The largest scale first, so that the best variant the screen reaches is tried first.
    std::sort(suffixes.begin(), suffixes.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    g_imageSuffixes = std::move(suffixes);
    ++g_imageSuffixVersion;
}

void setContentScale(double s) {
    // Zero, negative and NaN scales all fail the comparison and become 1.
    g_contentScale = s > 0 ? s : 1;
}
double contentScale() {
    return g_contentScale;
}

namespace {
struct CreationHookEntry {
    uint64_t id;
    Factory factory;
    CreationHook hook;
};
std::vector<CreationHookEntry> g_creationHooks;
uint64_t g_nextCreationHook = 1;
}  // namespace

// The id stored with the hook is the one returned; ids count up and are not used again after a
// removal.
uint64_t addCreationHook(Factory factory, CreationHook hook) {
    g_creationHooks.push_back({g_nextCreationHook, factory, std::move(hook)});
    return g_nextCreationHook++;
}
void removeCreationHook(uint64_t id) {
    std::erase_if(g_creationHooks, [id](const auto& h) { return h.id == id; });
}
bool hasCreationHooks(Factory factory) {
    return std::any_of(g_creationHooks.begin(), g_creationHooks.end(),
                       [factory](const auto& h) { return h.factory == factory; });
}
void notifyCreation(const Creation& c) {
    // Because the pass runs over a copy, a hook removed during it is still called this once, and
    // one added waits for the next creation.
    auto hooks = g_creationHooks;  // a hook may add or remove hooks
    for (auto& h : hooks)
        if (h.factory == c.factory) h.hook(c);
}

uint64_t addRemovalHook(RemovalHook hook) {
    g_removalHooks.emplace_back(g_nextHook, std::move(hook));
    return g_nextHook++;
}
void removeRemovalHook(uint64_t id) {
    std::erase_if(g_removalHooks, [id](const auto& h) { return h.first == id; });
}
void clearRemovalHooks() {
    g_removalHooks.clear();
}

namespace {
// Computes the CRC-32 that PNG chunks carry, one bit at a time. 0u - (c & 1u) is either all ones
// or zero, so the polynomial is mixed in only when the low bit is set.
uint32_t crc32Of(const unsigned char* data, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// A PNG's size from its header, without decoding it; false when the file is not a PNG whose
// header chunk is whole (its checksum and fields good) and which ends with its closing chunk (a
// file cut short does not): such a file is left to the decoder, which says what is wrong.
bool pngSize(const std::string& file, ImageInfo& info) {
    // The 33 bytes are the signature (8), the header chunk's length (4), type (4), data (13) and
    // checksum (4). The 12 of tail are a whole closing chunk, which has no data.
    unsigned char h[33], tail[12];
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    size_t n = std::fread(h, 1, sizeof h, f);
    bool tailRead = std::fseek(f, -12, SEEK_END) == 0 && std::fread(tail, 1, 12, f) == 12;
    std::fclose(f);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    if (n < sizeof h || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers are stored with the highest byte first, so they are put together by hand
    // whatever the machine's byte order.
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               uint32_t(h[at + 3]);
    };
    // The checksum covers type and data, 4 + 13 = 17 bytes from offset 12, and is itself stored at
    // 29.
    if (be(8) != 13 || crc32Of(h + 12, 17) != be(29)) return false;
    int depth = h[24], colour = h[25];
    bool depthFits =
        (colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
        (colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
        ((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16));
    if (!depthFits || h[26] != 0 || h[27] != 0 || h[28] > 1) return false;
    if (!tailRead || std::memcmp(tail, iend, 12) != 0) return false;
    // Sizes are kept as int, so larger ones are refused before the conversion.
    if (be(16) > uint32_t(INT_MAX) || be(20) > uint32_t(INT_MAX)) return false;
    info.width = int(be(16));
    info.height = int(be(20));
    info.ok = info.width > 0 && info.height > 0;
    return info.ok;
}
}  // namespace

// Answers are kept by file name for the life of the process, failures included, so a file that
// changes or appears after the first question is not looked at again. Only files that pngSize
// turns down are decoded in full.
ImageInfo imageInfo(const std::string& file) {
    static std::unordered_map<std::string, ImageInfo> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    ImageInfo info;
    if (pngSize(file, info)) {
        cache.emplace(file, info);
        return info;
    }
    if (SDL_Surface* s = IMG_Load(file.c_str())) {
        info.ok = true;
        info.width = s->w;
        info.height = s->h;
        SDL_FreeSurface(s);
    } else if (std::error_code ec; files::fs::exists(file, ec)) {
        // Once per file (the answer is kept): the picture is there but shows nothing.
        console("display: picture " + file + " cannot be decoded: " + SDL_GetError());
    }
    cache.emplace(file, info);
    return info;
}

// ---------------------------------------------------------------------------------------------

DisplayObject::~DisplayObject() = default;

// geometryChanged is called here as well because updateReference returns early for custom
// reference points and groups.
void DisplayObject::setSize(double w, double h) {
    width_ = w;
    height_ = h;
    geometryChanged();
    updateReference();
}

bool DisplayObject::hasColorOffset() const {
    return colorOffset.r != 0 || colorOffset.g != 0 || colorOffset.b != 0 || colorOffset.a != 0;
}

// Works in the object's own coordinates, where y grows downwards, so the top is yMin. A group is
// measured by its visible children, and one without any answers (0, 0).
Point DisplayObject::namedReference(ReferencePoint rp) const {
    Bounds b = kind_ == Kind::Group ? static_cast<const Group*>(this)->contentLocalBounds()
                                    : localGeometryBounds();
    if (b.empty) return {0, 0};
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    switch (rp) {
        case ReferencePoint::Center:
            return {cx, cy};
        case ReferencePoint::TopLeft:
            return {b.xMin, b.yMin};
        case ReferencePoint::TopCenter:
            return {cx, b.yMin};
        case ReferencePoint::TopRight:
            return {b.xMax, b.yMin};
        case ReferencePoint::CenterLeft:
            return {b.xMin, cy};
        case ReferencePoint::CenterRight:
            return {b.xMax, cy};
        case ReferencePoint::BottomLeft:
            return {b.xMin, b.yMax};
        case ReferencePoint::BottomCenter:
            return {cx, b.yMax};
        case ReferencePoint::BottomRight:
            return {b.xMax, b.yMax};
        case ReferencePoint::Custom:
            return ref_;
    }
    return ref_;
}

// A box of 100 by 50 centred at (200, 100) and given the reference (-50, -25) ends with x = 150
// and y = 75, and does not move on screen. The old transform has to be read before ref_ changes.
void DisplayObject::setReferencePoint(double lx, double ly) {
    // Keep the object in place: the new reference point's position under the current transform
    // becomes x, y.
    Affine t = localTransform();
    Point p = t.apply({lx, ly});
    ref_ = {lx, ly};
    refKind_ = ReferencePoint::Custom;
    geometryChanged();
    x = p.x;
    y = p.y;
}

void DisplayObject::setReferencePoint(ReferencePoint rp) {
    Point p = namedReference(rp == ReferencePoint::Custom ? refKind_ : rp);
    setReferencePoint(p.x, p.y);
    // The call above leaves refKind_ as Custom, so the name is put back last; with it
    // updateReference can follow later size changes.
    refKind_ = rp;
}

// Moves the reference with the geometry but leaves x and y alone, so the object grows away from
// its anchor. With CenterLeft, going from 100 to 200 wide takes ref_.x from -50 to -100 and the
// left edge stays at x. A group keeps the point it was last given, even when its children change.
void DisplayObject::updateReference() {
    if (refKind_ == ReferencePoint::Custom || kind_ == Kind::Group) return;
    ref_ = namedReference(refKind_);
    geometryChanged();
}

double DisplayObject::getProp(Prop p) const {
    switch (p) {
        case Prop::X:
            return x;
        case Prop::Y:
            return y;
        case Prop::XScale:
            return xScale;
        case Prop::YScale:
            return yScale;
        case Prop::Alpha:
            return alpha;
        case Prop::Rotation:
            return rotation;
        case Prop::Width:
            return width();
        case Prop::Height:
            return height();
    }
    return 0;
}

void DisplayObject::setProp(Prop p, double v) {
    switch (p) {
        case Prop::X:
            x = v;
            break;
        case Prop::Y:
            y = v;
            break;
        case Prop::XScale:
            xScale = v;
            break;
        case Prop::YScale:
            yScale = v;
            break;
        case Prop::Alpha:
            // Opacity is the one property limited here; values past either end are held at 0 or 1.
            alpha = std::clamp(v, 0.0, 1.0);
            break;
        case Prop::Rotation:
            rotation = v;
            break;
        case Prop::Width:
            // Sizes go through setSize rather than the field, so that bounds and reference point
            // follow.
            setSize(v, height());
            break;
        case Prop::Height:
            setSize(width(), v);
            break;
    }
}

// Places the reference point exactly at x, y and turns and scales around it. Rotation is in
// degrees, and 90 carries (1, 0) to (0, 1), which is clockwise on screen. The matrix starts
// without a translation so that applying it to -ref_ gives the offset alone.
Affine DisplayObject::localTransform() const {
    double r = rotation * kDegToRad;
    double cs = std::cos(r), sn = std::sin(r);
    // T(x, y) * R * S * T(-ref)
    Affine m{cs * xScale, sn * xScale, -sn * yScale, cs * yScale, 0, 0};
    Point off = m.apply({-ref_.x, -ref_.y});
    m.tx = x + off.x;
    m.ty = y + off.y;
    return m;
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    // Each ancestor is multiplied on the left, from the nearest up to the root, so the object's
    // own transform is applied first.
    for (const DisplayObject* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Point DisplayObject::localToContent(double lx, double ly) const {
    return contentTransform().apply({lx, ly});
}

std::optional<Point> DisplayObject::contentToLocal(double cx, double cy) const {
    auto inv = contentTransform().inverse();
    if (!inv) return std::nullopt;
    return inv->apply({cx, cy});
}

// The default shape is a box centred on the local origin; lines replace it with the box of their
// points.
Bounds DisplayObject::localGeometryBounds() const {
    Bounds b;
    b.include(-width_ / 2, -height_ / 2);
    b.include(width_ / 2, height_ / 2);
    return b;
}

// Must be called after any change to size, reference or children, or drawnBounds goes on returning
// the old box. Stopping early works because refreshing a group's box refreshes each child's, so a
// fresh group has no stale child whose next change could go unnoticed.
void DisplayObject::geometryChanged() {
    // Stale bounds always have stale bounds above them, so the walk stops at the first.
    for (DisplayObject* o = this; o && !o->boundsStale_; o = o->parent_) o->boundsStale_ = true;
}

// The box is in the parent's coordinates and is worked out again only when stale. An unbounded
// object gets a huge fixed box without any transform, so its ancestors' boxes become huge as well.
const Bounds& DisplayObject::drawnBounds() const {
    if (!boundsStale_) return drawn_;
    drawn_ = {};
    if (unbounded()) {
        drawn_.include(-1e30, -1e30);
        drawn_.include(1e30, 1e30);
    } else {
        includeTransformed(drawn_, localDrawnBounds(), localTransform());
    }
    boundsStale_ = false;
    return drawn_;
}

// Hidden children are counted too, unlike in contentBounds, so this box does not depend on
// isVisible.
Bounds Group::localDrawnBounds() const {
    Bounds out;
    for (const auto& c : children_) out.include(c->drawnBounds());
    return out;
}

namespace {
// Strokes reach half their width past the shape on each side: a rectangle 100 wide with a stroke
// of 6 is drawn 106 wide. An empty box stays empty.
Bounds grown(Bounds b, double by) {
    if (b.empty || by <= 0) return b;
    b.xMin -= by, b.yMin -= by, b.xMax += by, b.yMax += by;
    return b;
}
}  // namespace

Bounds RectObject::localDrawnBounds() const {
    return grown(localGeometryBounds(), strokeWidth / 2);
}
Bounds CircleObject::localDrawnBounds() const {
    return grown(localGeometryBounds(), strokeWidth / 2);
}
Bounds LineObject::localDrawnBounds() const {
    return grown(localGeometryBounds(), strokeWidth / 2);
}

// Measures the geometry without strokes, in content coordinates. Each leaf is carried to content
// by its full transform, which fits tighter than boxing every nested group in turn. Hidden
// children are left out, but the object's own isVisible is not asked.
Bounds DisplayObject::contentBounds() const {
    Bounds out;
    if (kind_ == Kind::Group) {
        for (const auto& c : static_cast<const Group*>(this)->children()) {
            if (c->isVisible) out.include(c->contentBounds());
        }
        return out;
    }
    includeTransformed(out, localGeometryBounds(), contentTransform());
    return out;
}

// A second call does nothing. Detaching comes first, so the hooks already see the object without a
// parent.
void DisplayObject::removeSelf() {
    if (removed_) return;
    auto keep = shared_from_this();  // stay alive until the hooks have run
    if (parent_) parent_->detach(this);
    onRemoved();
}

void DisplayObject::onRemoved() {
    // Set before any hook runs, so that hooks see the object as removed and a dispatchTouch in
    // progress stops at its next listener.
    removed_ = true;
    touchListeners_.clear();
    auto hooks = g_removalHooks;  // a hook may add or remove hooks
    for (auto& [id, hook] : hooks) hook(this);
    // The object's own hooks are moved out first, so each runs once and one that adds another does
    // not disturb the loop.
    auto own = std::move(removeHooks_);
    removeHooks_.clear();
    for (auto& fn : own) fn();
}

// The end of children_ is the front. The object goes below any run of staysOnTop children at the
// end: with A, B and a staying T, raising A gives B, A, T. An object that stays on top itself goes
// to the very end.
void DisplayObject::toFront() {
    if (!parent_) return;
    auto self = shared_from_this();
    auto& kids = parent_->children_;
    kids.erase(std::find(kids.begin(), kids.end(), self));
    auto at = kids.end();
    if (!staysOnTop)
        while (at != kids.begin() && (*std::prev(at))->staysOnTop) --at;
    kids.insert(at, self);
}

void DisplayObject::toBack() {
    if (!parent_) return;
    auto self = shared_from_this();
    auto& kids = parent_->children_;
    kids.erase(std::find(kids.begin(), kids.end(), self));
    kids.insert(kids.begin(), self);
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
    ListenerId id = g_nextListener++;
    touchListeners_.push_back({id, std::move(fn)});
    return id;
}

void DisplayObject::removeTouchListener(ListenerId id) {
    std::erase_if(touchListeners_, [id](const Listener& l) { return l.id == id; });
}

// Listeners run in the order they were added until one returns true, which ends the dispatch. The
// caller's event is left alone, as target is set on a copy.
bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    auto keep = shared_from_this();
    // Copy: a handler may add or remove listeners, or remove the object.
    auto listeners = touchListeners_;
    TouchEvent ev = e;
    ev.target = this;
    for (auto& l : listeners) {
        if (removed_) break;
        // Listeners are matched by id against the current list, so one removed by an earlier
        // handler is skipped, and one added now waits for the next event.
        bool live = std::any_of(touchListeners_.begin(), touchListeners_.end(),
                                [&](const Listener& o) { return o.id == l.id; });
        if (live && l.fn(ev)) return true;
    }
    return false;
}

// The point is brought into local coordinates, so the test stays exact for turned and scaled
// objects. Points on the edge count as hits.
bool DisplayObject::hitTest(double cx, double cy) const {
    auto p = contentToLocal(cx, cy);
    if (!p) return false;
    Bounds b = localGeometryBounds();
    return !b.empty && p->x >= b.xMin && p->x <= b.xMax && p->y >= b.yMin && p->y <= b.yMax;
}

// ---------------------------------------------------------------------------------------------

void Group::insert(const DisplayPtr& child) {
    // One past the last position appends, without regard to staysOnTop.
    insert(numChildren() + 1, child);
}

void Group::insert(int index, const DisplayPtr& child) {
    if (!child || child.get() == this) return;
    if (child->removed_) {
        console("display: a removed object cannot be inserted again");
        return;
    }
    if (child->parent_) child->parent_->detach(child.get());
    // Index counts from 1 and is clamped after the child has left its old parent. In A, B, C,
    // insert(3, A) first leaves B, C, then at is 2 and the result is B, C, A.
    int at = std::clamp(index - 1, 0, numChildren());
    children_.insert(children_.begin() + at, child);
    child->parent_ = this;
    geometryChanged();
}

// An object that is not a direct child is ignored; a child is removed for good, not merely taken
// out.
void Group::remove(const DisplayObject* child) {
    int i = indexOf(child);
    if (i >= 0) children_[i]->removeSelf();
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

// Takes one pass over the children and a hash lookup for each, instead of a search per raised
// object. The others keep their order and come first: A, B, C, D with the order C, A becomes B, D,
// C, A. Unlike toFront, it does not consult staysOnTop.
void Group::toFrontInOrder(const std::vector<const DisplayObject*>& order) {
    // A child named twice ends where its last mention puts it, as with toFront.
    std::unordered_map<const DisplayObject*, size_t> rank;
    rank.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<DisplayPtr> kept, raised(order.size());
    kept.reserve(children_.size());
    for (auto& c : children_) {
        auto it = rank.find(c.get());
        if (it == rank.end()) {
            kept.push_back(std::move(c));
        } else {
            raised[it->second] = std::move(c);
        }
    }
    // Slots stay null for objects that are not children here and for the earlier mentions of a
    // repeated one.
    for (auto& c : raised)
        if (c) kept.push_back(std::move(c));
    children_ = std::move(kept);
}

void Group::detach(DisplayObject* child) {
    int i = indexOf(child);
    if (i >= 0) {
        // The list may hold the last reference, and parent_ is still written after the erase, so
        // the child is kept alive until the function ends.
        auto keep = children_[i];
        children_.erase(children_.begin() + i);
    }
    child->parent_ = nullptr;
    geometryChanged();
}

void Group::onRemoved() {
    // The list is emptied before any hook runs, so hooks that look at the group find no children.
    // Descendants are removed first, and the group itself counts as removed only after them.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) {
        c->parent_ = nullptr;
        c->onRemoved();
    }
    DisplayObject::onRemoved();
}

// Gives the visible children's box in this group's own coordinates. Nested groups are boxed at
// every level, so with turned groups the result can be larger than the shapes need.
Bounds Group::contentLocalBounds() const {
    Bounds out;
    for (const auto& c : children_) {
        if (!c->isVisible) continue;
        Bounds inner = c->kind() == Kind::Group
                           ? static_cast<const Group*>(c.get())->contentLocalBounds()
                           : c->localGeometryBounds();
        includeTransformed(out, inner, c->localTransform());
    }
    return out;
}

// A group has no area of its own: it is hit only where a child that takes touches is, so gaps
// between children and empty groups let touches through.
bool Group::hitTest(double cx, double cy) const {
    for (const auto& c : children_) {
        if (c->takesTouches() && c->hitTest(cx, cy)) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

namespace {
// The choices made for resource images, by folder, scale, suffix set and path: a level's
// pictures are looked up once, not once per object.
struct ChoiceMemo {
    // dir, scale and suffixes describe the settings that byPath was filled under; when one of them
    // differs, the whole memo is replaced.
    std::string dir;
    double scale = 0;
    size_t suffixes = 0;
    std::unordered_map<std::string, ImageChoice> byPath;
};
ChoiceMemo g_choices;
ImageChoice chooseUncached(const std::string& path, files::Base folder);
}  // namespace

ImageChoice chooseImage(const std::string& path, files::Base folder) {
    // Choices for other folders are not remembered here, though imageInfo still keeps its answer
    // for each file.
    if (folder != files::Base::Resource) return chooseUncached(path, folder);
    const std::string& dir = files::resourceDir().native();
    if (g_choices.dir != dir || g_choices.scale != contentScale() ||
        g_choices.suffixes != g_imageSuffixVersion) {
        g_choices = ChoiceMemo{dir, contentScale(), g_imageSuffixVersion, {}};
    }
    if (auto it = g_choices.byPath.find(path); it != g_choices.byPath.end()) return it->second;
    return g_choices.byPath.emplace(path, chooseUncached(path, folder)).first->second;
}

namespace {
ImageChoice chooseUncached(const std::string& path, files::Base folder) {
    ImageChoice c;
    auto base = files::pathFor(path, folder);
    if (!base) return c;
    std::string full = base->string();
    for (const auto& [suffix, scale] : g_imageSuffixes) {
        if (contentScale() < scale) continue;
        auto dot = full.rfind('.');
        std::string hi = dot == std::string::npos ? full + suffix
                                                  : full.substr(0, dot) + suffix + full.substr(dot);
        ImageInfo hiInfo = imageInfo(hi);
        if (hiInfo.ok) {
            c.info = hiInfo;
            c.file = hi;
            c.scale = scale;
            return c;
        }
    }
    // Without a usable variant the plain file is returned even when it cannot be read, so that
    // callers can name it; info.ok tells which it is.
    c.info = imageInfo(full);
    c.file = full;
    return c;
}
}  // namespace

// Each path may be a picture or a folder, and a folder stands for the PNG files directly in it.
// Pictures that cannot be read are left out, so the result may be shorter than the list.
std::vector<TextureUse> holdPictures(const std::vector<std::string>& paths) {
    std::vector<TextureUse> held;
    auto hold = [&](const std::string& path) {
        ImageChoice c = chooseImage(path, files::Base::Resource);
        if (c.info.ok) held.push_back(holdImage(c.file));
    };
    for (const auto& path : paths) {
        auto full = files::pathFor(path, files::Base::Resource);
        std::error_code ec;
        if (!full || !files::fs::is_directory(*full, ec)) {
            hold(path);
            continue;
        }
        for (const auto& name : files::listDir(*full)) {
            // Suffixed files are skipped because chooseImage reaches them from the plain name;
            // otherwise a picture could be held twice.
            bool variant =
                std::any_of(g_imageSuffixes.begin(), g_imageSuffixes.end(),
                            [&](const auto& s) { return name.find(s.first) != std::string::npos; });
            if (name.ends_with(".png") && !variant) hold(path + "/" + name);
        }
    }
    return held;
}

ImageObject::ImageObject(std::string path, std::optional<double> w, std::optional<double> h,
                         files::Base folder, PictureHold hold)
    : DisplayObject(Kind::Image), path_(std::move(path)) {
    ImageChoice choice = chooseImage(path_, folder);
    ImageInfo info = choice.info;
    double divide = choice.scale;
    file_ = choice.file;
    loaded_ = info.ok;
    // Once per name: a level may place one missing picture a hundred times.
    static std::unordered_set<std::string> reported;
    std::error_code ec;
    if (!loaded_ && !files::fs::exists(file_, ec) && reported.insert(path_).second)
        console("display: missing image " + path_);
    // Counts four bytes for each pixel of the chosen file, not of the size shown: 200 by 100
    // pixels are 80000 bytes.
    bytes_ = loaded_ ? size_t(info.width) * size_t(info.height) * 4 : 0;
    // Comes after file_, loaded_ and bytes_ are set, since holdPicture reads all three.
    if (hold == PictureHold::Now) holdPicture(true);
    // Pixels are divided by the variant's scale, so a file 200 pixels wide at scale 2 is 100 wide
    // in content units, like its plain version.
    width_ = w.value_or(info.width / divide);
    height_ = h.value_or(info.height / divide);
}

// May be called again with the same value without effect. A removed object, or one whose picture
// could not be read, takes no hold.
void ImageObject::holdPicture(bool on) {
    if (!on) {
        memory_.reset();
        return;
    }
    if (loaded_ && !removed() && !memory_.held())
        memory_ = TextureUse(file_, bytes_, TextureKind::Image);
}

void ImageObject::onRemoved() {
    // The hold is let go before the removal hooks run.
    memory_.reset();
    DisplayObject::onRemoved();
}

// A circle stays round: the smaller side decides, so 40 by 100 gives a radius of 20 and a width
// and height of 40.
void CircleObject::setSize(double w, double h) {
    radius_ = std::min(w, h) / 2;
    width_ = height_ = radius_ * 2;
    geometryChanged();
    updateReference();
}

bool CircleObject::hitTest(double cx, double cy) const {
    auto p = contentToLocal(cx, cy);
    if (!p) return false;
    // The comparison is made in local space, so an unevenly scaled circle is tested as the ellipse
    // it shows. Comparing squares avoids a root.
    return p->x * p->x + p->y * p->y <= radius_ * radius_;
}

// Points are kept relative to the first one, which sits at x, y: a line from (10, 20) to (15, 30)
// holds (0, 0) and (5, 10). The Custom kind keeps updateReference from moving the anchor when
// points are added.
LineObject::LineObject(Point a, Point b) : DisplayObject(Kind::Line) {
    points_ = {{0, 0}, {b.x - a.x, b.y - a.y}};
    refKind_ = ReferencePoint::Custom;
    x = a.x;
    y = a.y;
}

void LineObject::append(Point p) {
    // The new point comes in the coordinates the constructor takes, so the current position is
    // subtracted.
    points_.push_back({p.x - x, p.y - y});
    geometryChanged();
}

Bounds LineObject::localGeometryBounds() const {
    Bounds b;
    for (auto p : points_) b.include(p.x, p.y);
    return b;
}

TextObject::TextObject(std::string text, std::string font, double size, double wrapWidth,
                       TextAlign align)
    : DisplayObject(Kind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      size_(size),
      wrap_(wrapWidth),
      align_(align) {
    measure();
}

void TextObject::setText(const std::string& t) {
    // Unchanged text returns before measure, which would raise the revision and take a new memory
    // entry.
    if (t == text_) return;
    text_ = t;
    measure();
}

std::string TextObject::fontFile() const {
    return textFontFile(font_, text_);
}

// Must run after every change to the text, as size, bounds and reference point all follow from it.
void TextObject::measure() {
    ++revision_;
    auto [w, h] = measureText(fontFile(), size_, text_, wrap_);
    width_ = w;
    height_ = h;
    geometryChanged();
    updateReference();
    if (!removed_) {
        static uint64_t nextText = 1;
        // A new name for each measurement keeps two texts from sharing an entry, even with equal
        // contents. Sides are rounded up: 50.2 by 20 counts as 51 * 20 * 4 = 4080 bytes. A removed
        // text is measured but holds nothing.
        memory_ = TextureUse("text#" + std::to_string(nextText++),
                             size_t(std::ceil(w)) * size_t(std::ceil(h)) * 4);
    }
}

void TextObject::onRemoved() {
    memory_.reset();
    DisplayObject::onRemoved();
}

// Always returns a mask, never null; callers look at ok to see whether the picture was found. The
// "#mask" ending gives it an entry apart from the same file shown as a picture.
std::shared_ptr<const Mask> newMask(const std::string& path, files::Base base) {
    auto m = std::make_shared<Mask>();
    m->path = path;
    if (auto full = files::pathFor(path, base)) {
        m->file = full->string();
        ImageInfo info = imageInfo(m->file);
        m->ok = info.ok;
        m->width = info.width;
        m->height = info.height;
        if (m->ok)
            m->memory = TextureUse(m->file + "#mask", imageBytes(m->file), TextureKind::Mask);
    }
    if (!m->ok) console("display: missing mask image " + path);
    return m;
}

// ---------------------------------------------------------------------------------------------

namespace {
template <typename T>
std::shared_ptr<T> attach(Group* parent, std::shared_ptr<T> obj) {
    // Without a parent the object is left outside any group, and the returned pointer is its only
    // owner.
    if (parent) parent->insert(obj);
    return obj;
}

// Makes the object with make(), inserts it and tells the factory's creation hooks.
template <typename Make>
auto made(Factory factory, Group* parent, const std::string& name, Make make) {
    bool watched = hasCreationHooks(factory);
    // Read before make() so that a hook can tell how much texture memory the new object added; it
    // is skipped when nobody listens. Hooks run after the insertion and find the object in its
    // place.
    size_t before = watched ? textureMemoryUsed() : 0;
    auto obj = attach(parent, make());
    if (watched) notifyCreation({factory, obj.get(), nullptr, name, before});
    return obj;
}
}  // namespace

std::shared_ptr<Group> newGroup(Group* parent) {
    return attach(parent, std::make_shared<Group>());
}

std::shared_ptr<ImageObject> newImage(Group* parent, const std::string& path, files::Base base,
                                      PictureHold hold) {
    return made(Factory::Image, parent, path, [&] {
        return std::make_shared<ImageObject>(path, std::nullopt, std::nullopt, base, hold);
    });
}

std::shared_ptr<ImageObject> newImageRect(Group* parent, const std::string& path, double w,
                                          double h, files::Base base) {
    return made(Factory::ImageRect, parent, path,
                [&] { return std::make_shared<ImageObject>(path, w, h, base); });
}

std::shared_ptr<RectObject> newRect(Group* parent, double left, double top, double w, double h) {
    auto r = std::make_shared<RectObject>(w, h);
    // Callers give the top left corner, while x and y are the centre: left 10, top 20 and a size
    // of 100 by 50 give (60, 45).
    r->x = left + w / 2;
    r->y = top + h / 2;
    return attach(parent, r);
}

std::shared_ptr<CircleObject> newCircle(Group* parent, double x, double y, double radius) {
    auto c = std::make_shared<CircleObject>(radius);
    c->x = x;
    c->y = y;
    return attach(parent, c);
}

std::shared_ptr<LineObject> newLine(Group* parent, double x1, double y1, double x2, double y2) {
    return attach(parent, std::make_shared<LineObject>(Point{x1, y1}, Point{x2, y2}));
}

std::shared_ptr<TextObject> newText(Group* parent, const std::string& text, double x, double y,
                                    const std::string& font, double size, double wrapWidth,
                                    TextAlign align) {
    return made(Factory::Text, parent, text, [&] {
        auto t = std::make_shared<TextObject>(text, font, size, wrapWidth, align);
        // The position is set inside make, so creation hooks already see the text where it
        // belongs.
        t->x = x;
        t->y = y;
        return t;
    });
}

}  // namespace engine
