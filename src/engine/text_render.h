#pragma once
// System-font text: font choice, measuring and rasterising with SDL_ttf.
#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

namespace engine {

enum class TextAlign;

// The font file for a font name and a text: Chinese text and "Booter-FiveFive" use WenQuanYi
// Micro Hei, bold names DejaVu Sans Bold, anything else DejaVu Sans.
std::string textFontFile(const std::string& fontName, const std::string& text);

// Width and height in points of the text laid out at this size (wrapWidth 0: no wrapping, only
// line feeds break lines).
std::pair<double, double> measureText(const std::string& fontFile, double size,
                                      const std::string& text, double wrapWidth);

// The text rasterised in white (tinted when drawn); null when there is nothing to draw. The
// surface is shared with a small cache and must not be changed.
std::shared_ptr<SDL_Surface> rasteriseText(const std::string& fontFile, double size,
                                           const std::string& text, double wrapWidth,
                                           int align /* 0 left, 1 centre, 2 right */);

// Closes every font (before TTF_Quit).
void closeFonts();

}  // namespace engine
