/*
 * Draws the title screen and leads from it into the game and the other screens. init loads the
 * player's record into shared state first, then draws the tower from the progress found there,
 * then the buttons, whose height on the screen depends on the banner ad. Play starts the level the
 * record resumes at, after a short delay. The armory, options and level select are held by weak
 * pointers, and each opens only if no active one is there. cleanUp cancels a pending start and
 * closes whichever of them is still open.
 */
#include "ui/title_screen.h"

#include <cmath>

#include "common/ad_manager.h"
#include "common/open_screens.h"
#include "common/player_data.h"
#include "common/scene_names.h"
#include "common/shared_state.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/calendar.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/services/game_network.h"
#include "engine/services/native.h"
#include "engine/sprite.h"
#include "engine/sprite_descriptor.h"
#include "game/level/level_address.h"
#include "game/level/tower_catalogue.h"
#include "game/services.h"
#include "ui/armory_screen.h"
#include "ui/games_list.h"
#include "ui/levelSelect_screen.h"
#include "ui/options_screen.h"
#include "ui/progress_totals.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr double kW = 640, kH = 960;
constexpr double kBackgroundW = 720, kBackgroundH = 1139;
// The foot of the tower drawing, in title coordinates.
constexpr double kBaseLine = 770 - kBackgroundH / 2;
constexpr double kStageHeight = 87;
constexpr const char* kSmokeSheet = "art/ui/mainMenu/dragon_smoke_sprite_sheet";
constexpr double kPlayDelayMs = 500, kIndicatorMs = 4000, kMenuMoveMs = 200;
constexpr const char* kIconPicture = "springboard_512x512.png";
constexpr const char* kIconFile = "Icon.png";

// Expects a name that ends in a suffix of four characters: btn_play.png becomes
// btn_play_active.png.
std::string pressedLook(const std::string& img) {
    return img.substr(0, img.size() - 4) + "_active.png";
}

}  // namespace

// Smaller y is higher up. The foot of the tower is at 770 - 569.5 = 200.5, so stage 2, level 3 of
// 10 gives 200.5 - 87 - 2 * 8.7 = 96.1. A stage with no known levels puts the marker at the
// stage's foot instead of dividing by 0.
double progressMarkerY(int stage, int level, int stageLevels) {
    double perLevel = stageLevels > 0 ? kStageHeight / stageLevels : 0;
    return kBaseLine - kStageHeight * (stage - 1) - perLevel * (level - 1);
}

// An empty name means that no overlay is drawn, as on stage 1. A completed game is tested first,
// so it gets the level 5 picture whatever stage is passed.
std::string towerOverlayImage(int stage, bool gameCompleted) {
    if (gameCompleted || stage >= 5) return "art/ui/mainMenu/QM_Main Screen_lvl_5.png";
    if (stage < 2) return "";
    return "art/ui/mainMenu/QM_Main Screen_lvl_" + std::to_string(stage) + ".png";
}

// The title goes into its parent before init, because init already needs the parent: it hands
// above() to the games wall, and above() would otherwise be the stage. The position has to be set
// too, as drawTower subtracts y from content bounds. init cannot run in the constructor, since it
// calls shared_from_this.
std::shared_ptr<TitleScreen> newTitleScreen(game::Services& services,
                                            const std::optional<std::string>& mode,
                                            engine::Group* parent) {
    auto t = std::make_shared<TitleScreen>(services);
    if (parent) {
        t->x = services.runtime.contentCenterX();
        t->y = services.runtime.contentCenterY();
        parent->insert(t);
    }
    t->init(mode);
    return t;
}

// Gives the live entry in shared state, not a copy. A change is seen by whoever reads that entry
// next, but is saved only when player_data::write follows.
json& TitleScreen::record() {
    return services_.shared()["player_data"];
}

