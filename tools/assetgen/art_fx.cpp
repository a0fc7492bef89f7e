// Effects, hazards, pickups and the sprite sheets' frames. Effects the game tints (auras, the
// push, the rune glow) are drawn in white, soft and see-through, so that the tint shows and the
// squire stays visible through them.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace assetgen {

namespace {

const Colour kWhite{1, 1, 1, 1}, kSteel = hex(0xb8c2cc), kIron = hex(0x5a626c);

// Angle of step i when a full turn is split into n parts: tau(3, 12) is a quarter turn. i = n
// gives the whole turn, which loops can use to come back to their start. A count of zero or less
// gives 0 instead of a division by zero.
double tau(int i, int n) {
    return n > 0 ? 2 * M_PI * i / n : 0;
}

// Opacity climbs from nothing at r - width to its peak at r and falls to nothing at r + width, so
// r = 38 with width 10 covers 28 to 48. Inside the inner circle the gradient carries on its first
// stop, which is clear. If width exceeds r, the inner radius is held at 0 and the peak moves
// outwards: r = 10 with width 14 peaks at 12.
void softRing(cairo_t* cr, double cx, double cy, double r, double width, Colour c) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx, cy, std::max(0.0, r - width), cx, cy, r + width);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r + width, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Draws the spokes, then the threads across them, all through one point function so that both bend
// alike. The square web has 8 spokes so that one runs to each corner. The active sheets pass
// quiver as 1 - t, so the shaking dies down over the frames; the resting ones pass 0 and hold
// still.
void web(cairo_t* cr, double w, double h, bool round, double quiver, double phase) {
    double cx = w / 2, cy = h / 2, R = std::min(w, h) * 0.48;
    int spokes = round ? 12 : 8;
    Colour silk{0.95, 0.95, 1, 0.9};
    // A point of the web at angle a on the thread of radius r (a square web's threads are
    // squares), pushed in and out while the web quivers.
    auto at = [&](double a, double r) {
        if (!round)
            r = std::min(r / std::max(std::abs(std::cos(a)), std::abs(std::sin(a))), R * 1.4);
        // The shift is at most 6% of the radius, so the centre stays put and the rim moves most.
        // The factor 3 gives three bulges around the web, and a whole turn meets its own start
        // without a break.
        double d = quiver * std::sin(a * 3 + phase) * r * 0.06;
        return Pt{cx + std::cos(a) * (r + d), cy + std::sin(a) * (r + d)};
    };
    for (int k = 0; k < spokes; ++k)
        line(cr, {cx, cy}, at(tau(k, spokes), R), silk, std::max(1.0, R * 0.02));
    // Seven threads, at 0.15 R to 0.99 R in steps of 0.14 R.
    for (double r = R * 0.15; r <= R; r += R * 0.14) {
        cairo_new_path(cr);
        Pt first = at(0, r);
        cairo_move_to(cr, first.x, first.y);
        // Runs up to and including the last spoke, whose angle is a full turn, so the final piece
        // joins the first point.
        for (int k = 1; k <= spokes; ++k) {
            Pt a = at(tau(k - 1, spokes), r), b = at(tau(k, spokes), r);
            // The middle of each piece is drawn 8% towards the centre, making the thread sag
            // between spokes.
            Pt mid{(a.x + b.x) / 2 + (cx - (a.x + b.x) / 2) * 0.08,
                   (a.y + b.y) / 2 + (cy - (a.y + b.y) / 2) * 0.08};
            cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, b.x, b.y);
        }
        stroke(cr, silk, std::max(0.8, R * 0.015));
    }
    if (!round) {  // the square web's frame of rope
        roundRect(cr, 2, 2, w - 4, h - 4, 4);
        stroke(cr, withAlpha(hex(0xd8d0c0), 0.9), 3);
    }
}

// The sheet passes its loop position from 0 to 1 as sparkle and a separate offset in points as
// bob. The whole flask hangs on cy, so bob moves every part together.
void potion(cairo_t* cr, double w, double h, double bob, double sparkle) {
    double cx = w / 2, cy = h * 0.6 + bob;
    double r = std::min(w, h) * 0.3;
    glow(cr, cx, cy, r * 1.7, hex(0x60c0ff, 0.35 + 0.15 * sparkle));
    roundRect(cr, cx - r * 0.3, cy - r * 1.6, r * 0.6, r * 0.8, 2);
    fillInk(cr, hex(0xdff4ff, 0.85), 1.5);
    roundRect(cr, cx - r * 0.38, cy - r * 1.85, r * 0.76, r * 0.35, 2);
    fillInk(cr, hex(0x8a5a30), 1.5);
    ellipse(cr, cx, cy, r, r);
    fillInk(cr, hex(0xdff4ff, 0.7), 1.8);
    // The liquid is a plain rectangle cut to a circle one point smaller than the flask. Its
    // surface lies 0.2 r above the centre, so the flask is a little over half full, and it rises
    // and falls by 1.5 points once per loop. The clip must be lifted before the highlight and the
    // sparkles outside the glass.
    cairo_save(cr);
    ellipse(cr, cx, cy, r - 1, r - 1);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy - r * 0.2 + std::sin(sparkle * 6.28) * 1.5, 2 * r, 2 * r);
    fillShaded(cr, hex(0x6ae0ff), hex(0x1a60d0), cy - r, cy + r, 0);
    cairo_restore(cr);
    ellipse(cr, cx - r * 0.4, cy - r * 0.35, r * 0.2, r * 0.28);
    fill(cr, Colour{1, 1, 1, 0.7});
    double sa = sparkle * 2 * M_PI;
    // Three sparkles, 2.1 radians or about a third of a turn apart. They circle once per loop
    // while their distance swings twice, both whole numbers, so they end where they began.
    for (int i = 0; i < 3; ++i) {
        double a = sa + i * 2.1, sr = r * (1.25 + 0.1 * std::sin(sa * 2 + i));
        Pt p{cx + std::cos(a) * sr, cy + std::sin(a) * sr * 0.8};
        line(cr, {p.x - 3, p.y}, {p.x + 3, p.y}, kWhite, 1.2);
        line(cr, {p.x, p.y - 3}, {p.x, p.y + 3}, kWhite, 1.2);
    }
}

