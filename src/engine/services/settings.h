#pragma once
// Deployment settings: the device facts the desktop cannot ask a phone for (model, platform,
// environment, language) and the service keys (analytics keys, ad unit ids, store ids, server
// addresses). A value comes from, in order: a command-line override, "settings.json" in the
// documents folder, the default the caller passes (the game's own data).
//
// Keys: "model", "platform", "environment", "language" for the device facts (engine/services/
// device.h); the service keys under the names the game's data gives them (the analytics keys,
// ad unit ids, store ids and the games-list and play-test server addresses). The file is one
// JSON object of texts, e.g. {"environment": "simulator", "FLURRY_IOS_APP_KEY": "..."}.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
  public:
    // The text for key, or fallback when neither an override nor the settings file sets it.
    std::string get(std::string_view key, std::string_view fallback);
    std::optional<std::string> find(std::string_view key);

    // Set by the command line (--model, --language, --environment, ...); wins over the file.
    void applyOverride(std::string_view key, std::string_view value);
    void clearOverrides();
    // Forgets the file's values; the next read loads the file of the current documents folder.
    void reload();

  private:
    void loadOnce();

    bool loaded_ = false;
    std::map<std::string, std::string, std::less<>> file_;
    std::map<std::string, std::string, std::less<>> overrides_;
};

// The process's settings.
Settings& settings();

// File name of the settings in the documents folder.
inline constexpr const char* kSettingsFile = "settings.json";

}  // namespace engine
