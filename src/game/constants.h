#pragma once
// The tuning table (data/constants.json): times in ms, speeds in points per second, distances in
// metres of 20 points. Read-only once loaded. Also the three collision categories that every
// body filter of the content combines.
#include <string>
#include <string_view>
#include <vector>

namespace constants {

inline constexpr int CATEGORY_PIECE = 1;
inline constexpr int CATEGORY_OBSTACLE = 2;
inline constexpr int CATEGORY_SQUIRE = 4;

// Every tuning value, by kind: NUMBER (double), TEXT (std::string), LIST (whole numbers).
#define QUILL_CONSTANTS(X)             \
    X(NUMBER, WEB_FORCE_DELAY)         \
    X(NUMBER, DIRECTIONAL_POWER)       \
    X(NUMBER, DIRECTIONAL_DURATION)    \
    X(NUMBER, DIRECTIONAL_BOOST)       \
    X(NUMBER, MAG_POWER)               \
    X(NUMBER, MAG_DURATION)            \
    X(NUMBER, FIRE_CHARGE_TIME)        \
    X(NUMBER, FIRE_FIRE_TIME)          \
    X(NUMBER, FIRE_EFFECT_TIME)        \
    X(NUMBER, CANNON_FIRE_RATE)        \
    X(NUMBER, CANNON_BALL_SPEED)       \
    X(NUMBER, CANNON_EFFECT_TIME)      \
    X(NUMBER, XBOW_FIRE_RATE)          \
    X(NUMBER, XBOW_STAGGER)            \
    X(NUMBER, XBOW_ARROW_SPEED)        \
    X(NUMBER, XBOW_EFFECT_TIME)        \
    X(NUMBER, AXE_EFFECT_TIME)         \
    X(NUMBER, BONUS_OBJ_TIME)          \
    X(NUMBER, MAGIC_REFILL_AMOUNT)     \
    X(NUMBER, HINT_LEVEL_COUNT)        \
    X(NUMBER, PLAYER_MIN_SPEED)        \
    X(NUMBER, PLAYER_MAX_SPEED)        \
    X(NUMBER, PLAYER_MAX_MANA)         \
    X(NUMBER, PLAYER_BASE_GRAVSCALE)   \
    X(NUMBER, PLAYER_WORRIED_DISTANCE) \
    X(NUMBER, PLAYER_MAX_MAGIC_SPEED)  \
    X(NUMBER, PLAYER_SWIPE_TIME)       \
    X(NUMBER, PLAYER_SWIPE_DISTANCE)   \
    X(TEXT, DEFAULT_ARMOR)             \
    X(TEXT, DEFAULT_WEAPON)            \
    X(TEXT, DEFAULT_RIDE)              \
    X(NUMBER, DEATH_LIMIT)             \
    X(NUMBER, RUNE_BB_DUR)             \
    X(NUMBER, RUNE_BB_SPEED_INCREASE)  \
    X(NUMBER, RUNE_B_DUR)              \
    X(NUMBER, RUNE_B_SPEED_INCREASE)   \
    X(NUMBER, RUNE_ACCEL_DUR)          \
    X(NUMBER, RUNE_OD_DUR)             \
    X(NUMBER, RUNE_TELEPORT_DIST)      \
    X(NUMBER, RUNE_SLOWMO_DUR)         \
    X(NUMBER, RUNE_BLAST_DIST)         \
    X(NUMBER, DRAGON_BASE_SPEED)       \
    X(NUMBER, DRAGON_BASE_FORCE)       \
    X(NUMBER, DISPLAY_MIN_WIDTH)       \
    X(NUMBER, DISPLAY_MIN_HEIGHT)      \
    X(NUMBER, WEAPON_SWIPE_DELAY)      \
    X(NUMBER, SCORE_STAR_1)            \
    X(NUMBER, SCORE_STAR_2)            \
    X(NUMBER, SCORE_STAR_3)            \
    X(LIST, WEAPON_UNLOCK_REQS)        \
    X(LIST, RIDE_UNLOCK_REQS)          \
    X(LIST, RUNE_UNLOCK_REQS)          \
    X(LIST, ARMOR_UNLOCK_REQS)         \
    X(NUMBER, WEAPON_MAX_RANGE)        \
    X(NUMBER, WEAPON_MAX_USES)         \
    X(NUMBER, WEAPON_MAX_STUN)         \
    X(NUMBER, WEAPON_MAX_KNOCK)        \
    X(NUMBER, WEAPON_MAX_BLAST)        \
    X(NUMBER, ARMORY_COST_MULTIPLIER)  \
    X(NUMBER, RIDE_MAX_SPEED)          \
    X(NUMBER, RIDE_MAX_ACCEL)          \
    X(NUMBER, RIDE_MAX_RUNE)           \
    X(NUMBER, RUNE_MAX_DURATION)       \
    X(NUMBER, ARMOR_MAX_SPEED)         \
    X(NUMBER, ARMOR_MAX_BOUNCE)        \
    X(NUMBER, ARMOR_MAX_REGEN)         \
    X(NUMBER, TIER_1_COUNT)            \
    X(NUMBER, TIER_2_COUNT)            \
    X(NUMBER, TIER_3_COUNT)            \
    X(NUMBER, NUM_OF_RUNES)            \
    X(NUMBER, FACEBOOK_REWARD)         \
    X(NUMBER, TWITTER_REWARD)          \
    X(NUMBER, STAGE_1_CAGES)           \
    X(NUMBER, STAGE_2_CAGES)           \
    X(NUMBER, STAGE_3_CAGES)           \
    X(NUMBER, STAGE_4_CAGES)           \
    X(NUMBER, STAGE_5_CAGES)

struct Table {
#define QUILL_NUMBER double
#define QUILL_TEXT std::string
#define QUILL_LIST std::vector<int>
#define QUILL_FIELD(kind, name) QUILL_##kind name{};
    QUILL_CONSTANTS(QUILL_FIELD)
#undef QUILL_FIELD
#undef QUILL_NUMBER
#undef QUILL_TEXT
#undef QUILL_LIST
};

// The table, loaded on first use. A missing or mistyped entry keeps its zero value and gets one
// console line.
const Table& get();

// The unlock ladders by the name the armory builds ("WEAPON_UNLOCK_REQS" and so on); nothing
// for any other name.
const std::vector<int>* unlockReqs(std::string_view name);

// Loads the table again (tests that change the resource folder).
void reload();

}  // namespace constants
