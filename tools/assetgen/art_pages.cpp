// The intro's comic pages and speech bubbles, and the stage transitions' second page: whole
// settings behind the actors (the road to the tower, its door, the hoard, the hall, the broken
// stair, the spell book, the dragon's shaft) and the story told in the bubbles, in English or
// Chinese.
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "art.h"

namespace assetgen {

namespace {

const Colour kBubble = hex(0xfff8e6), kSpeech = hex(0x2a1a10);

// What the squire, his knight and the dragon say in the intro's bubbles, in order.
const std::map<int, std::pair<const char*, const char*>>& speech() {
    static const std::map<int, std::pair<const char*, const char*>> t = {
        {1, {"The dragon's tower!\nPrisoners are inside.", "看，那就是龙之塔！\n囚犯们关在里面。"}},
        {2, {"What was that\nshadow?", "那个黑影\n是什么？"}},
        {3, {"Gold! A whole\nhoard of it!", "金子！\n满满一堆金子！"}},
        {4, {"Leave it, sir!\nSave the prisoners!", "别管金子了！\n快去救囚犯！"}},
        {5, {"You go up, squire.\nI'll guard the gold.", "侍从，你先上去。\n我来看守金子。"}},
        {6, {"Me, sir?\nAlone?", "我？\n一个人去？"}},
        {7, {"The stairs are gone!\nHow do I climb?", "楼梯断了！\n我怎么上去？"}},
        {8, {"A spell book...\nWIND MAGIC!", "一本魔法书……\n风之魔法！"}},
        {9, {"Hold to blow.\nSwipe to soar!", "按住吹风，\n滑动飞升！"}},
        {10, {"ROOOAR!", "吼——！"}},
        {11, {"The dragon!\nUp, up, UP!", "龙来了！\n快往上飞！"}},
    };
    return t;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Where a bubble's body stands clear of the screen's edges: the intro poses the bubbles of the
// left-hand speakers with their pictures' left edge just off the screen, and the last one's top
// edge just above it, so those bodies start further in.
Pt bubbleInset(int number) {
    bool left = number == 3 || number == 6 || number == 8 || number == 11;
    return {left ? 30.0 : 0.0, number == 11 ? 22.0 : 0.0};
}

// A speech bubble filling the picture, its tail pointing down at the speaker.
void bubble(cairo_t* cr, const Subject& s, int number) {
    Pt in = bubbleInset(number);
    double x0 = in.x, y0 = in.y, w = s.w - x0, h = s.h;
    bool roar = number == 10;
    double bodyH = h - 30;
    if (roar) {  // the dragon's roar: a jagged shout
        std::vector<Pt> pts;
        for (int i = 0; i < 22; ++i) {
            double a = i * 2 * M_PI / 22, r = i % 2 ? 0.8 : 1.0;
            pts.push_back({x0 + w / 2 + std::cos(a) * (w / 2 - 6) * r,
                           (bodyH + y0) / 2 + 4 + std::sin(a) * ((bodyH - y0) / 2 - 4) * r});
        }
        poly(cr, pts);
        fillInk(cr, hex(0xffd23a), 4);
    } else {
        poly(cr, {{x0 + w * 0.28, bodyH - 4}, {x0 + w * 0.2, h - 4}, {x0 + w * 0.44, bodyH - 4}});
        fillInk(cr, kBubble, 4);
        roundRect(cr, x0 + 5, y0 + 5, w - 10, bodyH - 6 - y0, 26);
        fillInk(cr, kBubble, 4);
        poly(cr,
             {{x0 + w * 0.29, bodyH - 12}, {x0 + w * 0.22, h - 9}, {x0 + w * 0.42, bodyH - 12}});
        fill(cr, kBubble);
    }
    auto it = speech().find(number);
    if (it == speech().end()) return;
    std::vector<std::string> ls = lines(s.chinese ? it->second.second : it->second.first);
    double size = s.chinese ? 30 : 26, gap = size * 1.35;
    double top = (bodyH + y0) / 2 + 2 - gap * (double(ls.size()) - 1) / 2, cx = x0 + w / 2;
    for (size_t i = 0; i < ls.size(); ++i) {
        double y = top + double(i) * gap;
        if (roar && s.chinese)
            wordsZh(cr, ls[i], cx, y, 48, w - 60, hex(0xb81e10), kInk, 3);
        else if (roar)
            words(cr, ls[i], cx, y, 44, w - 60, hex(0xb81e10), kInk, 3);
        else if (s.chinese)
            wordsZh(cr, ls[i], cx, y, size, w - 36, kSpeech, kBubble, 0);
        else
            words(cr, ls[i], cx, y, size, w - 36, kSpeech, kBubble, 0);
    }
}

// Settings.

void sky(cairo_t* cr, double w, double h, Colour top, Colour bottom, uint32_t seed, int stars) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillShaded(cr, top, bottom, 0, h, 0);
    Rng rng(seed);
    for (int i = 0; i < stars; ++i) {
        ellipse(cr, rng.range(0, w), rng.range(0, h), 1.4, 1.4);
        fill(cr, Colour{1, 1, 0.9, rng.range(0.4, 0.9)});
    }
}

void hill(cairo_t* cr, double w, double h, double y, double rise, Colour c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y - rise, w * 0.6, y + rise * 0.6, w, y - rise * 0.4);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fill(cr, c);
}

// Courses of stone blocks over a rectangle, each block a touch lighter or darker.
void stones(cairo_t* cr, double x0, double y0, double x1, double y1, Colour c, double bw, double bh,
            uint32_t seed) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    fill(cr, darker(c, 0.35));
    Rng rng(seed);
    int row = 0;
    for (double y = y0; y < y1; y += bh, ++row)
        for (double x = x0 - (row % 2) * bw / 2; x < x1; x += bw) {
            double l = std::max(x, x0) + 2, r = std::min(x + bw, x1) - 2;
            if (r - l < 4) continue;
            roundRect(cr, l, y + 2, r - l, std::min(bh, y1 - y) - 4, 4);
            fill(cr, mix(c, rng.next() < 0.5 ? lighter(c, 0.2) : darker(c, 0.15), rng.next()));
        }
}

