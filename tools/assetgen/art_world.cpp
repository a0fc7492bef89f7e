// The tower: planks and their chunks, the checkpoint barrier, the side walls, the five stages'
// back-wall tiles and skies (each tiles without a seam: the edges of every tile of a stage are
// the same courses of stone), the stages' accents and the treasure of the checkpoints.
#include <algorithm>
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

namespace {

// The colours of one stage. Stone and mortar build the courses, and accent tints pipes, leaves and
// banners. In the sky tiles sky0 lies at the top and bottom edges with sky1 halfway down, while in
// a window sky0 is the top and sky1 the bottom.
struct Stage {
    Colour stone, mortar, accent, sky0, sky1;
};

// Finds the stage whose key occurs anywhere in the directory, so art/backgrounds/t1s3 gives the
// t1s3 colours. The match is by substring, so a key must not be contained in another one: a
// directory t1s12 would already match t1s1.
Stage stageOf(const std::string& dir) {
    static const std::map<std::string, Stage> table = {
        {"t1s1", {hex(0x5d6470), hex(0x2f333b), hex(0x5f8f4a), hex(0x141a26), hex(0x2a3346)}},
        {"t1s2", {hex(0xb08a62), hex(0x5e4630), hex(0xb8322c), hex(0x3a1e2a), hex(0x7a3a3a)}},
        {"t1s3", {hex(0x7a5a3c), hex(0x3a2818), hex(0x2f5f8f), hex(0x1e1a2e), hex(0x4a3a5a)}},
        {"t1s4", {hex(0x8a9a7a), hex(0x3e4a34), hex(0x4fa040), hex(0x2a5a4a), hex(0x8ac8b0)}},
        {"t1s5", {hex(0x4a5868), hex(0x1e2430), hex(0xe0b050), hex(0x060a24), hex(0x1e2a5a)}},
    };
    for (const auto& [k, v] : table)
        if (dir.find(k) != std::string::npos) return v;
    // A directory that names no known stage gets the colours of the first one instead of failing.
    // The table is const, so it has to be read with at, because the index operator of a map may
    // insert.
    return table.at("t1s1");
}

// Reads the stage from the start of a file name, for props that are handed over without a stage
// directory in view. Dungeon props need no line of their own, since every other prefix ends up
// with t1s1.
Stage stageOfName(const std::string& stem) {
    if (stem.starts_with("royal")) return stageOf("t1s2");
    if (stem.starts_with("library")) return stageOf("t1s3");
    if (stem.starts_with("greenhouse")) return stageOf("t1s4");
    if (stem.starts_with("tower")) return stageOf("t1s5");
    return stageOf("t1s1");
}

// The outline of an arch: straight sides from the bottom up to where its half circle springs.
void archPath(cairo_t* cr, double cx, double halfWidth, double springY, double bottomY) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - halfWidth, bottomY);
    cairo_line_to(cr, cx - halfWidth, springY);
    // In cairo y grows downwards and angles grow clockwise, so going from pi to two pi passes over
    // the top. The crown lies at springY - halfWidth: a window springing at cy - 40 with half
    // width 70 peaks at cy - 110, which is where its callers start their shading. The closed path
    // stays current for the caller to fill.
    cairo_arc(cr, cx, springY, halfWidth, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + halfWidth, bottomY);
    cairo_close_path(cr);
}

// A wall of stone courses, seamless left to right and top to bottom (the course height and
// block width divide the tile), each block shaded by its own seed.
void stoneWall(cairo_t* cr, double w, double h, Colour stone, Colour mortar, uint32_t seed,
               double course = 64, double block = 128) {
    // The whole tile is laid in mortar first and the blocks go on top. Each block is drawn 3 in
    // from its place on all sides, so what remains between two neighbours is a joint 6 wide.
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, mortar);
    // The number of rows should come out even. Odd rows are shifted by half a block, and with an
    // odd count the last row of a tile and the first row of the one below would both be unshifted,
    // which breaks the bond. A tile 512 high with courses of 64 has 8 rows.
    int rows = int(std::round(h / course));
    for (int r = 0; r < rows; ++r) {
        double y = r * course, shift = (r & 1) ? block / 2 : 0;
        // Starts one block to the left of the tile so that shifted rows also cover the left edge.
        // With blocks of 128 an odd row begins at -64 and its first block shows only its right
        // half; an even row begins at -128, wholly outside.
        for (double x = -block + shift; x < w; x += block) {
            // The shade depends on the block's place only, so tiles of a stage meet exactly.
            Rng rng(seed ^ uint32_t(r * 7919 + int((x + block) / block) * 104729));
            // The first draw of the block sets its shade and the second decides on a crack. Adding
            // or swapping a draw here changes the look of every wall, so new random details belong
            // after the existing ones.
            Colour c = mix(stone, darker(stone, 0.3), rng.next() * 0.6);
            roundRect(cr, x + 3, y + 3, block - 6, course - 6, 6);
            fillShaded(cr, lighter(c, 0.12), darker(c, 0.12), y, y + course, 0);
            roundRect(cr, x + 3, y + course - 10, block - 6, 7, 3);
            fill(cr, withAlpha(darker(c, 0.35), 0.5));
            line(cr, {x + 8, y + 6}, {x + block - 10, y + 6}, withAlpha(lighter(c, 0.35), 0.6), 2);
            // A cracked block takes more draws than a whole one. That cannot disturb its
            // neighbours, because the generator is made afresh for each block.
            if (rng.next() < 0.25) {  // a crack
                // The margin of 20 keeps the crack on the stone: with a block of 128 it starts
                // between 20 and 108 and strays at most 10 sideways, so it stays between 10 and
                // 118, inside the face that spans 3 to 125.
                double cx = x + rng.range(20, block - 20);
                poly(cr,
                     {{cx, y + 6},
                      {cx + rng.range(-8, 8), y + course / 2},
                      {cx + rng.range(-10, 10), y + course - 8}},
                     false);
                stroke(cr, withAlpha(darker(c, 0.5), 0.8), 1.5);
            }
        }
    }
}

// Draws the board first, then grain, knot and highlight clipped to it, and the nails last. All
// variation comes from the seed, so the same seed repeats the same board. The width must be above
// zero, since the grain loop advances by a sixth of it and would not end otherwise.
void woodPlank(cairo_t* cr, double w, double h, uint32_t seed) {
    Rng rng(seed);
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
    fillShaded(cr, hex(0xc98a4b), hex(0x8a5528), 0, h, 2.5);
    // The grain runs from 0 to w, past the rounded ends of the board, so drawing is clipped to the
    // outline. Further clips in cairo can only narrow the area, so the matching restore is what
    // lets later drawing out again.
    cairo_save(cr);
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 3);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {  // grain
        // The five lines sit at 18, 35, 52, 69 and 86 percent of the height, each moved by up to
        // 2. Adding i to the phase of the sine below keeps them from waving in step.
        double y = h * (0.18 + i * 0.17) + rng.range(-2, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= w; x += w / 6) cairo_line_to(cr, x, y + std::sin(x / 17 + i) * 1.5);
        stroke(cr, withAlpha(hex(0x6a3f1c), 0.55), 1);
    }
    double kx = rng.range(w * 0.3, w * 0.7);  // a knot
    ellipse(cr, kx, h * 0.55, 5, 3);
    stroke(cr, hex(0x6a3f1c), 1.3);
    line(cr, {3, 4}, {w - 3, 4}, Colour{1, 1, 1, 0.25}, 2);
    cairo_restore(cr);
    // Only a board more than twice as long as it is high gets nails. One of 64 by 32 stays bare,
    // as 64 is not above 64; on short pieces the two pairs, each 9 from an end, would crowd
    // together.
    if (w > h * 2)
        for (double x : {9.0, w - 9}) {  // nails
            for (double y : {h * 0.3, h * 0.7}) {
                ellipse(cr, x, y, 2.4, 2.4);
                fillInk(cr, hex(0x9aa0a8), 1);
            }
        }
}

