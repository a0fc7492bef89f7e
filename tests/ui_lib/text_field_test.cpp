// Typing into the toolkit sample's text box through SDL's own text-input events: the tap that
// gives the keyboard, an IME composition, editing keys, the clipboard, the fit rule and Return.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/text_field.h"
#include "ui_lib/fonts_fixture.h"
#include "ui_lib/toolkit_sample.h"

using engine::TouchPhase;
using ui_lib::ToolkitSample;

namespace {

class TextFieldTest : public FontsTest {
  protected:
    void SetUp() override {
        FontsTest::SetUp();
        sample = ui_lib::showToolkitSample(*rt);
        field = sample->name->input_box;
        field->addInputListener([this](const engine::TextFieldEvent& e) {
            phases.push_back(e.phase);
            if (e.phase == "editing") edits.push_back(e.text);
        });
    }
    void tapName() {
        rt->input().queueTouch(TouchPhase::Began, 0, ToolkitSample::kNameX, ToolkitSample::kNameY);
        rt->input().queueTouch(TouchPhase::Ended, 0, ToolkitSample::kNameX, ToolkitSample::kNameY);
        frames(1);
    }
    // Pushes into SDL's queue; false when SDL drops it (text input is off).
    static bool push(SDL_Event e) { return SDL_PushEvent(&e) == 1; }
    static bool text(Uint32 type, const char* s) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT)
            SDL_strlcpy(e.text.text, s, sizeof e.text.text);
        else
            SDL_strlcpy(e.edit.text, s, sizeof e.edit.text);
        return push(e);
    }
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = k;
            e.key.keysym.mod = mod;
            ASSERT_TRUE(push(e));
        }
        frames(1);
    }
    void type(const char* s) {
        ASSERT_TRUE(text(SDL_TEXTINPUT, s));
        frames(1);
    }
    std::string shown() const { return sample->name->display_txt->text(); }

    std::shared_ptr<ToolkitSample> sample;
    std::shared_ptr<engine::TextField> field;
    std::vector<std::string> phases, edits;
};

}  // namespace

TEST_F(TextFieldTest, TypingIntoTheNameBox) {
    EXPECT_EQ(field->text(), "Wyn");
    EXPECT_FALSE(field->isVisible) << "the box draws the text itself";
    tapName();
    ASSERT_EQ(rt->input().keyboardFocus(), field);
    ASSERT_NE(sample->name->input_display, nullptr) << "a caret while editing";
    const double right = sample->name->display_txt->x + sample->name->display_txt->width();
    EXPECT_DOUBLE_EQ(sample->name->input_display->x, right);

    // An IME composes, then commits one Chinese character.
    ASSERT_TRUE(text(SDL_TEXTEDITING, "ni"));
    frames(1);
    EXPECT_EQ(field->composition(), "ni");
    EXPECT_EQ(field->text(), "Wyn") << "a composition is not text yet";
    ASSERT_TRUE(text(SDL_TEXTEDITING, ""));
    type("你");
    EXPECT_EQ(field->text(), "Wyn你");
    EXPECT_EQ(shown(), "Wyn你");
    EXPECT_TRUE(field->composition().empty());
    key(SDLK_BACKSPACE);  // takes the whole character, not one of its bytes
    EXPECT_EQ(field->text(), "Wyn");

    type(" Oak");
    for (int i = 0; i < 3; ++i) key(SDLK_LEFT, KMOD_LSHIFT);
    EXPECT_EQ(field->text().substr(field->selectionStart(), 3), "Oak");
    key(SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(field->text(), "Wyn ");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Oak");
    SDL_free(clip);
    key(SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(shown(), "Wyn Oak");
    EXPECT_DOUBLE_EQ(sample->name->input_display->x,
                     sample->name->display_txt->x + sample->name->display_txt->width())
        << "the caret follows the text's right end";

    // Too wide for the box: refused, and the field goes back to what the box shows.
    key(SDLK_HOME);
    type("Sir Percival ");
    EXPECT_EQ(shown(), "Wyn Oak");
    EXPECT_EQ(field->text(), "Wyn Oak");

    key(SDLK_RETURN);
    EXPECT_EQ(sample->submittedName, "Wyn Oak");
    ASSERT_TRUE(sample->lastReport);
    EXPECT_EQ(sample->lastReport->key, "squire");
    EXPECT_EQ(sample->lastReport->sub_key, "name");
    EXPECT_EQ(sample->lastReport->input_type, "default");
    EXPECT_EQ(rt->input().keyboardFocus(), nullptr) << "the keyboard closes";
    EXPECT_EQ(sample->name->input_display, nullptr);

    // began, the edits, submitted, ended: in that order, each once but the edits.
    std::vector<std::string> order;
    for (auto& p : phases)
        if (order.empty() || order.back() != p) order.push_back(p);
    EXPECT_EQ(order, (std::vector<std::string>{"began", "editing", "submitted", "ended"}));
    EXPECT_EQ(edits.front(), "Wyn你");

    // Text typed with no field focused goes nowhere.
    text(SDL_TEXTINPUT, "zzz");
    frames(1);
    EXPECT_EQ(field->text(), "Wyn Oak");
}

TEST_F(TextFieldTest, FocusMovesFromFieldToField) {
    tapName();
    auto other = sample->address->objs.at(0);
    auto box = std::dynamic_pointer_cast<ui_lib::TextBox>(other);
    ASSERT_NE(box, nullptr);
    engine::Point p = box->localToContent(0, 0);
    rt->input().queueTouch(TouchPhase::Began, 0, p.x, p.y);
    rt->input().queueTouch(TouchPhase::Ended, 0, p.x, p.y);
    frames(1);
    EXPECT_EQ(rt->input().keyboardFocus(), box->input_box);
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(sample->submittedName, "Wyn") << "leaving the field reports its text";
    type("2");
    EXPECT_EQ(box->display_txt->text(), "12");
    EXPECT_EQ(field->text(), "Wyn");
}
