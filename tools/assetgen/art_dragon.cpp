// The dragon climbing the shaft behind the squire: seen from above and in front, head up, wings
// spread from the shoulders, one claw reaching; and its head for icons and story panels.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace assetgen {

namespace {

const Colour kScale = hex(0xb52a22), kScaleDark = hex(0x6e1410), kBelly = hex(0xf0b85a),
             kHorn = hex(0xf3e6c4), kEye = hex(0xffd23a);

// Lays rows of open arcs over the box, each arc the lower half of a circle. With r = 9 the rows
// are 10.8 apart and the arcs 18 apart, every second row shifted by 9 to sit between its
// neighbours. Both loops step by r, so it must be above zero. Nothing is clipped here and arcs
// reach up to r past the box, so a caller that needs a clean edge sets a clip first.
void scales(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    for (double y = y0; y < y1; y += r * 1.2)
        for (double x = x0 + (int((y - y0) / (r * 1.2)) & 1) * r; x < x1; x += r * 2) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0.1, M_PI - 0.1);
            stroke(cr, withAlpha(kScaleDark, 0.55), r * 0.25);
        }
}

void body(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    // A tail curling away below, then the torso and its belly plates.
    cairo_new_path(cr);
    // The tail starts at 0.6 h while the torso reaches down to 0.74 h, so painting the torso
    // afterwards hides where the tail begins.
    cairo_move_to(cr, cx - 40, h * 0.6);
    cairo_curve_to(cr, cx - 50, h * 0.8, cx + 40, h * 0.85, cx + 20, h * 0.99);
    cairo_curve_to(cr, cx + 70, h * 0.88, cx + 30, h * 0.72, cx + 40, h * 0.6);
    cairo_close_path(cr);
    fillShaded(cr, kScale, kScaleDark, h * 0.6, h, 3);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.3, h * 0.08);
    cairo_curve_to(cr, cx - w * 0.52, h * 0.3, cx - w * 0.4, h * 0.68, cx, h * 0.74);
    cairo_curve_to(cr, cx + w * 0.4, h * 0.68, cx + w * 0.52, h * 0.3, cx + w * 0.3, h * 0.08);
    cairo_curve_to(cr, cx + w * 0.1, h * 0.02, cx - w * 0.1, h * 0.02, cx - w * 0.3, h * 0.08);
    cairo_close_path(cr);
    // The outline is kept so that it can be set again as the clip once the fill is done. The copy
    // belongs to this function and must be destroyed.
    cairo_path_t* torso = cairo_copy_path(cr);
    fillShaded(cr, lighter(kScale, 0.15), kScaleDark, 0, h * 0.74, 3);
    // A cairo clip can only be narrowed, so the save and restore pair is what lifts it again
    // before the belly and legs are drawn.
    cairo_save(cr);
    cairo_append_path(cr, torso);
    cairo_clip(cr);
    scales(cr, 0, 0, w, h, 9);
    cairo_restore(cr);
    cairo_path_destroy(torso);
    // Plates are 0.07 h tall on a step of 0.075 h, which leaves a thin gap between them. The half
    // width peaks between the third and fourth plates and tapers both ways: 0.14 w at i = 0, 0.164
    // w at i = 2 and 0.128 w at i = 6.
    for (int i = 0; i < 7; ++i) {
        double y = h * 0.12 + i * h * 0.075, hw = w * (0.17 - std::abs(i - 2.5) * 0.012);
        roundRect(cr, cx - hw, y, 2 * hw, h * 0.07, 8);
        fillShaded(cr, lighter(kBelly, 0.2), darker(kBelly, 0.15), y, y + h * 0.07, 2);
    }
    // Hind legs with claws.
    for (double side : {-1.0, 1.0}) {
        double x = cx + side * w * 0.36;
        ellipse(cr, x, h * 0.62, w * 0.1, h * 0.08);
        fillShaded(cr, kScale, kScaleDark, h * 0.54, h * 0.7, 3);
        // Claw roots stand 10 apart but their tips 12 apart, so the three toes splay slightly.
        for (int c = -1; c <= 1; ++c) {
            poly(cr,
                 {{x + c * 10 - 4, h * 0.68}, {x + c * 12, h * 0.73}, {x + c * 10 + 4, h * 0.68}});
            fillInk(cr, kHorn, 1.5);
        }
    }
}

