#pragma once
// The parts that hazards and pickups spawn while a level runs: cannon barrels, bases, balls and
// their explosions, the flamethrower's fire field, magnet fields and rings, the arms and heads of
// swinging axes and magnets, crossbow bolts and barrels, cages and potions, smoke, the waterfall
// pieces and the weapon record. Each factory returns a fresh record, named by its base name and a
// running number; the counters run for the whole process (across levels and replays), and some
// modules share one counter between their factories.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace objects {

// Cannon parts: one counter per factory.
nlohmann::json newBarrel();
nlohmann::json newBase();
nlohmann::json newCannonBall();
// The explosion a cannon ball leaves. Each one has a name of its own ("cannon_animation" and a
// number), so that one explosion's removal never stops another's.
nlohmann::json newCannonAnimation();

nlohmann::json newFireField();

// Magnet field and rings: one counter shared by both.
nlohmann::json newMagField();
nlohmann::json newMagFieldRing();

// Swinging axe and magnet: one counter for arms and one for heads, per module.
nlohmann::json newAxeArm();
nlohmann::json newAxeHead();
nlohmann::json newMagArm();
nlohmann::json newMagHead();

// Crossbow bolts and barrels: one counter shared by both.
nlohmann::json newXBowArrow();
nlohmann::json newXBowBarrel();

// Pickups: one counter per factory.
nlohmann::json newBonus_Cage();
nlohmann::json newMagicRefill();

nlohmann::json newSmokeAnimation();

// Waterfall pieces: one counter shared by all four.
nlohmann::json newWaterfallTop();
nlohmann::json newWaterfallBottom();
nlohmann::json newWaterfallWave();
nlohmann::json newWaterfallBackground();

// A record carrying one behaviour of the weapons module; none (with a console line) without a key.
std::optional<nlohmann::json> newWeapon(const std::string& key);

}  // namespace objects
