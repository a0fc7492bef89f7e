/*
 * Paints in software on 8-bit RGBA pixels whose colours are not premultiplied, and writes the
 * result as PNG or JPEG. Shapes and text work out which pixels they touch and how much, then pass
 * each to blend, the one place that clips and mixes colours. Text takes its glyphs from font faces
 * kept per thread and looks for a fitting size before it draws. Both writers read the pixel array
 * directly, so Rgba must remain four bytes in the order r, g, b, a.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <ft2build.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include FT_FREETYPE_H

#ifndef ASSETGEN_FONT
// A build can define its own path for this font, and likewise for the CJK one below.
#define ASSETGEN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif
#ifndef ASSETGEN_CJK_FONT
#define ASSETGEN_CJK_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
#endif

namespace assetgen {

namespace {

// FreeType faces are not shared between threads: every worker opens its own.
struct Faces {
    FT_Library lib = nullptr;
    FT_Face latin = nullptr;
    FT_Face cjk = nullptr;
    Faces() {
        // If the library fails to start, both faces stay null and Canvas::text draws nothing.
        if (FT_Init_FreeType(&lib) != 0) return;
        if (FT_New_Face(lib, ASSETGEN_FONT, 0, &latin) != 0) {
            std::fprintf(stderr, "assetgen: cannot open font %s, placeholders get no labels\n",
                         ASSETGEN_FONT);
            latin = nullptr;
        }
        // The CJK font is optional and its absence is not reported; faceFor then falls back to the
        // Latin face.
        if (FT_New_Face(lib, ASSETGEN_CJK_FONT, 0, &cjk) != 0) cjk = nullptr;
    }
    ~Faces() {
        // Faces belong to the library, so they are released before it.
        if (cjk) FT_Done_Face(cjk);
        if (latin) FT_Done_Face(latin);
        if (lib) FT_Done_FreeType(lib);
    }
};

Faces& faces() {
    // Built on a thread's first call and destroyed when that thread ends, so the fonts are opened
    // once per thread, not once per text.
    thread_local Faces f;
    return f;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        char32_t cp = c;
        // The lead byte tells how many continuation bytes follow, and the mask below keeps its
        // payload bits. For C3 A9, extra is 1, C3 & 1F is 3, and (3 << 6) | 29 in hex gives E9,
        // "é".
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) cp = c & (0x3F >> extra);
        // The bound on i + k stops a sequence cut off at the end from reading past the string.
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

FT_Face faceFor(char32_t cp) {
    Faces& f = faces();
    if (f.latin && FT_Get_Char_Index(f.latin, cp) != 0) return f.latin;
    if (f.cjk && FT_Get_Char_Index(f.cjk, cp) != 0) return f.cjk;
    // Neither font has the character, so the Latin face supplies its missing-glyph shape. The
    // result is null only when the Latin face is not open.
    return f.latin;
}

// Width and height of a line at a pixel size, without drawing it.
void measure(const std::u32string& t, int size, int& w, int& h) {
    w = 0;
    // The height is the nominal pixel size, not the extent of the ink.
    h = size;
    for (char32_t cp : t) {
        FT_Face face = faceFor(cp);
        if (!face) continue;
        // Each face keeps its own current size and the face can change from one character to the
        // next, so the size is set every time.
        FT_Set_Pixel_Sizes(face, 0, size);
        // FreeType gives advances in 1/64 pixel; the shift turns them into whole pixels, as the
        // drawing loop in Canvas::text also does, so both agree on the width.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) w += face->glyph->advance.x >> 6;
    }
}

}  // namespace

// Source-over mixing; pixels outside the canvas are ignored, so callers may pass any coordinates.
// At coverage 0.5, an opaque 200 over an opaque 100 gives 150.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float a = (c.a / 255.0f) * std::clamp(coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    float da = d.a / 255.0f;
    float oa = a + da * (1 - a);
    auto mix = [&](uint8_t s, uint8_t t) {
        // Dividing by the resulting alpha keeps the colour unpremultiplied: over a fully clear
        // pixel the new colour stays as it is and only alpha shows the partial coverage, so soft
        // edges do not darken.
        return uint8_t(std::lround((s * a + t * da * (1 - a)) / std::max(oa, 1e-6f)));
    };
    d = Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), uint8_t(std::lround(oa * 255))};
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    // The loops are cut to the canvas first, and a zero or negative size draws nothing.
    for (int j = std::max(0, y); j < std::min(h_, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(w_, x + w); ++i) blend(i, j, c);
}

void Canvas::outline(int x, int y, int w, int h, int t, Rgba c) {
    fillRect(x, y, w, t, c);
    fillRect(x, y + h - t, w, t, c);
    // The side bars leave out the corners already covered by the top and bottom, which a
    // translucent colour would otherwise darken twice. With h 20 and t 3 they are 14 rows high.
    fillRect(x, y + t, t, h - 2 * t, c);
    fillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    for (int j = int(cy - ry) - 1; j <= int(cy + ry) + 1; ++j)
        for (int i = int(cx - rx) - 1; i <= int(cx + rx) + 1; ++i) {
            // Measured from the pixel's centre and scaled by the radii, so d is 1 exactly on the
            // outline.
            float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            // Turns d into a rough distance in pixels inside the edge, which gives a soft rim
            // about one pixel wide. With both radii 10, d 0.98 gives 0.2 and a coverage of 0.7; on
            // the outline itself coverage is 0.5.
            float edge = (1 - d) * std::min(rx, ry);
            if (edge > -0.5f) blend(i, j, c, std::min(1.0f, edge + 0.5f));
        }
}

// Fills row by row between pairs of edge crossings, so areas that overlap an even number of times
// stay empty. The outline closes itself from the last point to the first.
void Canvas::fillPolygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y;
    for (auto& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (int j = std::max(0, int(minY)); j <= std::min(h_ - 1, int(maxY)); ++j) {
        float y = j + 0.5f;
        std::vector<float> xs;
        for (size_t k = 0; k < pts.size(); ++k) {
            Point a = pts[k], b = pts[(k + 1) % pts.size()];
            // Each edge includes its upper end and excludes its lower one, so a vertex on the
            // sampling line is not counted twice where the outline passes through it. Horizontal
            // edges never match, which also keeps the division below from being by zero.
            if ((a.y <= y && b.y > y) || (b.y <= y && a.y > y))
                xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings are rounded to whole pixels with no soft edge: from 2.3 to 5.6 fills columns 2
        // to 5.
        for (size_t k = 0; k + 1 < xs.size(); k += 2)
            for (int i = std::max(0, int(std::lround(xs[k])));
                 i < std::min(w_, int(std::lround(xs[k + 1]))); ++i)
                blend(i, j, c);
    }
}

void Canvas::text(const std::string& utf8, float cx, float cy, int maxW, int maxH, Rgba c) {
    std::u32string t = decodeUtf8(utf8);
    if (t.empty() || !faces().latin) return;
    int size = std::max(6, std::min(maxH, 96));
    int tw = 0, th = 0;
    // Steps down a pixel at a time until the line fits. Size 6 is the floor and is used even if
    // the text is still too large.
    for (; size > 6; --size) {
        measure(t, size, tw, th);
        if (tw <= maxW && th <= maxH) break;
    }
    // Needed when the loop runs down to 6, because it ends without measuring that size.
    measure(t, size, tw, th);
    int penX = int(cx - tw / 2.0f);
    // The baseline lies below cy, 18 pixels at size 50, so that letters standing on it straddle
    // the centre.
    int baseline = int(cy + size * 0.36f);
    for (char32_t cp : t) {
        // Not null here, since the Latin face was checked above and is the last fallback.
        FT_Face face = faceFor(cp);
        FT_Set_Pixel_Sizes(face, 0, size);
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned q = 0; q < g->bitmap.width; ++q) {
                // Rows are pitch bytes apart, which may be more than the width; each byte is the
                // glyph's coverage of that pixel.
                uint8_t v = g->bitmap.buffer[r * g->bitmap.pitch + q];
                if (v)
                    blend(penX + g->bitmap_left + int(q), baseline - g->bitmap_top + int(r), c,
                          v / 255.0f);
            }
        penX += g->advance.x >> 6;
    }
}

Rgba shade(Rgba c, float f) {
    // Clamping keeps a factor above 1 from wrapping: 200 at 1.5 becomes 255. Alpha is left alone.
    auto s = [&](uint8_t v) { return uint8_t(std::clamp(v * f, 0.0f, 255.0f)); };
    return Rgba{s(c.r), s(c.g), s(c.b), c.a};
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

Rgba colourFromHash(uint32_t h) {
    // Each channel falls between 90 and 229, avoiding very dark and very pale colours. A hash of
    // 300 gives 110, 91, 90.
    return Rgba{uint8_t(90 + h % 140), uint8_t(90 + (h >> 8) % 140), uint8_t(90 + (h >> 16) % 140),
                255};
}

bool writePng(const std::string& path, const Canvas& c) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this branch does the clean-up for every call
    // below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::fprintf(stderr, "assetgen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 3);  // placeholders: speed over size
    png_set_IHDR(png, info, c.width(), c.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.height(); ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&c.pixels()[size_t(y) * c.width()]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    return std::fclose(f) == 0;
}

bool writeJpg(const std::string& path, const Canvas& c) {
    // The surface borrows the canvas's pixels without copying them, so freeing it leaves them
    // alone. On a little-endian machine ABGR8888 means the bytes lie as r, g, b, a.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(c.pixels().data()), c.width(),
                                           c.height(), 32, c.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    int rc = IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    if (rc != 0)
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return rc == 0;
}

}  // namespace assetgen
