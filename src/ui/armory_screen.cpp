/*
 * Builds the shop as four item lists with one tab each, all laid out around the screen's centre,
 * and works on the player record handed to init. Build makes the widgets, updatePanel shows the
 * list and tab picture that curPanel selects, and describe publishes the resulting state to
 * open_screens. A frame listener watches the record's money, so a change made elsewhere reaches
 * the wallet label without a call to this screen. Button, key and frame callbacks hold only weak
 * pointers and do nothing once the screen is gone or inactive. Closing goes through cleanUp, which
 * does its work once.
 */
#include "ui/armory_screen.h"

#include <cmath>

#include "common/ad_manager.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/translations.h"
#include "config.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/services/native.h"
#include "engine/services/web_address.h"
#include "game/constants.h"
#include "game/services.h"
#include "ui/title_screen.h"

namespace ui {

using json = nlohmann::json;

namespace {

// The tab index is cast straight to the enum, so Category, kArmoryTabs and kTabLooks must keep one
// common order; reordering one alone would put a list under the wrong tab.
equipment::Category categoryOf(size_t tab) {
    return static_cast<equipment::Category>(tab);
}

struct TabLook {
    const char *img, *active;
};
constexpr TabLook kTabLooks[] = {
    {"art/ui/Armory/Header/weapon.png", "art/ui/Armory/Header/weapon_active.png"},
    {"art/ui/Armory/Header/shield.png", "art/ui/Armory/Header/shield_active.png"},
    {"art/ui/Armory/Header/rune.png", "art/ui/Armory/Header/rune_active.png"},
    {"art/ui/Armory/Header/armor.png", "art/ui/Armory/Header/armor_active.png"}};

double moneyOf(const json& record) {
    return player_data::number(record, "money").value_or(0);
}

// An image that takes every touch that lands on it.
engine::DisplayPtr solidImage(engine::Group* parent, const std::string& path) {
    auto img = engine::newImage(parent, path);
    // Returning true ends the touch here, so a row scrolled beneath a bar can't be pressed through
    // it.
    img->addTouchListener([](const engine::TouchEvent&) { return true; });
    return img;
}

}  // namespace

// Counts items, not notices: a notice is a pair of category and tier, and it adds one for each
// catalogue item of that tier. With three tier 2 items in the first catalogue, one tier 2 notice
// for it gives {3, 0, 0, 0}, and the same notice twice gives 6. Without a notice list all counts
// are zero.
std::array<int, 4> armoryBadgeCounts(const json& record, const game::Translator& translate) {
    std::array<int, 4> counts{};
    const json* notices = player_data::list(record, "newArmorySwag");
    if (!notices) return counts;
    for (const json& n : *notices) {
        // A malformed notice is skipped rather than read, since the get<double> below throws on a
        // value that isn't a number.
        if (!n.is_array() || n.size() < 2 || !n[0].is_string() || !n[1].is_number()) continue;
        for (size_t tab = 0; tab < kArmoryTabs.size(); ++tab) {
            if (n[0] != kArmoryTabs[tab]) continue;
            for (const auto& [k, item] : equipment::catalogue(categoryOf(tab), translate))
                if (item.tier == n[1].get<double>()) ++counts[tab];
        }
    }
    return counts;
}

// Construction and init are separate steps because init calls shared_from_this, which works only
// once a shared pointer owns the screen.
std::shared_ptr<ArmoryScreen> newArmoryScreen(game::Services& services, json& record) {
    auto s = std::make_shared<ArmoryScreen>(services);
    s->init(record);
    return s;
}

// Wraps a member function for a button. The button belongs to the screen, so a shared pointer in
// its callback would make the screen keep itself alive. The locked pointer also holds the screen
// until fn returns, which matters when fn is onBack and takes the screen down.
std::function<void()> ArmoryScreen::call(void (ArmoryScreen::*fn)()) {
    std::weak_ptr<ArmoryScreen> weak = std::static_pointer_cast<ArmoryScreen>(shared_from_this());
    return [weak, fn] {
        if (auto s = weak.lock(); s && s->active()) ((*s).*fn)();
    };
}

// Keeps the address of the record, not a copy, so the record must outlive the screen. The pointer
// has to be set before build, which reads through it.
void ArmoryScreen::init(json& record) {
    player = &record;
    open_screens::opened("armory");
    for (const char* counter : {"tier1count", "tier2count", "tier3count", "runeCount"})
        record[counter] = 0;
    record["totalStars"] = armoryStars(record);
    build();
    std::weak_ptr<ArmoryScreen> weak = std::static_pointer_cast<ArmoryScreen>(shared_from_this());
    frameListener_ = services_.runtime.addEnterFrame([weak](const engine::FrameEvent&) {
        if (auto s = weak.lock(); s && s->active()) s->enterFrame();
    });
    keyListener_ = services_.runtime.input().addKeyListener([weak](const engine::KeyEvent& e) {
        auto s = weak.lock();
        return s && s->active() && s->key(e);
    });
    // Comes after build, which has counted the badges by then: this call erases the notices of the
    // first tab, and run earlier it would leave that tab without its badge.
    updateNewItemStatus();
    auto& ads = ads::adManager();
    if (ads.isActive) {
        // The origin is the centre of the content, and screenOriginY is what the screen extends
        // beyond it. With a content height of 960 and an origin of -88 the bottom is at 480 + 88 =
        // 568.
        double screenBottom =
            services_.runtime.contentHeight() / 2 + std::abs(services_.runtime.screenOriginY());
        auto strip = engine::newRect(this, -services_.runtime.contentWidth() / 2,
                                     screenBottom - ads.bannerHeight,
                                     services_.runtime.contentWidth(), ads.bannerHeight);
        strip->setFillColor({0, 0, 0});
        strip->addTouchListener([](const engine::TouchEvent&) { return true; });
        // The bar and the close button move up by the banner's height, the same amount build took
        // off the lists' viewport; the two must stay equal for the lists to end at the bar.
        bottomBar->y -= ads.bannerHeight;
        close_btn->y -= ads.bannerHeight;
    }
    // Set only after build, which therefore tests the model itself for the Facebook button;
    // onTwitter reads this flag later.
    is_Apple = engine::device::model().starts_with("iP");
    describe();
}

void ArmoryScreen::build() {
    json& record = *player;
    const double W = services_.runtime.contentWidth();
    const double oy = std::abs(services_.runtime.screenOriginY());
    const double screenTop = -services_.runtime.contentHeight() / 2 - oy;
    const double screenBottom = services_.runtime.contentHeight() / 2 + oy;
    touchBlocker(services_.runtime, this, {51, 51, 51});

    header = solidImage(this, "art/ui/Armory/Header/header_wallet_bg.png");
    header->y = screenTop + header->height() / 2;
    const double headerLeft = -header->width() / 2, headerTop = screenTop;
    // The starting value that enterFrame compares with, taken from the same record as the label's
    // text so that the first frame finds no change.
    prev_money = moneyOf(record);
    walletText = bitmapLabel(this, bitmap_text::numberText(prev_money), 55, {255, 255, 255},
                             engine::TextAlign::Left, headerLeft + 85, header->y);
    twitter_btn = newButton(this, "art/ui/Armory/Header/btn_share_twitter_nopoints.png",
                            "art/ui/Armory/Header/btn_share_twitter_nopoints_active.png",
                            call(&ArmoryScreen::onTwitter));
    twitter_btn->x = header->width() / 2 - 5 - twitter_btn->width() / 2;
    twitter_btn->y = headerTop + twitter_btn->height() / 2;
    facebook_btn = newButton(this, "art/ui/Armory/Header/btn_share_facebook_nopoints.png",
                             "art/ui/Armory/Header/btn_share_facebook_nopoints_active.png",
                             call(&ArmoryScreen::onFacebook));
    // The share buttons are placed from the right edge inwards with gaps of 5, so the Twitter
    // button must have its position first.
    facebook_btn->x = twitter_btn->x - twitter_btn->width() / 2 - 5 - facebook_btn->width() / 2;
    facebook_btn->y = headerTop + facebook_btn->height() / 2;
    facebook_btn->isVisible =
        engine::device::model().starts_with("iP") && translations::table().language() != "zh";

    navBar = solidImage(this, "art/ui/Armory/Header/wood_cell.png");
    navBar->y = header->y + header->height() / 2 + navBar->height() / 2;
    std::array<engine::DisplayPtr, 4> activeImages;
    std::weak_ptr<ArmoryScreen> weak = std::static_pointer_cast<ArmoryScreen>(shared_from_this());
    for (size_t n = 0; n < tabs.size(); ++n) {
        // Centres each tab in its quarter of the width: with W at 640 the four land at -240, -80,
        // 80 and 240.
        double x = -W / 2 + W * (2.0 * n + 1) / 8;
        tabs[n] = newButton(this, kTabLooks[n].img, kTabLooks[n].active, [weak, n] {
            if (auto s = weak.lock(); s && s->active()) s->onSelect(static_cast<int>(n) + 1);
        });
        tabs[n]->x = x, tabs[n]->y = navBar->y;
        // The active picture lies exactly over its button, and updatePanel shows just one of the
        // two.
        activeImages[n] = engine::newImage(this, kTabLooks[n].active);
        activeImages[n]->x = x, activeImages[n]->y = navBar->y;
    }

    bottomBar = solidImage(this, "art/ui/Armory/Header/wood_cell.png");
    bottomBar->y = screenBottom - bottomBar->height() / 2;

    const double listTop = navBar->y + navBar->height() / 2;
    // A negative origin adds the extra height at both ends: 960 with -88 gives 1136, from which
    // the header and both bars are then taken.
    double viewport = services_.runtime.contentHeight() - 2 * services_.runtime.screenOriginY() -
                      header->height() - navBar->height() - bottomBar->height();
    if (ads::adManager().isActive) viewport -= ads::adManager().bannerHeight;
    auto multiplier = constants::get().ARMORY_COST_MULTIPLIER;
    for (size_t n = 0; n < panels.size(); ++n) {
        panels[n] =
            newArmoryItemList(services_, equipment::catalogue(categoryOf(n), services_.translator),
                              record, kArmoryTabs[n], multiplier);
        insert(panels[n]);
        panels[n]->selectBtn = tabs[n];
        panels[n]->activeImage = activeImages[n];
        panels[n]->x = 0;
        panels[n]->y = listTop;
        panels[n]->viewport_height = viewport;
    }
    // curPanel counts from 1, while the arrays count from 0, hence the - 1 and + 1 wherever they
    // meet.
    curPanel = 1;
    updatePanel();

    // The lists scroll beneath the header and the bars, which hide the rows outside the view.
    for (auto& o : {header, engine::DisplayPtr(facebook_btn), engine::DisplayPtr(twitter_btn),
                    walletText, navBar})
        o->toFront();
    for (size_t n = 0; n < tabs.size(); ++n) {
        activeImages[n]->toFront();
        tabs[n]->toFront();
    }
    bottomBar->toFront();

    std::array<int, 4> counts = armoryBadgeCounts(record, services_.translator);
    for (size_t n = 0; n < counts.size(); ++n) {
        // A tab with nothing new gets no badge and its entry in badges stays null, which describe
        // tests before reading the label.
        if (counts[n] <= 0) continue;
        const auto& ai = activeImages[n];
        auto badge = engine::newImage(this, "art/ui/Armory/icon_new.png");
        badge->x = ai->x + ai->width() / 2 - 6;
        badge->y = ai->y - ai->height() / 2 + 18;
        badges[n] = bitmapLabel(this, std::to_string(counts[n]), 40, {255, 255, 255},
                                engine::TextAlign::Center, badge->x, badge->y);
    }

    // Made after the toFront calls, as the badges are, so that it lies above the bar it sits on.
    close_btn = newButton(this, "art/ui/generic/btn_close.png",
                          "art/ui/generic/btn_close_active.png", call(&ArmoryScreen::onBack));
    close_btn->x = 0.35 * W;
    close_btn->y = bottomBar->y;
}

// Publishes a snapshot, so it has to be called again after each change to the tab or the wallet. A
// category missing from the record is given as an empty owned list and a null equipped item.
void ArmoryScreen::describe() {
    json owned = json::object(), equipped = json::object();
    for (const char* category : kArmoryTabs) {
        const json* unlock = player_data::object(*player, "unlock");
        const json* list = unlock ? player_data::list(*unlock, category) : nullptr;
        owned[category] = list ? *list : json::array();
        const json* equip = player_data::object(*player, "equip");
        auto key = equip ? player_data::text(*equip, category) : std::nullopt;
        equipped[category] = key ? json(*key) : json(nullptr);
    }
    json badgeCounts = json::object();
    // The number is read back from the label's text, so a badge must hold plain digits: std::stoi
    // throws on text that doesn't start with a number.
    for (size_t n = 0; n < badges.size(); ++n)
        if (badges[n]) badgeCounts[kArmoryTabs[n]] = std::stoi(labelText(badges[n]));
    open_screens::describe("armory",
                           {{"tab", kArmoryTabs[curPanel - 1]},
                            {"wallet", prev_money},
                            {"stars", player_data::number(*player, "totalStars").value_or(0)},
                            {"badges", badgeCounts},
                            {"owned", owned},
                            {"equipped", equipped}});
}

// Takes a panel number from 1 to 4 and ignores others. curPanel changes first because the three
// calls at the end all work from it.
void ArmoryScreen::onSelect(int panelIndex) {
    if (panelIndex < 1 || panelIndex > static_cast<int>(panels.size())) return;
    curPanel = panelIndex;
    engine::analytics().logEvent("ARMORY CATEGORY VIEWED " + std::to_string(panelIndex));
    updateNewItemStatus();
    updatePanel();
    describe();
}

// The current tab shows its active picture and hides its button, so it can't be pressed again
// while its list is open.
void ArmoryScreen::updatePanel() {
    for (size_t n = 0; n < panels.size(); ++n) {
        bool current = static_cast<int>(n) + 1 == curPanel;
        if (panels[n]) panels[n]->isVisible = current;
        if (panels[n] && panels[n]->activeImage) panels[n]->activeImage->isVisible = current;
        if (tabs[n]) tabs[n]->isVisible = !current;
    }
}

void ArmoryScreen::updateNewItemStatus() {
    json& record = *player;
    // The contains test comes first because operator[] on a record that can be changed would add a
    // missing key as null.
    if (!record.contains("newArmorySwag") || !record["newArmorySwag"].is_array() ||
        record["newArmorySwag"].empty())
        return;
    json& notices = record["newArmorySwag"];
    const std::string category = kArmoryTabs[curPanel - 1];
    // Goes from the back because erasing moves the later entries down. With matches at 0 and 2 of
    // three notices, erasing 2 and then 0 leaves the middle one; going forwards, the erased
    // entry's successor would be passed over.
    for (size_t i = notices.size(); i-- > 0;) {
        const json& n = notices[i];
        if (n.is_array() && !n.empty() && n[0].is_string() && n[0] == category)
            notices.erase(notices.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Saves whenever the list held something on entry, even if no notice was of this category.
    player_data::write(record);
}

// Shows the parent, if there is one, and then takes this screen down; the back key and the close
// button both end here.
void ArmoryScreen::onBack() {
    if (myParent) myParent->show();
    cleanUp();
}

// Takes only the press of the back key; its release and other keys return false and are left to
// others.
bool ArmoryScreen::key(const engine::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != "down") return false;
    onBack();
    return true;
}

// Runs each frame but redraws only when the amount differs. Describing again then also brings the
// owned and equipped items up to date.
void ArmoryScreen::enterFrame() {
    double money = moneyOf(*player);
    if (money == prev_money) return;
    prev_money = money;
    setLabel(walletText, bitmap_text::numberText(money));
    describe();
}

void ArmoryScreen::onFacebook() {
    engine::analytics().logEvent("FACEBOOK SHARE");
    engine::PopupOptions o;
    o.service = "facebook";
    o.message =
        "Quillmoor. Dragons, swords, magic, and sacrificing prisoners. Download now for free!";
    o.url = config::keyRegister("SHARE_PAGE_URL");
    // The callback captures nothing of the screen, so it can still run after the armory has
    // closed.
    engine::native().showPopup("social", o, [](const engine::PopupEvent& e) {
        engine::console("social share: " + e.action);
    });
}

// On an Apple device the popup reports its outcome and a cancelled one isn't logged. The web page
// opened elsewhere reports nothing back, so there the event is logged as soon as the address is
// opened.
void ArmoryScreen::onTwitter() {
    if (is_Apple) {
        engine::PopupOptions o;
        o.message = "#Quillmoor - Dragons, swords, and sacrificing prisoners. What's not to love?";
        o.image = (engine::files::documentsDir() / "Icon.png").string();
        o.url = config::keyRegister("SHARE_SHORT_LINK");
        engine::native().showPopup("twitter", o, [](const engine::PopupEvent& e) {
            if (e.action != "cancelled") engine::analytics().logEvent("TWEET SENT");
        });
        return;
    }
    using engine::percentEncode;
    // The hashtag's comma is written already encoded as %2C; the other values go through
    // percentEncode, since a raw & or # in them would cut the query short.
    std::string address =
        config::keyRegister("SHARE_POST_URL") + "?hashtags=Quillmoor%2C" +
        "&original_referer=" + percentEncode(config::keyRegister("SHARE_BUTTON_PAGE_URL")) +
        "&text=" +
        percentEncode("Dragons, swords, and sacrificing prisoners. What's not to love?") +
        "&tw_p=tweetbutton" + "&url=" + percentEncode(config::keyRegister("SHARE_WEB_SHORT_LINK"));
    engine::native().openUrl(address);
    engine::analytics().logEvent("TWEET SENT");
}

// The flag is set before anything else, so a second call, even one made during the first, returns
// at once. Listener ids are zeroed after removal because 0 stands for none, and removeSelf comes
// last, when nothing is left to release.
void ArmoryScreen::cleanUp() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    for (auto& p : panels)
        if (p) p->cleanUp();
    panels = {};
    for (auto& b : tabs)
        if (b) b->cleanUp();
    for (auto& b : {close_btn, facebook_btn, twitter_btn})
        if (b) b->cleanUp();
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    if (keyListener_) services_.runtime.input().removeKeyListener(keyListener_);
    frameListener_ = keyListener_ = 0;
    open_screens::closed("armory");
    removeSelf();
}

}  // namespace ui
