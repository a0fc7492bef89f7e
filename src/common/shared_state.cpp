/*
 * Reads whole numbers out of the scene manager's shared JSON table, which is looked up anew
 * through the current runtime on each call.
 */
#include "common/shared_state.h"

#include <cmath>

#include "engine/runtime.h"

namespace shared_state {

nlohmann::json& get() {
    return engine::Runtime::current()->scenes().shared();
}

long long wholeNumber(const std::string& field, long long fallback) {
    return wholeNumber(get(), field, fallback);
}

long long wholeNumber(const nlohmann::json& table, const std::string& field, long long fallback) {
    auto it = table.find(field);
    if (it == table.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    // The cast drops the fraction: 3.7 gives 3 and -3.7 gives -3.
    return std::isfinite(v) ? static_cast<long long>(v) : fallback;
}

}  // namespace shared_state
