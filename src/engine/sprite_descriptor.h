#pragma once
// Sprite-sheet descriptors: the committed JSON beside each atlas (art/**/<module>.json; the
// format is described at the top of tools/assetgen/assetgen.h), read once per module path and
// kept. load builds the sheet from the frame lists laid end to end and one sprite set with one
// named sequence per sequence definition; destroy lets the sheet go.
//
// Game code goes through SpriteFactory, which shares one loaded sheet among all the factories of
// a descriptor: the first factory loads it, disposing of the last one destroys it. Sprites keep
// the sets they play, so a sprite that outlives its factory still draws.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

struct SpriteSequenceInfo {
    SetPtr set;  // the sprite set made for the sequence, holding the sequence itself
    double xReference = 0, yReference = 0;
    int sourceW = 0, sourceH = 0;  // spriteSourceSize
    PixelRect unscaledSpriteRect;
    const std::vector<SpriteFrame>* frames = nullptr;  // the sequence's own frame list
    double frameRate = 30;
    int frameCount = 0;
    double fpss = 0.03;  // frames per millisecond
    int startFrame = 1;  // position in the sheet, from 1
};

struct SpriteSheetLoad {
    SheetPtr sheet;
    std::map<std::string, SpriteSequenceInfo> setInfo;
    std::vector<std::string> order;  // sequence names in the order added; the first is the default
    nlohmann::json shapes = nlohmann::json::object();  // frame list name -> empty record
};

class SpriteSheetDescriptor {
  public:
    // The descriptor of a module path ("art/ui/button_set"; dots may stand for the
    // slashes), read from the resource folder on first use and kept. Null, with a console line,
    // when it is missing or malformed.
    static SpriteSheetDescriptor* find(const std::string& modulePath);
    // Reads every descriptor under a resource folder ("art") that is not read yet: a screen to
    // come then makes its first factory of each without reading and decoding its file.
    static void readAllUnder(const std::string& folder);
    // Reads a descriptor from its JSON; null with a console line when malformed.
    static std::unique_ptr<SpriteSheetDescriptor> parse(const std::string& modulePath,
                                                        const nlohmann::json& j);

    // Builds a fresh sheet, sets and sequences and keeps them; a second load replaces the first
    // (whose sheet lives on while sprites hold it).
    const SpriteSheetLoad& load();
    // Lets the loaded sheet go; nothing on an unloaded descriptor.
    void destroy();
    bool loaded() const { return state_ != nullptr; }
    const SpriteSheetLoad* state() const { return state_.get(); }

    const std::string& modulePath() const { return module_; }
    const std::string& image() const { return image_; }

  private:
    struct FrameList {
        std::string name;
        std::vector<SpriteFrame> frames;
    };
    struct Definition {
        std::string name, frameList;
        int startFrame = 1, frameCount = 0;
        double frameRate = 30;
        int loopCount = 0;
        double xReference = 0, yReference = 0;
        int sourceW = 0, sourceH = 0;
        PixelRect unscaled;
        bool skip = false;
    };

    std::string module_, image_;
    std::vector<FrameList> lists_;
    std::vector<Definition> definitions_;
    std::unique_ptr<SpriteSheetLoad> state_;
    int users_ = 0;  // factories sharing the loaded sheet
    friend class SpriteFactory;
};

class SpriteFactory {
  public:
    // A factory of the descriptor at the module path; not ok() (and making blank sprites) when
    // the descriptor cannot be found.
    explicit SpriteFactory(const std::string& modulePath);
    ~SpriteFactory() { dispose(); }
    SpriteFactory(const SpriteFactory&) = delete;
    SpriteFactory& operator=(const SpriteFactory&) = delete;

    bool ok() const { return descriptor_ != nullptr; }
    // A sprite that plays every sequence of the sheet by name; the first one is its default.
    // Inserted into parent when one is given; not playing until told to.
    std::shared_ptr<Sprite> newSprite(Group* parent = nullptr) const;
    // Lets go of the sheet (the descriptor is destroyed when no factory holds it); once only.
    void dispose();

  private:
    SpriteSheetDescriptor* descriptor_ = nullptr;
    std::vector<SetPtr> sets_;
};

}  // namespace engine
