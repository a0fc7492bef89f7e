#include "engine/render.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/driver_textures.h"
#include "engine/log.h"
#include "engine/text_render.h"

namespace engine {

namespace {

Uint8 clamp255(double v) {
    return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

SDL_Vertex vertex(const Affine& t, double x, double y, SDL_Color c, float u = 0, float v = 0) {
    Point p = t.apply({x, y});
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// Every picture's texture holds its colours multiplied by their opacity (see textures::image),
// and so does every colour drawn (see submit): what is seen through a picture is then the
// destination times one minus the opacity, whatever the colour, which is the blending the
// software GL driver does in the fewest steps.

// dst *= src alpha, colour and alpha alike: multiplies what is drawn by a mask.
SDL_BlendMode multiplyByAlpha() {
    static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return m;
}
// Normal drawing: dst = src + dst x (1 - src alpha).
SDL_BlendMode premultiplied() {
    static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    return m;
}
// Added light: dst colour += src colour (already times its opacity), alpha untouched.
SDL_BlendMode additive() {
    static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    return m;
}
// dst colour -= src colour (already times its opacity), alpha untouched: negative colour
// offsets.
SDL_BlendMode subtractive() {
    static const SDL_BlendMode m = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
    return m;
}

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Add ? additive() : premultiplied();
}

// The modes whose colours are drawn multiplied by their opacity.
bool takesPremultiplied(SDL_BlendMode m) {
    return m == premultiplied() || m == additive() || m == subtractive();
}

}  // namespace

const std::vector<SDL_BlendMode>& Renderer::blendModes() {
    static const std::vector<SDL_BlendMode> modes = {SDL_BLENDMODE_NONE, premultiplied(),
                                                     additive(), multiplyByAlpha(), subtractive()};
    return modes;
}

SDL_Color toSdl(const Color& c, double alpha) {
    return SDL_Color{clamp255(c.r), clamp255(c.g), clamp255(c.b), clamp255(c.a * alpha)};
}

Renderer::Renderer(SDL_Renderer* r) : r_(r) {
    textures::attach(r_);
    glFlush_ = driver::flushFunction(r_);
}

Renderer::~Renderer() {
    textures::detach(r_);
    for (auto& o : offscreens_) SDL_DestroyTexture(o.tex);
    for (auto& [k, t] : texts_) {
        if (t.tex) SDL_DestroyTexture(t.tex);
    }
}

SDL_Texture* Renderer::texture(const std::string& file) {
    return textures::image(file);
}

void Renderer::targetSize(int& w, int& h) const {
    w = h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(r_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(r_, &w, &h);
    }
}

size_t Renderer::acquireOffscreen(int w, int h) {
    // Sizes are rounded up so that a masked object that grows a little keeps its texture.
    w = (w + 63) / 64 * 64;
    h = (h + 63) / 64 * 64;
    size_t spare = offscreens_.size();
    for (size_t i = 0; i < offscreens_.size(); ++i) {
        auto& o = offscreens_[i];
        if (o.busy) continue;
        if (o.w >= w && o.h >= h) {
            o.busy = true;
            return i;
        }
        spare = i;
    }
    if (spare == offscreens_.size()) offscreens_.emplace_back();
    auto& o = offscreens_[spare];
    if (o.tex) SDL_DestroyTexture(o.tex);
    o.tex = driver::target(r_, w, h);
    o.w = o.tex ? w : 0;
    o.h = o.tex ? h : 0;
    o.busy = o.tex != nullptr;
    if (!o.tex) console(std::string("render: no target texture for a mask: ") + SDL_GetError());
    return spare;
}

void Renderer::startTiles(int height) {
    size_t rows = size_t(std::max(height, 0) + 63) / 64;
    rectTiles_.assign(rows, 0);
    otherTiles_.assign(rows, 0);
}

void Renderer::collectGarbage() {
    textures::collect();
    for (auto it = texts_.begin(); it != texts_.end();) {
        auto owner = it->second.owner.lock();
        if (!owner || owner->removed()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::draw(DisplayObject& root, const Affine& toTarget) {
    int w, h;
    targetSize(w, h);
    view_ = {0, 0, double(w), double(h), false};
    drawCalls_ = 0;
    startTiles(h);
    coverWidth_ = std::max(w, 0);
    coverHeight_ = std::max(h, 0);
    coverWords_ = (coverWidth_ + 63) / 64;
    covered_.assign(size_t(coverWords_) * size_t(coverHeight_), 0);
    hidden_.clear();
    trimmed_.clear();
    findHidden(root, toTarget, 1.0);
    drawObject(root, toTarget, 1.0);
}

Bounds Renderer::onTarget(const DisplayObject& obj, const Affine& parent) const {
    const Bounds& b = obj.drawnBounds();
    Bounds out;
    if (b.empty) return out;
    for (Point p : {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax},
                    Point{b.xMax, b.yMax}}) {
        Point q = parent.apply(p);
        out.include(q.x, q.y);
    }
    return out;
}

bool Renderer::inView(const Bounds& b) const {
    // A pixel of margin: what only touches the edge is still drawn.
    return !b.empty && b.xMax >= view_.xMin - 1 && b.xMin <= view_.xMax + 1 &&
           b.yMax >= view_.yMin - 1 && b.yMin <= view_.yMax + 1;
}

void Renderer::findHidden(DisplayObject& obj, const Affine& parent, double parentAlpha) {
    if (!obj.isVisible || obj.removed()) return;
    double alpha = parentAlpha * obj.alpha;
    if (alpha <= 0) return;
    Bounds area = onTarget(obj, parent);
    if (!inView(area)) return;
    if (covered(area)) {
        hidden_.insert(&obj);
        return;
    }
    // A masked object is drawn through a target texture of its own, and kinds drawn by
    // others may leave any pixel as it was: neither hides anything.
    if (obj.mask || custom_.count(obj.kind())) return;
    Affine t = parent * obj.localTransform();
    if (obj.kind() == Kind::Group) {
        const auto& kids = static_cast<Group&>(obj).children();
        for (size_t i = kids.size(); i-- > 0;) findHidden(*kids[i], t, alpha);
        return;
    }
    if (obj.kind() != Kind::Image) return;
    // An opaque picture drawn unblended and unturned replaces every pixel of its rectangle
    // (see drawTexture).
    auto& img = static_cast<ImageObject&>(obj);
    if (!img.loaded() || t.b != 0 || t.c != 0) return;
    Point p0 = t.apply({-img.width() / 2, -img.height() / 2});
    Point p1 = t.apply({img.width() / 2, img.height() / 2});
    Bounds quad;
    quad.include(p0.x, p0.y);
    quad.include(p1.x, p1.y);
    trim(obj, quad);
    if (img.blendMode != BlendMode::Normal) return;
    if (toSdl(img.fillColor(), alpha).a != 255 || !textures::opaque(img.filePath())) return;
    cover(quad);
}

namespace {
// Bits x0 to x1 (exclusive) of the word starting at pixel `base`.
uint64_t bitsOf(int base, int x0, int x1) {
    int lo = std::max(x0 - base, 0), hi = std::min(x1 - base, 64);
    if (lo >= hi) return 0;
    uint64_t upper = hi == 64 ? ~uint64_t(0) : (uint64_t(1) << hi) - 1;
    return upper & ~((uint64_t(1) << lo) - 1);
}
}  // namespace

void Renderer::cover(const Bounds& q) {
    // The pixels whose centres lie inside the rectangle, which the driver fills, less those
    // within the driver's rounding of an edge.
    constexpr double kSlack = 1.0 / 64;
    auto first = [](double edge) { return static_cast<int>(std::floor(edge - 0.5 + kSlack)) + 1; };
    auto end = [](double edge) { return static_cast<int>(std::ceil(edge - 0.5 - kSlack)); };
    int x0 = std::max(first(q.xMin), 0), x1 = std::min(end(q.xMax), coverWidth_);
    int y0 = std::max(first(q.yMin), 0), y1 = std::min(end(q.yMax), coverHeight_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int w = x0 / 64; w * 64 < x1; ++w) {
        uint64_t bits = bitsOf(w * 64, x0, x1);
        for (int y = y0; y < y1; ++y) covered_[size_t(y) * size_t(coverWords_) + size_t(w)] |= bits;
    }
}

void Renderer::trim(const DisplayObject& obj, const Bounds& q) {
    // The pixels the rectangle touches, and the smallest rectangle of them left uncovered.
    int x0 = std::max(static_cast<int>(std::floor(q.xMin)), 0);
    int x1 = std::min(static_cast<int>(std::ceil(q.xMax)), coverWidth_);
    int y0 = std::max(static_cast<int>(std::floor(q.yMin)), 0);
    int y1 = std::min(static_cast<int>(std::ceil(q.yMax)), coverHeight_);
    if (x0 >= x1 || y0 >= y1) return;
    int ux0 = x1, ux1 = x0, uy0 = y1, uy1 = y0;
    for (int w = x0 / 64; w * 64 < x1; ++w) {
        uint64_t bits = bitsOf(w * 64, x0, x1), open = 0;
        for (int y = y0; y < y1; ++y) {
            uint64_t row = bits & ~covered_[size_t(y) * size_t(coverWords_) + size_t(w)];
            if (!row) continue;
            open |= row;
            uy0 = std::min(uy0, y);
            uy1 = std::max(uy1, y + 1);
        }
        if (!open) continue;
        ux0 = std::min(ux0, w * 64 + std::countr_zero(open));
        ux1 = std::max(ux1, w * 64 + 64 - std::countl_zero(open));
    }
    // Worth it only for a good part of a large picture.
    constexpr double kWorthTrimming = 64 * 64;
    double full = double(x1 - x0) * (y1 - y0), left = double(ux1 - ux0) * (uy1 - uy0);
    if (ux0 >= ux1 || uy0 >= uy1 || full - left < kWorthTrimming) return;
    // Edges that keep their place are left where the picture has them (infinitely far here).
    constexpr double kFar = std::numeric_limits<double>::infinity();
    trimmed_[&obj] = {ux0 > x0 ? double(ux0) : -kFar, uy0 > y0 ? double(uy0) : -kFar,
                      ux1 < x1 ? double(ux1) : kFar, uy1 < y1 ? double(uy1) : kFar};
}

bool Renderer::covered(const Bounds& b) const {
    // Every pixel the bounds touch, with the view's pixel of margin.
    int x0 = std::max(static_cast<int>(std::floor(b.xMin - 1)), 0);
    int x1 = std::min(static_cast<int>(std::ceil(b.xMax + 1)), coverWidth_);
    int y0 = std::max(static_cast<int>(std::floor(b.yMin - 1)), 0);
    int y1 = std::min(static_cast<int>(std::ceil(b.yMax + 1)), coverHeight_);
    if (x0 >= x1 || y0 >= y1) return false;
    for (int w = x0 / 64; w * 64 < x1; ++w) {
        uint64_t bits = bitsOf(w * 64, x0, x1);
        for (int y = y0; y < y1; ++y)
            if ((covered_[size_t(y) * size_t(coverWords_) + size_t(w)] & bits) != bits)
                return false;
    }
    return true;
}

void Renderer::drawObject(DisplayObject& obj, const Affine& parent, double parentAlpha) {
    if (!obj.isVisible || obj.removed()) return;
    double alpha = parentAlpha * obj.alpha;
    if (alpha <= 0) return;
    // Whatever lies wholly outside the target, or under opaque pictures drawn above it, is
    // skipped, groups with all they hold.
    if (!inView(onTarget(obj, parent))) return;
    if (!hidden_.empty() && hidden_.count(&obj)) return;
    Affine t = parent * obj.localTransform();
    if (obj.mask) {
        drawMasked(obj, t, alpha);
    } else {
        drawContent(obj, t, alpha);
    }
}

void Renderer::drawContent(DisplayObject& obj, const Affine& t, double alpha) {
    if (auto it = custom_.find(obj.kind()); it != custom_.end()) {
        it->second(*this, obj, t, alpha);
        return;
    }
    switch (obj.kind()) {
        case Kind::Group: {
            // Drawing never changes the tree, so the children are walked where they are.
            const auto& kids = static_cast<Group&>(obj).children();
            for (size_t i = 0; i < kids.size(); ++i) drawObject(*kids[i], t, alpha);
            break;
        }
        case Kind::Image: {
            auto& img = static_cast<ImageObject&>(obj);
            if (!img.loaded()) break;
            SDL_Texture* tex = texture(img.filePath());
            double w = img.width(), h = img.height();
            if (!tex || w <= 0 || h <= 0) break;
            double x0 = -w / 2, y0 = -h / 2, x1 = w / 2, y1 = h / 2;
            // A picture is drawn only over the part holding pixels that are not fully clear;
            // the rest changes nothing, blended or added, and costs the driver as much as any
            // pixel it blends. Its texels stay where they were. (Where a pixel centre lies on
            // the edge of a clear texel, the least change of the texture coordinates may show
            // the clear one beside it: the same look.)
            {
                int tw = 0, th = 0;
                SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
                if (auto shown = textures::shownArea(img.filePath()); shown && tw > 0 && th > 0) {
                    if (shown->w == 0 || shown->h == 0) break;
                    x0 = -w / 2 + w * shown->x / tw;
                    x1 = -w / 2 + w * (shown->x + shown->w) / tw;
                    y0 = -h / 2 + h * shown->y / th;
                    y1 = -h / 2 + h * (shown->y + shown->h) / th;
                }
            }
            if (auto it = trimmed_.find(&obj); it != trimmed_.end() && t.a != 0 && t.d != 0) {
                // Only the part that no opaque picture above covers (see findHidden); its edges
                // at pixel boundaries, its texels where they were.
                const auto& [px0, py0, px1, py1] = it->second;
                auto localX = [&](double x) { return (x - t.tx) / t.a; };
                auto localY = [&](double y) { return (y - t.ty) / t.d; };
                double lx0 = localX(px0), lx1 = localX(px1), ly0 = localY(py0), ly1 = localY(py1);
                if (lx0 > lx1) std::swap(lx0, lx1);
                if (ly0 > ly1) std::swap(ly0, ly1);
                x0 = std::max(x0, lx0);
                x1 = std::min(x1, lx1);
                y0 = std::max(y0, ly0);
                y1 = std::min(y1, ly1);
                if (x0 >= x1 || y0 >= y1) break;
            }
            TexArea area{static_cast<float>((x0 + w / 2) / w), static_cast<float>((y0 + h / 2) / h),
                         static_cast<float>((x1 + w / 2) / w),
                         static_cast<float>((y1 + h / 2) / h)};
            drawPicture(tex, img.filePath(), area, x0, y0, x1, y1, t, toSdl(img.fillColor(), alpha),
                        img.blendMode, img.colorOffset);
            break;
        }
        case Kind::Rect:
            drawRect(static_cast<RectObject&>(obj), t, alpha);
            break;
        case Kind::Circle:
            drawCircle(static_cast<CircleObject&>(obj), t, alpha);
            break;
        case Kind::Line:
            drawLine(static_cast<LineObject&>(obj), t, alpha);
            break;
        case Kind::Text:
            drawText(static_cast<TextObject&>(obj), t, alpha);
            break;
        default:
            obj.draw(*this, t, alpha);
            break;
    }
}

void Renderer::drawMasked(DisplayObject& obj, const Affine& t, double alpha) {
    // The object is drawn into a target texture cleared to nothing, multiplied there by the
    // mask, and the result drawn as premultiplied colour. Only the mask's rectangle on the
    // target is drawn into; the rest of the object is hidden anyway.
    const Mask& m = *obj.mask;
    SDL_Texture* mtex = m.ok ? textures::mask(m.file) : nullptr;
    if (!mtex) return;  // a mask that cannot be read hides its object
    double hw = m.width * obj.maskScaleX / 2, hh = m.height * obj.maskScaleY / 2;
    double mx0 = obj.maskX - hw, my0 = obj.maskY - hh, mx1 = obj.maskX + hw, my1 = obj.maskY + hh;
    Point corners[4] = {t.apply({mx0, my0}), t.apply({mx1, my0}), t.apply({mx1, my1}),
                        t.apply({mx0, my1})};
    int tw, th;
    targetSize(tw, th);
    Bounds b;
    for (auto& c : corners) b.include(c.x, c.y);
    int bx = std::max(0, static_cast<int>(std::floor(b.xMin)));
    int by = std::max(0, static_cast<int>(std::floor(b.yMin)));
    int bw = std::min(tw, static_cast<int>(std::ceil(b.xMax))) - bx;
    int bh = std::min(th, static_cast<int>(std::ceil(b.yMax))) - by;
    // The mask's narrowest width on the target; a mask squashed flat shows nothing.
    Point e1{corners[1].x - corners[0].x, corners[1].y - corners[0].y};
    Point e2{corners[3].x - corners[0].x, corners[3].y - corners[0].y};
    double area = std::abs(e1.x * e2.y - e1.y * e2.x);
    double narrowest = area / std::max({std::hypot(e1.x, e1.y), std::hypot(e2.x, e2.y), 1e-9});
    if (bw <= 0 || bh <= 0 || narrowest < 1e-3) return;

    size_t slot = acquireOffscreen(bw, bh);
    SDL_Texture* off = offscreens_[slot].tex;
    if (!off) return;
    SDL_Texture* previous = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, off);
    startTiles(bh);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    Affine shifted = Affine{1, 0, 0, 1, double(-bx), double(-by)} * t;
    // Inside, only the mask's rectangle counts as the view.
    Bounds outerView = view_;
    view_ = {0, 0, double(bw), double(bh), false};
    drawContent(obj, shifted, alpha);
    view_ = outerView;

    const SDL_Color white{255, 255, 255, 255};
    geometry(mtex, nullptr, mx0, my0, mx1, my1, shifted, white, multiplyByAlpha());
    // Outside the mask: a ring from its edges out past the target's corners, multiplied by 0.
    Point c{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    double grow = 2 * std::hypot(double(bw), double(bh)) / narrowest + 2;
    SDL_Vertex ring[8];
    for (int i = 0; i < 4; ++i) {
        Point inner{corners[i].x - bx, corners[i].y - by};
        Point outer{c.x - bx + (corners[i].x - c.x) * grow, c.y - by + (corners[i].y - c.y) * grow};
        ring[i] = vertex(Affine{}, inner.x, inner.y, SDL_Color{0, 0, 0, 0});
        ring[i + 4] = vertex(Affine{}, outer.x, outer.y, SDL_Color{0, 0, 0, 0});
    }
    int idx[24];
    for (int i = 0, k = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        for (int v : {i, j, j + 4, i, j + 4, i + 4}) idx[k++] = v;
    }
    SDL_SetRenderDrawBlendMode(r_, multiplyByAlpha());
    submit(nullptr, ring, 8, idx, 24);

    SDL_SetRenderTarget(r_, previous);
    // Changing targets hands the driver its work: nothing of the outer target waits now.
    startTiles(th);
    SDL_Rect src{0, 0, bw, bh};
    geometry(off, &src, bx, by, bx + bw, by + bh, Affine{}, white, premultiplied());
    offscreens_[slot].busy = false;
}

void Renderer::drawQuad(SDL_Texture* tex, const SDL_Rect* src, double x0, double y0, double x1,
                        double y1, const Affine& t, SDL_Color color, BlendMode blend) {
    geometry(tex, src, x0, y0, x1, y1, t, color, sdlBlend(blend));
}

void Renderer::drawTexture(const std::string& file, const SDL_Rect* src, double x0, double y0,
                           double x1, double y1, const Affine& t, SDL_Color color, BlendMode blend,
                           const Color& offset) {
    SDL_Texture* tex = texture(file);
    if (!tex) return;
    drawPicture(tex, file, areaOf(tex, src), x0, y0, x1, y1, t, color, blend, offset);
}

void Renderer::drawPicture(SDL_Texture* tex, const std::string& file, const TexArea& src, double x0,
                           double y0, double x1, double y1, const Affine& t, SDL_Color color,
                           BlendMode blend, const Color& offset) {
    // An opaque picture drawn fully opaque covers what is under it whether it is blended or
    // not; copying it is the same pixels for less work.
    if (blend == BlendMode::Normal && color.a == 255 && textures::opaque(file)) {
        geometry(tex, src, x0, y0, x1, y1, t, color, SDL_BLENDMODE_NONE);
    } else {
        geometry(tex, src, x0, y0, x1, y1, t, color, sdlBlend(blend));
    }
    if (offset.r == 0 && offset.g == 0 && offset.b == 0) return;
    // The offset is the silhouette drawn over the picture: added for positive channels,
    // subtracted for negative ones, both at the picture's own opacity.
    SDL_Texture* white = textures::silhouette(file);
    if (!white) return;
    auto part = [&](double sign) {
        return SDL_Color{clamp255(sign * offset.r), clamp255(sign * offset.g),
                         clamp255(sign * offset.b), color.a};
    };
    SDL_Color up = part(1), down = part(-1);
    if (up.r || up.g || up.b) geometry(white, src, x0, y0, x1, y1, t, up, additive());
    if (down.r || down.g || down.b) geometry(white, src, x0, y0, x1, y1, t, down, subtractive());
}

Renderer::TexArea Renderer::areaOf(SDL_Texture* tex, const SDL_Rect* src) {
    TexArea a;
    if (tex && src) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            a.u0 = static_cast<float>(src->x) / tw;
            a.v0 = static_cast<float>(src->y) / th;
            a.u1 = static_cast<float>(src->x + src->w) / tw;
            a.v1 = static_cast<float>(src->y + src->h) / th;
        }
    }
    return a;
}

void Renderer::geometry(SDL_Texture* tex, const SDL_Rect* src, double x0, double y0, double x1,
                        double y1, const Affine& t, SDL_Color color, SDL_BlendMode blend) {
    geometry(tex, areaOf(tex, src), x0, y0, x1, y1, t, color, blend);
}

void Renderer::geometry(SDL_Texture* tex, const TexArea& area, double x0, double y0, double x1,
                        double y1, const Affine& t, SDL_Color color, SDL_BlendMode blend) {
    float u0 = area.u0, v0 = area.v0, u1 = area.u1, v1 = area.v1;
    SDL_Vertex v[4] = {vertex(t, x0, y0, color, u0, v0), vertex(t, x1, y0, color, u1, v0),
                       vertex(t, x1, y1, color, u1, v1), vertex(t, x0, y1, color, u0, v1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        SDL_SetTextureBlendMode(tex, blend);
    } else {
        SDL_SetRenderDrawBlendMode(r_, blend);
    }
    submit(tex, v, 4, idx, 6);
}

namespace {
// Whether the four corners make a rectangle with sides along the axes, as the driver's
// rectangle path needs them: equal coordinates, not merely close ones.
bool axisAligned(const SDL_Vertex* v) {
    auto& a = v[0].position;
    auto& b = v[1].position;
    auto& c = v[2].position;
    auto& d = v[3].position;
    return (a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x) ||
           (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y);
}

// Whether the corners' colours change evenly over the quad (one colour, or a gradient along a
// side), so that the colour anywhere on it follows from any three corners.
bool evenColours(const SDL_Vertex* v) {
    auto even = [&](auto channel) {
        return channel(v[0].color) + channel(v[2].color) ==
               channel(v[1].color) + channel(v[3].color);
    };
    return even([](SDL_Color c) { return int(c.r); }) &&
           even([](SDL_Color c) { return int(c.g); }) &&
           even([](SDL_Color c) { return int(c.b); }) && even([](SDL_Color c) { return int(c.a); });
}

// The driver clips whatever reaches more than half the target's size past its edges, and a
// clipped rectangle reaches it as triangles. An axis-aligned quad whose colours change evenly
// that reaches that far is cut to the target here instead, its texture coordinates and colours
// following (the same texels land on the same pixels).
void cutToTarget(SDL_Vertex* v, double w, double h) {
    Bounds b;
    for (int i = 0; i < 4; ++i) b.include(v[i].position.x, v[i].position.y);
    if (b.xMin >= -w / 2 && b.xMax <= 1.5 * w && b.yMin >= -h / 2 && b.yMax <= 1.5 * h) return;
    // The corners next to corner 0 along x and along y.
    const SDL_Vertex o = v[0];
    const SDL_Vertex alongX = v[0].position.y == v[1].position.y ? v[1] : v[3];
    const SDL_Vertex alongY = v[0].position.y == v[1].position.y ? v[3] : v[1];
    double dx = double(alongX.position.x) - o.position.x;
    double dy = double(alongY.position.y) - o.position.y;
    if (dx == 0 || dy == 0) return;
    // A value at the corners carried to (x, y) as the driver spreads it over the quad.
    auto at = [&](double x, double y, auto value) {
        double v0 = value(o);
        return v0 + (value(alongX) - v0) * (x - o.position.x) / dx +
               (value(alongY) - v0) * (y - o.position.y) / dy;
    };
    auto channel = [&](double x, double y, auto value) {
        return static_cast<Uint8>(std::clamp(std::lround(at(x, y, value)), 0L, 255L));
    };
    for (int i = 0; i < 4; ++i) {
        double x = std::clamp(double(v[i].position.x), 0.0, w);
        double y = std::clamp(double(v[i].position.y), 0.0, h);
        if (x == v[i].position.x && y == v[i].position.y) continue;
        v[i].position = {static_cast<float>(x), static_cast<float>(y)};
        v[i].tex_coord = {
            static_cast<float>(at(x, y, [](const SDL_Vertex& p) { return double(p.tex_coord.x); })),
            static_cast<float>(
                at(x, y, [](const SDL_Vertex& p) { return double(p.tex_coord.y); }))};
        v[i].color = {channel(x, y, [](const SDL_Vertex& p) { return double(p.color.r); }),
                      channel(x, y, [](const SDL_Vertex& p) { return double(p.color.g); }),
                      channel(x, y, [](const SDL_Vertex& p) { return double(p.color.b); }),
                      channel(x, y, [](const SDL_Vertex& p) { return double(p.color.a); })};
    }
}
}  // namespace

SDL_BlendMode Renderer::blendOf(SDL_Texture* tex) const {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (tex) {
        SDL_GetTextureBlendMode(tex, &mode);
    } else {
        SDL_GetRenderDrawBlendMode(r_, &mode);
    }
    return mode;
}

void Renderer::submit(SDL_Texture* tex, const SDL_Vertex* given, int n, const int* idx, int ni) {
    // The software GL driver fills a 64-pixel tile by its quick rectangle path only when
    // everything drawn into that tile since its last flush is an axis-aligned rectangle; one
    // triangle sends the whole tile, picture under it and all, through the slow per-pixel
    // path. So the tiles that rectangles and other geometry have reached since the last flush
    // are kept, and when a draw would mix the two kinds in a few tiles, what waits is handed to
    // the driver first. A flush costs about as much as a tile or two of slow pixels.
    constexpr int kMixedTilesWorthAFlush = 4;
    SDL_Vertex cut[4];
    const SDL_Vertex* v = given;
    bool rect = n == 4 && ni == 6 && axisAligned(given);
    if (rect && evenColours(given)) {
        std::copy(given, given + 4, cut);
        cutToTarget(cut, view_.xMax, view_.yMax);
        v = cut;
    }
    Bounds b;
    bool clear = true;
    for (int i = 0; i < n; ++i) {
        b.include(v[i].position.x, v[i].position.y);
        clear = clear && v[i].color.a == 0;
    }
    const bool premultiply = takesPremultiplied(blendOf(tex));
    // What covers no area, or is blended or added at no opacity, leaves every pixel as it was.
    if (b.empty || b.xMin == b.xMax || b.yMin == b.yMax || (clear && premultiply)) return;
    int rows = static_cast<int>(rectTiles_.size());
    int tx0 = std::clamp(static_cast<int>(std::floor(b.xMin / 64)), 0, 63);
    int tx1 = std::clamp(static_cast<int>(std::floor(b.xMax / 64)), 0, 63);
    int ty0 = std::clamp(static_cast<int>(std::floor(b.yMin / 64)), 0, rows - 1);
    int ty1 = std::clamp(static_cast<int>(std::floor(b.yMax / 64)), 0, rows - 1);
    if (rows > 0 && b.xMax > 0 && b.yMax > 0 && b.xMin < view_.xMax && b.yMin < view_.yMax) {
        uint64_t cols = (tx1 == 63 ? ~uint64_t(0) : (uint64_t(1) << (tx1 + 1)) - 1) &
                        ~((uint64_t(1) << tx0) - 1);
        auto& mine = rect ? rectTiles_ : otherTiles_;
        auto& theirs = rect ? otherTiles_ : rectTiles_;
        int mixed = 0;
        for (int y = ty0; y <= ty1; ++y) mixed += std::popcount(theirs[size_t(y)] & cols);
        if (mixed >= kMixedTilesWorthAFlush) {
            SDL_RenderFlush(r_);
            if (glFlush_) glFlush_();
            std::fill(rectTiles_.begin(), rectTiles_.end(), 0);
            std::fill(otherTiles_.begin(), otherTiles_.end(), 0);
        }
        for (int y = ty0; y <= ty1; ++y) mine[size_t(y)] |= cols;
    }
    ++drawCalls_;
    if (premultiply) {
        // Quads (nearly all that is drawn) on the stack, longer shapes on the heap.
        SDL_Vertex quad[4];
        std::vector<SDL_Vertex> many;
        SDL_Vertex* pm = quad;
        if (n > 4) {
            many.resize(size_t(n));
            pm = many.data();
        }
        for (int i = 0; i < n; ++i) {
            pm[i] = v[i];
            SDL_Color& c = pm[i].color;
            c = {driver::timesOpacity(c.r, c.a), driver::timesOpacity(c.g, c.a),
                 driver::timesOpacity(c.b, c.a), c.a};
        }
        SDL_RenderGeometry(r_, tex, pm, n, idx, ni);
        return;
    }
    SDL_RenderGeometry(r_, tex, v, n, idx, ni);
}

void Renderer::fillPolygon(const std::vector<Point>& pts, const Affine& t, SDL_Color color,
                           BlendMode blend) {
    if (pts.size() < 3) return;
    std::vector<SDL_Vertex> v;
    v.reserve(pts.size());
    for (auto& p : pts) v.push_back(vertex(t, p.x, p.y, color));
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    }
    SDL_SetRenderDrawBlendMode(r_, sdlBlend(blend));
    submit(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::strokePolyline(const std::vector<Point>& pts, bool closed, double width,
                              const Affine& t, SDL_Color color, BlendMode blend) {
    if (pts.size() < 2 || width <= 0) return;
    size_t n = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        Point a = pts[i], b = pts[(i + 1) % pts.size()];
        double dx = b.x - a.x, dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        if (len <= 0) continue;
        double nx = -dy / len * width / 2, ny = dx / len * width / 2;
        // Extend each segment by half the width so corners close.
        double ex = dx / len * width / 2, ey = dy / len * width / 2;
        fillPolygon({{a.x + nx - ex, a.y + ny - ey},
                     {b.x + nx + ex, b.y + ny + ey},
                     {b.x - nx + ex, b.y - ny + ey},
                     {a.x - nx - ex, a.y - ny - ey}},
                    t, color, blend);
    }
}

void Renderer::drawRect(RectObject& o, const Affine& t, double alpha) {
    double w = o.width(), h = o.height();
    if (o.gradient) {
        SDL_Color top = toSdl(o.gradient->first, alpha), bottom = toSdl(o.gradient->second, alpha);
        SDL_Vertex v[4] = {vertex(t, -w / 2, -h / 2, top), vertex(t, w / 2, -h / 2, top),
                           vertex(t, w / 2, h / 2, bottom), vertex(t, -w / 2, h / 2, bottom)};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(r_, sdlBlend(o.blendMode));
        submit(nullptr, v, 4, idx, 6);
    } else if (o.fillColor().a > 0) {
        drawQuad(nullptr, nullptr, -w / 2, -h / 2, w / 2, h / 2, t, toSdl(o.fillColor(), alpha),
                 o.blendMode);
    }
    if (o.strokeWidth > 0) {
        strokePolyline({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}, true,
                       o.strokeWidth, t, toSdl(o.strokeColor, alpha), o.blendMode);
    }
}

void Renderer::drawCircle(CircleObject& o, const Affine& t, double alpha) {
    double r = o.radius();
    int segments = std::clamp(static_cast<int>(r * 0.8), 24, 96);
    std::vector<Point> pts;
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        double a = 2 * std::numbers::pi * i / segments;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    if (o.fillColor().a > 0) fillPolygon(pts, t, toSdl(o.fillColor(), alpha), o.blendMode);
    if (o.strokeWidth > 0) {
        strokePolyline(pts, true, o.strokeWidth, t, toSdl(o.strokeColor, alpha), o.blendMode);
    }
}

void Renderer::drawLine(LineObject& o, const Affine& t, double alpha) {
    strokePolyline(o.points(), false, o.strokeWidth, t, toSdl(o.fillColor(), alpha), o.blendMode);
}

void Renderer::drawText(TextObject& o, const Affine& t, double alpha) {
    uint32_t align = static_cast<uint32_t>(o.align());
    auto& entry = texts_[&o];
    if (entry.owner.expired() || entry.revision != o.revision() || entry.align != align ||
        entry.owner.lock().get() != &o) {
        if (entry.tex) SDL_DestroyTexture(entry.tex);
        entry = {};
        entry.owner = o.weak_from_this();
        entry.revision = o.revision();
        entry.align = align;
        auto surf = rasteriseText(o.fontFile(), o.fontSize(), o.text(), o.wrapWidth(),
                                  static_cast<int>(align));
        if (surf) {
            entry.tex = driver::premultipliedTexture(r_, surf.get());
            entry.w = surf->w;
            entry.h = surf->h;
        }
    }
    if (!entry.tex) return;
    double w = o.width(), h = o.height();
    // A text drawn at its own size and unturned lands on whole pixels. Centred on half a pixel
    // (an even height or width), each row of its glyphs would be sampled on a texel's edge,
    // where the least rounding drops one row and doubles the next.
    Affine at = t;
    if (t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0) {
        const Point corner = t.apply({-w / 2, -h / 2});
        at.tx += std::round(corner.x) - corner.x;
        at.ty += std::round(corner.y) - corner.y;
    }
    drawQuad(entry.tex, nullptr, -w / 2, -h / 2, w / 2, h / 2, at, toSdl(o.fillColor(), alpha),
             o.blendMode);
}

}  // namespace engine
