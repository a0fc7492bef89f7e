/*
 * Runs the chase and its end. movementUpdate drives the body with impulses under the cap that
 * updateSpeed sets, while generalUpdate handles the pause, following the squire sideways, the hurt
 * effect and the movement after a catch. A collision with the squire turns the head to chomp,
 * raises the world's dragonKill and listens to the attack sprite, whose events then hide the
 * squire and open the defeat panel through swallowed. Both behaviors share the Dragon state, and
 * generalInit must have built the look before the heads or the impact image are used.
 */
#include "game/behavior/dragon.h"

#include <cmath>

#include "common/utils.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "engine/sprite_descriptor.h"
#include "game/behavior/dragon_look.h"
#include "game/behavior/player.h"
#include "game/behavior/player_hud.h"
#include "game/behavior/world_of.h"
#include "game/constants.h"
#include "game/game_object.h"
#include "game/world.h"

namespace game::dragon {

namespace {

using player::PIXELS_PER_METER;

void hideSquire(GameObject& squire) {
    squire.group->isVisible = false;
}

void swallowed(GameObject& obj) {
    Dragon& d = state(obj);
    World* w = obj.game;
    auto squire = obj.player.lock();
    if (!w || !squire) return;
    auto checkpoint = w->findObject("checkpoint");
    double remaining = checkpoint ? std::abs(checkpoint->y() - squire->y()) : 0;
    if (!checkpoint) engine::console("the level has no checkpoint to measure the run against");
    engine::analytics().logEvent("DEATH BY DRAGON " + levelTag(*w),
                                 {{"distanceRemaining", remaining}});
    w->pause();
    if (const auto& make = w->services.defeatPanel) {
        d.def_panel = make();
        const auto& rt = w->services.runtime;
        if (d.def_panel && d.def_panel->view) {
            d.def_panel->view->x = rt.contentWidth() / 2;
            d.def_panel->view->y = rt.contentHeight() / 2;
        }
    } else {
        engine::console("no defeat panel to open");
    }
    // Lowering dragonKill ends the catch: generalUpdate stops moving the dragon, and the sprite's
    // next loop takes the other branch of onAttackSprite, which drops the listener and returns the
    // head to idle.
    w->dragonKill = false;
    d.chomping = false;
}

void onAttackSprite(GameObject& obj, const engine::SpriteEvent& e) {
    Dragon& d = state(obj);
    World* w = obj.game;
    if (!w) return;
    if (w->dragonKill) {
        // Several sprite events arrive during one catch; the flag lets the sound and the stopping
        // of the music be scheduled once.
        if (!d.chomping) {
            d.chomping = true;
            later(obj, 250, [](GameObject& o) {
                if (!o.soundMgr) return;
                o.soundMgr->playEffect("gameOver");
                o.soundMgr->stopMusic("bg", true);
            });
        }
        if (e.sprite && e.sprite->currentFrame() == 14) {
            if (auto squire = obj.player.lock()) hideSquire(*squire);
        } else if (std::string_view(e.phase) == "loop") {
            swallowed(obj);
        }
    } else if (std::string_view(e.phase) == "loop") {
        if (d.attackListener && d.headAttack) d.headAttack->removeEventListener(*d.attackListener);
        d.attackListener.reset();
        changeMode(obj, idle);
    }
}

void handleCollision(GameObject& obj, const PhysicsEvent& e) {
    auto squire = obj.player.lock();
    if (!squire || e.other != squire.get()) return;
    Dragon& d = state(obj);
    World* w = obj.game;
    // While smacked is set, contact only stops the squire, and the catch handler stays in place
    // for a later touch.
    if (d.smacked) {
        if (squire->body) squire->body->setLinearVelocity(0, 0);
        return;
    }
    changeMode(obj, chomp);
    listenToAttack(obj);
    // Negative is upward, in points per second: generalUpdate moves the dragon by -4.8 in a step
    // of 16 ms.
    d.move_vel_y = -300;
    if (w) w->dragonKill = true;
    // The catch happens once.
    if (d.catchHandler) obj.removeObjectEventListener("collision", *d.catchHandler);
    d.catchHandler.reset();
    player::squire(*squire).beingEaten = player::Eaten::Caught;
    squire->disableControl();
    if (squire->body) {
        squire->body->setLinearVelocity(0, 0);
        squire->body->setGravityScale(-0.5);
    }
    obj.disableControl();
    if (obj.body) obj.body->setLinearVelocity(0, 0);
    player::hudSlideOut(*squire);
    later(obj, 100, [](GameObject& o) {
        if (auto s = o.player.lock()) o.setY(s->y() + 59);
    });
}

void generalInit(GameObject& obj) {
    Dragon& d = state(obj);
    buildLook(obj, d);
    // buildLook leaves only the idle head showing, so the mode can be set directly instead of
    // through changeMode.
    d.curMode = idle;
    d.wing_dt = d.head_ani_dt = d.arm_ani_dt = d.body_ani_dt = d.head_hurt_dt = 0;
    d.catchHandler = obj.addObjectEventListener("collision", handleCollision);
}

void generalUpdate(GameObject& obj, double dt) {
    Dragon& d = state(obj);
    World* w = obj.game;
    if (!w) return;
    // The paused flag makes play run once on resuming, not on every frame.
    if (w->pause_soon >= 1) {
        if (d.headAttack) d.headAttack->pause();
        d.paused = true;
    } else if (d.paused) {
        if (d.headAttack) d.headAttack->play();
        d.paused = false;
    }
    auto squire = obj.player.lock();
    // getDistance also gives 0 when the squire is gone, so the pointer is tested as well. From 20
    // metres on the dragon neither follows sideways nor animates.
    if (squire && getDistance(obj) < 20) {
        obj.setX(squire->x() + 20);
        animate(d, dt);
    }
    if (d.curMode == hurt) {
        d.head_hurt_dt += dt;
        if (d.head_hurt_dt > 1000) {
            changeMode(obj, idle);
            d.head_hurt_dt = 0;
            d.splosion->isVisible = false;
        } else {
            // Half way through, at 500 ms, the alpha is 0.5 and the scale 2.5.
            d.splosion->alpha = 1 - d.head_hurt_dt / 1000;
            d.splosion->xScale = d.splosion->yScale = 2 + d.head_hurt_dt / 1000;
        }
    }
    if (w->dragonKill) obj.setY(obj.y() + d.move_vel_y * dt / 1000);
}

void generalCleanUp(GameObject& obj) {
    Dragon& d = state(obj);
    if (d.dragonGrp) d.dragonGrp->removeSelf();
    if (d.splosion) d.splosion->removeSelf();
    d.headAttack.reset();
    d.headAttackFactory.reset();
    if (d.catchHandler) obj.removeObjectEventListener("collision", *d.catchHandler);
    d.catchHandler.reset();
    d.attackListener.reset();
    if (d.def_panel && d.def_panel->cleanUp) {
        // The panel is taken out of the state before its cleanUp runs, so a call that comes back
        // here finds none to close twice.
        auto panel = d.def_panel;
        d.def_panel.reset();
        panel->cleanUp();
    }
    d.def_panel.reset();
}

// --- movement ---

void movementInit(GameObject& obj) {
    Dragon& d = state(obj);
    const auto& c = constants::get();
    d.lunge_cume = d.accel_cume = 0;
    if (obj.body) obj.body->setLinearVelocity(0, 0);
    d.max_accel = 3000;
    d.max_force = c.DRAGON_BASE_FORCE;
    d.base_speed = c.DRAGON_BASE_SPEED;
    d.movement_disabled = false;
    updateSpeed(obj);
}

void movementUpdate(GameObject& obj, double dt) {
    Dragon& d = state(obj);
    if (d.movement_disabled) return;
    if (obj.body) {
        double vy = obj.body->linearVelocity().y;
        if (vy * vy > d.max_speed * d.max_speed) obj.body->setLinearVelocity(0, d.max_speed);
    }
    // The force grows linearly over max_accel, 3000 ms: after 1500 ms an impulse has half of
    // max_force. An impulse comes once more than 100 ms have gathered, so with steps of 16 ms on
    // every seventh, at 112, and the excess is dropped.
    d.accel_cume = std::min(d.accel_cume + dt, d.max_accel);
    d.lunge_cume += dt;
    if (d.lunge_cume > 100) {
        if (obj.body) obj.body->applyLinearImpulse(0, d.max_force * d.accel_cume / d.max_accel);
        d.lunge_cume = 0;
    }
}

void movementEnable(GameObject& obj) {
    state(obj).movement_disabled = false;
}
void movementDisable(GameObject& obj) {
    state(obj).movement_disabled = true;
}

}  // namespace

void listenToAttack(GameObject& obj) {
    Dragon& d = state(obj);
    if (!d.headAttack || d.attackListener) return;
    // The sprite belongs to the dragon's own state, so a strong pointer in its listener could keep
    // the dragon alive.
    std::weak_ptr<GameObject> weak = obj.weak_from_this();
    d.attackListener = d.headAttack->addEventListener([weak](const engine::SpriteEvent& e) {
        auto o = weak.lock();
        if (o && !o->dead()) onAttackSprite(*o, e);
    });
}

Dragon& state(GameObject& dragon) {
    return dragon.state<Dragon>();
}

void changeMode(GameObject& obj, int mode) {
    Dragon& d = state(obj);
    if (mode < idle || mode > hurt) return;
    // Hiding before showing keeps the head visible when the mode is set to the one it already has.
    if (auto* old = head(d, d.curMode)) old->isVisible = false;
    if (auto* now = head(d, mode)) now->isVisible = true;
    d.curMode = mode;
    if (mode == chomp) {
        if (d.headAttack) {
            d.headAttack->pause();
            d.headAttack->play("Dragon_Attack_V2");
        }
        later(obj, 250, [](GameObject& o) {
            if (o.soundMgr) o.soundMgr->playEffect("gameOver");
        });
    } else if (mode == hurt && d.splosion) {
        d.splosion->isVisible = true;
        d.splosion->alpha = 1;
        d.splosion->y = 800;
        d.splosion->xScale = d.splosion->yScale = 2;
    }
}

int getDistance(GameObject& obj) {
    auto squire = obj.player.lock();
    if (!squire) return 0;
    // A hair of slack, so that a distance just set reads back whole whatever the positions'
    // rounding.
    double metres = std::abs(squire->y() - obj.y() - 20) / PIXELS_PER_METER;
    // A raw 10.4 metres floors to 10 and gives 7; below 3 metres the result is negative.
    // setDistance(10) puts the dragon at a raw 11 + 40 / PIXELS_PER_METER, which reads back as 10
    // only while that fraction is at least 2 and less than 3, so the offsets in both functions
    // must change together.
    return static_cast<int>(std::floor(metres + 1e-6)) - 3;
}

double getPixelForSetDist(GameObject& obj, double metres) {
    auto squire = obj.player.lock();
    double sy = squire ? squire->y() : 0;
    return sy + 20 + (metres + 1) * PIXELS_PER_METER;
}

void setDistance(GameObject& obj, double metres) {
    obj.setY(getPixelForSetDist(obj, metres));
}

void addDistance(GameObject& obj, double metres) {
    setDistance(obj, getDistance(obj) + metres);
}

double levelSpeedFactor(double dragonSpeed, int stage, int level, bool simulator) {
    if (simulator) return 0.01;
    // Level 1 gives 0.5, level 5 gives 0.7 and level 11 gives 1; dragonSpeed is ignored for these
    // levels.
    if (stage == 1 && level >= 1 && level <= 11) return 0.5 + (level - 1) * 0.05;
    return dragonSpeed;
}

void updateSpeed(GameObject& obj, std::optional<double> multiplier) {
    Dragon& d = state(obj);
    d.lunge_cume = d.accel_cume = 0;
    // A given multiplier is used as it stands, even 0, without levelSpeedFactor; a missing one is
    // worked out from the world, or is 1 when there is no world.
    double m = multiplier.value_or(0);
    if (!multiplier) {
        const World* w = obj.game;
        m = w ? levelSpeedFactor(w->speedMultiplier, w->cur_stage, w->cur_level,
                                 engine::device::isSimulator())
              : 1;
    }
    d.speedMultiplier = m;
    d.max_speed = d.base_speed * m;
}

void resetMovement(GameObject& obj) {
    Dragon& d = state(obj);
    // The speed cap is kept, but the next impulses start weak again while the ramp refills.
    d.accel_cume = 0;
    if (obj.body) obj.body->setLinearVelocity(0, 0);
}

const Behavior general{.init = generalInit, .update = generalUpdate, .cleanUp = generalCleanUp};

namespace {
void movementNextLevel(GameObject& obj) {
    if (obj.game) updateSpeed(obj, obj.game->speedMultiplier);
}
}  // namespace

const Behavior movement{.init = movementInit,
                        .update = movementUpdate,
                        .enable = movementEnable,
                        .disable = movementDisable,
                        .nextLevel = movementNextLevel,
                        .isControl = true};

void registerEntries(BehaviorTable& table) {
    table.add("dragon", "general", &general);
    table.add("dragon", "movement", &movement);
}

}  // namespace game::dragon
