#pragma once
// The developer diagnostics: the texture-memory monitor (memory_monitor.h) and the debug overlays
// (debug.h). Off in play; switched on for a profiling build by config::kDeveloperDiagnostics or
// for one run by --diagnostics.
namespace engine {
class Runtime;
}
namespace game {
class World;
}

namespace diagnostics {

bool wanted(const engine::Runtime& rt);
// Installs the monitor before anything is drawn and starts the overlays and the version label.
void start(engine::Runtime& rt, const game::World& world);
// At exit: the monitor's report of what was never released; then everything is taken down.
void finish();

}  // namespace diagnostics
