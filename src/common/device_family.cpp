/*
 * Sorts a model name into a device family by exact names and prefixes, then maps families to
 * service names and language codes to one of two languages. Nothing is stored between calls.
 */
#include "common/device_family.h"

namespace device_family {

Facts classify(std::string_view model) {
    Facts f;
    // Covers names such as "iPhone" and "iPad"; the return keeps the later tests from changing the
    // family.
    if (model.starts_with("iP")) {
        f.family = Family::Apple;
        f.isApple = true;
        f.isIPad = model.starts_with("iPad");
        return f;
    }
    if (model == "Kindle Fire" || model == "WFJWI" || model.starts_with("KF")) {
        f.family = Family::Kindle;
        f.isKindle = true;
    }
    if (model.starts_with("Nook") || model.starts_with("BNRV")) {
        f.family = Family::Nook;
        f.isNook = true;
    }
    return f;
}

const char* analyticsKeyName(Family family) {
    switch (family) {
        case Family::Apple:
            return "FLURRY_IOS_APP_KEY";
        case Family::Kindle:
            return "FLURRY_KINDLE_APP_KEY";
        case Family::Nook:
            return "FLURRY_NOOK_APP_KEY";
        case Family::Android:
            // Android shares the return below, which also serves a value outside the enum.
            break;
    }
    return "FLURRY_ANDROID_APP_KEY";
}

const char* gameNetworkProvider(Family family) {
    return family == Family::Apple ? "gamecenter" : "google";
}

// A prefix test, so "zh-Hant" gives "zh".
std::string chooseLanguage(std::string_view code) {
    return code.starts_with("zh") || code.starts_with("ZH") ? "zh" : "en";
}

}  // namespace device_family
