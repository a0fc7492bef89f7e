/*
 * Turns a font name and a text into a font file, and then into a size or a white surface. Callers
 * first pick the file with textFontFile, then pass it to measureText or rasteriseText, which round
 * the size to whole pixels and get the open font from fontFor. Fonts, surfaces and measured sizes
 * are kept in file-level containers without a lock, so calls must not overlap between threads.
 * closeFonts empties all three, while the font aliases stay until clearFontAliases.
 */
#include "engine/text_render.h"

#include <SDL_ttf.h>

#include <cmath>
#include <list>
#include <map>
#include <tuple>

#include "engine/font_lookup.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// The installed faces the system faces are drawn in, as fontconfig names them.
std::string faceFile(SystemFace face) {
    switch (face) {
        case SystemFace::SansBold:
            return fontFileFor("DejaVu Sans:bold");
        case SystemFace::Chinese:
            return fontFileFor("WenQuanYi Micro Hei");
        case SystemFace::Sans:
            break;
    }
    return fontFileFor("DejaVu Sans");
}

// Owns the open fonts. A null entry marks a file that failed to open, so it is logged once per
// size and not tried again until closeFonts.
std::map<std::pair<std::string, int>, TTF_Font*> g_fonts;

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        console(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}

TTF_Font* fontFor(const std::string& file, double size) {
    if (!ensureTtf()) return nullptr;
    // SDL_ttf takes whole sizes: 15.5 opens at 16, and 0.3, which rounds to 0, is raised to 1.
    int px = std::max(1, static_cast<int>(std::lround(size)));
    auto key = std::make_pair(file, px);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f) console("text: cannot open font " + file);
    g_fonts.emplace(key, f);
    return f;
}

bool hasCjk(const std::string& s) {
    // Any code point from U+2E80 up (CJK radicals onwards) picks the Chinese font; a byte that is
    // not well-formed UTF-8 (read as U+FFFD) does not.
    for (size_t i = 0; i < s.size();) {
        char32_t cp = utf8::next(s, i);
        if (cp >= 0x2E80 && cp != utf8::kReplacement) return true;
    }
    return false;
}

using Key = std::tuple<std::string, int, std::string, int, int>;
// Kept in order of use, the latest at the front, so the entry dropped from the back is the one
// unused longest.
struct Cache {
    std::list<std::pair<Key, std::shared_ptr<SDL_Surface>>> items;
    static constexpr size_t kMax = 256;
};
Cache g_cache;

std::shared_ptr<SDL_Surface> rasterise(const Key& key) {
    for (auto it = g_cache.items.begin(); it != g_cache.items.end(); ++it) {
        if (it->first == key) {
            // Splicing relinks the node without copying it, so the iterator is still good for the
            // return below.
            g_cache.items.splice(g_cache.items.begin(), g_cache.items, it);
            return it->second;
        }
    }
    const auto& [file, px, text, wrap, align] = key;
    std::shared_ptr<SDL_Surface> out;
    if (TTF_Font* f = fontFor(file, px); f && !text.empty()) {
        // The alignment is state of the shared font and outlasts the call, so it is set before
        // every drawing; otherwise the previous text's alignment would carry over.
        TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_LEFT);
        // A negative wrap is raised to 0 before the cast, since -1 as Uint32 would be a huge
        // width.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
            f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(std::max(0, wrap)));
        if (s) out.reset(s, SDL_FreeSurface);
    }
    // A null result is stored too, so a text that cannot be drawn is not tried again while its
    // entry lasts.
    g_cache.items.emplace_front(key, out);
    // Only the cache's reference goes; a caller still holding the surface keeps it alive.
    if (g_cache.items.size() > Cache::kMax) g_cache.items.pop_back();
    return out;
}

// Sizes measured, by font file, pixel size, text and wrap width: a label of a text measured
// before costs a look-up. Dropped whole when it grows past kMaxMeasured.
using MeasureKey = std::tuple<std::string, int, std::string, int>;
std::map<MeasureKey, std::pair<double, double>> g_measured;
constexpr size_t kMaxMeasured = 2048;

