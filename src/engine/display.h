#pragma once
// The display list: groups, images, shapes, lines and system-font text, with the properties the
// game moves and tweens. Objects are held by shared pointers; a group owns its children.
//
// Geometry: an image, rectangle, circle or text spans its width and height centred on its local
// origin. A group's content is its children. x and y place the object's reference point, the
// local point they denote (the centre by default; a group's default is its origin). Rotation
// (degrees, clockwise with y down) and scale turn about the reference point.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/texture_memory.h"

namespace engine {

class Group;
class DisplayObject;
class SpriteSheet;
class Renderer;
using DisplayPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

struct Color {
    // 0..255 per channel; a is opacity on the same scale.
    double r = 255, g = 255, b = 255, a = 255;
    static Color rgb(double r, double g, double b, double a = 255) { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

struct Point {
    double x = 0, y = 0;
};

// Axis-aligned bounds in content coordinates.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty = true;
    double width() const { return empty ? 0 : xMax - xMin; }
    double height() const { return empty ? 0 : yMax - yMin; }
    void include(double x, double y);
    void include(const Bounds& b);
};

// 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;  // this after o
    std::optional<Affine> inverse() const;
};

enum class ReferencePoint {
    Center,
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Custom
};

enum class BlendMode { Normal, Add };

// A greyscale image that masks an object: white shows it, black hides it, grey lets part of it
// through, and nothing shows outside the mask's rectangle. The mask is centred on the object's
// local origin (the middle of an image or sprite, the origin of a group), moved by maskX and
// maskY and scaled by maskScaleX and maskScaleY in the object's own coordinates, so it turns and
// scales with the object. It does not limit which touches reach the object.
struct Mask {
    std::string path, file;
    int width = 0, height = 0;  // pixels of the file, drawn as that many points
    bool ok = false;
    TextureUse memory;
};
// Reads the image's size; a missing file gives a console line and a mask that hides everything.
std::shared_ptr<const Mask> newMask(const std::string& path,
                                    files::Base base = files::Base::Resource);

// Properties that tweens animate.
enum class Prop { X, Y, XScale, YScale, Alpha, Rotation, Width, Height };

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int64_t id = 0;       // one id per finger (the mouse is id 0)
    double x = 0, y = 0;  // content coordinates
    double xStart = 0, yStart = 0;
    uint64_t time = 0;                // the runtime's millisecond clock
    DisplayObject* target = nullptr;  // the object receiving it (null for runtime listeners)
};

// A touch handler returns true when it handled the touch, which stops it.
using TouchListener = std::function<bool(const TouchEvent&)>;
using ListenerId = uint64_t;

enum class Kind { Group, Image, Rect, Circle, Line, Text, Sprite, Custom };

// A property that places an object (x, y, rotation, xScale, yScale). It reads and is set as a
// double; a change tells the object, which marks its drawn bounds out of date and tells its
// watcher (see MoveWatcher), so that nothing has to compare every object every frame.
class Placed {
  public:
    Placed(DisplayObject* owner, double v) : owner_(owner), v_(v) {}
    Placed(const Placed&) = delete;
    operator double() const { return v_; }
    inline Placed& operator=(double v);
    Placed& operator=(const Placed& o) { return *this = o.v_; }
    Placed& operator+=(double d) { return *this = v_ + d; }
    Placed& operator-=(double d) { return *this = v_ - d; }
    Placed& operator*=(double d) { return *this = v_ * d; }
    Placed& operator/=(double d) { return *this = v_ / d; }

  private:
    DisplayObject* owner_;
    double v_;
};

// Told when a watched object is moved, turned or scaled (the physics world watches the objects
// of its bodies). At most one watcher per object.
class MoveWatcher {
  public:
    virtual void moved(DisplayObject& obj) = 0;

