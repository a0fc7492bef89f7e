#include "game/text_dump.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "bitmap_text/bitmap_text.h"
#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/table_view.h"
#include "engine/text_render.h"
#include "engine/texture_memory.h"
#include "ui_lib/scrolling_list.h"

namespace game {

namespace {

using engine::Bounds;
using engine::DisplayObject;

struct Picture {
    std::string name;
    Bounds box;    // the whole picture
    Bounds shown;  // the part holding its pixels that are not fully clear
};

struct Walk {
    std::vector<Picture> pictures;  // drawn so far, back to front
    nlohmann::json texts = nlohmann::json::array();
    std::vector<size_t> picturesBefore;  // of each text: how many pictures were drawn before it
};

Bounds transformed(const Bounds& b, const engine::Affine& t) {
    Bounds out;
    for (double x : {b.xMin, b.xMax})
        for (double y : {b.yMin, b.yMax})
            out.include(t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty);
    return out;
}

Bounds intersect(const Bounds& a, const Bounds& b) {
    Bounds out;
    if (a.empty || b.empty) return out;
    double x0 = std::max(a.xMin, b.xMin), y0 = std::max(a.yMin, b.yMin);
    double x1 = std::min(a.xMax, b.xMax), y1 = std::min(a.yMax, b.yMax);
    if (x1 <= x0 || y1 <= y0) return out;
    out.include(x0, y0);
    out.include(x1, y1);
    return out;
}

// The rectangle a mask lets through, in content points.
Bounds maskRect(const DisplayObject& o) {
    const auto& m = *o.mask;
    double hw = m.width * o.maskScaleX / 2, hh = m.height * o.maskScaleY / 2;
    Bounds local;
    local.include(o.maskX - hw, o.maskY - hh);
    local.include(o.maskX + hw, o.maskY + hh);
    return transformed(local, o.contentTransform());
}

// The inked part of a system-font text: its rasterised lines are as tall as the face's line,
// most of which is empty above and below the letters.
Bounds inkBounds(const engine::TextObject& t) {
    Bounds geom = t.localGeometryBounds();
    auto s = engine::rasteriseText(t.fontFile(), t.fontSize(), t.text(), t.wrapWidth(),
                                   static_cast<int>(t.align()));
    if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4) return geom;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            if (a < 64) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    SDL_UnlockSurface(s.get());
    if (x1 < 0) return {};
    double sx = geom.width() / s->w, sy = geom.height() / s->h;
    Bounds ink;
    ink.include(geom.xMin + x0 * sx, geom.yMin + y0 * sy);
    ink.include(geom.xMin + (x1 + 1) * sx, geom.yMin + (y1 + 1) * sy);
    return ink;
}

bool contains(const Bounds& outer, const Bounds& inner) {
    return inner.xMin >= outer.xMin && inner.xMax <= outer.xMax && inner.yMin >= outer.yMin &&
           inner.yMax <= outer.yMax;
}

// What a text written on the picture has to stay within: the drawn part of a panel or button
// (a scroll's rolled edges are not room for words), the whole rectangle of a thin rule a
// heading is written across.
Bounds writtenOn(const Picture& p) {
    bool rule = p.shown.width() < p.box.width() / 2 || p.shown.height() < p.box.height() / 2;
    return rule ? p.box : p.shown;
}

// Pieces of one panel are named alike: "..._top", "..._tile", "..._bottom".
bool sameSet(const std::string& a, const std::string& b) {
    auto stem = [](const std::string& n) { return n.substr(0, n.rfind('_')); };
    return a.rfind('_') != std::string::npos && stem(a) == stem(b);
}

bool near(double a, double b) {
    return std::abs(a - b) <= 1;
}

// A panel drawn in pieces (a top, a tiled middle, a bottom) is one picture to the texts on it:
// the pieces of its set drawn before the text that line up with the one under it, edge to edge.
// Marks the pieces it takes.
Bounds withPieces(const Picture& under, const std::vector<Picture>& before,
                  std::vector<bool>& piece) {
    piece.assign(before.size(), false);
    Bounds p = under.box, area = writtenOn(under);
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < before.size(); ++i) {
            const Bounds& b = before[i].box;
            bool column = near(b.xMin, p.xMin) && near(b.xMax, p.xMax) &&
                          (near(b.yMin, p.yMax) || near(b.yMax, p.yMin));
            bool row = near(b.yMin, p.yMin) && near(b.yMax, p.yMax) &&
                       (near(b.xMin, p.xMax) || near(b.xMax, p.xMin));
            if ((column || row) && !piece[i] && sameSet(before[i].name, under.name)) {
                p.include(b);
                area.include(writtenOn(before[i]));
                piece[i] = grew = true;
            }
        }
    }
    return area;
}