void floorBoards(cairo_t* cr, double w, double y, double h, Colour c) {
    cairo_rectangle(cr, 0, y, w, h - y);
    fillShaded(cr, c, darker(c, 0.5), y, h, 0);
    for (int i = -8; i <= 8; ++i)  // flagstone joints running away from the viewer
        line(cr, {w / 2 + i * 40.0, y}, {w / 2 + i * 140.0, h}, darker(c, 0.4), 3);
    for (double yy = y + 30; yy < h; yy += (yy - y) * 0.5 + 30)
        line(cr, {0, yy}, {w, yy}, darker(c, 0.4), 3);
    line(cr, {0, y}, {w, y}, kInk, 4);
}

void torch(cairo_t* cr, double x, double y) {
    glow(cr, x, y - 30, 110, hex(0xffb040, 0.45));
    poly(cr, {{x - 10, y}, {x + 10, y}, {x + 5, y + 50}, {x - 5, y + 50}});
    fillInk(cr, hex(0x6a4424), 2.5);
    flame(cr, x, y + 4, 34, 56, 0.3, 1);
}

void window(cairo_t* cr, double x, double y, double w, double h, bool lit) {
    roundRect(cr, x, y, w, h, w / 2);
    fillInk(cr, lit ? hex(0xffd070) : hex(0x1a1830), 3);
}

// The tower seen from outside: stone, lit windows, a pointed roof.
void tower(cairo_t* cr, double cx, double base, double width, double height, uint32_t seed) {
    double top = base - height;
    cairo_save(cr);
    poly(cr, {{cx - width / 2, base},
              {cx - width * 0.42, top},
              {cx + width * 0.42, top},
              {cx + width / 2, base}});
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    stones(cr, cx - width / 2, top, cx + width / 2, base, hex(0x7a7488), width / 5, width / 9,
           seed);
    cairo_restore(cr);
    poly(cr, {{cx - width / 2, base},
              {cx - width * 0.42, top},
              {cx + width * 0.42, top},
              {cx + width / 2, base}});
    stroke(cr, kInk, 4);
    poly(cr, {{cx - width * 0.55, top}, {cx, top - width * 0.9}, {cx + width * 0.55, top}});
    fillShaded(cr, hex(0xa03a30), hex(0x5a1a18), top - width * 0.9, top, 4);
    for (int i = 0; i < 4; ++i)
        window(cr, cx - width * 0.08, top + height * (0.12 + i * 0.2), width * 0.16, width * 0.26,
               i % 2 == 0);
}