void TitleScreen::init(const std::optional<std::string>& mode) {
    screenMargin = 20, buttonGap = 10, menuIsVisible = false;
    open_screens::opened("title");
    writeIconFile();
    writeDeviceInfoFile();
    engine::analytics().logEvent("TITLE SCREEN ENTERED");
    loadRecord();
    drawTower();
    // The banner is asked for before drawControls, which reads isActive and bannerHeight to keep
    // Play clear of it.
    ads::adManager().showAd("banner");
    drawControls();
    std::weak_ptr<TitleScreen> weak = std::static_pointer_cast<TitleScreen>(shared_from_this());
    gamesWall = newGamesWall(services_, above(), gamesList(), [weak] {
        if (auto t = weak.lock(); t && t->bkwall_btn) t->bkwall_btn->isVisible = true;
    });
    if (isTallScreen(services_.runtime.actualContentHeight(), services_.runtime.pixelHeight())) {
        titleImage->y -= 90;
        vnum->y -= 90;
    }
    bool credits = mode && *mode == "credits";
    // Opening for the credits goes straight to the options, with neither the rating alert nor the
    // smoke listener. onOptions reads triggerCredits, so it is set first.
    if (credits) {
        triggerCredits = true;
        onOptions();
    } else {
        if (ratingStepped_) showRatingAlert();
        std::weak_ptr<TitleScreen> self = std::static_pointer_cast<TitleScreen>(shared_from_this());
        frameListener_ = services_.runtime.addEnterFrame([self](const engine::FrameEvent&) {
            auto t = self.lock();
            if (!t || !t->smokeSprite) return;
            if (auto* s = dynamic_cast<engine::Sprite*>(t->smokeSprite.get())) s->play();
        });
    }
    indicatorTimer_ = services_.runtime.performWithDelay(
        kIndicatorMs,
        [](const engine::TimerEvent&) { engine::native().setActivityIndicator(false); });
    countStart();
}

// Comes after loadRecord, whose record it updates, and writes the record again because
// loadRecord's own write was before the counting.
void TitleScreen::countStart() {
    auto& shared = services_.shared();
    // How much of this run's count the record already holds, so a later visit adds only the
    // starts and resumes since.
    long long counted = shared_state::wholeNumber(shared, "startCounterStored", 0);
    countDailyStart(record(), shared_state::wholeNumber(shared, "startCounter", 0), counted,
                    dateText(engine::calendar::nowSeconds()));
    shared["startCounterStored"] = counted;
    player_data::write(record());
}

void TitleScreen::writeIconFile() {
    // The icon is the springboard picture drawn alone at its own size, which is the picture
    // itself: it is written from the file when the saved one is missing or differs, so a visit
    // to the title neither encodes a PNG nor starts a GL driver for it.
    auto source = engine::files::pathFor(kIconPicture, engine::files::Base::Resource);
    auto picture = source ? engine::files::readFile(*source) : std::nullopt;
    if (!picture) {
        engine::console(std::string("title: no icon picture ") + kIconPicture);
        return;
    }
    auto target = engine::files::documentsDir() / kIconFile;
    // The sizes are compared first, so the saved icon is read only when it could be the same. A
    // missing file sets ec instead of throwing, and the code goes on to write it.
    std::error_code ec;
    if (engine::files::fs::file_size(target, ec) == picture->size() && !ec &&
        engine::files::readFile(target) == picture)
        return;
    if (!engine::files::writeFileAtomic(target, *picture))
        engine::console(std::string("title: cannot write ") + kIconFile);
}

void TitleScreen::writeDeviceInfoFile() {
    auto path = engine::files::documentsDir() / "sysInfo_data.txt";
    if (engine::files::exists(path)) return;
    json info = {{"platform", engine::device::platformName()},
                 {"model", engine::device::model()},
                 {"deviceID", engine::device::deviceId()},
                 {"architectureInfo", engine::device::architecture()}};
    engine::files::writeFileAtomic(path, info.dump());
}

void TitleScreen::loadRecord() {
    auto& shared = services_.shared();
    std::string version = utils::str(shared, "version", shared_state::kVersion);
    json rec = player_data::loadOrCreate(version);
    for (const char* volume : {"music_volume", "sfx_volume"})
        if (!player_data::number(rec, volume)) rec[volume] = 1;
    ads::adManager().enableAds();
    // These values stand when no tower is found: drawTower then skips the resume point, and Play
    // still has an address to start.
    curTowerIndex = progressStage = progressLevel = 1;
    // The title always shows the first tower.
    tower_data = level::TowerCatalogue().tower(1);
    shared["vibrate"] = player_data::flag(rec, "vibrate").value_or(true);
    shared["player_data"] = std::move(rec);
    StageTotals totals = stageTotals(record());
    // The result is kept because the alert waits until init has drawn the screen. The write comes
    // after the ladder and the totals, so whatever they change in the record is saved with it.
    ratingStepped_ = stepRatingLadder(record(), totals);
    submitStageTotals(record(), totals, isAppleDevice());
    player_data::write(record());
}