// The part of a picture that holds its pixels that are not fully clear: a shelf drawn in the
// lower half of its picture is not under the words above it.
Bounds shownPart(const engine::ImageObject& img) {
    Bounds geom = img.localGeometryBounds();
    auto info = engine::imageInfo(img.filePath());
    auto area = engine::textures::shownArea(img.filePath());
    if (!info.ok || info.width <= 0 || info.height <= 0 || !area || area->w <= 0 || area->h <= 0)
        return geom;
    double sx = geom.width() / info.width, sy = geom.height() / info.height;
    Bounds shown;
    shown.include(geom.xMin + area->x * sx, geom.yMin + area->y * sy);
    shown.include(geom.xMin + (area->x + area->w) * sx, geom.yMin + (area->y + area->h) * sy);
    return shown;
}

void addText(Walk& walk, const std::string& text, const std::string& font, double size, Bounds box,
             const std::optional<Bounds>& clip, bool scrolls) {
    if (clip) box = intersect(box, *clip);
    if (box.empty || text.empty()) return;
    nlohmann::json on = nullptr, icons = nlohmann::json::array();
    double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
    auto holds = [&](const Bounds& b) {
        return cx >= b.xMin && cx <= b.xMax && cy >= b.yMin && cy <= b.yMax;
    };
    auto it = std::find_if(walk.pictures.rbegin(), walk.pictures.rend(),
                           [&](const Picture& p) { return holds(p.box); });
    if (it != walk.pictures.rend()) {
        std::vector<bool> piece;
        Bounds p = withPieces(*it, walk.pictures, piece);
        on = {{"picture", it->name},
              {"x", p.xMin},
              {"y", p.yMin},
              {"w", p.xMax - p.xMin},
              {"h", p.yMax - p.yMin}};
        // Smaller pictures on the same one that reach into the text (icons, stars, cages).
        for (auto later = walk.pictures.rbegin(); later != it; ++later) {
            const Bounds& b = later->shown;
            Bounds part = intersect(b, box);
            size_t index = static_cast<size_t>(walk.pictures.rend() - later) - 1;
            if (part.width() > 2 && part.height() > 2 && !contains(b, p) && !piece[index])
                icons.push_back({{"picture", later->name},
                                 {"x", b.xMin},
                                 {"y", b.yMin},
                                 {"w", b.xMax - b.xMin},
                                 {"h", b.yMax - b.yMin}});
        }
    }
    walk.texts.push_back({{"text", text},
                          {"font", font},
                          {"size", size},
                          {"x", box.xMin},
                          {"y", box.yMin},
                          {"w", box.xMax - box.xMin},
                          {"h", box.yMax - box.yMin},
                          {"on", on},
                          {"touches", icons},
                          {"scrolls", scrolls}});
    walk.picturesBefore.push_back(walk.pictures.size());
}

// Lists that scroll, whose rows may stand partly past the screen's or the list's edges.
bool scrolling(const DisplayObject& o) {
    return dynamic_cast<const ui_lib::ScrollingList*>(&o) ||
           dynamic_cast<const engine::TableView*>(&o);
}

