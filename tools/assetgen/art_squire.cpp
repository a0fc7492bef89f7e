// The squire: his rig parts for each armour, his weapons and rides, and the little knight drawn
// whole for icons and story panels. The rig places its parts by their top-left corners; the
// shapes below sit where the rig's poses put the neighbouring parts (the hands on the weapon's
// shaft, the feet behind the ride's near rim).
#include <algorithm>
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

namespace {

// The metal flag turns on the knee guards in legs() and the vambrace in arm(); of the five rows in
// the table, leather alone leaves it off.
struct Armour {
    Colour main, trim, dark;
    bool metal;
};

// Looks up the palette by armour name. An unknown name gets leather's colours, but the drawing
// functions compare the raw name themselves, so such a name would still take their non-leather
// shapes. drawSquire passes only the five names listed here, so a new armour needs a row in this
// table and an entry in its armours list.
Armour armourOf(const std::string& a) {
    static const std::map<std::string, Armour> table = {
        {"leather", {hex(0x9a6234), hex(0xd9b07a), hex(0x5c3a1e), false}},
        {"chainmail", {hex(0x9ba4ad), hex(0x3d6fb0), hex(0x5d646b), true}},
        {"plate", {hex(0xcfd6de), hex(0xe0b84a), hex(0x7d8791), true}},
        {"dragon", {hex(0x3f9a5c), hex(0xc8402e), hex(0x1f5a34), true}},
        {"obsidian", {hex(0x3a2d4a), hex(0xa35ce0), hex(0x1c1526), true}},
    };
    // The static map is built once, on the first call. The fallback uses at("leather"), which
    // throws if that row is ever renamed or removed.
    auto it = table.find(a);
    return it == table.end() ? table.at("leather") : it->second;
}

const Colour kSkin = hex(0xf2c29b);

// A limb: a capsule from a to b.
void limb(cairo_t* cr, Pt a, Pt b, double width, Colour c) {
    // Strokes the same segment twice: first in ink, 3 units wider, then in the limb's colour,
    // which leaves a 1.5 unit ink edge along each side. The line cap is not set here, so the shape
    // of the ends follows whatever cap the context holds.
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, width + 3);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 1);
    // The path has to survive this stroke because the coloured one below reuses it; a plain
    // cairo_stroke would clear it and leave only the ink.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_stroke(cr);
}

