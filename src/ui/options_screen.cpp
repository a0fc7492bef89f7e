/*
 * Builds the settings panel and writes its changes into the caller's record. A slider callback
 * updates the audio manager and the record and sets dirty_; enterFrame(), the release of the knob
 * or cleanUp() then saves, while the vibration button saves directly. The credits open as a layer
 * over the panel, and onBack() closes that layer before the panel itself. init() must run on an
 * object already owned by a shared_ptr, and cleanUp() ends the screen by saving what is unsaved
 * and detaching its listeners.
 */
#include "ui/options_screen.h"

#include <algorithm>
#include <cmath>

#include "common/ad_manager.h"
#include "common/audio_manager.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "common/utils.h"
#include "config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/native.h"
#include "game/services.h"
#include "ui/title_screen.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr const char* kTrack = "art/ui/settings/slide_disabled.png";

// Only two sets of button art exist here: any language other than "en" gets the "_zh" images.
bool english() {
    return translations::table().language() == "en";
}

// "art/ui/settings/btn_on_default.png" or its "_zh" variant.
std::string localised(const std::string& stem) {
    return "art/ui/settings/" + stem + (english() ? "" : "_zh") + ".png";
}

}  // namespace

std::string supportAddress() {
    return config::keyRegister("SUPPORT_EMAIL");
}

std::shared_ptr<OptionsScreen> newOptionsScreen(game::Services& services, json& playerData,
                                                const std::optional<std::string>& mode) {
    // init() uses shared_from_this(), so the object has to be owned by a shared_ptr before it is
    // called.
    auto s = std::make_shared<OptionsScreen>(services);
    s->init(playerData, mode);
    return s;
}

// Wraps a method as a button callback. The weak pointer keeps a button from holding its own screen
// alive, active() silences presses after cleanUp(), and the locked pointer keeps the screen in
// being while fn runs, even when fn closes it.
std::function<void()> OptionsScreen::call(void (OptionsScreen::*fn)()) {
    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(shared_from_this());
    return [weak, fn] {
        if (auto s = weak.lock(); s && s->active()) ((*s).*fn)();
    };
}

void OptionsScreen::init(json& record, const std::optional<std::string>& mode) {
    // Kept by address and written to later, so the caller's record must outlive this screen.
    playerData = &record;
    // Paired with the closed("settings") call in cleanUp().
    open_screens::opened("settings");
    build();
    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(shared_from_this());
    keyListener_ = services_.runtime.input().addKeyListener([weak](const engine::KeyEvent& e) {
        auto s = weak.lock();
        return s && s->active() && s->key(e);
    });
    frameListener_ = services_.runtime.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto s = weak.lock(); s && s->active()) s->enterFrame();
    });
    // Only the presence of mode matters, not its text: the credits open straight away, and closing
    // them closes the whole screen. This comes after build() because onCredits() uses the buttons
    // made there.
    if (mode) {
        closeToMainMenu = true;
        onCredits();
    }
}

// Stacks a heading strip and a cell under top and returns the cell's centre, where the caller puts
// its control. With a strip of 60 and a cell of 100 from top 0, the strip is centred at 30 and the
// cell at 110, and rowHeight_ becomes 160. makeRoomForBanner() relies on rowHeight_ and rows_.
double OptionsScreen::addRow(const std::string& key, double top, double bannerWidth) {
    auto strip =
        engine::newImage(contentsGroup.get(), "art/ui/Armory/WoodCells/divider_leveltier.png");
    strip->y = top + strip->height() / 2;
    label(contentsGroup.get(), translations::text(key), 40, {255, 255, 255},
          engine::TextAlign::Left, -bannerWidth / 2 + 25, strip->y + 4);
    auto cell = engine::newImage(contentsGroup.get(), "art/ui/lvl_Select/cell_level_enabled.png");
    cell->y = strip->y + strip->height() / 2 + cell->height() / 2;
    rowHeight_ = strip->height() + cell->height();
    ++rows_;
    return cell->y;
}

