// Menus, HUD and panels: buttons with their words in the bitmap fonts' bold letters, parchment
// panels, the title and its tower, the armory's cells and the level select's icons.
#include <algorithm>
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

namespace {

// The dark ground of the score board and of the pause screen's page, shared so that the two match.
const Colour kLeather = hex(0x3a2414);
const Colour kGold = hex(0xf2b632), kWood = hex(0x8a5a30), kParch = hex(0xf0dcae),
             kWhite{1, 1, 1, 1};

struct ButtonLook {
    Colour top, bottom;
};

// A pressed ("active", "selected") button is lit and sits a little lower.
bool pressed(const std::string& stem) {
    // The search covers the whole stem, not just its end, so a pressed state followed by a
    // language suffix, as in "btn_play_active_zh", is found too.
    return stem.find("active") != std::string::npos || stem.find("selected") != std::string::npos;
}

// A dark body lies under a lighter face. The body's bottom stays at h - 3 in both states, while
// the face moves down by 2: at h = 60 it spans 2 to 54 when up and 4 to 56 when down, so the rim
// below it shrinks from 3 points to 1. A negative radius asks for the default of 0.3 h, here 18.
void button(cairo_t* cr, double w, double h, Colour c, bool down, double radius = -1) {
    double r = radius < 0 ? h * 0.3 : radius, drop = down ? 1 : 4;
    roundRect(cr, 3, 3 + drop, w - 6, h - 6 - drop, r);
    fill(cr, darker(c, 0.55));
    roundRect(cr, 3, down ? 4 : 2, w - 6, h - 8, r);
    Colour face = down ? lighter(c, 0.15) : c;
    fillShaded(cr, lighter(face, 0.35), darker(face, 0.1), 2, h - 6, 3);
    // The sheen is placed from the face's own top, so it sinks with the face when the button is
    // pressed.
    roundRect(cr, 8, (down ? 4 : 2) + 4, w - 16, (h - 8) * 0.38, r * 0.7);
    fill(cr, Colour{1, 1, 1, 0.22});
}

void label(cairo_t* cr, const std::string& text, double w, double h, double size, bool down,
           bool zh = false) {
    // An unpressed face is centred slightly above the button's middle, so its words rise by 1.5 as
    // well and drop back when it is pressed. drawUi() uses the same shift for the signs; change
    // them together.
    double y = h / 2 - (down ? 0 : 1.5);
    if (zh)
        wordsZh(cr, text, w / 2, y, size, w - 16, kWhite, kInk, size * 0.09);
    else
        words(cr, text, w / 2, y, size, w - 16, kWhite, kInk, size * 0.09);
}

void playSign(cairo_t* cr, double cx, double cy, double r) {
    // The base lies 0.6 r left of the centre and the point a full r right of it, which puts the
    // triangle's centre of mass almost on cx, so the sign looks centred on a round button.
    poly(cr, {{cx - r * 0.6, cy - r}, {cx + r, cy}, {cx - r * 0.6, cy + r}});
    fillInk(cr, kWhite, r * 0.22);
}

void pauseSign(cairo_t* cr, double cx, double cy, double r) {
    for (double side : {-1.0, 1.0}) {
        // The bars are 0.5 r wide and centred 0.45 r to either side, which leaves a gap of 0.4 r
        // between them.
        roundRect(cr, cx + side * r * 0.45 - r * 0.25, cy - r, r * 0.5, 2 * r, r * 0.12);
        fillInk(cr, kWhite, r * 0.2);
    }
}

void replaySign(cairo_t* cr, double cx, double cy, double r) {
    // cairo_arc() joins its start to any current point with a straight line, so the path has to be
    // emptied before the arc.
    cairo_new_path(cr);
    // The arc covers 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees at the top. The same
    // arc is stroked twice, dark and wide, then white and narrow, to give the ring its outline.
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    stroke(cr, kInk, r * 0.55);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -M_PI * 0.35, M_PI * 1.45);
    stroke(cr, kWhite, r * 0.3);
    double a = -M_PI * 0.35;
    // This is the point where the arc starts. The arrowhead's three corners are set around it, so
    // it lies inside the head and is not its apex.
    Pt tip{cx + std::cos(a) * r, cy + std::sin(a) * r};
    poly(cr, {{tip.x - r * 0.5, tip.y - r * 0.45},
              {tip.x + r * 0.45, tip.y + r * 0.05},
              {tip.x - r * 0.3, tip.y + r * 0.5}});
    fillInk(cr, kWhite, r * 0.12);
}

void closeSign(cairo_t* cr, double cx, double cy, double r) {
    for (double side : {-1.0, 1.0}) {
        // The sign of side turns the bar: -1 gives the one rising to the right, 1 the one falling.
        // The ink is 0.6 r wide and the white 0.34 r, so 0.13 r of outline shows on either side.
        line(cr, {cx - r, cy - side * r}, {cx + r, cy + side * r}, kInk, r * 0.6);
        line(cr, {cx - r, cy - side * r}, {cx + r, cy + side * r}, kWhite, r * 0.34);
    }
}

// A sheet of parchment with rolled edges, filling the box.
void parchment(cairo_t* cr, double x, double y, double w, double h, bool rolls = true) {
    // The seed comes from the size alone: 200 by 100 gives 6200 + 1700 = 7900. Sheets of one size
    // thus share their torn edge wherever they are placed.
    Rng rng(uint32_t(w * 31 + h * 17));
    cairo_new_path(cr);
    cairo_move_to(cr, x + 8, y + 6);
    // The four loops run clockwise along the top, right, bottom and left, ten points to a side,
    // and shake the points by up to 2 across the edge. The limit of 1.001 lets the tenth step in
    // despite the rounding that adding 0.1 repeatedly builds up.
    for (double t = 0.1; t <= 1.001; t += 0.1)
        cairo_line_to(cr, x + 8 + (w - 16) * t, y + 6 + rng.range(-2, 2));
    for (double t = 0.1; t <= 1.001; t += 0.1)
        cairo_line_to(cr, x + w - 8 + rng.range(-2, 2), y + 6 + (h - 12) * t);
    for (double t = 0.1; t <= 1.001; t += 0.1)
        cairo_line_to(cr, x + w - 8 - (w - 16) * t, y + h - 6 + rng.range(-2, 2));
    for (double t = 0.1; t <= 1.001; t += 0.1)
        cairo_line_to(cr, x + 8 + rng.range(-2, 2), y + h - 6 - (h - 12) * t);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 10, x + w / 2, y + h / 2,
                                                     std::max(w, h) * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, kParch.r, kParch.g, kParch.b);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.62, 0.4);
    cairo_set_source(cr, g);
    // The path is kept so that the same ragged edge can be stroked below. Drawing it again would
    // take new random values and the outline would no longer fit.
    cairo_fill_preserve(cr);
    // The context holds its own reference to a pattern set as its source, so ours can be dropped
    // as soon as the fill is done.
    cairo_pattern_destroy(g);
    stroke(cr, hex(0x6a4a2a), 3);
    // The rolls are 16 high and stand out 4 points beyond the box at the top and bottom. On a
    // sheet of 60 or less they would take up too much of the writing space, so it goes without.
    if (rolls && h > 60)
        for (double yy : {y + 4, y + h - 4}) {
            roundRect(cr, x, yy - 8, w, 16, 8);
            fillShaded(cr, lighter(kParch, 0.2), hex(0xb89a6a), yy - 8, yy + 8, 2.5);
        }
}

