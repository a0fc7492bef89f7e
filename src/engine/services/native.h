#pragma once
// The phone's native facilities as the desktop offers them: alerts (drawn in the game by a
// presenter, answered on a later frame), the activity indicator, status bar and idle timer,
// vibration, and the web, store, mail and share pop-ups, which open a checked https address in
// the desktop's browser (or a checked "mailto:" address in its mail client) where one exists and
// otherwise report "unavailable".
// Everything here runs on the frame thread; every request is recorded for tests.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Alert {
    int id = 0;
    std::string title, message;
    std::vector<std::string> buttons;  // 1 to 3
};

struct AlertEvent {
    std::string action;  // "clicked" or "cancelled"
    int index = 0;       // the button pressed, from 1; 0 when cancelled
};
using AlertListener = std::function<void(const AlertEvent&)>;

// What draws the native facilities; the desktop's is an in-game modal and a spinner.
class NativePresenter {
  public:
    virtual ~NativePresenter() = default;
    virtual void showAlert(const Alert& alert) = 0;
    virtual void hideAlert(int alertId) = 0;
    virtual void setActivityIndicator(bool visible) = 0;
};

struct PopupOptions {
    // Store page and rate-the-game.
    std::string iOSAppId, nookAppEAN, androidAppPackageName;
    std::vector<std::string> supportedAndroidStores;
    // Mail.
    std::vector<std::string> to;
    std::string subject, body;
    std::vector<std::string> attachments;
    // Social share and short message.
    std::string service, message, url, image;
};

struct PopupEvent {
    std::string name;
    std::string action;  // "opened" or "unavailable"
};
using PopupListener = std::function<void(const PopupEvent&)>;

struct PopupRecord {
    std::string name;     // "appStore", "rateApp", "mail", "social", "twitter", "sms" or "url"
    std::string address;  // what was opened; empty when unavailable
    bool opened = false;
};

class Native {
  public:
    Native();

    // Alerts: one at a time. Refused (0, one console line) while another is open or without 1
    // to 3 buttons; otherwise the alert's id.
    int showAlert(const std::string& title, const std::string& message,
                  const std::vector<std::string>& buttons, AlertListener listener);
    const std::optional<Alert>& currentAlert() const { return alert_; }
    // The presenter (or a test) answers: the alert closes at once and its listener hears the
    // answer at the next drain of the frame-thread queue, which the runtime runs at the start of
    // the next frame, before that frame's touches. False when no alert is open or the
    // index is not one of its buttons.
    bool answerAlert(int index);
    void cancelAlert();

    void setActivityIndicator(bool visible);
    bool activityIndicator() const { return activityIndicator_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool statusBarHidden() const { return statusBarHidden_; }
    // Whether the screen may dim when idle; the desktop only remembers it.
    void setIdleTimer(bool enabled) { idleTimer_ = enabled; }
    bool idleTimer() const { return idleTimer_; }
    // The notification types the application has registered for (the runtime registers the
    // content settings' on an iPhone); the desktop shows no notification and only remembers.
    void registerNotificationTypes(std::vector<std::string> types) {
        notificationTypes_ = std::move(types);
    }
    const std::vector<std::string>& notificationTypes() const { return notificationTypes_; }
    void vibrate() { ++vibrations_; }
    int vibrationCount() const { return vibrations_; }

    // Opens an https address in the browser; anything else is refused with a console line.
    bool openUrl(const std::string& url);
    // "appStore", "rateApp", "mail", "social", "twitter" or "sms". The listener hears on a later
    // frame whether the pop-up opened.
    bool showPopup(const std::string& name, const PopupOptions& options,
                   PopupListener listener = {});
    const std::vector<PopupRecord>& popups() const { return popups_; }

    void setPresenter(NativePresenter* presenter);
    // Replaces the desktop's opener (xdg-open); tests record addresses instead.
    void setUrlOpener(std::function<bool(const std::string&)> opener);

  private:
    std::optional<std::string> popupAddress(const std::string& name, const PopupOptions& o) const;

    std::optional<Alert> alert_;
    AlertListener alertListener_;
    int nextAlertId_ = 1;
    bool activityIndicator_ = false;
    bool statusBarHidden_ = false;
    bool idleTimer_ = true;
    int vibrations_ = 0;
    std::vector<std::string> notificationTypes_;
    std::vector<PopupRecord> popups_;
    NativePresenter* presenter_ = nullptr;
    std::function<bool(const std::string&)> opener_;
};

// Store identifiers as the store pop-up takes them: an Android package name (dot-separated words
// of letters, digits and underscores, each starting with a letter), and the numbers of Apple's
// store and of the Nook store (1 to 20 digits).
bool isAndroidPackageName(const std::string& s);
bool isStoreNumber(const std::string& s);

// The process's native facilities.
Native& native();

// Opens a checked https or "mailto:" address with xdg-open (spawned with an argument vector, no
// shell) when the session has a desktop; false otherwise.
bool openWithDesktop(const std::string& httpsUrl);

}  // namespace engine
