#pragma once
// A headless runtime with the game's resources and its bitmap fonts loaded.
#include "bitmap_text/font_maker.h"
#include "engine/files.h"
#include "engine/runtime_fixture.h"

class FontsTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::files::setResourceDir(QUILL_DEFAULT_RESOURCES);
        bitmap_text::fontMaker().init();
    }
};
