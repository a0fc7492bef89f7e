/*
 * Fills one table from a JSON record on the first get() and hands out references into it. A single
 * macro pass looks each constant up under its own name, and the read overload picked by the
 * field's type decides whether the value fits.
 */
#include "game/constants.h"

#include <optional>

#include "engine/log.h"
#include "game/content.h"

namespace constants {

namespace {

using json = nlohmann::json;

bool read(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}
bool read(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
bool read(const json& v, std::vector<int>& out) {
    if (!v.is_array()) return false;
    out.clear();
    for (const auto& e : v) {
        if (!e.is_number()) return false;
        out.push_back(e.get<int>());
    }
    return true;
}

Table loadTable() {
    Table t;
    const json& rec = content::load("data/constants");
#define QUILL_FIELD(kind, name)                                                \
    if (!rec.is_object() || !rec.contains(#name) || !read(rec[#name], t.name)) \
        engine::console("tuning constant " #name " is missing or of the wrong kind");
    QUILL_CONSTANTS(QUILL_FIELD)
#undef QUILL_FIELD
    return t;
}

std::optional<Table>& slot() {
    static std::optional<Table> t;
    return t;
}

}  // namespace

const Table& get() {
    if (!slot()) slot() = loadTable();
    return *slot();
}

void reload() {
    // The new values go into the same Table object, so references from get() stay valid and show
    // them. The record comes through content::load, which keeps what it has read: call
    // content::clear() first if the file has changed.
    slot() = loadTable();
}

const std::vector<int>* unlockReqs(std::string_view name) {
    const Table& t = get();
    if (name == "WEAPON_UNLOCK_REQS") return &t.WEAPON_UNLOCK_REQS;
    if (name == "RIDE_UNLOCK_REQS") return &t.RIDE_UNLOCK_REQS;
    if (name == "RUNE_UNLOCK_REQS") return &t.RUNE_UNLOCK_REQS;
    if (name == "ARMOR_UNLOCK_REQS") return &t.ARMOR_UNLOCK_REQS;
    return nullptr;
}

}  // namespace constants
