/*
 * Switches the texture-memory monitor and the debug overlays on and off together; one flag makes a
 * second start, or a finish without a start, do nothing.
 */
#include "game/diagnostics.h"

#include "common/debug.h"
#include "common/shared_state.h"
#include "config.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "game/memory_monitor.h"

namespace diagnostics {

namespace {
constexpr double kVersionSize = 16;
bool g_started = false;
}  // namespace

bool wanted(const engine::Runtime& rt) {
    return config::kDeveloperDiagnostics || rt.options().option("diagnostics").has_value();
}

void start(engine::Runtime& rt, const game::World& world) {
    if (g_started) return;
    g_started = true;
    engine::console("diagnostics: texture-memory monitor and overlays on");
    mtm::install(rt, world);
    debug::enableFullDebugging();
    debug::showVersion(shared_state::kVersion, kVersionSize);
}

void finish() {
    if (!g_started) return;
    mtm::report();
    debug::stop();
    mtm::uninstall();
    // Cleared at the end, so a later start installs the monitor and overlays again.
    g_started = false;
}

}  // namespace diagnostics