// Little rings or scales over a region already on the path's clip.
void texture(cairo_t* cr, const std::string& armour, double x0, double y0, double x1, double y1) {
    // Fills the whole rectangle with marks of fixed size and runs over its edges, so the caller
    // must have a clip set. The pitch is in the caller's units and does not follow the head's
    // scale: a larger head shows more rings, not larger ones.
    Armour a = armourOf(armour);
    if (armour == "chainmail") {
        // Every second row is shifted by half a pitch so that the rings interlock. With y0 = 5 the
        // rows lie at 5, 8.5 and 12, their indexes are 0, 1 and 2, and their shifts are 0, 1.75
        // and 0.
        for (double y = y0; y < y1; y += 3.5)
            for (double x = x0 + (int((y - y0) / 3.5) % 2) * 1.75; x < x1; x += 3.5) {
                ellipse(cr, x, y, 1.3, 1.3);
                stroke(cr, darker(a.main, 0.35), 0.6);
            }
    } else if (armour == "dragon") {
        // Y grows downwards, so an arc from 0 to pi is the lower half of a circle: each scale is a
        // hanging cup 6 wide. The 3 unit shift on odd rows puts each cup under the join of two
        // cups above it.
        for (double y = y0; y < y1; y += 5)
            for (double x = x0 + (int((y - y0) / 5) % 2) * 3; x < x1; x += 6) {
                cairo_new_path(cr);
                cairo_arc(cr, x, y, 3, 0, M_PI);
                stroke(cr, a.dark, 0.8);
            }
    } else if (armour == "obsidian") {
        // The seed comes from the region's corner, so one region gets the same cracks each time
        // while the chest and the helmet get different ones. The torso's corner (4, 5) gives 52 +
        // 35 = 87. The sum must not be negative, because converting a negative double to uint32_t
        // is undefined; the corners that body() and squireHead() pass are both positive.
        Rng r(hashName("obsidian") ^ uint32_t(x0 * 13 + y0 * 7));
        for (int k = 0; k < 4; ++k) {
            double x = r.range(x0, x1), y = r.range(y0, y1);
            // Elements of a braced list are evaluated from left to right, so the random draws
            // happen in a fixed order. Moving them into ordinary function arguments would lose
            // that guarantee and could change the picture between compilers.
            poly(cr,
                 {{x, y},
                  {x + r.range(-6, 6), y + r.range(3, 8)},
                  {x + r.range(-6, 6), y + r.range(8, 14)}},
                 false);
            stroke(cr, withAlpha(a.trim, 0.8), 0.8);
        }
    } else if (armour == "leather") {
        // Rows of stitching, the first 4 units below the top edge. On the torso, from 5 to 38,
        // they fall at 9, 16, 23, 30 and 37. The leather cap does not call texture(), so these
        // show on the body only.
        for (double y = y0 + 4; y < y1; y += 7) {
            cairo_set_dash(cr, (const double[]){1.5, 2}, 2, 0);
            line(cr, {x0, y}, {x1, y}, withAlpha(a.dark, 0.7), 0.7);
            // The dash pattern is part of the context's state; without this reset, later outlines
            // would come out dashed too.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }
}

// A highlight of 45% white; w and h are the ellipse's radii, not its full size. It has to be drawn
// after the surface it sits on.
void shine(cairo_t* cr, double x, double y, double w, double h) {
    ellipse(cr, x, y, w, h);
    fill(cr, Colour{1, 1, 1, 0.45});
}

// Draws the features only, centred on (cx, cy), with s as the scale; the skin or the dark slit
// must already be there. An expression that matches none of the tests gets the normal face.
// glowColour is used only when slit is true.
void face(cairo_t* cr, double cx, double cy, double s, const std::string& expr, bool slit,
          Colour glowColour) {
    double ex = 7.5 * s, ey = cy - 1 * s;
    if (slit) {  // a closed helm: only the eyes glow through the slit
        // The lift tilts the top edge of each eye. For the left eye, side is -1, so -1.5 moves its
        // outer corner down by 1.5 * s and its inner corner up by as much; the right eye mirrors
        // this. A stare has no shape of its own here and looks the same as the normal face.
        double lift = expr == "worried" ? -1.5 : 0;
        for (double side : {-1.0, 1.0}) {
            double x = cx + side * ex;
            if (expr == "hurt") {
                // Two crossed strokes make an X for each eye.
                line(cr, {x - 3 * s, ey - 2 * s}, {x + 3 * s, ey + 2 * s}, glowColour, 1.8 * s);
                line(cr, {x - 3 * s, ey + 2 * s}, {x + 3 * s, ey - 2 * s}, glowColour, 1.8 * s);
            } else {
                poly(cr, {{x - 4 * s, ey + lift * side * s},
                          {x + 4 * s, ey - lift * side * s},
                          {x + 3 * s, ey + 2 * s},
                          {x - 3 * s, ey + 2 * s}});
                fill(cr, glowColour);
            }
        }
        return;
    }
    if (expr == "hurt") {
        for (double side : {-1.0, 1.0}) {
            double x = cx + side * ex;
            // Squeezed-shut eyes, drawn as open chevrons. Multiplying by side mirrors them, so
            // both tips point outwards: the left eye reads as < and the right one as >.
            poly(cr,
                 {{x - 3.5 * side * s, ey - 3 * s},
                  {x + 2.5 * side * s, ey},
                  {x - 3.5 * side * s, ey + 3 * s}},
                 false);
            stroke(cr, kInk, 1.8 * s);
        }
        ellipse(cr, cx, cy + 9 * s, 4 * s, 3.2 * s);
        fillInk(cr, hex(0x8a2b2b), 1.2 * s);
        ellipse(cr, cx - 12 * s, cy + 5 * s, 3 * s, 2 * s);
        fill(cr, hex(0xe0606a, 0.6));
        ellipse(cr, cx + 12 * s, cy + 5 * s, 3 * s, 2 * s);
        fill(cr, hex(0xe0606a, 0.6));
        return;
    }
    // A stare combines a larger white with a smaller pupil: radii 4.2 and 1.6 against 3.2 and 2.3
    // for the other open-eyed faces.
    double er = expr == "stare" ? 4.2 : 3.2, pr = expr == "stare" ? 1.6 : 2.3;
    for (double side : {-1.0, 1.0}) {
        double x = cx + side * ex;
        ellipse(cr, x, ey, er * 0.85 * s, er * s);
        fillInk(cr, Colour{1, 1, 1, 1}, 1.1 * s);
        // The offsets of the pupil and of the glint below are not multiplied by side, so both eyes
        // look the same way and catch the light on the same side.
        ellipse(cr, x + 0.4 * s, ey + 0.5 * s, pr * s, pr * 1.15 * s);
        fill(cr, kInk);
        ellipse(cr, x + 1.2 * s, ey - 0.6 * s, 0.8 * s, 0.8 * s);
        fill(cr, Colour{1, 1, 1, 1});
        // Brows: set for a normal face, raised inside for a worried one, high for a stare.
        double inner = expr == "worried" ? -3.5 : expr == "stare" ? -2.5 : 1.2;
        double outer = expr == "worried" ? -0.5 : expr == "stare" ? -2.5 : -1.5;
        line(cr, {x - side * 3.5 * s, ey - (er + 2.2 + inner) * s},
             {x + side * 3.5 * s, ey - (er + 2.2 + outer) * s}, kInk, 1.5 * s);
    }
    // Each branch below only builds the mouth's path; the single stroke at the end draws it. The
    // path is cleared first so that nothing left from the brows is stroked again.
    cairo_new_path(cr);
    double my = cy + 8.5 * s;
    if (expr == "worried") {
        cairo_move_to(cr, cx - 4 * s, my + 1 * s);
        cairo_curve_to(cr, cx - 2 * s, my - 1.5 * s, cx + 2 * s, my + 2 * s, cx + 4 * s,
                       my - 0.5 * s);
    } else if (expr == "stare") {
        cairo_move_to(cr, cx - 2.5 * s, my);
        cairo_line_to(cr, cx + 2.5 * s, my);
    } else {
        // The ends sit 1 * s above the mouth line and the control points 2.5 * s below it, so the
        // curve sags into a smile.
        cairo_move_to(cr, cx - 4 * s, my - 1 * s);
        cairo_curve_to(cr, cx - 2 * s, my + 2.5 * s, cx + 2 * s, my + 2.5 * s, cx + 4 * s,
                       my - 1 * s);
    }
    stroke(cr, kInk, 1.4 * s);
}

}  // namespace

// Paints from back to front: the helmet's shell, the face or the eye slit, the dome over the
// forehead, then the crest, plume, horns or coif ring. The order matters, since the dome hides the
// upper edge of the face and of the hair.
void squireHead(cairo_t* cr, double w, double h, const std::string& armour,
                const std::string& expr) {
    Armour a = armourOf(armour);
    // The head is designed for a box of 63 x 55, where s is exactly 1. Taking the smaller ratio
    // keeps its proportions in any other box: 126 x 55 still gives s = 1, with the head centred
    // across the extra width. The centre lies below the middle to leave room for horns and plume.
    double s = std::min(w / 63, h / 55), cx = w / 2, cy = h * 0.56;
    cairo_save(cr);
    // Helmet back and sides.
    if (armour == "leather") {
        ellipse(cr, cx, cy - 2 * s, 25 * s, 24 * s);
        fillShaded(cr, lighter(a.main, 0.15), a.dark, cy - 26 * s, cy + 22 * s, 1.8 * s);
    } else {
        ellipse(cr, cx, cy, 27 * s, 25 * s);
        fillShaded(cr, lighter(a.main, 0.2), a.dark, cy - 25 * s, cy + 25 * s, 1.8 * s);
        // The shell's ellipse is repeated as a clip for the texture, which covers its whole
        // bounding box. The inner save and restore drop that clip again, since the horns and the
        // plume reach beyond the shell.
        cairo_save(cr);
        ellipse(cr, cx, cy, 27 * s, 25 * s);
        cairo_clip(cr);
        texture(cr, armour, cx - 27 * s, cy - 25 * s, cx + 27 * s, cy + 25 * s);
        cairo_restore(cr);
    }
    bool closed = armour == "obsidian";
    if (!closed) {
        ellipse(cr, cx, cy + 3 * s, 17.5 * s, 16 * s);
        fillInk(cr, kSkin, 1.5 * s);
        if (armour == "leather") {  // a tuft of hair under the cap
            // Drawn before the face so that it cannot cover the eyes. The dome comes later and
            // hides everything above about cy - 5.5 * s, so only the lowest points of this jagged
            // shape show as hair under the brim.
            poly(cr, {{cx - 14 * s, cy - 9 * s},
                      {cx - 6 * s, cy - 3 * s},
                      {cx - 3 * s, cy - 9 * s},
                      {cx + 3 * s, cy - 4 * s},
                      {cx + 8 * s, cy - 9 * s},
                      {cx + 14 * s, cy - 6 * s},
                      {cx + 12 * s, cy - 13 * s},
                      {cx - 12 * s, cy - 13 * s}});
            fillInk(cr, hex(0xb5651d), 1 * s);
        }
        face(cr, cx, cy + 2 * s, s, expr, false, Colour{});
    } else {
        // The slit runs from cy - 3 * s to cy + 6 * s, with its middle at cy + 1.5 * s. The face
        // is placed at cy + 2.5 * s and sets its eyes 1 * s higher, which puts them on that middle
        // line.
        roundRect(cr, cx - 19 * s, cy - 3 * s, 38 * s, 9 * s, 3 * s);
        fill(cr, hex(0x0c0812));
        face(cr, cx, cy + 2.5 * s, s, expr, true, lighter(a.trim, 0.2));
    }
    // Helmet top: a cap, a coif's brow, a plate dome with a crest, horns for the dragon helm.
    cairo_new_path(cr);
    // With y downwards, the angles from pi to 2 pi pass over the top of the circle. Stopping 2% of
    // pi short at each end and closing the path gives a dome with a flat lower edge, and the trim
    // line below covers that edge. The new path is needed because cairo_arc would otherwise join
    // on to any current point with a straight line.
    cairo_arc(cr, cx, cy - 4 * s, 24 * s, M_PI * 1.02, M_PI * 1.98);
    cairo_close_path(cr);
    fillShaded(cr, lighter(a.main, 0.3), a.main, cy - 28 * s, cy - 4 * s, 1.8 * s);
    line(cr, {cx - 23 * s, cy - 5 * s}, {cx + 23 * s, cy - 5 * s}, a.trim, 2.5 * s);
    shine(cr, cx - 8 * s, cy - 19 * s, 7 * s, 3 * s);
    if (armour == "plate" || armour == "obsidian") {
        // A ridge that narrows from 6 * s wide at the crown to 4 * s at the brow. It goes over the
        // dome and the trim line, so it must follow both.
        poly(cr, {{cx - 3 * s, cy - 27 * s},
                  {cx + 3 * s, cy - 27 * s},
                  {cx + 2 * s, cy - 4 * s},
                  {cx - 2 * s, cy - 4 * s}});
        fillInk(cr, a.trim, 1 * s);
    }
    if (armour == "plate") {  // a red plume
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - 26 * s);
        cairo_curve_to(cr, cx + 10 * s, cy - 36 * s, cx + 22 * s, cy - 30 * s, cx + 26 * s,
                       cy - 22 * s);
        cairo_curve_to(cr, cx + 16 * s, cy - 26 * s, cx + 8 * s, cy - 24 * s, cx, cy - 26 * s);
        fillInk(cr, hex(0xd33b36), 1.2 * s);
    }
    if (armour == "dragon" || armour == "obsidian") {
        // The horn tips reach 30 * s to each side and 30 * s up. In the 63 x 55 box, with the
        // centre at (31.5, 30.8), that leaves 1.5 units at the sides and 0.8 at the top before the
        // outline, so longer horns would be cut off.
        for (double side : {-1.0, 1.0}) {
            poly(cr, {{cx + side * 16 * s, cy - 19 * s},
                      {cx + side * 30 * s, cy - 30 * s},
                      {cx + side * 22 * s, cy - 14 * s}});
            fillInk(cr, armour == "dragon" ? hex(0xf1e4c0) : hex(0x6b4c8a), 1.2 * s);
        }
    }
    // The ring's radii are 1 * s larger than those of the face oval, and it is drawn last so that
    // its upper part shows over the dome.
    if (armour == "chainmail") {  // the coif's ring around the face
        ellipse(cr, cx, cy + 3 * s, 18.5 * s, 17 * s);
        stroke(cr, a.dark, 2 * s);
    }
    cairo_restore(cr);
}

