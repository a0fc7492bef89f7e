/*
 * Looks up texts by key in a map filled from JSON on the first request. A file that cannot be read
 * leaves the table unloaded, so the next request tries it again.
 */
#include "common/translations.h"

#include "common/json_file.h"
#include "engine/log.h"

namespace translations {

void Table::load() {
    if (loaded_) return;
    auto data = json_file::readResource("data/translations/translations.json");
    if (!data) return;
    loadFrom(*data);
}

void Table::loadFrom(const nlohmann::json& table) {
    // Set before the shape is checked: a table that is not an object still counts as loaded, and
    // text() then reads no file.
    loaded_ = true;
    entries_.clear();
    if (!table.is_object()) return;
    for (const auto& [key, value] : table.items()) {
        auto en = value.is_object() ? value.find("en") : value.end();
        auto zh = value.is_object() ? value.find("zh") : value.end();
        // The tests run left to right, so en and zh are dereferenced only once both are known to
        // exist.
        if (!value.is_object() || en == value.end() || zh == value.end() || !en->is_string() ||
            !zh->is_string()) {
            engine::console("translations: entry \"" + key + "\" lacks its texts");
            continue;
        }
        entries_[key] = {en->get<std::string>(), zh->get<std::string>()};
    }
}

const TranslationEntry* Table::entry(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string Table::text(const std::string& key) {
    if (!loaded_) load();
    // Any language other than "zh" gives the English text.
    if (const auto* e = entry(key)) return language_ == "zh" ? e->zh : e->en;
    if (!reported_[key]) engine::console("translations: no text for \"" + key + "\"");
    reported_[key] = true;
    return key;
}

Table& table() {
    static Table t;
    return t;
}

std::string text(const std::string& key) {
    return table().text(key);
}

}  // namespace translations