void ironBars(cairo_t* cr, double w, double h) {
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, 2);
    fillShaded(cr, hex(0x8d96a0), hex(0x3e444c), 0, h, 2.5);
    for (double y : {h * 0.3, h * 0.7}) line(cr, {4, y}, {w - 4, y}, hex(0x2a2e34), 3);
    // Rivets sit 24 apart beginning 12 from the left, which is symmetric when the width is a
    // multiple of 24. A bar 96 wide has them at 12, 36, 60 and 84, so 12 is left on the right as
    // well.
    for (double x = 12; x < w - 6; x += 24) {
        ellipse(cr, x, h * 0.5, 3.2, 3.2);
        fillInk(cr, hex(0xc0c8d0), 1);
    }
    line(cr, {4, 4}, {w - 4, 4}, Colour{1, 1, 1, 0.4}, 2);
}

// Scatters three fragments, centred at 22, 50 and 78 percent of the width and at a random height
// around the middle. The flag switches both the shape and the colours: splinters for wood, rounder
// lumps for rock.
void chunks(cairo_t* cr, double w, double h, bool wood, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 3; ++i) {
        double cx = w * (0.22 + i * 0.28), cy = h * rng.range(0.35, 0.65);
        std::vector<Pt> p;
        int n = wood ? 4 : 6;
        for (int k = 0; k < n; ++k) {
            // The corners go round in order with a jitter of 0.3 either way. Two neighbours can
            // close in by 0.6 at most, less than the 1.05 between the corners of a six-sided lump,
            // so the outline does not cross itself.
            double a = k * 2 * M_PI / n + rng.range(-0.3, 0.3);
            // Wood alternates a long and a short radius, which with four corners gives a splinter
            // lying flat. When the smaller side of the picture is 40 it reaches 12 * 1.3 = 15.6 to
            // either side but only 5 * 0.8 = 4 up and down, before the jitter. Other sizes scale
            // from that 40.
            double r = (wood ? (k & 1 ? 5 : 12) : rng.range(6, 10)) * std::min(w, h) / 40;
            p.push_back({cx + std::cos(a) * r * (wood ? 1.3 : 1), cy + std::sin(a) * r * 0.8});
        }
        poly(cr, p);
        if (wood)
            fillShaded(cr, hex(0xc98a4b), hex(0x7a4a22), cy - 10, cy + 10, 1.5);
        else
            fillShaded(cr, hex(0xa8a8a0), hex(0x5a5a58), cy - 10, cy + 10, 1.5);
    }
}

void stoneBlock(cairo_t* cr, double w, double h, double block) {
    roundRect(cr, 1, 1, w - 2, h - 2, 4);
    fillShaded(cr, hex(0xb0a898), hex(0x6a6458), 0, h, 2.5);
    // Joints stop short of the last 4 so that none falls on the right edge. With a width of 160
    // and blocks of 53 they come at 53 and 106, while 159 is left out, which leaves three nearly
    // equal faces.
    for (double x = block; x < w - 4; x += block) line(cr, {x, 3}, {x, h - 3}, hex(0x4a4438), 2);
    line(cr, {3, h / 2}, {w - 3, h / 2}, withAlpha(hex(0x4a4438), 0.5), 1.5);
    line(cr, {4, 4}, {w - 4, 4}, Colour{1, 1, 1, 0.35}, 2);
}

// Lines of handwriting in brown ink, left-aligned from (x, y), each shrunk to fit maxW.
void writing(cairo_t* cr, const char* const* lines, int count, double x, double y, double size,
             double maxW) {
    // The font, its size and the ink colour are part of cairo's state. Saving and restoring it
    // keeps them from leaking into whatever the caller draws next.
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.3, 0.18, 0.08);
    for (int i = 0; i < count; ++i) {
        // The size is set again for every line, because a line that had to be shrunk would
        // otherwise leave its smaller letters to the ones after it.
        cairo_set_font_size(cr, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr, lines[i], &e);
        // The advance of a text grows in step with its font size, so one division is enough to fit
        // it. At size 14 with 100 to fill, a line measuring 125 is set at 14 * 100 / 125 = 11.2.
        if (e.x_advance > maxW) cairo_set_font_size(cr, size * maxW / e.x_advance);
        // Here y is the baseline of the first line, not its top, so callers must leave room above
        // it. The spacing uses the size asked for and not the shrunk one, which keeps the lines
        // evenly apart: size 19 gives steps of 23.75.
        cairo_move_to(cr, x, y + i * size * 1.25);
        cairo_show_text(cr, lines[i]);
    }
    cairo_restore(cr);
}

// A telescope tube from (x, y) pointing up at the given angle, in brass.
void telescope(cairo_t* cr, double x, double y, double length, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The tube is drawn lying along the x axis from the origin, and the rotation does the aiming.
    // The sign is turned because y points down, so a positive angle raises the far end.
    cairo_rotate(cr, -angle);
    roundRect(cr, 0, -16, length * 0.6, 32, 8);
    fillShaded(cr, hex(0xf0d080), hex(0x9a6a20), -16, 16, 4);
    // The wide front section starts at 0.55 of the length while the narrow one ends at 0.6, so
    // they overlap and no gap shows. For a length of 220 that is 121 against 132.
    roundRect(cr, length * 0.55, -22, length * 0.45, 44, 10);
    fillShaded(cr, hex(0xf0d080), hex(0x9a6a20), -22, 22, 4);
    ellipse(cr, length, 0, 8, 22);
    fillInk(cr, hex(0x9ad0ff), 3);
    cairo_restore(cr);
}

// A chart of the stars: navy paper in a brass frame, constellations joined up.
void starChart(cairo_t* cr, double cx, double cy, double r, Rng& rng) {
    ellipse(cr, cx, cy, r + 14, r + 14);
    fillShaded(cr, hex(0xf0d080), hex(0x9a6a20), cy - r, cy + r, 4);
    ellipse(cr, cx, cy, r, r);
    fillInk(cr, hex(0x14205a), 3);
    // Two rings at a third and two thirds of the radius, so a chart of radius 150 has them at 50
    // and 100.
    for (int ring = 1; ring <= 2; ++ring) {
        ellipse(cr, cx, cy, r * ring / 3, r * ring / 3);
        stroke(cr, hex(0xe0c060, 0.5), 1.5);
    }
    line(cr, {cx - r, cy}, {cx + r, cy}, hex(0xe0c060, 0.5), 1.5);
    line(cr, {cx, cy - r}, {cx, cy + r}, hex(0xe0c060, 0.5), 1.5);
    for (int c = 0; c < 3; ++c) {
        std::vector<Pt> pts;
        // Picks the middle of a figure, around which its stars scatter by a quarter of the radius
        // each way. The farthest a star can land is 0.7 + 0.35 of the radius: with 150 that is
        // about 158, still within the brass frame that ends at 164.
        double a0 = rng.range(0, 2 * M_PI), d0 = rng.range(0.3, 0.7) * r;
        for (int i = 0; i < 4; ++i)
            pts.push_back({cx + std::cos(a0) * d0 + rng.range(-0.25, 0.25) * r,
                           cy + std::sin(a0) * d0 + rng.range(-0.25, 0.25) * r});
        poly(cr, pts, false);
        stroke(cr, hex(0xbfd8ff, 0.8), 1.5);
        for (const Pt& p : pts) star(cr, p.x, p.y, 5, hex(0xfff4c0));
    }
}