// Draws one of two scenes: in an unfinished game a marker at the current stage and level, in a
// completed one the dragon with its smoke. The marker's branch returns early, so everything below
// it is for the completed game.
void TitleScreen::drawTower() {
    background = engine::newImageRect(this, "art/backgrounds/QM_Main Screen_Bkg.jpg", kBackgroundW,
                                      kBackgroundH);
    if (tower_data) {
        ResumePoint p = resumePoint(record(), *tower_data);
        curTowerIndex = p.tower, progressStage = p.stage, progressLevel = p.level;
        gameCompleted = p.gameCompleted;
    }
    std::string overlay = towerOverlayImage(progressStage, gameCompleted);
    if (!overlay.empty()) {
        auto img = engine::newImage(this, overlay);
        img->setReferencePoint(engine::ReferencePoint::BottomRight);
        img->x = 82;
        img->y = kBaseLine + 62;
        towerImgOverlay = img;
    }
    if (!gameCompleted) {
        int levels = tower_data ? level::levelCount(*tower_data, progressStage) : 0;
        auto marker = engine::newImage(this, "art/ui/progressRt.png");
        marker->setReferencePoint(engine::ReferencePoint::CenterLeft);
        marker->x = 75;
        marker->y = progressMarkerY(progressStage, progressLevel, levels);
        progressMarker = marker;
        return;
    }
    // contentBounds are in content coordinates, and taking off the title's y turns them into the
    // title's own.
    double overlayTop = towerImgOverlay ? towerImgOverlay->contentBounds().yMin - y : kBaseLine;
    auto dragon = engine::newImage(this, "art/ui/mainMenu/QM_Main Screen_lvl_5_dragon.png");
    dragon->x = 5;
    dragon->y = overlayTop + 25;
    little_dragon = dragon;
    // The factory is a member so that it outlives the sprite made from it; cleanUp lets go of the
    // sprite first.
    smokeFactory_ = std::make_unique<engine::SpriteFactory>(kSmokeSheet);
    auto smoke = smokeFactory_->newSprite(this);
    smoke->x = dragon->x + 10;
    smoke->y = dragon->y - smoke->height() / 2;
    smoke->play("dragon_smoke");
    smokeSprite = smoke;
}