// Takes no frame, so every frame of the broken sheet shows the same shards. The puddle is painted
// after the glass and lies over its lower edge.
void brokenPotion(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h * 0.65, r = std::min(w, h) * 0.3;
    poly(cr, {{cx - r, cy},
              {cx - r * 0.6, cy - r * 0.6},
              {cx - r * 0.2, cy - r * 0.1},
              {cx + r * 0.2, cy - r * 0.7},
              {cx + r * 0.5, cy - r * 0.2},
              {cx + r, cy - r * 0.5},
              {cx + r * 0.9, cy + r * 0.6},
              {cx - r * 0.9, cy + r * 0.6}});
    fillInk(cr, hex(0xdff4ff, 0.6), 1.5);
    ellipse(cr, cx, cy + r * 0.55, r * 1.3, r * 0.25);
    fill(cr, hex(0x4ac0ff, 0.7));
}

void crossbowPipe(cairo_t* cr, double w, double h, int frame, int count) {
    // A bolt-launching barrel: at rest at the first and last frames, kicking back on the shot.
    double t = double(frame) / std::max(1, count - 1);
    // The kick is over in the first third of the sheet. With 13 frames, frame 2 has t = 1/6 and
    // the full 5 points; from frame 4 on it is back to rest, since min holds the sine at half a
    // turn.
    double kick = frame == 0 || frame == count - 1 ? 0 : std::sin(std::min(1.0, t * 3) * M_PI) * 5;
    // The bolt is gone while t is between 0.2 and 0.75. With 13 frames that is frames 3 to 9, and
    // the muzzle flash below shows in frames 2 to 5.
    bool loaded = t < 0.2 || t > 0.75;
    // The kick is added to the left edge and taken off the width, so the right end stays at w - 9
    // under the muzzle block.
    roundRect(cr, 1 + kick, 2, w - 10 - kick, h - 4, 3);
    fillShaded(cr, hex(0x9a6a3a), hex(0x5a3a1e), 0, h, 1.5);
    roundRect(cr, w - 12, 1, 11, h - 2, 2);
    fillShaded(cr, kSteel, kIron, 0, h, 1.5);
    if (loaded) {
        poly(cr, {{w - 4, h / 2 - 2.5}, {w, h / 2}, {w - 4, h / 2 + 2.5}});
        fillInk(cr, kSteel, 0.8);
    }
    if (t > 0.15 && t < 0.45) glow(cr, w - 3, h / 2, 7, hex(0xfff0a0, 0.7));
}

// The generator is seeded alike for every frame, so each drop gets the same column and starting
// phase and only t moves it along. Drawing another random number inside the loop would rearrange
// the later drops. t stops short of 1, so the last frame leads back into the first; count must be
// above zero.
void splash(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    Rng rng(77);
    for (int i = 0; i < 9; ++i) {
        double phase = std::fmod(t + rng.next(), 1.0), x = w * rng.range(0.1, 0.9);
        // Half a sine wave: a drop leaves the surface, peaks 0.8 h higher at phase 0.5 and lands
        // again at phase 1. Start and end share one height, which hides the wrap.
        double y = h - 2 - std::sin(phase * M_PI) * h * 0.8, r = 1.2 + 1.5 * (1 - phase);
        ellipse(cr, x, y, r, r);
        fill(cr, hex(0xdff4ff, 0.9 * (1 - phase * 0.5)));
    }
    ellipse(cr, w / 2, h - 2, w * 0.45, 2);
    fill(cr, hex(0xbfe8ff, 0.7));
}

// A fire column for the mana bar, drawn in magic blue; the bar shows only its filled part.
void manaFire(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    cairo_rectangle(cr, 0, 0, w, h);
    fillShaded(cr, hex(0x3ad0ff, 0.95), hex(0x1a40c0, 0.95), 0, h, 0);
    // Six faint tongues climb the column and start again at the bottom. Steps of 0.37 spread their
    // heights, so they don't rise in a row.
    for (int i = 0; i < 6; ++i) {
        double x = w * (0.1 + i * 0.16), ph = std::fmod(t + i * 0.37, 1.0);
        flame(cr, x, h - ph * h, w * 0.35, h * 0.12, ph, 0.45);
    }
    // The burning crest: the feet bob between 6 and 14 points below the top edge, so tongues about
    // 16 high lick up to that edge or beyond it.
    for (int i = 0; i < 4; ++i) {
        double x = w * (0.2 + i * 0.2);
        flame(cr, x, 10 + 4 * std::sin((t + i * 0.25) * 2 * M_PI), w * 0.35, 16, t + i * 0.2, 0.8);
    }
}

// Each bubble takes three random numbers in a fixed order from a seed shared by all frames, so it
// keeps its column, offset and size. It climbs from 0.9 h to 0.1 h and shrinks towards half of its
// random extra size on the way.
void bubbles(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    Rng rng(9);
    for (int i = 0; i < 6; ++i) {
        double ph = std::fmod(t + rng.next(), 1.0), x = w * rng.range(0.15, 0.85);
        double y = h * (0.9 - ph * 0.8), r = 1.5 + rng.next() * 2.5 * (1 - ph * 0.5);
        ellipse(cr, x, y, r, r);
        stroke(cr, Colour{0.85, 0.97, 1, 0.9}, 1);
    }
}

// A pulse from 0 to 1 swells the ring from 92% to 100% of its size and brightens the inner glow.
// The six motes are evenly spaced, so turning them by a sixth of a circle gives the same picture;
// the idle sheet turns just that far per loop and still closes without a jump.
void aura(cairo_t* cr, double w, double h, double pulse, double spin) {
    double cx = w / 2, cy = h / 2, R = std::min(w, h) * 0.42 * (0.92 + 0.08 * pulse);
    glow(cr, cx, cy, R * 1.15, Colour{1, 1, 1, 0.22 + 0.1 * pulse});
    softRing(cr, cx, cy, R, R * 0.12, Colour{1, 1, 1, 0.55});
    for (int i = 0; i < 6; ++i) {
        double a = spin + tau(i, 6);
        Pt p{cx + std::cos(a) * R, cy + std::sin(a) * R};
        glow(cr, p.x, p.y, R * 0.14, Colour{1, 1, 1, 0.8});
    }
}

