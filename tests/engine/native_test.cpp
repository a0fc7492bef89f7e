/*
 * Drives engine::Native with a recording presenter and a recording URL opener, so alerts, web
 * addresses, store popups and mail links are checked without a screen or browser. Calls take
 * effect at once: the presenter and opener have their records when the call returns. Listener
 * events are queued instead, and reach the tests only when engine::mainThread().drain() runs. The
 * last tests call the mail address functions and the desktop opener directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/main_thread.h"
#include "engine/services/native.h"
#include "engine/services/web_address.h"

namespace {

struct FakePresenter : engine::NativePresenter {
    std::vector<std::string> shown;
    std::vector<int> hidden;
    void showAlert(const engine::Alert& a) override { shown.push_back(a.title); }
    void hideAlert(int id) override { hidden.push_back(id); }
    void setActivityIndicator(bool) override {}
};

class Native : public ::testing::Test {
  protected:
    void SetUp() override {
        native.setPresenter(&presenter);
        // Accepts whatever it is given, so a false from openUrl or showPopup comes from the checks
        // made before the opener is reached.
        native.setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    engine::Native native;
    FakePresenter presenter;
    std::vector<std::string> opened;
};

TEST_F(Native, AlertAnswerArrivesOnALaterFrameWithTheButtonIndex) {
    std::vector<engine::AlertEvent> answers;
    int id = native.showAlert("Rate Quillmoor", "Would you like to rate it?", {"Yes", "Not Now"},
                              [&](const engine::AlertEvent& e) { answers.push_back(e); });
    ASSERT_NE(id, 0);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{"Rate Quillmoor"});
    // An id of 0 means refused; the second title never reaches the presenter.
    EXPECT_EQ(native.showAlert("Second", "", {"OK"}, {}), 0);  // one at a time
    // Button indexes count from 1, so with two buttons both 3 and 0 are out of range. A refused
    // answer leaves the alert up, which is why answering 2 still succeeds below.
    EXPECT_FALSE(native.answerAlert(3));
    EXPECT_FALSE(native.answerAlert(0));

    ASSERT_TRUE(native.answerAlert(2));
    EXPECT_FALSE(native.currentAlert());
    EXPECT_EQ(presenter.hidden, std::vector<int>{id});
    EXPECT_TRUE(answers.empty());  // not within the frame that answered
    engine::mainThread().drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].action, "clicked");
    EXPECT_EQ(answers[0].index, 2);
    // Index 1 was valid for the old alert, but none is up any more.
    EXPECT_FALSE(native.answerAlert(1));
}

TEST_F(Native, AnAnswerMayOpenTheNextAlert) {
    // Starts at the refused value, so the check below proves both that the listener ran and that
    // its alert was accepted.
    int second = 0;
    native.showAlert("Rate Quillmoor", "", {"Yes", "Not Now"}, [&](const engine::AlertEvent&) {
        // Accepted because the answered alert is already cleared when its listener runs; otherwise
        // the rule of one alert at a time would give 0.
        second = native.showAlert("Rate Quillmoor", "again", {"Yes", "Not Now"}, {});
    });
    native.answerAlert(1);
    engine::mainThread().drain();
    EXPECT_NE(second, 0);
    EXPECT_TRUE(native.currentAlert());
}

TEST_F(Native, AlertsNeedOneToThreeButtons) {
    EXPECT_EQ(native.showAlert("None", "", {}, {}), 0);
    EXPECT_EQ(native.showAlert("Four", "", {"a", "b", "c", "d"}, {}), 0);
    // Also shows that the two refused calls left no alert up, since that would block this one.
    EXPECT_NE(native.showAlert("Three", "", {"a", "b", "c"}, {}), 0);
}

TEST_F(Native, OnlyCheckedHttpsAddressesAreOpened) {
    // The scheme must be lowercase https, and the host may not be empty or start with a dash. A
    // space is accepted only as the escape %20; raw spaces, semicolons and newlines fail.
    const std::pair<std::string, bool> cases[] = {
        {"https://example.com/quillmoor?ref=menu", true},
        {"https://example.com:8443/a%20b", true},
        {"http://example.com/", false},
        {"HTTPS://example.com/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://-oProxyCommand=x", false},
        {"https://example.com/a b", false},
        {"https://example.com;touch /tmp/x", false},
        {"https://example.com/\n", false},
        {"https://", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(native.openUrl(url), ok) << url;
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/quillmoor?ref=menu",
                                                "https://example.com:8443/a%20b"}));
    // Refused addresses are logged too: eleven entries here, though only two were opened.
    EXPECT_EQ(native.popups().size(), std::size(cases));
}

TEST_F(Native, PopupsOpenAStoreOrShareAddressOrReportUnavailable) {
    std::vector<engine::PopupEvent> events;
    auto listen = [&](const engine::PopupEvent& e) { events.push_back(e); };
    engine::PopupOptions store;
    store.iOSAppId = "123456789";
    store.nookAppEAN = "1234567890";
    store.androidAppPackageName = "com.example.games.quillmoor";
    // Three stores and an iOS id are offered, yet a single address opens, the Google Play one. The
    // Apple address is used below, where only the iOS id is set.
    store.supportedAndroidStores = {"google", "amazon", "nook"};
    EXPECT_TRUE(native.showPopup("rateApp", store, listen));
    engine::PopupOptions appleOnly;
    appleOnly.iOSAppId = "123456789";
    EXPECT_TRUE(native.showPopup("appStore", appleOnly));
    engine::PopupOptions badPackage;
    badPackage.androidAppPackageName = "com.example;rm -rf";
    EXPECT_FALSE(native.showPopup("appStore", badPackage));
    engine::PopupOptions tweet;
    tweet.message = "#Quillmoor - Dragons & more?";
    EXPECT_TRUE(native.showPopup("twitter", tweet));
    engine::PopupOptions badMail;
    badMail.to = {"support@example.com?cc=someone@example.org"};
    EXPECT_FALSE(native.showPopup("mail", badMail, listen));
    EXPECT_FALSE(native.showPopup("sms", {}));
    // A mail goes to the desktop's mail client as a checked address, small text attachments in
    // its body.
    auto note = std::filesystem::temp_directory_path() /
                ("quill-native-" + std::to_string(::getpid()) + "-note.txt");
    ASSERT_TRUE(engine::files::writeFileAtomic(note, R"({"model": "Desktop"})"));
    engine::PopupOptions mail;
    mail.to = {"support@example.com"};
    mail.subject = "Quillmoor Feedback";
    mail.attachments = {note.string()};
    EXPECT_TRUE(native.showPopup("mail", mail, listen));
    // The body was built from the file during showPopup, so the file is no longer needed.
    std::filesystem::remove(note);

    // Four of the seven popups open an address, in call order. The mail body is the attachment's
    // file name, a colon and newline (%3A%0A), then the file's text, all percent-encoded.
    EXPECT_EQ(
        opened,
        (std::vector<std::string>{
            "https://play.google.com/store/apps/details?id=com.example.games.quillmoor",
            "https://apps.apple.com/app/id123456789",
            "https://twitter.com/intent/tweet?text=%23Quillmoor%20-%20Dragons%20%26%20more%3F",
            "mailto:support@example.com?subject=Quillmoor%20Feedback&body=" +
                engine::percentEncode(note.filename().string()) +
                "%3A%0A%7B%22model%22%3A%20%22Desktop%22%7D"}));
    EXPECT_TRUE(events.empty());
    engine::mainThread().drain();
    // Only three calls passed a listener: rateApp, the refused mail and the sent mail. A refusal
    // is reported through the listener as well as by the return value.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].action, "opened");
    EXPECT_EQ(events[1].name, "mail");
    EXPECT_EQ(events[1].action, "unavailable");
    EXPECT_EQ(events[2].action, "opened");
    ASSERT_EQ(native.popups().size(), 7u);
    // Entry 4 is the fifth call, the mail with a query inside its recipient.
    EXPECT_FALSE(native.popups()[4].opened);
}

TEST(MailAddress, OnlyPlainRecipientsAndEncodedFieldsPass) {
    const std::pair<const char*, bool> addresses[] = {
        {"support@brisklake.example", true},
        {"first.last+games@mail.example.org", true},
        {"no-at-sign.example", false},
        {"@example.com", false},
        {"a@localhost", false},
        {"a b@example.com", false},
        {"a@example.com?cc=b@example.com", false},
        {"-oProxyCommand=x@example.com\n", false},
        {"a@-example.com", false},
    };
    for (const auto& [address, ok] : addresses) {
        EXPECT_EQ(engine::isMailAddress(address), ok) << address;
        // One bad recipient makes the whole address empty. Subject and body hold characters that
        // separate fields in a mailto address, so they must come out encoded to pass the check
        // below.
        std::string url = engine::mailtoAddress({address}, "Hi & bye?\n", "a=b&c");
        EXPECT_EQ(!url.empty(), ok) << address;
        if (ok) {
            EXPECT_TRUE(engine::isMailtoAddress(url)) << url;
        }
    }
    EXPECT_FALSE(engine::isMailtoAddress("mailto:a@example.com?subject=x y"));
    EXPECT_FALSE(engine::isMailtoAddress("mailto:a@example.com?subject=%4"));
    EXPECT_FALSE(engine::isMailtoAddress("https://example.com"));
    // A long body is cut short, never in the middle of an escape.
    std::string url = engine::mailtoAddress({"a@example.com"}, "s", std::string(3000, '{'));
    // Each brace becomes three characters, %7B, so the full body would take 9000. After the 36
    // characters before it, at most 670 whole escapes fit, for a length of 2046.
    EXPECT_LE(url.size(), 2048u);
    // A cut inside an escape would fail here, just as the lone %4 does above.
    EXPECT_TRUE(engine::isMailtoAddress(url));
}

TEST_F(Native, DesktopFacilitiesAreRemembered) {
    native.vibrate();
    native.vibrate();
    native.setStatusBarHidden(true);
    native.setIdleTimer(false);
    native.setActivityIndicator(true);
    // The fake presenter ignores the activity indicator, so these values come from what native
    // itself keeps.
    EXPECT_EQ(native.vibrationCount(), 2);
    EXPECT_TRUE(native.statusBarHidden());
    EXPECT_FALSE(native.idleTimer());
    EXPECT_TRUE(native.activityIndicator());
}

TEST(DesktopOpener, HeadlessSessionsOpenNothing) {
    // Tests run with SDL_VIDEODRIVER=offscreen; make sure of it for this check.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // An https address of the accepted form, so the refusal is down to the session and not the
    // address.
    EXPECT_FALSE(engine::openWithDesktop("https://example.com/"));
    EXPECT_FALSE(engine::openWithDesktop("http://example.com/"));
}

}  // namespace
