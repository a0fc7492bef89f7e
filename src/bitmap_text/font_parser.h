#pragma once
// The BMFont text format, one line at a time: a keyword, then key=value pairs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap_text/bitmap_font.h"

namespace bitmap_text {

struct FontLine {
    std::string keyword;   // empty when the line does not start with one
    Fields pairs;          // a repeated key keeps its last value
    bool complete = true;  // false when text was left that is not a pair (and was ignored)
};

// Reads one line. Reading stops at the first text that is not a key=value pair.
FontLine parseFontLine(std::string_view line);

// Builds a font from the lines of its file: info, pages with their glyph frames, glyphs, drawable
// glyphs (not yet tied to sheets) and kernings. Lines that cannot be used (a character outside one
// byte, a glyph on a page that has no page line, a missing or unreadable number) are skipped with
// one console line each, naming source and the line number; lines that name characters above 255
// are counted in one line at the end. A char line given again for an id replaces its glyph (and,
// on the same page, its frame).
BitmapFont parseFont(const std::vector<std::string>& lines, std::string_view source);

// "XML BMFont" or "binary BMFont" when the file's lines are in one of the BMFont formats that
// the game does not read; nullopt for the text format.
std::optional<std::string> otherFormat(const std::vector<std::string>& lines);

// A number as the font files write it: decimal, possibly negative, finite, nothing else around.
std::optional<double> readNumber(std::string_view text);

}  // namespace bitmap_text