namespace {

// Works in fixed units around x = 24, from the shoulders at y = 8 to the hem at y = 52, and does
// not scale to the subject. The subject is not read at all, which is why squireFigure can pass a
// default one.
void body(cairo_t* cr, const Subject& s, const std::string& armour) {
    Armour a = armourOf(armour);
    double cx = 24, top = 5, waist = 38;
    std::vector<Pt> torso{
        {cx - 19, top + 3}, {cx + 19, top + 3}, {cx + 15, waist}, {cx - 15, waist}};
    poly(cr, torso);
    fillShaded(cr, lighter(a.main, 0.25), a.dark, top, waist, 2);
    // The torso's outline is used again as a clip, so the texture and the chest pieces below can
    // be drawn larger than needed and are trimmed to the body's slanted sides.
    cairo_save(cr);
    poly(cr, torso);
    cairo_clip(cr);
    texture(cr, armour, cx - 20, top, cx + 20, waist);
    if (armour == "leather") {  // a shirt under the open vest
        poly(cr, {{cx - 6, top + 3}, {cx + 6, top + 3}, {cx + 3, waist}, {cx - 3, waist}});
        fillInk(cr, hex(0xece0c4), 1);
    } else if (armour == "chainmail") {  // a tabard with a cross
        // The tabard is 29 high and ends at y = 40, past the waist at 38, so the clip cuts off its
        // rounded lower end and the belt then covers the cut.
        roundRect(cr, cx - 9, top + 6, 18, waist - top - 4, 2);
        fillInk(cr, a.trim, 1.2);
        line(cr, {cx, top + 9}, {cx, waist - 4}, hex(0xf2e9d0), 3);
        line(cr, {cx - 6, top + 15}, {cx + 6, top + 15}, hex(0xf2e9d0), 3);
    } else {  // a breastplate with a ridge and an emblem
        line(cr, {cx, top + 4}, {cx, waist - 2}, withAlpha(a.dark, 0.8), 1.5);
        ellipse(cr, cx, top + 16, 5, 5);
        fillInk(cr, a.trim, 1.2);
        shine(cr, cx - 8, top + 12, 3, 7);
    }
    // The clip has to go before the belt and the skirt, which both lie partly or wholly below the
    // torso.
    cairo_restore(cr);
    // The belt and the skirt of the tunic.
    roundRect(cr, cx - 16, waist - 4, 32, 6, 1.5);
    fillInk(cr, hex(0x4a2e18), 1.2);
    roundRect(cr, cx - 3, waist - 4.5, 6, 7, 1);
    fillInk(cr, hex(0xe8c34a), 1);
    // The skirt starts at y = 40, exactly where the belt ends, and flares by 3 units on each side
    // down to the hem.
    poly(
        cr,
        {{cx - 16, waist + 2}, {cx + 16, waist + 2}, {cx + 19, waist + 14}, {cx - 19, waist + 14}});
    fillShaded(cr, a.main, a.dark, waist, waist + 14, 1.8);
    // Three fold lines, at x = 14, 21 and 28. Each foot moves outwards by 15% of its distance from
    // the centre, to 12.5, 20.55 and 28.6, so the folds follow the flare.
    for (double x = cx - 10; x <= cx + 10; x += 7)
        line(cr, {x, waist + 3}, {x * 1.0 + (x - cx) * 0.15, waist + 13}, withAlpha(kInk, 0.5), 1);
    (void)s;
}

void legs(cairo_t* cr, const std::string& armour) {
    Armour a = armourOf(armour);
    Colour hose = armour == "leather" ? hex(0x6e5a3e) : a.dark;
    for (double side : {-1.0, 1.0}) {
        double x = 34 + side * 7;
        limb(cr, {x, 22}, {x + side * 1.5, 40}, 10, hose);
        roundRect(cr, x - 6 + side * 1.5, 38, 12, 10, 3);  // boots
        fillShaded(cr, hex(0x6a4222), hex(0x3b2312), 38, 48, 1.6);
    }
    // The guards sit at y = 31, halfway between the top of the leg at 22 and its end at 40.
    if (a.metal) {  // knee guards
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, 34 + side * 7.5, 31, 4.5, 3.5);
            fillInk(cr, lighter(a.main, 0.2), 1.2);
        }
    }
}

