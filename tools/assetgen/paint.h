// Drawing on cairo for the generated art: a picture the size of the file, drawn in the
// manifest's points (the "@2x" file is the same drawing at scale 2), and the few shapes, fills
// and words the pictures share so that they keep one style: flat colours with a soft shade,
// a dark ink outline, and the bitmap fonts' bold letters.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Straight (not premultiplied) RGBA pixels, the form the writers take.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgba> px;
};

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

Colour hex(uint32_t rgb, double alpha = 1);
Colour mix(Colour a, Colour b, double t);
Colour lighter(Colour c, double t);  // towards white
Colour darker(Colour c, double t);   // towards black
Colour withAlpha(Colour c, double a);

// The ink of every outline.
extern const Colour kInk;

struct Pt {
    double x, y;
};

// A picture of w x h points at the given scale (pixels per point), clear to start with.
class Pic {
  public:
    Pic(double w, double h, double scale);
    ~Pic();
    Pic(const Pic&) = delete;
    Pic& operator=(const Pic&) = delete;

    cairo_t* cr;
    double w, h, scale;

    Image image() const;
    cairo_surface_t* surface() const { return surface_; }

  private:
    cairo_surface_t* surface_;
};

// Paths (each starts a new path).
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close = true);

// Paint the current path.
void fill(cairo_t* cr, Colour c);
void stroke(cairo_t* cr, Colour c, double width);
// Fill, then outline in ink; keeps nothing of the path.
void fillInk(cairo_t* cr, Colour c, double inkWidth = 2);
// Fill with a vertical gradient from top to bottom of the given span, then outline in ink.
void fillShaded(cairo_t* cr, Colour top, Colour bottom, double y0, double y1, double inkWidth = 2);
// A soft round glow: inner colour at the centre fading to clear at radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Colour inner, double falloff = 1);
void line(cairo_t* cr, Pt a, Pt b, Colour c, double width);

// Words in the bitmap fonts' bold face (DejaVu Sans Bold), centred on (cx, cy), at most maxW
// wide (shrunk to fit), filled and ringed with an outline of the given width.
void words(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxW,
           Colour fillColour, Colour outlineColour, double outline);
// Chinese words in the system's CJK face, otherwise the same.
void wordsZh(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxW,
             Colour fillColour, Colour outlineColour, double outline);

// Seeded by a name: the same picture every run and on every machine.
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
    double next();  // in [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    uint32_t s_;
};

uint32_t hashName(const std::string& s);

// Writers: false (with a console line) when the file cannot be written.
bool writePng(const std::string& path, const Image& img);
bool writeJpg(const std::string& path, const Image& img);

}  // namespace assetgen
