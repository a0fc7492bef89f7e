/*
 * Plays the cut-scene named by the shared cinematicID, then moves on to another scene. create
 * builds the animation, the bars and the SKIP control from what cutSceneFor returns, enter starts
 * the music, and a frame listener drives the animator by the time elapsed. The animation's end, a
 * touch on SKIP, or the first frame when there is nothing to play leads to handOver, which sets
 * returnState and changes scene. exit and destroy both clear up through removeAll, because the
 * timers and listeners hold a pointer to this scene.
 */
#include "scenes/cinematic_scene.h"

#include <cmath>

#include "bitmap_text/font_maker.h"
#include "common/audio_manager.h"
#include "common/translations.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/services.h"
#include "game/timeline.h"
#include "scenes/game_scene.h"
#include "scenes/title_scene.h"

namespace scenes {

namespace {

// SKIP starts to fade in 1000 ms after it is made and takes touches when the 300 ms fade ends, so
// about 1300 ms in.
constexpr double kSkipDelayMs = 1000, kSkipFadeMs = 300, kSceneFadeMs = 200;
constexpr bool kMusicFade = true;  // over 500 ms
// A page's pictures are decoded (off the main thread in a window) from a second before it shows,
// at the animation's 33 ms a frame: the next page is ready in time and the pages already turned
// are let go, so a cut-scene never holds all its pages at once.
constexpr int kPicturesAheadFrames = 30;

// The intro's parts and their images; the pop-ups and the backgrounds of its second and third
// scenes carry words and have a Chinese picture.
struct IntroPart {
    // The key in the parts map; file is the image's name without folder, "_zh" or extension. The
    // two can differ in more than the prefix, as "Scene_4_bkg" and "S_4_Bkg" do in case.
    const char* name;
    const char* file;
    bool chinese;
};
constexpr IntroPart kIntroParts[] = {
    {"Scene_1_Bkg", "S_1_Bkg", false},
    {"Scene_1_Knight", "S_1_Knight", false},
    {"Scene_1_Squire", "S_1_Squire", false},
    {"Scene_1_Foreground", "S_1_Foreground", false},
    {"Scene_2_Bkg", "S_2_Bkg", true},
    {"Scene_2_Knight", "S_2_Knight", false},
    {"Scene_2_Squire", "S_2_Squire", false},
    {"Scene_2_Shadow_Container", "S_2_Shadow_Container", false},
    {"Scene_3_Bkg", "S_3_Bkg", true},
    {"Scene_3_Gold", "S_3_Gold", false},
    {"Scene_4_bkg", "S_4_Bkg", false},
    {"Scene_4_Characters", "S_4_Characters", false},
    {"Scene_5_Characters", "S_5_Characters", false},
    {"Scene_6_bkg", "S_6_Bkg", false},
    {"Scene_6_Squire", "S_6_Squire", false},
    {"Scene_7_Bkg", "S_7_Bkg", false},
    {"Scene_7_Squire", "S_7_Squire", false},
    {"Scene_7a_Squire", "S_7a_Squire", false},
    {"Scene_8_Bkg", "S_8_Bkg", false},
    {"Dragon_Head", "DragonHead", false},
    {"Scene_8_Squire", "S_8_Squire", false},
    {"Scene_8_wind", "S_8_Wind", false},
    {"Scene_8a_Face", "S_8a_Face", false},
    {"Scene_9_Squire", "S_9_Squire", false},
};

// Part name first, then file name; they differ in case for the bottom squire. Page_Two_BKG is not
// listed because its file depends on the stage, so cutSceneFor adds it.
constexpr const char* kTransitionParts[][2] = {
    {"Divider", "Divider"},
    {"Page_One_Bottom_BKG", "Page_One_Bottom_BKG"},
    {"Page_One_bottom_Squire", "Page_One_Bottom_Squire"},
    {"Page_One_Top_Squire", "Page_One_Top_Squire"},
    {"Page_One_Top_Tower", "Page_One_Top_Tower"},
    {"Page_Two_Fire", "Page_Two_Fire"},
    {"Page_Two_Smoke", "Page_Two_Smoke"},
    {"cover", "cover"},
};

// One string serves as both part name and file name here, so an entry has to match both exactly,
// letter case included.
constexpr const char* kOutroParts[] = {
    "Divider",
    "Page_Four_Bottom_Bkg",
    "Page_Four_Bottom_sky",
    "Page_Four_Top_BKG",
    "Page_Four_Top_Knight",
    "Page_Four_Top_Knight_2",
    "Page_Four_Top_Tail",
    "Page_One_Bottom_Debris",
    "Page_One_Bottom_Fire",
    "Page_One_Bottom_Tower",
    "Page_One_Top_Dragon",
    "Page_One_Top_Squire",
    "Page_One_Top_Tower",
    "Page_Three_Bottom_Dragon",
    "Page_Three_Top_BKG",
    "Page_Three_Top_Beam",
    "Page_Three_Top_BlackHole",
    "Page_Three_Top_Squire",
    "Page_Three_Top_Tower",
    "Page_Two_Bottom_Chain",
    "Page_Two_Bottom_Dragon",
    "Page_Two_Bottom_Foot",
    "Page_Two_Top_Tower",
    "Page_two_Bottm_Bkg",
    "Page_two_Top_Smoke",
    "cover",
    "question_marks",
};
// The outro's parts with words on them.
constexpr const char* kOutroWords[] = {"Page_two_Bottom_Text", "The_End"};

// For example, "intro", "S_2_Bkg" and true give art/cinematics/intro/S_2_Bkg_zh.png.
game::PartSource image(const std::string& folder, const std::string& file, bool zh) {
    return game::PartSource::image("art/cinematics/" + folder + "/" + file + (zh ? "_zh" : "") +
                                   ".png");
}

}  // namespace

std::optional<CutScene> cutSceneFor(const std::string& id, const std::string& language) {
    // Any language other than "en" gets the Chinese pictures.
    bool zh = language != "en";
    CutScene out;
    if (id == "t1s1") {
        out.timeline = "art/cinematics/intro/intro";
        out.offset = {61, -141};
        for (const auto& p : kIntroParts)
            out.parts[p.name] = image("intro", p.file, zh && p.chinese);
        // All eleven pop-ups carry words, so they follow the language without a flag: Pop_Up_3 is
        // drawn from PopUp_3 or PopUp_3_zh.
        for (int i = 1; i <= 11; ++i) {
            std::string n = std::to_string(i);
            out.parts["Pop_Up_" + n] = image("intro", "PopUp_" + n, zh);
        }
        return out;
    }
    // The length is tested first, so id[3] exists and a longer id such as "t1s10" is refused.
    // "t1s3" passes and takes Page_Two_BKG_3 as its second page; "t1s6" falls through to the null
    // result.
    if (id.size() == 4 && id.starts_with("t1s") && id[3] >= '2' && id[3] <= '5') {
        out.timeline = "art/cinematics/transition/transition";
        for (const auto& [name, file] : kTransitionParts)
            out.parts[name] = image("transition", file, false);
        // The second page shows the stage the squire climbs into.
        out.parts["Page_Two_BKG"] =
            image("transition", std::string("Page_Two_BKG_") + id[3], false);
        return out;
    }
    if (id == "outro") {
        out.timeline = "art/cinematics/outro/outro";
        out.offset = {85, -160};
        for (const char* name : kOutroParts) out.parts[name] = image("outro", name, false);
        for (const char* name : kOutroWords) out.parts[name] = image("outro", name, zh);
        return out;
    }
    return std::nullopt;
}

void CinematicScene::create(const nlohmann::json&) {
    lastTime.reset();
    handingOver_ = false;
    audio::audioManager().loadSoundGroup("cinematic");
    frameListener_ =
        services_.runtime.addEnterFrame([this](const engine::FrameEvent&) { frame(); });
    // Read here as well as in enter, since build needs the id before the scene is entered.
    cinematicID = utils::str(services_.shared(), "cinematicID");
    build(cinematicID);
}

void CinematicScene::build(const std::string& id) {
    auto& stage = services_.runtime.stage();
    double cx = services_.runtime.contentCenterX(), cy = services_.runtime.contentCenterY();
    double w = services_.runtime.contentWidth(), h = services_.runtime.contentHeight();

    auto scene = cutSceneFor(id, translations::table().language());
    // Stays null for an unknown id or when no timeline is returned. tAni is then empty, the bars
    // and SKIP are still made, and the first frame hands over.
    const game::Timeline* timeline = scene ? game::loadTimeline(scene->timeline) : nullptr;
    if (!scene) engine::console("cut-scene \"" + id + "\" is not one the game has; going on");
    if (timeline) {
        tAni = game::animator::createHeldAhead(*timeline, scene->parts, kPicturesAheadFrames);
        stage.insert(tAni->group);
        tAni->group->x = cx + scene->offset.x;
        tAni->group->y = cy + scene->offset.y;
    }

    auto bar = [&](double left, double top, double bw, double bh) {
        auto r = engine::newRect(&stage, left, top, bw, bh);
        r->setFillColor({0, 0, 0});
        return r;
    };
    // The top bar ends at y 0 and the side bars at x 0 and x w, so they mask what the animation
    // draws beyond the content. The bottom bar starts 10 units inside it.
    top = bar(cx - 384, -100, 768, 100);
    bottom = bar(cx - 384, h - 10, 768, 100);
    left = bar(-100, cy - 568, 100, 1136);
    right = bar(w, cy - 568, 100, 1136);
    // A black sheet of 720 by 1136 centred on the content, hidden until handOver shows it.
    cover = bar(cx - 360, cy - 568, 720, 1136);
    cover->isVisible = false;

    if (tAni) {
        tAni->listener.onEnd = [this](game::Animation&) { handOver(); };
        tAni->play();
    }
    makeSkip();
}

void CinematicScene::makeSkip() {
    auto& stage = services_.runtime.stage();
    // 15 points in from the bottom-right corner of the visible screen.
    double px = services_.runtime.contentWidth() + std::abs(services_.runtime.screenOriginX()) - 15;
    double py =
        services_.runtime.contentHeight() + std::abs(services_.runtime.screenOriginY()) - 15;
    if (translations::table().language() == "en") {
        bitmap_text::TextOptions opts;
        opts.textFont = "booter_40";
        opts.textColor = {255, 255, 255};
        opts.textAlign = "right";
        auto label = engine::newGroup(&stage);
        auto text = bitmap_text::fontMaker().newText("SKIP", opts);
        label->insert(text);
        engine::Bounds b = text->contentLocalBounds();
        // Moves the text so that its bottom-right corner lies on the group's origin: with xMax 80
        // and yMax 30 it goes to -80, -30. Placing the group at px, py then puts that corner
        // there, and the doubling below grows the label up and to the left. Empty bounds leave the
        // text where it is.
        if (!b.empty) {
            text->x = -b.xMax;
            text->y = -b.yMax;
        }
        skipText = label;
    } else {
        auto text = engine::newText(&stage, "跳跃", 0, 0, "Booter-FiveFive", 30);
        text->setReferencePoint(engine::ReferencePoint::BottomRight);
        skipText = text;
    }
    skipText->xScale = skipText->yScale = 2;
    skipText->x = px;
    skipText->y = py;
    skipText->alpha = 0;

    // Doubled below to 600 by 400, this area is much larger than the label, and it is the area,
    // not the label, that gets the touch listener.
    auto area = engine::newRect(&stage, 0, 0, 300, 200);
    area->setFillColor({140, 140, 140});
    area->xScale = area->yScale = 2;
    area->x = px;
    area->y = py;
    area->alpha = 0;
    skipBtn = area;

    // SKIP wakes after a second: the label fades in and then takes touches; the area fades to
    // nearly invisible, still touchable.
    textTimer_ =
        services_.runtime.performWithDelay(kSkipDelayMs, [this](const engine::TimerEvent&) {
            // The timer has fired, so its id is cleared and removeAll has nothing left to cancel.
            textTimer_ = 0;
            engine::TweenOptions o;
            o.time = kSkipFadeMs;
            o.onComplete = [this](engine::DisplayObject&) {
                // The fade may end after removeAll has reset skipBtn, so it is checked before use.
                // The skipListener_ test keeps a second listener from being added.
                if (!skipBtn || skipBtn->removed() || skipListener_) return;
                skipListener_ = skipBtn->addTouchListener([this](const engine::TouchEvent& e) {
                    if (e.phase == engine::TouchPhase::Ended) handOver();
                    return true;
                });
            };
            services_.runtime.transitionTo(skipText, {{engine::Prop::Alpha, 1.0}}, o);
        });
    areaTimer_ =
        services_.runtime.performWithDelay(kSkipDelayMs, [this](const engine::TimerEvent&) {
            areaTimer_ = 0;
            engine::TweenOptions o;
            o.time = kSkipFadeMs;
            services_.runtime.transitionTo(skipBtn, {{engine::Prop::Alpha, 0.01}}, o);
        });
}

void CinematicScene::enter(const nlohmann::json&) {
    cinematicID = utils::str(services_.shared(), "cinematicID");
    if (!cinematicID.empty()) {
        // The music is named after the cut-scene, "bg_outro" for the outro. With an empty id
        // musicID stays empty, and exit then has no music to stop.
        musicID = "bg_" + cinematicID;
        audio::audioManager().playMusic(musicID);
    }
    // The game scene is made anew for the level that follows.
    services_.runtime.scenes().purgeScene(kGameScene);
}

void CinematicScene::frame() {
    uint64_t now = services_.runtime.now();
    if (!lastTime) {
        // The first frame only sets the starting time, so the time spent building the scene is not
        // played as animation. If the next frame comes 16 later on the same clock, the animator
        // advances by 16.
        lastTime = now;
        // With nothing to play the scene goes straight on.
        if (!tAni) handOver();
        return;
    }
    double dt = static_cast<double>(now - *lastTime);
    lastTime = now;
    game::animator::update(dt);
}

void CinematicScene::handOver() {
    // The end and SKIP may both come: the first hands over, any later one does nothing.
    if (handingOver_) return;
    handingOver_ = true;
    // Only paused, not let go: this call may come from the animation's own onEnd. removeAll drops
    // it when the scene is left.
    if (tAni) tAni->pause();
    if (cover) {
        // The cover was made before the SKIP label and area, so it has to be brought forward to
        // hide them too.
        cover->toFront();
        cover->isVisible = true;
    }
    bool outro = cinematicID == "outro";
    // Written before the scene change, so that the next scene finds it: the outro leaves
    // "endGameComplete" for the title, any other id "cinematicComplete" for the game scene.
    services_.shared()["returnState"] = outro ? "endGameComplete" : "cinematicComplete";
    services_.runtime.scenes().gotoScene(
        outro ? kTitleScene : kGameScene,
        {.effect = engine::SceneEffect::CrossFade, .time = kSceneFadeMs});
}

void CinematicScene::exit() {
    if (!musicID.empty()) audio::audioManager().stopMusic(musicID, kMusicFade);
    removeAll();
}

void CinematicScene::destroy() {
    removeAll();
}

// Runs on exit and again on destroy. Each id is zeroed and each pointer reset once used, so the
// second run finds nothing to do.
void CinematicScene::removeAll() {
    auto& r = services_.runtime;
    // The timers that wake SKIP may outlive a short cut-scene.
    if (textTimer_) r.cancelTimer(textTimer_);
    if (areaTimer_) r.cancelTimer(areaTimer_);
    if (frameListener_) r.removeEnterFrame(frameListener_);
    textTimer_ = areaTimer_ = 0;
    // With skipListener_ at 0, skippable answers false again; the listener itself sat on skipBtn,
    // which is removed below.
    frameListener_ = skipListener_ = 0;
    // The group is reached through tAni, so it leaves the stage before tAni is reset.
    if (tAni && tAni->group) tAni->group->removeSelf();
    tAni.reset();
    // The list holds the members' addresses, so reset clears the members themselves and not copies
    // of them.
    for (auto* o : {&top, &bottom, &left, &right, &cover, &skipText, &skipBtn}) {
        if (*o) (*o)->removeSelf();
        o->reset();
    }
}

void registerCinematicScene(game::Services& services) {
    // The factory keeps a reference to services, which therefore has to outlive the registration.
    services.runtime.scenes().registerScene(
        kCutScene, [&services] { return std::make_unique<CinematicScene>(services); });
}

}  // namespace scenes
