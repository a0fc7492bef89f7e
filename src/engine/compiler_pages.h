#pragma once
// The software GL driver builds its drawing code with a compiler library (LLVM) that is large:
// building the code of every way the game draws (during the splash) brings about 45 MB of the
// library's machine code into memory, which then stays resident while nothing runs it. Once the
// drawing states are built, those pages are handed back to the system. They are the library's
// own code, read from its file: whatever runs it later (a way of drawing not built yet) reads it
// in again as on first use, so nothing the driver does changes.
#include <cstddef>

namespace engine::driver {

// Hands back the resident machine code of the loaded libraries whose file name holds name;
// returns the bytes of code it asked the system to drop (0 when no such library is loaded).
size_t dropLibraryCode(const char* name);

// Whether some loaded library's file name holds name.
bool libraryLoaded(const char* name);

}  // namespace engine::driver