// The two arms are separate poses rather than mirror images, so each has its own shoulder and hand
// points. Those points fix where the hand and shoulder parts must be placed; moving one here also
// means changing the offsets in squireFigure.
void arm(cairo_t* cr, bool left, const std::string& armour) {
    Armour a = armourOf(armour);
    Colour sleeve = armour == "leather" ? hex(0xece0c4) : a.main;
    Pt shoulder = left ? Pt{16, 5} : Pt{10, 5}, hand = left ? Pt{5, 19} : Pt{18, 20};
    limb(cr, shoulder, hand, 10, sleeve);
    if (a.metal) {  // a vambrace near the hand
        // A point 70% of the way from shoulder to hand. For the left arm that is 16 - 11 * 0.7 =
        // 8.3 across and 5 + 14 * 0.7 = 14.8 down.
        Pt m{shoulder.x + (hand.x - shoulder.x) * 0.7, shoulder.y + (hand.y - shoulder.y) * 0.7};
        ellipse(cr, m.x, m.y, 5.5, 4);
        fillInk(cr, lighter(a.main, 0.25), 1.2);
    }
}

// One drawing serves both hands. It is centred on (10, 10), so a caller that wants the fist at a
// given point must subtract 10 from each coordinate.
void hand(cairo_t* cr, const std::string& armour) {
    Armour a = armourOf(armour);
    Colour glove = armour == "leather" ? hex(0x7a4a26) : lighter(a.main, 0.1);
    ellipse(cr, 10, 10, 6.5, 6);
    fillShaded(cr, lighter(glove, 0.25), darker(glove, 0.2), 4, 16, 1.6);
    line(cr, {6, 9}, {13, 9}, withAlpha(kInk, 0.5), 0.9);
}

void shoulder(cairo_t* cr, bool left, const std::string& armour) {
    Armour a = armourOf(armour);
    cairo_save(cr);
    if (left) {  // mirrored, so that both pauldrons round towards the outside
        // The translation has to come before the flip: together they map x to 30 - x, so the edge
        // at 4 lands on 26. In the other order the shape would end up at negative x, outside the
        // image. The shine is mirrored along with the shape.
        cairo_translate(cr, 30, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 4, 20);
    cairo_curve_to(cr, 2, 6, 14, 2, 24, 8);
    cairo_curve_to(cr, 28, 12, 28, 18, 26, 22);
    cairo_close_path(cr);
    fillShaded(cr, lighter(a.main, 0.35), a.dark, 3, 22, 1.8);
    line(cr, {6, 19}, {25, 20}, a.trim, 2);
    shine(cr, 12, 9, 4, 2);
    cairo_restore(cr);
}

}  // namespace

namespace {

// How much of the weapon's length is drawn (the rest of its 130-point image is clear).
double weaponReach(const std::string& n) {
    // These fractions go with the shapes in weapon(): the knife's blade ends at 0.42 of the
    // length, the sword's at 0.66, and the large sword's at 0.98. drawSquire uses them to centre
    // and size the icons, so changing a weapon's length means changing its figure here as well.
    if (n == "lilknife") return 0.42;
    if (n == "sword") return 0.66;
    if (n == "spikeyball" || n == "warhammer") return 0.82;
    if (n == "axe") return 0.76;
    if (n == "wandlightning") return 0.86;
    if (n == "powerwand" || n == "darkwand") return 0.88;
    return 0.98;
}

}  // namespace

