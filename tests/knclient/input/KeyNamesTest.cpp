/*
 * Fixes how key bindings are written and read: chord texts to a scan code with modifier bits,
 * codes back to names, action names to numbers, and the sort order of chords. The tests need no
 * fixture and no order among themselves, since they use only static calls and plain chord values.
 */
#include <gtest/gtest.h>

#include "knclient/input/KeyMap.h"

namespace {

TEST(KeyNames, ChordTextsParseToCodeAndModifiers) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t code;
        uint16_t modifiers;
    };
    // A plus both joins parts and ends the name "NumPad+", which therefore parses only when it
    // stands alone; behind a modifier the key has to be written "NumPadAdd". With nothing but
    // modifier names, one of them becomes the key: "Ctrl+Alt" is code 29 with Alt as modifier,
    // while "Shift+Alt" is code 56 with none.
    const Case cases[] = {
        {"NumPad+", true, 78, 0},
        {"Shift+NumPadAdd", true, 78, KeyChord::kShift},
        {"Shift+NumPad+", false, 0, 0},
        {"shift+w", true, 17, KeyChord::kShift},
        {"SHIFT+W", true, 17, KeyChord::kShift},
        {"LeftShift+W", true, 17, KeyChord::kShift},
        {"Ctrl+Alt", true, 29, KeyChord::kAlt},
        {"Shift+Ctrl", true, 29, 0},
        {"Shift+Alt", true, 56, 0},
        {"Alt", true, 56, 0},
        {"RightShift", true, 42, 0},
        {"Shift+RightShift", false, 0, 0},
        {"-", true, 12, 0},
        {"/", true, 53, 0},
        {"NumPad/", true, 181, 0},
        {"Ctrl+-", true, 12, KeyChord::kCtrl},
        {"Shift+", false, 0, 0},
        {"W+E", false, 0, 0},
        {"Nothing", false, 0, 0},
        {"Bogus+W", true, 17, 0},  // an unknown part before the key is ignored
        {"W+Bogus", false, 0, 0},
        {"mousebutton2", true, 256, 0},
        {"JoystickPOV3Left", true, 296, 0},
    };
    for (const Case& c : cases) {
        uint16_t code = 0;
        uint16_t modifiers = 0;
        const bool ok = KeyMap::ParseChord(c.text, code, modifiers);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The outputs are compared only after a successful parse, so the zeros in the failing rows
        // say nothing about what a failed call leaves behind.
        if (ok && c.ok) {
            EXPECT_EQ(code, c.code) << c.text;
            EXPECT_EQ(modifiers, c.modifiers) << c.text;
        }
    }
    uint16_t code = 0;
    uint16_t modifiers = 0;
    // An overlong part fails the whole chord, unlike the short unknown "Bogus", which is skipped.
    EXPECT_FALSE(KeyMap::ParseChord(std::string(200, 'x') + "+W", code, modifiers));
}

TEST(KeyNames, KeyNamesFollowTheTableOrderAndFoldModifiers) {
    struct Case {
        uint32_t code;
        const char* name;
    };
    // Several codes can share a name and several names a code. Code 54 is shown as plain "Shift",
    // and 78 as "NumPadAdd", the spelling that can also follow a modifier.
    const Case cases[] = {{54, "Shift"},
                          {157, "Ctrl"},
                          {184, "Alt"},
                          {255, "LeftMouseButton"},
                          {256, "MouseButton2"},
                          {257, "MiddleMouseButton"},
                          {17, "W"},
                          {78, "NumPadAdd"},
                          {97, "A"}};
    for (const Case& c : cases) {
        std::string name;
        KeyMap::GetKeyName(c.code, name);
        EXPECT_EQ(name, c.name) << c.code;
    }
    // Only one modifier is written: with Shift and Ctrl both set the text names Shift alone, so
    // the text can't stand for a chord with two modifiers.
    EXPECT_EQ((KeyChord{17, KeyChord::kShift | KeyChord::kCtrl}).GetText(), "Shift+W");
    EXPECT_EQ((KeyChord{56, KeyChord::kCtrl}).GetText(), "Ctrl+Alt");
    EXPECT_EQ((KeyChord{57, 0}).GetText(), "Space");
}

TEST(KeyNames, ActionsAreFoundWithoutRegardToCase) {
    int32_t action = -1;
    ASSERT_TRUE(KeyMap::FindActionByName("@ga_forward", action));
    EXPECT_EQ(action, 0);
    ASSERT_TRUE(KeyMap::FindActionByName("@GA_FORWARD", action));
    EXPECT_EQ(action, 0);
    ASSERT_TRUE(KeyMap::FindActionByName("@GA_Profile_Reset", action));
    EXPECT_EQ(action, 170);
    // The "@GA_" prefix is part of the name, so the bare word is not found.
    EXPECT_FALSE(KeyMap::FindActionByName("Forward", action));
    std::string name;
    KeyMap::GetActionName(104, name);
    EXPECT_EQ(name, "@GA_BailVehicle");
    KeyMap::GetActionName(118, name);
    EXPECT_EQ(name, "@GA_Cruise100PercentPower");
    EXPECT_EQ(KeyMap::StripSpaces(" Left Shift "), "LeftShift");
}

TEST(KeyNames, ChordsOrderUnmodifiedThenShiftCtrlAlt) {
    // The lower modifier gets the higher code, 200 against 1, so an order that compared codes
    // first would fail here.
    EXPECT_LT((KeyChord{200, 0}), (KeyChord{1, KeyChord::kShift}));
    EXPECT_LT((KeyChord{200, KeyChord::kShift}), (KeyChord{1, KeyChord::kCtrl}));
    EXPECT_LT((KeyChord{200, KeyChord::kCtrl}), (KeyChord{1, KeyChord::kAlt}));
}

}  // namespace
