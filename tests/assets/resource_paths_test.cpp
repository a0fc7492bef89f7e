// Every asset the manifest or the game's data names is in the generated resource folder,
// spelled with exactly the same case.
#include <gtest/gtest.h>

#include <set>

#include "assets/asset_files.h"

namespace fs = std::filesystem;
using quill_test::manifest;
using quill_test::resources;

namespace {

std::string retina(const std::string& rel) {
    fs::path p(rel);
    return (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string()))
        .generic_string();
}

bool isAssetName(const std::string& s) {
    for (const char* ext : {".png", ".jpg", ".fnt", ".wav", ".mp3"})
        if (s.size() > 4 && s.ends_with(ext)) return true;
    return false;
}

// Data names sounds by file name alone (the audio manager joins the folder of their kind), and
// the slide-show scripts name their pictures inside the cut-scene folder.
bool existsInResources(const std::string& name) {
    if (fs::is_regular_file(resources() / name)) return true;
    for (const char* dir : {"sound/music/", "sound/sfx/", "sound/ambience/", "art/cinematics/"})
        if (fs::is_regular_file(resources() / dir / name)) return true;
    return false;
}

void collectStrings(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        if (isAssetName(j.get<std::string>())) out.insert(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& v : j) collectStrings(v, out);
    }
}

}  // namespace

TEST(ResourcePaths, ManifestIsWellFormedAndHasNoDuplicates) {
    ASSERT_TRUE(manifest().is_object()) << "art/manifest.json does not parse";
    std::set<std::string> seen;
    for (const char* section : {"images", "atlases", "fonts", "sounds"}) {
        ASSERT_TRUE(manifest().contains(section)) << section;
        for (const auto& e : manifest()[section]) {
            std::string p = e.contains("path") ? e["path"] : e["image"];
            EXPECT_TRUE(seen.insert(p).second) << "listed twice: " << p;
        }
    }
    for (const auto& e : manifest()["images"]) {
        EXPECT_GT(e.value("width", 0), 0) << e["path"];
        EXPECT_GT(e.value("height", 0), 0) << e["path"];
    }
}

TEST(ResourcePaths, EveryManifestAssetIsGeneratedWithExactCase) {
    std::vector<std::string> expected;
    for (const auto& e : manifest()["images"]) {
        expected.push_back(e["path"]);
        // Real art committed without its "@2x" twin has none.
        if (!fs::exists(quill_test::sourceDir() / e["path"].get<std::string>()))
            expected.push_back(retina(e["path"]));
    }
    for (const auto& e : manifest()["atlases"]) {
        expected.push_back(e["image"]);
        for (const auto& d : e["descriptors"]) expected.push_back(d);
        for (const auto& d : e.value("alsoNamedBy", nlohmann::json::array())) expected.push_back(d);
    }
    for (const auto& e : manifest()["fonts"]) {
        expected.push_back(e["path"]);
        expected.push_back(e["page"]);
    }
    for (const auto& e : manifest()["sounds"]) expected.push_back(e["path"]);
    // The file system is case-sensitive, so a file found is a file spelled exactly so.
    for (const auto& rel : expected) EXPECT_TRUE(fs::is_regular_file(resources() / rel)) << rel;
}

TEST(ResourcePaths, NamesKeptLetterForLetter) {
    // Spaces, odd case and the game's own misspellings stay as the game names them.
    for (const char* rel :
         {"art/backgrounds/QM_Main Screen_Bkg.jpg",
          "art/ui/mainMenu/QM_Main Screen_lvl_5_dragon.png",
          "art/cinematics/outro/Page_two_Bottm_Bkg.png", "art/player/Blast__3.png",
          "art/ui/lvl_Select/star_Enabled.png", "magiccarpet_sprite_sheet.png",
          "art/player/shields/Magic Carpet Sprite Sheet/magiccarpet_sprite_sheet.json",
          "art/player/weapons/scythe_sprite_sheet.json",
          "art/ui/Armory/Item_holders/item_equipped_lowquality.png"})
        EXPECT_TRUE(fs::is_regular_file(resources() / rel)) << rel;
}

TEST(ResourcePaths, EveryAssetNamedByDataExists) {
    std::set<std::string> named;
    fs::path data = resources() / "data";
    if (fs::is_directory(data))
        for (const auto& f : fs::recursive_directory_iterator(data)) {
            // The level editor's own tables name its images; the game never loads them.
            if (fs::relative(f.path(), data).begin()->string() == "common") continue;
            if (f.path().extension() == ".json")
                collectStrings(quill_test::readJson(f.path()), named);
        }
    for (const auto& name : named) EXPECT_TRUE(existsInResources(name)) << name;
}

TEST(ResourcePaths, CommittedContentIsCopied) {
    fs::path src = quill_test::sourceDir();
    for (const auto& f : fs::recursive_directory_iterator(src / "art")) {
        if (f.path().extension() != ".json" || f.path().filename() == "manifest.json") continue;
        EXPECT_TRUE(fs::is_regular_file(resources() / fs::relative(f.path(), src))) << f.path();
    }
    EXPECT_FALSE(fs::exists(resources() / "art/manifest.json"));
    if (!fs::is_directory(src / "data")) return;
    for (const auto& f : fs::recursive_directory_iterator(src / "data")) {
        if (!f.is_regular_file()) continue;
        EXPECT_TRUE(fs::is_regular_file(resources() / fs::relative(f.path(), src))) << f.path();
    }
}