// The observatory's walls: brass pipes running up through every tile, and in front a star
// chart, a telescope at a window, an armillary sphere or a great brass gear.
void observatoryFeature(cairo_t* cr, const Stage& st, int n, double w, double h, Rng& rng) {
    for (double x : {34.0, w - 34}) {
        // Each pipe is three strokes on top of each other. The ink is 18 wide and the brass 12,
        // which leaves an outline of 3 on either side, and the thin bright line comes last.
        line(cr, {x, 0}, {x, h}, kInk, 18);
        line(cr, {x, 0}, {x, h}, st.accent, 12);
        line(cr, {x - 2, 0}, {x - 2, h}, lighter(st.accent, 0.4), 3);
        // The first collar is half a step down, so the spacing carries on across tiles when the
        // height is a multiple of 128. At 512 the last one is at 448 and the first of the next
        // tile at 64, again 128 apart.
        for (double y = 64; y < h; y += 128) {  // collars on the courses, so tiles meet
            roundRect(cr, x - 13, y - 8, 26, 16, 4);
            fillInk(cr, darker(st.accent, 0.2), 2);
        }
    }
    double cx = w / 2, cy = h / 2;
    switch (n) {
        // The first tile keeps just the wall and the pipes.
        case 1:
            break;
        case 2:
            starChart(cr, cx, cy, 150, rng);
            break;
        case 3: {  // a telescope aimed out of an arched window
            archPath(cr, cx, 110, cy - 60, cy + 150);
            fillShaded(cr, st.sky0, st.sky1, cy - 170, cy + 150, 8);
            for (int i = 0; i < 14; ++i)
                star(cr, cx + rng.range(-90, 90), cy + rng.range(-150, 60), rng.range(2, 5),
                     hex(0xfff4c0));
            poly(cr,
                 {{cx - 70, cy + 200}, {cx - 10, cy + 60}, {cx + 10, cy + 60}, {cx + 60, cy + 200}},
                 false);
            stroke(cr, hex(0x6a4424), 10);
            // With a length of 220 at 0.7 radians the lens ends up about 168 to the right of the
            // mount and 142 above it, near the right side of the window. Drawn after the stand,
            // the tube hides the top of the legs.
            telescope(cr, cx - 60, cy + 70, 220, 0.7);
            break;
        }
        case 4: {  // an armillary sphere on its stand
            // Three hoops, made from one circle of radius 120 by turning it 0, 60 and 120 degrees
            // and flattening it to 0.35, 0.65 and 0.95 of its height.
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy - 20);
                cairo_rotate(cr, i * M_PI / 3);
                cairo_scale(cr, 1, 0.35 + 0.3 * i);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 120, 0, 2 * M_PI);
                // The scale has to be undone before the stroke, or the pen would be flattened with
                // the circle and the hoop would vary in thickness. The path survives, because
                // cairo does not keep it in the saved state.
                cairo_restore(cr);
                stroke(cr, kInk, 11);
                cairo_save(cr);
                cairo_translate(cr, cx, cy - 20);
                cairo_rotate(cr, i * M_PI / 3);
                cairo_scale(cr, 1, 0.35 + 0.3 * i);
                cairo_new_path(cr);
                cairo_arc(cr, 0, 0, 120, 0, 2 * M_PI);
                cairo_restore(cr);
                stroke(cr, st.accent, 6);
            }
            glow(cr, cx, cy - 20, 50, hex(0xffe080, 0.8));
            ellipse(cr, cx, cy - 20, 22, 22);
            fillInk(cr, hex(0xffc040), 3);
            poly(cr, {{cx - 10, cy + 100},
                      {cx + 10, cy + 100},
                      {cx + 50, cy + 190},
                      {cx - 50, cy + 190}});
            fillShaded(cr, hex(0xf0d080), hex(0x9a6a20), cy + 100, cy + 190, 4);
            break;
        }
        // Takes every number without a case of its own, such as 5.
        default: {  // a great brass gear
            const double r = 130;
            cairo_new_path(cr);
            for (int i = 0; i < 32; ++i) {
                // Corners come in pairs, two at 152 and then two at 130, so every four of them
                // make a tooth and a gap. The 32 corners around the circle give 8 teeth.
                double a = i * M_PI / 16, rr = (i / 2) % 2 ? r : r + 22;
                cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
            }
            cairo_close_path(cr);
            fillShaded(cr, hex(0xf0d080), hex(0x9a6a20), cy - r, cy + r, 5);
            // The opening of the gear is painted in dark stone and not cut out, so the spokes and
            // the hub must be drawn after it.
            ellipse(cr, cx, cy, r * 0.6, r * 0.6);
            fillInk(cr, darker(st.stone, 0.3), 4);
            for (int i = 0; i < 6; ++i) {
                double a = i * M_PI / 3;
                line(cr, {cx, cy}, {cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6}, kInk,
                     14);
                line(cr, {cx, cy}, {cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6},
                     st.accent, 8);
            }
            ellipse(cr, cx, cy, 20, 20);
            fillInk(cr, st.accent, 3);
        }
    }
}