void woodPanel(cairo_t* cr, double w, double h, double r = 8, Colour top = hex(0xa8703c),
               Colour bottom = hex(0x6a4220)) {
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, r);
    fillShaded(cr, top, bottom, 0, h, 3);
    // The grain runs in straight rows across the whole width, so it is clipped to the panel's
    // rounded shape. The restore lifts the clip, which would otherwise cut off what callers draw
    // on the panel.
    cairo_save(cr);
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, r);
    cairo_clip(cr);
    for (double y = 10; y < h; y += 14) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        // Using y as the phase gives the rows different waves, so the grain does not look like one
        // line repeated. The swing is 2 points, small beside the 14 between rows.
        for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, y + std::sin(x / 50 + y) * 2);
        stroke(cr, withAlpha(hex(0x4a2a10), 0.35), 1.2);
    }
    cairo_restore(cr);
}

// Pictograms of the More menu, one each: a trophy (achievements), a podium (leaderboard), a
// heart (rating the game), four game tiles (the games wall).
void trophy(cairo_t* cr, double cx, double cy, double r) {
    poly(cr, {{cx - r * 0.85, cy - r * 0.95},
              {cx + r * 0.85, cy - r * 0.95},
              {cx + r * 0.6, cy - r * 0.1},
              {cx + r * 0.15, cy + r * 0.25},
              {cx - r * 0.15, cy + r * 0.25},
              {cx - r * 0.6, cy - r * 0.1}});
    fillShaded(cr, hex(0xffe680), hex(0xd89a18), cy - r, cy + r * 0.3, 2.5);
    for (double side : {-1.0, 1.0}) {
        // The handles are full rings centred on the bowl's upper corners. They are painted after
        // the bowl, so their inner halves lie over it.
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.85, cy - r * 0.55, r * 0.32, 0, 2 * M_PI);
        stroke(cr, kInk, 5);
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.85, cy - r * 0.55, r * 0.32, 0, 2 * M_PI);
        stroke(cr, kGold, 2.5);
    }
    cairo_rectangle(cr, cx - r * 0.12, cy + r * 0.25, r * 0.24, r * 0.4);
    fillInk(cr, kGold, 2);
    // The foot starts at 0.62 r, just above the stem's end at 0.65 r, and is painted later, so it
    // hides the join.
    roundRect(cr, cx - r * 0.55, cy + r * 0.62, r * 1.1, r * 0.36, 3);
    fillInk(cr, hex(0x8a5a30), 2);
}

void podium(cairo_t* cr, double cx, double cy, double r) {
    const double heights[] = {0.9, 1.5, 0.6};  // second, first, third
    const char* places[] = {"2", "1", "3"};
    for (int i = 0; i < 3; ++i) {
        // The steps share a floor at cy + r and differ in their tops. With r = 20 the winner's
        // step is 30 high and starts at cy - 10, while the third's is 12 high and starts at cy +
        // 8.
        double x = cx + (i - 1) * r * 0.72 - r * 0.36, top = cy + r - heights[i] * r;
        cairo_rectangle(cr, x, top, r * 0.72, heights[i] * r);
        fillInk(cr, i == 1 ? kGold : kWhite, 2);
        // The figure is set 0.3 r below the step's top, or at half its height if that is less, so
        // it cannot slip under the middle of a low step. For the third, 0.6 / 2 is exactly 0.3.
        words(cr, places[i], x + r * 0.36, top + std::min(0.3, heights[i] / 2) * r, r * 0.5,
              r * 0.7, kInk, kInk, 0);
    }
    // The crown's base is at cy - 0.55 r, a hair above the winner's step, whose top is at cy - 0.5
    // r. Raising that step means moving the crown too.
    poly(cr, {{cx - r * 0.3, cy - r * 0.55},
              {cx - r * 0.3, cy - r * 0.85},
              {cx - r * 0.15, cy - r * 0.7},
              {cx, cy - r * 0.9},
              {cx + r * 0.15, cy - r * 0.7},
              {cx + r * 0.3, cy - r * 0.85},
              {cx + r * 0.3, cy - r * 0.55}});  // the winner's crown
    fillInk(cr, kGold, 2);
}

void heart(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + r * 0.95);
    // Two mirrored curves run from the bottom point up to the notch and back. The control points
    // at 1.5 r lie outside the heart: the curve itself reaches only about 0.85 r to the side.
    cairo_curve_to(cr, cx - r * 1.5, cy - r * 0.1, cx - r * 0.7, cy - r * 1.25, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.25, cx + r * 1.5, cy - r * 0.1, cx, cy + r * 0.95);
    cairo_close_path(cr);
    fillShaded(cr, hex(0xff6a7a), hex(0xc8203a), cy - r, cy + r, 2.5);
}

void gamesTiles(cairo_t* cr, double cx, double cy, double r) {
    const uint32_t colours[] = {0x4aa0e8, 0x5ac04a, 0xe84a3a, 0xf0c030};
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and i / 2 the row. Tiles of 0.84 r starting at -0.92 r
        // or 0.08 r fill the span from -0.92 r to 0.92 r with a gap of 0.16 r between them.
        double x = cx + (i % 2 ? 0.08 : -0.92) * r, y = cy + (i / 2 ? 0.08 : -0.92) * r;
        roundRect(cr, x, y, r * 0.84, r * 0.84, r * 0.2);
        fillInk(cr, hex(colours[i]), 2);
    }
    // The point (0.5 r, -0.5 r) is the middle of the upper right tile, so the sign marks that one.
    playSign(cr, cx + r * 0.5, cy - r * 0.5, r * 0.22);
}