void TitleScreen::drawControls() {
    // How far the real screen reaches past the 640 by 960 layout on each side. Adding it to half
    // the width or height keeps the outer buttons by the screen's edges.
    double ox = std::abs(services_.runtime.screenOriginX()),
           oy = std::abs(services_.runtime.screenOriginY());
    auto& ads = ads::adManager();
    bool english = translations::table().language() == "en";
    auto title = engine::newImage(
        this, english ? "art/ui/mainMenu/Title.png" : "art/ui/mainMenu/Title_zh.png");
    title->y = -kH / 2 + 10 + title->height() / 2;
    titleImage = title;
    if (little_dragon) little_dragon->toFront();
    if (smokeSprite) smokeSprite->toFront();

    std::weak_ptr<TitleScreen> weak = std::static_pointer_cast<TitleScreen>(shared_from_this());
    auto call = [weak](void (TitleScreen::*fn)()) {
        return [weak, fn] {
            if (auto t = weak.lock()) ((*t).*fn)();
        };
    };
    auto button = [&](const std::string& img, void (TitleScreen::*fn)()) {
        return newButton(this, img, pressedLook(img), call(fn));
    };

    // Made before the Play button and put in the same place, so the button covers it. It shows
    // when onStartResume hides the button.
    auto loading =
        engine::newText(this, translations::text("Loading..."), 0, 0, engine::kSystemFontBold, 15);
    loading->setTextColor({255, 255, 255});
    loadingText = loading;
    start_btn = button("art/ui/generic/btn_play.png", &TitleScreen::onStartResume);
    // With oy 88 and a button 100 high, Play's middle is at 480 + 88 - 50 - 20 = 498; a banner 50
    // high lifts it to 448. The other buttons are placed from the same playY and rise with it.
    double playY = kH / 2 + oy - start_btn->height() / 2 - 20;
    if (ads.isActive) playY -= ads.bannerHeight;
    start_btn->y = loadingText->y = playY;

    // The five menu buttons lie under the More button until the menu slides out.
    const std::pair<const char*, void (TitleScreen::*)()> menu[] = {
        {"art/ui/mainMenu/btn_achievements.png", &TitleScreen::onAchievements},
        {"art/ui/mainMenu/btn_leaderboard.png", &TitleScreen::onLeaderboard},
        {"art/ui/mainMenu/btn_settings.png", &TitleScreen::onOptions},
        {"art/ui/mainMenu/rate_btn.png", &TitleScreen::onRateMe},
        {"art/ui/mainMenu/btn_brain.png", &TitleScreen::onGamesWall}};
    std::vector<std::shared_ptr<MenuButton>> items;
    for (auto& [img, fn] : menu) items.push_back(button(img, fn));
    // The indexes follow the order of menu[], and menuButtons() has to give the same order, as
    // targetY is matched to it by position.
    achievements_btn = items[0], leaderboard_btn = items[1], opt_btn = items[2];
    rateMe_btn = items[3], bkwall_btn = items[4];

    more_btn = button("art/ui/mainMenu/btn_more.png", &TitleScreen::onToggleMenu);
    more_btn_active =
        newButton(this, "art/ui/mainMenu/btn_more_active.png",
                  "art/ui/mainMenu/btn_more_active.png", call(&TitleScreen::onToggleMenu));
    more_btn_active->isVisible = false;
    double moreX = -kW / 2 - ox + more_btn->width() / 2 + 20;
    for (auto& b : {more_btn, more_btn_active}) b->x = moreX, b->y = playY;
    targetY.clear();
    for (size_t k = 0; k < items.size(); ++k) {
        items[k]->x = moreX;
        items[k]->y = playY;
        // Each place is one More button and one gap higher than the last: with playY 498, a height
        // of 80 and a gap of 10 they are 408, 318, 228, 138 and 48.
        targetY.push_back(playY - (k + 1) * (more_btn->height() + buttonGap));
        if (k >= 2) items[k]->alpha = 0;
    }

    lvl_btn = button("art/ui/mainMenu/btn_levels.png", &TitleScreen::onLevelSelect);
    arm_btn = button("art/ui/mainMenu/btn_armory.png", &TitleScreen::onArmory);
    lvl_btn->x = kW / 2 + ox - lvl_btn->width() / 2 - 20;
    lvl_btn->y = playY - start_btn->height() - 20;
    arm_btn->x = kW / 2 + ox - arm_btn->width() / 2 - 20;
    arm_btn->y = playY;

    const json* swag = player_data::list(record(), "newArmorySwag");
    if (swag && !swag->empty()) {
        auto badge = engine::newImage(this, "art/ui/Armory/icon_new.png");
        badge->x = arm_btn->x + arm_btn->width() / 2 - 18;
        badge->y = arm_btn->y - arm_btn->height() / 2 + 18;
        newItemIcon = badge;
        newAlertText = bitmapLabel(this, "!", 40, {255, 255, 255}, engine::TextAlign::Center,
                                   badge->x, badge->y);
    }

    auto version =
        engine::newText(this, utils::str(services_.shared(), "version", shared_state::kVersion), 0,
                        0, engine::kSystemFont, 12);
    version->setReferencePoint(engine::ReferencePoint::TopRight);
    version->x = title->x + title->width() / 2 - version->width();
    version->y = title->y + title->height() / 2 - 2 * version->height();
    vnum = version;
}

std::vector<std::shared_ptr<MenuButton>> TitleScreen::menuButtons() const {
    return {achievements_btn, leaderboard_btn, opt_btn, rateMe_btn, bkwall_btn};
}

std::vector<std::shared_ptr<MenuButton>> TitleScreen::allButtons() const {
    auto all = menuButtons();
    for (auto& b : {start_btn, more_btn, more_btn_active, lvl_btn, arm_btn}) all.push_back(b);
    return all;
}

void TitleScreen::hide() {
    for (auto& b : allButtons())
        if (b) b->isVisible = false;
    if (vnum) vnum->isVisible = false;
}

void TitleScreen::show() {
    for (auto& b : allButtons())
        if (b) b->isVisible = true;
    // allButtons holds both faces of the More button, so the active one is hidden again to leave
    // the closed look.
    if (more_btn_active) more_btn_active->isVisible = false;
    if (vnum) vnum->isVisible = true;
    const json* swag = player_data::list(record(), "newArmorySwag");
    if (newItemIcon && (!swag || swag->empty())) {
        newItemIcon->removeSelf();
        newAlertText->removeSelf();
        newItemIcon = newAlertText = nullptr;
    }
}