  protected:
    ~MoveWatcher() = default;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }
    std::string name;  // for diagnostics and tests

    // Transform and look.
    Placed x{this, 0}, y{this, 0};
    Placed rotation{this, 0};
    Placed xScale{this, 1}, yScale{this, 1};
    double alpha = 1;
    bool isVisible = true;
    BlendMode blendMode = BlendMode::Normal;

    // Width and height of the object's own geometry before scaling. Groups report their content
    // bounds' size and cannot be resized.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h);
    void setWidth(double w) { setSize(w, height()); }
    void setHeight(double h) { setSize(width(), h); }

    // Tint (images, text) or fill colour (shapes); stroke for shapes.
    virtual void setFillColor(Color c) { fill_ = c; }
    const Color& fillColor() const { return fill_; }
    // Per-channel offset added after the tint (-255..255), used by the animator; drawn for
    // images and sprites (red, green and blue; a is not used).
    Color colorOffset{0, 0, 0, 0};
    bool hasColorOffset() const;

    // Mask (none by default); see Mask.
    std::shared_ptr<const Mask> mask;
    double maskX = 0, maskY = 0, maskScaleX = 1, maskScaleY = 1;

    // Reference point. Changing it keeps the object where it is on screen: x and y move to the
    // new point.
    void setReferencePoint(ReferencePoint rp);
    void setReferencePoint(double localX, double localY);  // custom, in local coordinates
    ReferencePoint referencePoint() const { return refKind_; }
    Point referenceOffset() const { return ref_; }

    double getProp(Prop p) const;
    void setProp(Prop p, double v);

    // Transforms.
    Affine localTransform() const;
    Affine contentTransform() const;  // local -> content coordinates
    Point localToContent(double lx, double ly) const;
    std::optional<Point> contentToLocal(double cx, double cy) const;
    // The object's bounds in content coordinates (hidden children of groups are left out).
    Bounds contentBounds() const;
    // Bounds of the own geometry in local coordinates (nothing for groups).
    virtual Bounds localGeometryBounds() const;
    // What the renderer may cover when it draws the object, hidden children and strokes
    // included, in its parent's coordinates. Kept until the object or something inside it is
    // placed, resized or regrouped, so a still object costs nothing to ask each frame.
    // unbounded() objects (kinds that draw themselves anywhere) have no such bounds.
    const Bounds& drawnBounds() const;
    bool unbounded() const { return kind_ == Kind::Custom; }

    // The watcher of this object's moves (null: none).
    void setMoveWatcher(MoveWatcher* w) { watcher_ = w; }
    MoveWatcher* moveWatcher() const { return watcher_; }

    // Tree.
    Group* parent() const { return parent_; }
    // Takes the object out of its parent, cancels its tweens and touch listeners and those of
    // every child. The object may still be held, but it is never drawn or touched again.
    void removeSelf();
    bool removed() const { return removed_; }
    // To the top of its parent; below the siblings that stay on top, unless it is one of them.
    void toFront();
    void toBack();
    // Kept above the siblings that come to the front (the platform's own overlays).
    bool staysOnTop = false;

    // Touch.
    ListenerId addTouchListener(TouchListener fn);
    void removeTouchListener(ListenerId id);
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    // Calls the listeners in the order added; true when one handled the touch.
    bool dispatchTouch(const TouchEvent& e);
    // Whether a content point falls on this object (own geometry; groups: on a visible child).
    virtual bool hitTest(double cx, double cy) const;
    // Hidden objects and objects at opacity 0 take no touches (0.01 still does).
    bool takesTouches() const { return isVisible && alpha > 0; }

    // Kinds the core renderer does not know (sprites, custom drawings) draw themselves: t is the
    // full transform to the render target, alpha the effective opacity.
    virtual void draw(Renderer& /*r*/, const Affine& /*t*/, double /*alpha*/) {}

    // Called once when the object is removed (finalize): owners release what they hold.
    void onRemove(std::function<void()> fn) { removeHooks_.push_back(std::move(fn)); }

    // Called by Placed on a change: drawn bounds out of date here and above, the watcher told.
    void moved() {
        geometryChanged();
        if (watcher_) watcher_->moved(*this);
    }

  protected:
    // The own geometry, the reference point or the children changed: the drawn bounds of this
    // object and of every group above it are out of date.
    void geometryChanged();
    // The own geometry's drawn bounds in local coordinates (strokes included).
    virtual Bounds localDrawnBounds() const { return localGeometryBounds(); }

    virtual void onRemoved();  // groups remove their children
    void updateReference();    // recompute the named reference point after a size change
    Point namedReference(ReferencePoint rp) const;

    Kind kind_;
    double width_ = 0, height_ = 0;
    Color fill_{255, 255, 255, 255};
    ReferencePoint refKind_ = ReferencePoint::Center;
    Point ref_{0, 0};
    Group* parent_ = nullptr;
    bool removed_ = false;
    struct Listener {
        ListenerId id;
        TouchListener fn;
    };
    std::vector<Listener> touchListeners_;
    std::vector<std::function<void()>> removeHooks_;
    MoveWatcher* watcher_ = nullptr;
    mutable bool boundsStale_ = true;
    mutable Bounds drawn_;

    friend class Group;
};