// A padlock, shut.
void padlock(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    // With y pointing down, the angles from pi to 2 pi trace the upper half of the circle, which
    // makes the shackle.
    cairo_arc(cr, cx, cy - r * 0.4, r * 0.55, M_PI, 2 * M_PI);
    stroke(cr, kInk, r * 0.36);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - r * 0.4, r * 0.55, M_PI, 2 * M_PI);
    stroke(cr, hex(0xb8c2cc), r * 0.2);
    // The body begins at cy - 0.45 r, a little above the shackle's ends at cy - 0.4 r, and is
    // painted after it, so those ends vanish into the lock.
    roundRect(cr, cx - r * 0.85, cy - r * 0.45, r * 1.7, r * 1.3, r * 0.2);
    fillShaded(cr, hex(0xffd860), hex(0xb07a18), cy - r * 0.45, cy + r * 0.85, 3);
    ellipse(cr, cx, cy + r * 0.1, r * 0.17, r * 0.17);
    fill(cr, kInk);
    poly(cr, {{cx - r * 0.08, cy + r * 0.15}, {cx + r * 0.08, cy + r * 0.15}, {cx, cy + r * 0.55}});
    fill(cr, kInk);
}

// The score panel's board: dark wood under white labels and gold figures, framed in gold.
void darkBoard(cairo_t* cr, double w, double h) {
    roundRect(cr, 2, 2, w - 4, h - 4, 24);
    fillShaded(cr, hex(0x5a3a1e), kLeather, 0, h, 4);
    // The clip keeps the grain inside the rounded board. It is released before the gold frame is
    // drawn, 14 points in from the edges.
    cairo_save(cr);
    roundRect(cr, 2, 2, w - 4, h - 4, 24);
    cairo_clip(cr);
    for (double y = 18; y < h; y += 22) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, y + std::sin(x / 60 + y) * 3);
        stroke(cr, withAlpha(hex(0x1a0e06), 0.4), 1.5);
    }
    cairo_restore(cr);
    roundRect(cr, 14, 14, w - 28, h - 28, 16);
    stroke(cr, kGold, 4);
}

// Words each button carries, by its file name.
std::string buttonWord(const std::string& stem, bool zh) {
    static const std::map<std::string, std::pair<const char*, const char*>> table = {
        {"btn_levels", {"LEVELS", "关卡"}},   {"btn_armory", {"ARMORY", "军械库"}},
        {"btn_more", {"MORE", "更多"}},       {"btn_quit", {"QUIT", "退出"}},
        {"btn_play", {"PLAY", "开始"}},       {"btn_continue", {"CONTINUE", "继续"}},
        {"btn_equip", {"EQUIP", "装备"}},     {"btn_equipped", {"EQUIPPED", "已装备"}},
        {"btn_inventory", {"ITEMS", "物品"}}, {"btn_credits", {"CREDITS", "制作"}},
        {"btn_message", {"MESSAGE", "消息"}}, {"btn_on", {"ON", "开"}},
        {"btn_off", {"OFF", "关"}},
    };
    // States and language are cut away so that one entry serves all of a button's pictures.
    // "btn_levels_active_zh" is cut at "_active", which removes "_zh" with it, and leaves
    // "btn_levels".
    std::string key = stem;
    for (const char* suffix : {"_default", "_selected", "_active", "_zh"})
        if (auto p = key.find(suffix); p != std::string::npos) key = key.substr(0, p);
    // The armory writes each item's price on its Buy button: the picture carries no word.
    if (key == "btn_inventory") return "";
    // An empty answer means that the button has no word. drawUi() relies on it twice: a square
    // button without a word is made round, and no label is written.
    auto it = table.find(key);
    if (it == table.end()) return "";
    return zh ? it->second.second : it->second.first;
}

// The game's name, in English or in Chinese (its sound written in the CJK face).
void titleLogo(cairo_t* cr, double w, double h, bool zh) {
    const char* name = zh ? "奎尔摩尔" : "QUILLMOOR";
    // Letters standing on a banner, lit like embers.
    poly(cr, {{w * 0.05, h * 0.62},
              {w * 0.95, h * 0.62},
              {w * 0.9, h * 0.78},
              {w * 0.95, h * 0.94},
              {w * 0.05, h * 0.94},
              {w * 0.1, h * 0.78}});
    fillShaded(cr, hex(0xc23a2e), hex(0x7a1a14), h * 0.62, h * 0.94, 3);
    // Five stars, at 0.2, 0.35, 0.5, 0.65 and 0.8 of the width. The limit is 0.81 so that rounding
    // in the repeated additions cannot drop the last.
    for (double x = w * 0.2; x < w * 0.81; x += w * 0.15) star(cr, x, h * 0.78, h * 0.05, kGold);
    cairo_save(cr);
    // The Chinese name needs a face that has CJK glyphs, so the face is chosen by language. The
    // save above keeps this choice from reaching later text.
    cairo_select_font_face(cr, zh ? "WenQuanYi Micro Hei" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    double size = h * (zh ? 0.5 : 0.46);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, name, &e);
    // A name too wide for the banner is scaled down in one step by the ratio of the widths. With w
    // = 400 the limit is 376, so an advance of 470 turns a size of 92 into 73.6. The extents are
    // then measured again, because the centring below uses them.
    if (e.x_advance > w * 0.94) {
        size *= w * 0.94 / e.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, name, &e);
    }
    // cairo_text_path() adds to the current path, so leftovers from the banner must be cleared
    // first.
    cairo_new_path(cr);
    cairo_move_to(cr, (w - e.x_advance) / 2, h * 0.55);
    cairo_text_path(cr, name);
    cairo_set_source_rgb(cr, kInk.r, kInk.g, kInk.b);
    cairo_set_line_width(cr, size * 0.16);
    // The outline is stroked before the fill and its path kept. The fill then covers the inner
    // half of the stroke, so about 0.08 of the size stays visible around the letters.
    cairo_stroke_preserve(cr);
    // The gradient runs from 0.75 of the letters' size above the baseline down to the baseline
    // itself. It uses the size after any shrinking, so the colours still span the letters.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.55 - size * 0.75, 0, h * 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.95, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1, 0.7, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.3, 0.1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// The title's tower. Each stage is a storey 87 points tall above the base line; the background
