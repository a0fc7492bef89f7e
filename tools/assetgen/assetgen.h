// assetgen: builds the game's art, sprite atlases, bitmap fonts and sounds from
// art/manifest.json into the resource folder. Pictures are drawn with cairo from one drawing in
// points, giving the 1x and "@2x" files; sounds are synthesised.
//
// Sprite-sheet descriptors (art/**/<module>.json, committed beside their atlases) hold:
//   "image"       atlas path in the resource folder
//   "scale"       1 for full-size art, 0.5 for art packed at half size and shown at scale 2
//   "frameLists"  [{ "name", "frames": [SpriteFrame...] }] in the order the sheet appends them
//       SpriteFrame: "name" (list name + "-" + position from 1), "spriteColorRect" {x, y},
//       "textureRect" {x, y, width, height}, "spriteSourceSize" {width, height}, "spriteTrimmed"
//   "sequences"   [{ "name", "frameList", "startFrame" (position in the concatenated lists,
//       from 1), "frameCount", "frameRate" (30), "loopCount" (0 for ever, 1 once),
//       "xReference", "yReference", "spriteSourceSize" {width, height},
//       "unscaledSpriteRect" {x, y, width, height}, "skip" }] in the order the sheet adds them
// A held picture is stored once and listed for every frame showing it (same textureRect).
// The atlas is drawn to hold every textureRect of the descriptors the manifest lists for it;
// each picture is its frame of the motion, drawn at the frame's source size and cut to its
// trimmed rectangle.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace assetgen {

namespace fs = std::filesystem;

struct Context {
    fs::path source;      // the repository: manifest, descriptors, committed real assets
    fs::path out;         // the resource folder
    bool labels = false;  // debugging: write each picture's file name over it
    bool sheets = false;  // keep thumbnails for the contact sheets
};

// Each returns false after printing a console line when its asset could not be made.
bool makeImage(const Context& ctx, const nlohmann::json& entry);
bool makeAtlas(const Context& ctx, const nlohmann::json& entry);
bool makeFont(const Context& ctx, const nlohmann::json& entry);
bool makeSound(const Context& ctx, const nlohmann::json& entry);

// A real file committed at the same path wins over the drawing: true when it was copied.
bool copyRealAsset(const Context& ctx, const std::string& relPath);
// Creates the parent folder of a resource file.
fs::path prepareOutput(const Context& ctx, const std::string& relPath);

}  // namespace assetgen