// Layers a visible track, a fill and a bar whose own track is hidden. The fill goes back through
// the reference, and enterFrame() stretches it to follow the knob.
std::shared_ptr<ui_lib::ScrollBar> OptionsScreen::addSlider(double y, double fraction,
                                                            void (OptionsScreen::*fn)(double),
                                                            engine::DisplayPtr& fill) {
    auto track = engine::newImage(contentsGroup.get(), kTrack);
    track->y = y;
    fill = engine::newImage(contentsGroup.get(), "art/ui/settings/slide_enabled.png");
    fill->x = -10;
    fill->y = y;
    // Anchored at its left end, so a change of xScale grows the fill rightwards only.
    fill->setReferencePoint(engine::ReferencePoint::CenterLeft);
    ui_lib::ScrollBarOptions o;
    o.bg = kTrack;
    o.slider = "art/ui/settings/dial.png";
    // A saved volume outside 0 to 1 is cut to that range for the knob; the record itself stays as
    // it was.
    o.default_val = std::clamp(fraction, 0.0, 1.0);
    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(shared_from_this());
    o.object = weak;
    o.callback = [fn](const std::any& owner, double f) {
        // any_cast needs the exact type stored in o.object, a weak_ptr to OptionsScreen, and
        // throws on any other. Change the two together.
        auto s = std::any_cast<std::weak_ptr<OptionsScreen>>(owner).lock();
        if (s && s->active()) ((*s).*fn)(f);
    };
    auto bar = ui_lib::newScrollBar(o);
    contentsGroup->insert(bar);
    bar->y = y;
    // The bar's own track only sets the knob's range.
    bar->bg->alpha = 0;
    // Letting go of the knob saves what the drag changed, at once.
    bar->slider->addTouchListener([weak](const engine::TouchEvent& e) {
        // The frame may have saved already, so dirty_ is tested to avoid writing the same value
        // twice.
        if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled)
            if (auto s = weak.lock(); s && s->active() && s->dirty_) s->writePlayerData();
        return false;
    });
    return bar;
}

void OptionsScreen::build() {
    double oy = std::abs(services_.runtime.screenOriginY());
    // The origin lies at the centre, and oy adds the strip beyond the content area: a content
    // height of 960 and a screen origin of -44 put the edges at -524 and 524.
    double screenTop = -services_.runtime.contentHeight() / 2 - oy,
           screenBottom = services_.runtime.contentHeight() / 2 + oy;
    touchBlocker(services_.runtime, this, {51, 51, 51});

    auto banner = engine::newImage(this, "art/ui/Armory/Header/header_wallet_bg.png");
    banner->y = screenTop + banner->height() / 2;
    double bannerWidth = banner->width();
    // Without saved money the wallet shows 0, and a fraction is dropped: 12.9 shows as 12.
    double money = player_data::number(*playerData, "money").value_or(0);
    wallet = label(this, std::to_string(static_cast<long long>(std::floor(money))), 55,
                   {255, 255, 255}, engine::TextAlign::Left, -bannerWidth / 2 + 85, banner->y);

    auto band = engine::newImage(this, "art/ui/Armory/Header/wood_cell.png");
    band->y = banner->y + banner->height() / 2 + band->height() / 2;
    titleBand = band;
    heading = label(this, translations::text("QUILLMOOR GAME SETTINGS"), 40, {255, 255, 255},
                    engine::TextAlign::Center, 0, band->y);

    contentsGroup = engine::newGroup(this);
    double top = band->y + band->height() / 2;
    double musicY = addRow("Music Volume", top, bannerWidth);
    // A record without a saved volume starts at 1, full volume.
    music_bar = addSlider(musicY, player_data::number(*playerData, "music_volume").value_or(1),
                          &OptionsScreen::onMusicVolume, music_enabled);
    top = musicY + 50;
    double sfxY = addRow("Effects Volume", top, bannerWidth);
    sfx_bar = addSlider(sfxY, player_data::number(*playerData, "sfx_volume").value_or(1),
                        &OptionsScreen::onEffectVolume, sfx_enabled);
    top = sfxY + 50;
    double vibY = addRow("Vibration", top, bannerWidth);
    auto onVib = call(&OptionsScreen::onVib);
    // On and Off are two buttons in one place with the same callback. Just one is visible at a
    // time, and its picture tells the current state.
    vib_btn = newButton(contentsGroup.get(), localised("btn_on_default"),
                        localised("btn_on_selected"), onVib);
    vib_btn_off = newButton(contentsGroup.get(), localised("btn_off_default"),
                            localised("btn_off_selected"), onVib);
    vib_btn->y = vib_btn_off->y = vibY;
    // The state is read from the shared flags, not from the record, and counts as on when it is
    // missing. onVib() uses the same default, so the first press then turns vibration off.
    bool vibrate = utils::flag(services_.shared(), "vibrate", true);
    vib_btn->isVisible = vibrate;
    vib_btn_off->isVisible = !vibrate;
    top = vibY + 50;
    double feedbackY = addRow("Feedback", top, bannerWidth);
    fback_btn = newButton(contentsGroup.get(), localised("btn_message_default"),
                          localised("btn_message_active"), call(&OptionsScreen::onFeedback));
    fback_btn->y = feedbackY;

    auto bottom = engine::newImage(this, "art/ui/Armory/Header/wood_cell.png");
    bottom->y = screenBottom - bottom->height() / 2;
    bottomBand = bottom;
    credits_btn = newButton(this, localised("btn_credits_default"),
                            localised("btn_credits_selected"), call(&OptionsScreen::onCredits));
    credits_btn->x = -bottom->width() / 2 + 15 + credits_btn->width() / 2;
    credits_btn->y = bottom->y;
    back_btn = newButton(this, "art/ui/generic/btn_close.png",
                         "art/ui/generic/btn_close_active.png", call(&OptionsScreen::onBack));
    back_btn->x = 0.35 * services_.runtime.contentWidth();
    back_btn->y = bottom->y;
    // Has to come last, since it measures and moves the rows, band and buttons built above.
    if (ads::adManager().isActive) makeRoomForBanner();
}