// The buttons are disabled at once but the scene changes only after kPlayDelayMs, which leaves
// time for the loading text and the indicator to appear. The callback holds the title weakly and
// cleanUp cancels the timer, so a title closed in between starts no level.
void TitleScreen::onStartResume() {
    // Once Play is pressed nothing else on the title may start or open anything.
    if (started_) return;
    started_ = true;
    for (auto& b : allButtons())
        if (b) b->disable();
    engine::native().setActivityIndicator(true);
    ads::adManager().hideAd();
    std::string where = std::to_string(curTowerIndex) + "_" + std::to_string(progressStage) + "_" +
                        std::to_string(progressLevel);
    engine::analytics().logEvent("LEVEL STARTED " + where, {{"location", "Title Screen"}});
    start_btn->isVisible = false;
    std::weak_ptr<TitleScreen> weak = std::static_pointer_cast<TitleScreen>(shared_from_this());
    playTimer_ =
        services_.runtime.performWithDelay(kPlayDelayMs, [weak](const engine::TimerEvent&) {
            if (auto t = weak.lock())
                t->onLoadGame(t->curTowerIndex, t->progressStage, t->progressLevel);
        });
}

// Both limits must be passed: a content height of 1136 with 1136 pixels is tall, one of 960 is
// not, however many pixels it has.
bool isTallScreen(double actualContentHeight, int pixelHeight) {
    return actualContentHeight > 1000 && pixelHeight > 1100;
}

void TitleScreen::onLoadGame(int tower, int stage, int level) {
    // A replay from the score panel leaves cinematicComplete in returnState. It is erased so that
    // a level started from the title does not begin with it.
    services_.shared().erase("returnState");
    services_.runtime.scenes().gotoScene(scene_names::kGame,
                                         {.effect = engine::SceneEffect::CrossFade,
                                          .time = 200,
                                          .params = level::sceneParams({tower, stage, level})});
}

// Presses are ignored while the buttons slide. All five tweens take the same time, so the end of
// the last one can free the toggle for all. Opening sends button k to targetY[k]; closing sends
// each back to the More button and fades it out.
void TitleScreen::onToggleMenu() {
    if (isTweening) return;
    isTweening = true;
    menuIsVisible = !menuIsVisible;
    more_btn->isVisible = !menuIsVisible;
    more_btn_active->isVisible = menuIsVisible;
    auto items = menuButtons();
    std::weak_ptr<TitleScreen> weak = std::static_pointer_cast<TitleScreen>(shared_from_this());
    for (size_t k = 0; k < items.size(); ++k) {
        engine::TweenOptions o{.time = kMenuMoveMs, .easing = engine::Easing::OutExpo};
        if (k + 1 == items.size())
            o.onComplete = [weak](engine::DisplayObject&) {
                if (auto t = weak.lock()) t->isTweening = false;
            };
        double y = menuIsVisible ? targetY[k] : more_btn->y;
        services_.runtime.transitionTo(
            items[k], {{engine::Prop::Y, y}, {engine::Prop::Alpha, menuIsVisible}}, o);
    }
}

void TitleScreen::notYet(const std::string& screen) {
    engine::console("title: the " + screen + " is not in the game yet");
}

void TitleScreen::onLevelSelect() {
    // A second press while the screen is active changes nothing. levelSelect is weak, so the group
    // the screen is inserted into is what keeps it alive.
    if (auto open = levelSelect.lock(); open && open->active()) return;
    hide();
    closeMenu();
    auto screen = newLevelSelectScreen(services_, record(), this);
    insert(screen);
    levelSelect = screen;
    engine::analytics().logEvent("LEVEL SELECT SCREEN ENTERED");
}
void TitleScreen::onArmory() {
    if (auto open = arm.lock(); open && open->active()) return;
    hide();
    closeMenu();
    // Inside the title's own group at its origin: the title sits at the content centre.
    makeArmory(*this);
    engine::analytics().logEvent("ARMORY SCREEN ENTERED");
}
void TitleScreen::openArmory() {
    if (auto open = arm.lock(); open && open->active()) return;
    // From the level select: above everything, at the content centre.
    auto screen = makeArmory(*above());
    screen->x = services_.runtime.contentCenterX();
    screen->y = services_.runtime.contentCenterY();
}
// The group, myParent and arm are all set before init, so anything init calls already finds them.
std::shared_ptr<ArmoryScreen> TitleScreen::makeArmory(engine::Group& into) {
    auto screen = std::make_shared<ArmoryScreen>(services_);
    into.insert(screen);
    screen->myParent = this;
    arm = screen;
    screen->init(record());
    return screen;
}
engine::Group* TitleScreen::above() {
    return parent() ? parent() : &services_.runtime.stage();
}