void wing(cairo_t* cr, double w, double h) {
    // The shoulder is the top-right corner; fingers fan out to the left and down.
    Pt root{w - 6, 10};
    std::vector<Pt> tips{{8, 40}, {20, 150}, {70, 250}, {150, 305}, {240, 300}};
    // The tips are laid out for a 280 x 320 picture and stretched to the real size: in a 140 x 160
    // picture {70, 250} becomes {35, 125}. Line widths and finger claws keep their size in points.
    for (Pt& t : tips) t = Pt{t.x * w / 280, t.y * h / 320};
    cairo_new_path(cr);
    cairo_move_to(cr, root.x, root.y);
    cairo_line_to(cr, tips[0].x, tips[0].y);
    for (size_t i = 1; i < tips.size(); ++i) {
        Pt a = tips[i - 1], b = tips[i];
        // The middle of two neighbouring tips, pulled 18% of the way to the shoulder. Used for
        // both control points, it makes the membrane sag inwards between fingers. At 280 x 320,
        // tips {8, 40} and {20, 150} have their middle at {14, 95}, which moves to about {60.8,
        // 79.7}.
        Pt m{(a.x + b.x) / 2 + (root.x - (a.x + b.x) / 2) * 0.18,
             (a.y + b.y) / 2 + (root.y - (a.y + b.y) / 2) * 0.18};
        cairo_curve_to(cr, m.x, m.y, m.x, m.y, b.x, b.y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(root.x, root.y, 10, root.x, root.y, w * 1.1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.75, 0.22, 0.16, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.08, 0.08, 0.95);
    cairo_set_source(cr, g);
    // The path is preserved because the ink outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, kInk, 3);
    // Each finger is drawn twice, the 4 wide line over the 7 wide one, leaving 1.5 of ink on
    // either side. This comes after the membrane so that the fingers lie on top of it.
    for (Pt t : tips) {
        line(cr, root, t, kInk, 7);
        line(cr, root, t, hex(0x8a1c16), 4);
        poly(cr, {{t.x - 5, t.y - 3}, {t.x + 3, t.y + 10}, {t.x + 6, t.y - 2}});
        fillInk(cr, kHorn, 1.5);
    }
    // The shoulder joint covers the spot where all five fingers meet. Its centre is 14 from the
    // right edge and its radius is 14, so it just touches that edge.
    ellipse(cr, root.x - 8, root.y + 8, 14, 12);
    fillShaded(cr, kScale, kScaleDark, root.y - 4, root.y + 20, 3);
}

void arm(cairo_t* cr, double w, double h) {
    // An arm reaching up from the shoulder (bottom) to three talons (top).
    double cx = w / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 28, h - 4);
    cairo_curve_to(cr, cx - 34, h * 0.6, cx - 24, h * 0.35, cx - 18, h * 0.28);
    cairo_line_to(cr, cx + 18, h * 0.28);
    cairo_curve_to(cr, cx + 26, h * 0.4, cx + 34, h * 0.6, cx + 28, h - 4);
    cairo_close_path(cr);
    fillShaded(cr, lighter(kScale, 0.1), kScaleDark, h * 0.28, h, 3);
    scales(cr, cx - 24, h * 0.35, cx + 24, h - 8, 6);
    // The palm goes over the arm's flat top edge at 0.28 h, and the talons then go over the palm.
    ellipse(cr, cx, h * 0.27, 26, 20);
    fillShaded(cr, lighter(kScale, 0.15), kScale, h * 0.15, h * 0.4, 3);
    for (int c = -1; c <= 1; ++c) {
        double x = cx + c * 16;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 6, h * 0.22);
        // The tips stop 2 points below the top of the picture; the c terms lean the outer talons
        // away from the middle one.
        cairo_curve_to(cr, x - 6, h * 0.1, x + c * 4, h * 0.04, x + c * 6 + 2, 2);
        cairo_curve_to(cr, x + 4, h * 0.08, x + 6, h * 0.14, x + 6, h * 0.22);
        cairo_close_path(cr);
        fillShaded(cr, hex(0xffffff), kHorn, 0, h * 0.22, 2);
    }
}

// The random numbers are seeded from a fixed name, so the burst is not tied to the time or the
// subject. Of the 24 points, 15 degrees apart, even ones lie at 0.75 to 0.95 of the radius and odd
// ones at 0.35 to 0.45, which makes twelve uneven spikes.
void impact(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    glow(cr, cx, cy, r, hex(0xffd060, 0.9));
    std::vector<Pt> burst;
    Rng rng(hashName("impact"));
    for (int i = 0; i < 24; ++i) {
        double a = i * M_PI / 12,
               rr = (i & 1) ? r * rng.range(0.35, 0.45) : r * rng.range(0.75, 0.95);
        burst.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    poly(cr, burst);
    fill(cr, hex(0xff9a2a, 0.75));
    ellipse(cr, cx, cy, r * 0.35, r * 0.35);
    fill(cr, hex(0xfff4c0, 0.9));
}

}  // namespace

