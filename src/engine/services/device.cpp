/*
 * Describes the device from the settings, with desktop defaults, and keeps a random identifier in
 * the documents folder. Nothing is cached here, so a changed setting shows on the next call.
 */
#include "engine/services/device.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <random>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/services/settings.h"

namespace engine::device {

namespace {

std::string localeName() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
        if (v && *v) return v;
    }
    return "";
}

// Accepts exactly what newId produces: 32 lower-case hex digits.
bool isIdText(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string newId() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 on success; otherwise the bytes come from std::random_device.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first: byte 0xa7 becomes "a7", so 16 bytes give 32 characters.
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

}  // namespace

std::string model() {
    return settings().get("model", "Desktop");
}
std::string platformName() {
    return settings().get("platform", "Linux");
}
std::string environment() {
    return settings().get("environment", "device");
}
bool isSimulator() {
    return environment() == "simulator";
}

std::string languageOfLocale(const std::string& locale) {
    // "pt_BR.UTF-8" gives "pt", and "C.UTF-8" gives "C", which becomes "en" below. Without a
    // separator the whole name is kept.
    std::string lang = locale.substr(0, locale.find_first_of("_.@"));
    if (lang.empty() || lang == "C" || lang == "POSIX") return "en";
    return lang;
}

std::string interfaceLanguage() {
    // A "language" setting is returned as written; only the fallback is cut down from a locale
    // name.
    return settings().get("language", languageOfLocale(localeName()));
}
std::string localeLanguage() {
    return interfaceLanguage();
}

// Fixed when compiled: a 32-bit x86 build reports "x86" even on a 64-bit machine.
std::string architecture() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "x86";
#elif defined(__arm__)
    return "arm";
#else
    return "unknown";
#endif
}

std::string deviceId() {
    auto path = files::pathFor(kDeviceIdFile, files::Base::Documents);
    // Without a path nothing is stored, so each such call returns a different identifier.
    if (!path) return newId();
    if (auto text = files::readFile(*path)) {
        // Only the first line counts, which also drops the newline written below.
        std::string id = text->substr(0, text->find_first_of("\r\n"));
        if (isIdText(id)) return id;
        console(std::string("device: ") + kDeviceIdFile + " is damaged; making a new identifier");
    }
    std::string id = newId();
    files::writeFileAtomic(*path, id + "\n");
    return id;
}

}  // namespace engine::device
