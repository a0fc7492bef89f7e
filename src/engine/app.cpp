/*
 * Keeps the application's name in one global string, handed out by reference.
 */
#include "engine/app.h"

namespace engine {

namespace {
std::string g_name;
}  // namespace

void setAppName(const std::string& name) {
    g_name = name;
}

const std::string& appName() {
    return g_name;
}

}  // namespace engine
