#pragma once
// Record helpers: deep copies of JSON records and typed reads of their fields.
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace utils {

using json = nlohmann::json;

// A deep copy: the result shares nothing with the source.
json copyTable(const json& t);
// The copies made just before the saved record is encoded and just after it is decoded.
json buildJsonData(const json& record);
json readJsonData(const json& decoded);
// Empties a table in depth: an entry holding a table is cleared the same way, any other entry
// is removed (what a cleared list or record still holds is only empty tables).
void clearTable(json& t);
// Writes the table as the text of a content module named name, for the level tools:
//   local name = {
//     key = value,
//     { ... },
//   };
//   return name
// depth is 0 at the top (the opening and closing lines); entries are indented two spaces per
// level. Texts are quoted with their quotes, backslashes and control characters escaped.
void writeDataModuleFile(std::ostream& out, const std::string& name, const json& t, int depth);

// Typed reads that tolerate missing keys and records that are not objects.
bool has(const json& rec, const char* key);
double num(const json& rec, const char* key, double fallback);
std::optional<double> optNum(const json& rec, const char* key);
std::string str(const json& rec, const char* key, const std::string& fallback = "");
bool flag(const json& rec, const char* key, bool fallback);

// A number as shown in text: decimal, up to 14 significant digits (250, 0.3).
std::string numberText(double v);

}  // namespace utils