// Tile specials: the same courses with something of the stage in front.
void tileFeature(cairo_t* cr, const Stage& st, const std::string& stem, int n, double w, double h) {
    // Seeded by the file name, so each tile has its own arrangement and keeps it from run to run.
    // The wall behind is drawn beforehand by drawWorld with a seed shared by the directory.
    Rng rng(hashName(stem));
    double cx = w / 2, cy = h / 2;
    // This has to come before the check for tile 1: the other stages leave that tile plain, but
    // here it still needs its pipes to connect the tiles above and below.
    if (stem.starts_with("tower")) {
        observatoryFeature(cr, st, n, w, h, rng);
        return;
    }
    if (n == 1) return;
    // Must stay ahead of the general library case, which would otherwise turn this tile into a
    // bookcase too.
    if (stem.starts_with("library") && n == 6) {  // a board of pinned notes, all written on
        roundRect(cr, 70, 90, w - 140, h - 180, 8);
        fillInk(cr, hex(0x8a5a30), 5);
        const char* notes[][3] = {{"Dragons sleep", "by day. Climb", "at dawn!"},
                                  {"Wind spell:", "hold, then", "swipe up"},
                                  {"Prisoners", "kept on the", "upper floors"},
                                  {"Mind the", "crossbows", "- the Keeper"}};
        for (int i = 0; i < 4; ++i) {
            // Lays the notes out two by two. On a tile of 512 each is 136 by 126 and they are 156
            // and 146 apart, leaving 20 between them; the fourth starts at 252, 262. The loop
            // count has to match the rows of the table above.
            double x = 96 + (i % 2) * (w - 200) / 2, y = 116 + (i / 2) * (h - 220) / 2;
            roundRect(cr, x, y, (w - 240) / 2, (h - 260) / 2, 3);
            fillInk(cr, hex(0xf2e4c0), 2);
            ellipse(cr, x + (w - 240) / 4, y + 8, 5, 5);
            fillInk(cr, hex(0xc03030), 1.5);
            writing(cr, notes[i], 3, x + 10, y + 34, 19, (w - 260) / 2);
        }
        return;
    }
    if (stem.starts_with("library")) {  // a bookcase across the middle
        roundRect(cr, 60, 70, w - 120, h - 140, 6);
        fillInk(cr, hex(0x5a3a20), 4);
        for (double y = 80; y < h - 90; y += 62) {
            // The step is taken inside the loop, by the width of the book just drawn. The last
            // book starts before w - 80 and is at most 20 wide, so it ends inside the case, whose
            // side is at w - 60.
            for (double x = 72; x < w - 80;) {
                double bw = rng.range(10, 20), bh = rng.range(38, 52);
                Colour c =
                    mix(hex(0x8e2c2c), mix(hex(0x2f5f8f), hex(0x3f7a3a), rng.next()), rng.next());
                // Books stand on a common line at y + 54 and vary at the top. The tallest, 52,
                // reaches y + 2 and so stays below the shelf above, whose lower edge is at y - 3.
                roundRect(cr, x, y + 54 - bh, bw, bh, 2);
                fillInk(cr, c, 1.5);
                x += bw + 1;
            }
            line(cr, {64, y + 56}, {w - 64, y + 56}, hex(0x3a2412), 6);
        }
        return;
    }
    if (stem.starts_with("greenhouse")) {  // a glass pane with vines
        roundRect(cr, 96, 64, w - 192, h - 128, 30);
        // Half transparent, so the stone courses remain visible through the glass.
        fillInk(cr, withAlpha(hex(0xbfe8f0), 0.5), 6);
        line(cr, {cx, 64}, {cx, h - 64}, kInk, 5);
        line(cr, {96, cy}, {w - 96, cy}, kInk, 5);
        for (int v = 0; v < 3; ++v) {
            cairo_new_path(cr);
            double x = rng.range(60, w - 60);
            cairo_move_to(cr, x, 0);
            // The wave makes exactly two turns over the height, so a vine leaves the bottom at the
            // same x at which it entered the top. Sixteenths of a whole height add up without
            // rounding in binary, so the last point really falls on h.
            for (double y = 0; y <= h; y += h / 16)
                cairo_line_to(cr, x + std::sin(y / h * 4 * M_PI + v) * 20, y);
            stroke(cr, hex(0x2f6a2a), 4);
            // Ten leaves, the first half a step down. That puts them from 5 to 95 percent of the
            // height and keeps them off the edges, where they would be cut in two.
            for (double y = h / 20; y < h; y += h / 10) {
                ellipse(cr, x + std::sin(y / h * 4 * M_PI + v) * 20 + 8, y, 10, 5);
                fillInk(cr, st.accent, 1.5);
            }
        }
        return;
    }
    // Library, greenhouse and tower tiles have returned by now, as has tile 1. The features repeat
    // every four numbers: 2 and 6 are windows, 3 and 7 torches, 4 and 8 chains or a banner, and 5
    // and 9 reach the alcove.
    switch (n % 4) {
        case 2: {  // an arched window onto the sky
            archPath(cr, cx, 70, cy - 40, cy + 110);
            fillShaded(cr, st.sky0, st.sky1, cy - 110, cy + 110, 8);
            for (int i = 0; i < 8; ++i) {
                ellipse(cr, cx + rng.range(-55, 55), cy + rng.range(-90, 90), 1.5, 1.5);
                fill(cr, Colour{1, 1, 0.9, 0.9});
            }
            line(cr, {cx, cy - 110}, {cx, cy + 110}, kInk, 6);
            line(cr, {cx - 70, cy + 10}, {cx + 70, cy + 10}, kInk, 6);
            break;
        }
        case 3: {  // a torch in a bracket
            // The glow goes down first so that the torch and its flame stand out in front of it.
            glow(cr, cx, cy - 30, 150, hex(0xffb040, 0.45));
            roundRect(cr, cx - 8, cy - 20, 16, 70, 4);
            fillInk(cr, hex(0x5a3a20), 3);
            roundRect(cr, cx - 20, cy - 28, 40, 14, 4);
            fillInk(cr, hex(0x4a4e56), 3);
            flame(cr, cx, cy - 26, 36, 60, 0.3, 1);
            break;
        }
        case 0: {  // hanging chains, or a banner in the royal hall
            if (stem.starts_with("royal")) {
                poly(cr, {{cx - 60, 40},
                          {cx + 60, 40},
                          {cx + 60, h - 80},
                          {cx, h - 40},
                          {cx - 60, h - 80}});
                fillShaded(cr, st.accent, darker(st.accent, 0.35), 40, h - 40, 5);
                star(cr, cx, cy, 30, hex(0xe8c24a));
            } else {
                // 23 links share the height, so the chain runs on into an equal tile below. At 512
                // the step is about 22.3 for links 22 long. The limit of h - 1 stops rounding in
                // the sum from adding a link at the very bottom.
                for (double x : {cx - 80, cx + 80})
                    for (double y = 0; y < h - 1; y += h / 23) {
                        ellipse(cr, x, y + 11, 6, 11);
                        stroke(cr, kInk, 5);
                        ellipse(cr, x, y + 11, 6, 11);
                        stroke(cr, hex(0x8a9098), 2.5);
                    }
            }
            break;
        }
        default: {  // an alcove in the wall, barred in the dungeon, holding a statue elsewhere
            archPath(cr, cx, 80, cy - 30, cy + 100);
            fillShaded(cr, darker(st.mortar, 0.6), darker(st.mortar, 0.2), cy - 110, cy + 100, 8);
            roundRect(cr, cx - 100, cy + 96, 200, 22, 4);
            fillShaded(cr, lighter(st.stone, 0.2), st.stone, cy + 96, cy + 118, 4);
            if (stem.starts_with("dungeon")) {
                for (double x = cx - 60; x <= cx + 60; x += 30) {
                    line(cr, {x, cy - 100}, {x, cy + 96}, kInk, 9);
                    line(cr, {x, cy - 100}, {x, cy + 96}, hex(0x7a828c), 5);
                }
                line(cr, {cx - 80, cy}, {cx + 80, cy}, kInk, 9);
                line(cr, {cx - 80, cy}, {cx + 80, cy}, hex(0x7a828c), 5);
            } else {  // a bust on a plinth
                roundRect(cr, cx - 26, cy + 30, 52, 66, 4);
                fillShaded(cr, lighter(st.stone, 0.35), st.stone, cy + 30, cy + 96, 3);
                ellipse(cr, cx, cy - 10, 30, 36);
                fillShaded(cr, lighter(st.stone, 0.45), st.stone, cy - 46, cy + 26, 3);
                // The shoulders come last because they cover the place where the head meets the
                // plinth.
                ellipse(cr, cx, cy + 34, 44, 14);
                fillShaded(cr, lighter(st.stone, 0.4), st.stone, cy + 20, cy + 48, 3);
            }
        }
    }
}

void sky(cairo_t* cr, const Stage& st, const std::string& stem, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);  // symmetric: tiles up and down
    cairo_pattern_add_color_stop_rgb(g, 0, st.sky0.r, st.sky0.g, st.sky0.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, st.sky1.r, st.sky1.g, st.sky1.b);
    cairo_pattern_add_color_stop_rgb(g, 1, st.sky0.r, st.sky0.g, st.sky0.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // The context took its own reference when the pattern became the source, so this only gives up
    // ours. Without it each sky would leak a pattern.
    cairo_pattern_destroy(g);
    Rng rng(hashName(stem));
    for (int i = 0; i < 60; ++i) {
        // Stars keep 4 away from the top and bottom, more than their largest radius of 2, so none
        // is cut where one sky tile meets the next above or below.
        double x = rng.range(0, w), y = rng.range(4, h - 4), r = rng.range(0.6, 2);
        ellipse(cr, x, y, r, r);
        fill(cr, Colour{1, 1, 0.9, rng.range(0.3, 0.9)});
    }
    if (stem.starts_with("tower")) {  // over the observatory the stars are joined in figures
        for (int c = 0; c < 3; ++c) {
            // The corner of a figure goes no further than 0.75 of the width and 0.7 of the height.
            // With the spread of 0.2 added below, stars stay within 0.95 and 0.9, so no figure is
            // cut by an edge.
            double x0 = rng.range(w * 0.15, w * 0.75), y0 = rng.range(h * 0.15, h * 0.7);
            std::vector<Pt> pts;
            for (int i = 0; i < 5; ++i)
                pts.push_back({x0 + rng.range(0, w * 0.2), y0 + rng.range(0, h * 0.2)});
            poly(cr, pts, false);
            stroke(cr, hex(0xbfd8ff, 0.45), 1.5);
            for (const Pt& p : pts) star(cr, p.x, p.y, 4, hex(0xfff4c0));
        }
        // Drawn after the stars and figures, so the planet covers those behind it.
        ellipse(cr, w * 0.7, h * 0.3, 26, 26);  // a ringed planet
        fillShaded(cr, hex(0xf0c080), hex(0xa06040), h * 0.3 - 26, h * 0.3 + 26, 2);
        ellipse(cr, w * 0.7, h * 0.3, 48, 10);
        stroke(cr, hex(0xe0d0a0, 0.9), 3);
    }
}

