// Story panels of the cut-scenes, the tutorials' cards and pointers, masks, and the choice of
// drawer for every picture of the manifest.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "art.h"

namespace assetgen {

namespace {

// Opaque white serves the cards' words, the pointer and the masks, which count on its alpha of 1.
// The parchment colour doubles as the second colour passed with words written on parchment.
const Colour kWhite{1, 1, 1, 1}, kParchment = hex(0xf0dcae);

// What the tutorials' cards say, in English and Chinese.
const std::map<std::string, std::pair<const char*, const char*>>& cardTexts() {
    // Built on the first call and kept until the program ends, so the reference handed out and the
    // literals it points to stay valid. In a pair, first is the English and second the Chinese,
    // and card() picks between them by s.chinese.
    static const std::map<std::string, std::pair<const char*, const char*>> t = {
        {"tut_collectmoremagic", {"COLLECT MORE MAGIC!", "收集更多魔法！"}},
        {"tut_defendyourself", {"DEFEND YOURSELF!", "保护自己！"}},
        {"tut_escapethedragon", {"ESCAPE THE DRAGON!", "逃离巨龙！"}},
        {"tut_greatjobnowescape", {"GREAT JOB! NOW ESCAPE!", "干得好！快逃！"}},
        {"tut_magicindicator", {"THIS IS YOUR MAGIC", "这是你的魔法"}},
        {"tut_racetohere", {"RACE TO HERE!", "冲到这里！"}},
        {"tut_sacrifice_prisoners", {"SACRIFICE PRISONERS!", "牺牲囚犯！"}},
        {"tut_steer_left", {"STEER LEFT", "向左飞"}},
        {"tut_steer_right", {"STEER RIGHT", "向右飞"}},
        {"tut_swipetext", {"SWIPE FOR A BOOST!", "滑动加速！"}},
        {"tut_tap", {"TAP!", "点击！"}},
        {"tut_tap_hold", {"TAP AND HOLD TO FLY", "按住飞行"}},
        {"tut_weaponsglowwheninrange", {"WEAPONS GLOW WHEN IN RANGE", "武器在范围内发光"}},
        {"tut_youarehere", {"YOU ARE HERE", "你在这里"}},
    };
    return t;
}

// The glow goes down first so that it lies behind the skin. The finger spans 0.08 to 0.58 of the
// height and the hand 0.42 to 0.92, so the hand, painted second, covers the finger's lower end and
// the two read as one shape.
void finger(cairo_t* cr, double w, double h, bool active) {
    if (active) glow(cr, w / 2, h * 0.2, w * 0.45, hex(0xffffff, 0.7));
    roundRect(cr, w * 0.36, h * 0.08, w * 0.28, h * 0.5, w * 0.14);
    fillInk(cr, hex(0xf2c29b), 2.5);
    roundRect(cr, w * 0.22, h * 0.42, w * 0.56, h * 0.5, w * 0.2);
    fillInk(cr, hex(0xf2c29b), 2.5);
    ellipse(cr, w / 2, h * 0.15, w * 0.09, h * 0.05);
    fill(cr, hex(0xffe8dc));
}

void card(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h;
    // The corner radius grows with the height but stops at 20: a card 50 high gets 15, one 100
    // high gets 20 instead of 30.
    roundRect(cr, 3, 3, w - 6, h - 6, std::min(20.0, h * 0.3));
    fillShaded(cr, hex(0x2a2438, 0.9), hex(0x141020, 0.9), 0, h, 3);
    roundRect(cr, 3, 3, w - 6, h - 6, std::min(20.0, h * 0.3));
    stroke(cr, hex(0xf2b632), 3);
    // A stem without an entry gives an empty text, not an error, so a new tutorial picture comes
    // out as a blank card until its words are added to the table.
    auto it = cardTexts().find(s.stem);
    std::string text = it == cardTexts().end() ? ""
                       : s.chinese             ? it->second.second
                                               : it->second.first;
    // Chinese is set a little larger than English: on a card 100 high the sizes are 42 and 36. The
    // width passed leaves 12 points free on either side, as the text is centred on w / 2.
    if (s.chinese)
        wordsZh(cr, text, w / 2, h / 2, h * 0.42, w - 24, kWhite, hex(0x000000), 2.5);
    else
        words(cr, text, w / 2, h / 2, h * 0.36, w - 24, kWhite, hex(0x000000), 2.5);
}

// The names tested here are drawn as shapes; whatever else lies in the tutorials' folder falls
// through to card(), so a new shape needs its own branch before the last else.
void tutorial(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h;
    const std::string& n = s.stem;
    if (n == "tut_circle") {
        ellipse(cr, w / 2, h / 2, w * 0.42, h * 0.42);
        stroke(cr, hex(0xffe070, 0.95), 6);
    } else if (n == "tut_finger" || n == "tut_finger_active") {
        finger(cr, w, h, n.ends_with("active"));
    } else if (n == "tut_pointer_long") {
        // Upright: the hints turn it toward what they point at.
        line(cr, {w / 2, h - 6}, {w / 2, 40}, kWhite, w * 0.25);
        // The head goes on after the shaft. The shaft stops at y = 40 and the head's base is at
        // 44, so the two overlap by 4 points and no gap shows between them.
        poly(cr, {{4, 44}, {w / 2, 4}, {w - 4, 44}});
        fillInk(cr, kWhite, 2.5);
    } else if (n == "tut_wind_path") {
        // Dashes of 14 with gaps of 10. Cairo copies the pattern during the call, so the temporary
        // array need not outlive the statement.
        cairo_set_dash(cr, (const double[]){14, 10}, 2, 0);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.1, h * 0.9);
        cairo_curve_to(cr, w * 0.3, h * 0.1, w * 0.7, h * 0.9, w * 0.9, h * 0.15);
        stroke(cr, hex(0xbfefff, 0.9), 7);
        // A count of 0 turns dashing off again. The dash is part of cairo's state and would
        // otherwise break up later strokes on the same context.
        cairo_set_dash(cr, nullptr, 0, 0);
    } else {
        card(cr, s);
    }
}

// A story panel: a framed scene of the tale, its actors chosen by what the picture holds.
void scene(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h, m = std::min(w, h);
    const std::string& n = s.stem;
    // Matches a word anywhere in the stem, whatever the case: "S_3_Bkg" holds "bkg". Several words
    // may match one name, so the order of the tests below decides what gets drawn.
    auto has = [&](const char* k) {
        std::string a = n, b = k;
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        return a.find(b) != std::string::npos;
    };
    // Seeding from the path ties the scatter of stars, coins and stones to the picture, not to the
    // time of the run. The draws form one sequence, so an extra one shifts all the values taken
    // after it.
    Rng rng(hashName(s.path));
    // Size alone makes a backdrop only when both limits are met: 600 by 400 counts, 640 by 300
    // does not. Popups, dividers and the end plate are tested first and return, so a large one of
    // those is no backdrop.
    bool backdrop = has("bkg") || has("sky") || (w >= 600 && h >= 400) || has("cover");
    if (has("popup")) {  // a speech scroll
        roundRect(cr, 4, 4, w - 8, h - 24, 18);
        fillInk(cr, kParchment, 3);
        poly(cr, {{w * 0.3, h - 22}, {w * 0.22, h - 3}, {w * 0.42, h - 22}});
        fillInk(cr, kParchment, 3);
        roundRect(cr, 8, 8, w - 16, h - 32, 14);
        fill(cr, kParchment);
        for (int i = 0; i < 3; ++i) {  // the lines of the speech, as the scroll's ornament
            // With h = 180 the three lines fall at 34, 74 and 114, above the tail. The random cut
            // of up to 80 points gives them ragged right ends, like written text.
            double y = 34 + i * (h - 60) / 3;
            line(cr, {30, y}, {w - 30 - rng.range(0, 80), y}, hex(0xb89a6a), 6);
        }
        if (s.chinese) wordsZh(cr, "……", w / 2, h - 40, 24, w, hex(0x6a4a2a), kParchment, 0);
        return;
    }
    if (has("divider")) {
        // A wide dark line under a narrower light one makes the rim: at h = 20 they are 14 and 7
        // thick, which leaves 3.5 points of ink on either side.
        line(cr, {0, h / 2}, {w, h / 2}, kInk, h * 0.7);
        line(cr, {0, h / 2}, {w, h / 2}, hex(0xc8a060), h * 0.35);
        return;
    }
    if (has("the_end")) {
        roundRect(cr, 4, 4, w - 8, h - 8, 20);
        fillInk(cr, kParchment, 3);
        if (s.chinese)
            wordsZh(cr, "完", w / 2, h / 2, h * 0.5, w - 30, hex(0x6a2a1a), kParchment, 0);
        else
            words(cr, "THE END", w / 2, h / 2, h * 0.42, w - 30, hex(0x6a2a1a), kParchment, 0);
        return;
    }
    if (backdrop) {
        // These words choose between a red, burning sky and a blue, nightly one; nothing else in
        // the backdrop depends on them.
        bool fire = has("fire") || has("one_bottom") || has("three");
        Colour top = fire ? hex(0x3a1010) : hex(0x1a2040),
               bottom = fire ? hex(0xc85a20) : hex(0x6a5a80);
        cairo_rectangle(cr, 0, 0, w, h);
        fillShaded(cr, top, bottom, 0, h, 0);
        // The stars come before the ground and the tower, which then cover those that fall behind
        // them.
        for (int i = 0; i < 30; ++i) {
            ellipse(cr, rng.range(0, w), rng.range(0, h * 0.6), 1.2, 1.2);
            fill(cr, Colour{1, 1, 0.9, 0.6});
        }
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h * 0.8);
        cairo_curve_to(cr, w * 0.3, h * 0.7, w * 0.7, h * 0.9, w, h * 0.75);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        fill(cr, hex(0x1a1624));
        // The random draw is made only when neither word matches, because || stops early. Adding
        // "tower" to a name therefore also moves the tower and any coins, since they take
        // different values of the sequence.
        if (has("tower") || has("cover") || rng.next() < 0.5) {
            double tx = w * rng.range(0.35, 0.65), tw = w * 0.16;
            poly(cr, {{tx - tw / 2, h * 0.85},
                      {tx - tw * 0.4, h * 0.2},
                      {tx + tw * 0.4, h * 0.2},
                      {tx + tw / 2, h * 0.85}});
            fillShaded(cr, hex(0x5a5468), hex(0x2a2634), h * 0.2, h * 0.85, 3);
            // The windows sit at 0.3, 0.43, 0.56 and 0.69 of the height, inside the tower's span
            // of 0.2 to 0.85. They are 10 by 16 points whatever the picture's size.
            for (int i = 0; i < 4; ++i) {
                roundRect(cr, tx - 5, h * (0.3 + i * 0.13), 10, 16, 5);
                fillInk(cr, hex(0xffd070), 1.5);
            }
        }
        if (has("blackhole")) {
            glow(cr, w / 2, h * 0.35, m * 0.4, hex(0x9a4aff, 0.7));
            ellipse(cr, w / 2, h * 0.35, m * 0.12, m * 0.12);
            fill(cr, hex(0x000000));
        }
        if (has("beam")) {
            poly(cr, {{w * 0.45, 0}, {w * 0.55, 0}, {w * 0.62, h}, {w * 0.38, h}});
            fill(cr, hex(0xfff0a0, 0.5));
        }
        // The two names compared in full get the coins although "gold" is not in them.
        if (has("gold") || n == "S_3_Bkg" || n == "S_3_Bkg_zh")
            for (int i = 0; i < 12; ++i)
                coin(cr, rng.range(w * 0.2, w * 0.8), rng.range(h * 0.6, h * 0.9), 10);
        if (has("cover")) {
            words(cr, "QUILLMOOR", w / 2, h * 0.12, h * 0.07, w * 0.8, hex(0xffc040), kInk, 3);
            // The head is given a box's size but no place, so the origin is moved to where the box
            // should start. The restore brings it back before the frame is drawn.
            cairo_save(cr);
            cairo_translate(cr, w * 0.25, h * 0.2);
            dragonHead(cr, w * 0.5, h * 0.3, 0.5, false);
            cairo_restore(cr);
        }
        // The frame comes last so that it lies over whatever runs to the edge. The return after it
        // keeps the actors below off the backdrops.
        roundRect(cr, 3, 3, w - 6, h - 6, 6);
        stroke(cr, kInk, 6);
        return;
    }
    // Actors and props on a clear ground, laid over the backdrops.
    if (s.kind == "squire" || has("knight")) {
        std::string armour = has("knight") ? "plate" : "leather";
        squireFigure(cr, w / 2, h * 0.55, m * 0.85, armour);
    } else if (s.kind == "dragon" || has("tail")) {
        // The || binds tighter than the ?:, so either word chooses 0.6 and names with neither get
        // 0.2.
        dragonHead(cr, w, h, has("bottom") || has("head") ? 0.6 : 0.2, false);
    } else if (has("fire")) {
        for (int i = 0; i < 3; ++i)
            flame(cr, w * (0.3 + i * 0.2), h * 0.9, w * 0.3, h * 0.6, i * 0.3, 1);
    } else if (has("smoke") || has("shadow")) {
        // With centres between 0.25 and 0.75 and a radius of 0.2 of the shorter side, the puffs
        // stay inside the picture. They are translucent, so they thicken where they overlap.
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, w * rng.range(0.25, 0.75), h * rng.range(0.25, 0.75), m * 0.2, m * 0.2);
            fill(cr, has("shadow") ? Colour{0, 0, 0, 0.4} : Colour{0.7, 0.7, 0.72, 0.5});
        }
    } else if (has("gold")) {
        // Rows of 4, 3, 2 and 1 coins, ten in all, from the bottom up. A row starts 0.085 further
        // right than the one below, half the step of 0.17, so its coins rest between those
        // beneath.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i <= 3 - row; ++i)
                coin(cr, w * (0.25 + i * 0.17 + row * 0.085), h * (0.8 - row * 0.12), m * 0.09);
    } else if (has("wind")) {
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.1, h * (0.25 + i * 0.15));
            cairo_curve_to(cr, w * 0.4, h * (0.15 + i * 0.15), w * 0.6, h * (0.35 + i * 0.15),
                           w * 0.9, h * (0.25 + i * 0.15));
            stroke(cr, hex(0xbfefff, 0.85), 6);
        }
    } else if (has("chain")) {
        // Links are 28 tall but 24 apart, so neighbours overlap by 4 and look joined. At h = 100
        // they sit at y = 10, 34, 58 and 82.
        for (double y = 10; y < h - 10; y += 24) {
            ellipse(cr, w / 2, y, 9, 14);
            stroke(cr, kInk, 7);
            ellipse(cr, w / 2, y, 9, 14);
            stroke(cr, hex(0xa0a8b0), 4);
        }
    } else if (has("foot")) {
        ellipse(cr, w / 2, h * 0.6, w * 0.35, h * 0.22);
        fillShaded(cr, hex(0xb52a22), hex(0x6e1410), h * 0.4, h * 0.8, 3);
        for (int i = -1; i <= 1; ++i) {
            poly(cr, {{w / 2 + i * w * 0.2 - 8, h * 0.72},
                      {w / 2 + i * w * 0.22, h * 0.9},
                      {w / 2 + i * w * 0.2 + 8, h * 0.72}});
            fillInk(cr, hex(0xf3e6c4), 2);
        }
    } else if (has("debris")) {
        for (int i = 0; i < 7; ++i) {
            double x = rng.range(w * 0.15, w * 0.85), y = rng.range(h * 0.2, h * 0.85),
                   r = rng.range(8, 20);
            poly(cr, {{x - r, y},
                      {x - r * 0.3, y - r * 0.8},
                      {x + r, y - r * 0.3},
                      {x + r * 0.6, y + r * 0.7}});
            fillInk(cr, hex(0x8a8478), 2);
        }
    } else if (has("question")) {
        words(cr, "? ? ?", w / 2, h / 2, h * 0.4, w * 0.9, kWhite, kInk, 4);
    } else if (has("text")) {
        roundRect(cr, 10, h * 0.3, w - 20, h * 0.4, 14);
        fillInk(cr, kParchment, 3);
        if (s.chinese)
            wordsZh(cr, "救命！", w / 2, h / 2, h * 0.16, w - 40, hex(0x6a2a1a), kParchment, 0);
        else
            words(cr, "HELP!", w / 2, h / 2, h * 0.16, w - 40, hex(0x6a2a1a), kParchment, 0);
    } else if (has("characters")) {  // the knight and his squire side by side
        squireFigure(cr, w * 0.3, h * 0.55, m * 0.6, "plate");
        squireFigure(cr, w * 0.7, h * 0.58, m * 0.55, "leather");
    } else if (has("face") || has("frame_")) {
        squireFigure(cr, w * 0.35, h * 0.55, m * 0.55, "leather");
        cage(cr, w * 0.4, h * 0.5, true, 1);
    } else if (has("foreground")) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.7, h * 0.8, w, h * 0.55);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        fill(cr, hex(0x1a1624));
    } else {  // a scrap of parchment
        // Reached when no word matched, so a picture with an unfamiliar name still gets something
        // visible.
        roundRect(cr, 4, 4, w - 8, h - 8, 12);
        fillInk(cr, kParchment, 3);
    }
}

}  // namespace

