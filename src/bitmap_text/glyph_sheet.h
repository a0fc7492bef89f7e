#pragma once
// A font page as a sheet of glyph frames, and the sprite that shows one frame of it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace bitmap_text {

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FrameRect&) const = default;
};

// One glyph's frame in the form sheets take. The texture and colour rectangles are one less than
// the glyph's size, as the font pages have always been cut.
struct GlyphFrame {
    FrameRect textureRect;
    FrameRect spriteSourceSize;  // only width and height are used
    FrameRect spriteColorRect;
    bool spriteTrimmed = true;

    static GlyphFrame fromGlyph(int x, int y, int width, int height) {
        return {
            {x, y, width - 1, height - 1}, {0, 0, width, height}, {0, 0, width - 1, height - 1}};
    }
};

class GlyphSheet {
  public:
    // image: the page image in the resource folder.
    GlyphSheet(std::string image, std::vector<GlyphFrame> frames)
        : image_(std::move(image)), frames_(std::move(frames)) {}
    const std::string& image() const { return image_; }
    const std::vector<GlyphFrame>& frames() const { return frames_; }
    // The page image's file, resolved in the resource folder once (empty when refused).
    const std::string& imageFile() const;

  private:
    std::string image_;
    std::vector<GlyphFrame> frames_;
    mutable std::optional<std::string> file_;
};

// Shows one frame of a sheet: the sprite spans the frame's source size, centred on its origin, and
// draws the colour rectangle from the texture rectangle of the page, tinted by its fill colour.
class GlyphSprite : public engine::DisplayObject {
  public:
    GlyphSprite(std::shared_ptr<const GlyphSheet> sheet, int frame);
    void draw(engine::Renderer& r, const engine::Affine& t, double alpha) override;
    void setSize(double, double) override {}
    int frame() const { return frame_; }

  private:
    std::shared_ptr<const GlyphSheet> sheet_;
    int frame_;
};

}  // namespace bitmap_text
