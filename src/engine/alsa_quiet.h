#pragma once

namespace engine {

// Stops ALSA writing its own lines to stderr about every device it tries and cannot open (SDL's
// sound driver loads the same library): the game says in one line of its own whether it has
// sound. Safe to call more than once.
void quietAlsa();

}  // namespace engine