void push(cairo_t* cr, double w, double h, int frame, int count) {
    // Gusts streaming up from the finger's side, drawn as curls of wind.
    double t = double(frame) / count, cx = w / 2;
    // The four curls are a quarter of the loop apart. Each fades as it climbs and is clear by the
    // time it wraps back to the bottom.
    for (int i = 0; i < 4; ++i) {
        double ph = std::fmod(t + i * 0.25, 1.0), y = h * (0.95 - ph * 0.8), a = 1 - ph;
        double x = cx + (i - 1.5) * w * 0.14;
        cairo_new_path(cr);
        cairo_move_to(cr, x - w * 0.2, y + h * 0.12);
        cairo_curve_to(cr, x - w * 0.05, y, x + w * 0.12, y, x + w * 0.08, y - h * 0.08);
        cairo_curve_to(cr, x + w * 0.04, y - h * 0.12, x - w * 0.02, y - h * 0.08, x, y - h * 0.04);
        stroke(cr, Colour{1, 1, 1, 0.75 * a}, 3.5);
    }
    glow(cr, cx, h * 0.85, w * 0.35, Colour{1, 1, 1, 0.25});
}

// Here t is an angle, one full turn over the sheet, so the wave returns to its start. The outline
// goes along the upper edge to the right and back along the lower edge to the left. Both edges use
// the same sine, 8 above and 8 below the middle, so the cloth stays 16 thick while it ripples.
void carpet(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count * 2 * M_PI, cy = h * 0.55;
    cairo_new_path(cr);
    int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        double x = 4 + (w - 8) * i / steps, y = cy - 8 + std::sin(t + i * 0.6) * 4;
        (i ? cairo_line_to : cairo_move_to)(cr, x, y);
    }
    for (int i = steps; i >= 0; --i) {
        double x = 4 + (w - 8) * i / steps, y = cy + 8 + std::sin(t + i * 0.6) * 4;
        cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillShaded(cr, hex(0x9a3eae), hex(0x5a1e6e), cy - 12, cy + 12, 2);
    // The spots sit at the odd steps, eight in all, and follow the same wave as the edges, so they
    // seem woven into the cloth.
    for (int i = 1; i < steps; i += 2) {
        double x = 4 + (w - 8) * i / steps, y = cy + std::sin(t + i * 0.6) * 4;
        ellipse(cr, x, y, 3, 2);
        fill(cr, hex(0xe8c24a));
    }
}

// The seed depends only on n, so every frame sees the same sparkles in the same order. The ring
// turns once and each sparkle swells and fades twice per loop; both are whole numbers, which keeps
// the loop seamless. The arms are 2 to 5 points long.
void sparkles(cairo_t* cr, double w, double h, int frame, int count, Colour c, int n) {
    double t = double(frame) / count;
    Rng rng(uint32_t(n * 131));
    glow(cr, w / 2, h / 2, std::min(w, h) * (0.35 + 0.08 * std::sin(t * 2 * M_PI)),
         withAlpha(c, 0.6));
    for (int i = 0; i < n; ++i) {
        double a = rng.next() * 2 * M_PI + t * 2 * M_PI, r = std::min(w, h) * rng.range(0.15, 0.45);
        double life = std::fmod(t * 2 + rng.next(), 1.0);
        Pt p{w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r};
        double s = 2 + 3 * std::sin(life * M_PI);
        line(cr, {p.x - s, p.y}, {p.x + s, p.y}, withAlpha(lighter(c, 0.5), 0.9), 1.3);
        line(cr, {p.x, p.y - s}, {p.x, p.y + s}, withAlpha(lighter(c, 0.5), 0.9), 1.3);
    }
}

void lightning(cairo_t* cr, double w, double h, int frame) {
    // Seeded by the frame number, so the bolts jump to new places in each frame, yet a given frame
    // comes out the same on every run.
    Rng rng(uint32_t(frame * 977 + 5));
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.45, hex(0x5ad8ff, 0.5));
    for (int b = 0; b < 3; ++b) {
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2, h / 2);
        double a = rng.next() * 2 * M_PI;
        // Four joints at 0.12 to 0.48 of the smaller side. The sine and the cosine each take their
        // own jitter of up to half a radian, so a joint strays in distance as well as in
        // direction.
        for (int k = 1; k <= 4; ++k) {
            double r = std::min(w, h) * 0.12 * k;
            cairo_line_to(cr, w / 2 + std::cos(a + rng.range(-0.5, 0.5)) * r,
                          h / 2 + std::sin(a + rng.range(-0.5, 0.5)) * r);
        }
        stroke(cr, hex(0xe0faff, 0.95), 1.4);
    }
}

// Three wisps a third of a turn apart go once around an oval per loop. The eyes are offset from
// the body's centre without turning, so the faces stay upright all the way round.
void wisps(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count * 2 * M_PI;
    glow(cr, w / 2, h / 2, std::min(w, h) * 0.45, hex(0x7cf0c0, 0.45));
    for (int i = 0; i < 3; ++i) {
        double a = t + tau(i, 3);
        Pt p{w / 2 + std::cos(a) * w * 0.3, h / 2 + std::sin(a) * h * 0.3};
        ellipse(cr, p.x, p.y, 5, 7);
        fill(cr, hex(0xc0ffe8, 0.7));
        ellipse(cr, p.x - 1.5, p.y - 1, 1, 1.3);
        fill(cr, hex(0x1a4a3a));
        ellipse(cr, p.x + 1.5, p.y - 1, 1, 1.3);
        fill(cr, hex(0x1a4a3a));
    }
}

