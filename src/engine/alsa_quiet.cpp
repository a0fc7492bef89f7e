/*
 * Installs an empty ALSA error handler once per process; later or simultaneous calls do not
 * install it again.
 */
#include "engine/alsa_quiet.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace engine {

namespace {

void dropLine(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(dropLine); });
}

}  // namespace engine
