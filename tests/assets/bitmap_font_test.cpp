// The generated bitmap fonts read with the BMFont line grammar the font maker uses, and lay out.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <map>

#include "assets/asset_files.h"
#include "bitmap_text/font_parser.h"

namespace fs = std::filesystem;

namespace {

using Pairs = bitmap_text::Fields;

// One line as the game's font reader reads it; `complete` is false when text is left that is
// not a pair, which the reader would skip silently.
using Line = bitmap_text::FontLine;
Line parseLine(const std::string& s) {
    return bitmap_text::parseFontLine(s);
}

int num(const Pairs& p, const char* key) {
    return std::stoi(p.at(key));
}

struct Font {
    Pairs info;
    std::string page;
    std::map<int, Pairs> chars;
    std::map<std::pair<int, int>, int> kernings;
};

Font readFont(const fs::path& p) {
    Font f;
    std::ifstream in(p);
    std::string s;
    while (std::getline(in, s)) {
        Line l = parseLine(s);
        EXPECT_TRUE(l.complete) << "unreadable pair in: " << s;
        if (l.keyword == "info" || l.keyword == "common")
            f.info.insert(l.pairs.begin(), l.pairs.end());
        if (l.keyword == "page") f.page = l.pairs["file"];
        if (l.keyword == "char") f.chars[num(l.pairs, "id")] = l.pairs;
        if (l.keyword == "kerning")
            f.kernings[{num(l.pairs, "first"), num(l.pairs, "second")}] = num(l.pairs, "amount");
    }
    return f;
}

}  // namespace

TEST(BitmapFonts, LineGrammar) {
    Line l = parseLine("  page id=0 file=\"my page.png\" list=0,0,0,0\r");
    EXPECT_EQ(l.keyword, "page");
    EXPECT_EQ(l.pairs["file"], "my page.png");
    EXPECT_EQ(l.pairs["list"], "0,0,0,0");
    EXPECT_TRUE(l.complete);
    EXPECT_FALSE(parseLine("char id = 3").complete);
}

TEST(BitmapFonts, EachFontParsesItsPageHoldsEveryGlyphAndItLaysOut) {
    for (const auto& entry : quill_test::manifest()["fonts"]) {
        std::string rel = entry["path"];
        SCOPED_TRACE(rel);
        Font f = readFont(quill_test::resources() / rel);
        EXPECT_EQ(num(f.info, "size"), entry["pixelSize"]);
        ASSERT_GT(num(f.info, "lineHeight"), 0);
        EXPECT_GT(num(f.info, "base"), 0);
        EXPECT_EQ(f.page, entry["page"]);
        SDL_Surface* page = IMG_Load((quill_test::resources() / f.page).c_str());
        ASSERT_NE(page, nullptr) << "page " << f.page << ": " << IMG_GetError();
        int pw = page->w, ph = page->h;
        SDL_FreeSurface(page);

        // ASCII and Latin-1, every glyph inside its page.
        for (int id : {int('A'), int('z'), int('0'), int('~'), 0xE9, 0xFF})
            EXPECT_TRUE(f.chars.count(id)) << id;
        EXPECT_EQ(num(f.chars.at(' '), "width"), 0);
        EXPECT_GT(num(f.chars.at(' '), "xadvance"), 0);
        for (const auto& [id, c] : f.chars) {
            EXPECT_LE(num(c, "x") + num(c, "width"), pw) << id;
            EXPECT_LE(num(c, "y") + num(c, "height"), ph) << id;
        }
        ASSERT_FALSE(f.kernings.empty());
        for (const auto& [pair, amount] : f.kernings) {
            EXPECT_TRUE(f.chars.count(pair.first) && f.chars.count(pair.second));
            EXPECT_NE(amount, 0);
        }

        // A line of text: the pen moves by each advance plus the kerning before the next glyph.
        std::string text = "AVAST, Quillmoor!";
        int pen = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0) {
                auto k = f.kernings.find({text[i - 1], text[i]});
                if (k != f.kernings.end()) pen += k->second;
            }
            pen += num(f.chars.at(text[i]), "xadvance");
        }
        int plain = 0;
        for (char ch : text) plain += num(f.chars.at(ch), "xadvance");
        EXPECT_GT(pen, 0);
        EXPECT_LT(pen, plain) << "'AV' and 'VA' kern closer";
    }
}