void sign(cairo_t* cr, const Subject& s, double cx, double top, double w, double h, const char* en,
          const char* zh) {
    for (double x : {cx - w * 0.35, cx + w * 0.35}) {
        cairo_rectangle(cr, x - 7, top + h - 10, 14, 150);
        fillInk(cr, hex(0x6a4424), 3);
    }
    roundRect(cr, cx - w / 2, top, w, h, 10);
    fillShaded(cr, hex(0xb07a44), hex(0x7a4c24), top, top + h, 4);
    for (double y = top + h / 3; y < top + h - 4; y += h / 3)
        line(cr, {cx - w / 2 + 6, y}, {cx + w / 2 - 6, y}, hex(0x6a4020), 2);
    if (s.chinese)
        wordsZh(cr, zh, cx, top + h / 2, h * 0.5, w - 24, hex(0xfff0c8), kInk, 3);
    else
        words(cr, en, cx, top + h / 2, h * 0.4, w - 24, hex(0xfff0c8), kInk, 3);
}

void grass(cairo_t* cr, double w, double y, double h, Colour c, uint32_t seed) {
    cairo_rectangle(cr, 0, y, w, h - y);
    fillShaded(cr, c, darker(c, 0.55), y, h, 0);
    Rng rng(seed);
    for (int i = 0; i < 90; ++i) {
        double x = rng.range(0, w), yy = rng.range(y + 6, h);
        double k = 0.6 + (yy - y) / (h - y);
        line(cr, {x, yy}, {x + rng.range(-4, 4), yy - 12 * k}, lighter(c, 0.25), 2.5);
    }
    line(cr, {0, y}, {w, y}, darker(c, 0.4), 3);
}

void road(cairo_t* cr, double w, double y, double h, double toX) {
    poly(cr, {{toX - 14, y}, {toX + 14, y}, {w * 0.7, h}, {w * 0.25, h}});
    fillShaded(cr, hex(0xa89070), hex(0x6a5440), y, h, 0);
}

void goldHeap(cairo_t* cr, double cx, double base, double width, uint32_t seed) {
    Rng rng(seed);
    ellipse(cr, cx, base, width / 2, width * 0.16);
    fillShaded(cr, hex(0xffd860), hex(0xb88418), base - width * 0.16, base + width * 0.16, 3);
    for (int i = 0; i < 26; ++i) {
        double a = rng.range(-1, 1), x = cx + a * width * 0.45;
        double y = base - (1 - a * a) * width * 0.14 + rng.range(-6, 10);
        coin(cr, x, y, rng.range(9, 14));
    }
}

void bookshelf(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
    cairo_rectangle(cr, x, y, w, h);
    fillInk(cr, hex(0x5a3820), 4);
    Rng rng(seed);
    static const uint32_t spines[] = {0x8a2a22, 0x2a5a8a, 0x3a7a3a, 0xc8a040, 0x6a3a7a};
    for (double sy = y + 10; sy + 50 < y + h; sy += 62) {
        for (double sx = x + 8; sx < x + w - 16;) {
            double bw = rng.range(12, 20), bh = rng.range(38, 50);
            cairo_rectangle(cr, sx, sy + 50 - bh, bw, bh);
            fillInk(cr, hex(spines[int(rng.next() * 5)]), 1.5);
            sx += bw + 1;
        }
        line(cr, {x, sy + 52}, {x + w, sy + 52}, kInk, 5);
    }
}