Placed& Placed::operator=(double v) {
    if (v != v_) {
        v_ = v;
        owner_->moved();
    }
    return *this;
}

class Group : public DisplayObject {
  public:
    Group() : DisplayObject(Kind::Group) { refKind_ = ReferencePoint::Custom; }

    // Inserts at the end (front) or at a 1-based index as the game's screens count. An object
    // that already has a parent is moved.
    void insert(const DisplayPtr& child);
    void insert(int index, const DisplayPtr& child);
    void remove(const DisplayObject* child);  // removeSelf of that child
    int numChildren() const { return static_cast<int>(children_.size()); }
    const DisplayPtr& child(int i) const { return children_.at(i); }  // 0-based
    const std::vector<DisplayPtr>& children() const { return children_; }
    int indexOf(const DisplayObject* child) const;  // 0-based, -1 when absent
    // Brings the children in order to the front, one after the other, as toFront on each in
    // turn would, in one pass (others are left out).
    void toFrontInOrder(const std::vector<const DisplayObject*>& order);

    double width() const override { return contentLocalBounds().width(); }
    double height() const override { return contentLocalBounds().height(); }
    void setSize(double, double) override {}
    Bounds localGeometryBounds() const override { return {}; }
    // Bounds of the visible children in the group's own coordinates.
    Bounds contentLocalBounds() const;
    bool hitTest(double cx, double cy) const override;

  protected:
    void onRemoved() override;
    Bounds localDrawnBounds() const override;

  private:
    void detach(DisplayObject* child);
    std::vector<DisplayPtr> children_;
    friend class DisplayObject;
};

// When an image holds its picture (see texture_memory.h): from when it is made, or only once it
// is asked to (holdPicture), for an image that is shown later and only for a while.
enum class PictureHold { Now, Later };

class ImageObject : public DisplayObject {
  public:
    // path is relative to the folder (the resource folder unless said otherwise). Natural size
    // unless w and h are given.
    ImageObject(std::string path, std::optional<double> w, std::optional<double> h,
                files::Base base = files::Base::Resource, PictureHold hold = PictureHold::Now);
    const std::string& path() const { return path_; }
    // The file drawn (the "@2x" variant when the content scale asks for it).
    const std::string& filePath() const { return file_; }
    bool loaded() const { return loaded_; }
    // Takes hold of the picture (decoding it ahead of its first draw) or lets it go (it goes
    // after the next drawn frame unless something else holds it). An image that lets go of its
    // picture is not to be shown until it holds it again: drawn, it would decode in that frame.
    // A removed image holds nothing.
    void holdPicture(bool on);
    bool holdsPicture() const { return memory_.held(); }

  protected:
    void onRemoved() override;

  private:
    std::string path_, file_;
    bool loaded_ = false;
    size_t bytes_ = 0;
    TextureUse memory_;
};

class RectObject : public DisplayObject {
  public:
    RectObject(double w, double h) : DisplayObject(Kind::Rect) { width_ = w, height_ = h; }
    double strokeWidth = 0;
    Color strokeColor{255, 255, 255, 255};
    void setStrokeColor(Color c) { strokeColor = c; }
    // A vertical gradient fill from top to bottom colour, drawn in place of the fill colour.
    std::optional<std::pair<Color, Color>> gradient;

  protected:
    Bounds localDrawnBounds() const override;
};

class CircleObject : public DisplayObject {
  public:
    explicit CircleObject(double radius) : DisplayObject(Kind::Circle), radius_(radius) {
        width_ = height_ = radius * 2;
    }
    double radius() const { return radius_; }
    void setSize(double w, double h) override;
    bool hitTest(double cx, double cy) const override;
    double strokeWidth = 0;
    Color strokeColor{255, 255, 255, 255};
    void setStrokeColor(Color c) { strokeColor = c; }

  protected:
    Bounds localDrawnBounds() const override;

  private:
    double radius_;
};

class LineObject : public DisplayObject {
  public:
    // Points are in the line's local coordinates; the reference point is the first point.
    LineObject(Point a, Point b);
    void append(Point p);
    const std::vector<Point>& points() const { return points_; }
    double strokeWidth = 1;
    Bounds localGeometryBounds() const override;
    bool hitTest(double, double) const override { return false; }

  protected:
    Bounds localDrawnBounds() const override;

  private:
    std::vector<Point> points_;
};

enum class TextAlign { Left, Center, Right };

