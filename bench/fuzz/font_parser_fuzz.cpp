// libFuzzer target for the bitmap-font reader: any bytes as a font file. Besides the sanitizers'
// checks, every drawable glyph must point at a frame of its own page with a picture inside it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bitmap_text/font_parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Skipped lines are reported on the console; keep the run quiet and quick.
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    bitmap_text::BitmapFont font = bitmap_text::parseFont(lines, "fuzz");
    for (const auto& [c, glyph] : font.sprites) {
        auto page = font.spritesheets.find(glyph.page);
        if (page == font.spritesheets.end()) __builtin_trap();
        if (glyph.frame < 1 || glyph.frame > static_cast<int>(page->second.frames.size()))
            __builtin_trap();
        const auto& f = page->second.frames[glyph.frame - 1];
        if (f.textureRect.width < 0 || f.textureRect.height < 0 || f.sourceW <= 0) __builtin_trap();
        const auto* g = font.glyph(c);
        if (!g || !g->drawn()) __builtin_trap();
    }
    return 0;
}
