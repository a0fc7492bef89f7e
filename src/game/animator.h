#pragma once
// The cut-out animator: the cut-scenes, the squire's rigs and some effects are separate images
// (parts) posed frame by frame from a timeline. createAnimation builds an Animation for a
// timeline and a map of what to draw for each part name; update advances every visible one.
//
// The animator holds its animations weakly: an Animation lives as long as its owner keeps it,
// and one its owner has dropped is never advanced (nor its end listener called) again.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sprite_descriptor.h"
#include "game/timeline.h"

namespace game {

// An animated sprite drawn over a part's image.
struct SpritePartSpec {
    std::string src;  // sprite-sheet module
    engine::Point offset{0, 0};
    double rotation = 90;
    double xScale = 0, yScale = 0;  // the content always gives them
};

// What a part name is drawn with.
struct PartSource {
    enum class Kind { Image, Object, Empty };
    Kind kind = Kind::Empty;
    std::string img;                       // Image: the path
    std::optional<SpritePartSpec> sprite;  // Image: a sprite on top of it
    engine::DisplayPtr object;             // Object: becomes the part itself

    static PartSource image(std::string path, std::optional<SpritePartSpec> sprite = {}) {
        return {Kind::Image, std::move(path), std::move(sprite), nullptr};
    }
    static PartSource existing(engine::DisplayPtr obj) {
        return {Kind::Object, {}, std::nullopt, std::move(obj)};
    }
    static PartSource empty() { return {}; }
    // From content: a path, {img, sprite?} with sprite {src, offset {x, y}, rotation, xScale,
    // yScale} (a false sprite means none), or false for an empty group. Anything else is
    // reported and becomes an empty group.
    static PartSource fromJson(const nlohmann::json& j, const std::string& part);
};

using PartSourceMap = std::map<std::string, PartSource>;
// Per-part nudges added to every pose (the squire's rig per armor).
using PartOffsetMap = std::map<std::string, engine::Point>;

class Animation {
  public:
    // The display group to insert into the owner's group, and inside it the part group, centred
    // on the parts as made.
    engine::GroupPtr group, children;
    std::map<std::string, engine::DisplayPtr> imgs;
    Timeline data;
    std::optional<PartOffsetMap> offsets;
    int frame = 1;
    double frame_rate = 33;  // ms per frame
    double frame_cume = 0;   // ms gathered toward the next frame
    bool loop = false;
    bool playing = false;
    double m_timeScale = 1;
    // Told when a run that does not loop ends.
    struct Listener {
        std::function<void(Animation&)> onEnd;
    } listener;

    // Advances by dt ms (at most one frame per call) while playing.
    void update(double dt);
    // Poses the parts for the current frame.
    void updateImgs();
    void play() { playing = true; }
    void pause() { playing = false; }
    // Back to frame 1; the parts change at the next frame step or updateImgs.
    void reset() { frame = 1; }
    void timeScale(double m) { m_timeScale = m; }
    void blendMode(engine::BlendMode mode);
    void fillColor(double r, double g, double b, double a);
    // Sets the frame when one is given (without posing) and returns it.
    int currentFrame(std::optional<int> f = std::nullopt);
    std::vector<std::string> getSpriteNames() const { return {}; }

    // Whether the module update advances it: shown and still on the display.
    bool active() const;

    // From now on each part's pictures are held only while the part is shown or is to be shown
    // within the next `frames` frames, and let go otherwise (see createHeldAhead). A part is
    // shown from a pose with some opacity until a pose without.
    void holdPicturesAhead(int frames);

  private:
    void holdPictures();

    std::set<std::string> unknownParts_;  // names reported once as content errors
    int holdAhead_ = -1;                  // frames; none held ahead while negative
    // Per part with pictures, from each frame on (frame 1 first), the first frame it is shown
    // in; far past the last frame when it is not shown again.
    std::map<std::string, std::vector<int>> nextShown_;
};

using AnimationPtr = std::shared_ptr<Animation>;

namespace animator {

// A new Animation posed at frame 1, not playing, kept in the animator's list.
AnimationPtr createAnimation(const Timeline& timeline, const PartSourceMap& sources, bool loop,
                             std::optional<PartOffsetMap> offsets = std::nullopt);
// A new Animation that does not loop, posed at frame 1, whose parts decode their pictures as they
// come: a part's pictures are held from framesAhead frames before it is first shown until it is
// no longer shown. A long cut-scene, whose pages follow one another, so keeps the pages on screen
// and the next ones decoded, never all of its pictures at once; framesAhead gives decoding off
// the main thread the time to have a page ready before its first frame.
AnimationPtr createHeldAhead(const Timeline& timeline, const PartSourceMap& sources,
                             int framesAhead);
// The one sprite factory of a sheet module, shared by the animator's part sprites and the
// game's other sprites of that sheet; kept for the program's life.
engine::SpriteFactory& spriteFactory(const std::string& module);
// Advances every listed Animation that its owner still holds and that is visible.
void update(double dt);
// Removes every listed Animation from the display and empties the list.
void cleanUp();
// Animations listed and still held by an owner.
int liveCount();

}  // namespace animator

}  // namespace game
