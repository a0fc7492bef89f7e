/*
 * Draws a glyph by cutting its rectangle out of the font page's texture; sprites share their
 * sheet, so its path is looked up once.
 */
#include "bitmap_text/glyph_sheet.h"

#include "engine/files.h"
#include "engine/render.h"

namespace bitmap_text {

const std::string& GlyphSheet::imageFile() const {
    // An empty path is stored too, so a refused image is not looked up again at each draw.
    if (!file_) {
        auto p = engine::files::pathFor(image_, engine::files::Base::Resource);
        file_ = p ? p->string() : std::string();
    }
    return *file_;
}

GlyphSprite::GlyphSprite(std::shared_ptr<const GlyphSheet> sheet, int frame)
    : DisplayObject(engine::Kind::Custom), sheet_(std::move(sheet)), frame_(frame) {
    // at() throws for a frame the sheet lacks, which lets draw index without a check.
    const GlyphFrame& f = sheet_->frames().at(frame_);
    width_ = f.spriteSourceSize.width;
    height_ = f.spriteSourceSize.height;
}

void GlyphSprite::draw(engine::Renderer& r, const engine::Affine& t, double alpha) {
    const std::string& file = sheet_->imageFile();
    if (file.empty()) return;
    SDL_Texture* tex = r.texture(file);
    if (!tex) return;
    const GlyphFrame& f = sheet_->frames()[frame_];
    const FrameRect& src = f.textureRect;
    const FrameRect& dst = f.spriteColorRect;
    SDL_Rect rect{src.x, src.y, src.width, src.height};
    // A glyph 20 wide runs from x -10 to 9: half the full width to the left, then the 19 of the
    // colour rectangle.
    double x0 = -width_ / 2 + dst.x, y0 = -height_ / 2 + dst.y;
    r.drawQuad(tex, &rect, x0, y0, x0 + dst.width, y0 + dst.height, t,
               engine::toSdl(fillColor(), alpha), blendMode);
}

}  // namespace bitmap_text
