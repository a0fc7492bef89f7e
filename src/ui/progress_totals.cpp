/*
 * Turns the saved best distances into per-stage totals and updates the record from them.
 * stageTotals only reads; its result feeds both stepRatingLadder and submitStageTotals, which
 * change the record in memory, while countDailyStart works separately on the start counter and
 * date.
 */
#include "ui/progress_totals.h"

#include <algorithm>
#include <ctime>

#include "common/player_data.h"
#include "config.h"
#include "engine/services/device.h"
#include "engine/services/game_network.h"
#include "ui/level_progress.h"

namespace ui {

using json = nlohmann::json;

namespace {

constexpr int kLevelsPerStage = 20;
// The stage 1 total above which the player is first asked to rate the game.
constexpr int kFirstRatingTotal = 1500;
// The step also indexes totals, so this limit must not exceed kStages: the highest step tested is
// 4, the last element.
constexpr int kLastRatingStep = 5;

const char* const kAppleBoards[kStages] = {"dungeonleaderboard", "royalhallleaderboard",
                                           "librarytotalscore", "greenhouseleaderboard",
                                           "observatoryleaderboard"};

int bestScore(const json& record, int stage, int level) {
    const json* p = levelProgress(record, 1, stage, level);
    if (!p) return 0;
    auto best = player_data::number(*p, "bestScore");
    return best ? static_cast<int>(*best) : 0;
}

std::string pointsField(int stage) {
    return "stage" + std::to_string(stage) + "points";
}

}  // namespace

StageTotals stageTotals(const json& record) {
    StageTotals totals{};
    for (int s = 1; s <= kStages; ++s)
        for (int i = 1; i <= kLevelsPerStage; ++i)
            totals[s - 1] += bestScore(record, s, s == 1 ? i + 1 : i);
    return totals;
}

bool stepRatingLadder(json& record, const StageTotals& totals) {
    // Any value other than null ends the ladder, even false.
    if (record.contains("app_rated") && !record["app_rated"].is_null()) return false;
    int step = player_data::counter(record, "app_rate_request").value_or(0);
    if (step >= kLastRatingStep) return false;
    // Step 0 needs a stage 1 total above 1500; step 1 then needs any points in stage 2, and so on
    // up to step 4 and stage 5.
    bool earned = step < 1 ? totals[0] > kFirstRatingTotal : totals[step] > 0;
    if (!earned) return false;
    // A negative stored counter is treated as 0, so the next value is 1.
    record["app_rate_request"] = std::max(step, 0) + 1;
    return true;
}

bool isAppleDevice() {
    return engine::device::model().rfind("iP", 0) == 0;
}

std::string leaderboardFor(int stage, bool apple) {
    if (stage < 1 || stage > kStages) return "";
    if (apple) return kAppleBoards[stage - 1];
    return config::keyRegister("LEADERBOARD_STAGE" + std::to_string(stage));
}

void submitStageTotals(json& record, const StageTotals& totals, bool apple) {
    for (int s = 1; s <= kStages; ++s) {
        int stored = player_data::counter(record, pointsField(s)).value_or(0);
        int total = totals[s - 1];
        // The stored total is the one from the last visit, so it must be compared before the loop
        // below overwrites it.
        if (total > 0 && total > stored) {
            std::string board = leaderboardFor(s, apple);
            if (!board.empty()) engine::gameNetwork().setHighScore(board, total);
        }
    }
    for (int s = 1; s <= kStages; ++s) record[pointsField(s)] = totals[s - 1];
}

std::string dateText(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &local);
    return buf;
}

void countDailyStart(json& record, long long sharedCounter, long long& counted,
                     const std::string& today) {
    // With sharedCounter at 3 and counted at 1, fresh is 2 and counted becomes 3, so a second
    // visit without new starts adds 0.
    long long fresh = std::max(0LL, sharedCounter - counted);
    counted = std::max(counted, sharedCounter);
    auto stored = player_data::counter(record, "startCounter");
    auto last = player_data::text(record, "lastPlayed");
    long long c = fresh;
    // On the same day, 4 stored and 2 fresh give 6; on a new day the count restarts at 1, whatever
    // fresh is. Without a stored counter or date, fresh alone is used. The sum is made in long
    // long and capped afterwards, so it can't overflow an int.
    if (stored && last) c = *last == today ? *stored + fresh : 1;
    record["startCounter"] = std::min<long long>(c, player_data::kMaxCounter);
    record["lastPlayed"] = today;
}

}  // namespace ui
