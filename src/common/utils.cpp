/*
 * Copies, empties, prints and reads JSON records. The typed reads share one lookup that treats a
 * missing key, a null value and a record that is not an object alike, so each has only the value's
 * type left to check. Nothing is converted: the text "5" read as a number counts as absent.
 */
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

void clearTable(json& t) {
    if (!t.is_structured()) return;
    // The result is built aside and swapped in at the end, so nothing is removed from t while it
    // is being walked. For example {"a": 1, "b": {"c": 2}, "d": [3, [4]]} becomes {"b": {}, "d":
    // [[]]}.
    json kept = t.is_object() ? json::object() : json::array();
    for (auto it = t.begin(); it != t.end(); ++it) {
        if (!it->is_structured()) continue;
        json inner = *it;
        clearTable(inner);
        if (t.is_object())
            kept[it.key()] = std::move(inner);
        else
            kept.push_back(std::move(inner));
    }
    t = std::move(kept);
}

namespace {

void writeEntries(std::ostream& out, const json& t, int depth) {
    const std::string indent(2 * depth + 2, ' ');
    for (auto it = t.begin(); it != t.end(); ++it) {
        std::string key = t.is_object() ? it.key() + " = " : "";
        if (it->is_structured()) {
            out << indent << key << "{\n";
            writeEntries(out, *it, depth + 1);
            out << indent << "},\n";
        } else {
            // dump() gives texts in double quotes with their specials escaped.
            out << indent << key << it->dump() << ",\n";
        }
    }
}

}  // namespace

void writeDataModuleFile(std::ostream& out, const std::string& name, const json& t, int depth) {
    // A depth above 0 writes the entries alone, without the opening and closing lines. A value
    // that is neither object nor array gives an empty table at depth 0.
    if (depth == 0) out << "local " << name << " = {\n";
    if (t.is_structured()) writeEntries(out, t, depth);
    if (depth == 0) out << "};\nreturn " << name << "\n";
}

namespace {

// The value of a key that holds one (not null), found once.
const json* field(const json& rec, const char* key) {
    if (!rec.is_object()) return nullptr;
    auto it = rec.find(key);
    // The pointer leads into rec itself, so it holds only while rec is alive and unchanged.
    return it == rec.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace

bool has(const json& rec, const char* key) {
    return field(rec, key) != nullptr;
}

std::optional<double> optNum(const json& rec, const char* key) {
    const json* v = field(rec, key);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

double num(const json& rec, const char* key, double fallback) {
    return optNum(rec, key).value_or(fallback);
}

std::string str(const json& rec, const char* key, const std::string& fallback) {
    const json* v = field(rec, key);
    if (!v || !v->is_string()) return fallback;
    return v->get_ref<const std::string&>();
}

bool flag(const json& rec, const char* key, bool fallback) {
    const json* v = field(rec, key);
    if (!v || !v->is_boolean()) return fallback;
    return v->get<bool>();
}

std::string numberText(double v) {
    char buf[32];
    // Fourteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. The longest result, with
    // sign, point and exponent, is 21 characters and fits the buffer.
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

}  // namespace utils
