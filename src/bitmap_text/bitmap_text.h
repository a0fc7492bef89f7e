#pragma once
// A display group that draws a string glyph by glyph with a bitmap font: kerning, line feeds,
// word wrapping at a width, and an alignment that shifts the whole block of glyphs.
//
// Before any alignment shift the group's origin is the left end of the first line's baseline and
// line k has its baseline k line heights lower. The text is laid out again whenever its text, font
// or colour is set; setting the alignment only shifts the glyphs already there.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bitmap_text/bitmap_font.h"
#include "engine/display.h"

namespace bitmap_text {

enum class Align { Left, Center, Right };
// "left", "center" or "right"; anything else is "left".
Align alignFromName(std::string_view name);

// A number as texts show it: decimal, up to 14 significant digits (250 -> "250", 0.1+0.1+0.1 ->
// "0.3").
std::string numberText(double v);

class BitmapText : public engine::Group {
  public:
    // Use fontMaker().newText, which sets the values in the order that lays the text out once.
    BitmapText() = default;

    const std::string& text() const { return text_ ? *text_ : empty_; }
    void setText(std::string_view t);
    void setText(double number) { setText(numberText(number)); }

    const std::shared_ptr<const BitmapFont>& font() const { return font_; }
    void setFont(std::shared_ptr<const BitmapFont> font);

    const engine::Color& textColor() const { return textColor_; }
    void setTextColor(engine::Color c);

    Align align() const { return align_; }
    void setAlign(Align a);
    void setAlign(std::string_view name) { setAlign(alignFromName(name)); }

    // Wrap width; takes effect at the next layout.
    std::optional<double> maxWidth;
    // The highest glyph top seen in any layout so far, from the first line's baseline (0 or less).
    // The rectangle button centres its label with it.
    double yRef = 0;

  private:
    void layout();
    void shift(Align a, double width, int sign);

    std::optional<std::string> text_;  // unset until the first layout
    std::shared_ptr<const BitmapFont> font_;
    engine::Color textColor_{255, 255, 255};
    Align align_ = Align::Left;
    static inline const std::string empty_;
};

}  // namespace bitmap_text