std::map<std::string, SystemFace>& aliases() {
    static std::map<std::string, SystemFace> map;
    return map;
}

std::map<std::string, std::string>& fileAliases() {
    static std::map<std::string, std::string> map;
    return map;
}

}  // namespace

std::optional<SystemFace> systemFaceNamed(const std::string& name) {
    if (name == "sans") return SystemFace::Sans;
    if (name == "sans-bold") return SystemFace::SansBold;
    if (name == "chinese") return SystemFace::Chinese;
    return std::nullopt;
}

void setFontAlias(const std::string& fontName, SystemFace face) {
    aliases()[fontName] = face;
}

void setFontFile(const std::string& fontName, const std::string& file) {
    fileAliases()[fontName] = file;
}

void clearFontAliases() {
    aliases().clear();
    fileAliases().clear();
}

// The order of the tests decides: a file alias wins over a face alias of the same name, and one
// character that hasCjk accepts moves the whole text to the Chinese face.
std::string textFontFile(const std::string& fontName, const std::string& text) {
    if (hasCjk(text)) return faceFile(SystemFace::Chinese);
    if (auto it = fileAliases().find(fontName); it != fileAliases().end()) return it->second;
    if (auto it = aliases().find(fontName); it != aliases().end()) return faceFile(it->second);
    if (fontName.find("Bold") != std::string::npos || fontName.find("bold") != std::string::npos)
        return faceFile(SystemFace::SansBold);
    return faceFile(SystemFace::Sans);
}

std::pair<double, double> measureText(const std::string& fontFile, double size,
                                      const std::string& text, double wrapWidth) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    if (text.empty()) {
        // An empty text still has its font's line height, with a width of 0.
        TTF_Font* f = fontFor(fontFile, px);
        return {0.0, f ? static_cast<double>(TTF_FontHeight(f)) : size};
    }
    // A wrap width under half a point, such as 0.4, rounds to 0 and means no wrapping.
    const int wrap = static_cast<int>(std::lround(wrapWidth));
    MeasureKey key{fontFile, px, text, wrap};
    if (auto it = g_measured.find(key); it != g_measured.end()) return it->second;
    // Stays the answer, and is remembered, when the font or the drawing fails.
    std::pair<double, double> out{0.0, size};
    if (wrap <= 0 && text.find_first_of("\r\n") == std::string::npos) {
        // One line: the glyphs' metrics give the size the drawn text has, without drawing it.
        int w = 0, h = 0;
        if (TTF_Font* f = fontFor(fontFile, px); f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0)
            out = {static_cast<double>(w), static_cast<double>(h)};
    } else if (auto s = rasterise({fontFile, px, text, wrap, 0})) {
        // The surface is cached under alignment 0, so drawing the same text centred later
        // rasterises it again.
        out = {static_cast<double>(s->w), static_cast<double>(s->h)};
    }
    if (g_measured.size() >= kMaxMeasured) g_measured.clear();
    g_measured.emplace(std::move(key), out);
    return out;
}

void prepareFace(const std::string& fontFile, double size) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* f = fontFor(fontFile, px);
    if (!f) return;
    std::string printable;
    // Space to tilde, 95 characters; 127 is the delete control and is left out.
    for (char c = ' '; c < 127; ++c) printable += c;
    int w = 0, h = 0;
    // The size is thrown away: the call is made for the glyph metrics it leaves loaded in the
    // font.
    TTF_SizeUTF8(f, printable.c_str(), &w, &h);
}

std::shared_ptr<SDL_Surface> rasteriseText(const std::string& fontFile, double size,
                                           const std::string& text, double wrapWidth, int align) {
    int px = std::max(1, static_cast<int>(std::lround(size)));
    return rasterise({fontFile, px, text, static_cast<int>(std::lround(wrapWidth)), align});
}

void closeFonts() {
    g_cache.items.clear();
    g_measured.clear();
    for (auto& [k, f] : g_fonts) {
        // Failed opens are stored as null and have nothing to close.
        if (f) TTF_CloseFont(f);
    }
    g_fonts.clear();
}

}  // namespace engine