void smoke(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    for (int i = 0; i < 4; ++i) {
        // Puffs start a quarter of the loop apart. Each grows from 0.2 w to 0.5 w in radius as it
        // rises and thins to nothing, so its return to the bottom isn't seen at the top.
        double ph = std::fmod(t + i * 0.25, 1.0), y = h * (0.9 - ph * 0.8);
        double r = w * (0.2 + ph * 0.3), x = w / 2 + std::sin(ph * 5 + i) * w * 0.15;
        ellipse(cr, x, y, r, r);
        fill(cr, Colour{0.75, 0.72, 0.72, 0.6 * (1 - ph)});
    }
}

void burningHead(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    glow(cr, w / 2, h * 0.6, std::min(w, h) * 0.55, hex(0xff8a2a, 0.5));
    // Flame heights swing between 0.35 h and 0.75 h, each 0.3 of a loop after its neighbour. The
    // phase given to the flame may pass 1, which it accepts.
    for (int i = 0; i < 5; ++i) {
        double x = w * (0.15 + i * 0.175);
        flame(cr, x, h * 0.75, w * 0.3, h * (0.55 + 0.2 * std::sin((t + i * 0.3) * 2 * M_PI)),
              t + i * 0.2, 0.9);
    }
}

void burningBody(cairo_t* cr, double w, double h, int frame, int count) {
    double t = double(frame) / count;
    for (int i = 0; i < 6; ++i) {
        // The remainder runs 0, 1, 2, 0, 1, 2, which sets the feet at 0.6, 0.75 and 0.9 of the
        // height in turn, so the fire covers the body instead of standing in one row.
        double x = w * (0.12 + i * 0.15), base = h * (0.6 + 0.3 * ((i * 7) % 3) / 2);
        flame(cr, x, base, w * 0.26, h * (0.35 + 0.15 * std::sin((t + i * 0.37) * 2 * M_PI)),
              t + i * 0.17, 0.85);
    }
}

// The tall form has seven streaks from 0.08 h to 0.86 h, the other four from 0.2 h to 0.8 h. Each
// streak curls back at its right end, and the control point at 0.98 w keeps that curl within the
// picture's width.
void gust(cairo_t* cr, double w, double h, bool tall) {
    for (int i = 0; i < (tall ? 7 : 4); ++i) {
        double y = tall ? h * (0.08 + i * 0.13) : h * (0.2 + i * 0.2), x0 = w * 0.1, x1 = w * 0.9;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, w * 0.4, y - h * 0.04, w * 0.6, y + h * 0.04, x1, y);
        cairo_curve_to(cr, x1 + w * 0.08, y - h * 0.02, x1, y - h * (tall ? 0.02 : 0.08),
                       x1 - w * 0.1, y - h * (tall ? 0.01 : 0.05));
        stroke(cr, Colour{0.85, 0.95, 1, 0.7}, tall ? 4 : 5);
    }
    if (tall)  // leaves caught in the garden's draught
        for (int i = 0; i < 6; ++i) {
            ellipse(cr, w * (0.2 + (i % 3) * 0.3), h * (0.12 + i * 0.15), 6, 3);
            fillInk(cr, hex(0x6ab040, 0.85), 1);
        }
}

void waterfall(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.08, 0, w * 0.84, h);
    // The gradient runs across the fall and not down it. Any change along y would show as a seam
    // where copies are stacked.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.8, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 0.8, 0.95, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.8, 1, 0.5);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 7; ++i) {  // streaks, running the whole height so the fall tiles
        double x = w * (0.15 + i * 0.11);
        line(cr, {x, 0}, {x, h}, Colour{1, 1, 1, 0.35}, 2);
    }
}

void magnet(cairo_t* cr, double w, double h, bool broken) {
    double cx = w / 2, cy = h * 0.45, r = std::min(w, h) * 0.32;
    cairo_new_path(cr);
    // From pi to two pi is the upper half of the circle here, as y points down. The ink arc goes
    // first and 0.17 r wider than the red one, leaving an outline of 0.085 r on each side.
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    stroke(cr, kInk, r * 0.62);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    stroke(cr, hex(0xd8342c), r * 0.45);
    for (double side : {-1.0, 1.0}) {
        double x = cx + side * r;
        // A broken magnet loses its right leg; the shard drawn below stands in for it.
        if (broken && side > 0) continue;
        roundRect(cr, x - r * 0.25, cy, r * 0.5, r * 0.8, 2);
        fillInk(cr, hex(0xd8342c), 2);
        roundRect(cr, x - r * 0.25, cy + r * 0.55, r * 0.5, r * 0.35, 2);
        fillInk(cr, kSteel, 2);
    }
    if (broken) {
        poly(cr, {{cx + r * 0.8, cy + r * 1.2},
                  {cx + r * 1.2, cy + r * 0.9},
                  {cx + r * 1.3, cy + r * 1.3}});
        fillInk(cr, hex(0xd8342c), 1.5);
    }
}

// The broken cannon is the whole one with a crack stroked from the top of the picture to the
// bottom, so changes to the barrel show in both.
void cannon(cairo_t* cr, double w, double h, bool broken) {
    roundRect(cr, 4, h * 0.2, w * 0.8, h * 0.6, h * 0.25);
    fillShaded(cr, hex(0x5a626c), hex(0x22262c), h * 0.2, h * 0.8, 2.5);
    roundRect(cr, w * 0.78, h * 0.14, w * 0.18, h * 0.72, 4);
    fillShaded(cr, hex(0x6a727c), hex(0x2a2e34), 0, h, 2.5);
    for (double x : {w * 0.25, w * 0.5}) line(cr, {x, h * 0.22}, {x, h * 0.78}, hex(0xc8a040), 3);
    if (broken) {
        poly(cr, {{w * 0.4, 0}, {w * 0.5, h * 0.5}, {w * 0.44, h}}, false);
        stroke(cr, kInk, 3);
    }
}