// Intro pages: 768 points wide so that every page covers the screen from edge to edge at the
// place the cut-scene puts it; the floor the actors stand on is near 700 points down.
void introPage(cairo_t* cr, const Subject& s, int scene) {
    double w = s.w, h = s.h, ground = 705;
    uint32_t seed = hashName(s.stem.substr(0, 3));
    switch (scene) {
        case 1:    // the road to the tower by night
        case 2: {  // at the tower's foot, with its sign
            sky(cr, w, h, hex(0x141a3c), hex(0x5a4a7a), seed, 70);
            ellipse(cr, w * 0.78, h * 0.2, 46, 46);
            fill(cr, hex(0xfff2c0));
            glow(cr, w * 0.78, h * 0.2, 120, hex(0xfff2c0, 0.25));
            hill(cr, w, h, ground - 120, 60, hex(0x2a2848));
            if (scene == 1) {
                tower(cr, w * 0.62, ground - 60, 110, 420, seed);
                hill(cr, w, h, ground - 50, 30, hex(0x24304a));
                grass(cr, w, ground, h, hex(0x3a6a3a), seed);
                road(cr, w, ground, h, w * 0.62);
            } else {
                tower(cr, w * 0.72, ground + 10, 330, 640, seed);
                roundRect(cr, w * 0.72 - 60, ground - 140, 120, 150, 60);  // its door
                fillShaded(cr, hex(0x5a3a20), hex(0x2a1a10), ground - 140, ground, 4);
                grass(cr, w, ground, h, hex(0x3a6a3a), seed);
                sign(cr, s, w * 0.28, ground - 250, 230, 84, "DRAGON TOWER", "龙之塔");
            }
            break;
        }
        case 3: {  // the hoard in the tower's hall
            stones(cr, 0, 0, w, ground, hex(0x6a6070), 96, 48, seed);
            torch(cr, w * 0.16, 300);
            torch(cr, w * 0.84, 300);
            floorBoards(cr, w, ground, h, hex(0x5a5060));
            goldHeap(cr, w * 0.3, ground + 40, 240, seed);
            goldHeap(cr, w * 0.72, ground + 60, 300, seed + 1);
            roundRect(cr, w * 0.3, 430, w * 0.4, 70, 10);  // a banner over the hoard
            fillShaded(cr, hex(0xa02a22), hex(0x6a1410), 430, 500, 4);
            if (s.chinese)
                wordsZh(cr, "龙的宝藏", w / 2, 465, 40, w * 0.36, hex(0xffd860), kInk, 3);
            else
                words(cr, "THE DRAGON'S GOLD", w / 2, 465, 32, w * 0.36, hex(0xffd860), kInk, 3);
            break;
        }
        case 4:  // the hall and the stair
        case 5: {
            stones(cr, 0, 0, w, ground, hex(0x707080), 96, 48, seed);
            for (int i = 0; i < 7; ++i) {  // the stair climbing the wall
                double x = w * (scene == 4 ? 0.62 : 0.08) + i * 34, y = ground - 60 - i * 60;
                cairo_rectangle(cr, x, y, 120, 60);
                fillShaded(cr, hex(0x9a94a4), hex(0x5a5468), y, y + 60, 3);
            }
            torch(cr, scene == 4 ? w * 0.2 : w * 0.85, 330);
            window(cr, w * 0.45, 250, 60, 110, false);
            floorBoards(cr, w, ground, h, hex(0x5a5060));
            break;
        }
        case 6: {  // the broken stair: steps end in the air over a drop
            stones(cr, 0, 0, w, h, hex(0x686878), 96, 48, seed);
            for (int i = 0; i < 4; ++i) {
                double x = w * 0.12 + i * 40, y = ground - i * 60;
                cairo_rectangle(cr, x, y, 130, 60);
                fillShaded(cr, hex(0x9a94a4), hex(0x5a5468), y, y + 60, 3);
            }
            poly(cr, {{w * 0.12 + 250, ground - 180},
                      {w * 0.12 + 290, ground - 150},
                      {w * 0.12 + 262, ground - 120}});  // the broken edge
            fillInk(cr, hex(0x7a7488), 3);
            for (int i = 0; i < 3; ++i) {  // far steps high above, out of reach
                double x = w * 0.55 + i * 40, y = 180 - i * 60;
                cairo_rectangle(cr, x, y, 120, 50);
                fillShaded(cr, hex(0x9a94a4), hex(0x5a5468), y, y + 50, 3);
            }
            glow(cr, w / 2, h, 300, hex(0x000000, 0.6));
            break;
        }
        case 7: {  // a nook of books and the spell book on its lectern
            stones(cr, 0, 0, w, ground, hex(0x6a6474), 96, 48, seed);
            bookshelf(cr, w * 0.05, 300, 200, 400, seed);
            bookshelf(cr, w * 0.7, 300, 200, 400, seed + 3);
            floorBoards(cr, w, ground, h, hex(0x6a5040));
            glow(cr, w * 0.5, 560, 150, hex(0x9ae0ff, 0.6));
            poly(cr, {{w * 0.5 - 20, ground},
                      {w * 0.5 + 20, ground},
                      {w * 0.5 + 10, 600},
                      {w * 0.5 - 10, 600}});
            fillInk(cr, hex(0x6a4424), 3);
            poly(cr, {{w * 0.5 - 90, 600},
                      {w * 0.5 + 90, 600},
                      {w * 0.5 + 70, 560},
                      {w * 0.5 - 70, 560}});
            fillInk(cr, hex(0xf0e0b8), 3);
            line(cr, {w * 0.5, 560}, {w * 0.5, 600}, kInk, 2);
            break;
        }
        default: {  // the shaft below: the dragon's eyes glowing in the dark
            stones(cr, 0, 0, w, h, hex(0x4a4458), 96, 48, seed);
            glow(cr, w / 2, h, 520, hex(0xff5a20, 0.65));
            for (double x : {w * 0.42, w * 0.58}) {
                ellipse(cr, x, h - 150, 26, 12);
                fill(cr, hex(0xffe040));
            }
            for (int i = 0; i < 3; ++i) {  // ledges to climb by
                double y = 300 + i * 170, x = i % 2 ? w * 0.7 : w * 0.1;
                cairo_rectangle(cr, x, y, 140, 30);
                fillInk(cr, hex(0x8a8494), 3);
            }
            break;
        }
    }
}

