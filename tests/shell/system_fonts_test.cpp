// The system-font names the game's texts use get their faces from the game's data, not from the
// engine: "Booter-FiveFive" draws its digits and Latin letters in the condensed face the build
// makes into the resource folder, and Chinese in the Chinese face.
#include <gtest/gtest.h>

#include "config.h"
#include "engine/files.h"
#include "engine/text_render.h"

TEST(SystemFonts, TheGamesFontNamesComeFromItsData) {
    engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
    const std::string chinese = engine::textFontFile("", "龙");
    const std::string sans = engine::textFontFile("", "A");
    ASSERT_NE(chinese, sans);

    engine::clearFontAliases();
    EXPECT_EQ(engine::textFontFile("Booter-FiveFive", "100"), sans) << "the engine knows no name";

    config::registerSystemFonts();
    const auto own = engine::files::resourceDir() / "art/fonts/Booter-FiveFive.ttf";
    ASSERT_TRUE(engine::files::exists(own));
    EXPECT_EQ(engine::textFontFile("Booter-FiveFive", "100"), own.string());
    EXPECT_EQ(engine::textFontFile("Booter-FiveFive", "水平"), chinese);
    EXPECT_EQ(engine::textFontFile("SomeOtherFont", "100"), sans);
    EXPECT_EQ(engine::textFontFile("SomeOtherFont-Bold", "A"), engine::textFontFile("Bold", "A"));
}
