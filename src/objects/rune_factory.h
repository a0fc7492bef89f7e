#pragma once
// The runes' records and looks. newRune makes the record of an invisible rune controller for a
// rune key (one entry of the "runes" behaviours); the look-ups give each key its image, its greyed
// image and its colour, and a key outside the table an empty path and black. Records are named
// "rune_" and a running number that counts for the whole process.
#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>

namespace objects::rune_factory {

extern int guid;

// Without a key: one console line with the call stack, no record, and the number stays.
std::optional<nlohmann::json> newRune(const std::optional<std::string>& key);
std::string getRuneImg(const std::string& key);
std::string getRuneImgDisabled(const std::string& key);
std::array<int, 3> getRuneColor(const std::string& key);

}  // namespace objects::rune_factory