void OptionsScreen::makeRoomForBanner() {
    double bannerHeight = ads::adManager().bannerHeight;
    double screenBottom =
        services_.runtime.contentHeight() / 2 + std::abs(services_.runtime.screenOriginY());
    auto strip = engine::newRect(this, -services_.runtime.actualContentWidth() / 2,
                                 screenBottom - bannerHeight,
                                 services_.runtime.actualContentWidth(), bannerHeight);
    strip->setFillColor({0, 0, 0});
    // Takes touches on the strip so they do not reach what lies under it.
    strip->addTouchListener([](const engine::TouchEvent&) { return true; });
    double bandTop = bottomBand->y - bottomBand->height() / 2;
    double gap = bandTop - contentsGroup->contentBounds().yMax + y;
    // More than one row is required because the shares below divide by rows_ - 1.
    if (gap < bannerHeight && rows_ > 1 && rowHeight_ > 0) {
        // The rows close up, each a share of the shortfall more than the one above it (their
        // heading strips reach over the foot of the cell above, whose drawn part ends higher),
        // so that the title band stays under the wallet and its heading on it.
        double shortfall = bannerHeight - gap;
        double top = titleBand->y + titleBand->height() / 2 - contentsGroup->y;
        // A child's row comes from its height under the title band: with rowHeight_ at 160,
        // children 110 and 190 below top belong to rows 0 and 1. For a banner of 90 and a gap of
        // 30, the shortfall of 60 moves four rows up by 0, 20, 40 and 60.
        for (const auto& c : contentsGroup->children()) {
            int row =
                std::clamp(static_cast<int>(std::floor((c->y - top) / rowHeight_)), 0, rows_ - 1);
            c->y -= shortfall * row / (rows_ - 1);
        }
    }
    for (engine::DisplayObject* o : {bottomBand.get(), (engine::DisplayObject*)credits_btn.get(),
                                     (engine::DisplayObject*)back_btn.get()})
        o->y -= bannerHeight;
}

// Runs for each change during a drag, so it is heard at once but only marks the record as unsaved;
// the file is written elsewhere, at a slower pace.
void OptionsScreen::onMusicVolume(double f) {
    auto& audio = audio::audioManager();
    audio.musicVolume = f;
    (*playerData)["music_volume"] = f;
    dirty_ = true;
    audio.updateMusicVolume();
}

void OptionsScreen::onEffectVolume(double f) {
    auto& audio = audio::audioManager();
    audio.sfxVolume = f;
    (*playerData)["sfx_volume"] = f;
    dirty_ = true;
    audio.updateEffectVolume();
}

// Does not test dirty_, so onVib() can save through it without setting the flag. Callers that may
// have nothing to save test it themselves.
void OptionsScreen::writePlayerData() {
    dirty_ = false;
    player_data::write(*playerData);
    audio::audioManager().updateEffectVolume();
}

// Both copies of the flag must change together: the shared one is what build() and the next press
// read, and the one in the record is what gets saved.
void OptionsScreen::onVib() {
    auto& shared = services_.shared();
    bool on = !utils::flag(shared, "vibrate", true);
    shared["vibrate"] = on;
    (*playerData)["vibrate"] = on;
    vib_btn->isVisible = on;
    vib_btn_off->isVisible = !on;
    engine::analytics().logEvent(on ? "VIBRATION: On" : "VIBRATION: Off");
    writePlayerData();
}