void axeHead(cairo_t* cr, double w, double h) {
    double cx = w / 2;
    // The haft comes first and ends at 0.55 h. The blade's upper edge lies at about 0.46 h in the
    // middle, so the blade covers the end of the haft.
    line(cr, {cx, 0}, {cx, h * 0.55}, kInk, 9);
    line(cr, {cx, 0}, {cx, h * 0.55}, hex(0x7a4a22), 6);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.45, h * 0.35);
    cairo_curve_to(cr, cx - w * 0.3, h * 0.95, cx + w * 0.3, h * 0.95, cx + w * 0.45, h * 0.35);
    cairo_curve_to(cr, cx + w * 0.2, h * 0.5, cx - w * 0.2, h * 0.5, cx - w * 0.45, h * 0.35);
    cairo_close_path(cr);
    fillShaded(cr, hex(0xf0f4f8), hex(0x7a8591), h * 0.35, h * 0.9, 3);
}

void flamethrower(cairo_t* cr, double w, double h, bool broken) {
    roundRect(cr, 2, h * 0.2, w * 0.6, h * 0.6, 6);
    fillShaded(cr, hex(0xb8742a), hex(0x6a3a10), 0, h, 2.5);
    poly(cr, {{w * 0.6, h * 0.32}, {w - 2, h * 0.15}, {w - 2, h * 0.85}, {w * 0.6, h * 0.68}});
    fillShaded(cr, kSteel, kIron, 0, h, 2.5);
    // The pilot glow is drawn only on the whole one, so the broken one differs by the crack and by
    // having gone out.
    if (broken) {
        poly(cr, {{w * 0.3, h * 0.2}, {w * 0.36, h * 0.5}, {w * 0.28, h * 0.8}}, false);
        stroke(cr, kInk, 2.5);
    } else {
        glow(cr, w * 0.3, h / 2, h * 0.25, hex(0xff8a2a, 0.8));
    }
}

// The shaft stretches with w, but the head and the feathers keep their lengths of 11 and 8 points,
// so a longer picture only lengthens the shaft.
void arrow(cairo_t* cr, double w, double h, bool hit) {
    double y = h / 2;
    line(cr, {4, y}, {w - 10, y}, kInk, 3);
    line(cr, {4, y}, {w - 10, y}, hex(0x9a6a3a), 1.8);
    poly(cr, {{w - 12, y - h * 0.4}, {w - 1, y}, {w - 12, y + h * 0.4}});
    fillInk(cr, kSteel, 1);
    poly(cr, {{2, y - h * 0.45}, {10, y}, {2, y + h * 0.45}});
    fillInk(cr, hex(0xe8e0d0), 0.8);
    if (hit) {
        poly(cr, {{w * 0.4, y - 2}, {w * 0.5, y + 3}}, false);
        stroke(cr, kInk, 1.5);
    }
}

void explosion(cairo_t* cr, double w, double h, Colour c) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.48;
    glow(cr, cx, cy, r, withAlpha(c, 0.8));
    // A fixed seed gives every explosion the same arrangement of puffs. Colour c tints only the
    // outer glow, and the size comes from the box.
    Rng rng(hashName("boom"));
    for (int i = 0; i < 7; ++i) {
        double a = rng.next() * 2 * M_PI, d = r * rng.range(0.1, 0.45);
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.3, r * 0.3);
        fill(cr, Colour{1, 0.85, 0.45, 0.55});
    }
    ellipse(cr, cx, cy, r * 0.28, r * 0.28);
    fill(cr, Colour{1, 1, 0.85, 0.9});
}

}  // namespace

// Paints three tongues from one foot, the largest and reddest first so that the brighter ones stay
// on top. t enters only through sines that repeat after 1, so callers may pass values above 1. The
// tip can rise 12% above h, and the rounded foot hangs below base by 0.3 of the half width: 3
// points for w = 20. alpha multiplies each tongue's own opacity.
void flame(cairo_t* cr, double cx, double base, double w, double h, double t, double alpha) {
    // The tip sways once per loop by up to 0.18 w, while the height swings twice between 0.88 and
    // 1.12.
    double sway = std::sin(t * 2 * M_PI) * w * 0.18, lick = 1 + 0.12 * std::sin(t * 4 * M_PI + 1);
    auto tongue = [&](double scale, Colour c) {
        double hw = w / 2 * scale, hh = h * scale * lick;
        cairo_new_path(cr);
        cairo_move_to(cr, cx - hw, base);
        cairo_curve_to(cr, cx - hw * 1.1, base - hh * 0.5, cx + sway - hw * 0.2, base - hh * 0.7,
                       cx + sway, base - hh);
        cairo_curve_to(cr, cx + sway + hw * 0.3, base - hh * 0.6, cx + hw * 1.1, base - hh * 0.45,
                       cx + hw, base);
        cairo_curve_to(cr, cx + hw * 0.5, base + hw * 0.4, cx - hw * 0.5, base + hw * 0.4, cx - hw,
                       base);
        cairo_close_path(cr);
        fill(cr, withAlpha(c, c.a * alpha));
    };
    tongue(1, hex(0xe8401a, 0.9));
    tongue(0.7, hex(0xff9a2a, 0.95));
    tongue(0.4, hex(0xfff0a0, 1));
}

// k scales line widths and the facial features but not the layout, which follows w and h. The
// prisoner is painted before the bars so that they cross in front.
void cage(cairo_t* cr, double w, double h, bool full, double k) {
    double cx = w / 2, top = h * 0.12, bottom = h * 0.92, hw = w * 0.4;
    if (full) {  // a prisoner: a small peasant holding the bars
        double py = bottom - h * 0.3;
        ellipse(cr, cx, py - h * 0.12, w * 0.15, w * 0.15);
        fillInk(cr, hex(0xf2c29b), 1.5 * k + 0.5);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * w * 0.05, py - h * 0.13, 1.2 + k, 1.6 + k);
            fill(cr, kInk);
        }
        ellipse(cr, cx, py - h * 0.06, w * 0.05, 1.2 + k);  // an open mouth: help!
        fill(cr, kInk);
        roundRect(cr, cx - w * 0.16, py, w * 0.32, h * 0.3, 5);
        fillShaded(cr, hex(0x8aa04a), hex(0x5a6a2a), py, py + h * 0.3, 1.5 * k + 0.5);
    }
    ellipse(cr, cx, top + 4, hw, h * 0.06);
    fillInk(cr, hex(0x6a4a2a), 2 * k + 0.5);
    // A step of a third of the half width makes seven bars. The extra 0.1 keeps the rightmost one
    // when rounding in the sum carries x slightly past the edge.
    for (double x = cx - hw; x <= cx + hw + 0.1; x += hw / 3) {
        line(cr, {x, top + 4}, {x, bottom}, kInk, 3.6 * k + 1);
        line(cr, {x, top + 4}, {x, bottom}, hex(0xc0c8d0), 2 * k + 0.5);
    }
    roundRect(cr, cx - hw - 3, bottom - 4, 2 * hw + 6, h * 0.08, 3);
    fillShaded(cr, hex(0x8a5a30), hex(0x5a3a1e), bottom - 4, bottom + h * 0.08, 2 * k + 0.5);
    cairo_new_path(cr);
    cairo_arc(cr, cx, top, h * 0.06, M_PI, 2 * M_PI);
    stroke(cr, kInk, 3 * k + 1);
}

