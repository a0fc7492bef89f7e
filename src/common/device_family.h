#pragma once
// Which family of device the game runs on, decided from the model name alone: it picks the
// analytics key, the game-network provider, where the language comes from and the ad units.
#include <string>
#include <string_view>

namespace device_family {

enum class Family { Apple, Android, Kindle, Nook };

struct Facts {
    Family family = Family::Android;
    bool isApple = false;   // model starts with "iP"
    bool isIPad = false;    // model starts with "iPad"
    bool isKindle = false;  // "Kindle Fire", "WFJWI" or starting with "KF"
    bool isNook = false;    // starting with "Nook" or "BNRV"
};

// The Kindle test comes after the default and the Nook test after the Kindle test, so the last
// matching family wins.
Facts classify(std::string_view model);

// Name of the analytics application key in the key register.
const char* analyticsKeyName(Family family);
// "gamecenter" on Apple devices, "google" on every other.
const char* gameNetworkProvider(Family family);

// "zh" when the language code starts with "zh" or "ZH" (not "Zh"), else "en".
std::string chooseLanguage(std::string_view languageCode);

}  // namespace device_family