// holds the sky and the whole tower dark but for the first storey, and each overlay lights the
// storeys climbed since, up to the stage the player has reached.
constexpr double kStorey = 87, kTowerHalf = 70;

void storey(cairo_t* cr, double cx, double bottom, int stage, bool lit) {
    // A storey is 2 points narrower on either side than the one below, and its foot is 2 wider
    // than its top. Storey 2 has a foot of 68 and storey 1 a top of 68, so the walls meet without
    // a step.
    double top = bottom - kStorey, half = kTowerHalf - stage * 2;
    poly(cr,
         {{cx - half - 2, bottom}, {cx - half, top}, {cx + half, top}, {cx + half + 2, bottom}});
    fillShaded(cr, hex(0x6a6478), hex(0x3e3a4a), top, bottom, 4);
    // In a storey 87 high this gives three courses, 22, 44 and 66 below its top.
    for (double y = top + 22; y < bottom - 2; y += 22)
        line(cr, {cx - half + 2, y}, {cx + half - 2, y}, withAlpha(kInk, 0.35), 1.5);
    // The light goes down before the window, so it spreads over the wall around the pane and not
    // across it.
    if (lit) glow(cr, cx, top + kStorey / 2, 34, hex(0xffb040, 0.5));
    roundRect(cr, cx - 9, top + 26, 18, 34, 9);
    fillInk(cr, lit ? hex(0xffd070) : hex(0x1a1624), 2.5);
}

void battlements(cairo_t* cr, double cx, double top, int stage) {
    double half = kTowerHalf - stage * 2;
    for (int i = -2; i <= 2; ++i) {
        // Under stage 5 the half width is 60, so the five blocks stand 24 apart and, being 24
        // wide, fill the span from -60 to 60. They reach 4 points below the top and so sit in the
        // wall.
        roundRect(cr, cx + i * half * 0.4 - 12, top - 24, 24, 28, 2);
        fillInk(cr, hex(0x6a6478), 3);
    }
}

// Painted from back to front: sky, stars, moon, crag, plinth and door, then the tower. The later
// layers hide parts of the earlier ones, so the order matters.
void titleBackground(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.05, 0.16);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.22, 0.16, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.3, 0.3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A fixed seed, so the sky does not depend on the picture's path or size in its choice of
    // random values.
    Rng rng(hashName("title stars"));
    for (int i = 0; i < 140; ++i) {
        double r = rng.range(0.5, 2.2);
        ellipse(cr, rng.range(0, w), rng.range(0, h * 0.6), r, r);
        fill(cr, Colour{1, 1, 0.9, rng.range(0.3, 1)});
    }
    glow(cr, w * 0.8, h * 0.12, w * 0.2, hex(0xfff0c0, 0.5));
    ellipse(cr, w * 0.8, h * 0.12, w * 0.07, w * 0.07);
    fill(cr, hex(0xfff6d8));
    // The base line scales with the height: at h = 1139 it is at 770. The 62 points from there to
    // the ground do not scale, nor do the storeys, and towerOverlay() uses the same 62 and
    // kStorey, so the overlays fit only while these agree.
    double base = h * 770 / 1139, ground = base + 62;
    cairo_new_path(cr);  // the crag the tower stands on
    cairo_move_to(cr, 0, ground + 40);
    cairo_curve_to(cr, w * 0.3, ground - 20, w * 0.4, ground, w / 2, ground);
    cairo_curve_to(cr, w * 0.6, ground, w * 0.7, ground - 30, w, ground + 20);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fill(cr, hex(0x1e1a2a));
    roundRect(cr, w / 2 - kTowerHalf - 12, base, 2 * kTowerHalf + 24, ground - base + 6, 6);
    fillShaded(cr, hex(0x5a5468), hex(0x2e2a3a), base, ground, 4);  // the plinth
    roundRect(cr, w / 2 - 16, base + 14, 32, ground - base - 8, 14);
    fillInk(cr, hex(0x2a1a10), 3);  // the door
    // Storeys are stacked upwards from the base line, kStorey apart. Only the first is lit, as the
    // overlays paint lit storeys over the others.
    for (int st = 1; st <= 5; ++st) storey(cr, w / 2, base - kStorey * (st - 1), st, st == 1);
    battlements(cr, w / 2, base - kStorey * 5, 5);
}

// An overlay: its bottom-right corner lies 82 right of the tower's middle, 62 under the base line.
void towerOverlay(cairo_t* cr, double w, double h, int stage) {
    // The middle and the base line are found from the bottom-right corner, so an overlay may be as
    // large as it needs without shifting the tower.
    double cx = w - 82, base = h - 62;
    // Starts at 2 because the background already has the first storey lit. Stage 3 repaints
    // storeys 2 and 3 whole, walls included, and so covers the dark ones; stage 1 leaves the
    // overlay empty.
    for (int s = 2; s <= stage; ++s) storey(cr, cx, base - kStorey * (s - 1), s, true);
    if (stage >= 5) {  // the top reached: the battlements ablaze
        double top = base - kStorey * 5;
        glow(cr, cx, top - 6, 80, hex(0xff6a20, 0.45));
        battlements(cr, cx, top, 5);
    }
}

void holder(cairo_t* cr, double w, double h, bool active) {
    roundRect(cr, 6, 6, w - 12, h - 12, 18);
    fillShaded(cr, hex(0x6a6478), hex(0x2e2a3a), 0, h, 4);
    roundRect(cr, 18, 18, w - 36, h - 36, 12);
    fillShaded(cr, hex(0x1a1624), hex(0x302a40), 0, h, 3);
    if (active) {
        // The lit state adds one bright line over the outer edge and changes nothing else, so the
        // two pictures can be swapped in place.
        roundRect(cr, 6, 6, w - 12, h - 12, 18);
        stroke(cr, hex(0xffe070, 0.9), 5);
    }
    // The rivets come last, to lie over the frame and over the bright line if there is one.
    for (double x : {16.0, w - 16})
        for (double y : {16.0, h - 16}) {
            ellipse(cr, x, y, 4, 4);
            fillInk(cr, kGold, 1.5);
        }
}

