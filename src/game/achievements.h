#pragma once
// Achievements: the game names each by a three-character key; the table
// (data/game_data/achievements.json) gives the game network's identifier of each. An award
// queues the key on the shared state, where the title scene and the level's end record it in the
// saved record, and asks the game network to unlock the achievement with its completion banner.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game::achievements {

// The game network's identifier of a key: the deployment's setting "achievement_" + key when
// there is one, else the table's; nothing for a key the table does not have.
std::optional<std::string> identifier(const std::string& key);

// Queues the key on the shared table and asks for the unlock, whether or not it was earned
// before. A key without an identifier is queued and gets one console line.
void award(nlohmann::json& shared, const std::string& key);

// Appends the game-network identifier of each queued achievement code to the record's
// achievementsEarned (made when missing), each identifier once, in the order earned. Codes the
// table lacks are skipped.
void foldAchievements(nlohmann::json& record, const nlohmann::json& queue,
                      const nlohmann::json& table);
// Records the shared table's queue in the shared record (or, without one, the saved file's) and
// saves it; the queue is emptied once that write has been made. The title's fold rewrites the
// record even for an empty queue (so a record without the list gains an empty one); the level's end
// saves only when there is something to record. Without a queue on the shared state an empty
// one is made and nothing is written.
enum class WhenEmpty { Skip, Rewrite };
void recordEarnedAchievements(nlohmann::json& shared, WhenEmpty whenEmpty = WhenEmpty::Skip);

}  // namespace game::achievements
