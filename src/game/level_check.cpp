#include "game/level_check.h"

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace level_check {

namespace {

using nlohmann::json;

enum class Kind { Text, Number, Flag, Table, List };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Text:
            return "a text";
        case Kind::Number:
            return "a number";
        case Kind::Flag:
            return "true or false";
        case Kind::Table:
            return "a table";
        case Kind::List:
            return "a list";
    }
    return "";
}

bool is(const json& v, Kind k) {
    switch (k) {
        case Kind::Text:
            return v.is_string();
        case Kind::Number:
            return v.is_number();
        case Kind::Flag:
            return v.is_boolean();
        case Kind::Table:
            return v.is_object();
        case Kind::List:
            return v.is_array();
    }
    return false;
}

// The fields the loader, the display and the physics read, by their path in the record.
const std::pair<const char*, Kind> kFields[] = {
    {"name", Kind::Text},
    {"img", Kind::Text},
    {"sprite", Kind::Text},
    {"default_anim", Kind::Text},
    {"class", Kind::Text},
    {"class_file", Kind::Text},
    {"mask", Kind::Text},
    {"blendMode", Kind::Text},
    {"tile_img", Kind::Text},
    {"groupID", Kind::Text},
    {"isVisible", Kind::Flag},
    {"x", Kind::Number},
    {"y", Kind::Number},
    {"start_x", Kind::Number},
    {"start_y", Kind::Number},
    {"rotation", Kind::Number},
    {"xScale", Kind::Number},
    {"yScale", Kind::Number},
    {"alpha", Kind::Number},
    {"layer", Kind::Number},
    {"scroll_factor", Kind::Number},
    {"img_w", Kind::Number},
    {"img_h", Kind::Number},
    {"bhvrs", Kind::List},
    {"shape", Kind::Table},
    {"shape.type", Kind::Text},
    {"shape.width", Kind::Number},
    {"shape.height", Kind::Number},
    {"shape.radius", Kind::Number},
    {"physics", Kind::Table},
    {"physics.bodyType", Kind::Text},
    {"physics.isSensor", Kind::Flag},
    {"physics.isFixedRotation", Kind::Flag},
    {"physics.isBullet", Kind::Flag},
    {"physics.isAwake", Kind::Flag},
    {"physics.isBodyActive", Kind::Flag},
    {"physics.gravityScale", Kind::Number},
    {"physics.linearDamping", Kind::Number},
    {"physics.angularDamping", Kind::Number},
    {"physics.body", Kind::Table},
    {"physics.body.density", Kind::Number},
    {"physics.body.friction", Kind::Number},
    {"physics.body.bounce", Kind::Number},
    {"physics.body.radius", Kind::Number},
    {"physics.body.isSensor", Kind::Flag},
    {"physics.body.filter", Kind::Table},
};

// A field's dotted path cut into its keys once, not once per record checked: a level checks
// every field of each of its records in the frame that loads it.
struct Field {
    const char* path;
    Kind kind;
    std::vector<std::string> keys;
};

const std::vector<Field>& fields() {
    static const std::vector<Field> all = [] {
        std::vector<Field> out;
        for (const auto& [path, kind] : kFields) {
            Field f{path, kind, {}};
            std::string rest = path;
            for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1))
                f.keys.push_back(rest.substr(0, dot));
            f.keys.push_back(rest);
            out.push_back(std::move(f));
        }
        return out;
    }();
    return all;
}

// The same fields as a tree of keys, for one walk over a record that has no fault: a level's
// records are mostly such, and a lookup of every field in each costs the frame that loads it.
struct FieldNode {
    std::optional<Kind> kind;
    std::unordered_map<std::string, FieldNode> children;
};

const FieldNode& fieldTree() {
    static const FieldNode root = [] {
        FieldNode r;
        for (const Field& f : fields()) {
            FieldNode* node = &r;
            for (const std::string& key : f.keys) node = &node->children[key];
            node->kind = f.kind;
        }
        return r;
    }();
    return root;
}

// Whether every field the table holds has its type, walking only the keys it holds.
bool fieldsFit(const json& table, const FieldNode& node) {
    for (auto it = table.begin(); it != table.end(); ++it) {
        auto field = node.children.find(it.key());
        if (field == node.children.end()) continue;
        if (field->second.kind && !is(*it, *field->second.kind)) return false;
        if (!field->second.children.empty() && it->is_object() && !fieldsFit(*it, field->second))
            return false;
    }
    return true;
}

