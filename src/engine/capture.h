#pragma once
// Saving what a display object shows to a PNG file.
#include <string>

#include "engine/display.h"
#include "engine/files.h"

namespace engine {

// Draws obj alone (as placed by its parents, at content resolution, over a clear background)
// and writes the rectangle of its content bounds as a PNG file. The file is written whole or
// not at all; false with a console line when nothing could be written.
bool saveDisplayObject(DisplayObject& obj, const std::string& name,
                       files::Base base = files::Base::Documents);

}  // namespace engine
