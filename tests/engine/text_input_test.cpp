// The engine's text field fed by SDL's text-input and key events: editing keys, selection, the
// clipboard, a line longer than the field, and the keyboard focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/runtime_fixture.h"
#include "engine/text_field.h"

using engine::TouchPhase;

namespace {

class TextInputTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        field = engine::newTextField(&rt->stage(), 320, 480, 100, 30);
        field->addInputListener(
            [this](const engine::TextFieldEvent& e) { phases.push_back(e.phase); });
        // A tap on a visible field gives it the keyboard.
        rt->input().queueTouch(TouchPhase::Began, 0, 320, 480);
        rt->input().queueTouch(TouchPhase::Ended, 0, 320, 480);
        frames(1);
    }
    void type(const std::string& s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, s.c_str(), sizeof e.text.text);
        EXPECT_EQ(SDL_PushEvent(&e), 1);
        frames(1);
    }
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        EXPECT_EQ(SDL_PushEvent(&e), 1);
        frames(1);
    }
    std::shared_ptr<engine::TextField> field;
    std::vector<std::string> phases;
};

}  // namespace

TEST_F(TextInputTest, EditingKeys) {
    ASSERT_TRUE(field->hasKeyboardFocus());
    ASSERT_TRUE(SDL_IsTextInputActive());
    type("tower");
    struct Step {
        SDL_Keycode key;
        Uint16 mod;
        const char* typed;  // typed after the key, or null
        std::string text;
        size_t caret;
    };
    const Step steps[] = {
        {SDLK_HOME, KMOD_NONE, nullptr, "tower", 0},
        {SDLK_DELETE, KMOD_NONE, nullptr, "ower", 0},
        {SDLK_RIGHT, KMOD_LSHIFT, "p", "pwer", 1},   // typing replaces the selection
        {SDLK_a, KMOD_LCTRL, nullptr, "pwer", 4},    // all selected
        {SDLK_c, KMOD_LCTRL, nullptr, "pwer", 4},    // copied, nothing changed
        {SDLK_LEFT, KMOD_NONE, nullptr, "pwer", 0},  // a selection collapses to its start
        {SDLK_END, KMOD_NONE, nullptr, "pwer", 4},
        {SDLK_v, KMOD_LCTRL, nullptr, "pwerpwer", 8},                   // pasted what was copied
        {SDLK_BACKSPACE, KMOD_NONE, "\xc3\xa9", "pwerpwe\xc3\xa9", 9},  // a two-byte letter
        {SDLK_LEFT, KMOD_NONE, nullptr, "pwerpwe\xc3\xa9", 7},          // over the whole letter
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        key(s.key, s.mod);
        if (s.typed) type(s.typed);
        EXPECT_EQ(field->text(), s.text);
        EXPECT_EQ(field->caret(), s.caret);
    }
    // Line breaks pasted into a one-line field become spaces.
    SDL_SetClipboardText("a\nb");
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "pwerpwea b\xc3\xa9");
}

TEST_F(TextInputTest, ALongLineScrollsToTheCaret) {
    type("the squire flies up the tower");
    const std::string& shown = field->visibleText();
    EXPECT_LT(shown.size(), field->text().size());
    EXPECT_EQ(field->text().substr(field->text().size() - shown.size()), shown)
        << "the end of the line shows, where the caret is";
    EXPECT_LE(field->caretX(), 50);
    key(SDLK_HOME);
    EXPECT_EQ(field->text().substr(0, field->visibleText().size()), field->visibleText());
    EXPECT_LE(field->caretX(), -40);
}

TEST_F(TextInputTest, RemovingTheFocusedFieldStopsTextInput) {
    key(SDLK_RETURN);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "submitted"}));
    EXPECT_TRUE(field->hasKeyboardFocus()) << "Return alone keeps the keyboard";
    field->removeSelf();
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());
    type("x");
    EXPECT_EQ(field->text(), "") << "text with no field focused goes nowhere";
    rt->input().setKeyboardFocus(field);
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr) << "a removed field takes no focus";
}
