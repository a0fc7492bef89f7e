#include "bitmap_text/bitmap_text.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace bitmap_text {

Align alignFromName(std::string_view name) {
    if (name == "center") return Align::Center;
    if (name == "right") return Align::Right;
    return Align::Left;
}

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

void BitmapText::setText(std::string_view t) {
    text_ = std::string(t);
    layout();
}

void BitmapText::setFont(std::shared_ptr<const BitmapFont> font) {
    font_ = std::move(font);
    if (text_) layout();
}

void BitmapText::setTextColor(engine::Color c) {
    textColor_ = c;
    if (text_) layout();
}

void BitmapText::setAlign(Align a) {
    double width = contentBounds().width();
    shift(align_, width, -1);
    align_ = a;
    shift(align_, width, +1);
}

void BitmapText::shift(Align a, double width, int sign) {
    double dx = a == Align::Right ? width : a == Align::Center ? -std::floor(width / 2) : 0;
    if (dx == 0) return;
    for (const auto& c : children()) c->x += sign * dx;
}

void BitmapText::layout() {
    while (numChildren() > 0) child(numChildren() - 1)->removeSelf();
    Align stored = align_;
    align_ = Align::Left;  // nothing to shift back: the group is empty
    if (font_) {
        const BitmapFont& f = *font_;
        struct Pending {
            std::shared_ptr<engine::Sprite> sprite;
            const Glyph* glyph;
        };
        std::vector<Pending> pending;
        double penX = 0, penY = 0;
        double penAfterSprite = 0;  // the pen just past the last drawn glyph
        std::optional<unsigned char> previous;
        auto commit = [&] {
            for (auto& p : pending) insert(p.sprite);
            pending.clear();
        };
        // A word that reaches past the wrap width moves down a line, starting at its first
        // glyph's own offset; words committed before it stay where they are.
        auto wrap = [&] {
            if (!maxWidth || pending.empty()) return;
            const Pending& last = pending.back();
            if (last.sprite->x + last.sprite->width() <= *maxWidth) return;
            double shift = pending.front().sprite->x - pending.front().glyph->xoffset;
            for (auto& p : pending) {
                p.sprite->x -= shift;
                p.sprite->y += f.lineHeight;
            }
            // Characters after the word's last sprite that drew nothing (a space without a
            // sprite) keep their advance, so the next word does not run into this one.
            double trailing = penX - penAfterSprite;
            penX = pending.back().sprite->x + pending.back().glyph->xadvance + trailing;
            penY += f.lineHeight;
        };
        for (char ch : *text_) {
            auto c = static_cast<unsigned char>(ch);
            if (c == '\n') {
                commit();
                penX = 0;
                penY += f.lineHeight;
                continue;
            }
            const Glyph* g = f.glyph(c);
            if (!g) continue;
            auto set = f.sprites.find(c);
            bool drew = false;
            if (g->drawn() && set != f.sprites.end() && set->second.set) {
                auto sprite = engine::newSprite(nullptr, set->second.set);
                sprite->setReferencePoint(engine::ReferencePoint::TopLeft);
                sprite->setFillColor(textColor_);
                if (previous) penX += f.kerning(*previous, c);
                sprite->x = g->xoffset + penX;
                sprite->y = g->yoffset - f.base + penY;
                if (c != ' ' && sprite->y < yRef) yRef = sprite->y;
                pending.push_back({std::move(sprite), g});
                previous = c;
                drew = true;
            }
            penX += g->xadvance;
            if (drew) penAfterSprite = penX;
            if (c == ' ') {
                wrap();
                commit();
            }
        }
        wrap();
        commit();
    }
    setAlign(stored);
}

}  // namespace bitmap_text
