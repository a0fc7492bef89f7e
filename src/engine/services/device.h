#pragma once
// Facts about the device the game asks for. On the desktop they come from settings (the
// command line or "settings.json"), with the defaults below.
#include <string>

namespace engine::device {

// "model" setting; default "Desktop".
std::string model();
// "platform" setting; default "Linux".
std::string platformName();
// "environment" setting: "device" (default) or "simulator".
std::string environment();
bool isSimulator();
// "language" setting when set, else the language code of the locale (LC_ALL, LC_MESSAGES,
// LANG: "zh_CN.UTF-8" gives "zh"); "en" for the C locale or none.
std::string interfaceLanguage();
std::string localeLanguage();
// The language part of a locale name: up to the first '_', '.' or '@'; "C" and "POSIX" give "en".
std::string languageOfLocale(const std::string& locale);
// The processor architecture the game was built for ("x86_64", "aarch64", ...).
std::string architecture();

// A random identifier made once per installation and kept in the documents folder as 32 hex
// digits. It is never derived from the machine's own identifiers.
std::string deviceId();
inline constexpr const char* kDeviceIdFile = "device_id.txt";

}  // namespace engine::device