void stageIcon(cairo_t* cr, int stage, double w, double h, bool active) {
    static const uint32_t colours[] = {0x5d6470, 0xb8322c, 0x2f5f8f, 0x4fa040, 0x5a5068};
    // The clamp keeps the index inside the five colours even if the name gave no proper digit: 0
    // takes the first colour and 9 the last. The number written on the icon is not clamped.
    Colour c = hex(colours[std::clamp(stage, 1, 5) - 1]);
    ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
    fillShaded(cr, lighter(c, active ? 0.45 : 0.25), darker(c, 0.3), 0, h, 4);
    ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
    stroke(cr, active ? kGold : hex(0x8a8a8a), 4);
    words(cr, std::to_string(stage), w / 2, h / 2, h * 0.5, w, kWhite, kInk, 3);
}

void banner(cairo_t* cr, double w, double h, Colour c, const std::string& text, bool zh) {
    // The middle point of either end is drawn 8 points inwards, which notches the ribbon. The
    // text's width of w - 20 keeps it between the two notches at 10 and w - 10.
    poly(cr, {{2, h * 0.15},
              {w - 2, h * 0.15},
              {w - 10, h * 0.5},
              {w - 2, h * 0.85},
              {2, h * 0.85},
              {10, h * 0.5}});
    fillShaded(cr, lighter(c, 0.2), darker(c, 0.3), 0, h, 2.5);
    if (zh)
        wordsZh(cr, text, w / 2, h / 2, h * 0.45, w - 20, kWhite, kInk, 2);
    else
        words(cr, text, w / 2, h / 2, h * 0.42, w - 20, kWhite, kInk, 2);
}

void slider(cairo_t* cr, double w, double h, bool enabled) {
    // The corner radius is half the bar's height, so the ends are full half circles.
    roundRect(cr, 2, h * 0.25, w - 4, h * 0.5, h * 0.25);
    fillShaded(cr, enabled ? hex(0xf2b632) : hex(0x8a8a8a), enabled ? hex(0xa86a10) : hex(0x4a4a4a),
               h * 0.25, h * 0.75, 2.5);
}

// The weapon holder's marks of the strikes left: three slashes round its edge, each a tapered
// crescent across its own box.
void slash(cairo_t* cr, double w, double h) {
    // The box's proportions tell the three marks apart: 40 by 100 is upright, 100 by 80 diagonal
    // and 100 by 30 flat. A picture resized past 1.5 or 0.6 would change its kind of stroke.
    bool vertical = h > w * 1.5, diagonal = !vertical && h > w * 0.6;
    Pt a, b, c;
    if (vertical)
        a = {w * 0.7, 4}, b = {w * 0.2, h / 2}, c = {w * 0.6, h - 4};
    else if (diagonal)
        a = {4, h - 6}, b = {w * 0.35, h * 0.25}, c = {w - 4, 6};
    else
        a = {4, h * 0.7}, b = {w / 2, h * 0.1}, c = {w - 4, h * 0.6};
    double thick = std::min(w, h) * (vertical ? 0.35 : 0.3);
    // n points from the middle of the chord a-c to the bulge b, and inner is b pulled back along
    // it by thick. For 40 by 100, b.x is 8, the chord's middle 26 and thick 14, so inner.x is 22.
    // The division is sound because b lies off the chord in all three cases.
    Pt mid{(a.x + c.x) / 2, (a.y + c.y) / 2}, n{b.x - mid.x, b.y - mid.y};
    double len = std::hypot(n.x, n.y);
    Pt inner{b.x - n.x / len * thick, b.y - n.y / len * thick};
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    // Out along the outer curve and back along the inner one. Both share the ends a and c, so the
    // crescent tapers to points. Using b for both control points pulls the curve three quarters of
    // the way to it, so the middle is 0.75 of thick across.
    cairo_curve_to(cr, b.x, b.y, b.x, b.y, c.x, c.y);
    cairo_curve_to(cr, inner.x, inner.y, inner.x, inner.y, a.x, a.y);
    cairo_close_path(cr);
    // The gradient follows the stroke from a to c, faint at the tips and solid white in the
    // middle.
    cairo_pattern_t* g = cairo_pattern_create_linear(a.x, a.y, c.x, c.y);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.75, 0.95, 1, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.75, 0.95, 1, 0.3);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    stroke(cr, withAlpha(kInk, 0.6), 1.2);
}

}  // namespace

