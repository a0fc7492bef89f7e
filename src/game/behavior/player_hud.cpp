/*
 * Builds the squire's on-screen display inside the world's HUD group and keeps it matched to play.
 * The build functions place the pieces from the screen's edges and record the resting x of the
 * groups that slide, which hudSlideIn later uses to bring them home. buildWeaponHolder has to come
 * before buildHud, since the progress track's foot is set from the holder's position. From then on
 * updateHud reads weapon, rune, dragon and level state each frame and turns it into visibility,
 * alpha, scale and position. Without a world or a HUD group the build functions return with
 * nothing made.
 */
#include "game/behavior/player_hud.h"
#include "game/behavior/world_of.h"

#include "game/behavior/equip.h"

#include <algorithm>
#include <cmath>

#include "common/translations.h"
#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/animator.h"
#include "game/behavior/dragon_state.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/player_rune.h"
#include "game/behavior/squire_state.h"
#include "game/constants.h"
#include "game/content.h"
#include "game/game_object.h"
#include "game/tutorials/tutorial_overlay.h"
#include "game/world.h"

namespace game::player {

namespace {

using engine::ReferencePoint;
using nlohmann::json;

constexpr const char* kFireSheet = "art/player/new_fire_sprite_sheet";
// The two left values are absolute x positions, while kOffRight is a distance added to a piece's
// x.
constexpr double kOffLeft = -200, kHintOffLeft = -300, kOffRight = 200;

// The screen's edges in content coordinates (the origin is 0 or negative when letterboxed).
struct Edges {
    double left = 0, top = 0, right = 640, bottom = 960;
};

// The absolute values widen the far edges by the letterbox margin: with an origin of -40 and a
// content width of 640, left is -40 and right is 680.
Edges edges(const engine::Runtime& rt) {
    Edges e;
    e.left = rt.screenOriginX();
    e.top = rt.screenOriginY();
    e.right = rt.contentWidth() + std::abs(e.left);
    e.bottom = rt.contentHeight() + std::abs(e.top);
    return e;
}

// An image at a given size whose named point stands at (x, y).
engine::DisplayPtr placed(engine::Group* parent, const std::string& path, double w, double h,
                          ReferencePoint rp, double x, double y) {
    auto img = engine::newImageRect(parent, path, w, h);
    // The reference point is set before the position, so that x and y place that point and not the
    // image's centre.
    img->setReferencePoint(rp);
    img->x = x;
    img->y = y;
    return img;
}

std::shared_ptr<engine::Sprite> fireSprite(engine::Group* parent) {
    auto s = animator::spriteFactory(kFireSheet).newSprite(parent);
    s->play();
    return s;
}

// A level_start_y of 0 stands for no level under way, and a set onScriptComplete for a script
// still running.
bool levelInPlay(const World* w) {
    return w && w->level_start_y != 0 && !w->onScriptComplete;
}

// The weapon holder's icon from the equipped weapon's catalogue entry.
std::string weaponIcon(const GameObject& obj) {
    // Starts from the default weapon and takes the player's equipped one only if the saved data
    // has the expected shape. A key that is not in the catalogue yields an empty string, which
    // buildWeaponHolder reports instead of drawing.
    std::string key = constants::get().DEFAULT_WEAPON;
    const json* pd = obj.game ? obj.game->player_data : nullptr;
    if (pd && pd->is_object() && pd->contains("equip") && (*pd)["equip"].is_object())
        key = utils::str((*pd)["equip"], "weapon", key);
    const json& weapons = content::load("data/game_data/weapons");
    if (weapons.is_object() && weapons.contains(key) && weapons[key].is_object())
        return utils::str(weapons[key], "icon");
    return {};
}

void tweenX(engine::Runtime& runtime, const engine::DisplayPtr& d, double x,
            std::function<void(engine::DisplayObject&)> done = {}) {
    if (!d) return;
    auto* rt = &runtime;
    // Earlier tweens on the object are cancelled first; otherwise a slide-in begun during a
    // slide-out would leave two tweens writing the same x.
    rt->tweens().cancelAll(d.get());
    rt->tweens().to(rt->now(), d, {{engine::Prop::X, x}},
                    {.time = kHudSlideMs, .onComplete = std::move(done)});
}

void pauseSprites(GameObject& obj, SquireHud& h, bool paused) {
    pauseAura(obj, paused);
    for (auto* s :
         {h.weaponIndicatorSprite.get(), h.dragonProximitySprite.get(), h.heldRuneSprite.get()}) {
        if (!s) continue;
        if (paused)
            s->pause();
        else
            s->play();
    }
}

// Marks light from swipe3 upward: 1 use shows swipe3, 2 add swipe2, and 3 or more show all three.
// The last count is remembered so that unchanged frames do nothing.
void showMarks(SquireHud& h, int uses) {
    if (uses == h.uses_shown) return;
    if (h.swipe1) h.swipe1->isVisible = uses >= 3;
    if (h.swipe2) h.swipe2->isVisible = uses >= 2;
    if (h.swipe3) h.swipe3->isVisible = uses >= 1;
    h.uses_shown = uses;
}

void fadeHeldRune(SquireHud& h, Squire& s, double dt) {
    if (h.rune_fadeOut) {
        // The sprite fades twice as fast as the image: at 250 ms they stand at 0.5 and 0.75, and
        // at 500 ms at 0 and 0.5. The first call after 500 ms swaps in the inactive holder.
        // rune_fade_dt is not reset here, so whoever sets rune_fadeOut must also zero it.
        if (h.rune_fade_dt <= 500) {
            h.rune_fade_dt += dt;
            if (h.heldRuneImg) h.heldRuneImg->alpha = std::max(1 - h.rune_fade_dt * 0.001, 0.0);
            if (h.heldRuneSprite)
                h.heldRuneSprite->alpha = std::max(1 - h.rune_fade_dt * 0.002, 0.0);
        } else {
            h.rune_fadeOut = false;
            if (h.runep_ui_active) h.runep_ui_active->isVisible = false;
            if (h.runep_ui_inactive) h.runep_ui_inactive->isVisible = true;
        }
    }
    // A one-time request, cleared as it is served. It undoes what the fade left behind, namely the
    // lowered alphas and the inactive holder, and marks the rune ready again.
    if (h.rune_restore) {
        h.rune_restore = false;
        s.rune_ready = true;
        if (h.heldRuneImg) h.heldRuneImg->alpha = 1;
        if (h.heldRuneSprite) h.heldRuneSprite->alpha = 1;
        if (h.runep_ui_active) h.runep_ui_active->isVisible = true;
        if (h.runep_ui_inactive) h.runep_ui_inactive->isVisible = false;
    }
}

void proximityFlame(GameObject& obj, SquireHud& h) {
    auto dragon = obj.dragon.lock();
    if (!h.dragonProximitySprite || !dragon || !dragon->body) return;
    double cap = dragon::state(*dragon).max_speed;
    if (!(cap < 0)) return;  // a stunned or caged dragon keeps its flame as it was
    double vy = dragon->body->linearVelocity().y;
    // Squaring drops the sign and keeps the flame dark at lower speeds. At 70% of the cap r is
    // 0.49 and the flame is hidden; at 80% r is 0.64 and alpha is 0.42; above about 89% it is
    // fully shown.
    double r = vy * vy / (cap * cap);
    h.dragonProximitySprite->alpha = r < 0.5 ? 0 : r > 0.8 ? 1 : 3 * (r - 0.5);
}

void progressMarkers(GameObject& obj, SquireHud& h) {
    World* w = obj.game;
    auto dragon = obj.dragon.lock();
    auto checkpoint = w ? w->findObject("checkpoint") : nullptr;
    std::initializer_list<engine::DisplayObject*> markers = {
        h.playerIcon.get(), h.dragonIcon.get(), h.dragonHurtIcon.get(), h.playerTrack.get(),
        h.dragonTrack.get()};
    // Outside play, or with either end of the comparison missing, the markers are hidden and both
    // bars shrink to a sliver, so no old progress shows when they return.
    if (!levelInPlay(w) || !dragon || !checkpoint) {
        for (auto* m : markers)
            if (m) m->isVisible = false;
        if (h.playerTrack) h.playerTrack->yScale = 0.01;
        if (h.dragonTrack) h.dragonTrack->yScale = 0.01;
        return;
    }
    double length = std::abs(w->level_start_y - checkpoint->y());
    // A level without length would divide by zero below, so the markers keep their last state.
    if (length <= 0) return;
    // With the start at y 5000 and the checkpoint at 1000 the length is 4000, so a squire at 4000
    // has done 0.25. Passing the checkpoint stays at 1, while standing below the start gives a
    // negative share.
    double fs = std::min((w->level_start_y - obj.y()) / length, 1.0);
    double fd = std::min((w->level_start_y - dragon->y()) / length, 1.0);
    if (fs > 0) h.playerTrack->yScale = fs;
    // A dragon still behind the start line has a share of 0 or less, which must not become the
    // scale, so its bar stays a sliver.
    h.dragonTrack->yScale = fd > 0 ? fd : 0.01;
    h.playerTrack->isVisible = h.dragonTrack->isVisible = true;
    double bottom = h.trackBottom, T = h.trackHeight;
    // y shrinks upward: with the foot at 700 and a height of 600, a share of 0.25 puts the icon at
    // 550. The min keeps a negative share from pushing it below the track's foot.
    h.playerIcon->y = std::min(bottom - T * fs, bottom);
    h.playerIcon->isVisible = true;
    h.dragonIcon->y = h.dragonHurtIcon->y = std::min(bottom - T * fd, bottom);
    h.dragonProximitySprite->x = h.dragonIcon->x + 50;
    h.dragonProximitySprite->y = h.dragonIcon->y + 16;
    // Both dragon icons are moved together above, so swapping them on a hit causes no jump.
    bool hurt = dragon::state(*dragon).curMode == dragon::hurt;
    h.dragonHurtIcon->isVisible = hurt;
    h.dragonIcon->isVisible = !hurt;
}

}  // namespace

SquireHud& hud(GameObject& obj) {
    return obj.state<SquireHud>();
}

void buildWeaponIndicator(GameObject& obj) {
    World* w = obj.game;
    if (!w || !w->gameHUD) return;
    SquireHud& h = hud(obj);
    Edges e = edges(w->services.runtime);
    h.weaponIndicatorSprite = fireSprite(w->gameHUD.get());
    h.weaponIndicatorSprite->xScale = h.weaponIndicatorSprite->yScale = 1.5;
    // Starts transparent; updateHud fades it in once a swipe is under way.
    h.weaponIndicatorSprite->alpha = 0;
    h.weaponIndicatorSprite->x = e.left + 108;
    h.weaponIndicatorSprite->y = e.bottom - 130;
}

void buildWeaponHolder(GameObject& obj) {
    World* w = obj.game;
    if (!w || !w->gameHUD) return;
    SquireHud& h = hud(obj);
    Edges e = edges(w->services.runtime);
    h.weapon_ui = engine::newGroup(w->gameHUD.get());
    // 83.5 and 81.5 are half of the holder's 167 by 163, so the centred image sits flush in the
    // bottom-left corner. The x is also kept as the slide-in target.
    h.weapon_ui->x = h.weapon_ui_slideInX = e.left + 83.5;
    h.weapon_ui->y = e.bottom - 81.5;
    auto* g = h.weapon_ui.get();
    h.weapon_ui_bg = engine::newImageRect(g, "art/ui/weapon_holder_empty.png", 167, 163);
    // The holder's edges measured from its centre, which is the group's origin; the marks and the
    // icon are placed against them.
    double l = -167 / 2.0, t = -163 / 2.0, r = 167 / 2.0, b = 163 / 2.0;
    h.swipe3 = placed(g, "art/ui/swipe3.png", 30, 80, ReferencePoint::BottomRight, r, b);
    h.swipe2 = placed(g, "art/ui/swipe2.png", 90, 75, ReferencePoint::TopLeft, l + 78, t + 16);
    h.swipe1 = placed(g, "art/ui/swipe1.png", 90, 35, ReferencePoint::TopLeft, l, t);
    for (auto* m : {h.swipe1.get(), h.swipe2.get(), h.swipe3.get()}) m->isVisible = false;
    // Must agree with the marks just hidden, since showMarks skips its work when the count equals
    // this value.
    h.uses_shown = 0;
    if (std::string icon = weaponIcon(obj); !icon.empty())
        h.weaponIcon = placed(g, icon, 128, 128, ReferencePoint::BottomLeft, l, b);
    else
        engine::console("no icon for the equipped weapon");
    // The listener holds the squire weakly, so the display group does not keep him alive. A touch
    // that begins on the holder is reported as handled even if he is dead or gone; other phases
    // are not.
    std::weak_ptr<GameObject> self = obj.weak_from_this();
    h.weapon_ui->addTouchListener([self](const engine::TouchEvent& ev) {
        if (ev.phase != engine::TouchPhase::Began) return false;
        if (auto o = self.lock(); o && !o->dead()) equip::startSwipe(*o);
        return true;
    });
}

void buildHud(GameObject& obj) {
    World* w = obj.game;
    if (!w || !w->gameHUD) return;
    SquireHud& h = hud(obj);
    Edges e = edges(w->services.runtime);
    // Any language other than "en" gets the _zh banners.
    bool english = translations::table().language() == "en";

    // Progress: the track rises from the go banner to just under the end banner.
    h.progress_ui = engine::newGroup(w->gameHUD.get());
    h.progress_ui_slideInX = h.progress_ui->x = 0;
    auto* p = h.progress_ui.get();
    double endBottom = e.top + 58;
    h.endFlag = placed(p, english ? "art/ui/end_banner.png" : "art/ui/end_banner_zh.png", 91, 48,
                       ReferencePoint::BottomLeft, e.left, endBottom);
    // The foot is set 50 above the holder, or 300 above the bottom edge if no holder was built.
    double goTop = h.weapon_ui ? h.weapon_ui->y - h.weapon_ui->height() - 50 : e.bottom - 300;
    h.goFlag = placed(p, english ? "art/ui/go_banner.png" : "art/ui/go_banner_zh.png", 56, 44,
                      ReferencePoint::TopLeft, e.left, goTop);
    h.trackBottom = goTop;
    // The track reaches 10 units past the end banner's lower edge. With top 0, bottom 960 and no
    // holder, the foot is at 660, the banner ends at 58 and the height is 660 - 48 = 612.
    h.trackHeight = goTop - (endBottom - 10);
    double T = h.trackHeight;
    h.progressTrack = std::make_shared<engine::RectObject>(10, T);
    p->insert(h.progressTrack);
    h.progressTrack->setFillColor(engine::Color::rgb(177, 180, 181));
    h.progressTrack->strokeWidth = 2;
    h.progressTrack->setStrokeColor(engine::Color::rgb(84, 86, 87));
    h.progressTrack->setReferencePoint(ReferencePoint::BottomLeft);
    h.progressTrack->x = e.left - 4;
    h.progressTrack->y = goTop;
    // The bar is made at full track height with its reference point at the foot, so yScale is
    // directly the share of the level covered and it grows upward.
    auto bar = [&](engine::Color c) {
        auto r = std::make_shared<engine::RectObject>(8, T);
        p->insert(r);
        r->setFillColor(c);
        r->setReferencePoint(ReferencePoint::BottomLeft);
        r->x = e.left;
        r->y = goTop;
        r->yScale = 0.01;
        r->isVisible = false;
        return r;
    };
    h.playerTrack = bar(engine::Color::rgb(102, 255, 204));
    h.playerIcon =
        placed(p, "art/ui/squire_icon.png", 51, 44, ReferencePoint::CenterLeft, e.left, goTop);
    h.dragonTrack = bar(engine::Color::rgb(103, 1, 1));
    h.dragonProximitySprite = fireSprite(p);
    h.dragonProximitySprite->setReferencePoint(ReferencePoint::CenterLeft);
    h.dragonProximitySprite->rotation = 135;
    h.dragonProximitySprite->xScale = h.dragonProximitySprite->yScale = 0.4;
    h.dragonProximitySprite->alpha = 0;
    h.dragonIcon =
        placed(p, "art/ui/dragon_icon.png", 64, 56, ReferencePoint::CenterLeft, e.left, goTop);
    h.dragonHurtIcon =
        placed(p, "art/ui/dragon_hurt_icon.png", 64, 56, ReferencePoint::CenterLeft, e.left, goTop);
    for (auto* m : {h.playerIcon.get(), h.dragonIcon.get(), h.dragonHurtIcon.get()})
        m->isVisible = false;
    // The markers start at the track's foot, over the start banner: the banner stays readable.
    h.goFlag->toFront();

    h.weaponHintGroup = engine::newGroup(w->gameHUD.get());
    h.weaponHintGroup_slideInX = h.weaponHintGroup->x = 0;
    h.weaponHintGroup->isVisible = false;
    h.weaponHint = tutorials::newWeaponUseHint();
    h.weaponHint->init(w, &obj, *h.weaponHintGroup);

    h.runep_ui = engine::newGroup(w->gameHUD.get());
    // Half of the holder's 151 by 197, so it sits flush in the bottom-right corner.
    h.runep_ui->x = h.runep_ui_slideInX = e.right - 75.5;
    h.runep_ui->y = e.bottom - 98.5;
    h.runep_ui_inactive =
        engine::newImageRect(h.runep_ui.get(), "art/ui/rune_holder_inactive.png", 151, 197);
    h.runep_ui_active =
        engine::newImageRect(h.runep_ui.get(), "art/ui/rune_holder_active.png", 151, 197);
    h.runep_ui_active->isVisible = false;
    h.runep_ui->toFront();
    holdEquippedRune(obj);
    std::weak_ptr<GameObject> self = obj.weak_from_this();
    h.runep_ui->addTouchListener([self](const engine::TouchEvent& ev) {
        auto o = self.lock();
        return o && pickup_handleTouch(*o, ev);
    });

    ui_lib::ButtonOptions opts;
    opts.img = opts.down_img = "art/ui/pause_btn.png";
    opts.width = opts.height = 68;
    // The world is captured as a plain pointer, so the button must not outlive it; the button is
    // placed in that world's own HUD group.
    opts.onBegin = [w](const std::any&, const engine::TouchEvent&) {
        if (w->requestPause) w->requestPause();
    };
    h.pauseBtn = ui_lib::newButton(opts);
    w->gameHUD->insert(h.pauseBtn);
    h.pauseBtn->x = h.pauseBtn_slideInX = e.right - 44;
    h.pauseBtn->y = e.top + 44;
}

void updateHud(GameObject& obj, double dt) {
    SquireHud& h = hud(obj);
    World* w = obj.game;
    const equip::WeaponState& s = equip::weaponState(obj);
    // The sprites are paused or resumed only when the pause state flips; the rest of the update
    // goes on during a pause.
    if (w && w->pause_soon >= 1) {
        if (!h.spritesPaused) pauseSprites(obj, h, true);
        h.spritesPaused = true;
    } else if (h.spritesPaused) {
        pauseSprites(obj, h, false);
        h.spritesPaused = false;
    }
    if (h.weaponHintGroup) {
        h.weaponHintGroup->isVisible = s.swipe_fire && w && w->showHints;
        if (h.weaponHintGroup->isVisible && h.weaponHint) h.weaponHint->update(dt);
    }
    // Steps are per frame, not per dt: full brightness takes about 20 frames and fading out about
    // 10.
    if (auto& f = h.weaponIndicatorSprite)
        f->alpha = s.swipe_fire ? std::min(f->alpha + 0.05, 1.0) : std::max(f->alpha - 0.1, 0.0);
    proximityFlame(obj, h);
    fadeHeldRune(h, squire(obj), dt);
    showMarks(h, std::max(0, s.uses));
    progressMarkers(obj, h);
}

void hudSlideOut(GameObject& obj) {
    SquireHud& h = hud(obj);
    // The flame belongs to the HUD group itself and not to the holder's group, so it would stay
    // behind while the holder slides; it is hidden at once instead.
    if (h.weaponIndicatorSprite) h.weaponIndicatorSprite->isVisible = false;
    tweenX(runtimeOf(obj), h.progress_ui, kOffLeft);
    tweenX(runtimeOf(obj), h.weapon_ui, kOffLeft);
    tweenX(runtimeOf(obj), h.weaponHintGroup, kHintOffLeft);
    if (h.runep_ui) tweenX(runtimeOf(obj), h.runep_ui, h.runep_ui->x + kOffRight);
    if (h.pauseBtn) tweenX(runtimeOf(obj), h.pauseBtn, h.pauseBtn->x + kOffRight);
    // The mana bar is the HUD's too: it leaves with the rune holder beside it.
    if (auto& bar = squire(obj).wind_mana_bar)
        tweenX(runtimeOf(obj), bar, squire(obj).wind_mana_bar_slideInX + kOffRight);
}

// Sets the off-screen positions without a tween, ready for hudSlideIn. On a screen whose right
// edge is 640 the rune holder goes from 564.5 to 764.5, which leaves its left edge at 689. The
// mana bar is tested because manaInit builds it, not buildHud.
void hudPlaceOut(GameObject& obj) {
    SquireHud& h = hud(obj);
    if (h.weaponIndicatorSprite) h.weaponIndicatorSprite->isVisible = false;
    if (h.progress_ui) h.progress_ui->x = kOffLeft;
    if (h.weapon_ui) h.weapon_ui->x = kOffLeft;
    if (h.weaponHintGroup) h.weaponHintGroup->x = kHintOffLeft;
    if (h.runep_ui) h.runep_ui->x += kOffRight;
    if (h.pauseBtn) h.pauseBtn->x += kOffRight;
    if (auto& bar = squire(obj).wind_mana_bar)
        bar->x = squire(obj).wind_mana_bar_slideInX + kOffRight;
    if (h.dragonTrack) h.dragonTrack->yScale = 0;
}

void hudSlideIn(GameObject& obj) {
    SquireHud& h = hud(obj);
    tweenX(runtimeOf(obj), h.progress_ui, h.progress_ui_slideInX);
    tweenX(runtimeOf(obj), h.runep_ui, h.runep_ui_slideInX);
    tweenX(runtimeOf(obj), h.weaponHintGroup, h.weaponHintGroup_slideInX);
    // The flame reappears only when the holder has arrived. It is held weakly because the callback
    // runs later, when the sprite may be gone.
    std::weak_ptr<engine::Sprite> flame = h.weaponIndicatorSprite;
    tweenX(runtimeOf(obj), h.weapon_ui, h.weapon_ui_slideInX, [flame](engine::DisplayObject&) {
        if (auto f = flame.lock()) f->isVisible = true;
    });
    tweenX(runtimeOf(obj), h.pauseBtn, h.pauseBtn_slideInX);
    if (auto& bar = squire(obj).wind_mana_bar)
        tweenX(runtimeOf(obj), bar, squire(obj).wind_mana_bar_slideInX);
}

void cleanUpHud(GameObject& obj) {
    SquireHud& h = hud(obj);
    // The pause button, the hint group and the weapon flame go with the world's HUD group.
    for (auto* g : {h.weapon_ui.get(), h.progress_ui.get(), h.runep_ui.get()})
        if (g) g->removeSelf();
    // With these pointers empty a later slide passes over the groups, because tweenX ignores a
    // null object.
    h.weapon_ui.reset();
    h.progress_ui.reset();
    h.runep_ui.reset();
    if (h.weaponHint) h.weaponHint->cleanUp();
}

}  // namespace game::player
