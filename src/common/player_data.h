#pragma once
// The saved player record: one JSON object in "player_data.txt" in the documents folder, always
// written whole. Every part that reads or writes the file goes through here.
#include <climits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace player_data {

inline constexpr const char* kFileName = "player_data.txt";
// Where a file that cannot be read back is set aside, so that it is never written over.
inline constexpr const char* kBadFileName = "player_data.txt.bad";

// The deepest nesting a record may have (the game's own record nests four levels); a file
// nested deeper is set aside like one that does not decode.
inline constexpr int kMaxDepth = 32;
// The largest value a counter (deaths and the like) holds.
inline constexpr int kMaxCounter = INT_MAX;
// The largest record file read: the game's own record is a few kilobytes, and a bigger one would
// be read and written whole at every save.
inline constexpr long kMaxBytes = 1 << 20;

// The record of a new player: build, money, progress, sfx_volume, music_volume, vibrate, equip
// and unlock, nothing else.
nlohmann::json newRecord(const std::string& build);

// A fresh copy of the saved record, or nullopt when there is none. A file that exists but
// cannot be read, is over kMaxBytes, does not decode, nests deeper than kMaxDepth, or is not a
// JSON object is renamed to "player_data.txt.bad" (an earlier one there is kept, the new one is
// numbered after it) with one console line, so that the default record written next never
// replaces what the player had. Numbers outside the int range or not finite (1e308, 1e999) are
// clamped into it (NaN reads as 0) with one console line: every reader may take them as ints.
std::optional<nlohmann::json> read();

// Replaces the file with the record (a JSON object) in one step, on the files' writer thread
// (engine::files::writeFileLater): the caller never waits for the disk, a crash during the write
// leaves the previous record whole, and a read before the write is done finds the new record.
// False when nothing will be written (not an object, no documents folder).
bool write(const nlohmann::json& record);
// Waits until the last record given to write is on disk: what the game does before it tells the
// player that something is saved, and before it is suspended or leaves a level.
void waitUntilWritten();
// Whether the last record given to write is on disk, without waiting for it.
bool isWritten();

// The saved record, or a new one (written at once) when there is none: what the title menu
// does each time it opens.
nlohmann::json loadOrCreate(const std::string& build);

// Typed reads of one field. A field that is absent or of another type reads as absent.
std::optional<double> number(const nlohmann::json& record, const std::string& field);
std::optional<bool> flag(const nlohmann::json& record, const std::string& field);
// A counter field as a whole number, clamped to 0..kMaxCounter whatever the file holds
// (2147483647, 1e300, -5, 2.5); absent when absent or not a number.
std::optional<int> counter(const nlohmann::json& record, const std::string& field);
// The counter plus one, staying at kMaxCounter once it is there (0 + 1 when absent).
int countOneMore(const nlohmann::json& record, const std::string& field);
std::optional<std::string> text(const nlohmann::json& record, const std::string& field);
// A list field (an empty JSON object also reads as an empty list); nullptr when absent or of
// another type.
const nlohmann::json* list(const nlohmann::json& record, const std::string& field);
const nlohmann::json* object(const nlohmann::json& record, const std::string& field);

}  // namespace player_data
