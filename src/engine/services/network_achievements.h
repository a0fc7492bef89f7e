#pragma once
// What the desktop's game network holds of each achievement, as a real network holds what the
// game registered with it: a title and a one-line description, in English and in Chinese, by
// the achievement's identifier (data/game_network_achievements.json in the resource folder).
#include <string>

namespace engine {

struct AchievementText {
    std::string title, description;
};

// The achievement's title and description in the device's language (Chinese for any "zh"
// language, English otherwise). An identifier the network does not hold shows as itself, with
// no description.
AchievementText achievementText(const std::string& identifier);

}  // namespace engine
