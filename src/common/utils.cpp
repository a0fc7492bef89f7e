#include "common/utils.h"

#include <cstdio>

namespace utils {

// nlohmann's values own their children, so a copy is already deep.
json copyTable(const json& t) {
    return t;
}
json buildJsonData(const json& record) {
    return copyTable(record);
}
json readJsonData(const json& decoded) {
    return copyTable(decoded);
}

bool has(const json& rec, const char* key) {
    return rec.is_object() && rec.contains(key) && !rec[key].is_null();
}

std::optional<double> optNum(const json& rec, const char* key) {
    if (!has(rec, key) || !rec[key].is_number()) return std::nullopt;
    return rec[key].get<double>();
}

double num(const json& rec, const char* key, double fallback) {
    return optNum(rec, key).value_or(fallback);
}

std::string str(const json& rec, const char* key, const std::string& fallback) {
    if (!has(rec, key) || !rec[key].is_string()) return fallback;
    return rec[key].get<std::string>();
}

bool flag(const json& rec, const char* key, bool fallback) {
    if (!has(rec, key) || !rec[key].is_boolean()) return fallback;
    return rec[key].get<bool>();
}

std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

}  // namespace utils