// Colour and sign are chosen by the start of the name, so a stem with an ending such as
// "_disabled" still finds its rune. A name that matches none turns white and gets the ring sign.
// Both chains must know a new rune; adding it to one alone leaves it with a fallback in the other.
void runeStone(cairo_t* cr, const std::string& n, double w, double h, bool disabled) {
    Colour c = n.starts_with("accel")      ? hex(0x40d0ff)
               : n.starts_with("blast")    ? hex(0xff6a2a)
               : n.starts_with("boost")    ? hex(0xffb020)
               : n.starts_with("break")    ? hex(0xff3a6a)
               : n.starts_with("fill")     ? hex(0x3a8aff)
               : n.starts_with("over")     ? hex(0xb04aff)
               : n.starts_with("slow")     ? hex(0x6affc0)
               : n.starts_with("stun")     ? hex(0xffee4a)
               : n.starts_with("teleport") ? hex(0xd060ff)
                                           : hex(0xffffff);
    // Greys the rune after the lookup, which leaves the sign itself unchanged. The glow is left
    // out as well.
    if (disabled) c = hex(0x7a7a80);
    double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    if (!disabled) glow(cr, cx, cy, r * 1.15, withAlpha(c, 0.45));
    poly(cr, {{cx, cy - r},
              {cx + r * 0.8, cy - r * 0.35},
              {cx + r * 0.7, cy + r * 0.6},
              {cx, cy + r},
              {cx - r * 0.75, cy + r * 0.55},
              {cx - r * 0.8, cy - r * 0.4}});
    fillShaded(cr, hex(0x8a8694), hex(0x3e3a48), cy - r, cy + r, std::max(1.5, r * 0.08));
    double s = r * 0.5, lw = std::max(2.0, r * 0.14);
    // Every branch below only adds to this one path, which is stroked after the chain. Clearing it
    // matters for the ring, because an arc would otherwise be joined by a line to a point left
    // over from before.
    cairo_new_path(cr);
    if (n.starts_with("accel")) {  // double chevron up
        // Measured in s from the centre, the upper chevron has its tip at -0.7 and feet at 0.1,
        // the lower one its tip at -0.1 and feet at 0.7.
        for (double dy : {-0.3, 0.3}) {
            cairo_move_to(cr, cx - s, cy + s * (dy + 0.4));
            cairo_line_to(cr, cx, cy + s * (dy - 0.4));
            cairo_line_to(cr, cx + s, cy + s * (dy + 0.4));
        }
    } else if (n.starts_with("blast")) {  // a burst
        for (int i = 0; i < 8; ++i) {
            double a = tau(i, 8);
            cairo_move_to(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3);
            cairo_line_to(cr, cx + std::cos(a) * s, cy + std::sin(a) * s);
        }
    } else if (n.starts_with("boost")) {  // an arrow up
        cairo_move_to(cr, cx, cy + s);
        cairo_line_to(cr, cx, cy - s);
        cairo_move_to(cr, cx - s * 0.6, cy - s * 0.35);
        cairo_line_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s * 0.6, cy - s * 0.35);
    } else if (n.starts_with("break")) {  // an arrow up through a plank snapped in two
        cairo_move_to(cr, cx - s, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.35, cy + s * 0.25);
        cairo_move_to(cr, cx + s * 0.35, cy + s * 0.25);
        cairo_line_to(cr, cx + s, cy + s * 0.1);
        cairo_move_to(cr, cx, cy + s);
        cairo_line_to(cr, cx, cy - s);
        cairo_move_to(cr, cx - s * 0.45, cy - s * 0.55);
        cairo_line_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.55);
    } else if (n.starts_with("fill") || n.starts_with("over")) {  // a drop / infinity
        if (n.starts_with("fill")) {
            cairo_move_to(cr, cx, cy - s);
            cairo_curve_to(cr, cx + s, cy, cx + s * 0.6, cy + s, cx, cy + s);
            cairo_curve_to(cr, cx - s * 0.6, cy + s, cx - s, cy, cx, cy - s);
        } else {
            // Both loops start and end at the centre, the right one first, so the two meet in a
            // crossing.
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.7, cx + s * 1.1, cy - s * 0.3, cx + s, cy);
            cairo_curve_to(cr, cx + s * 1.1, cy + s * 0.3, cx + s * 0.5, cy + s * 0.7, cx, cy);
            cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.7, cx - s * 1.1, cy - s * 0.3, cx - s, cy);
            cairo_curve_to(cr, cx - s * 1.1, cy + s * 0.3, cx - s * 0.5, cy + s * 0.7, cx, cy);
        }
    } else if (n.starts_with("slow")) {  // an hourglass
        // Going from the top right corner to the bottom left one, and closing from the bottom
        // right to the top left, makes the sides cross in the middle.
        cairo_move_to(cr, cx - s * 0.7, cy - s);
        cairo_line_to(cr, cx + s * 0.7, cy - s);
        cairo_line_to(cr, cx - s * 0.7, cy + s);
        cairo_line_to(cr, cx + s * 0.7, cy + s);
        cairo_close_path(cr);
    } else if (n.starts_with("stun")) {  // a lightning bolt
        cairo_move_to(cr, cx + s * 0.2, cy - s);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.1);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx - s * 0.2, cy + s);
    } else {  // teleport: a ring with an arrow up through it
        cairo_arc(cr, cx, cy + s * 0.3, s * 0.6, 0, 2 * M_PI);
        cairo_move_to(cr, cx, cy + s * 0.6);
        cairo_line_to(cr, cx, cy - s);
        cairo_move_to(cr, cx - s * 0.4, cy - s * 0.6);
        cairo_line_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.6);
    }
    // The sign is needed twice, so it is copied and set again after the ink pass. The ink is 2.5
    // wider than the colour and shows 1.25 on each side. The copy must be destroyed here.
    cairo_path_t* sign = cairo_copy_path(cr);
    stroke(cr, kInk, lw + 2.5);
    cairo_append_path(cr, sign);
    stroke(cr, disabled ? hex(0xa0a0a8) : lighter(c, 0.4), lw);
    cairo_path_destroy(sign);
}