// The value at the keys' path, or null when a part of the way is missing (or not a table).
const json* at(const json& rec, const std::vector<std::string>& keys) {
    const json* v = &rec;
    for (const std::string& key : keys) {
        if (!v->is_object()) return nullptr;
        auto it = v->find(key);
        if (it == v->end()) return nullptr;
        v = &*it;
    }
    return v;
}

const json* at(const json& rec, const char* key) {
    auto it = rec.find(key);
    return it == rec.end() ? nullptr : &*it;
}

// What is wrong with a single value as a number (not finite, out of bounds), or null.
const char* numberFault(const json& v) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d)) return "is not a finite number";
        if (std::abs(d) > kMaxMagnitude) return "is out of bounds";
    } else if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(kMaxMagnitude)) return "is out of bounds";
    } else if (v.is_number_integer()) {
        if (std::abs(static_cast<double>(v.get<int64_t>())) > kMaxMagnitude)
            return "is out of bounds";
    }
    return nullptr;
}

// Whether every number anywhere in the value fits, without naming the way to each: the paths
// are spelled only for a record that fails.
bool numbersFit(const json& v) {
    if (v.is_object() || v.is_array()) {
        for (const json& inner : v)
            if (!numbersFit(inner)) return false;
        return true;
    }
    return !numberFault(v);
}

// The first number anywhere in the value that is not finite or is out of bounds.
std::optional<Fault> numbersFault(const json& v, const std::string& path) {
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (auto f = numbersFault(*it, path.empty() ? it.key() : path + "." + it.key()))
                return f;
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            if (auto f = numbersFault(v[i], path + "[" + std::to_string(i) + "]")) return f;
    } else if (const char* fault = numberFault(v)) {
        return Fault{path, fault};
    }
    return std::nullopt;
}

}  // namespace

std::optional<Fault> objectFault(const json& rec) {
    if (!rec.is_object()) return Fault{"", "is not a table"};
    // The fields in their listed order, so that a record with several faults is told by the
    // first, only for a record that has one.
    if (!fieldsFit(rec, fieldTree()))
        for (const Field& f : fields()) {
            const json* v = at(rec, f.keys);
            if (v && !is(*v, f.kind))
                return Fault{f.path, std::string("is not ") + kindName(f.kind)};
        }
    if (const json* list = at(rec, "bhvrs")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& b = (*list)[i];
            std::string where = "bhvrs[" + std::to_string(i) + "]";
            if (!b.is_object()) return Fault{where, "is not a table"};
            for (const char* key : {"type", "key"})
                if (b.contains(key) && !b[key].is_string())
                    return Fault{where + "." + key, "is not a text"};
        }
    }
    if (!numbersFit(rec))
        if (auto f = numbersFault(rec, "")) return f;
    for (const char* scale : {"xScale", "yScale"})
        if (const json* v = at(rec, scale); v && std::abs(v->get<double>()) > kMaxScale)
            return Fault{scale, "is out of bounds"};
    return std::nullopt;
}

std::string skippedLine(const std::string& file, size_t place, const json& rec,
                        const Fault& fault) {
    std::string name = "number " + std::to_string(place);
    if (rec.is_object() && rec.contains("name") && rec["name"].is_string())
        name = rec["name"].get<std::string>();
    std::string field = fault.field.empty() ? "the record" : "field " + fault.field;
    return "level " + file + ": object " + name + ": " + field + " " + fault.why +
           "; the object is skipped";
}

std::optional<std::string> levelFault(const json& levelRec) {
    if (levelRec.is_null()) return "it could not be read";
    if (!levelRec.is_object()) return "it is not a table";
    auto it = levelRec.find("objects");
    if (it == levelRec.end() || !it->is_array()) return "it has no list of objects";
    return std::nullopt;
}

double tuning(const json& levelRec, const std::string& file, const char* key) {
    if (!levelRec.is_object() || !levelRec.contains(key)) return 1;
    const json& v = levelRec[key];
    if (v.is_number()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d >= 0 && d <= 100) return d;
    }
    engine::console("level " + file + ": field " + key +
                    " is not a number from 0 to 100; 1 is used");
    return 1;
}

}  // namespace level_check