// Ten points 36 degrees apart, starting straight up, alternate between the full radius and 0.45 of
// it, which gives five spikes. The last argument is held at 1 or more: a radius of 5 passes 1, one
// of 40 passes 4. Unlike the helpers above, it stands outside the unnamed namespace, so other
// sources can link to it.
void star(cairo_t* cr, double cx, double cy, double r, Colour c) {
    std::vector<Pt> p;
    for (int i = 0; i < 10; ++i) {
        double a = -M_PI / 2 + i * M_PI / 5, rr = (i & 1) ? r * 0.45 : r;
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    poly(cr, p);
    fillShaded(cr, lighter(c, 0.35), darker(c, 0.15), cy - r, cy + r, std::max(1.0, r * 0.1));
}

// Returns true once a picture is claimed and false to let drawSubject() ask the next drawer.
// Pictures known by name or prefix are tested before the folders, so a "btn_" picture is drawn as
// a button wherever it lies. A new test has to stand before the folder's branch that would
// otherwise catch it.
bool drawUi(cairo_t* cr, const Subject& s) {
    const std::string& n = s.stem;
    double w = s.w, h = s.h, m = std::min(w, h);
    bool down = pressed(n);
    if (s.path == "art/backgrounds/QM_Main Screen_Bkg.jpg") {
        titleBackground(cr, w, h);
        return true;
    }
    if (s.dir == "art/ui/mainMenu" && n.starts_with("QM_Main Screen_lvl_")) {
        if (n.ends_with("_dragon")) {
            dragonHead(cr, w, h, 0.4, false);
            return true;
        }
        // The stage is the last character of the name, so these names must end in a single digit:
        // "QM_Main Screen_lvl_3" gives 3.
        towerOverlay(cr, w, h, n.back() - '0');
        return true;
    }
    if (n == "Title" || n == "Title_zh") {
        titleLogo(cr, w, h, s.chinese);
        return true;
    }
    if (n.starts_with("btn_") || n == "rate_btn" || n == "rate_btn_active") {
        std::string word = buttonWord(n, s.chinese);
        // The first match in the chain wins: red for leaving, green for going on, grey for off,
        // orange for the rest. The separate tests after it overrule that choice, so an equipped
        // button turns green from orange.
        Colour c = n.find("quit") != std::string::npos || n.find("close") != std::string::npos
                       ? hex(0xc23a2e)
                   : n.find("play") != std::string::npos || n.find("continue") != std::string::npos
                       ? hex(0x3aa040)
                   : n.find("off") != std::string::npos ? hex(0x8a8a8a)
                                                        : hex(0xe08a1e);
        if (n.find("facebook") != std::string::npos) c = hex(0x3b5998);
        if (n.find("twitter") != std::string::npos) c = hex(0x1da1f2);
        if (n.find("equipped") != std::string::npos) c = hex(0x3aa040);
        // A button is round if its name says so, or if it is square and has no word. Half the
        // shorter side as radius makes an 80 by 80 button a circle of nearly 40; -1 leaves the
        // usual corners.
        bool round = n.find("round") != std::string::npos || (w == h && word.empty());
        button(cr, w, h, c, down, round ? m * 0.5 : -1);
        // The signs share one centre, raised by 1.5 on an unpressed button as label() does, and a
        // radius of 0.24 of the shorter side: 19.2 on a button of 80.
        double cx = w / 2, cy = h / 2 - (down ? 0 : 1.5), r = m * 0.24;
        // Signs are tried before words, so a button whose name matches a sign shows no label even
        // if buttonWord() knows one. The play button gets its triangle in the generic folder
        // alone; elsewhere it falls through to its word.
        if (n.starts_with("btn_close"))
            closeSign(cr, cx, cy, r);
        else if (n.starts_with("btn_replay"))
            replaySign(cr, cx, cy, r);
        else if (n.starts_with("btn_play") && s.dir == "art/ui/generic") {
            playSign(cr, w * 0.22, cy, r * 0.8);
            words(cr, "PLAY", w * 0.6, cy, h * 0.42, w * 0.68, kWhite, kInk, 3);
        } else if (n.starts_with("btn_achievements")) {
            trophy(cr, cx, cy, r);
        } else if (n.starts_with("btn_leaderboard")) {
            podium(cr, cx, cy, r);
        } else if (n.starts_with("btn_settings")) {
            // The gear is made of eight thick spokes, 45 degrees apart, under a disc that hides
            // their inner ends. Their tips stand out past its rim as teeth, and the hole is
            // painted in the button's own colour.
            for (int i = 0; i < 8; ++i) {
                double a = i * M_PI / 4;
                line(cr, {cx, cy}, {cx + std::cos(a) * r * 1.15, cy + std::sin(a) * r * 1.15},
                     kWhite, r * 0.45);
            }
            ellipse(cr, cx, cy, r * 0.85, r * 0.85);
            fillInk(cr, kWhite, 2);
            ellipse(cr, cx, cy, r * 0.35, r * 0.35);
            fill(cr, c);
        } else if (n.starts_with("btn_brain")) {
            gamesTiles(cr, cx, cy, r);
        } else if (n.starts_with("rate_btn")) {
            heart(cr, cx, cy, r);
        } else if (n.find("facebook") != std::string::npos) {
            words(cr, "f", cx, cy, h * 0.6, w, kWhite, kInk, 2);
        } else if (n.find("twitter") != std::string::npos) {
            ellipse(cr, cx, cy, r * 0.9, r * 0.7);
            fillInk(cr, kWhite, 1.5);
        } else if (!word.empty()) {
            // A button with neither sign nor word keeps a bare face, as the armory's Buy button
            // needs for its price.
            label(cr, word, w, h, h * 0.4, down, s.chinese);
        }
        return true;
    }
    if (n == "pause_btn") {
        ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
        fillShaded(cr, hex(0x6a6478), hex(0x2e2a3a), 0, h, 3);
        pauseSign(cr, w / 2, h / 2, m * 0.22);
        return true;
    }
    if (s.dir == "art/ui/game_screens") {
        if (n == "pause_header") {
            woodPanel(cr, w, h, 12);
            words(cr, "PAUSED", w / 2, h / 2, h * 0.42, w * 0.6, kWhite, kInk, 4);
        } else if (n == "pline") {
            line(cr, {4, h / 2}, {w - 4, h / 2}, hex(0x6a4a2a), h * 0.6);
        } else if (n == "pause_parchment_tile") {
            // A dark leather page: the pause screen writes on it in pale brown and gold.
            cairo_rectangle(cr, 6, 0, w - 12, h);  // tiles upwards and downwards
            fill(cr, kLeather);
            // The edge lines are at 7 and 14 points from the sides, the same as in the top and
            // bottom pieces, so they run on unbroken when the three are stacked.
            line(cr, {7, 0}, {7, h}, kInk, 3);
            line(cr, {w - 7, 0}, {w - 7, h}, kInk, 3);
            line(cr, {14, 0}, {14, h}, withAlpha(kGold, 0.6), 2);
            line(cr, {w - 14, 0}, {w - 14, h}, withAlpha(kGold, 0.6), 2);
        } else if (n == "pause_parchment_top" || n == "pause_parchment_bottom") {
            // The two end pieces mirror each other: the leather fills the half that meets the
            // tile, the lower one for the top piece and the upper one for the bottom piece.
            bool topPiece = n.ends_with("top");
            cairo_rectangle(cr, 6, topPiece ? h * 0.5 : 0, w - 12, h * 0.5);
            fill(cr, kLeather);
            for (double x : {7.0, w - 7})
                line(cr, {x, topPiece ? h * 0.5 : 0}, {x, topPiece ? h : h * 0.5}, kInk, 3);
            for (double x : {14.0, w - 14})
                line(cr, {x, topPiece ? h * 0.5 : 0}, {x, topPiece ? h : h * 0.5},
                     withAlpha(kGold, 0.6), 2);
            // The roll is painted last, over the leather's open edge. In a top piece 80 high the
            // leather starts at 40 and the roll spans 12 to 60; in a bottom piece the leather ends
            // at 40 and the roll spans 20 to 68.
            double y = topPiece ? h * 0.45 : h * 0.55;
            roundRect(cr, 0, y - h * 0.3, w, h * 0.6, h * 0.3);
            fillShaded(cr, hex(0x3e2412), hex(0x2a180a), y - h * 0.3, y + h * 0.3, 2.5);
            roundRect(cr, 4, y - h * 0.3 + 4, w - 8, h * 0.6 - 8, h * 0.26);
            stroke(cr, withAlpha(kGold, 0.6), 2);
        } else {
            parchment(cr, 0, 0, w, h);
        }
        return true;
    }
    if (s.dir == "art/ui/checkpoint") {
        if (n.starts_with("cage"))
            cage(cr, w, h, n.ends_with("gold"), m / 100);
        else if (n.starts_with("icon_star"))
            star(cr, w / 2, h / 2, m * 0.45, n.ends_with("gold") ? kGold : hex(0x8a8a8a));
        else if (n.starts_with("icon_coin"))
            coin(cr, w / 2, h / 2, m * 0.42);
        else if (n == "unlock_banner")
            banner(cr, w, h, hex(0x3aa040), "UNLOCKED!", false);
        else if (n == "bkg_Score")
            darkBoard(cr, w, h);
        else
            parchment(cr, 0, 0, w, h);
        return true;
    }
    if (s.dir == "art/ui/lvl_Select") {
        // "icon_stage" is ten characters long, so index 10 is the digit after it:
        // "icon_stage3_active" gives 3. Without a digit the string's closing zero is read, and the
        // clamp in stageIcon() then picks the first colour.
        if (n.starts_with("icon_stage"))
            stageIcon(cr, n[10] - '0', w, h, n.ends_with("active"));
        else if (n.starts_with("star"))
            star(cr, w / 2, h / 2, m * 0.45, n.ends_with("Enabled") ? kGold : hex(0x6a6a6a));
        else if (n.starts_with("Cage"))
            cage(cr, w, h, n.ends_with("enabled"), m / 100);
        else {
            // A pale plank: a level's title and best distance are written on it in dark brown.
            woodPanel(cr, w, h, 14, hex(0xd8b27c), hex(0xb8874f));
            if (n.ends_with("disabled")) {  // a locked level: the plank chained and padlocked
                // The veil goes over the whole plank first, then the chain, then the lock, so only
                // the wood is dimmed.
                roundRect(cr, 1.5, 1.5, w - 3, h - 3, 14);
                fill(cr, Colour{0.2, 0.2, 0.2, 0.5});
                // Links are 26 wide and 26 apart, so they just touch. On a plank 120 wide they
                // start at 14, 40, 66 and 92, and the last ends at 118.
                for (double x = 14; x < w - 14; x += 26) {
                    ellipse(cr, x + 13, h / 2, 13, 7);
                    stroke(cr, kInk, 6);
                    ellipse(cr, x + 13, h / 2, 13, 7);
                    stroke(cr, hex(0x9aa2aa), 3);
                }
                padlock(cr, w / 2, h / 2 + 4, h * 0.3);
            }
        }
        return true;
    }
    if (s.dir.starts_with("art/ui/Armory")) {
        if (n == "icon_coin")
            coin(cr, w / 2, h / 2, m * 0.42);
        else if (n == "icon_new")
            star(cr, w / 2, h / 2, m * 0.45, hex(0xe84a3a));
        else if (n.starts_with("new_banner"))
            banner(cr, w, h, hex(0xc23a2e), s.chinese ? "新" : "NEW", s.chinese);
        else if (n.starts_with("item_")) {
            // The frame's colour tells the item's quality: gold for high, silver for medium,
            // bronze for low, and grey for names with none of these, such as "item_locked". A
            // thicker frame marks the equipped one.
            Colour q = n.find("high") != std::string::npos     ? hex(0xe8b020)
                       : n.find("medium") != std::string::npos ? hex(0xb8c2cc)
                       : n.find("low") != std::string::npos    ? hex(0xb0703a)
                                                               : hex(0x5a5a5a);
            roundRect(cr, 5, 5, w - 10, h - 10, 14);
            fillShaded(cr, hex(0x3a3448), hex(0x1e1a28), 0, h, 3);
            roundRect(cr, 5, 5, w - 10, h - 10, 14);
            stroke(cr, q, n.find("equipped") != std::string::npos ? 7 : 4);
            if (n == "item_locked") {  // a padlock
                roundRect(cr, w * 0.32, h * 0.48, w * 0.36, h * 0.3, 5);
                fillInk(cr, hex(0xb8c2cc), 2.5);
                cairo_new_path(cr);
                cairo_arc(cr, w / 2, h * 0.48, w * 0.12, M_PI, 2 * M_PI);
                stroke(cr, kInk, 8);
                cairo_new_path(cr);
                cairo_arc(cr, w / 2, h * 0.48, w * 0.12, M_PI, 2 * M_PI);
                stroke(cr, hex(0xb8c2cc), 4.5);
            }
        } else if (n == "armor" || n == "armor_active") {
            // The tab's colour and its pressed look both come from "active" in the name, so they
            // change together. The three tabs after this one work the same way.
            button(cr, w, h, n.ends_with("active") ? hex(0xe08a1e) : hex(0x8a6a4a), down);
            squireHead(cr, w, h * 0.9, "plate", "normal");
        } else if (n == "weapon" || n == "weapon_active") {
            button(cr, w, h, n.ends_with("active") ? hex(0xe08a1e) : hex(0x8a6a4a), down);
            cairo_save(cr);
            // The origin is moved to the button's centre before turning, so the sword turns about
            // that point. With y pointing down, the negative angle of 36 degrees lifts its right
            // end.
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -M_PI / 5);
            weapon(cr, "sword", -w * 0.32, w * 0.42, 0, 0.8);
            cairo_restore(cr);
        } else if (n == "shield" || n == "shield_active") {
            button(cr, w, h, n.ends_with("active") ? hex(0xe08a1e) : hex(0x8a6a4a), down);
            cairo_save(cr);
            // Shifting by half of the icon's size centres it: on a tab 200 by 100 the box of 90
            // runs from 55 to 145. The rune below does the same with a box of 0.8 h.
            cairo_translate(cr, w / 2 - h * 0.45, 2);
            rideIcon(cr, "heater_shield", h * 0.9, h * 0.9);
            cairo_restore(cr);
        } else if (n == "rune" || n == "rune_active") {
            button(cr, w, h, n.ends_with("active") ? hex(0xe08a1e) : hex(0x8a6a4a), down);
            cairo_save(cr);
            cairo_translate(cr, w / 2 - h * 0.4, h * 0.1);
            runeStone(cr, "blast", h * 0.8, h * 0.8, false);
            cairo_restore(cr);
        } else if (n == "coin_amount") {  // the inset field the sum is written on
            roundRect(cr, 2, 2, w - 4, h - 4, h * 0.3);
            fillShaded(cr, hex(0x3a2414), hex(0x5a3a20), 0, h, 2.5);
        } else if (n == "Wallet" || n == "header_wallet_bg") {
            woodPanel(cr, w, h, h * 0.3);
            // Left of where the sum is written, 85 points in.
            coin(cr, h * 0.45, h / 2, h * 0.28);
        } else if (n == "divider_leveltier") {
            // A dark band with no mark of its own: the tier's heading and its count, or the
            // stage's name and its percent, are written over both halves.
            cairo_rectangle(cr, 0, h * 0.12, w, h * 0.76);
            fillShaded(cr, hex(0x4a2c16), hex(0x2e1a0c), h * 0.12, h * 0.88, 0);
            line(cr, {0, h * 0.12}, {w, h * 0.12}, kGold, 3);
            line(cr, {0, h * 0.88}, {w, h * 0.88}, kGold, 3);
        } else if (n == "wood") {  // a shelf of wood under a line of words
            cairo_save(cr);
            // woodPanel() draws from the origin, so the shift puts the shelf between 0.55 and 0.95
            // of the height and leaves the part above clear for the words.
            cairo_translate(cr, 0, h * 0.55);
            woodPanel(cr, w, h * 0.4, h * 0.2);
            cairo_restore(cr);
        } else if (n == "cell" || n == "cell_expanded") {
            // A wooden frame round pale parchment: an item's name (dark brown) and its stats'
            // labels (olive) are written on it.
            woodPanel(cr, w, h, 14);
            roundRect(cr, 9, 9, w - 18, h - 18, 9);
            fillShaded(cr, hex(0xf4e8c8), hex(0xeadbb4), 9, h - 9, 0);
            roundRect(cr, 9, 9, w - 18, h - 18, 9);
            stroke(cr, hex(0x6a4a2a), 2);
        } else {
            // Other names in the armory get a plain wooden panel. Its corners are capped at 14, so
            // a low strip 40 high gets 10.
            woodPanel(cr, w, h, std::min(14.0, h * 0.25));
        }
        return true;
    }
    if (s.dir == "art/ui/settings") {
        if (n == "dial") {
            ellipse(cr, w / 2, h / 2, w * 0.42, h * 0.42);
            fillShaded(cr, hex(0xfff0c0), kGold, 0, h, 3);
        } else
            slider(cr, w, h, n == "slide_enabled");
        return true;
    }
    if (s.dir == "art/ui/mainMenu") {
        if (n ==
            "body") {  // stretched tall: only its width has a shape, wood rails round parchment
            // At w = 300 the rails lie from 4 to 26 and from 274 to 296, with parchment from 30 to
            // 270 between them. Nothing varies along the height, so stretching cannot distort it.
            cairo_rectangle(cr, 0, 0, w, h);
            fill(cr, hex(0x6a4220));
            cairo_rectangle(cr, 4, 0, 22, h);
            fill(cr, hex(0xa8703c));
            cairo_rectangle(cr, w - 26, 0, 22, h);
            fill(cr, hex(0xa8703c));
            cairo_rectangle(cr, 30, 0, w - 60, h);
            fill(cr, kParch);
            for (double x : {29.0, w - 29}) line(cr, {x, 0}, {x, h}, hex(0x4a2a10), 3);
        } else if (n == "header" || n == "bottom") {  // the planks above and below the list
            woodPanel(cr, w, h, std::min(16.0, h * 0.3));
            roundRect(cr, 10, 10, w - 20, h - 20, 10);
            stroke(cr, kGold, 3);
            // The header carries the four tiles between two stars, the bottom plank a row of five
            // stars spaced as on the title's banner.
            if (n == "header") {
                cairo_save(cr);
                cairo_translate(cr, w / 2, h / 2);
                gamesTiles(cr, 0, 0, h * 0.28);
                cairo_restore(cr);
                for (double side : {-1.0, 1.0})
                    star(cr, w / 2 + side * h * 0.8, h / 2, h * 0.14, kGold);
            } else {
                for (double x = w * 0.2; x < w * 0.81; x += w * 0.15)
                    star(cr, x, h / 2, h * 0.1, kGold);
            }
        }
        return true;
    }
    // The folder must match exactly, so its subfolders do not land here. Unlike the folders above,
    // an unknown name returns false, which leaves it to the drawers asked later or to the plain
    // plaque.
    if (s.dir == "art/ui") {
        if (n == "mana_cap") {
            ellipse(cr, w / 2, h * 0.6, w * 0.45, h * 0.38);
            fillShaded(cr, hex(0xb8c2cc), hex(0x5a6470), 0, h, 2.5);
            roundRect(cr, w * 0.3, 2, w * 0.4, h * 0.35, 3);
            fillInk(cr, hex(0x8a5a30), 2);
        } else if (n.starts_with("rune_holder"))
            holder(cr, w, h, n.ends_with("active"));
        else if (n == "weapon_holder_empty")
            holder(cr, w, h, false);
        else if (n == "progressRt") {
            // The arrow points left: its tip is at x = 4, the head widens up to 0.6 of the width,
            // and the shaft runs on to the right edge.
            poly(cr, {{4, h / 2},
                      {w * 0.6, 4},
                      {w * 0.6, h * 0.3},
                      {w - 4, h * 0.3},
                      {w - 4, h * 0.7},
                      {w * 0.6, h * 0.7},
                      {w * 0.6, h - 4}});
            fillShaded(cr, hex(0xffe070), hex(0xe08a1e), 0, h, 2.5);
        } else if (n.starts_with("swipe"))
            slash(cr, w, h);
        else if (n.starts_with("go_banner"))
            banner(cr, w, h, hex(0x3aa040), s.chinese ? "出发" : "GO!", s.chinese);
        else if (n.starts_with("end_banner"))
            banner(cr, w, h, hex(0xc23a2e), s.chinese ? "终点" : "END", s.chinese);
        else
            return false;
        return true;
    }
    if (s.path == "art/ads/quillmoor_ad.png") {
        woodPanel(cr, w, h, 10);
        words(cr, "QUILLMOOR", w / 2, h / 2, h * 0.5, w * 0.8, kGold, kInk, 3);
        return true;
    }
    return false;
}

}  // namespace assetgen