// System-font text. Latin text uses DejaVu Sans; text with Chinese characters, and font names
// the game gives the Chinese face (setFontAlias), use WenQuanYi Micro Hei.
class TextObject : public DisplayObject {
  public:
    TextObject(std::string text, std::string font, double size, double wrapWidth = 0,
               TextAlign align = TextAlign::Left);
    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    const std::string& font() const { return font_; }
    double fontSize() const { return size_; }
    double wrapWidth() const { return wrap_; }
    TextAlign align() const { return align_; }
    void setTextColor(Color c) { setFillColor(c); }
    // Bumped on every change that needs the texture rendered again.
    uint64_t revision() const { return revision_; }
    void setSize(double, double) override {}
    // Font file used for this text.
    std::string fontFile() const;

  protected:
    void onRemoved() override;

  private:
    void measure();
    std::string text_, font_;
    double size_, wrap_;
    TextAlign align_;
    uint64_t revision_ = 0;
    TextureUse memory_;
};

// Factories: make the object and insert it into parent when one is given.
std::shared_ptr<Group> newGroup(Group* parent = nullptr);
std::shared_ptr<ImageObject> newImage(Group* parent, const std::string& path,
                                      files::Base base = files::Base::Resource,
                                      PictureHold hold = PictureHold::Now);
std::shared_ptr<ImageObject> newImageRect(Group* parent, const std::string& path, double w,
                                          double h, files::Base base = files::Base::Resource);
std::shared_ptr<RectObject> newRect(Group* parent, double left, double top, double w, double h);
std::shared_ptr<CircleObject> newCircle(Group* parent, double x, double y, double radius);
std::shared_ptr<LineObject> newLine(Group* parent, double x1, double y1, double x2, double y2);
std::shared_ptr<TextObject> newText(Group* parent, const std::string& text, double x, double y,
                                    const std::string& font, double size, double wrapWidth = 0,
                                    TextAlign align = TextAlign::Left);

// Name of the default system font.
inline constexpr const char* kSystemFont = "native.systemFont";
inline constexpr const char* kSystemFontBold = "native.systemFontBold";

// Image sizes are read from the file once and cached; the renderer makes textures on demand.
struct ImageInfo {
    bool ok = false;
    int width = 0, height = 0;  // pixels of the file
};
ImageInfo imageInfo(const std::string& file);
// The file an image of path shows at the current content scale (its "@2x" variant when the scale
// reaches it) and the scale its pixels are drawn at.
struct ImageChoice {
    std::string file;
    ImageInfo info;
    double scale = 1;
};
ImageChoice chooseImage(const std::string& path, files::Base base = files::Base::Resource);
// Holders of the pictures a screen may show later, so they are decoded now: each path is an
// image or a folder of them in the resource folder (every picture in it, as images would choose
// their variants).
std::vector<TextureUse> holdPictures(const std::vector<std::string>& paths);
// The game's image suffixes per screen scale ({"@2x", 2}: "name@2x.png" replaces "name.png"
// from scale 2 on). Set by the runtime from the game's content settings.
void setImageSuffixes(std::vector<std::pair<std::string, double>> suffixes);
// Content scale used to pick the suffixed variants (window pixels per content point). Set by
// the runtime; 1 when headless.
void setContentScale(double s);
double contentScale();

// Hooks called for every object that is removed (the runtime cancels its tweens; facilities
// such as physics drop what they keep for it). Remove a hook before its owner goes away.
using RemovalHook = std::function<void(DisplayObject*)>;
uint64_t addRemovalHook(RemovalHook hook);
void removeRemovalHook(uint64_t id);
void clearRemovalHooks();

// Creation hooks: a hook is called with each object that its factory makes (newImage,
// newImageRect, newText, newImageSheet of sprite.h), once it is made and inserted. The factory
// notes the texture memory in use before it starts, so a hook can tell what the creation took.
enum class Factory { Image, ImageRect, Text, ImageSheet };
struct Creation {
    Factory factory = Factory::Image;
    DisplayObject* object = nullptr;     // the image or text; null for a sheet
    const SpriteSheet* sheet = nullptr;  // the sheet; null otherwise
    std::string name;                    // the image's or atlas's path, or the text
    size_t textureBefore = 0;            // textureMemoryUsed() before the factory ran
};
using CreationHook = std::function<void(const Creation&)>;
uint64_t addCreationHook(Factory factory, CreationHook hook);
void removeCreationHook(uint64_t id);
// Whether a hook waits for the factory's objects (factories skip the bookkeeping otherwise).
bool hasCreationHooks(Factory factory);
// Calls the factory's hooks; factories outside this file (sprite sheets) call it too.
void notifyCreation(const Creation& c);

}  // namespace engine
