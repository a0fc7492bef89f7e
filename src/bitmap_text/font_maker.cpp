/*
 * Turns the JSON font list into named fonts and builds the texts that draw with them. Each entry
 * goes through reading, a format check, parseFont and makeSheets, and enters fontList only after
 * all of that, so a font looked up by name is ready to draw with. Texts share the listed font and
 * do not copy it.
 */
#include "bitmap_text/font_maker.h"

#include <nlohmann/json.hpp>

#include "bitmap_text/font_parser.h"
#include "engine/files.h"
#include "engine/log.h"

namespace bitmap_text {

namespace files = engine::files;

FontMaker& fontMaker() {
    static FontMaker maker;
    return maker;
}

void FontMaker::init() {
    fontList.clear();
    auto path = files::pathFor(kFontList, files::Base::Resource);
    auto bytes = path ? files::readFile(*path) : std::nullopt;
    // With exceptions off, broken JSON parses to a discarded value, which is not an array, so it
    // ends in the same message as a missing file.
    auto list = nlohmann::json::parse(bytes.value_or(""), nullptr, false);
    if (!list.is_array()) {
        engine::console(std::string("fonts: cannot read the font list ") + kFontList);
        return;
    }
    for (const auto& entry : list) {
        bool ok = entry.is_object() && entry.contains("name") && entry["name"].is_string() &&
                  entry.contains("src") && entry["src"].is_string();
        if (!ok) {
            engine::console("fonts: font list entry without name and src: " + entry.dump());
            continue;
        }
        loadFont(entry["name"], entry["src"]);
    }
}

void FontMaker::loadFont(const std::string& name, const std::string& path) {
    // Only a font that loaded holds its name: after an entry that failed, a later one with the
    // same name still gets its turn.
    if (fontList.count(name)) return;
    auto file = files::pathFor(path, files::Base::Resource);
    auto lines = file ? files::readLines(*file) : std::nullopt;
    if (!lines) {
        engine::console("fonts: cannot read " + path + "; font " + name + " not loaded");
        return;
    }
    if (auto format = otherFormat(*lines)) {
        engine::console("fonts: " + path + " is in the " + *format +
                        " format; only the text format is read; font " + name + " not loaded");
        return;
    }
    auto font = std::make_shared<BitmapFont>(parseFont(*lines, path));
    makeSheets(*font);
    fontList[name] = std::move(font);
}

void makeSheets(BitmapFont& font) {
    // The page's image is named as its page line writes it, from the resource folder.
    for (auto& [id, page] : font.spritesheets)
        page.sheet = engine::newImageSheet(page.file, page.frames);
    // The sheets have to be made before this loop, as each set takes its page's sheet. The at()
    // finds its page because the parser keeps a drawable glyph only for a page it has.
    for (auto& [c, glyph] : font.sprites)
        glyph.set = std::make_shared<engine::SpriteSet>(font.spritesheets.at(glyph.page).sheet,
                                                        glyph.frame, 1);
}

std::shared_ptr<const BitmapFont> FontMaker::font(const std::string& name) const {
    auto it = fontList.find(name);
    if (it == fontList.end()) it = fontList.find("default");
    return it == fontList.end() ? nullptr : it->second;
}

std::shared_ptr<BitmapText> FontMaker::newText(std::string_view text,
                                               const TextOptions& options) const {
    auto t = std::make_shared<BitmapText>();
    // A null font is allowed here: the layout then makes no glyphs.
    t->setFont(font(options.textFont));
    t->setTextColor(options.textColor);
    t->maxWidth = options.textWidth;
    t->setAlign(options.textAlign);
    t->yRef = 0;
    t->setText(text);
    return t;
}

}  // namespace bitmap_text