// Weapons lie along their shaft, grip first, the business end to the right.
void weapon(cairo_t* cr, const std::string& n, double x0, double x1, double y, double k) {
    // Two scales work side by side. Positions along the shaft are fractions of L, while
    // thicknesses and the sizes of heads are multiplied by k, so the length and the weight of a
    // weapon can be set separately. The shaft's centre line lies on y.
    Colour steel = hex(0xd5dde5), wood = hex(0x8a5a2e), gold = hex(0xe4b943);
    double L = x1 - x0;
    auto shaft = [&](double from, double to, Colour c, double width) {
        roundRect(cr, x0 + from * L, y - width * k / 2, (to - from) * L, width * k, width * k / 2);
        fillShaded(cr, lighter(c, 0.25), darker(c, 0.25), y - width * k / 2, y + width * k / 2,
                   1.4 * k);
    };
    // The last 6% of L forms the point. The sword's blade, from 0.18 to 0.66, keeps its full width
    // up to 0.60 and then narrows. The line along the middle stops at 0.08 before the tip, just
    // short of that taper.
    auto blade = [&](double from, double to, double half) {
        poly(cr, {{x0 + from * L, y - half * k},
                  {x0 + (to - 0.06) * L, y - half * k},
                  {x0 + to * L, y},
                  {x0 + (to - 0.06) * L, y + half * k},
                  {x0 + from * L, y + half * k}});
        fillShaded(cr, hex(0xf4f7fa), hex(0x98a4b0), y - half * k, y + half * k, 1.5 * k);
        line(cr, {x0 + from * L + 2 * k, y}, {x0 + (to - 0.08) * L, y}, withAlpha(kInk, 0.3),
             0.8 * k);
    };
    // Covers the join between grip and blade. For the sword with L = 130 and k = 1, the grip ends
    // at 20.8, the guard spans 20.1 to 24.1 and the blade starts at 23.4, so no gap shows.
    auto guard = [&](double at, double half) {
        roundRect(cr, x0 + at * L - 2 * k, y - half * k, 4 * k, 2 * half * k, 1.5 * k);
        fillInk(cr, gold, 1.2 * k);
    };
    // The glow goes down first and reaches 2.2 times the orb's radius; the ball and its highlight
    // are then painted over its centre.
    auto orb = [&](double at, double r, Colour c) {
        glow(cr, x0 + at * L, y, r * 2.2 * k, withAlpha(c, 0.55));
        ellipse(cr, x0 + at * L, y, r * k, r * k);
        fillInk(cr, c, 1.2 * k);
        shine(cr, x0 + at * L - r * 0.35 * k, y - r * 0.35 * k, r * 0.3 * k, r * 0.25 * k);
    };
    if (n == "lilknife") {
        shaft(0, 0.14, wood, 5);
        guard(0.15, 5);
        blade(0.16, 0.42, 3);
    } else if (n == "sword") {
        shaft(0, 0.16, wood, 5);
        guard(0.17, 7);
        blade(0.18, 0.66, 3.5);
    } else if (n == "generouslysizedsword") {
        shaft(0, 0.2, hex(0x5a3a6a), 6);
        guard(0.21, 11);
        blade(0.22, 0.98, 6);
    } else if (n == "spikeyball") {
        shaft(0, 0.52, wood, 5);
        double cx = x0 + 0.66 * L;
        // Ten spikes, 36 degrees apart. Their bases sit at radius 9 and their tips at 16, so the
        // ball of radius 11 drawn afterwards hides the bases.
        for (int i = 0; i < 10; ++i) {
            double an = i * M_PI / 5;
            poly(cr, {{cx + std::cos(an - 0.25) * 9 * k, y + std::sin(an - 0.25) * 9 * k},
                      {cx + std::cos(an) * 16 * k, y + std::sin(an) * 16 * k},
                      {cx + std::cos(an + 0.25) * 9 * k, y + std::sin(an + 0.25) * 9 * k}});
            fillInk(cr, steel, 1 * k);
        }
        ellipse(cr, cx, y, 11 * k, 11 * k);
        fillShaded(cr, hex(0x8b939c), hex(0x4a5058), y - 11 * k, y + 11 * k, 1.5 * k);
    } else if (n == "axe") {
        shaft(0, 0.7, wood, 5);
        double ax = x0 + 0.6 * L;
        // The head hangs on one side only, from just above the shaft to 30 * k below it. The last
        // curve ends on the starting point, which closes the outline without a close call.
        cairo_new_path(cr);
        cairo_move_to(cr, ax - 8 * k, y - 2 * k);
        cairo_line_to(cr, ax + 8 * k, y - 2 * k);
        cairo_curve_to(cr, ax + 18 * k, y + 8 * k, ax + 18 * k, y + 22 * k, ax + 14 * k,
                       y + 30 * k);
        cairo_curve_to(cr, ax + 4 * k, y + 24 * k, ax - 6 * k, y + 24 * k, ax - 14 * k, y + 30 * k);
        cairo_curve_to(cr, ax - 18 * k, y + 20 * k, ax - 16 * k, y + 8 * k, ax - 8 * k, y - 2 * k);
        fillShaded(cr, hex(0xeef2f6), hex(0x8a96a2), y, y + 30 * k, 1.6 * k);
    } else if (n == "warhammer") {
        shaft(0, 0.72, wood, 5);
        roundRect(cr, x0 + 0.64 * L, y - 13 * k, 22 * k, 26 * k, 3 * k);
        fillShaded(cr, hex(0xe4e9ee), hex(0x7b8591), y - 13 * k, y + 13 * k, 1.6 * k);
        line(cr, {x0 + 0.64 * L + 4 * k, y - 6 * k}, {x0 + 0.64 * L + 18 * k, y - 6 * k}, gold,
             2.5 * k);
    } else if (n == "halberd" || n == "spear") {
        shaft(0, 0.86, wood, 4);
        double tip = x0 + 0.86 * L;
        poly(cr, {{tip - 2 * k, y - 4 * k}, {tip + 16 * k, y}, {tip - 2 * k, y + 4 * k}});
        fillInk(cr, steel, 1.4 * k);
        if (n == "halberd") {
            cairo_new_path(cr);
            cairo_move_to(cr, tip - 14 * k, y);
            cairo_curve_to(cr, tip - 14 * k, y + 14 * k, tip - 4 * k, y + 22 * k, tip + 4 * k,
                           y + 24 * k);
            cairo_curve_to(cr, tip, y + 14 * k, tip, y + 6 * k, tip, y);
            cairo_close_path(cr);
            fillShaded(cr, hex(0xcfe6d6), hex(0x6f8c7c), y, y + 24 * k, 1.4 * k);
        }
    } else if (n == "scythe") {
        shaft(0, 0.84, hex(0x3e3030), 6);
        double tip = x0 + 0.84 * L;
        // The blade starts at the shaft's far end and sweeps back towards the grip, 70 * k along
        // and 44 * k down, then returns along its inner edge. The glow goes on last and tints the
        // blade.
        cairo_new_path(cr);
        cairo_move_to(cr, tip, y - 4 * k);
        cairo_curve_to(cr, tip - 30 * k, y - 2 * k, tip - 60 * k, y + 20 * k, tip - 70 * k,
                       y + 44 * k);
        cairo_curve_to(cr, tip - 46 * k, y + 22 * k, tip - 22 * k, y + 10 * k, tip, y + 6 * k);
        cairo_close_path(cr);
        fillShaded(cr, hex(0xdde7f0), hex(0x5e6e80), y, y + 44 * k, 1.6 * k);
        glow(cr, tip - 40 * k, y + 16 * k, 30 * k, hex(0x7cf0c0, 0.35));
    } else if (n == "enchanted_staff") {
        shaft(0, 0.82, hex(0x6d4a2a), 5);
        orb(0.86, 7, hex(0xff8a2a));
    } else if (n == "powerwand") {
        shaft(0, 0.76, hex(0xf0f0f0), 4);
        guard(0.72, 4);
        orb(0.82, 6, hex(0x5ad8ff));
    } else if (n == "darkwand") {
        shaft(0, 0.76, hex(0x2a2030), 4);
        orb(0.82, 6, hex(0x9b4dff));
    } else if (n == "wandlightning") {
        shaft(0, 0.7, hex(0x4a5a7a), 4);
        double t = x0 + 0.72 * L;
        poly(cr, {{t, y - 8 * k},
                  {t + 10 * k, y - 1 * k},
                  {t + 5 * k, y},
                  {t + 16 * k, y + 8 * k},
                  {t + 3 * k, y + 2 * k},
                  {t + 8 * k, y + 1 * k}});
        fillInk(cr, hex(0xffe44a), 1 * k);
    } else {
        // An unknown name still draws something: a bare shaft over half the length. drawSquire
        // reports success for any file in the weapons folder, so a misspelt name shows up as a
        // plain stick and not as an error.
        shaft(0, 0.5, wood, 5);
    }
}

