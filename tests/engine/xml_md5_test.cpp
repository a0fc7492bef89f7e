#include <gtest/gtest.h>

#include "engine/services/md5.h"
#include "engine/services/xml.h"

namespace {

TEST(Md5, HexDigestsOfKnownTexts) {
    EXPECT_EQ(engine::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(engine::md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST(Xml, ReadsAGamesList) {
    auto doc = engine::xml::parse(
        "<?xml version=\"1.0\"?><apps><game><gamename>Tom &amp; Jerry</gamename>"
        "<android link=\"com.example.games.one\"/></game><game/></apps>");
    ASSERT_TRUE(doc);
    auto game = doc->child("apps").child("game");
    EXPECT_STREQ(game.child_value("gamename"), "Tom & Jerry");
    EXPECT_STREQ(game.child("android").attribute("link").value(), "com.example.games.one");
    EXPECT_TRUE(game.next_sibling("game"));
}

TEST(Xml, RefusesDoctypesEntitiesMalformedAndOversizedDocuments) {
    const std::pair<const char*, std::string> cases[] = {
        {"doctype", "<!DOCTYPE apps><apps/>"},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
         "\"&lol;&lol;&lol;\">]><apps>&lol2;</apps>"},
        {"external entity",
         "<!DOCTYPE apps [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]><apps>&xxe;</apps>"},
        {"entity declaration outside a doctype", "<apps><!ENTITY x \"y\"></apps>"},
        {"closed by another name", "<apps><game></gamex></apps>"},
        {"closing tag with nothing open", "</apps>"},
        {"element left open", "<apps><game>"},
        {"empty", ""},
        {"over the limit", "<apps>" + std::string(200, ' ') + "</apps>"},
    };
    for (const auto& [what, text] : cases) {
        EXPECT_EQ(engine::xml::parse(text, what, 100), nullptr) << what;
    }
}

}  // namespace
