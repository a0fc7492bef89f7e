/*
 * Loads, checks and saves the player's record, and reads single fields from it. Reading takes a
 * write still in progress before the file on disk, then tests size, nesting, syntax and type in
 * turn; a file that fails is renamed out of the way and counts as no record. Numbers are brought
 * into the int range before the record is handed out. Writing queues the whole record and returns,
 * so a caller that needs it on disk must wait for it. The field readers work on any record in
 * memory and touch no file.
 */
#include "common/player_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"

namespace player_data {

namespace fs = std::filesystem;
using nlohmann::json;

// The items worn in "equip" are also listed in "unlock", so a new player owns what he wears. The
// empty lists are spelled json::array() because bare braces would not make an empty list.
json newRecord(const std::string& build) {
    return {
        {"build", build},
        {"money", 0},
        {"progress", json::array()},
        {"sfx_volume", 1},
        {"music_volume", 1},
        {"vibrate", true},
        {"equip", {{"weapon", "lil_knife"}, {"armor", "leather"}, {"ride", "boss_shield"}}},
        {"unlock",
         {{"weapon", {"lil_knife"}},
          {"armor", {"leather"}},
          {"ride", {"boss_shield"}},
          {"rune", json::array()}}},
    };
}

namespace {

// The first free name of "player_data.txt.bad", "player_data.txt.bad.2", ...
fs::path asideName(const fs::path& file) {
    fs::path bad = file.parent_path() / kBadFileName;
    for (int n = 2; engine::files::exists(bad); ++n) {
        bad = file.parent_path() / (std::string(kBadFileName) + "." + std::to_string(n));
    }
    return bad;
}

void setAside(const fs::path& file, const std::string& why) {
    fs::path bad = asideName(file);
    std::error_code ec;
    // Once the file is renamed, the next read finds none under the usual name and does not refuse
    // it again.
    fs::rename(file, bad, ec);
    if (ec) {
        engine::console(std::string(kFileName) + " " + why + "; it could not be set aside (" +
                        ec.message() + ")");
        return;
    }
    engine::console(std::string(kFileName) + " " + why + "; kept as " + bad.filename().string());
}

// Brings every number of the value into the int range; true when one was changed.
bool clampNumbers(json& value) {
    bool changed = false;
    if (value.is_array() || value.is_object()) {
        // The call stands before the || on purpose: the other way round, the first change would
        // stop the remaining items from being clamped.
        for (auto& item : value) changed = clampNumbers(item) || changed;
    } else if (value.is_number_float()) {
        double v = value.get<double>();
        // Tested first because NaN fails both comparisons below and would be kept.
        if (std::isnan(v)) {
            value = 0;
            changed = true;
        } else if (v > INT_MAX || v < INT_MIN) {
            // 1e308 becomes 2147483647 and -1e308 becomes -2147483648; a fraction inside the
            // range, such as 2.5, is left alone.
            value = v > 0 ? INT_MAX : INT_MIN;
            changed = true;
        }
    } else if (value.is_number_unsigned()) {
        // Unsigned values are taken before the general integer branch, which would accept them
        // too: one above the int64 range could turn negative there and be clamped to the wrong
        // end.
        if (value.get<uint64_t>() > uint64_t(INT_MAX)) {
            value = INT_MAX;
            changed = true;
        }
    } else if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        if (v > INT_MAX || v < INT_MIN) {
            value = v > 0 ? INT_MAX : INT_MIN;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

std::optional<json> read() {
    auto path = engine::files::pathFor(kFileName, engine::files::Base::Documents);
    if (!path) return std::nullopt;
    // A record still on its way to the disk is the newest one (and one the game wrote itself).
    auto raw = engine::files::pendingWrite(*path);
    if (!raw) {
        std::error_code ec;
        // Asks about the link itself, not its target, so a link whose target is gone still counts
        // as a file and is not mistaken for a new player's missing one.
        if (!fs::exists(fs::symlink_status(*path, ec))) return std::nullopt;
        // Looked at before it is read: a huge file is never taken into memory.
        auto size = fs::file_size(*path, ec);
        // A file of exactly 1048576 bytes passes. When the size cannot be had, the read below
        // decides.
        if (!ec && size > static_cast<uintmax_t>(kMaxBytes)) {
            setAside(*path, "is over " + std::to_string(kMaxBytes) + " bytes");
            return std::nullopt;
        }
        raw = engine::files::readFile(*path);
        if (!raw) {
            setAside(*path, "cannot be read");
            return std::nullopt;
        }
    }
    // A record nests a few levels; one nested deeper cannot be written back (the encoder
    // recurses), so it is refused here, where it would otherwise be read every start.
    bool tooDeep = false;
    json doc = json::parse(
        *raw,
        [&tooDeep](int depth, json::parse_event_t, json&) {
            // Once set, the flag makes the callback refuse everything that follows, so deeper
            // values are not kept.
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    raw.reset();  // the text is not needed once decoded
    // Checked before the syntax test, since refused values drop out of the result and the file
    // could be reported as invalid JSON instead.
    if (tooDeep) {
        setAside(*path, "nests deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    if (doc.is_discarded()) {
        setAside(*path, "is not valid JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        setAside(*path, "does not hold a record");
        return std::nullopt;
    }
    // Only the copy in memory changes; the file keeps its old numbers until the record is next
    // written.
    if (clampNumbers(doc))
        engine::console(std::string(kFileName) +
                        " holds numbers out of range; they are read as the nearest whole number "
                        "the game keeps");
    return doc;
}

bool write(const json& record) {
    if (!record.is_object()) return false;
    auto path = engine::files::pathFor(kFileName, engine::files::Base::Documents);
    if (!path) return false;
    // Invalid UTF-8 in a text (a name typed on the device) is replaced rather than failing.
    engine::files::writeFileLater(*path,
                                  record.dump(-1, ' ', false, json::error_handler_t::replace));
    return true;
}

void waitUntilWritten() {
    if (auto path = engine::files::pathFor(kFileName, engine::files::Base::Documents))
        engine::files::waitForWrite(*path);
}

bool isWritten() {
    auto path = engine::files::pathFor(kFileName, engine::files::Base::Documents);
    // With no documents folder nothing can be pending, so this is true.
    return !path || !engine::files::pendingWrite(*path);
}

json loadOrCreate(const std::string& build) {
    // A saved record keeps its own "build"; the argument goes only into a new one.
    if (auto saved = read()) return std::move(*saved);
    json fresh = newRecord(build);
    // The result is not looked at: when nothing can be written, the game still gets the new
    // record.
    write(fresh);
    return fresh;
}

namespace {

// The pointer leads into the record and holds only while the record lives and that field is not
// removed or replaced. list() and object() pass it on under the same terms.
const json* field(const json& record, const std::string& name) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(name);
    return it == record.end() ? nullptr : &*it;
}

}  // namespace

std::optional<double> number(const json& record, const std::string& name) {
    const json* v = field(record, name);
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<int> counter(const json& record, const std::string& name) {
    auto v = number(record, name);
    if (!v || std::isnan(*v)) return std::nullopt;
    // Rounded down and clamped while still a double, because casting one outside the int range is
    // undefined: 2.5 gives 2, -5 gives 0 and 1e300 gives 2147483647. NaN is turned away above, as
    // clamp would let it through.
    return static_cast<int>(std::clamp(std::floor(*v), 0.0, double(kMaxCounter)));
}

int countOneMore(const json& record, const std::string& name) {
    int n = counter(record, name).value_or(0);
    // Compared before adding, since 2147483647 + 1 would overflow an int.
    return n < kMaxCounter ? n + 1 : n;
}

std::optional<bool> flag(const json& record, const std::string& name) {
    const json* v = field(record, name);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> text(const json& record, const std::string& name) {
    const json* v = field(record, name);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

const json* list(const json& record, const std::string& name) {
    // Static, so that the pointer returned for an empty object stays valid after the call.
    static const json kEmpty = json::array();
    const json* v = field(record, name);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    if (v->is_object() && v->empty()) return &kEmpty;
    return nullptr;
}

const json* object(const json& record, const std::string& name) {
    const json* v = field(record, name);
    return v && v->is_object() ? v : nullptr;
}

}  // namespace player_data