// Accents: small props on the back wall, chosen by what their names say.
void accent(cairo_t* cr, const Subject& s) {
    Stage st = stageOfName(s.stem);
    double w = s.w, h = s.h, cx = w / 2, cy = h / 2, m = std::min(w, h);
    // The seed comes from the whole path and not just the name, so props with equal names in
    // different directories can differ.
    Rng rng(hashName(s.path));
    const std::string& n = s.stem;
    // Matches anywhere in the name, and the first branch that fits wins, so the order of the tests
    // is part of the result. A greenhouse prop with door in its name becomes a door, since the
    // plants are tested near the end.
    auto has = [&](const char* k) { return n.find(k) != std::string::npos; };
    if (has("door")) {
        cairo_new_path(cr);
        cairo_move_to(cr, 4, h - 2);
        cairo_line_to(cr, 4, w / 2);
        // The arc is centred half a width down with a radius 4 short of that, so its top is 4 from
        // the edge: a door 48 wide has its centre at 24 and radius 20. The picture must be higher
        // than half its width for the sides to exist.
        cairo_arc(cr, cx, w / 2, cx - 4, M_PI, 2 * M_PI);
        cairo_line_to(cr, w - 4, h - 2);
        cairo_close_path(cr);
        fillShaded(cr, hex(0x8a5a30), hex(0x4a2e16), 0, h, 3);
        for (double x = w / 4; x < w - 6; x += w / 4) line(cr, {x, w * 0.2}, {x, h - 4}, kInk, 1.5);
        for (double y : {h * 0.35, h * 0.75}) line(cr, {6, y}, {w - 6, y}, hex(0x3a3e44), 5);
        ellipse(cr, w * 0.78, h * 0.58, 3.5, 3.5);
        fillInk(cr, hex(0xe0c060), 1);
    } else if (has("eyes")) {
        ellipse(cr, cx, cy, w * 0.48, h * 0.46);
        fill(cr, hex(0x000000, 0.75));
        int pairs = 1 + int(rng.next() * 2);
        for (int p = 0; p < pairs; ++p) {
            double ex = cx + rng.range(-w * 0.15, w * 0.15), ey = cy + rng.range(-h * 0.2, h * 0.2);
            for (double side : {-1.0, 1.0}) {
                glow(cr, ex + side * m * 0.14, ey, m * 0.16, hex(0xffe040, 0.6));
                ellipse(cr, ex + side * m * 0.14, ey, m * 0.07, m * 0.045);
                fill(cr, hex(0xfff080));
            }
        }
    } else if (has("lichen")) {
        for (int i = 0; i < 14; ++i) {
            ellipse(cr, rng.range(6, w - 6), rng.range(6, h - 6), rng.range(4, 9), rng.range(3, 7));
            fillInk(cr, mix(hex(0x5f8f4a), hex(0x9ac060), rng.next()), 1);
        }
    } else if (has("shackles") || has("chain")) {
        for (double side : {-1.0, 1.0}) {
            double x = cx + side * w * 0.25;
            // Links are 11 long but only 10 apart, so each overlaps the next a little and the
            // chain looks joined.
            for (double y = 4; y < h * 0.6; y += 10) {
                ellipse(cr, x, y + 5, 3.5, 5.5);
                stroke(cr, kInk, 3.5);
                ellipse(cr, x, y + 5, 3.5, 5.5);
                stroke(cr, hex(0x9aa0a8), 1.8);
            }
            ellipse(cr, x, h * 0.75, 9, 9);
            stroke(cr, kInk, 6);
            ellipse(cr, x, h * 0.75, 9, 9);
            stroke(cr, hex(0x9aa0a8), 3.5);
        }
    } else if (has("shroom")) {
        int count = w > 40 ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            // A lone mushroom stands in the middle, and three stand at 22, 50 and 78 percent of
            // the width. The drawn height places both parts: the stem reaches 0.6 of it and the
            // cap rests at 0.55, so the cap hides the stem's top.
            double x = count == 1 ? cx : w * (0.22 + i * 0.28), sh = h * rng.range(0.5, 0.85);
            roundRect(cr, x - m * 0.06, h - sh * 0.6, m * 0.12, sh * 0.6, 3);
            fillInk(cr, hex(0xf0e6d0), 1.2);
            cairo_new_path(cr);
            cairo_arc(cr, x, h - sh * 0.55, m * (count == 1 ? 0.45 : 0.2), M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillInk(cr, i == 1 ? hex(0x6ac0a0) : hex(0xc04a4a), 1.5);
        }
    } else if (has("wheel") || has("pulley")) {
        // Leaves room for the spikes: the radius of 0.42 and the spike of 0.08 make 0.5 of the
        // smaller side, so on a picture of 100 the tips just reach the edge. They are drawn before
        // the rim, whose stroke covers their bases.
        double r = m * 0.42;
        if (has("spikes"))
            for (int i = 0; i < 12; ++i) {
                double a = i * M_PI / 6;
                poly(cr, {{cx + std::cos(a - 0.15) * r, cy + std::sin(a - 0.15) * r},
                          {cx + std::cos(a) * (r + m * 0.08), cy + std::sin(a) * (r + m * 0.08)},
                          {cx + std::cos(a + 0.15) * r, cy + std::sin(a + 0.15) * r}});
                fillInk(cr, hex(0xc0c8d0), 1.5);
            }
        if (has("pulley")) {
            line(cr, {cx - r * 0.7, cy}, {cx - r * 0.7, h}, hex(0xc8a060), 3);
            line(cr, {cx + r * 0.7, cy}, {cx + r * 0.7, h}, hex(0xc8a060), 3);
            // From here on radius and centre have new values for the rim, the spokes and the hub.
            // Anything that needs the full-size wheel has to be drawn above this line.
            r *= 0.6;
            cy = h * 0.3;
        }
        ellipse(cr, cx, cy, r, r);
        stroke(cr, kInk, m * 0.1);
        ellipse(cr, cx, cy, r, r);
        stroke(cr, hex(0x8a5a30), m * 0.06);
        for (int i = 0; i < 6; ++i) {
            double a = i * M_PI / 3;
            line(cr, {cx, cy}, {cx + std::cos(a) * r, cy + std::sin(a) * r}, hex(0x6a4220),
                 m * 0.04);
        }
        ellipse(cr, cx, cy, m * 0.06, m * 0.06);
        fillInk(cr, hex(0x8a9098), 1.5);
    } else if (has("skeleton") || has("catacomb")) {
        // One branch serves two pictures: a dark niche with three skulls in a row, or one skull at
        // the top with a body below it. Position and size of the skulls follow from this flag.
        bool niche = has("catacomb");
        if (niche) {
            roundRect(cr, 4, 4, w - 8, h - 8, h * 0.4);
            fill(cr, hex(0x101014, 0.85));
        }
        int skulls = niche ? 3 : 1;
        for (int i = 0; i < skulls; ++i) {
            double x = niche ? w * (0.25 + i * 0.25) : cx, y = niche ? h * 0.55 : h * 0.14;
            double r = niche ? h * 0.18 : w * 0.22;
            ellipse(cr, x, y, r, r * 1.05);
            fillInk(cr, hex(0xe8e0c8), 1.5);
            for (double side : {-1.0, 1.0}) {
                ellipse(cr, x + side * r * 0.38, y, r * 0.22, r * 0.26);
                fill(cr, kInk);
            }
        }
        if (!niche) {  // ribs, arms, legs and a sword
            line(cr, {cx, h * 0.25}, {cx, h * 0.6}, hex(0xe8e0c8), 3);
            for (double y = h * 0.3; y < h * 0.52; y += h * 0.05)
                line(cr, {cx - w * 0.22, y}, {cx + w * 0.22, y}, hex(0xe8e0c8), 2.5);
            for (double side : {-1.0, 1.0}) {
                line(cr, {cx, h * 0.6}, {cx + side * w * 0.2, h * 0.95}, hex(0xe8e0c8), 3);
                line(cr, {cx + side * w * 0.22, h * 0.3}, {cx + side * w * 0.35, h * 0.55},
                     hex(0xe8e0c8), 2.5);
            }
            line(cr, {cx + w * 0.35, h * 0.3}, {cx + w * 0.35, h * 0.85}, hex(0xc0c8d0), 3);
        }
    } else if (has("drain") || has("pipe")) {
        roundRect(cr, cx - w * 0.2, 0, w * 0.4, h * 0.7, 6);
        fillShaded(cr, hex(0x6a7a6a), hex(0x3a4a3a), 0, h, 2);
        ellipse(cr, cx, h * 0.7, w * 0.3, h * 0.08);
        fillInk(cr, hex(0x2a3a2a), 2);
        roundRect(cr, cx - 3, h * 0.72, 6, h * 0.26, 3);
        fill(cr, hex(0x7ab0d0, 0.7));
    } else if (has("armor")) {
        squireFigure(cr, cx, cy + h * 0.06, m * 0.95, "plate");
    } else if (has("banner")) {
        for (int i = 0; i < 3; ++i) {
            double x = w * (0.2 + i * 0.3), bw = w * 0.12;
            poly(cr,
                 {{x - bw, 8}, {x + bw, 8}, {x + bw, h * 0.85}, {x, h * 0.72}, {x - bw, h * 0.85}});
            // The middle banner is blue in every stage; the outer two take the stage's accent.
            fillShaded(cr, i == 1 ? hex(0x2f5fa8) : st.accent, hex(0x3a1010), 0, h, 2);
            star(cr, x, h * 0.35, bw * 0.5, hex(0xe8c24a));
        }
        line(cr, {4, 8}, {w - 4, 8}, hex(0x5a3a20), 5);
    } else if (has("barrel")) {
        for (int i = 0; i < 2; ++i) {
            double x = w * (0.28 + i * 0.44), bw = w * 0.2;
            roundRect(cr, x - bw, h * 0.12, 2 * bw, h * 0.84, bw * 0.5);
            fillShaded(cr, hex(0xb07a40), hex(0x6a4220), 0, h, 2);
            for (double y : {h * 0.3, h * 0.78})
                line(cr, {x - bw, y}, {x + bw, y}, hex(0x3a3e44), 3);
        }
    } else if (has("hearth")) {
        roundRect(cr, 4, 10, w - 8, h - 12, 8);
        fillShaded(cr, hex(0xa08060), hex(0x5a4030), 0, h, 3);
        roundRect(cr, w * 0.2, h * 0.35, w * 0.6, h * 0.62, 20);
        fill(cr, hex(0x1a0c08));
        glow(cr, cx, h * 0.85, w * 0.35, hex(0xff8a2a, 0.6));
        for (int i = -1; i <= 1; ++i)
            flame(cr, cx + i * w * 0.12, h * 0.95, w * 0.14, h * 0.4, 0.2 * (i + 1), 1);
        roundRect(cr, 0, 4, w, 12, 4);
        fillInk(cr, hex(0x7a5a40), 2);
    } else if (has("shield")) {
        rideIcon(cr, "heater_shield", w, h);
    } else if (has("staircase")) {
        // Ten steps climb to the right, each 0.09 of the height and 0.07 of the width from the
        // last. The final one starts at 0.63 of the width and is 0.35 wide, so it ends at 0.98,
        // just inside the picture.
        for (int i = 0; i < 10; ++i) {
            double y = h - (i + 1) * h * 0.09, x = i * w * 0.07;
            roundRect(cr, x, y, w * 0.35, h * 0.09, 3);
            fillShaded(cr, lighter(st.stone, 0.2), st.stone, y, y + h * 0.09, 2.5);
        }
        for (int i = 0; i < 10; ++i)
            line(cr, {i * w * 0.07 + w * 0.1, h - (i + 1) * h * 0.09},
                 {i * w * 0.07 + w * 0.1, h - (i + 1) * h * 0.09 - h * 0.12}, hex(0x5a3a20), 3);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.08, h * 0.78);
        cairo_line_to(cr, w * 0.8, h * 0.0 + 40);
        stroke(cr, hex(0x6a4220), 6);
    } else if (has("cauldron")) {
        glow(cr, cx, h * 0.3, m * 0.4, hex(0x60ff80, 0.5));
        ellipse(cr, cx, h * 0.6, w * 0.4, h * 0.32);
        fillShaded(cr, hex(0x4a4e56), hex(0x1e2024), h * 0.3, h * 0.92, 3);
        ellipse(cr, cx, h * 0.34, w * 0.38, h * 0.08);
        fillInk(cr, hex(0x60d070), 2.5);
        for (int i = 0; i < 4; ++i) {
            ellipse(cr, cx + rng.range(-w * 0.2, w * 0.2), h * rng.range(0.1, 0.3), 4, 4);
            stroke(cr, hex(0x9af0a0), 1.5);
        }
    } else if (has("maps")) {
        for (int i = 0; i < 2; ++i) {
            // The sheets are 0.46 of the width but 0.48 apart, so a narrow strip of wall stays
            // between them. The second hangs 20 lower.
            double x = 6 + i * w * 0.48, y = 6 + i * 20;
            roundRect(cr, x, y, w * 0.46, h * 0.7, 4);
            fillInk(cr, hex(0xe8d8a8), 2);
            for (int k = 0; k < 3; ++k) {
                poly(cr,
                     {{x + 10, y + 20 + k * 20},
                      {x + w * 0.2, y + 30 + k * 18},
                      {x + w * 0.4, y + 18 + k * 22}},
                     false);
                stroke(cr, hex(0x8a5a30), 1.5);
            }
            ellipse(cr, x + w * 0.3, y + h * 0.5, 5, 5);
            stroke(cr, hex(0xc03030), 2);
            // One row for each sheet. If the loop above is made to draw more sheets, this table
            // has to grow with it.
            const char* legend[][2] = {{"The Tower", "north wing"}, {"Here be", "dragons"}};
            writing(cr, legend[i], 2, x + 8, y + h * 0.5, 14, w * 0.4);
        }
    } else if (has("science")) {
        Colour liquids[] = {hex(0x60d0ff), hex(0xff6a9a), hex(0x9aff6a), hex(0xffd040)};
        for (int i = 0; i < 4; ++i) {
            double x = w * (0.14 + i * 0.24), bh = h * rng.range(0.4, 0.8);
            roundRect(cr, x - 5, h - bh - 4, 10, bh * 0.5, 2);
            fillInk(cr, withAlpha(hex(0xdff4ff), 0.6), 1.5);
            // The bulb's radius is slightly less than the height of its centre above the shelf, so
            // it appears to stand there. Its top is at 0.58 of the flask's height and the neck
            // comes down to 0.5, so the two parts join.
            ellipse(cr, x, h - bh * 0.3 - 4, bh * 0.28, bh * 0.28);
            fillInk(cr, liquids[i], 1.5);
        }
        line(cr, {2, h - 3}, {w - 2, h - 3}, hex(0x5a3a20), 5);
        roundRect(cr, 4, 4, w * 0.5, h * 0.34, 3);  // the alchemist's notes pinned above
        fillInk(cr, hex(0xf2e4c0), 1.5);
        const char* notes[] = {"salt + fire", "= dragon's ash"};
        writing(cr, notes, 2, 10, 22, 13, w * 0.46);
    } else if (has("birdcage")) {
        // Has to be tested before bird, since a name with birdcage in it contains bird as well.
        cage(cr, w, h, false, 1);
    } else if (has("bird")) {
        int count = has("single") ? 1 : 5;
        for (int i = 0; i < count; ++i) {
            double x = count == 1 ? cx : rng.range(w * 0.15, w * 0.85);
            double y = count == 1 ? cy : rng.range(h * 0.2, h * 0.8),
                   r = count == 1 ? m * 0.35 : m * 0.12;
            ellipse(cr, x, y, r, r * 0.7);
            fillInk(cr, hex(0x3a3a4a), 1.5);
            poly(cr, {{x - r * 0.2, y}, {x - r * 1.4, y - r * 0.9}, {x - r * 0.9, y + r * 0.1}});
            fillInk(cr, hex(0x2a2a3a), 1.5);
            poly(cr, {{x + r * 0.9, y - r * 0.2}, {x + r * 1.4, y}, {x + r * 0.9, y + r * 0.2}});
            fillInk(cr, hex(0xe0a030), 1);
        }
    } else if (has("gargoyle")) {
        double r = m * 0.3;
        ellipse(cr, cx, h * 0.6, w * 0.35, h * 0.3);
        fillShaded(cr, lighter(st.stone, 0.3), st.stone, h * 0.3, h * 0.9, 2.5);
        for (double side : {-1.0, 1.0}) {
            poly(cr, {{cx + side * w * 0.2, h * 0.45},
                      {cx + side * w * 0.5, h * 0.15},
                      {cx + side * w * 0.4, h * 0.6}});
            fillInk(cr, darker(st.stone, 0.1), 2);
        }
        ellipse(cr, cx, h * 0.3, r, r * 0.9);
        fillShaded(cr, lighter(st.stone, 0.3), st.stone, h * 0.1, h * 0.5, 2.5);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * r * 0.4, h * 0.28, r * 0.15, r * 0.12);
            fill(cr, hex(0xffd040));
            poly(cr, {{cx + side * r * 0.5, h * 0.15},
                      {cx + side * r * 0.9, h * 0.02},
                      {cx + side * r * 0.8, h * 0.22}});
            fillInk(cr, st.stone, 1.5);
        }
    } else if (n.starts_with("greenhouse")) {
        // Three kinds of plant: 0 is leaves in a pot, 1 adds blossoms, and 2 has no pot and grows
        // from the bottom edge.
        int kind = int(rng.next() * 3);
        if (kind != 2) {  // a pot
            poly(cr, {{cx - w * 0.3, h * 0.7},
                      {cx + w * 0.3, h * 0.7},
                      {cx + w * 0.22, h - 2},
                      {cx - w * 0.22, h - 2}});
            fillShaded(cr, hex(0xc8683a), hex(0x8a3e1e), h * 0.7, h, 2);
        }
        int leaves = 5 + int(rng.next() * 5);
        for (int i = 0; i < leaves; ++i) {
            // Straight up is minus half pi, and 1.1 radians to either side is still above the
            // horizontal, so leaves never hang down. From the pot at 0.72 of the height the
            // longest one, 0.65, ends at 0.07 and stays in the picture.
            double a = -M_PI / 2 + rng.range(-1.1, 1.1), len = h * rng.range(0.35, 0.65);
            double bx = cx, by = kind == 2 ? h : h * 0.72;
            double tx = bx + std::cos(a) * len * 0.7, ty = by + std::sin(a) * len;
            line(cr, {bx, by}, {tx, ty}, hex(0x2f6a2a), 2.5);
            ellipse(cr, tx, ty, m * 0.12, m * 0.06);
            fillInk(cr, mix(hex(0x4fa040), hex(0x9ad060), rng.next()), 1.2);
            // Every third leaf carries a blossom, starting with the first: a plant with 7 leaves
            // has them on 0, 3 and 6.
            if (kind == 1 && i % 3 == 0) {
                ellipse(cr, tx, ty - 4, m * 0.06, m * 0.06);
                fillInk(cr, hex(0xf06a9a), 1);
            }
        }
    } else {
        roundRect(cr, 4, 4, w - 8, h - 8, 6);
        fillShaded(cr, lighter(st.stone, 0.2), st.stone, 0, h, 2.5);
    }
}

