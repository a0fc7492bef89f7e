/*
 * Turns the squire's arrival at the checkpoint into a scored, saved and displayed result, then
 * hands the world on. The barrier half loads debris hidden, with its kick stored in PieceState, so
 * that burst only has to reveal and push it. The band half works on one SensorState: preparePanel
 * fills nextDisplay while the band is armed, beginLevelEnd scores the run and takes that panel,
 * and cp_state then moves from PLAYER_FLOAT through SHOW_SCORES to FINISHED, one function for
 * each. Within SHOW_SCORES a second string, state, with its clock cume runs the panel's fades.
 */
#include "game/level/level_end.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/player_data.h"
#include "common/random.h"
#include "common/utils.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "game/achievements.h"
#include "game/behavior.h"
#include "game/behavior/bodies.h"
#include "game/behavior/controls.h"
#include "game/behavior/dragon.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/player_rig.h"
#include "game/behavior/scripts.h"
#include "game/behavior/world_of.h"
#include "game/engine_physics.h"
#include "game/game_object.h"
#include "game/scoring.h"
#include "game/services.h"
#include "game/world.h"
#include "objects/checkpoint.h"

namespace game::sensors {

namespace {

// --- the barrier's debris ---

void applyForce(GameObject& obj, double fx, double fy) {
    if (auto* b = bodyOf(obj)) b->applyForce(fx, fy);
}

// The field, the record's copy and the draw order change together, so code that reads either layer
// value sees the same one.
void toLayer99(GameObject& obj) {
    obj.layer = 99;
    obj.data["layer"] = 99;
    obj.group->toFront();
}

// A debris object at a piece's place, hidden until the burst, with the kick it will get.
void addDebris(World& w, CheckpointState& cp, const GameObject& piece, json rec, double forceX,
               double forceY, std::optional<double> rotation, std::optional<double> delay,
               bool topLayer = true) {
    // A record that brings its own place keeps it, as the shards do with both coordinates and the
    // coins with x; the others start at the piece.
    if (!utils::has(rec, "start_x")) rec["start_x"] = piece.x();
    if (!utils::has(rec, "start_y")) rec["start_y"] = piece.y();
    rec["isVisible"] = false;
    if (rotation) rec["rotation"] = *rotation;
    if (topLayer) rec["layer"] = 99;
    if (delay) rec["disappear_delay"] = *delay;
    auto obj = w.dynamicLoadObject(rec);
    if (!obj) return;
    // The kick is only stored here; burst applies it once the body is dynamic. A record that loads
    // no object leaves no entry in childObjects.
    auto& ps = obj->state<PieceState>();
    ps.forceX = forceX;
    ps.forceY = forceY;
    cp.childObjects.push_back(obj);
}

// The kick of a coin particle, and the particle itself near x.
void addCoin(World& w, CheckpointState& cp, const GameObject& piece) {
    json rec = objects::newCoinParticle();
    rec["start_x"] = piece.x() + rnd::between(-50, 50);
    // Draws of 0 and 30 give sideways kicks of -0.005 and 0.005, draws of 0 and 15 vertical ones
    // of -0.005 and 0, so a coin is never kicked towards positive y.
    double fx = (rnd::between(0, 30) - 15) / 3000.0, fy = (rnd::between(0, 15) - 15) / 3000.0;
    addDebris(w, cp, piece, rec, fx, fy, rnd::between(0, 180), rnd::between(800, 1700));
}

// --- the band's timeline ---

void setVelocity(GameObject& obj, double vx, double vy) {
    if (obj.body) obj.body->setLinearVelocity(vx, vy);
}

std::string lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Works on a copy, so removals from currentRunes leave its iterators valid. Only a controller's
// first behaviour is asked to cancel; a controller without behaviours, or whose first one has no
// cancel, is passed over.
void cancelRunes(World& w) {
    // A cancel takes its controller out of the list, so the list is walked from its end.
    auto runes = w.currentRunes;
    for (auto it = runes.rbegin(); it != runes.rend(); ++it) {
        auto& controller = **it;
        if (controller.bhvrs.empty()) continue;
        if (const Behavior* e = entryFor(controller.bhvrs.front()); e && e->cancel)
            e->cancel(controller);
    }
}

// Progress, unlock notice, coins and the save.
void scoreRun(World& w, SensorState& s, GameObject& squire, GameObject& dragonObj,
              std::optional<std::pair<std::string, int>>& unlock) {
    s.cp_dragon = dragonObj.shared_from_this();
    dragonObj.disableControl();
    dragonObj.running_script = true;
    setVelocity(dragonObj, 0, 0);
    json scratch = json::object();
    // Without a usable saved record the run is scored against an empty one, so the panel still
    // gets its figures.
    json& record = w.player_data && w.player_data->is_object() ? *w.player_data : scratch;
    // Must be read before recordProgress changes the record: the unlock notice compares the star
    // totals from either side of that call.
    int before = scoring::starTotal(record);
    // A distance never counts below 0: the wallet and the best score stay positive.
    s.cp_dist_val = std::max(dragon::getDistance(dragonObj), 0);
    json cages = json::array();
    for (const auto& c : player::squire(squire).cage_get) cages.push_back(c);
    s.net_gain = scoring::recordProgress(record, w.cur_tower, w.cur_stage, w.cur_level,
                                         s.cp_dist_val, cages);
    if (w.cur_tower == 1 && w.cur_stage == 5 && w.cur_level == 20 && cages.empty())
        achievements::award(w.services.shared(), "R07");
    int after = scoring::starTotal(record);
    if (auto notice = scoring::unlockNotice(before, after)) {
        json& swag = record["newArmorySwag"];
        // A missing key reads as null here and becomes an empty list. The entry pushed below holds
        // the category in lower case, while the panel's copy in unlock keeps its spelling.
        if (!swag.is_array()) swag = json::array();
        swag.push_back(json::array({lower(notice->category), notice->tier}));
        unlock = std::pair{notice->category, notice->tier};
    }
    // A missing or non-numeric balance counts as 0; with 120 in the wallet and 30 coins earned,
    // money becomes 150. The save follows last so that progress, unlock and coins are written
    // together.
    double base =
        record.contains("money") && record["money"].is_number() ? record["money"].get<double>() : 0;
    s.coins = scoring::coinsEarned(s.cp_dist_val, s.net_gain, w.levelMultiplier);
    record["money"] = base + s.coins;
    w.savePlayerData();
}

// The panel built ahead when it was built for this level, a new one otherwise.
std::shared_ptr<ScorePanel> takeScorePanel(const World& w, SensorState& s) {
    // A panel prepared for another stage or level is cleaned up and replaced. The one taken over
    // may be only partly built, since preparePanel can be interrupted by the squire's arrival.
    if (s.nextDisplay && s.nextDisplayFor == std::pair{w.cur_stage, w.cur_level}) {
        auto panel = std::move(s.nextDisplay);
        s.nextDisplayBuilt = false;
        return panel;
    }
    dropNextPanel(s);
    const auto& make = w.services.scorePanel;
    return make ? make() : nullptr;
}

// A share of the run's figures, or all that are left.
void fillPanel(const engine::Runtime& rt, SensorState& s, bool all) {
    // One call runs one share, or loops to the last when all is set. A panel without a fillStep
    // counts as filled at once, and later calls return here.
    if (s.scoreDisplayFilled || !s.scoreDisplay) return;
    auto& step = s.scoreDisplay->fillStep;
    do {
        s.scoreDisplayFilled = !step || !step(s.summary);
    } while (all && !s.scoreDisplayFilled);
    if (!s.scoreDisplayFilled) return;
    // Placing waits for the last share because width and height are set only then. A panel 600
    // wide around a centre of 400 gets x = 100.
    if (auto& view = s.scoreDisplay->view) {
        double cx = rt.contentCenterX(), cy = rt.contentCenterY();
        // Centred on the content area.
        view->x = cx - s.scoreDisplay->width / 2;
        view->y = cy - s.scoreDisplay->height / 2;
    }
}

// Called by floatStep as it leaves PLAYER_FLOAT, after scoreRun has already updated the record.
// The run's counters are gathered into one value, and scoring decides from it which awards are
// earned.
void endOfLevelAwards(World& w, GameObject& squire) {
    auto& sq = player::squire(squire);
    scoring::LevelEnd end;
    end.tower = w.cur_tower;
    end.stage = w.cur_stage;
    end.level = w.cur_level;
    end.mana_collected = sq.mana_collected;
    end.taps = squire.state<controls::WindState>().taps;
    end.metersFromDragon = sq.metersFromDragon;
    end.knock = w.player_data ? utils::num(*w.player_data, "knock", 0) : 0;
    end.webbed = sq.webbed;
    end.wind_mana = sq.wind_mana;
    for (const auto& key : scoring::endOfLevelAwards(end))
        achievements::award(w.services.shared(), key);
    // Into the saved record at once: a run that ends before the title would lose them.
    achievements::recordEarnedAchievements(w.services.shared());
}

}  // namespace

json scoreSummary(int distance, std::optional<int> netGain, double multiplier,
                  const std::optional<std::pair<std::string, int>>& unlock) {
    json summary = {{"distance", distance}, {"multiplier", multiplier}, {"cage", true}};
    // The net gain and the two armory keys are left out when there is no value, so a reader has to
    // test for them.
    if (netGain) summary["netGain"] = *netGain;
    if (unlock) {
        summary["armoryUnlockCategory"] = unlock->first;
        summary["armoryUnlockTier"] = unlock->second;
    }
    return summary;
}

void buildDebris(World& w, CheckpointState& cp, const GameObject& piece) {
    std::string type = utils::str(piece.data, "childType");
    if (type == "checkpointShard") {
        for (int i = 1; i <= 3; ++i) {
            json rec = objects::newCheckpointShard();
            // The three shards start at -130, 0 and +130 from the piece with sideways kicks of
            // 0.3, 0 and -0.3, so the outer two are pushed towards the middle.
            rec["start_x"] = piece.x() - 260 + 130 * i;
            rec["start_y"] = piece.y();
            addDebris(w, cp, piece, rec, 0.6 - 0.3 * i, -6.5, {}, {}, false);
        }
    } else if (type == "coinParticle") {
        int n = rnd::between(7, 15);
        for (int i = 0; i < n; ++i) addCoin(w, cp, piece);
    } else if (type == "moneybag") {
        int n = rnd::between(3, 7);
        for (int i = 0; i < n; ++i) {
            double fx = (rnd::between(0, 30) - 15) / 1000.0,
                   fy = (rnd::between(0, 15) - 15) / 1000.0;
            addDebris(w, cp, piece, objects::newMoneybag(), fx, fy, rnd::between(0, 180),
                      rnd::between(1200, 1500));
            // Coins come on top of the bags: 7 bags that each draw 3 coins load 28 objects.
            int coins = rnd::between(0, 3);
            for (int c = 0; c < coins; ++c) addCoin(w, cp, piece);
        }
    } else if (type == "brokenChain") {
        json rec = objects::newBrokenChain();
        // Carries over the piece's horizontal scale, so a mirrored piece breaks into a mirrored
        // chain.
        rec["xScale"] = double(piece.group->xScale);
        double fx = (rnd::between(0, 20) - 10) / 1000.0, fy = (rnd::between(0, 6) - 6) / 1000.0;
        addDebris(w, cp, piece, rec, fx, fy, {}, rnd::between(1200, 1500));
    } else if (type == "openChest") {
        double fx = (rnd::between(0, 20) - 10) / 1000.0, fy = (rnd::between(0, 30) - 30) / 1000.0;
        addDebris(w, cp, piece, objects::newOpenChest(), fx, fy, rnd::between(-25, 25),
                  rnd::between(1200, 1500));
    }
}

void burst(GameObject& checkpointObj) {
    World& w = worldOf(checkpointObj);
    auto& cp = checkpointObj.state<CheckpointState>();
    for (const auto& d : cp.childObjects) {
        // Debris the level took with it are left alone.
        if (d->dead()) continue;
        d->group->isVisible = true;
        // The type changes before the push because forces act only on dynamic bodies.
        bodies::setBodyType(*d, "dynamic");
        d->destroyed = true;
        const auto& ps = d->state<PieceState>();
        applyForce(*d, ps.forceX, ps.forceY);
        if (d->disappearEvent) w.addObjectEvent(d, d->disappearEvent);
    }
    for (const auto& p : cp.objects) {
        if (p->dead()) continue;
        // A piece with a childType is replaced by its debris: it vanishes, stops blocking as a
        // sensor and is queued for removal. The others stay visible, come to the front and drop
        // with a small random push.
        if (utils::has(p->data, "childType")) {
            p->group->isVisible = false;
            bodies::setSensor(*p, true);
            w.delayKillObject(p);
        } else {
            toLayer99(*p);
            bodies::setBodyType(*p, "dynamic");
            applyForce(*p, 0, (rnd::between(0, 3) - 5) / 10000.0);
        }
    }
}

// armedMs is kept, so a band that is still armed starts another panel on its next preparePanel
// call without waiting again.
void dropNextPanel(SensorState& s) {
    if (s.nextDisplay && s.nextDisplay->cleanUp) s.nextDisplay->cleanUp();
    s.nextDisplay.reset();
    s.nextDisplayBuilt = false;
}

void preparePanel(const World& w, SensorState& s, double dt) {
    constexpr double kPrepareAfterMs = 1000;
    if (s.cp_collide != 2 || s.nextDisplayBuilt) return;
    // The waiting calls only count time; building starts on the first call that finds the full
    // second already reached.
    if (s.armedMs < kPrepareAfterMs) {
        s.armedMs += dt;
        return;
    }
    if (!s.nextDisplay) {
        const auto& make = w.services.scorePanel;
        if (!make) return;
        s.nextDisplay = make();
        s.nextDisplayFor = {w.cur_stage, w.cur_level};
        // When the maker returns nothing, nextDisplayBuilt stays false and the next call asks
        // again.
        if (!s.nextDisplay) return;
    }
    // The first share is built in the same call that makes the panel. A panel without a
    // prepareStep has nothing to build ahead and is done at once.
    s.nextDisplayBuilt = !s.nextDisplay->prepareStep || !s.nextDisplay->prepareStep();
}

void beginLevelEnd(World& w, GameObject& sensor, SensorState& s, GameObject& squire) {
    player::tintGlows(squire, player::kAuraRest, engine::Color::rgb(255, 255, 255));
    if (sensor.soundMgr) sensor.soundMgr->playEffect("levelComplete");
    if (w.tut_mode) {
        w.tut_mode = w.tut_cant_boost = false;
        w.tut_state.clear();
    }
    // Leaving the armed value 2 also stops preparePanel, so no further share is built ahead once
    // the panel is taken.
    s.cp_collide = 1;

    // The speed has to be read before it is zeroed below. The two differences are the start
    // offsets that floatStep fades out: at vy0 = -300 the velocity difference is -200.
    double vy0 = squire.body ? squire.body->linearVelocity().y : 0;
    s.cp_target_x_diff = sensor.x() - squire.x();
    s.cp_target_vel_y = -100;
    s.cp_target_vel_diff = vy0 + 100;
    s.cp_target_x = sensor.x();
    s.cp_cume = 0;
    setVelocity(squire, 0, 0);
    if (squire.body) {
        // floatStep and panelStep move the squire by setting his position, so gravity and his own
        // speed must not add to it. The old scale is kept in ScriptMotion.
        squire.state<scripts::ScriptMotion>().prevGravScale = squire.body->gravityScale();
        squire.body->setGravityScale(0);
    }
    squire.disableControl();
    squire.running_script = true;

    cancelRunes(w);

    std::optional<std::pair<std::string, int>> unlock;
    auto dragonObj = sensor.dragon.lock();
    // Without a dragon nothing is scored or saved here: the distance stays as it was, net_gain is
    // not set and unlock stays empty.
    if (dragonObj) scoreRun(w, s, squire, *dragonObj, unlock);

    engine::analytics().logEvent("LEVEL COMPLETED " + levelTag(w),
                                 {{"distance", static_cast<double>(s.cp_dist_val)}});
    // Deferred instead of done in place; finishStep makes the dragon's body active again.
    later(sensor, 1, [](GameObject& o) {
        if (auto d = o.state<SensorState>().cp_dragon; d && d->body) d->body->setBodyActive(false);
    });

    if (w.gameHUD) {
        s.content = engine::newGroup(w.gameHUD.get());
        // Has to follow scoreRun, which sets the distance, the net gain and the unlock that go
        // into the summary.
        s.summary = scoreSummary(s.cp_dist_val, s.net_gain, w.levelMultiplier, unlock);
        // Hidden until it shows; the run's figures go in from the next frame on.
        s.scoreDisplay = takeScorePanel(w, s);
        s.scoreDisplayFilled = false;
        if (s.scoreDisplay && s.scoreDisplay->view) {
            s.scoreDisplay->view->isVisible = false;
            s.content->insert(s.scoreDisplay->view);
        }
    }
    s.cp_update = true;
    s.cp_state = "PLAYER_FLOAT";
    s.state = "WAIT";
    s.cume = 0;
    s.floatStarted = false;
}

void floatStep(World& w, SensorState& s, GameObject& squire, double dt) {
    if (!s.floatStarted) {
        s.floatStarted = true;
        player::hudSlideOut(squire);
    } else if (s.cp_cume > s.cp_time / 2) {
        // From halfway on, when the burst's debris have settled into their fall.
        fillPanel(w.services.runtime, s, false);
    }
    player::updatePlayerImg(squire, "stare");
    if (auto& flame = player::hud(squire).weaponIndicatorSprite) flame->isVisible = false;
    double dts = dt / 1000;
    // cp_cume and cp_time count seconds, whereas cume and armedMs count milliseconds.
    s.cp_cume += dts;
    // Eases from 1 at the start to 0 at cp_time. With the squire at x 300 and the sensor at 400,
    // the difference is 100 and x goes 300, 350 at halfway, 400; a starting speed of -300 passes
    // -200 and ends at -100.
    double e = 0.5 * std::cos(std::numbers::pi * s.cp_cume / s.cp_time) + 0.5;
    squire.setY(squire.y() + (-100 + s.cp_target_vel_diff * e) * dts);
    squire.setX(s.cp_target_x - s.cp_target_x_diff * e);
    if (s.cp_cume > s.cp_time) {
        s.cp_cume = 0;
        s.cp_state = "SHOW_SCORES";
        // The same speed the easing ends on, so the squire moves on without a jump through
        // panelStep and into finishStep.
        s.cp_vel_y = -100;
        endOfLevelAwards(w, squire);
    }
}

// Each part is tested before use and cleared after, so a second call finds nothing to do. The
// panel's own cleanUp runs while its group still exists.
void closePanel(SensorState& s) {
    if (s.scoreDisplay && s.scoreDisplay->cleanUp) s.scoreDisplay->cleanUp();
    s.scoreDisplay.reset();
    if (s.content) s.content->removeSelf();
    s.content.reset();
}

void panelStep(GameObject& sensor, SensorState& s, GameObject& squire, double dt) {
    squire.setY(squire.y() + s.cp_vel_y * dt / 1000);
    s.cume += dt;
    // Completes on the first step whatever shares the float left over, so the panel is never shown
    // with figures missing.
    fillPanel(runtimeOf(sensor), s, true);
    auto view = s.scoreDisplay ? s.scoreDisplay->view : nullptr;
    if (s.state == "WAIT") {
        if (s.cume > 1500) {
            // The panel tells the player the run is saved: it is on disk before it shows.
            player_data::waitUntilWritten();
            if (view) {
                view->alpha = 0;
                view->isVisible = true;
            }
            s.cume = 0;
            s.state = "FADEIN";
        }
    } else if (s.state == "FADEIN") {
        if (view) view->alpha = std::min(s.cume / 200, 1.0);
        if (s.cume > 200) {
            s.cume = 0;
            s.state = "FADEOUT";
            // The callback may outlive the sensor, so it holds only a weak link and ignores a dead
            // one. Setting cume to 4000 ends the hold early: the next step adds dt, passes the
            // limit and starts the fade.
            std::weak_ptr<GameObject> weak = sensor.shared_from_this();
            if (s.scoreDisplay && s.scoreDisplay->animate)
                s.scoreDisplay->animate([weak] {
                    if (auto o = weak.lock(); o && !o->dead()) o->state<SensorState>().cume = 4000;
                });
        }
    } else if (s.state == "FADEOUT") {
        if (s.cume > 4000) {
            double alpha = s.content ? s.content->alpha : 0;
            // Full opacity fades in about 200 ms; a step of 16 ms takes off 0.08. The clamp at 0
            // lets the test below end the fade, and a missing content group ends it at once.
            alpha = std::max(alpha - 0.005 * dt, 0.0);
            if (s.content) s.content->alpha = alpha;
            if (alpha <= 0) s.state = "CLEANUP";
        }
    } else if (s.state == "CLEANUP") {
        closePanel(s);
        s.state = "DONE";
        s.cp_state = "FINISHED";
    }
}

void finishStep(World& w, SensorState& s, GameObject& squire) {
    s.cp_update = false;
    // Gives the movement back to physics at the speed the panel steps used. checkPointFinish comes
    // last, when the squire and the dragon's body are ready for what follows.
    setVelocity(squire, 0, s.cp_vel_y);
    if (s.cp_dragon && s.cp_dragon->body) s.cp_dragon->body->setBodyActive(true);
    w.checkPointFinish();
}

}  // namespace game::sensors