namespace {

struct RideLook {
    Colour top, rim;
};

// Matches on part of the name, so a ride and its icon, whose stem starts with "icon_", get the
// same colours. The first match wins, so a name containing two of these words takes the earlier
// one. Unknown names get the boss shield's colours.
RideLook rideLook(const std::string& n) {
    if (n.find("boss") != std::string::npos) return {hex(0x8d6a45), hex(0x6a6f75)};
    if (n.find("heater") != std::string::npos) return {hex(0x2f5fa8), hex(0xd8dde2)};
    if (n.find("square") != std::string::npos) return {hex(0xc23a2e), hex(0xe8c24a)};
    if (n.find("buckler") != std::string::npos) return {hex(0xb8c2cc), hex(0x7a848e)};
    if (n.find("dragon") != std::string::npos) return {hex(0x3f9a5c), hex(0xc8402e)};
    if (n.find("magma") != std::string::npos) return {hex(0x3b2a28), hex(0xff7a1a)};
    if (n.find("carpet") != std::string::npos) return {hex(0x7a2e8e), hex(0xe8c24a)};
    if (n.find("fruit") != std::string::npos) return {hex(0xa8743a), hex(0x6a4420)};
    return {hex(0x8d6a45), hex(0x6a6f75)};
}

// The ride under the squire: a board seen from a little above, its top face filling the lower
// middle of the 160 x 46 box.
void rideRig(cairo_t* cr, const std::string& n, double w, double h) {
    // The shape follows w and h, but many offsets are plain units meant for the 160 x 46 box,
    // where the centre is (80, 27.6) and the radii are 73.6 and about 12. Unlike rideLook, the
    // tests here compare the whole name.
    RideLook l = rideLook(n);
    double cx = w / 2, cy = h * 0.6, rx = w * 0.46, ry = h * 0.26;
    if (n == "magnificent_carpet") {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx, cy - 4);
        cairo_curve_to(cr, cx - rx / 2, cy - ry - 6, cx + rx / 2, cy + 4, cx + rx, cy - ry);
        cairo_line_to(cr, cx + rx, cy + ry - 2);
        cairo_curve_to(cr, cx + rx / 2, cy + 8, cx - rx / 2, cy + ry + 4, cx - rx, cy + ry);
        cairo_close_path(cr);
        fillShaded(cr, lighter(l.top, 0.2), darker(l.top, 0.3), cy - ry, cy + ry, 2);
        for (double x = cx - rx + 10; x < cx + rx - 6; x += 14) {
            // The sine moves the dots up and down by as much as 3 units, so the row ripples with
            // the cloth.
            ellipse(cr, x, cy + 1 + std::sin(x / 20) * 3, 3, 2);
            fill(cr, l.rim);
        }
        // The tassels right of the centre start 3 units higher because the carpet's lower edge
        // rises towards that end.
        for (double x = cx - rx; x <= cx + rx; x += 5)
            line(cr, {x, cy + ry - 1 + (x > cx ? -3 : 0)}, {x, cy + ry + 4 + (x > cx ? -3 : 0)},
                 l.rim, 1.2);
        return;
    }
    if (n == "fruit_bowl") {
        double rr[] = {9, 8, 10, 7, 9};
        Colour fruit[] = {hex(0xd8342c), hex(0xf2c12e), hex(0x7bbf3a), hex(0x8e3c9e),
                          hex(0xf08a24)};
        // The fruit goes in before the bowl, whose front then hides the lower halves. Every second
        // piece sits 4 units higher to make an uneven heap.
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, cx - 44 + i * 22, cy - ry + 2 - (i % 2) * 4, rr[i], rr[i]);
            fillInk(cr, fruit[i], 1.4);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, cx - rx, cy - ry / 2);
        cairo_curve_to(cr, cx - rx * 0.8, cy + ry * 1.6, cx + rx * 0.8, cy + ry * 1.6, cx + rx,
                       cy - ry / 2);
        cairo_close_path(cr);
        fillShaded(cr, l.top, l.rim, cy - ry, cy + ry, 2);
        return;
    }
    double thick = 5;
    // The rim is an ellipse 5 units lower than the top face. The face is painted over it, and the
    // strip left showing below reads as the board's thickness.
    ellipse(cr, cx, cy + thick, rx, ry);
    fillInk(cr, l.rim, 2);
    if (n == "square_shield" || n == "magma_coffin") {
        poly(cr, {{cx - rx, cy - ry * 0.6},
                  {cx + rx, cy - ry * 0.6},
                  {cx + rx * 0.95, cy + ry},
                  {cx - rx * 0.95, cy + ry}});
    } else {
        ellipse(cr, cx, cy, rx, ry);
    }
    fillShaded(cr, lighter(l.top, 0.25), darker(l.top, 0.15), cy - ry, cy + ry, 2);
    if (n == "boss_shield") {  // planks, a bite out of its edge and a crack
        for (double x = cx - rx + 20; x < cx + rx; x += 22)
            line(cr, {x, cy - ry + 3}, {x + 4, cy + ry - 2}, withAlpha(kInk, 0.45), 1);
        poly(cr, {{cx + rx - 30, cy - ry - 2},
                  {cx + rx - 20, cy - 2},
                  {cx + rx - 8, cy - 6},
                  {cx + rx + 2, cy - ry - 2}});
        // The clear operator makes the notch fully transparent, through the top face and the rim
        // alike, and also removes anything else the context already holds there. OVER has to be
        // restored straight after, or every later fill and stroke would erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        poly(cr, {{cx - 20, cy - ry + 2}, {cx - 12, cy - 2}, {cx - 18, cy + 4}, {cx - 8, cy + ry}},
             false);
        stroke(cr, kInk, 1.2);
    }
    if (n == "magma_coffin") {
        poly(cr, {{cx - 50, cy - 3}, {cx - 20, cy + 2}, {cx + 6, cy - 4}, {cx + 40, cy + 3}},
             false);
        stroke(cr, hex(0xff9a2a), 2.4);
    }
    if (n == "dragon_scale")
        for (double x = cx - rx + 12; x < cx + rx - 6; x += 12) {
            cairo_new_path(cr);
            cairo_arc(cr, x, cy - 2, 6, 0, M_PI);
            stroke(cr, darker(l.top, 0.4), 1.2);
        }
    // Drawn last so that it covers the planks, cracks or scales in the middle. The carpet and the
    // fruit bowl have returned before this and get no boss.
    ellipse(cr, cx, cy, 9, 4);  // the boss
    fillInk(cr, lighter(l.rim, 0.2), 1.4);
}

}  // namespace