void TitleScreen::closeMenu() {
    if (menuIsVisible) onToggleMenu();
}

void TitleScreen::onOptions() {
    if (auto open = options.lock(); open && open->active()) return;
    hide();
    closeMenu();
    std::optional<std::string> mode;
    // The request is used up here, so the credits open once and the next visit to the options is
    // an ordinary one.
    if (triggerCredits) mode = "credits";
    triggerCredits = false;
    // Made before it is shown, so its own events (the credits') come first.
    auto screen = std::make_shared<OptionsScreen>(services_);
    screen->x = services_.runtime.contentCenterX();
    screen->y = services_.runtime.contentCenterY();
    above()->insert(screen);
    screen->myParent = this;
    options = screen;
    screen->init(record(), mode);
    engine::analytics().logEvent("OPTIONS SCREEN ENTERED");
}
void TitleScreen::onAchievements() {
    engine::analytics().logEvent("ACHIEVEMENTS VIEWED");
    engine::gameNetwork().showAchievements();
    onToggleMenu();
}
void TitleScreen::onLeaderboard() {
    engine::analytics().logEvent("LEADERBOARD VIEWED");
    if (isAppleDevice()) {
        int stage = progressStage >= 2 && progressStage <= kStages ? progressStage : 1;
        engine::gameNetwork().showLeaderboards(leaderboardFor(stage, true));
    } else {
        engine::gameNetwork().showLeaderboards();
    }
    onToggleMenu();
}
void TitleScreen::onRateMe() {
    showRatingAlert();
}

void TitleScreen::showRatingAlert() {
    std::weak_ptr<TitleScreen> weak = std::static_pointer_cast<TitleScreen>(shared_from_this());
    engine::native().showAlert(
        translations::text("Rate Quillmoor"),
        translations::text(
            "Looks like you're enjoying the game - would you like to rate Quillmoor?"),
        {translations::text("Yes"), translations::text("Not Now")},
        [weak](const engine::AlertEvent& e) {
            // Index 1 is the first label, Yes; any other answer leaves the record as it is.
            if (e.action != "clicked" || e.index != 1) return;
            if (auto t = weak.lock()) t->onRateAccepted();
        });
}

// The event is logged and app_rated saved only the first time, since an existing value is left
// alone; showRateApp is called on every Yes.
void TitleScreen::onRateAccepted() {
    closeMenu();
    if (!record().contains("app_rated") || record()["app_rated"].is_null()) {
        engine::analytics().logEvent("APP RATED");
        record()["app_rated"] = 1;
        player_data::write(record());
    }
    ads::adManager().showRateApp();
}
void TitleScreen::onGamesWall() {
    if (!gamesWall) return;
    engine::analytics().logEvent("APP WALL VIEWED");
    closeMenu();
    gamesWall->open();
}

// Goes from what could still call in, the listener and the play timer, to the buttons and the
// screens opened from here, and then removes the title. Screens put into above() are not the
// title's children, so removeSelf alone would leave them standing.
void TitleScreen::cleanUp() {
    ads::adManager().hideAd();
    if (frameListener_) services_.runtime.removeEnterFrame(frameListener_);
    frameListener_ = 0;
    services_.runtime.cancelTimer(playTimer_);
    for (auto& b : allButtons())
        if (b) b->cleanUp();
    if (loadingText) loadingText->removeSelf();
    if (gamesWall) gamesWall->cleanUp();
    gamesWall.reset();
    if (auto open = options.lock()) open->cleanUp();
    if (auto open = arm.lock()) open->cleanUp();
    if (auto open = levelSelect.lock()) open->cleanUp();
    open_screens::closed("title");
    removeSelf();
    smokeSprite = nullptr;
    smokeFactory_.reset();
}

}  // namespace ui
