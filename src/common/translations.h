#pragma once
// The text table: every visible text by its English wording, in English and Chinese, and the
// language chosen once at start.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace translations {

struct TranslationEntry {
    std::string en, zh;
};

class Table {
  public:
    // Reads data/translations/translations.json from the resource folder (once; later calls
    // keep what was read). Entries without both texts are skipped with a console line.
    void load();
    void loadFrom(const nlohmann::json& table);

    // "en" or "zh".
    const std::string& language() const { return language_; }
    void setLanguage(const std::string& language) { language_ = language; }

    // The key's text in the current language. A key the table lacks gives the key itself and
    // one console line per key, so a missing text shows in English rather than stopping play.
    std::string text(const std::string& key);
    const TranslationEntry* entry(const std::string& key) const;
    size_t size() const { return entries_.size(); }

  private:
    bool loaded_ = false;
    std::string language_ = "en";
    std::map<std::string, TranslationEntry> entries_;
    std::map<std::string, bool> reported_;
};

// The game's one table.
Table& table();

// Shorthand for table().text(key).
std::string text(const std::string& key);

}  // namespace translations
