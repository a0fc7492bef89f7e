/*
 * Stands in for a phone's alerts, activity indicator and popups. Alerts go to a presenter, one at
 * a time, and their outcome is posted to the main thread. Popups are turned into a web or mail
 * address by popupAddress and handed to the opener, which is openWithDesktop unless setUrlOpener
 * replaces it. openUrl and showPopup add a record for each call, opened or not.
 */
#include "engine/services/native.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/services/device.h"
#include "engine/services/web_address.h"

extern char** environ;

namespace engine {

namespace {

// Text files larger than this are not put into a mail's body.
constexpr uintmax_t kMailAttachmentBytes = 16 * 1024;

// An empty list means no restriction: every store is allowed.
bool allows(const std::vector<std::string>& stores, const std::string& store) {
    return stores.empty() || std::find(stores.begin(), stores.end(), store) != stores.end();
}

}  // namespace

// Walks the name with one bit of state: wordStart is true where a new part must begin with a
// letter. "com.example.game" passes; "com..game" fails at the second dot, "com.2d" at the digit,
// and "com." at the final test, because its last part is empty.
bool isAndroidPackageName(const std::string& s) {
    if (s.empty() || s.size() > 200 || s.find('.') == std::string::npos) return false;
    bool wordStart = true;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '.') {
            if (wordStart) return false;
            wordStart = true;
        } else if (wordStart ? std::isalpha(c) : (std::isalnum(c) || c == '_')) {
            wordStart = false;
        } else {
            return false;
        }
    }
    return !wordStart;
}