// The same search as the one in scene(), open to the other drawers. The word must not be null, and
// an empty one matches any stem.
bool Subject::has(const char* word) const {
    std::string a = stem, b = word;
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    return a.find(b) != std::string::npos;
}

// True means the picture is dealt with. Both folders are claimed whole: in the cinematics
// drawStoryPage() has first refusal and scene() takes what it declines.
bool drawStory(cairo_t* cr, const Subject& s) {
    if (s.dir.starts_with("art/tutorials")) {
        tutorial(cr, s);
        return true;
    }
    if (s.dir.starts_with("art/cinematics")) {
        if (!drawStoryPage(cr, s)) scene(cr, s);
        return true;
    }
    return false;
}

void drawSubject(cairo_t* cr, const Subject& s) {
    if (s.kind == "mask") {  // masks show everything: white throughout
        cairo_rectangle(cr, 0, 0, s.w, s.h);
        fill(cr, kWhite);
        return;
    }
    // Whatever transform, clip or dash a drawer leaves behind is undone by the restore, so the
    // fallbacks below start from the caller's state.
    cairo_save(cr);
    // The drawers are asked in turn and the first to return true ends the search, so a picture two
    // of them would accept goes to the earlier. One that declines should do so before painting, as
    // the restore does not remove marks.
    bool done = drawSquire(cr, s) || drawDragon(cr, s) || drawWorld(cr, s) || drawHazard(cr, s) ||
                drawEffect(cr, s) || drawUi(cr, s) || drawStory(cr, s);
    cairo_restore(cr);
    if (done) return;
    if (s.path == "springboard_512x512.png") {
        ellipse(cr, s.w / 2, s.h * 0.7, s.w * 0.4, s.h * 0.12);
        fillShaded(cr, hex(0xd8342c), hex(0x7a1410), s.h * 0.58, s.h * 0.82, 6);
        for (int i = 0; i < 4; ++i)
            line(cr, {s.w * 0.3 + i * s.w * 0.13, s.h * 0.8},
                 {s.w * 0.3 + i * s.w * 0.13, s.h * 0.95}, hex(0xb8c2cc), 10);
        return;
    }
    // Anything else is a plain stone plaque of its stage's kind.
    roundRect(cr, 2, 2, s.w - 4, s.h - 4, std::min(s.w, s.h) * 0.15);
    fillShaded(cr, hex(0x8a8694), hex(0x4a4658), 0, s.h, 2);
}

}  // namespace assetgen
