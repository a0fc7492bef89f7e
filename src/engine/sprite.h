#pragma once
// Sprite sheets and the sprites that play them, on the frame clock.
//
// A sheet is an atlas image and its frames in one list (positions counted from 1). A sprite set
// is a run of a sheet's frames, and its named sequences are runs of the set's frames with a
// duration and a loop count. A sprite shows the frames of one sequence at a time, advanced in
// the runtime's sprite step of every frame.
//
// Drawing: a sprite's geometry is the untrimmed frame (its source size) centred on the local
// origin; a trimmed picture sits at its offset inside it. A sequence may carry the reference
// point its art was exported with (relative to the frame's centre), which a sprite takes when it
// starts showing that sequence; named reference points set by the caller replace it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/files.h"
#include "engine/texture_memory.h"

namespace engine {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One frame: where its picture is in the atlas and where it sits in the untrimmed frame.
struct SpriteFrame {
    std::string name;
    PixelRect textureRect;
    int colorX = 0, colorY = 0;    // spriteColorRect: offset of the picture in the frame
    int sourceW = 0, sourceH = 0;  // spriteSourceSize
    bool trimmed = false;          // spriteTrimmed
};

class SpriteSheet {
  public:
    // image is a path in the folder; a missing image or a frame outside it gives a console line
    // (the sheet still times its sprites, it just draws nothing where it has no picture).
    SpriteSheet(std::string image, std::vector<SpriteFrame> frames,
                files::Base base = files::Base::Resource);
    const std::string& image() const { return image_; }
    const std::string& file() const { return file_; }  // full path of the atlas
    bool loaded() const { return loaded_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    const SpriteFrame& frame(int position) const { return frames_.at(position - 1); }  // from 1
    const std::vector<SpriteFrame>& frames() const { return frames_; }

  private:
    std::string image_, file_;
    bool loaded_ = false;
    std::vector<SpriteFrame> frames_;
    TextureUse memory_;
};
using SheetPtr = std::shared_ptr<const SpriteSheet>;
// The sheet factory (creation hooks see its sheets, as Factory::ImageSheet).
SheetPtr newImageSheet(const std::string& image, std::vector<SpriteFrame> frames,
                       files::Base base = files::Base::Resource);

struct SpriteSequence {
    std::string name;
    int startFrame = 1;  // within the set, from 1
    int frameCount = 1;
    double durationMs = 0;  // one pass
    int loopCount = 0;      // passes to play; 0 repeats for ever
    std::optional<Point> reference;
};

class SpriteSet {
  public:
    // frameCount frames from sheet position startFrame (from 1); clipped to the sheet with a
    // console line when it reaches outside.
    SpriteSet(SheetPtr sheet, int startFrame, int frameCount);
    // A named sequence over the set's frames startFrame .. startFrame + frameCount - 1 (from 1).
    // durationMs 0 or less means frameCount / 30 s.
    void add(const std::string& name, int startFrame, int frameCount, double durationMs = 0,
             int loopCount = 0, std::optional<Point> reference = std::nullopt);
    const SheetPtr& sheet() const { return sheet_; }
    int startFrame() const { return start_; }
    int frameCount() const { return count_; }
    const std::vector<SpriteSequence>& sequences() const { return sequences_; }
    // The sheet frame of the set's frame k (from 1).
    const SpriteFrame& frame(int k) const { return sheet_->frame(start_ + k - 1); }

  private:
    SheetPtr sheet_;
    int start_ = 1, count_ = 0;
    std::vector<SpriteSequence> sequences_;
};
using SetPtr = std::shared_ptr<const SpriteSet>;

class Sprite;

struct SpriteEvent {
    // "next" when a new frame shows within a pass, "loop" when a pass starts again, "end" when a
    // sequence that plays a number of passes has played them (it stays on its last frame).
    const char* phase = "next";
    Sprite* sprite = nullptr;
};
using SpriteListener = std::function<void(const SpriteEvent&)>;

class Sprite : public DisplayObject {
  public:
    // The sequences of the sets, in order; the first is the default. A set without sequences
    // plays all its frames at 30 a second, for ever.
    explicit Sprite(std::vector<SetPtr> sets);

    // Starts the named sequence at its first frame, also when it is playing or has ended. An
    // unknown name gives a console line and changes nothing.
    void play(const std::string& sequence);
    // Plays the current sequence on from where it stands; one that has ended starts again.
    void play();
    void pause();
    bool isPlaying() const { return playing_; }
    const std::string& sequence() const { return current().name; }
    std::vector<std::string> sequenceNames() const;

    // The frame within the playing sequence, from 1. Setting it jumps there without events.
    int currentFrame() const { return frame_ + 1; }
    void setFrame(int frame);
    int frameCount() const { return current().frameCount; }

    // Speed multiplier (1 is normal; negative counts as 0).
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s) { timeScale_ = s > 0 ? s : 0; }

    // Listeners of the sprite's events; removing the sprite silences them.
    ListenerId addEventListener(SpriteListener fn);
    void removeEventListener(ListenerId id);
    void removeEventListeners() { listeners_.clear(); }

    // The frame clock: advances every playing sprite to now (ms). The runtime's sprite step.
    static void advanceAll(uint64_t now);
    // Holds the sprites inside the group (or lets them go): held, a playing sprite's time stands
    // still, the frames that go by are skipped rather than played, so that the sprites of a
    // level built over several frames play from the level's start as the sprites of a level
    // built in one frame do. Each hold is let go before its group goes.
    static void holdTime(const Group* group, bool on);

    void draw(Renderer& r, const Affine& t, double alpha) override;

  protected:
    void onRemoved() override;

  private:
    struct Entry {
        SpriteSequence seq;
        SetPtr set;
    };
    const SpriteSequence& current() const { return entries_[current_].seq; }
    const SpriteFrame* shownFrame() const;
    void start(size_t entry);
    void advance(uint64_t now);
    void showFrame();
    // Sends an event; false when a listener changed what the sprite plays (or removed it).
    bool emit(const char* phase);
    void schedule();
    // Whether the sprite is inside a group whose time is held.
    bool held() const;

    std::vector<Entry> entries_;
    size_t current_ = 0;
    int frame_ = 0;       // within the pass, from 0
    double elapsed_ = 0;  // ms into the pass, scaled
    int passes_ = 0;
    bool playing_ = false, ended_ = false;
    bool listed_ = false;  // in the list of playing sprites
    double timeScale_ = 1;
    uint64_t last_ = 0;     // clock time the sprite was last advanced to
    uint64_t changes_ = 0;  // bumped by play, pause and setFrame
    struct Listener {
        ListenerId id;
        SpriteListener fn;
    };
    std::vector<Listener> listeners_;
};

// Factories: a sprite of one set, or of several (a multi-set sprite), inserted into parent when
// one is given. The sprite shows the default sequence's first frame and is not playing.
std::shared_ptr<Sprite> newSprite(Group* parent, SetPtr set);
std::shared_ptr<Sprite> newSprite(Group* parent, std::vector<SetPtr> sets);

}  // namespace engine
