// The address checks the downloads, uploads and the desktop's opener rely on, and the encoding of
// text put into addresses.
#include "engine/services/web_address.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyWholeHttpAddressesPass) {
    const struct {
        std::string url;
        bool web, https;
    } cases[] = {
        {"https://example.com", true, true},
        {"https://games.example.com:8443/wall/list.json?v=2&x=%20#top", true, true},
        {"http://127.0.0.1:8080/upload", true, false},
        {"HTTPS://example.com/", true, false},
        {"https://example.com/a b", false, false},
        {"https://example.com/\ttab", false, false},
        {"https://example.com/\xC3\xA9", false, false},
        {"https://", false, false},
        {"https:/example.com", false, false},
        {"https:example.com", false, false},
        {"ftp://example.com/file", false, false},
        {"example.com", false, false},
        {"https://user:secret@example.com/", true, false},
        {"https://example.com:/", true, false},
        {"https://example.com:port/", false, false},
        {"https://-example.com/", true, false},
        {"https://.example.com/", true, false},
        {"https://under_score.example.com/", true, false},
        {"https://ex%61mple.com/", true, false},
        {"https://[::1]/", true, false},
        {"https://example.com/\"quoted\"", true, false},
        {"https://example.com/<script>", true, false},
        {"https://example.com/" + std::string(2048, 'a'), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::isWebAddress(c.url), c.web) << c.url;
        EXPECT_EQ(engine::isHttpsAddress(c.url), c.https) << c.url;
    }
}

TEST(WebAddress, PercentEncodingKeepsOnlyTheUnreservedAndTheKeptCharacters) {
    const struct {
        std::string text, keep, encoded;
    } cases[] = {
        {"", "", ""},
        {"Az09-._~", "", "Az09-._~"},
        {"Dragons & more?", "", "Dragons%20%26%20more%3F"},
        {"a=b&c d", "=&", "a=b&c%20d"},
        {"=&=", "=&", "=&="},
        {"line\n\xE9\xBE\x99", "", "line%0A%E9%BE%99"},
        {std::string("nul\0byte", 8), "", "nul%00byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::percentEncode(c.text, c.keep), c.encoded);
}