void OptionsScreen::onFeedback() {
    std::weak_ptr<OptionsScreen> weak = std::static_pointer_cast<OptionsScreen>(shared_from_this());
    engine::native().showAlert(
        "Quillmoor Feedback", "Open an email form to send feedback to Brisklake Games?",
        {"OK", "No thanks"}, [weak](const engine::AlertEvent& e) {
            // Button indices count from 1, so only OK goes on; "No thanks" or a dismissed alert
            // ends here.
            if (e.action != "clicked" || e.index != 1) return;
            engine::analytics().logEvent("FEEDBACK SENT");
            engine::PopupOptions o;
            o.to = {supportAddress()};
            o.subject = "Quillmoor Feedback";
            o.attachments = {(engine::files::documentsDir() / "sysInfo_data.txt").string()};
            engine::native().showPopup("mail", o);
        });
}

void OptionsScreen::onCredits() {
    // The black layer takes every touch, so the Credits button cannot be pressed under it.
    if (showCredits) return;
    engine::analytics().logEvent("CREDITS VIEWED");
    vib_btn->isVisible = false;
    fback_btn->isVisible = false;
    double w = services_.runtime.actualContentWidth(), h = services_.runtime.actualContentHeight();
    blocker = engine::newRect(this, -w / 2, -h / 2, w, h);
    blocker->setFillColor({0, 0, 0});
    credits = newCreditsRoll(services_);
    insert(credits);
    // Drags anywhere on the black layer move the roll. The pointer is weak, so the layer does not
    // keep the roll alive after closeCredits().
    std::weak_ptr<CreditsRoll> roll = credits;
    blocker->addTouchListener([roll](const engine::TouchEvent& e) {
        if (auto r = roll.lock()) r->drag(e);
        return true;
    });
    credits->toFront();
    // Raised above the black layer, which would otherwise take its touches; it is the on-screen
    // way out of the credits.
    back_btn->toFront();
    back_btn->alpha = 1;
    showCredits = true;
    open_screens::opened("credits");
}

void OptionsScreen::closeCredits() {
    if (blocker) blocker->removeSelf();
    blocker.reset();
    if (credits) credits->cleanUp();
    credits.reset();
    // Cleared before the possible cleanUp() below, which would otherwise report "credits" closed a
    // second time.
    showCredits = false;
    open_screens::closed("credits");
    // The screen was opened for the credits alone, so it goes back to its parent. The return
    // matters: after cleanUp() the settings buttons must not be shown again.
    if (closeToMainMenu) {
        closeToMainMenu = false;
        if (myParent) myParent->show();
        cleanUp();
        return;
    }
    vib_btn->isVisible = true;
    fback_btn->isVisible = true;
    // With vibration off the Off button, in front of On at the same place, stays the one seen.
    vib_btn_off->toFront();
}

// Goes back one level per press: the first closes open credits, and the next leaves the settings,
// unless the screen was opened straight into the credits.
void OptionsScreen::onBack() {
    if (showCredits) {
        closeCredits();
        return;
    }
    if (myParent) myParent->show();
    cleanUp();
}

bool OptionsScreen::key(const engine::KeyEvent& e) {
    // Acts on the press only; reacting to the release too would step back twice.
    if (e.keyName != "back" || e.phase != "down") return false;
    onBack();
    return true;
}

void OptionsScreen::enterFrame() {
    // While a knob is dragged the record is written at most once a frame.
    if (dirty_) writePlayerData();
    // Maps the knob's x from -270 to 230 onto a scale of 0 to 1: x = -20 gives 250 / 500 = 0.5.
    // The floor of 0.01 keeps the scale above zero at the left end.
    for (auto [bar, fill] : {std::pair{music_bar, music_enabled}, std::pair{sfx_bar, sfx_enabled}})
        if (bar && fill) fill->xScale = std::max((bar->slider->x + 270) / 500, 0.01);
}

void OptionsScreen::cleanUp() {
    if (cleanedUp_) return;
    // Saved before cleanedUp_ is set, because the frame callback that would otherwise write the
    // change stops once the screen is inactive.
    if (dirty_) writePlayerData();
    cleanedUp_ = true;
    // Covers a cleanUp() that comes while the credits are still open, so their opened and closed
    // calls stay paired.
    if (showCredits) {
        if (credits) credits->cleanUp();
        open_screens::closed("credits");
        showCredits = false;
    }
    open_screens::closed("settings");
    for (auto& b : {back_btn, credits_btn, vib_btn, vib_btn_off, fback_btn})
        if (b) b->cleanUp();
    for (auto& s : {music_bar, sfx_bar})
        if (s) s->cleanUp();
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    if (keyListener_) services_.runtime.input().removeKeyListener(keyListener_);
    frameListener_ = keyListener_ = 0;
    removeSelf();
}

}  // namespace ui
