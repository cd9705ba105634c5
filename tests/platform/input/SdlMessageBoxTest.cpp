/*
 * Tests AskChoice and the message box sink without opening a box. SetShowMessageBoxFunction puts a
 * lambda in place of SDL's call; it inspects the SDL_MessageBoxData and plays the user by setting
 * the pressed button's id. The function is process-wide, so each test that replaces it holds a
 * SeamGuard.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/SdlMessageBox.h"

using platform::input::AskChoice;
using platform::input::ChoiceBox;
using platform::input::SetShowMessageBoxFunction;

namespace {

// Takes the replacement out on every way out of a test, an early return included, so that a later
// test does not call a lambda whose locals are gone.
struct SeamGuard {
    ~SeamGuard() { SetShowMessageBoxFunction(nullptr); }
};

ChoiceBox FourChoices(int32_t checked) {
    ChoiceBox box;
    box.title = "Title";
    box.text = "Text";
    box.buttons = {"zero", "one", "two", "three"};
    box.defaultButton = checked;
    return box;
}

TEST(SdlMessageBox, ButtonsInOrderWithReturnAndEscapeOnTheDefault) {
    SeamGuard guard;
    std::vector<std::string> texts;
    std::vector<int> returnDefaults;
    std::vector<int> escapeDefaults;
    std::string title;
    // The return value stands for SDL's result, 0 for success, and id for the button pressed.
    SetShowMessageBoxFunction([&](const void* raw, int& id) {
        const auto& data = *static_cast<const SDL_MessageBoxData*>(raw);
        title = data.title;
        for (int i = 0; i < data.numbuttons; ++i) {
            texts.emplace_back(data.buttons[i].text);
            EXPECT_EQ(data.buttons[i].buttonid, i);
            // Indices are collected in a list so that a second button with the same flag would
            // fail the comparison too.
            if (data.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) {
                returnDefaults.push_back(i);
            }
            if (data.buttons[i].flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) {
                escapeDefaults.push_back(i);
            }
        }
        id = 1;
        return 0;
    });
    // Button 3 is the default but 1 is pressed, so the answer must come from the press.
    EXPECT_EQ(AskChoice(FourChoices(3)), 1);
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(texts, (std::vector<std::string>{"zero", "one", "two", "three"}));
    EXPECT_EQ(returnDefaults, std::vector<int>{3});
    EXPECT_EQ(escapeDefaults, std::vector<int>{3});
}

TEST(SdlMessageBox, ABoxClosedWithoutAButtonAnswersTheDefaultAndAFailureAnswersMinusOne) {
    SeamGuard guard;
    SetShowMessageBoxFunction([](const void*, int& id) {
        // SDL reports -1 with success when a box is closed without a button.
        id = -1;
        return 0;
    });
    EXPECT_EQ(AskChoice(FourChoices(2)), 2);
    SetShowMessageBoxFunction([](const void*, int&) { return -1; });
    EXPECT_EQ(AskChoice(FourChoices(2)), -1);
    EXPECT_EQ(AskChoice(ChoiceBox{}), -1);  // no buttons
}

TEST(SdlMessageBox, TheDummyDriverHasNoDisplayAndSdlRefusesTheBox) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_FALSE(platform::input::CanShowMessageBoxes());
    EXPECT_EQ(AskChoice(FourChoices(0)), -1);
}

}  // namespace

namespace {

TEST(SdlMessageBox, TheInstalledSinkShowsMessageBoxesWithOneOkButton) {
    SeamGuard guard;
    std::vector<std::string> seen;
    SetShowMessageBoxFunction([&](const void* raw, int& id) {
        const auto& data = *static_cast<const SDL_MessageBoxData*>(raw);
        seen.push_back(std::string(data.title) + "|" + data.message + "|" +
                       std::to_string(data.numbuttons) + "|" + data.buttons[0].text);
        id = 0;
        return 0;
    });
    platform::input::InstallMessageBoxSink();
    platform::os::ShowMessageBox("Korvane", "Too little memory",
                                 platform::os::MessageBoxIcon::kError);
    // The sink is a separate global that the guard does not reset.
    platform::os::SetMessageBoxSink(nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"Korvane|Too little memory|1|OK"});
}

}  // namespace