// Any stem in art/runes is accepted, since the stone has fallbacks for unknown names. In
// art/obstacles the stem must match exactly, case included, and an unknown one returns false with
// nothing painted.
bool drawHazard(cairo_t* cr, const Subject& s) {
    if (s.dir == "art/runes") {
        runeStone(cr, s.stem, s.w, s.h, s.has("disabled"));
        return true;
    }
    if (s.dir != "art/obstacles") return false;
    const std::string& n = s.stem;
    double w = s.w, h = s.h;
    if (n == "Flamethrower_Flame")
        flame(cr, w / 2, h * 0.95, w * 0.7, h * 0.85, 0.2, 1);
    else if (n == "arrow_v4" || n == "arrow_hit")
        arrow(cr, w, h, n == "arrow_hit");
    else if (n == "axe_head")
        axeHead(cr, w, h);
    else if (n == "cannon" || n == "cannon_shattered")
        cannon(cr, w, h, n != "cannon");
    else if (n == "cannon_base") {
        poly(cr, {{w * 0.1, h - 2}, {w * 0.3, h * 0.2}, {w * 0.7, h * 0.2}, {w * 0.9, h - 2}});
        fillShaded(cr, hex(0x8a5a30), hex(0x4a2e16), 0, h, 2.5);
        ellipse(cr, w / 2, h * 0.45, w * 0.12, w * 0.12);
        fillInk(cr, kSteel, 2);
    } else if (n == "cannon_explosion")
        explosion(cr, w, h, hex(0xff9a2a));
    else if (n == "cannonball") {
        ellipse(cr, w / 2, h / 2, w * 0.42, h * 0.42);
        fillShaded(cr, hex(0x5a626c), hex(0x14161a), 0, h, 1.8);
        ellipse(cr, w * 0.38, h * 0.36, w * 0.1, h * 0.07);
        fill(cr, Colour{1, 1, 1, 0.5});
    } else if (n == "crossbow_shattered") {
        // The pieces lie 12 apart, alternately at heights 10 and 28 and alternately wood and iron.
        // These are fixed points and don't grow with the picture.
        for (int i = 0; i < 4; ++i) {
            roundRect(cr, 6 + i * 12, 10 + (i % 2) * 18, 14, 8, 2);
            fillInk(cr, i % 2 ? kIron : hex(0x8a5a30), 1.5);
        }
    } else if (n == "dragon_wind" || n == "dragon_wind_garden")
        gust(cr, w, h, n != "dragon_wind");
    else if (n == "drain") {
        roundRect(cr, 2, 2, w - 4, h - 4, 6);
        fillShaded(cr, hex(0x5a626c), hex(0x22262c), 0, h, 2.5);
        // The bars keep a spacing of 12 points, so a wider drain gets more of them: w = 50 has
        // bars at 14, 26 and 38.
        for (double x = 14; x < w - 8; x += 12) line(cr, {x, 6}, {x, h - 6}, kInk, 3);
    } else if (n == "flamethrower" || n == "flamethrower_shattered")
        flamethrower(cr, w, h, n != "flamethrower");
    else if (n == "magnet" || n == "magnet_broken")
        magnet(cr, w, h, n != "magnet");
    else if (n == "magnet_ring") {
        // Radii grow from 0.18 w to 0.48 w while opacity falls from 0.45 to 0.21. With its 0.02 w
        // of softness the outermost ring just reaches the side edges.
        for (int i = 0; i < 4; ++i)
            softRing(cr, w / 2, h / 2, w * (0.18 + i * 0.1), w * 0.02,
                     hex(0xff6a6a, 0.45 - i * 0.08));
    } else if (n == "small_wave") {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        // Two full waves across the width, between 0.25 h and 0.75 h. The outline begins and ends
        // in the bottom corners, so everything under the curve is filled.
        for (double x = 0; x <= w; x += 5)
            cairo_line_to(cr, x, h * 0.5 + std::sin(x / w * 4 * M_PI) * h * 0.25);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fill(cr, hex(0x8ad0ff, 0.75));
    } else if (n == "waterfall_bg")
        waterfall(cr, w, h);
    else if (n == "cage" || n == "cage_full")
        cage(cr, w, h, n == "cage_full", 1);
    else if (n == "mana_broken")
        brokenPotion(cr, w, h);
    else
        return false;
    return true;
}