// The first page's foreground: the grass bank and the road at the viewer's feet. The intro poses
// it a little above where the page's own ground ends and lets it sink slowly, so the bank reaches
// from under that edge to past the bottom of the screen, with bushes at its sides; the squire
// walks in from behind it.
void foreground(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h, top = 160;
    Rng rng(hashName(s.path));
    const Colour grassTop = hex(0x2e5a30), grassBottom = hex(0x142a18);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, top + 10);
    cairo_curve_to(cr, w * 0.3, top - 14, w * 0.62, top + 22, w, top - 6);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    fillShaded(cr, grassTop, grassBottom, top, h, 0);
    // The road runs on toward the viewer, widening.
    poly(cr, {{w * 0.36, top + 4}, {w * 0.7, top + 4}, {w * 0.98, h}, {w * 0.2, h}});
    fillShaded(cr, hex(0x7a6450), hex(0x3a2e24), top, h, 0);
    for (int i = 0; i < 14; ++i) {  // stones in the road
        double t = rng.range(0.1, 1),
               x = w * (0.36 + (0.2 - 0.36) * t) + rng.range(0.1, 0.9) * w * (0.34 + 0.44 * t);
        double y = top + t * (h - top);
        ellipse(cr, x, y, 6 + 10 * t, 3 + 5 * t);
        fill(cr, hex(0x5a4a3a, 0.8));
    }
    for (int i = 0; i < 120; ++i) {  // blades of grass, longer nearer the viewer
        double x = rng.range(0, w), y = rng.range(top + 6, h);
        double k = 0.5 + 1.5 * (y - top) / (h - top);
        if (x > w * 0.3 && x < w * 0.8 && rng.next() < 0.8) continue;  // mostly off the road
        line(cr, {x, y}, {x + rng.range(-5, 5), y - 14 * k}, hex(0x4a8a4a), 2 + k);
    }
    auto bush = [&](double cx, double cy, double r) {
        for (int k = 0; k < 5; ++k) {
            ellipse(cr, cx + (k - 2) * r * 0.55, cy - (k % 2) * r * 0.35, r * 0.6, r * 0.5);
            fillInk(cr, mix(hex(0x1e4424), hex(0x2e6034), k / 4.0), 3);
        }
    };
    bush(w * 0.09, top + 10, 110);
    bush(w * 0.92, top + 24, 90);
}

// A stage transition's second page: the setting of the stage the squire comes up into.
void stagePage(cairo_t* cr, const Subject& s, int stage) {
    double w = s.w, h = s.h, ground = h * 0.86;
    uint32_t seed = hashName(s.stem);
    switch (stage) {
        case 2:  // the royal hall: red banners, gold, a hearth
            stones(cr, 0, 0, w, ground, hex(0x8a6a5a), 90, 45, seed);
            for (double x : {w * 0.2, w * 0.8}) {
                poly(cr, {{x - 50, 60}, {x + 50, 60}, {x + 50, 380}, {x, 340}, {x - 50, 380}});
                fillShaded(cr, hex(0xc0302a), hex(0x7a1414), 60, 380, 4);
                star(cr, x, 180, 26, hex(0xffd040));
            }
            roundRect(cr, w * 0.35, ground - 200, w * 0.3, 200, 20);
            fillInk(cr, hex(0x3a2420), 4);
            flame(cr, w / 2, ground - 10, 120, 140, 0.5, 1);
            floorBoards(cr, w, ground, h, hex(0x8a2a2a));
            break;
        case 3:  // the library: shelves of books, loose papers
            stones(cr, 0, 0, w, ground, hex(0x6a5a4a), 90, 45, seed);
            for (int i = 0; i < 3; ++i)
                bookshelf(cr, 20 + i * 210, 80, 180, ground - 100, seed + i);
            floorBoards(cr, w, ground, h, hex(0x6a4a30));
            break;
        case 4:  // the greenhouse: glass panes, leaves, sun
            sky(cr, w, ground, hex(0x9ad8f0), hex(0xe0f4d0), seed, 0);
            for (double x = 0; x <= w; x += 80) line(cr, {x, 0}, {x, ground}, hex(0x3a5a4a), 6);
            for (double y = 60; y < ground; y += 110) line(cr, {0, y}, {w, y}, hex(0x3a5a4a), 6);
            for (int i = 0; i < 18; ++i) {
                Rng rng(seed + uint32_t(i));
                double x = rng.range(0, w), y = rng.range(ground * 0.4, ground);
                ellipse(cr, x, y, rng.range(30, 60), rng.range(14, 24));
                fillInk(cr, hex(i % 2 ? 0x3a8a3a : 0x5aa040), 2.5);
            }
            grass(cr, w, ground, h, hex(0x4a7a3a), seed);
            break;
        default:  // the observatory: a dome of night, brass telescope, star charts
            sky(cr, w, ground, hex(0x0a0a2a), hex(0x2a2050), seed, 120);
            for (int i = 1; i < 6; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, w / 2, ground, w * 0.18 * i, M_PI, 2 * M_PI);
                stroke(cr, hex(0xc8a040, 0.5), 3);
            }
            cairo_save(cr);
            cairo_translate(cr, w * 0.6, ground - 120);
            cairo_rotate(cr, -0.6);
            roundRect(cr, -30, -24, 260, 48, 20);
            fillShaded(cr, hex(0xe8c060), hex(0x9a6a20), -24, 24, 4);
            cairo_restore(cr);
            floorBoards(cr, w, ground, h, hex(0x4a3a5a));
            break;
    }
}