void visit(Walk& walk, const DisplayObject& o, double alpha, std::optional<Bounds> clip,
           bool scrolls) {
    if (!o.isVisible || o.removed()) return;
    scrolls = scrolls || scrolling(o);
    alpha *= o.alpha;
    if (alpha <= 0.02) return;
    if (o.mask) {
        Bounds m = maskRect(o);
        clip = clip ? intersect(*clip, m) : m;
        if (clip->empty) return;
    }
    if (const auto* bt = dynamic_cast<const bitmap_text::BitmapText*>(&o)) {
        std::string font;
        double size = 0;
        if (bt->font()) {
            auto face = bt->font()->info.find("face");
            if (face != bt->font()->info.end()) font = face->second;
            std::erase(font, '"');
            auto sz = bt->font()->info.find("size");
            if (sz != bt->font()->info.end()) size = std::atof(sz->second.c_str());
        }
        addText(walk, bt->text(), font, size, bt->contentBounds(), clip, scrolls);
        return;
    }
    switch (o.kind()) {
        case engine::Kind::Group:
            for (const auto& c : static_cast<const engine::Group&>(o).children())
                visit(walk, *c, alpha, clip, scrolls);
            return;
        case engine::Kind::Text: {
            const auto& t = static_cast<const engine::TextObject&>(o);
            addText(walk, t.text(), t.font(), t.fontSize(),
                    transformed(inkBounds(t), t.contentTransform()), clip, scrolls);
            return;
        }
        case engine::Kind::Image:
        case engine::Kind::Rect: {
            // Nearly clear pictures are touch areas and fades, not what a text is written on;
            // the world's own pictures (walls, backdrops) are not panels either.
            if (alpha < 0.2 || o.fillColor().a < 128) return;
            std::string name = "rectangle";
            Bounds box = o.contentBounds(), shown = box;
            if (const auto* img = dynamic_cast<const engine::ImageObject*>(&o)) {
                name = img->path();
                if (name.rfind("art/ui/", 0) != 0) return;
                shown = transformed(shownPart(*img), img->contentTransform());
            }
            if (clip) box = intersect(box, *clip), shown = intersect(shown, *clip);
            if (box.empty || shown.empty) return;
            walk.pictures.push_back({name, box, shown});
            return;
        }
        default:
            return;
    }
}

}  // namespace

nlohmann::json visibleTexts(const engine::Runtime& rt, const engine::Group& root) {
    Walk walk;
    // Only what is on the screen is seen.
    Bounds screen;
    screen.include(rt.screenOriginX(), rt.screenOriginY());
    screen.include(rt.screenOriginX() + rt.actualContentWidth(),
                   rt.screenOriginY() + rt.actualContentHeight());
    visit(walk, root, 1.0, std::nullopt, false);
    // A text that a picture drawn after it covers whole (a screen opened over another, a button
    // over its label's place) is not seen.
    nlohmann::json seen = nlohmann::json::array();
    for (size_t i = 0; i < walk.texts.size(); ++i) {
        const auto& t = walk.texts[i];
        Bounds box;
        box.include(t["x"].get<double>(), t["y"].get<double>());
        box.include(t["x"].get<double>() + t["w"].get<double>(),
                    t["y"].get<double>() + t["h"].get<double>());
        bool covered = false;
        nlohmann::json over = nlohmann::json::array();
        for (size_t p = walk.picturesBefore[i]; p < walk.pictures.size() && !covered; ++p) {
            const Bounds& pic = walk.pictures[p].shown;
            covered = contains(pic, box);
            Bounds part = intersect(pic, box);
            if (!covered && part.width() > 2 && part.height() > 2)
                over.push_back({{"picture", walk.pictures[p].name},
                                {"x", pic.xMin},
                                {"y", pic.yMin},
                                {"w", pic.xMax - pic.xMin},
                                {"h", pic.yMax - pic.yMin}});
        }
        if (covered || (!screen.empty && intersect(screen, box).empty)) continue;
        seen.push_back(t);
        seen.back()["under"] = over;
    }
    return seen;
}

}  // namespace game
