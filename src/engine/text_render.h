#pragma once
// System-font text: font choice, measuring and rasterising with SDL_ttf.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

enum class TextAlign;

// The system faces text is drawn in: DejaVu Sans, DejaVu Sans Bold and WenQuanYi Micro Hei.
enum class SystemFace { Sans, SansBold, Chinese };
// "sans", "sans-bold" or "chinese"; nullopt for anything else.
std::optional<SystemFace> systemFaceNamed(const std::string& name);
// A font name the game uses that stands for one of the system faces.
void setFontAlias(const std::string& fontName, SystemFace face);
// A font name the game uses that stands for a face file of its own (Chinese text still takes
// the Chinese face).
void setFontFile(const std::string& fontName, const std::string& file);
void clearFontAliases();

// The font file for a font name and a text: Chinese text uses WenQuanYi Micro Hei, a name given
// an alias its face, other bold names DejaVu Sans Bold, anything else DejaVu Sans.
std::string textFontFile(const std::string& fontName, const std::string& text);

// Width and height in points of the text laid out at this size (wrapWidth 0: no wrapping, only
// line feeds break lines): the size of what rasteriseText draws. Remembered per font, size,
// text and wrap width.
std::pair<double, double> measureText(const std::string& fontFile, double size,
                                      const std::string& text, double wrapWidth);

// Opens the font at this size and loads the metrics of its printable ASCII glyphs, so that
// measuring a text of them later (a label made in the middle of play) is a matter of
// microseconds.
void prepareFace(const std::string& fontFile, double size);

// The text rasterised in white (tinted when drawn); null when there is nothing to draw. The
// surface is shared with a small cache and must not be changed.
std::shared_ptr<SDL_Surface> rasteriseText(const std::string& fontFile, double size,
                                           const std::string& text, double wrapWidth,
                                           int align /* 0 left, 1 centre, 2 right */);

// Closes every font (before TTF_Quit).
void closeFonts();

}  // namespace engine
