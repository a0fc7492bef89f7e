/*
 * Checks where settings and device facts come from: built-in defaults, then the settings file in
 * the documents folder, then overrides, each taking precedence over the one before. It also covers
 * the parsing of locale names, the stored device id and the registration of notification types
 * when a runtime is constructed. The tests write real files into a temporary folder and read the
 * results back through the public functions.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/device.h"
#include "engine/services/native.h"
#include "engine/services/settings.h"
#include "support/temp_documents.h"

namespace {

class SettingsAndDevice : public testing_support::TempDocuments {};

TEST_F(SettingsAndDevice, DefaultsThenFileThenCommandLine) {
    // LC_ALL outranks the other locale variables, so the result does not depend on the machine's
    // own language.
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(engine::device::model(), "Desktop");
    EXPECT_EQ(engine::device::platformName(), "Linux");
    EXPECT_EQ(engine::device::environment(), "device");
    EXPECT_EQ(engine::device::localeLanguage(), "zh");
    EXPECT_EQ(engine::settings().get("FLURRY_IOS_APP_KEY", "DEFAULTKEY"), "DEFAULTKEY");

    engine::files::writeFileAtomic(dir / engine::kSettingsFile,
                                   R"({"model": "iPad3,1", "FLURRY_IOS_APP_KEY": "FILEKEY",
                                       "language": 7})");
    // Settings were already read above, so the new file counts only after a reload.
    engine::settings().reload();
    EXPECT_EQ(engine::device::model(), "iPad3,1");
    EXPECT_EQ(engine::settings().get("FLURRY_IOS_APP_KEY", "DEFAULTKEY"), "FILEKEY");
    EXPECT_EQ(engine::device::interfaceLanguage(), "zh");  // a number is not a language

    // Overrides need no reload and win over the file: the model goes from "iPad3,1" to "KFTT".
    engine::settings().applyOverride("model", "KFTT");
    engine::settings().applyOverride("environment", "simulator");
    engine::settings().applyOverride("language", "en");
    EXPECT_EQ(engine::device::model(), "KFTT");
    EXPECT_TRUE(engine::device::isSimulator());
    EXPECT_EQ(engine::device::interfaceLanguage(), "en");
    // The environment is shared by the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("LC_ALL");
}

TEST_F(SettingsAndDevice, DamagedSettingsFileGivesDefaultsAndOneLine) {
    engine::files::writeFileAtomic(dir / engine::kSettingsFile, "{\"model\": ");
    int before = engine::consoleLineCount();
    EXPECT_EQ(engine::device::model(), "Desktop");
    EXPECT_EQ(engine::device::platformName(), "Linux");
    // Two lookups add one console line: the damage is reported once, not per lookup.
    EXPECT_EQ(engine::consoleLineCount(), before + 1);
}

TEST(LanguageOfLocale, TakesTheLanguagePart) {
    // The name is cut at "_", "." or "@", so "sr@latin" gives "sr", while a hyphen and the letter
    // case are kept. "C", "POSIX" and an empty name stand for no particular language and give
    // "en".
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"ZH", "ZH"},    {"en_US", "en"}, {"sr@latin", "sr"},
        {"C", "en"},           {"POSIX", "en"}, {"", "en"},      {"zh-Hant", "zh-Hant"},
    };
    for (const auto& [locale, lang] : cases) {
        EXPECT_EQ(engine::device::languageOfLocale(locale), lang) << locale;
    }
}

TEST_F(SettingsAndDevice, DeviceIdIsRandomPerInstallationAndKept) {
    std::string id = engine::device::deviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(engine::device::deviceId(), id);
    EXPECT_EQ(engine::files::readFile(dir / engine::device::kDeviceIdFile), id + "\n");

    // Content that is not a valid id is replaced by a new random one, even though an id was
    // already handed out in this process.
    engine::files::writeFileAtomic(dir / engine::device::kDeviceIdFile, "not an id");
    std::string remade = engine::device::deviceId();
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, id);
    EXPECT_EQ(engine::device::deviceId(), remade);
}

}  // namespace

// The game's content settings name the notification types; the runtime registers them only on
// an iPhone (a model starting with "iP"), before the game starts.
TEST_F(SettingsAndDevice, AnIPhoneRegistersTheNotificationTypesOfTheContentSettings) {
    const std::vector<std::string> types = {"badge", "sound", "alert"};
    struct Case {
        const char* model;
        bool registers;
    };
    const Case cases[] = {{"iPhone5,2", true},
                          {"iPad3,1", true},
                          {"Desktop", false},
                          {"BNTV250", false},
                          {"Kindle Fire", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        // Set before the runtime is constructed, because registration happens during construction.
        engine::settings().applyOverride("model", c.model);
        engine::Runtime rt(engine::Runtime::headlessOptions(config::content()));
        // The later models expect an empty list although the earlier ones registered types, so
        // nothing may carry over from one runtime to the next.
        EXPECT_EQ(engine::native().notificationTypes(),
                  c.registers ? types : std::vector<std::string>{});
    }
}
