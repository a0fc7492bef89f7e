// Bitmap fonts in the BMFont text format, rendered from the face the manifest names (a
// fontconfig pattern, such as "Roboto Condensed:bold"): ASCII and Latin-1 glyphs on one page,
// with the kerning pairs the face's shaping gives them. A system font entry (no page) is the
// face's file copied whole into the resource folder.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>
#include FT_FREETYPE_H

#include "assetgen.h"
#include "paint.h"

namespace assetgen {

namespace {

// The file of the installed face that matches the pattern exactly in family; empty when no
// installed face has that family (fontconfig would otherwise offer its nearest other face).
std::string faceFile(const std::string& pattern) {
    std::string file;
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!want) return file;
    FcChar8* family = nullptr;
    std::string wantFamily;
    if (FcPatternGetString(want, FC_FAMILY, 0, &family) == FcResultMatch)
        wantFamily = reinterpret_cast<const char*>(family);
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
        FcChar8* path = nullptr;
        bool sameFamily = wantFamily.empty();
        for (int i = 0; FcPatternGetString(got, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            sameFamily = sameFamily || wantFamily == reinterpret_cast<const char*>(family);
        if (sameFamily && FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
    return file;
}

struct Glyph {
    int id, x = 0, y = 0, w = 0, h = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    std::vector<uint8_t> coverage;
};

std::vector<int> charset() {
    std::vector<int> ids;
    for (int c = 32; c < 127; ++c) ids.push_back(c);
    for (int c = 160; c < 256; ++c) ids.push_back(c);
    return ids;
}

// Shelf packing with one free pixel between glyphs; returns the page height used.
int pack(std::vector<Glyph>& glyphs, int pageW) {
    int x = 1, y = 1, row = 0;
    for (auto& g : glyphs) {
        if (g.w == 0 || g.h == 0) continue;
        if (x + g.w + 1 > pageW) x = 1, y += row + 1, row = 0;
        g.x = x, g.y = y;
        x += g.w + 1;
        row = std::max(row, g.h);
    }
    return y + row + 1;
}

}  // namespace

bool makeFont(const Context& ctx, const nlohmann::json& e) {
    const std::string rel = e.value("path", ""), pageRel = e.value("page", "");
    const std::string pattern = e.value("face", "");
    int size = e.value("pixelSize", 0);
    if (rel.empty() || pattern.empty() || (!pageRel.empty() && size <= 0)) {
        std::fprintf(stderr, "assetgen: font entry without path, face or size: %s\n",
                     e.dump().c_str());
        return false;
    }
    if (copyRealAsset(ctx, rel)) {
        if (!pageRel.empty()) copyRealAsset(ctx, pageRel);
        return true;
    }
    const std::string file = faceFile(pattern);
    if (file.empty()) {
        std::fprintf(stderr, "assetgen: no installed face \"%s\" for %s\n", pattern.c_str(),
                     rel.c_str());
        return false;
    }
    if (pageRel.empty()) {
        std::error_code ec;
        fs::copy_file(file, prepareOutput(ctx, rel), fs::copy_options::overwrite_existing, ec);
        if (ec)
            std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", file.c_str(),
                         ec.message().c_str());
        return !ec;
    }
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) != 0) return false;
    if (FT_New_Face(lib, file.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: cannot open %s for %s\n", file.c_str(), rel.c_str());
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, size);
    int lineHeight = int(face->size->metrics.height >> 6);
    int base = int(face->size->metrics.ascender >> 6);

    std::vector<Glyph> glyphs;
    for (int id : charset()) {
        if (FT_Load_Char(face, id, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot s = face->glyph;
        Glyph g;
        g.id = id;
        g.w = int(s->bitmap.width), g.h = int(s->bitmap.rows);
        g.xoffset = s->bitmap_left, g.yoffset = base - s->bitmap_top;
        g.xadvance = int(s->advance.x >> 6);
        for (int r = 0; r < g.h; ++r)
            for (int q = 0; q < g.w; ++q)
                g.coverage.push_back(s->bitmap.buffer[r * s->bitmap.pitch + q]);
        glyphs.push_back(std::move(g));
    }
    int pageW = 256;
    while (pack(glyphs, pageW) > pageW) pageW *= 2;
    // Only as tall as the glyphs need (to a multiple of 8): the rest of a square page would be
    // texture memory holding nothing.
    int pageH = (pack(glyphs, pageW) + 7) / 8 * 8;

    // White glyphs on clear, so that they are drawn over whatever is behind and take a tint.
    Image page{pageW, pageH, std::vector<Rgba>(size_t(pageW) * pageH, Rgba{255, 255, 255, 0})};
    for (const auto& g : glyphs)
        for (int r = 0; r < g.h; ++r)
            for (int q = 0; q < g.w; ++q)
                page.px[size_t(g.y + r) * pageW + g.x + q].a = g.coverage[size_t(r) * g.w + q];

    // Kerning as the face's shaping applies it (its GPOS pairs, or its old kern table): the
    // advance of the first letter of each pair shaped together, less its own advance.
    std::vector<std::tuple<int, int, int>> kernings;
    hb_font_t* shaper = hb_ft_font_create_referenced(face);
    hb_buffer_t* buffer = hb_buffer_create();
    for (const auto& a : glyphs) {
        hb_codepoint_t ga = 0;
        if (!hb_font_get_nominal_glyph(shaper, hb_codepoint_t(a.id), &ga)) continue;
        const hb_position_t own = hb_font_get_glyph_h_advance(shaper, ga);
        for (const auto& b : glyphs) {
            hb_buffer_reset(buffer);
            const uint32_t pair[2] = {uint32_t(a.id), uint32_t(b.id)};
            hb_buffer_add_utf32(buffer, pair, 2, 0, 2);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
            hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
            hb_shape(shaper, buffer, nullptr, 0);
            unsigned n = 0;
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
            if (n != 2) continue;
            int amount = int(std::lround((pos[0].x_advance - own) / 64.0));
            if (amount != 0) kernings.emplace_back(a.id, b.id, amount);
        }
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(shaper);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    std::ofstream out(prepareOutput(ctx, rel));
    std::string name = fs::path(rel).stem().string();
    out << "info face=\"" << name << "\" size=" << size
        << " bold=1 italic=0 charset=\"ISO-8859-1\" unicode=0 stretchH=100 smooth=1 aa=1"
           " padding=0,0,0,0 spacing=1,1\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW
        << " scaleH=" << pageH << " pages=1 packed=0\n";
    // The font maker hands the page name unchanged to the sprite sheets, which look it up in
    // the resource folder, so the page is named by its resource path.
    out << "page id=0 file=\"" << pageRel << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const auto& g : glyphs)
        out << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w
            << " height=" << g.h << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    out << "kernings count=" << kernings.size() << "\n";
    for (auto [a, b, amount] : kernings)
        out << "kerning first=" << a << " second=" << b << " amount=" << amount << "\n";
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", rel.c_str());
        return false;
    }
    return writePng(prepareOutput(ctx, pageRel).string(), page);
}

}  // namespace assetgen
