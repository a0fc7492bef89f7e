#include "config.h"

namespace config {

const char* defaultResourceDir() {
    return QUILL_DEFAULT_RESOURCES;
}

}  // namespace config
