#pragma once
// One bitmap font as read from a BMFont text file: its metrics, glyph records, the glyph frames
// of each page, the glyphs that can be drawn and the kerning pairs.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sprite.h"

namespace bitmap_text {

// key=value pairs of one line, values as text.
using Fields = std::map<std::string, std::string, std::less<>>;

// A glyph's frame on its page, from its char line's x, y, width and height. The picture is one
// less than the glyph's size each way, as the font pages have always been cut.
inline engine::SpriteFrame glyphFrame(int x, int y, int width, int height) {
    return {"", {x, y, width - 1, height - 1}, 0, 0, width, height, true};
}

struct FontPage {
    std::string file;                         // the page image, as its page line writes it
    std::vector<engine::SpriteFrame> frames;  // in the order of the page's char lines
    engine::SheetPtr sheet;                   // made once the whole file is read
};

// A character's record: the numbers of its char line that the layout reads.
struct Glyph {
    unsigned char letter = 0;
    double width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    bool drawn() const { return width > 0 && height > 0; }
};

// A drawable glyph: a set of one frame, its own, on the sheet of its page.
struct GlyphSet {
    int page = 0;
    int frame = 1;  // position in the page's frames, from 1
    engine::SetPtr set;
};

struct BitmapFont {
    Fields info;                                // the "info" and "common" pairs, merged
    std::map<int, FontPage> spritesheets;       // by page id
    std::map<unsigned char, Glyph> chars;       // by character byte
    std::map<unsigned char, GlyphSet> sprites;  // only glyphs with a width and height above 0
    std::map<std::string, double> kernings;     // first and second byte -> amount

    double lineHeight = 0;  // from one line's baseline to the next
    double base = 0;        // from the top of a line to its baseline

    const Glyph* glyph(unsigned char c) const {
        auto it = chars.find(c);
        return it == chars.end() ? nullptr : &it->second;
    }
    double kerning(unsigned char first, unsigned char second) const {
        auto it = kernings.find(kerningKey(first, second));
        return it == kernings.end() ? 0 : it->second;
    }
    static std::string kerningKey(unsigned char first, unsigned char second) {
        return std::string{static_cast<char>(first), static_cast<char>(second)};
    }
};

}  // namespace bitmap_text