// The head is drawn in units of its own, with the origin between the eyes and the snout, and
// fitted by one scale for both axes so that it is never stretched: a 774 x 399 box gives min(2, 1)
// = 1. Parts are painted from back to front, so moving a block changes what covers what. Paired
// parts use side = -1 and 1 to mirror x.
void dragonHead(cairo_t* cr, double w, double h, double jaw, bool hurt) {
    // Seen from the front, looking up the shaft: horns at the top, the snout low, the jaws
    // parting downwards.
    double s = std::min(w / 387, h / 399), cx = w / 2, cy = h * 0.42;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    for (double side : {-1.0, 1.0}) {  // horns
        cairo_new_path(cr);
        cairo_move_to(cr, side * 60, -90);
        cairo_curve_to(cr, side * 110, -150, side * 150, -170, side * 175, -165);
        cairo_curve_to(cr, side * 140, -140, side * 120, -100, side * 105, -55);
        cairo_close_path(cr);
        fillShaded(cr, hex(0xfff8e6), hex(0xc8b48a), -170, -55, 4);
        poly(cr, {{side * 125, -30}, {side * 185, -55}, {side * 135, 10}});  // frills
        fillInk(cr, kScaleDark, 3);
    }
    // How far the chin drops: jaw 0.25 gives 23.75, moving the lowest point of the jaw from 155 to
    // 178.75. Mouth, tongue and teeth use the same offset and so travel with it.
    double open = 95 * jaw;
    // The lower jaw, drawn first so the head covers its root.
    cairo_new_path(cr);
    cairo_move_to(cr, -85, 40);
    cairo_curve_to(cr, -90, 100 + open, -40, 150 + open, 0, 155 + open);
    cairo_curve_to(cr, 40, 150 + open, 90, 100 + open, 85, 40);
    cairo_close_path(cr);
    fillShaded(cr, kScale, kScaleDark, 40, 155 + open, 4);
    // This test and the one for the closed grin split at the same 0.05, so exactly one of the two
    // mouths is drawn. Change them together.
    if (jaw > 0.05) {  // the mouth: dark, a tongue, teeth on both jaws
        cairo_new_path(cr);
        cairo_move_to(cr, -72, 60);
        cairo_curve_to(cr, -70, 90 + open, -30, 125 + open, 0, 128 + open);
        cairo_curve_to(cr, 30, 125 + open, 70, 90 + open, 72, 60);
        cairo_close_path(cr);
        fill(cr, hex(0x3a0808));
        glow(cr, 0, 80 + open * 0.6, 40 + open * 0.6, hex(0xff8a2a, 0.7));
        ellipse(cr, 0, 105 + open * 0.9, 30, 14 + open * 0.1);
        fillInk(cr, hex(0xd8505a), 2.5);
        // The teeth follow the curve of the jaw: the middle one stands at 118 + open, the
        // outermost pair 27 higher.
        for (int i = -3; i <= 3; ++i) {
            double x = i * 20, yb = 118 + open - std::abs(i) * 9;
            poly(cr, {{x - 7, yb + 6}, {x, yb - 16}, {x + 7, yb + 6}});
            fillInk(cr, Colour{1, 1, 1, 1}, 1.5);
        }
    }
    // The head and snout.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -120);
    cairo_curve_to(cr, 90, -120, 130, -60, 120, 0);
    cairo_curve_to(cr, 112, 40, 90, 60, 70, 70);
    cairo_curve_to(cr, 40, 85, -40, 85, -70, 70);
    cairo_curve_to(cr, -90, 60, -112, 40, -120, 0);
    cairo_curve_to(cr, -130, -60, -90, -120, 0, -120);
    cairo_close_path(cr);
    cairo_path_t* head = cairo_copy_path(cr);
    fillShaded(cr, lighter(kScale, 0.2), kScaleDark, -120, 85, 4);
    cairo_save(cr);
    cairo_append_path(cr, head);
    cairo_clip(cr);
    // The scales end at y = -30, leaving the lower face smooth around the muzzle.
    scales(cr, -130, -120, 130, -30, 12);
    cairo_restore(cr);
    cairo_path_destroy(head);
    // Spikes down the brow.
    for (double i = 0; i < 3; ++i) {
        poly(cr, {{-12, -118 + i * 22}, {0, -150 + i * 22}, {12, -118 + i * 22}});
        fillInk(cr, kHorn, 3);
    }
    // The muzzle, long and ridged, its nostrils flared slits.
    cairo_new_path(cr);
    cairo_move_to(cr, -50, -10);
    cairo_curve_to(cr, -58, 30, -48, 70, -28, 82);
    cairo_curve_to(cr, -12, 90, 12, 90, 28, 82);
    cairo_curve_to(cr, 48, 70, 58, 30, 50, -10);
    cairo_curve_to(cr, 25, -20, -25, -20, -50, -10);
    cairo_close_path(cr);
    fillShaded(cr, lighter(kScale, 0.12), darker(kScale, 0.15), -15, 88, 3);
    for (double y : {10.0, 28.0}) line(cr, {-26, y}, {26, y}, withAlpha(kScaleDark, 0.6), 3);
    for (double side : {-1.0, 1.0}) {
        // Saved for each nostril, since otherwise the second would inherit the shift and tilt of
        // the first.
        cairo_save(cr);
        cairo_translate(cr, side * 22, 62);
        cairo_rotate(cr, side * 0.5);
        ellipse(cr, 0, 0, 5, 11);
        fill(cr, hex(0x2a0606));
        cairo_restore(cr);
        glow(cr, side * 26, 50, 14, Colour{0.8, 0.8, 0.8, 0.35});
    }
    if (jaw <= 0.05) {  // closed: a grin of fangs over the lip
        for (double side : {-1.0, 1.0}) {
            poly(cr, {{side * 50, 68}, {side * 42, 92}, {side * 36, 70}});
            fillInk(cr, Colour{1, 1, 1, 1}, 2);
        }
    }
    // Eyes: angry slits, or screwed shut when hurt.
    for (double side : {-1.0, 1.0}) {
        double ex = side * 58, ey = -40;
        // A hurt eye is one bent stroke whose point faces outwards. The continue skips the
        // eyeball, pupil and brow.
        if (hurt) {
            poly(cr, {{ex - side * 26, ey - 14}, {ex + side * 16, ey}, {ex - side * 26, ey + 12}},
                 false);
            stroke(cr, kInk, 7);
            continue;
        }
        cairo_new_path(cr);
        cairo_move_to(cr, ex - side * 30, ey - 10);
        cairo_curve_to(cr, ex - side * 10, ey - 24, ex + side * 20, ey - 16, ex + side * 30,
                       ey - 2);
        cairo_curve_to(cr, ex + side * 10, ey + 18, ex - side * 20, ey + 14, ex - side * 30,
                       ey - 10);
        cairo_close_path(cr);
        fillInk(cr, kEye, 3.5);
        ellipse(cr, ex + side * 3, ey, 5, 13);
        fill(cr, kInk);
        line(cr, {ex - side * 36, ey - 22}, {ex + side * 26, ey - 10}, kInk, 8);  // brow
    }
    cairo_restore(cr);
}

