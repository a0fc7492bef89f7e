#pragma once
// The checks a level file's object records pass before anything is built from them: every field
// the loader and the physics read has its type, and every number in the record is finite and
// within what the tower can hold. A record that fails is not built; the loader names the file,
// the object and the field on the console and goes on with the next one.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace level_check {

// The largest magnitude of any number in an object record, in content points (or degrees, or
// milliseconds): well past the tallest tower (about 400 000 points) and far inside what the
// physics' single-precision world takes.
inline constexpr double kMaxMagnitude = 1e7;
// The largest magnitude of a scale.
inline constexpr double kMaxScale = 1000;

struct Fault {
    std::string field;  // "physics.bodyType", "bhvrs[2].key"; empty for the record itself
    std::string why;    // "is not a text", "is not finite", ...
};

// What is wrong with one object record, or nothing when it may be built.
std::optional<Fault> objectFault(const nlohmann::json& rec);

// The console line for a skipped object of a level file: the object by its name, else by its
// place in the list from 1.
std::string skippedLine(const std::string& file, size_t place, const nlohmann::json& rec,
                        const Fault& fault);

// Why a level's record cannot be played at all (not an object, no list of objects), or nothing.
std::optional<std::string> levelFault(const nlohmann::json& levelRec);

// A level's tuning number (dragonSpeed, levelMultiplier): the value when it is a number from 0
// to 100, else 1 with one line naming the file and the field.
double tuning(const nlohmann::json& levelRec, const std::string& file, const char* key);

}  // namespace level_check