void treasure(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h, cx = w / 2, m = std::min(w, h);
    const std::string& n = s.stem;
    // Case matters here: Chain and broken are spelt as the file names spell them. As with the
    // accents, the first test that fits decides the picture.
    auto has = [&](const char* k) { return n.find(k) != std::string::npos; };
    if (has("CoinParticle")) {
        coin(cr, cx, h / 2, m * 0.42);
    } else if (has("Coinpile") || has("pile")) {
        // Rows of three, two and one coin from the bottom up, each moved right by half a coin's
        // spacing: 0.3, 0.5, 0.7, then 0.4, 0.6, then 0.5. Upper rows are drawn later and so lie
        // in front.
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i <= 2 - row; ++i)
                coin(cr, w * (0.3 + i * 0.2 + row * 0.1), h * (0.78 - row * 0.18), m * 0.14);
    } else if (has("Moneybags")) {
        bool burst = has("Explode");
        if (burst) {
            glow(cr, cx, h / 2, m * 0.5, hex(0xffe060, 0.7));
            for (int i = 0; i < 6; ++i)
                coin(cr, cx + std::cos(i) * m * 0.32, h / 2 + std::sin(i) * m * 0.32, m * 0.1);
        }
        // One bag, a fuller one with coins spilling, or two bags side by side.
        int bags = n.ends_with("3") ? 2 : 1;
        // The bag's size goes by the last digit of the name. On a picture with a smaller side of
        // 100 the radius is 35.2 for 2, 22.4 for each of the pair in 3, and 32 otherwise.
        double k = n.ends_with("2") ? 1.1 : bags == 2 ? 0.7 : 1;
        for (int b = 0; b < bags; ++b) {
            double bx = bags == 1 ? cx : w * (0.3 + b * 0.4), by = h * (bags == 1 ? 0.62 : 0.68);
            double r = m * 0.32 * k;
            ellipse(cr, bx, by, r, r * 0.94);
            fillShaded(cr, hex(0xc8a46a), hex(0x8a6a3a), by - r, by + r, 2);
            poly(cr, {{bx - r * 0.38, by - r * 0.88},
                      {bx + r * 0.38, by - r * 0.88},
                      {bx + r * 0.62, by - r * 1.38},
                      {bx - r * 0.62, by - r * 1.38}});
            fillInk(cr, hex(0xb08a50), 2);
            line(cr, {bx - r * 0.4, by - r * 0.88}, {bx + r * 0.4, by - r * 0.88}, hex(0x6a4220),
                 3);
            words(cr, "$", bx, by + r * 0.05, r, m, hex(0xe8c24a), kInk, 1.5);
        }
        if (n.ends_with("2"))
            for (int i = 0; i < 3; ++i) coin(cr, w * (0.2 + i * 0.3), h * 0.92, m * 0.08);
    } else if (has("Chest")) {
        bool open = has("Open");
        if (open) {
            glow(cr, cx, h * 0.45, m * 0.45, hex(0xffe060, 0.7));
            roundRect(cr, w * 0.12, h * 0.15, w * 0.76, h * 0.25, 6);
            fillShaded(cr, hex(0xa8683a), hex(0x6a3e1e), h * 0.15, h * 0.4, 2);
            for (int i = 0; i < 3; ++i) coin(cr, w * (0.32 + i * 0.18), h * 0.48, m * 0.1);
        } else {
            roundRect(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.25, 10);
            fillShaded(cr, hex(0xb8784a), hex(0x7a4a22), h * 0.3, h * 0.55, 2);
        }
        // The front is drawn after the lid and the coins. It starts at 0.5 of the height, so it
        // covers the lower edge of a closed lid, or the lower part of the coins in an open chest,
        // which then seem to lie inside.
        roundRect(cr, w * 0.12, h * 0.5, w * 0.76, h * 0.38, 3);
        fillShaded(cr, hex(0xa8683a), hex(0x6a3e1e), h * 0.5, h * 0.88, 2);
        roundRect(cr, cx - 5, h * 0.48, 10, 12, 2);
        fillInk(cr, hex(0xe8c24a), 1.5);
    } else if (has("Skull")) {
        ellipse(cr, cx, h * 0.6, m * 0.3, m * 0.3);
        fillInk(cr, hex(0xe8e0c8), 2);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, cx + side * m * 0.11, h * 0.6, m * 0.07, m * 0.08);
            fill(cr, kInk);
        }
        if (has("Crown")) {
            poly(cr, {{cx - m * 0.26, h * 0.42},
                      {cx - m * 0.3, h * 0.16},
                      {cx - m * 0.13, h * 0.3},
                      {cx, h * 0.12},
                      {cx + m * 0.13, h * 0.3},
                      {cx + m * 0.3, h * 0.16},
                      {cx + m * 0.26, h * 0.42}});
            fillInk(cr, hex(0xe8c24a), 2);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, cx, h * 0.5, m * 0.32, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillShaded(cr, hex(0xd0d8e0), hex(0x7a848e), h * 0.18, h * 0.5, 2);
        }
    } else if (has("Vase")) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - m * 0.12, h * 0.1);
        cairo_line_to(cr, cx + m * 0.12, h * 0.1);
        // Runs down the right side, along the bottom and back up the left. The control points
        // mirror each other about cx, so a change to one side must be made to the other as well.
        cairo_curve_to(cr, cx + m * 0.1, h * 0.3, cx + m * 0.4, h * 0.4, cx + m * 0.3, h * 0.7);
        cairo_curve_to(cr, cx + m * 0.22, h * 0.92, cx - m * 0.22, h * 0.92, cx - m * 0.3, h * 0.7);
        cairo_curve_to(cr, cx - m * 0.4, h * 0.4, cx - m * 0.1, h * 0.3, cx - m * 0.12, h * 0.1);
        cairo_close_path(cr);
        fillShaded(cr, hex(0x4a8ac8), hex(0x1e4a7a), 0, h, 2);
        line(cr, {cx - m * 0.33, h * 0.55}, {cx + m * 0.33, h * 0.55}, hex(0xe8c24a), 3);
    } else if (has("Chain")) {
        bool broken = has("broken");
        for (double y = 2; y < h - 6; y += 14) {
            // Leaves out the links that begin in the middle fifth of the height. For a height of
            // 200 that means between 80 and 120, so the links at 86, 100 and 114 are missing.
            if (broken && y > h * 0.4 && y < h * 0.6) continue;
            ellipse(cr, cx, y + 7, w * 0.3, 7);
            stroke(cr, kInk, 4.5);
            ellipse(cr, cx, y + 7, w * 0.3, 7);
            stroke(cr, hex(0xa0a8b0), 2.5);
        }
    } else if (has("stage1_bg")) {
        // Repeats the stone and mortar of t1s1 from the table in stageOf as plain numbers, so a
        // new colour there has to be entered here too.
        stoneWall(cr, w, h, hex(0x5d6470), hex(0x2f333b), 7, 64, 128);
        glow(cr, cx, h / 2, w * 0.4, hex(0xffd060, 0.35));
    } else {
        coin(cr, cx, h / 2, m * 0.4);
    }
}

}  // namespace

