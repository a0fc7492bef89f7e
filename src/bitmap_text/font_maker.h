#pragma once
// The game's bitmap fonts, loaded once at start-up from the font list and kept by name for ever,
// and the maker of bitmap texts that draw with them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bitmap_text/bitmap_font.h"
#include "bitmap_text/bitmap_text.h"
#include "engine/display.h"

namespace bitmap_text {

struct TextOptions {
    std::string textFont = "default";        // a font of the list; unknown names get "default"
    engine::Color textColor{255, 255, 255};  // tint
    std::optional<double> textWidth;         // wrap width
    std::string textAlign = "left";          // "left", "center" or "right"
};

// The font list, data/font_data.json in the resource folder.
inline constexpr const char* kFontList = "data/font_data.json";

class FontMaker {
  public:
    // Forgets every font, then loads each entry of the font list in order.
    void init();
    // Reads a BMFont text file (path in the resource folder) and keeps it under name. A name is
    // loaded once: a later call with the same name changes nothing. A file that cannot be read
    // leaves the name unloaded, with a console line.
    void loadFont(const std::string& name, const std::string& path);
    // A new text; the font, colour, wrap width and alignment are set before the text, so it is
    // laid out once.
    std::shared_ptr<BitmapText> newText(std::string_view text = {},
                                        const TextOptions& options = {}) const;
    std::shared_ptr<BitmapText> newText(double number, const TextOptions& options = {}) const {
        return newText(numberText(number), options);
    }

    // The font of that name, or "default" when the list has no such font (null when neither).
    std::shared_ptr<const BitmapFont> font(const std::string& name) const;

    std::map<std::string, std::shared_ptr<const BitmapFont>> fontList;
};

// Makes each page of a freshly read font into a sheet of its glyph frames and ties every drawable
// glyph to the sheet of its page.
void makeSheets(BitmapFont& font);

// The one font maker.
FontMaker& fontMaker();

}  // namespace bitmap_text
