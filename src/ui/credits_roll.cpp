/*
 * Lays out the credits as one tall group and moves that group up the screen. Building stacks the
 * rows downward from y 0, each placed by the measured height of the one before, and the total
 * height decides where the roll stops. A frame listener then raises the group by elapsed time,
 * while drag moves it by hand and holds the automatic rise until the finger lifts.
 */
#include "ui/credits_roll.h"

#include <algorithm>

#include "bitmap_text/font_maker.h"
#include "common/translations.h"
#include "engine/runtime.h"
#include "game/content.h"
#include "game/services.h"

namespace ui {

namespace {

using json = nlohmann::json;

// Puts the object centred on x 0 with its top edge at y; returns its height.
double placeAt(engine::DisplayObject& o, double y) {
    // Measured at the origin, so that the bounds show how far the object's drawn area lies from
    // its own x and y. Bounds are in content coordinates, so the parent's origin is taken off:
    // bounds from 100 to 300 under a parent at 160 give x -40. An empty object stays at 0, 0 and
    // takes up no height.
    o.x = o.y = 0;
    engine::Bounds b = o.contentBounds();
    engine::Point origin = o.parent() ? o.parent()->localToContent(0, 0) : engine::Point{};
    if (b.empty) return 0;
    o.x = -((b.xMin + b.xMax) / 2 - origin.x);
    o.y = y - (b.yMin - origin.y);
    return b.height();
}

// A bitmap text in booter_30, centred and wrapped to the screen's width.
double bitmapLine(const engine::Runtime& rt, engine::Group* parent, const std::string& text,
                  engine::Color color, double y) {
    bitmap_text::TextOptions o;
    o.textFont = "booter_30";
    o.textColor = color;
    o.textWidth = rt.actualContentWidth();
    o.textAlign = "center";
    auto t = bitmap_text::fontMaker().newText(text, o);
    parent->insert(t);
    return placeAt(*t, y);
}

double systemLine(const engine::Runtime& rt, engine::Group* parent, const std::string& text,
                  double size, double y) {
    auto t = engine::newText(parent, text, 0, 0, "Booter-FiveFive", size, rt.actualContentWidth(),
                             engine::TextAlign::Center);
    return placeAt(*t, y);
}

// English in the bitmap font; other languages in the system font at the given size.
double translatedLine(const engine::Runtime& rt, engine::Group* parent, const std::string& key,
                      engine::Color color, double systemSize, double y) {
    // The language check decides the font, and the height returned differs with it, so callers
    // must advance by that value and not by a fixed row height.
    std::string text = translations::text(key);
    if (translations::table().language() == "en") return bitmapLine(rt, parent, text, color, y);
    return systemLine(rt, parent, text, systemSize, y);
}

}  // namespace

// init calls shared_from_this, so the roll must already be owned by a shared_ptr when it runs.
std::shared_ptr<CreditsRoll> newCreditsRoll(game::Services& services) {
    auto r = std::make_shared<CreditsRoll>(services);
    r->init();
    return r;
}

double CreditsRoll::build() {
    auto title = engine::newImage(this, "art/ui/mainMenu/Title.png");
    placeAt(*title, 0);
    // The rows start at a fixed 268, whatever height the title image measures.
    double y = 248 + 20;
    const json& record = content::load("data/credits");
    // Must live as long as sections, which may refer to it.
    const json empty = json::array();
    const json& sections = record.contains("sections") ? record["sections"] : empty;
    for (const auto& section : sections) {
        std::string key = section.value("title", "");
        // Each row moves y on by its own height plus a gap. A heading 30 high with two lines of 25
        // takes 30 + 20 + 2 * (25 + 5) + 30, or 140 points.
        y += translatedLine(services_.runtime, this, key, {255, 0, 0}, 30, y) + 20;
        if (section.contains("body") && section["body"].is_array())
            for (const auto& line : section["body"])
                if (line.is_string())
                    y += bitmapLine(services_.runtime, this, line, {255, 255, 255}, y) + 5;
        y += 30;
    }
    // This text's height is not added to y; the fixed 500 below makes room for it. From y 1000 it
    // starts at 1030, the closing line starts at 1570, and if that line is 30 high the result is
    // 1600, exactly its bottom edge.
    translatedLine(services_.runtime, this,
                   "Thank you to all the beta testers and Brisklake employees for your time and "
                   "support during the beta testing process of Quillmoor!",
                   {255, 255, 255}, 16, y + 30);
    y += 500;
    y += translatedLine(services_.runtime, this,
                        "No dragons were harmed in the making of this game.", {255, 255, 255}, 30,
                        y + 70) +
         70;
    return y;
}

void CreditsRoll::init() {
    rollHeight = build();
    x = 0;
    y = kStartY;
    beginY = 700;
    // The rise ends 150 above this. For a height of 1600, endY is -1550 and the roll stops at
    // -1700, which leaves its bottom edge at -100, past the parent's origin.
    endY = kStartY - rollHeight - 400;
    lastTime = 0;
    started_ = false;
    // Held weakly so that the listener does not keep the roll alive.
    std::weak_ptr<CreditsRoll> weak = std::static_pointer_cast<CreditsRoll>(shared_from_this());
    frameListener_ = services_.runtime.addEnterFrame([weak](const engine::FrameEvent& e) {
        if (auto self = weak.lock()) self->enterFrame(e.time);
    });
}

// The first frame just records the time, because there is no earlier one to measure from.
void CreditsRoll::enterFrame(uint64_t now) {
    if (!started_) {
        started_ = true;
        lastTime = now;
        return;
    }
    double dt = double(now - lastTime);
    // Updated during a drag as well, or the roll would jump by the whole length of the drag on
    // release.
    lastTime = now;
    double top = endY - 150;
    // A frame of 16 ms raises the roll by 0.8 points. The max keeps a long frame from overshooting
    // the stop.
    if (!beginScroll && y > top) y = std::max(top, y - kSpeed * dt);
}

void CreditsRoll::drag(const engine::TouchEvent& e) {
    switch (e.phase) {
        case engine::TouchPhase::Began:
            beginScroll = true;
            starty = e.y;
            break;
        case engine::TouchPhase::Moved:
            if (!beginScroll) break;
            // starty follows the finger, so each event adds just the movement since the last one.
            // Pulling beyond a limit is dropped, and the roll answers at once when the finger
            // turns back.
            y = std::clamp(y + (e.y - starty), endY - 150, beginY);
            starty = e.y;
            break;
        // Any other phase ends the drag, and the rise goes on from where the roll was left.
        default:
            beginScroll = false;
            break;
    }
}

void CreditsRoll::cleanUp() {
    // An id of 0 stands for no listener, so a repeated call does not remove it twice.
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    frameListener_ = 0;
    removeSelf();
}

}  // namespace ui