// Returns true only if something was painted. An unknown stem inside art/dragon is refused as
// well, so a new dragon picture needs a branch here.
bool drawDragon(cairo_t* cr, const Subject& s) {
    if (s.dir == "art/dragon") {
        if (s.stem == "dragon_body")
            body(cr, s.w, s.h);
        else if (s.stem == "dragon_wing")
            wing(cr, s.w, s.h);
        else if (s.stem == "dragon_arm")
            arm(cr, s.w, s.h);
        else if (s.stem == "dragon_head_idle")
            dragonHead(cr, s.w, s.h, 0, false);
        else if (s.stem == "dragon_head_hurt")
            dragonHead(cr, s.w, s.h, 0.25, true);
        else if (s.stem == "dragon_impact")
            impact(cr, s.w, s.h);
        else
            return false;
        return true;
    }
    if (s.path == "art/ui/dragon_icon.png" || s.path == "art/ui/dragon_hurt_icon.png") {
        // The height passed on is 5% larger than the picture, which sets the head a little lower
        // and, where height limits the scale, makes it a little bigger. The jaw stays shut in both
        // icons, unlike the hurt head above, which opens to 0.25.
        dragonHead(cr, s.w, s.h * 1.05, 0, s.has("hurt"));
        return true;
    }
    return false;
}

}  // namespace assetgen