// The ride seen from the front. It tests for parts of the name, since the stems that drawSquire
// passes start with "icon_". The radius of 0.4 leaves a margin of a tenth of the smaller side
// around the shape.
void rideIcon(cairo_t* cr, const std::string& n, double w, double h) {
    RideLook l = rideLook(n);
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4;
    if (n.find("carpet") != std::string::npos) {
        roundRect(cr, cx - r, cy - r * 0.65, 2 * r, 1.3 * r, 3);
        fillShaded(cr, lighter(l.top, 0.2), darker(l.top, 0.3), cy - r, cy + r, 2);
        roundRect(cr, cx - r * 0.7, cy - r * 0.4, 1.4 * r, 0.8 * r, 2);
        stroke(cr, l.rim, 2);
        // The fringe reaches 5 units past the cloth on both sides, which fits in that margin as
        // long as the smaller side is at least 50.
        for (double y = cy - r * 0.6; y <= cy + r * 0.6; y += 4) {
            line(cr, {cx - r, y}, {cx - r - 5, y}, l.rim, 1.2);
            line(cr, {cx + r, y}, {cx + r + 5, y}, l.rim, 1.2);
        }
        return;
    }
    if (n.find("fruit") != std::string::npos) {
        Colour fruit[] = {hex(0xd8342c), hex(0xf2c12e), hex(0x7bbf3a), hex(0x8e3c9e)};
        // The centres run from -0.55 * r to 0.56 * r in steps of 0.37 * r. The bowl follows and
        // covers the lower part of the fruit.
        for (int i = 0; i < 4; ++i) {
            ellipse(cr, cx - r * 0.55 + i * r * 0.37, cy - r * 0.15 - (i % 2) * 6, r * 0.25,
                    r * 0.25);
            fillInk(cr, fruit[i], 1.5);
        }
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r, cy - r * 0.05);
        cairo_curve_to(cr, cx - r * 0.8, cy + r * 0.95, cx + r * 0.8, cy + r * 0.95, cx + r,
                       cy - r * 0.05);
        cairo_close_path(cr);
        fillShaded(cr, l.top, l.rim, cy, cy + r, 2);
        return;
    }
    // The branches below only build the outline, which is then used twice: once for the fill and
    // once as the clip for the pattern.
    cairo_new_path(cr);
    if (n.find("heater") != std::string::npos || n.find("dragon") != std::string::npos) {
        cairo_move_to(cr, cx - r * 0.85, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.85, cy - r * 0.8);
        cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.2, cx + r * 0.4, cy + r * 0.8, cx, cy + r);
        cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.8, cx - r * 0.9, cy + r * 0.2, cx - r * 0.85,
                       cy - r * 0.8);
        cairo_close_path(cr);
    } else if (n.find("square") != std::string::npos || n.find("magma") != std::string::npos) {
        roundRect(cr, cx - r * 0.75, cy - r * 0.95, r * 1.5, r * 1.9, r * 0.12);
    } else {
        double rr = n.find("buckler") != std::string::npos ? r * 0.8 : r;
        ellipse(cr, cx, cy, rr, rr);
    }
    // The copy keeps the outline whatever the fill does to the current path. It belongs to this
    // function and must be released with cairo_path_destroy. Its points are in user space, so it
    // has to be appended under the same transform it was copied with.
    cairo_path_t* outline = cairo_copy_path(cr);
    fillShaded(cr, lighter(l.top, 0.3), darker(l.top, 0.2), cy - r, cy + r, 2.5);
    cairo_save(cr);
    cairo_append_path(cr, outline);
    cairo_clip(cr);
    if (n.find("heater") != std::string::npos) {
        line(cr, {cx, cy - r}, {cx, cy + r}, l.rim, r * 0.22);
        line(cr, {cx - r, cy - r * 0.2}, {cx + r, cy - r * 0.2}, l.rim, r * 0.22);
    } else if (n.find("square") != std::string::npos) {
        // Three diagonal bands, for i = -2, 0 and 2, each shifted 0.6 * r from the last. They run
        // past the shield's edge and the clip trims them.
        for (int i = -2; i <= 2; i += 2)
            line(cr, {cx + i * r * 0.3 - r, cy - r}, {cx + i * r * 0.3 + r, cy + r}, l.rim,
                 r * 0.2);
    } else if (n.find("dragon") != std::string::npos) {
        // The row number counts from the centre and is negative in the upper half. Using & 1 still
        // gives 0 or 1 there, whereas % 2 would give -1 on odd rows and shift them to the left
        // instead of the right.
        for (double y = cy - r; y < cy + r; y += r * 0.25)
            for (double x = cx - r + (int((y - cy) / (r * 0.25)) & 1) * r * 0.15; x < cx + r;
                 x += r * 0.3) {
                cairo_new_path(cr);
                cairo_arc(cr, x, y, r * 0.15, 0, M_PI);
                stroke(cr, darker(l.top, 0.45), 1.2);
            }
    } else if (n.find("magma") != std::string::npos) {
        poly(cr,
             {{cx - r, cy - r * 0.3},
              {cx - r * 0.2, cy},
              {cx + r * 0.1, cy - r * 0.5},
              {cx + r, cy + r * 0.2}},
             false);
        stroke(cr, hex(0xff9a2a), 3);
        // The second crack starts at (cx - 0.2 * r, cy), a corner of the first, so the two join
        // into one branching line.
        poly(cr, {{cx - r * 0.2, cy}, {cx - r * 0.1, cy + r}}, false);
        stroke(cr, hex(0xff9a2a), 2.5);
    } else if (n.find("boss") != std::string::npos) {
        for (double x = cx - r; x < cx + r; x += r * 0.4)
            line(cr, {x, cy - r}, {x + 3, cy + r}, withAlpha(kInk, 0.5), 1.2);
        poly(cr, {{cx + r * 0.3, cy - r * 1.1},
                  {cx + r * 0.45, cy - r * 0.4},
                  {cx + r * 0.8, cy - r * 0.5},
                  {cx + r * 1.1, cy - r * 0.6}});
        // As on the rig's version, this cuts a transparent notch. The polygon reaches beyond the
        // shield, and the clip keeps the erasing inside the outline.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    cairo_restore(cr);
    cairo_path_destroy(outline);
    // Drawn after the clip is gone and over whichever pattern was chosen, so each shield that gets
    // this far has a boss.
    ellipse(cr, cx, cy - r * 0.05, r * 0.18, r * 0.18);
    fillInk(cr, lighter(l.rim, 0.2), 1.6);
}

