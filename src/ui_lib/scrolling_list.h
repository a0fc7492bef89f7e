#pragma once
// A list whose rows move under a drag or a slow roll, so that a row may stand partly past the
// screen's or the list's own edges. The state dump marks the texts inside one as scrolling.
#include "engine/display.h"

namespace ui_lib {

class ScrollingList : public engine::Group {};

}  // namespace ui_lib
