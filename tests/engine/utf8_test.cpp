// Text from data files and the network may hold any bytes: each one that is not part of
// well-formed UTF-8 reads as U+FFFD and the text goes on from the next byte.
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_render.h"

namespace {

std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t at = 0; at < text.size();) out.push_back(engine::utf8::next(text, at));
    return out;
}

constexpr char32_t kBad = engine::utf8::kReplacement;

}  // namespace

TEST(Utf8, WellFormedTextDecodesAndEveryBadByteGivesOneReplacement) {
    const struct {
        const char* what;
        std::string text;
        std::vector<char32_t> code;
    } cases[] = {
        {"ascii", "Az 9", {'A', 'z', ' ', '9'}},
        {"two to four bytes", "\xC3\xA9\xE9\xBE\x99\xF0\x9F\x90\x89", {0xE9, 0x9F99, 0x1F409}},
        {"the ends of the range", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF", {0xFFFD, 0x10FFFF}},
        {"a stray continuation",
         "a\x80"
         "b",
         {'a', kBad, 'b'}},
        {"bytes never used", "\xFF\xFE\xC0\xC1", {kBad, kBad, kBad, kBad}},
        {"an overlong slash", "\xC0\xAF/", {kBad, kBad, '/'}},
        {"an overlong three-byte form", "\xE0\x80\xAF", {kBad, kBad, kBad}},
        {"a surrogate", "\xED\xA0\x80", {kBad, kBad, kBad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},
        {"cut short by the end", "x\xE9\xBE", {'x', kBad, kBad}},
        {"cut short by a letter",
         "\xE9"
         "AB",
         {kBad, 'A', 'B'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.text), c.code) << c.what;
}

// A bad byte never makes a Latin text pick the Chinese face, nor swallows the letters after it.
TEST(Utf8, BadBytesDoNotPickTheChineseFace) {
    const std::string sans = engine::textFontFile("", "A");
    const std::string chinese = engine::textFontFile("", "\xE9\xBE\x99");
    ASSERT_NE(sans, chinese);
    for (const std::string text : {"\xE9"
                                   "AB",
                                   "\xFF\xFE", "\xEF\xBF\xBD", "bad \xED\xA0\x80"})
        EXPECT_EQ(engine::textFontFile("", text), sans) << text;
    EXPECT_EQ(engine::textFontFile("", "\xFF \xE9\xBE\x99"), chinese);
}
