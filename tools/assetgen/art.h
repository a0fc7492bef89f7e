// The generated art: what each picture of the manifest shows, drawn in its own points.
// Every drawer paints into a clear picture of the subject's size; the caller sets the scale.
#pragma once

#include <cairo.h>

#include <string>

#include "paint.h"

namespace assetgen {

struct Subject {
    std::string path;  // resource path, e.g. "art/player/leather/head.png"
    std::string dir;   // its folder, e.g. "art/player/leather"
    std::string stem;  // its file name without extension, e.g. "head"
    std::string kind;  // the manifest's kind
    double w = 0, h = 0;
    bool chinese = false;
    bool has(const char* word) const;  // the stem holds the word (any case)
};

// Draws the picture of one manifest image.
void drawSubject(cairo_t* cr, const Subject& s);

// Drawers by subject family; each returns false when the subject is not one of its own.
bool drawSquire(cairo_t* cr, const Subject& s);
bool drawDragon(cairo_t* cr, const Subject& s);
bool drawWorld(cairo_t* cr, const Subject& s);
bool drawHazard(cairo_t* cr, const Subject& s);
bool drawUi(cairo_t* cr, const Subject& s);
bool drawEffect(cairo_t* cr, const Subject& s);
bool drawStory(cairo_t* cr, const Subject& s);
// The intro's pages and speech bubbles and the transitions' stage pages.
bool drawStoryPage(cairo_t* cr, const Subject& s);

// One picture of a sprite sheet: the given frame (0-based) of a frame list, drawn at the
// frame's source size w x h.
void drawSheetFrame(cairo_t* cr, const std::string& list, int index, int count, double w, double h);

// Shared subjects that several families draw.
// The squire, full figure, in a w x h box (icons, story panels, the player marker).
void squireFigure(cairo_t* cr, double cx, double cy, double size, const std::string& armor);
// The squire's head alone; face: "normal", "hurt", "stare", "worried".
void squireHead(cairo_t* cr, double w, double h, const std::string& armor, const std::string& face);
// The dragon's head seen from the front, jaw open from 0 (shut) to 1 (wide); hurt squints.
void dragonHead(cairo_t* cr, double w, double h, double jaw, bool hurt);
// A weapon lying along the x axis from x0 to x1 at height y (grip at x0).
void weapon(cairo_t* cr, const std::string& name, double x0, double x1, double y, double scale);
// A ride (shield, carpet, bowl) seen from the front, for icons.
void rideIcon(cairo_t* cr, const std::string& name, double w, double h);
// A rune stone with its sign.
void runeStone(cairo_t* cr, const std::string& name, double w, double h, bool disabled);
// A cage, empty or holding a prisoner.
void cage(cairo_t* cr, double w, double h, bool full, double scale);
// A five-pointed star.
void star(cairo_t* cr, double cx, double cy, double r, Colour c);
// A coin seen from the front.
void coin(cairo_t* cr, double cx, double cy, double r);
// A flame shape flickering with phase t in [0, 1).
void flame(cairo_t* cr, double cx, double base, double w, double h, double t, double alpha);

}  // namespace assetgen