// The blast is matched by its full path, the rest by stem within art/player. A false return there
// means that the player picture is not an effect, and nothing has been painted.
bool drawEffect(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h;
    if (s.path == "art/animations/blast.png") {
        softRing(cr, w / 2, h / 2, w * 0.38, w * 0.1, Colour{1, 0.9, 0.7, 0.7});
        glow(cr, w / 2, h / 2, w * 0.3, Colour{1, 1, 1, 0.3});
        return true;
    }
    if (s.dir != "art/player") return false;
    const std::string& n = s.stem;
    // The outer ring is drawn at full pulse and the plain aura at half, which makes it 96% of that
    // size and a little fainter. Neither is turned.
    if (n == "aura" || n == "outer")
        aura(cr, w, h, n == "outer" ? 1 : 0.5, 0);
    else if (n == "inner")
        glow(cr, w / 2, h / 2, std::min(w, h) * 0.45, Colour{1, 1, 1, 0.6});
    else if (n == "boost") {  // a burst of speed: a glow and streaks trailing below
        glow(cr, w / 2, h / 2, w * 0.45, hex(0xffb040, 0.5));
        // Seeded from the path, so the streaks vary in start and length but don't depend on the
        // order in which pictures are drawn.
        Rng rng(hashName(s.path));
        for (int i = 0; i < 9; ++i) {
            double x = w * (0.2 + i * 0.075), top = h * rng.range(0.45, 0.6);
            double len = h * rng.range(0.2, 0.4);
            poly(cr, {{x - 2.5, top}, {x + 2.5, top}, {x, top + len}});
            // The lower colour has no opacity, so each streak fades out towards its point.
            fillShaded(cr, Colour{1, 0.95, 0.8, 0.8}, Colour{1, 0.7, 0.3, 0}, top, top + len, 0);
        }
    } else if (n == "Blast__3")
        explosion(cr, w, h, hex(0xffe080));
    else if (n == "Swipe_2") {
        cairo_new_path(cr);
        // The outer arc runs left to right over the top and the inner one comes back right to
        // left. With its lower centre and smaller radius, the inner arc leaves a crescent between
        // them; drawing both the same way would cross the shape over itself.
        cairo_arc(cr, w / 2, h / 2, w * 0.4, -M_PI * 0.9, -M_PI * 0.1);
        cairo_arc_negative(cr, w / 2, h * 0.55, w * 0.32, -M_PI * 0.15, -M_PI * 0.85);
        cairo_close_path(cr);
        fill(cr, Colour{1, 1, 1, 0.75});
    } else if (n == "rune_trigger_explosion") {
        softRing(cr, w / 2, h / 2, w * 0.4, w * 0.06, Colour{1, 1, 1, 0.8});
        glow(cr, w / 2, h / 2, w * 0.36, Colour{1, 1, 1, 0.35});
    } else
        return false;
    return true;
}

// Picks the drawer by the exact list name. Most sheets loop, using t from 0 up to but not
// including 1: with 8 frames the last is 0.875 and the next step would be the first frame again.
// The crossbow works out its own t, and the lightning uses only the frame number.
void drawSheetFrame(cairo_t* cr, const std::string& list, int i, int count, double w, double h) {
    double t = count > 0 ? double(i) / count : 0;
    if (list == "Dragon_Attack_V2") {
        // Jaws open over ten frames, hold, snap shut on frame 14, then part a little.
        static const double jaw[] = {0.1, 0.2, 0.32, 0.45, 0.58, 0.7,  0.8, 0.88, 0.94,
                                     1,   1,   1,    1,    0,    0.12, 0.2, 0.1};
        // The table has 17 entries, so the index is held to 0 to 16 and any later frame repeats
        // the last, slightly open jaw. Index 13 holds the 0, the only frame that shows the closed
        // grin.
        dragonHead(cr, w, h, jaw[std::clamp(i, 0, 16)], false);
    } else if (list == "Mana")
        potion(cr, w, h, std::sin(t * 2 * M_PI) * 2.5, t);
    else if (list == "Mana_Broken")
        brokenPotion(cr, w, h);
    else if (list == "Crossbow_Pipe_v1")
        crossbowPipe(cr, w, h, i, count);
    else if (list == "Round_Web_active")
        web(cr, w, h, true, 1 - t, t * 12);
    else if (list == "Round_Web_default")
        web(cr, w, h, true, 0, 0);
    else if (list == "Square_Web")
        web(cr, w, h, false, 0, 0);
    else if (list == "Square_Web_Active")
        web(cr, w, h, false, 1 - t, t * 12);
    else if (list == "waterfall_bottom_small")
        splash(cr, w, h, i, count);
    else if (list == "Mana_Animation_Fire")
        manaFire(cr, w, h, i, count);
    else if (list == "Mana_Animation_Bubbles")
        bubbles(cr, w, h, i, count);
    else if (list == "Squire_Rig_Burning_v3")
        burningBody(cr, w, h, i, count);
    else if (list == "Squire_head_Burning")
        burningHead(cr, w, h, i, count);
    else if (list == "Fire_weapon_resize") {
        glow(cr, w / 2, h * 0.6, std::min(w, h) * 0.45, hex(0xff8a2a, 0.4));
        // The foot is at 0.9 h, which leaves room below for the flame's rounded underside.
        flame(cr, w / 2, h * 0.9, w * 0.6, h * 0.75, t, 1);
    } else if (list == "Aura_Idle_4_Export")
        aura(cr, w, h, 0.5 + 0.5 * std::sin(t * 2 * M_PI), t * 2 * M_PI / 6);
    else if (list == "Push_V10")
        push(cr, w, h, i, count);
    else if (list == "Magic_Carpet_V1")
        carpet(cr, w, h, i, count);
    else if (list == "Enchanted_Staff_V1")
        sparkles(cr, w, h, i, count, hex(0xff8a2a), 6);
    else if (list == "PowerWand_V1")
        lightning(cr, w, h, i);
    else if (list == "Haunted_Sythe_V1")
        wisps(cr, w, h, i, count);
    else if (list == "Rune-Glow_V2") {
        // Starts at 0.5, peaks at a quarter of the loop and is lowest at three quarters. Radius
        // and opacity follow it together, from 0.36 to 0.48 of the smaller side and from 0.45 to
        // 0.8.
        double p = 0.5 + 0.5 * std::sin(t * 2 * M_PI);
        glow(cr, w / 2, h / 2, std::min(w, h) * (0.36 + 0.12 * p),
             Colour{1, 1, 1, 0.45 + 0.35 * p});
    } else if (list == "dragon_smoke")
        smoke(cr, w, h, i, count);
    else {
        // An unknown list gets a plain white glow. There is no return value, so a mistyped name
        // shows up only in the picture.
        glow(cr, w / 2, h / 2, std::min(w, h) / 2, Colour{1, 1, 1, 0.5});
    }
}

}  // namespace assetgen