// Close-ups set in a round window of their own: the squire's frightened face, and the squire
// blown up the shaft on the wind. The intro poses the face with its picture's top edge just above
// the screen, so its window sits low in the picture.
void inset(cairo_t* cr, const Subject& s, bool face) {
    double w = s.w, h = s.h, r = std::min(w, h) / 2 - (face ? 24 : 6);
    cairo_save(cr);
    if (face) cairo_translate(cr, 0, 18);
    ellipse(cr, w / 2, h / 2, r, r);
    if (face)
        fillShaded(cr, hex(0xff8a40), hex(0x8a2a18), 0, h, 0);
    else
        fillShaded(cr, hex(0x3a3458), hex(0x1a1628), 0, h, 0);
    cairo_save(cr);
    ellipse(cr, w / 2, h / 2, r, r);
    cairo_clip(cr);
    if (face) {
        cairo_translate(cr, w * 0.1, h * 0.12);
        squireHead(cr, w * 0.8, h * 0.8, "leather", "worried");
    } else {
        for (int i = 0; i < 5; ++i) {  // the wind rushing past, upward
            double x = w * (0.15 + i * 0.18);
            line(cr, {x, h}, {x + 6, h * 0.1}, hex(0xbfefff, 0.7), 5);
        }
        squireFigure(cr, w / 2, h * 0.5, r * 1.5, "leather");
    }
    cairo_restore(cr);
    ellipse(cr, w / 2, h / 2, r, r);
    stroke(cr, kInk, 5);
    cairo_restore(cr);
}

// The tower's burnt stump: stone courses under a jagged broken top, a window still lit.
void stump(cairo_t* cr, double cx, double base, double width, double height, uint32_t seed) {
    double top = base - height;
    std::vector<Pt> outline = {{cx - width / 2, base}, {cx - width * 0.44, top + 30}};
    Rng rng(seed);
    for (int i = 0; i <= 6; ++i)  // the broken edge
        outline.push_back({cx - width * 0.44 + i * width * 0.88 / 6, top + rng.range(0, 40)});
    outline.push_back({cx + width / 2, base});
    cairo_save(cr);
    poly(cr, outline);
    cairo_clip(cr);
    stones(cr, cx - width / 2, top, cx + width / 2, base, hex(0x5a5468), width / 5, width / 9,
           seed);
    cairo_rectangle(cr, cx - width / 2, top, width, height);
    fillShaded(cr, hex(0x000000, 0.55), hex(0x000000, 0), top, top + height * 0.5, 0);  // soot
    cairo_restore(cr);
    poly(cr, outline);
    stroke(cr, kInk, 4);
    window(cr, cx - width * 0.08, top + height * 0.45, width * 0.16, width * 0.26, true);
}

// The squire's spell: a broad shaft of light from the sky down onto the ground, bright at its
// heart and clear at its edges, with motes of magic in it.
void beam(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 3; ++i) {
        double k = 1 - i * 0.3;
        poly(cr, {{w * (0.5 - 0.1 * k), 0},
                  {w * (0.5 + 0.1 * k), 0},
                  {w * (0.5 + 0.2 * k), h},
                  {w * (0.5 - 0.2 * k), h}});
        fill(cr, hex(0xfff0b0, 0.22 + i * 0.12));
    }
    glow(cr, w / 2, h * 0.86, w * 0.3, hex(0xfff0b0, 0.5));
    Rng rng(7);
    for (int i = 0; i < 40; ++i) {
        double y = rng.range(0, h), spread = 0.1 + 0.1 * y / h;
        star(cr, w * (0.5 + rng.range(-spread, spread)), y, rng.range(3, 7),
             hex(0xffffff, rng.range(0.5, 0.9)));
    }
}