void squireFigure(cairo_t* cr, double cx, double cy, double size, const std::string& armour) {
    // The rig's own layout (it is about 130 x 125 points from head to feet), scaled to fit.
    double k = size / 130;
    cairo_save(cr);
    // Puts the rig's point (10, 10) on (cx, cy). The translation is given in the caller's units
    // and so must come before the scale, which is why the 10 is multiplied by k.
    cairo_translate(cr, cx - 10 * k, cy - 10 * k);
    cairo_scale(cr, k, k);
    // Moves the origin to a part's top-left corner, draws it and puts the transform back, so the
    // offsets below do not add up.
    auto part = [&](double x, double y, auto&& draw) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        draw();
        cairo_restore(cr);
    };
    Subject dummy;
    // The calls run from back to front. The right arm goes behind the body, one hand behind the
    // weapon and the other in front of it, and the ride over the legs. Reordering them changes
    // what hides what.
    part(0, 0, [&] { arm(cr, false, armour); });
    part(-30.5, -0.9, [&] { body(cr, dummy, armour); });
    part(-5.45, -6.2, [&] { shoulder(cr, false, armour); });
    // Passing 63 x 55 makes the head's own scale exactly 1, so it matches the other parts.
    part(-39.15, -48.85, [&] { squireHead(cr, 63, 55, armour, "normal"); });
    part(-45.75, 2.3, [&] { arm(cr, true, armour); });
    part(-40.8, -7.5, [&] { shoulder(cr, true, armour); });
    part(-40.05, 15.95, [&] { legs(cr, armour); });
    part(8.65, 12.1, [&] { hand(cr, armour); });
    part(-56.4, 12.7, [&] { weapon(cr, "sword", 0, 130, 7, 1); });
    // This fist is centred at (-49.8, 19.4) and the weapon's shaft lies at y = 12.7 + 7 = 19.7, so
    // the hand closes around the grip.
    part(-59.8, 9.4, [&] { hand(cr, armour); });
    part(-69.65, 28.75, [&] { rideRig(cr, "boss_shield", 160, 46); });
    cairo_restore(cr);
}

// Picks the drawing from the subject's folder and file name. True means the subject was drawn;
// false means nothing was drawn and the name is not one of the squire's.
bool drawSquire(cairo_t* cr, const Subject& s) {
    static const char* armours[] = {"leather", "chainmail", "plate", "dragon", "obsidian"};
    for (const char* a : armours) {
        if (s.dir != std::string("art/player/") + a) continue;
        const std::string& n = s.stem;
        if (n == "head")
            squireHead(cr, s.w, s.h, a, "normal");
        else if (n == "headhurt")
            squireHead(cr, s.w, s.h, a, "hurt");
        else if (n == "headstare")
            squireHead(cr, s.w, s.h, a, "stare");
        else if (n == "headworried")
            squireHead(cr, s.w, s.h, a, "worried");
        else if (n == "body")
            body(cr, s, a);
        else if (n == "legs")
            legs(cr, a);
        else if (n == "leftarm")
            arm(cr, true, a);
        else if (n == "rightarm")
            arm(cr, false, a);
        else if (n == "lefthand" || n == "righthand")
            hand(cr, a);
        else if (n == "leftshoulder")
            shoulder(cr, true, a);
        else if (n == "rightshoulder")
            shoulder(cr, false, a);
        else
            return false;
        return true;
    }
    if (s.dir == "art/player/weapons") {
        std::string n = s.stem;
        // The length test keeps a file called just "_icon" from being cut down to an empty name.
        bool icon = n.size() > 5 && n.ends_with("_icon");
        if (icon) {
            n = n.substr(0, n.size() - 5);
            cairo_save(cr);
            // The origin moves to the centre first so that the rotation turns about it. With y
            // downwards, a negative angle turns anticlockwise, so the weapon points to the upper
            // right.
            cairo_translate(cr, s.w / 2, s.h / 2);
            cairo_rotate(cr, -M_PI / 4);
            // Sized so that what is drawn of the weapon spans the icon's diagonal.
            double reach = weaponReach(n), len = s.w * 1.22 / reach;
            // Starts half the drawn length before the origin, so the visible part is centred even
            // though the full length is not. For a sword in an icon 65 wide, len is 65 * 1.22 /
            // 0.66, about 120, and the visible part runs from -39.65 to 39.65.
            weapon(cr, n, -len * reach / 2, len - len * reach / 2, 0, s.w / 65);
            cairo_restore(cr);
        } else {
            // The shaft lies a fifth of the way down to leave room for heads that hang below it.
            // In an image 40 high, y is 8 and k is 1, so the axe's lowest points are at 38.
            weapon(cr, n, 1, s.w - 1, s.h * 0.2, s.h / 40);
        }
        return true;
    }
    if (s.dir == "art/player/shields") {
        if (s.stem.starts_with("icon_"))
            rideIcon(cr, s.stem, s.w, s.h);
        else
            rideRig(cr, s.stem, s.w, s.h);
        return true;
    }
    if (s.path == "art/player/player.png" || s.path == "art/player/player_2.png") {
        // These pictures show the whole figure in leather, sized to 95% of the smaller side.
        squireFigure(cr, s.w / 2, s.h * 0.55, std::min(s.w, s.h) * 0.95, "leather");
        return true;
    }
    if (s.path == "art/ui/squire_icon.png") {
        squireHead(cr, s.w, s.h, "leather", "normal");
        return true;
    }
    // Reached only when no folder or path above matched.
    return false;
}

}  // namespace assetgen
