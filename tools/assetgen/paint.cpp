/*
 * Draws the generated pictures on cairo and turns them into image files. A Pic owns a surface and
 * a context scaled so that callers draw in points. The shape functions leave a current path on
 * that context, and the paint functions colour and consume it, so a shape comes first and one
 * paint call follows. Pic::image then converts the finished pixels to the straight alpha that
 * writePng and writeJpg take. The name hash and the small generator depend on nothing but their
 * input.
 */
#include "paint.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

const Colour kInk{0.13, 0.09, 0.08, 1};

// Takes 0xRRGGBB and ignores the top byte: 0xff8000 gives red 1, green 128/255 and blue 0.
Colour hex(uint32_t rgb, double alpha) {
    return Colour{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0,
                  alpha};
}

// Alpha is blended along with the colour, and t is not clamped: a value outside 0 to 1 runs past a
// or b.
Colour mix(Colour a, Colour b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                  a.a + (b.a - a.a) * t};
}

Colour lighter(Colour c, double t) {
    // The white carries c's own alpha, so only the colour moves and the opacity stays as it was.
    return mix(c, Colour{1, 1, 1, c.a}, t);
}
Colour darker(Colour c, double t) {
    return mix(c, Colour{0, 0, 0, c.a}, t);
}
Colour withAlpha(Colour c, double a) {
    return Colour{c.r, c.g, c.b, a};
}

Pic::Pic(double w_, double h_, double scale_) : w(w_), h(h_), scale(scale_) {
    // Sizes round to the nearest pixel: 10.3 points at scale 2 is 20.6, so 21 pixels. A tiny
    // picture still gets one pixel each way.
    int pw = std::max(1, int(std::lround(w * scale))),
        ph = std::max(1, int(std::lround(h * scale)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cr = cairo_create(surface_);
    // From here on coordinates, line widths and font sizes are all in points, so the same drawing
    // code serves every scale.
    cairo_scale(cr, scale, scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Pic::~Pic() {
    // The context holds its own reference to the surface, so both must be released before the
    // pixels are freed.
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
}

Image Pic::image() const {
    // Cairo may still hold drawing back; the flush makes the memory read below complete.
    cairo_surface_flush(surface_);
    Image img;
    img.width = cairo_image_surface_get_width(surface_);
    img.height = cairo_image_surface_get_height(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    img.px.resize(size_t(img.width) * img.height);
    for (int y = 0; y < img.height; ++y) {
        // Rows are found by stride, which cairo may pad beyond four bytes per pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            uint32_t p = row[x];  // premultiplied ARGB in native order
            uint8_t a = p >> 24;
            // Undoes the premultiplying, rounded to nearest: a stored 64 at alpha 128 gives (64 *
            // 255 + 64) / 128 = 128. Clear pixels become 0, which also avoids dividing by zero.
            auto un = [&](uint32_t v) {
                return a ? uint8_t(std::min(255u, (v * 255 + a / 2) / a)) : uint8_t(0);
            };
            img.px[size_t(y) * img.width + x] =
                Rgba{un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), a};
        }
    }
    return img;
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 x 20 box asked for radius 30 gets 10, so its
    // ends are half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr);
    // Each arc is joined to the previous one by a straight line that cairo adds itself, so the
    // four corners, taken clockwise from the top right, also draw the sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // A zero scale would put the context into an error state that stops all later drawing, so such
    // an ellipse is left as an empty path.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its shape after the restore, but a later stroke gets an even line width
    // instead of one stretched by rx and ry.
    cairo_restore(cr);
    cairo_close_path(cr);
}

void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close) {
    cairo_new_path(cr);
    for (size_t i = 0; i < pts.size(); ++i)
        (i ? cairo_line_to : cairo_move_to)(cr, pts[i].x, pts[i].y);
    if (close) cairo_close_path(cr);
}

void fill(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, Colour c, double width) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void fillInk(cairo_t* cr, Colour c, double inkWidth) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    if (inkWidth <= 0) {
        cairo_fill(cr);
        return;
    }
    // Keeps the path for the outline, which is painted second so that its inner half lies over the
    // fill. The ink takes the fill's alpha and fades with it.
    cairo_fill_preserve(cr);
    stroke(cr, withAlpha(kInk, c.a), inkWidth);
}

void fillShaded(cairo_t* cr, Colour top, Colour bottom, double y0, double y1, double inkWidth) {
    // The span is in the drawing's coordinates, not the shape's; outside y0 to y1 the end colours
    // simply continue.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    if (inkWidth > 0) {
        cairo_fill_preserve(cr);
        stroke(cr, withAlpha(kInk, std::max(top.a, bottom.a)), inkWidth);
    } else {
        cairo_fill(cr);
    }
    // The context took its own reference when the source was set, so this drops only ours.
    cairo_pattern_destroy(g);
}

