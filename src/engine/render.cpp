#include "engine/render.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/text_render.h"

namespace engine {

namespace {

SDL_BlendMode sdlBlend(BlendMode b) {
    return b == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Uint8 clamp255(double v) {
    return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

SDL_Vertex vertex(const Affine& t, double x, double y, SDL_Color c, float u = 0, float v = 0) {
    Point p = t.apply({x, y});
    return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

}  // namespace

SDL_Color toSdl(const Color& c, double alpha) {
    return SDL_Color{clamp255(c.r), clamp255(c.g), clamp255(c.b), clamp255(c.a * alpha)};
}

Renderer::Renderer(SDL_Renderer* r) : r_(r) {}

Renderer::~Renderer() {
    for (auto& [k, t] : textures_) {
        if (t) SDL_DestroyTexture(t);
    }
    for (auto& [k, t] : texts_) {
        if (t.tex) SDL_DestroyTexture(t.tex);
    }
}

SDL_Texture* Renderer::texture(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(r_, file.c_str());
    if (!t) console("render: cannot load texture " + file);
    textures_.emplace(file, t);
    return t;
}

void Renderer::collectGarbage() {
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
    drawObject(root, toTarget, 1.0);
}

void Renderer::drawObject(DisplayObject& obj, const Affine& parent, double parentAlpha) {
    if (!obj.isVisible || obj.removed()) return;
    double alpha = parentAlpha * obj.alpha;
    if (alpha <= 0) return;
    Affine t = parent * obj.localTransform();
    if (auto it = custom_.find(obj.kind()); it != custom_.end()) {
        it->second(*this, obj, t, alpha);
        return;
    }
    switch (obj.kind()) {
        case Kind::Group: {
            // Copy: drawing never changes the tree, but keep children alive regardless.
            auto kids = static_cast<Group&>(obj).children();
            for (auto& c : kids) drawObject(*c, t, alpha);
            break;
        }
        case Kind::Image: {
            auto& img = static_cast<ImageObject&>(obj);
            if (!img.loaded()) break;
            SDL_Texture* tex = texture(img.filePath());
            if (!tex) break;
            double w = img.width(), h = img.height();
            drawQuad(tex, nullptr, -w / 2, -h / 2, w / 2, h / 2, t, toSdl(img.fillColor(), alpha),
                     img.blendMode);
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
            break;
    }
}

void Renderer::drawQuad(SDL_Texture* tex, const SDL_Rect* src, double x0, double y0, double x1,
                        double y1, const Affine& t, SDL_Color color, BlendMode blend) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex && src) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        if (tw > 0 && th > 0) {
            u0 = static_cast<float>(src->x) / tw;
            v0 = static_cast<float>(src->y) / th;
            u1 = static_cast<float>(src->x + src->w) / tw;
            v1 = static_cast<float>(src->y + src->h) / th;
        }
    }
    SDL_Vertex v[4] = {vertex(t, x0, y0, color, u0, v0), vertex(t, x1, y0, color, u1, v0),
                       vertex(t, x1, y1, color, u1, v1), vertex(t, x0, y1, color, u0, v1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    } else {
        SDL_SetRenderDrawBlendMode(r_, sdlBlend(blend));
    }
    SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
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
    SDL_RenderGeometry(r_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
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
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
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
            entry.tex = SDL_CreateTextureFromSurface(r_, surf.get());
            entry.w = surf->w;
            entry.h = surf->h;
        }
    }
    if (!entry.tex) return;
    double w = o.width(), h = o.height();
    drawQuad(entry.tex, nullptr, -w / 2, -h / 2, w / 2, h / 2, t, toSdl(o.fillColor(), alpha),
             o.blendMode);
}

}  // namespace engine
