#pragma once
// What the title menu works out from the saved progress each time it opens: the five stage
// totals (best distances summed per stage), their leaderboard submissions, the rating ladder that
// asks the player to rate the game at growing milestones, and the day's start counter.
// Everything here changes only the record it is given; the title writes it.
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace ui {

inline constexpr int kStages = 5;
using StageTotals = std::array<int, kStages>;

// Sums of the saved best distances of tower 1 per stage: stage 1 over its level entries 2 to 21
// (the tutorial is left out), stages 2 to 5 over entries 1 to 20.
StageTotals stageTotals(const nlohmann::json& record);

// One step of the rating ladder (at most one per title visit): true when it stepped, which
// brings the rating prompt. Nothing once the player agreed to rate.
bool stepRatingLadder(nlohmann::json& record, const StageTotals& totals);

// The leaderboard of a stage (1 to 5): its category on Apple devices, else the deployment's
// identifier (settings "LEADERBOARD_STAGE1" to "LEADERBOARD_STAGE5").
std::string leaderboardFor(int stage, bool apple);
// Apple devices name their models "iP...".
bool isAppleDevice();

// Submits each total that grew since the last visit to its stage's board and stores all five in
// stage1points to stage5points.
void submitStageTotals(nlohmann::json& record, const StageTotals& totals, bool apple);

// The local date of a calendar time as the record keeps it: year, month and day zero-padded,
// "20250111".
std::string dateText(int64_t secondsSinceEpoch);

// Counts the day's starts into startCounter and stamps lastPlayed with today. sharedCounter is
// the program run's count of starts and resumes; counted is how much of it earlier title visits
// of this run already stored (updated here), so that nothing is added twice.
void countDailyStart(nlohmann::json& record, long long sharedCounter, long long& counted,
                     const std::string& today);

}  // namespace ui