void glow(cairo_t* cr, double cx, double cy, double r, Colour inner, double falloff) {
    if (r <= 0) return;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
    // The middle stop has 45% of the inner alpha. Its place is half the radius at falloff 1, and
    // further out for a larger falloff, which widens the bright part; the clamp keeps it strictly
    // between the two end stops.
    cairo_pattern_add_color_stop_rgba(g, std::clamp(0.5 * falloff, 0.05, 0.95), inner.r, inner.g,
                                      inner.b, inner.a * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 1, inner.r, inner.g, inner.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void line(cairo_t* cr, Pt a, Pt b, Colour c, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    stroke(cr, c, width);
}

namespace {

void wordsIn(cairo_t* cr, const char* face, const std::string& utf8, double cx, double cy,
             double size, double maxW, Colour f, Colour o, double outline) {
    if (utf8.empty()) return;
    cairo_save(cr);
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, utf8.c_str(), &ext);
    // The outline sticks out on both sides, so it is taken off the width first. With maxW 104 and
    // outline 2 the room is 100, and words 200 wide at size 40 are set at size 20. Words that fit
    // are never enlarged.
    double room = maxW - 2 * outline;
    if (ext.x_advance > room && room > 0) {
        size *= room / ext.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, utf8.c_str(), &ext);
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centres by advance across and by the font's ascent and descent down, so the baseline does
    // not depend on which letters occur. With ascent 19, descent 5 and size 20 it lies 7 - 1.2 =
    // 5.8 below cy.
    double x = cx - ext.x_advance / 2, y = cy + (fe.ascent - fe.descent) / 2 - size * 0.06;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (outline > 0) {
        cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
        // A stroke straddles the letter's edge, so it is drawn twice as wide; the fill that
        // follows covers the inner half.
        cairo_set_line_width(cr, 2 * outline);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, f.r, f.g, f.b, f.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void words(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxW,
           Colour f, Colour o, double outline) {
    wordsIn(cr, "DejaVu Sans", utf8, cx, cy, size, maxW, f, o, outline);
}

void wordsZh(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxW,
             Colour f, Colour o, double outline) {
    wordsIn(cr, "WenQuanYi Micro Hei", utf8, cx, cy, size, maxW, f, o, outline);
}

double Rng::next() {
    // The state must never be 0, which these steps would leave at 0 for good; the constructor
    // turns a seed of 0 into 1. Seed 1 becomes 8193, then 270369.
    s_ ^= s_ << 13;  // xorshift32
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The top 24 bits over 2^24 are exact in a double, and the largest result stays just below 1.
    return (s_ >> 8) / double(1u << 24);
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
    // Bytes are read as unsigned so that UTF-8 names hash alike whether or not plain char is
    // signed.
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

bool writePng(const std::string& path, const Image& img) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so this branch releases everything opened so
    // far. The three pointers are not reassigned after this point, so they still hold good after
    // the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::fprintf(stderr, "assetgen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    // The usual compression with each row's best filter: the painted backdrops and pages are
    // most of the game's size, and the build has time to spare for them.
    png_set_compression_level(png, 6);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    // Four 8-bit channels match Rgba byte for byte, which lets the rows below be passed without
    // conversion.
    png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < img.height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&img.px[size_t(y) * img.width]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show in this result.
    return std::fclose(f) == 0;
}

bool writeJpg(const std::string& path, const Image& img) {
    // The surface borrows the image's pixels, so img must outlive it, and freeing the surface
    // leaves them alone. The format name gives the channels from the high bits down, which is r,
    // g, b, a in memory on a little-endian machine.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(img.px.data()), img.width, img.height,
                                           32, img.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    int rc = IMG_SaveJPG(s, path.c_str(), 90);
    SDL_FreeSurface(s);
    if (rc != 0)
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return rc == 0;
}

}  // namespace assetgen