// The black hole the beam tears open: a dark core in a ring of violet light, its arms wound
// round it; clear beyond, so the page shows round it.
void blackHole(cairo_t* cr, double cx, double cy, double r, uint32_t seed) {
    glow(cr, cx, cy, r * 1.2, hex(0x9a5aff, 0.55));
    Rng rng(seed);
    for (int arm = 0; arm < 5; ++arm) {  // the spiral arms
        cairo_new_path(cr);
        double a0 = arm * 2 * M_PI / 5;
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0, a = a0 + t * 3.2, rr = r * (1 - t * 0.75);
            double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr * 0.8;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        stroke(cr, hex(arm % 2 ? 0xd0a0ff : 0x6a3ab8, 0.8), 6);
    }
    ellipse(cr, cx, cy, r * 0.32, r * 0.27);
    fillShaded(cr, hex(0x100818), hex(0x000000), cy - r * 0.27, cy + r * 0.27, 4);
    ellipse(cr, cx, cy, r * 0.36, r * 0.31);
    stroke(cr, hex(0xf0d0ff, 0.9), 3);
    for (int i = 0; i < 12; ++i) {  // bits of the ruin whirled into it
        double a = rng.range(0, 2 * M_PI), rr = rng.range(r * 0.4, r * 0.9);
        cairo_rectangle(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.8, 8, 6);
        fill(cr, hex(0x3a3040, 0.9));
    }
}

// The outro's third page as one picture: above the divider the dusk sky over the burnt tower
// where the squire casts his spell; below it the tower's foot, the broken chain on the flagstones
// and the wind whirling up out of the rubble, from which the dragon is pulled into the sky.
void thirdPage(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h, half = h / 2, ground = half * 0.86;
    uint32_t seed = hashName(s.path);
    sky(cr, w, half, hex(0x1a0c2a), hex(0xd06a30), seed, 50);
    hill(cr, w, half, ground - 40, 40, hex(0x2a1420));
    grass(cr, w, ground, half, hex(0x3a3a24), seed);
    roundRect(cr, 3, 3, w - 6, half - 6, 6);
    stroke(cr, kInk, 6);
    // Below the divider: the courtyard at the tower's foot.
    cairo_save(cr);
    cairo_rectangle(cr, 0, half, w, half);
    cairo_clip(cr);
    stones(cr, 0, half, w, h * 0.8, hex(0x5a4a50), 90, 45, seed + 1);
    glow(cr, w / 2, half, w * 0.5, hex(0xfff0b0, 0.35));  // the beam's light from above
    floorBoards(cr, w, h * 0.8, h, hex(0x4a3a40));
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {  // rubble
        double x = rng.range(0, w), y = rng.range(h * 0.8, h * 0.95);
        roundRect(cr, x, y, rng.range(30, 60), rng.range(18, 30), 5);
        fillInk(cr, hex(0x7a6e7a), 2.5);
    }
    for (int i = 0; i < 7; ++i) {  // the broken chain on the floor
        ellipse(cr, w * 0.16 + i * 26, h * 0.9 - (i % 2) * 6, 14, 8);
        stroke(cr, hex(0x9aa2aa), 5);
    }
    for (int i = 0; i < 6; ++i) {  // the wind whirling up
        double y = h * (0.92 - i * 0.07), rx = 60 + i * 22;
        cairo_new_path(cr);
        cairo_arc(cr, w * 0.5, y, rx, M_PI * 0.1, M_PI * 1.2);
        stroke(cr, hex(0xbfefff, 0.55), 5);
    }
    cairo_restore(cr);
    roundRect(cr, 3, half + 3, w - 6, half - 6, 6);
    stroke(cr, kInk, 6);
}