// A coin with a raised inner ring and a glint at the upper left. It lies outside the unnamed
// namespace so that other sources can link to it. Line widths follow the radius but have a lower
// limit, so small coins keep their outline: radius 20 gives 2.4, while radius 6 gives 1 instead of
// 0.72.
void coin(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    fillShaded(cr, hex(0xffe27a), hex(0xc8901e), cy - r, cy + r, std::max(1.0, r * 0.12));
    ellipse(cr, cx, cy, r * 0.68, r * 0.68);
    stroke(cr, hex(0xa8741a), std::max(0.8, r * 0.1));
    ellipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.2, r * 0.12);
    fill(cr, Colour{1, 1, 1, 0.6});
}

// Chooses the painter by directory first and then by file name, and returns true once something
// was drawn. False means that the subject belongs to none of these directories and the surface was
// left untouched, so the caller can try elsewhere. Random details are seeded from the path or
// name, which makes them repeatable.
bool drawWorld(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h;
    uint32_t seed = hashName(s.path);
    // Every name in this directory is drawn: one that matches no test falls through to the stone
    // block, so a misspelt name shows up as stone and not as a failure.
    if (s.dir == "art/platforms") {
        if (s.stem == "wood_1" || s.stem == "cpPlank")
            woodPlank(cr, w, h, seed);
        else if (s.stem == "iron_1")
            ironBars(cr, w, h);
        else if (s.stem == "wood_crumble")
            chunks(cr, w, h, true, seed);
        else if (s.stem == "rock_crumble")
            chunks(cr, w, h, false, seed);
        else if (s.stem == "cpStrut") {
            roundRect(cr, 2, 1, w - 4, h - 2, 3);
            fillShaded(cr, hex(0xb07a40), hex(0x7a4a22), 0, h, 2.5);
            for (double y = 8; y < h; y += 28)
                line(cr, {5, y}, {w - 5, y + 6}, withAlpha(hex(0x5a3418), 0.6), 1.2);
        } else
            stoneBlock(cr, w, h, s.stem == "cpEnd" ? 40 : 53);
        return true;
    }
    if (s.path == "art/backgrounds/wall1.jpg") {
        // The side wall: large blocks, lit from the shaft's side (the right; mirrored on the
        // right).
        stoneWall(cr, w, h, hex(0x6a6470), hex(0x28242c), 11, 64, 128);
        // A black layer over the finished wall, more than half opaque at the left and fading to
        // nothing at the right. It must follow the stones, which would paint over it.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return true;
    }
    if (s.dir == "art/backgrounds" && s.stem.starts_with("bg")) {  // spare backdrops
        // The plain name counts as 1 and others go by their last character, so bg3 takes the
        // colours of t1s3. A character that leads to no stage ends in the fallback of stageOf.
        int n = s.stem == "bg" ? 1 : s.stem.back() - '0';
        Stage st = stageOf("t1s" + std::to_string(n));
        stoneWall(cr, w, h, st.stone, st.mortar, seed);
        return true;
    }
    if (s.dir.starts_with("art/backgrounds/t1s")) {
        Stage st = stageOf(s.dir);
        // Skies share the directory with the wall tiles, so they are picked out first; otherwise
        // they would be covered in stone.
        if (s.has("sky")) {
            sky(cr, st, s.stem, w, h);
            return true;
        }
        // Every tile of a stage shares its courses; the number picks the feature in front.
        stoneWall(cr, w, h, st.stone, st.mortar, hashName(s.dir));
        // Only the last character is read, so the features tell tiles apart by a single digit: a
        // name ending in 12 is treated like one ending in 2.
        int n = s.stem.back() - '0';
        tileFeature(cr, st, s.stem, n, w, h);
        return true;
    }
    if (s.dir.starts_with("art/background_accents")) {
        accent(cr, s);
        return true;
    }
    if (s.dir == "art/decorations") {
        treasure(cr, s);
        return true;
    }
    return false;
}

}  // namespace assetgen
