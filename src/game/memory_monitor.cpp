/*
 * Measures the texture memory each watched creation adds and keeps a record of it, echoed to the
 * console and to a CSV profile. The engine's hooks drive it: a creation is measured, named,
 * stored, printed and written, and a removal clears the reference in its record. The report then
 * lists the records that still hold one. All of this shares a single state that exists from
 * install to uninstall.
 */
#include "game/memory_monitor.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

#include "common/csv.h"
#include "common/utils.h"
#include "engine/display.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/remote_image.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "game/world.h"

namespace mtm {

namespace {

// Fixed when the monitor loads: tracking on, console lines on, object references off.
constexpr bool kTracking = true;
constexpr bool kPrinting = true;
constexpr bool kPrintRefs = false;

struct State {
    engine::Runtime* rt = nullptr;
    const game::World* world = nullptr;
    std::vector<uint64_t> creationHooks;
    uint64_t removalHook = 0, remoteHook = 0;
    std::vector<Record> records;
    std::vector<RemoteImage> remote;
    int textCount = 0;
    engine::files::AppendFile profile;
};

// Null means the monitor is not installed. The hooks use it without a test, so it must exist
// before they are added and outlast them.
std::unique_ptr<State>& state() {
    static std::unique_ptr<State> s;
    return s;
}

std::string refText(const void* ref) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", ref);
    return buf;
}

void printLine(char marker, const Record& r) {
    if (!kPrinting) return;
    std::string line(1, marker);
    line += ' ';
    if (kPrintRefs) line += refText(r.texRef);
    line += ' ' + formatNumber(r.memUsed) + ' ' + r.texName;
    engine::console(line);
}

// Scene, size in KB, name, then where in the tower the game scene is.
void writeRow(State& s, const Record& r) {
    // A creation that added nothing gets no row, though its record and console line remain.
    if (r.memUsed <= 0) return;
    std::string scene = s.rt ? s.rt->scenes().activeSceneName() : "";
    std::vector<std::string> fields = {scene.empty() ? "unknown" : scene,
                                       utils::numberText(double(r.memUsed) / 1024), r.texName};
    if (scene == "game_scene" && s.world) {
        const game::World& w = *s.world;
        fields.push_back(std::to_string(w.cur_tower));
        fields.push_back(std::to_string(w.cur_stage));
        fields.push_back(std::to_string(w.cur_level));
        fields.push_back(w.level_id.empty() ? "unknown" : w.level_id);
    } else {
        // Four fillers after scene, size and name keep the row at the seven columns of
        // kProfileHeader.
        fields.insert(fields.end(), 4, "N/A");
    }
    s.profile.writeLine(csv::row(fields));
}

void created(const engine::Creation& c) {
    State& s = *state();
    Record r;
    // The address only serves to match a later removal and is not followed, so objects and sheets
    // can share one untyped field.
    r.texRef = c.object ? static_cast<const void*>(c.object) : static_cast<const void*>(c.sheet);
    // Signed before subtracting, so that a drop in use from 4096 to 1024 gives -3072 and does not
    // wrap.
    r.memUsed = int64_t(engine::textureMemoryUsed()) - int64_t(c.textureBefore);
    r.texName =
        c.factory == engine::Factory::Text ? "Text " + std::to_string(++s.textCount) : c.name;
    // An image of a downloaded file goes by the address it came from.
    if (c.factory == engine::Factory::Image) {
        for (const auto& entry : s.remote)
            if (entry.userName == r.texName) {
                r.texName = entry.url;
                break;
            }
    }
    s.records.push_back(r);
    printLine('+', r);
    writeRow(s, r);
}

// Sheets are not watched: their records stay until the report.
void removed(engine::DisplayObject* obj) {
    if (obj->kind() != engine::Kind::Image && obj->kind() != engine::Kind::Text) return;
    auto& records = state()->records;
    // The latest record of the address: an earlier one may be of a freed object's address.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (it->texRef != obj) continue;
        printLine('-', *it);
        // The record keeps its size and name; the null takes it out of the report and stops a
        // later object at the same address from matching it.
        it->texRef = nullptr;
        return;
    }
}

}  // namespace

void install(engine::Runtime& rt, const game::World& world) {
    if (state() || !kTracking) return;
    state() = std::make_unique<State>();
    State& s = *state();
    s.rt = &rt;
    s.world = &world;
    for (auto f : {engine::Factory::Image, engine::Factory::ImageRect, engine::Factory::Text,
                   engine::Factory::ImageSheet})
        s.creationHooks.push_back(engine::addCreationHook(f, created));
    s.removalHook = engine::addRemovalHook(removed);
    s.remoteHook = engine::addRemoteImageHook([](const engine::RemoteImageCall& call) {
        state()->remote.push_back({call.url, call.filename});
    });
    // Without the file the console lines still come.
    if (auto path = engine::files::pathFor(kProfileFile, engine::files::Base::Documents)) {
        if (s.profile.open(*path, engine::files::AppendFile::Start::Empty))
            s.profile.writeLine(kProfileHeader);
    }
}

void uninstall() {
    if (!state()) return;
    // The hooks go before the state, since one firing after the reset would dereference null.
    for (auto id : state()->creationHooks) engine::removeCreationHook(id);
    engine::removeRemovalHook(state()->removalHook);
    engine::removeRemoteImageHook(state()->remoteHook);
    state().reset();
}

bool installed() {
    return state() != nullptr;
}

// While installed this is the live list, which grows with each creation and is destroyed by
// uninstall, so the reference must not be held past that.
const std::vector<Record>& records() {
    static const std::vector<Record> none;
    return state() ? state()->records : none;
}

const std::vector<RemoteImage>& remoteImages() {
    static const std::vector<RemoteImage> none;
    return state() ? state()->remote : none;
}

void report() {
    engine::console("");
    engine::console("--- Unreleased Texture Memory ---");
    int64_t total = 0;
    for (const auto& r : records()) {
        if (!r.texRef) continue;
        printLine('.', r);
        total += r.memUsed;
    }
    engine::console("--- Total " + addCommas(std::to_string(total)));
    engine::console("--- Sys   " + addCommas(std::to_string(engine::textureMemoryUsed())));
}

std::string addCommas(const std::string& digits) {
    size_t sign = !digits.empty() && digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    size_t n = digits.size() - sign;
    // A comma goes before a digit when the count of digits left, itself included, divides by
    // three: in "1234567" at i = 1 (6 left) and i = 4 (3 left). Testing i > 0 keeps "123" from
    // starting with a comma.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[sign + i];
    }
    return out;
}

std::string formatNumber(int64_t bytes) {
    std::string text = addCommas(std::to_string(bytes));
    // 1234 becomes "1,234" after four spaces. Nine characters hold up to 9,999,999; a longer
    // number stays whole and shifts the rest of the line.
    if (text.size() < 9) text.insert(0, 9 - text.size(), ' ');
    return text + " bytes ";
}

}  // namespace mtm