// The number stays text, so leading zeros are kept and 20 digits cannot overflow.
bool isStoreNumber(const std::string& s) {
    return !s.empty() && s.size() <= 20 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// True means that xdg-open was started, not that a page was shown. The address is passed as an
// argument of its own with no shell between, so characters such as '&' keep their plain meaning.
bool openWithDesktop(const std::string& httpsUrl) {
    if (!isHttpsAddress(httpsUrl) && !isMailtoAddress(httpsUrl)) return false;
    const char* video = std::getenv("SDL_VIDEODRIVER");
    bool headless =
        video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    // Without a display there is nowhere to show a browser, so no process is started.
    if (headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return false;
    std::string program = "xdg-open";
    std::string arg = httpsUrl;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Reap the opener without holding up the frame.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// The default opener starts a real program; setUrlOpener can put another in its place.
Native::Native() : opener_(openWithDesktop) {}

// Returns the alert's id, or 0 when it is refused, in which case the listener is never called.
// With no presenter the alert is logged and stays open, and setPresenter shows it later.
int Native::showAlert(const std::string& title, const std::string& message,
                      const std::vector<std::string>& buttons, AlertListener listener) {
    if (alert_) {
        console("alert refused while another is open: " + title);
        return 0;
    }
    if (buttons.empty() || buttons.size() > 3) {
        console("alert refused: it needs 1 to 3 buttons: " + title);
        return 0;
    }
    alert_ = Alert{nextAlertId_++, title, message, buttons};
    alertListener_ = std::move(listener);
    if (presenter_) {
        presenter_->showAlert(*alert_);
    } else {
        console("ALERT: " + title + ": " + message);
    }
    return alert_->id;
}

// Buttons count from 1: with two buttons, 1 and 2 are accepted, while 0 and 3 return false and
// leave the alert open.
bool Native::answerAlert(int index) {
    if (!alert_ || index < 1 || index > static_cast<int>(alert_->buttons.size())) return false;
    int id = alert_->id;
    // The alert is closed before its listener is called, so the listener may open the next one.
    // The id was copied because hideAlert still needs it.
    alert_.reset();
    if (presenter_) presenter_->hideAlert(id);
    mainThread().post([listener = std::move(alertListener_), index] {
        if (listener) listener(AlertEvent{"clicked", index});
    });
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    alertListener_ = nullptr;
    return true;
}

void Native::cancelAlert() {
    if (!alert_) return;
    int id = alert_->id;
    alert_.reset();
    if (presenter_) presenter_->hideAlert(id);
    mainThread().post([listener = std::move(alertListener_)] {
        // Index 0 cannot be taken for a button, as those start at 1.
        if (listener) listener(AlertEvent{"cancelled", 0});
    });
    alertListener_ = nullptr;
}

void Native::setActivityIndicator(bool visible) {
    // Remembered even without a presenter, so that setPresenter can pass it on.
    activityIndicator_ = visible;
    if (presenter_) presenter_->setActivityIndicator(visible);
}

bool Native::openUrl(const std::string& url) {
    PopupRecord record{"url", "", false};
    // Mail addresses are refused here although openWithDesktop accepts them; they come only
    // through the "mail" popup.
    if (!isHttpsAddress(url)) {
        console("openUrl refused: only https addresses are opened");
    } else {
        record.address = url;
        record.opened = opener_ && opener_(url);
        if (!record.opened) console("openUrl: no browser to open " + url);
    }
    popups_.push_back(record);
    return record.opened;
}

// Only works out the address and opens nothing. No value means the popup is unavailable.
std::optional<std::string> Native::popupAddress(const std::string& name,
                                                const PopupOptions& o) const {
    if (name == "appStore" || name == "rateApp") {
        // The device's own store first: Apple's on Apple devices, the Nook store on Nooks.
        std::string model = device::model();
        if (model.starts_with("iP") && isStoreNumber(o.iOSAppId))
            return "https://apps.apple.com/app/id" + o.iOSAppId;
        if (model.starts_with("BN") && isStoreNumber(o.nookAppEAN) &&
            allows(o.supportedAndroidStores, "nook"))
            return "https://www.barnesandnoble.com/w/?ean=" + o.nookAppEAN;
        // A model such as "Desktop" matches neither prefix above, so Google's store is tried first
        // and Apple's is the fallback.
        if (isAndroidPackageName(o.androidAppPackageName) &&
            allows(o.supportedAndroidStores, "google")) {
            return "https://play.google.com/store/apps/details?id=" + o.androidAppPackageName;
        }
        if (isStoreNumber(o.iOSAppId)) return "https://apps.apple.com/app/id" + o.iOSAppId;
        return std::nullopt;
    }
    if (name == "social" && o.service == "facebook" && isHttpsAddress(o.url)) {
        return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncode(o.url);
    }
    // Either a message or an https link is enough. A link of another kind is left out and the
    // message goes alone.
    if (name == "twitter" && (!o.message.empty() || isHttpsAddress(o.url))) {
        std::string address = "https://twitter.com/intent/tweet?text=" + percentEncode(o.message);
        if (isHttpsAddress(o.url)) address += "&url=" + percentEncode(o.url);
        return address;
    }
    if (name == "mail") {
        // The desktop's mail client takes no attachments from an address: small text files go
        // into the body instead.
        std::string body = o.body;
        for (const auto& file : o.attachments) {
            std::error_code ec;
            auto size = std::filesystem::file_size(file, ec);
            // The limit is per file: 16384 bytes still go in, 16385 do not. A file whose size
            // cannot be read is left out too, and the mail goes on without it.
            if (ec || size > kMailAttachmentBytes) {
                console("popup mail: attachment left out: " +
                        std::filesystem::path(file).filename().string());
                continue;
            }
            if (auto text = files::readFile(file)) {
                if (!body.empty()) body += "\n\n";
                body += std::filesystem::path(file).filename().string() + ":\n" + *text;
            }
        }
        std::string address = mailtoAddress(o.to, o.subject, body);
        // An empty address is the sign that no mail can be made from these fields.
        if (address.empty()) {
            console("popup mail: refused: no valid recipient");
            return std::nullopt;
        }
        return address;
    }
    // The desktop has no short-message composer to hand the message to.
    return std::nullopt;
}

// The result is returned at once and also posted to the listener, which hears "unavailable" as
// well as "opened".
bool Native::showPopup(const std::string& name, const PopupOptions& options,
                       PopupListener listener) {
    PopupRecord record{name, "", false};
    if (auto address = popupAddress(name, options)) {
        record.address = *address;
        // The opener may be an empty function, which must not be called.
        record.opened = opener_ && opener_(*address);
    }
    if (!record.opened) console("popup " + name + ": unavailable");
    popups_.push_back(record);
    if (listener) {
        mainThread().post([listener = std::move(listener), name, opened = record.opened] {
            listener(PopupEvent{name, opened ? "opened" : "unavailable"});
        });
    }
    return record.opened;
}

// The presenter is not owned: pass null before destroying it. A new one is given the open alert
// and the indicator's state, so it catches up with what happened before it was set.
void Native::setPresenter(NativePresenter* presenter) {
    presenter_ = presenter;
    if (!presenter_) return;
    if (alert_) presenter_->showAlert(*alert_);
    presenter_->setActivityIndicator(activityIndicator_);
}

void Native::setUrlOpener(std::function<bool(const std::string&)> opener) {
    opener_ = std::move(opener);
}

Native& native() {
    static Native n;
    return n;
}

}  // namespace engine
