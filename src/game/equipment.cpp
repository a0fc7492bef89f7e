/*
 * Reads the four JSON catalogues on demand and keeps the entries that pass the checks as typed
 * items. catalogue and find share one cache slot per category; to fill it, read loads the record,
 * fault names the first rule an entry breaks, and itemFrom converts an entry that breaks none.
 * itemFrom depends on that order, as it takes name, icon, tier and cost without testing them.
 * References and pointers handed out point into the cache and last until clear().
 */
#include "game/equipment.h"

#include <array>
#include <cmath>

#include "common/utils.h"
#include "engine/log.h"
#include "game/content.h"
#include "game/ports.h"

namespace equipment {

namespace {

using json = nlohmann::json;

std::array<std::optional<Catalogue>, 4>& cache() {
    static std::array<std::optional<Catalogue>, 4> c;
    return c;
}

std::optional<double> stat(const json& e, const char* field) {
    return utils::optNum(e, field);
}

// Compares the number with its floor: 3 and 3.0 pass, 2.5 does not. contains comes first because
// indexing a const JSON object needs the key to be there.
bool wholeNumber(const json& e, const char* field) {
    return e.contains(field) && e[field].is_number() &&
           std::floor(e[field].get<double>()) == e[field].get<double>();
}

// Why an entry cannot be used, or empty when it can.
std::string fault(Category c, const json& e) {
    if (!e.is_object()) return "is not a record";
    for (const char* f : {"name", "icon", "type", "quality"})
        if (!e.contains(f) || !e[f].is_string()) return std::string("has no text ") + f;
    // Safe to compare only after the loop above has shown that the text fields exist; the later
    // checks build on the earlier ones in the same way.
    if (e["type"] != typeName(c)) return "is not of type " + std::string(typeName(c));
    std::string q = e["quality"];
    if (q != "low" && q != "medium" && q != "high") return "has an unknown quality " + q;
    if (!wholeNumber(e, "tier") || !wholeNumber(e, "cost")) return "has no whole tier and cost";
    // Runes start at tier 1: there is no free rune.
    if (e["tier"].get<double>() < (c == Category::Rune ? 1 : 0)) return "has too low a tier";
    // Names the first missing field, so an entry that lacks two stats is reported for one; an
    // empty answer means they are all there.
    auto needs = [&](std::initializer_list<const char*> fields) -> std::string {
        for (const char* f : fields)
            if (!stat(e, f)) return std::string("has no number ") + f;
        return {};
    };
    switch (c) {
        case Category::Weapon: {
            if (!wholeNumber(e, "uses")) return "has no whole number of uses";
            if (auto m = needs({"range"}); !m.empty()) return m;
            // Equal answers mean both are given or neither is. A weapon with a knock of 3 and no
            // stun compares true with false and passes. blast is optional and not checked.
            if (stat(e, "knock").has_value() == stat(e, "stun").has_value())
                return "must have either knock or stun";
            return {};
        }
        case Category::Ride:
            return needs({"speedAdj", "forceAdj", "effectAdj"});
        case Category::Armor:
            return needs({"speedAdj", "bounceAdj", "regenAdj"});
        case Category::Rune:
            if (!e.contains("desc") || !e["desc"].is_string()) return "has no text desc";
            return {};
    }
    return {};
}

EquipmentItem itemFrom(const std::string& key, const json& e, const game::Translator& translate) {
    EquipmentItem it;
    it.key = key;
    const std::string name = e["name"].get<std::string>();
    it.name = translate ? translate(name) : name;
    it.tier = static_cast<int>(e["tier"].get<double>());
    it.cost = static_cast<int>(e["cost"].get<double>());
    it.icon = e["icon"];
    it.type = e["type"];
    it.quality = e["quality"];
    // The stats are read whatever the item's type, so one that the entry does not give stays empty
    // instead of becoming 0.
    it.speedAdj = stat(e, "speedAdj");
    it.bounceAdj = stat(e, "bounceAdj");
    it.regenAdj = stat(e, "regenAdj");
    it.forceAdj = stat(e, "forceAdj");
    it.effectAdj = stat(e, "effectAdj");
    it.desc = utils::str(e, "desc");
    if (wholeNumber(e, "uses")) it.uses = static_cast<int>(e["uses"].get<double>());
    it.range = stat(e, "range");
    it.knock = stat(e, "knock");
    it.stun = stat(e, "stun");
    it.blast = stat(e, "blast");
    return it;
}

Catalogue read(Category c, const game::Translator& translate) {
    Catalogue cat;
    const json& rec = content::load(modulePath(c));
    if (!rec.is_object()) {
        // A null record has already had its console line from content::load, so only a record of
        // another wrong kind is reported here.
        if (!rec.is_null()) engine::console(std::string(modulePath(c)) + " is not a catalogue");
        return cat;
    }
    for (auto it = rec.begin(); it != rec.end(); ++it) {
        if (auto why = fault(c, it.value()); !why.empty()) {
            engine::console(std::string(modulePath(c)) + ": item " + it.key() + " " + why +
                            "; left out");
            continue;
        }
        cat.emplace(it.key(), itemFrom(it.key(), it.value(), translate));
    }
    return cat;
}

}  // namespace

namespace {
struct Names {
    const char *path, *type;
};
// In the order of Category.
constexpr Names kNames[] = {{"data/game_data/weapons", "weapon"},
                            {"data/game_data/ride", "ride"},
                            {"data/game_data/rune", "rune"},
                            {"data/game_data/armor", "armor"}};
}  // namespace

// The enum's number is the row: Category::Rune is 2 and picks the third one. A category added or
// moved must be added or moved in kNames and in the size of the cache array too.
const char* modulePath(Category c) {
    return kNames[static_cast<size_t>(c)].path;
}

const char* typeName(Category c) {
    return kNames[static_cast<size_t>(c)].type;
}

const Catalogue& catalogue(Category c, const game::Translator& translate) {
    auto& slot = cache()[static_cast<size_t>(c)];
    // A catalogue that came out empty fills its slot as well, so a missing file is not looked for
    // again at each call.
    if (!slot) slot = read(c, translate);
    return *slot;
}

const EquipmentItem* find(Category c, const std::string& key, const game::Translator& translate) {
    const Catalogue& cat = catalogue(c, translate);
    auto it = cat.find(key);
    return it == cat.end() ? nullptr : &it->second;
}

// Drops the converted items only. The JSON record stays with content, so the next use translates
// the names again without reading the file, unless content has let the record go.
void clear() {
    for (auto& slot : cache()) slot.reset();
}

}  // namespace equipment