// The transitions' and the outro's half-page settings: the tower seen from outside by night or
// against the fire of its fall, a hall inside it, the sky after the ending.
bool halfPage(cairo_t* cr, const Subject& s) {
    double w = s.w, h = s.h, ground = h * 0.86;
    uint32_t seed = hashName(s.path);
    const std::string& n = s.stem;
    bool outro = s.dir == "art/cinematics/outro";
    auto outside = [&](bool burning, double towerX, double towerH) {
        if (burning)
            sky(cr, w, h, hex(0x3a1010), hex(0xe07a30), seed, 10);
        else
            sky(cr, w, h, hex(0x141a3c), hex(0x5a4a7a), seed, 60);
        if (!burning) {
            ellipse(cr, w * 0.15, h * 0.18, 30, 30);
            fill(cr, hex(0xfff2c0));
        }
        hill(cr, w, h, ground - 50, 40, burning ? hex(0x4a1a18) : hex(0x2a2848));
        tower(cr, towerX, ground + 6, 150, towerH, seed);
        grass(cr, w, ground, h, burning ? hex(0x4a4a2a) : hex(0x3a6a3a), seed);
    };
    if (n == "Page_One_Top_Tower") {  // the squire rising beside the tower by night
        outside(false, w * 0.62, h * 0.7);
    } else if (n == "Page_One_Bottom_Tower" || n == "Page_Two_Top_Tower") {  // the tower burns
        outside(true, w * 0.5, h * 0.62);
        for (int i = 0; i < 3; ++i) flame(cr, w * (0.42 + i * 0.08), h * 0.3, 60, 90, i * 0.3, 0.9);
    } else if (n == "Page_One_Bottom_BKG" || n == "Page_two_Bottm_Bkg") {  // a hall of the tower
        stones(cr, 0, 0, w, ground, hex(0x6a6474), 96, 48, seed);
        torch(cr, w * 0.12, h * 0.3);
        torch(cr, w * 0.88, h * 0.3);
        window(cr, w * 0.46, h * 0.2, 54, 100, false);
        floorBoards(cr, w, ground, h, hex(0x5a5060));
    } else if (outro && (n == "Page_Four_Top_BKG" || n == "Page_Four_Bottom_sky")) {
        sky(cr, w, h, hex(0x6ab0e8), hex(0xf0e0b0), seed, 0);  // morning after the fall
        for (int i = 0; i < 4; ++i) {
            Rng rng(seed + uint32_t(i));
            double x = rng.range(0, w), y = rng.range(h * 0.1, h * 0.45);
            for (int k = 0; k < 3; ++k) {
                ellipse(cr, x + k * 30, y - (k == 1) * 12, 36, 22);
                fill(cr, hex(0xffffff, 0.9));
            }
        }
        hill(cr, w, h, ground - 40, 40, hex(0x5a9a4a));
        grass(cr, w, ground, h, hex(0x4a8a3a), seed);
    } else if (outro && n == "Page_Three_Top_BKG") {
        thirdPage(cr, s);
        return true;
    } else if (outro && n == "Page_Three_Top_Tower") {
        stump(cr, w * 0.66, h * 0.86, 130, h * 0.5, seed);
        return true;
    } else if (outro && n == "Page_Three_Top_Beam") {
        beam(cr, w, h);
        return true;
    } else if (outro && n == "Page_Three_Top_BlackHole") {
        blackHole(cr, w / 2, h / 2, std::min(w, h) * 0.42, seed);
        return true;
    } else if (outro && n == "Page_Four_Bottom_Bkg") {  // the ruin, the hoard in the rubble
        sky(cr, w, h, hex(0x6ab0e8), hex(0xf0e0b0), seed, 0);
        hill(cr, w, h, ground - 30, 30, hex(0x5a9a4a));
        stones(cr, w * 0.3, ground - 120, w * 0.7, ground, hex(0x7a7488), 40, 30, seed);
        grass(cr, w, ground, h, hex(0x4a8a3a), seed);
        goldHeap(cr, w * 0.5, ground + 20, 200, seed);
    } else {
        return false;
    }
    roundRect(cr, 3, 3, w - 6, h - 6, 6);
    stroke(cr, kInk, 6);
    return true;
}

int numberAfter(const std::string& stem, const std::string& prefix) {
    if (!stem.starts_with(prefix)) return 0;
    return std::atoi(stem.c_str() + prefix.size());
}

}  // namespace

bool drawStoryPage(cairo_t* cr, const Subject& s) {
    if (s.dir == "art/cinematics/intro") {
        if (int n = numberAfter(s.stem, "PopUp_")) {
            bubble(cr, s, n);
            return true;
        }
        if (s.stem == "S_1_Foreground") {
            foreground(cr, s);
            return true;
        }
        if (s.stem == "S_8a_Face" || s.stem == "S_9_Squire") {
            inset(cr, s, s.stem == "S_8a_Face");
            return true;
        }
        if (s.has("bkg")) {
            introPage(cr, s, numberAfter(s.stem, "S_"));
            return true;
        }
    }
    if (s.dir == "art/cinematics/transition" && s.stem.starts_with("Page_Two_BKG_")) {
        stagePage(cr, s, numberAfter(s.stem, "Page_Two_BKG_"));
        return true;
    }
    return halfPage(cr, s);
}

}  // namespace assetgen
