/*
 * Drives the key-map editor's capture mode, in which the next keyboard, mouse or joystick input
 * replaces the chord of the selected cell. The capture tests start a capture, feed events straight
 * into the editor's OnCapture handlers and read back the cell, the status text and the working key
 * maps. Input shows in the cell at once but is applied or refused only when the timer runs out, so
 * the times given to Update decide the outcome. Loops over cases discard or abandon each result,
 * so that every case starts from the same bindings. Modifier keys outside a capture and the
 * deletion of chords are covered at the end.
 */
#include "knclient/options/KeyMapUITestSupport.h"

namespace {

// Codes as the key handlers take them. The same numbers serve in chords: the lookup of {48, 0}
// further down is for kB without modifiers.
constexpr uint32_t kA = 30;
constexpr uint32_t kB = 48;
constexpr uint32_t kEscape = 1;

class KeyMapUICaptureTest : public KeyMapUITest {
protected:
    // Selects the row's cell in the first (or second) key list and presses
    // "ChangeBinding".
    void StartCapture(const std::string& set, int32_t row, const char* list = "KeyList1") {
        SelectRow(set, list, row);
        Click(Widget<UIButton>("ChangeBinding"));
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a failure here.
        ASSERT_EQ(editor->GetCaptureTimer(), KeyMapUI::kCaptureMs);
    }
    // Runs the capture timer out: the chord is applied or refused.
    void Expire() {
        // The timer counts the time between updates, so the first call only sets the starting
        // point. Without it the second call would have nothing to measure from.
        editor->Update(mNow);
        // One millisecond past the long timeout also covers the shorter chord timeout. mNow keeps
        // the new value, so a second Expire in the same test sees time go forward.
        mNow += KeyMapUI::kCaptureMs + 1;
        editor->Update(mNow);
        ASSERT_FALSE(editor->IsCapturing());
    }
    // Compares keys by code rather than by spelling and drops the modifiers. Text that ParseChord
    // refuses gives 0, which no test expects, so it shows up as a mismatch.
    static uint16_t CodeOf(const std::string& text) {
        uint16_t code = 0;
        uint16_t modifiers = 0;
        return KeyMap::ParseChord(text, code, modifiers) ? code : 0;
    }
    // Buttons are a bit mask: bit 0 gives key code 255 and bit 2 (value 4) gives 257. A positive
    // wheel value gives 263, a negative one 264.
    static MouseEvent Mouse(uint32_t buttons, int32_t wheel = 0) {
        MouseEvent event;
        event.buttons = buttons;
        event.wheel = wheel;
        return event;
    }
    // Only the first value carries the input under test; the other two are set to -1.
    static JoystickValueRecord Joystick(int32_t kind, int32_t value) {
        JoystickValueRecord event;
        event.kind = kind;
        event.values[0] = value;
        event.values[1] = -1;
        event.values[2] = -1;
        return event;
    }

    uint32_t mNow = 1000;
};

TEST_F(KeyMapUICaptureTest, HeldKeysMakeOneChordWithItsModifierFirst) {
    Open();
    const struct {
        // Events are played in this order. Codes 42 and 54 both come out as Shift, and A before
        // Shift still puts the modifier first. With 29, 56 and A held, only Ctrl+A remains.
        std::vector<std::pair<bool, uint32_t>> keys;  // down?, code
        const char* plain;
        const char* display;
    } cases[] = {
        {{{true, 42}, {true, kA}}, "Shift+A", "Umschalt+A"},
        {{{true, kA}, {true, 42}}, "Shift+A", "Umschalt+A"},
        {{{true, 54}, {true, kA}}, "Shift+A", "Umschalt+A"},
        {{{true, 29}, {true, 56}, {true, kA}}, "Ctrl+A", "@KeymapEditorCtrl+A"},
        {{{true, kA}, {true, kB}}, "A+B", "A+B"},
        {{{true, kA}, {false, kA}}, "A", "A"},  // released, still captured
        {{{true, kA}, {false, kA}, {true, kB}}, "B", "B"},
        {{{true, kEscape}}, "W", "W"},  // nothing captured: the old key stays
    };
    for (const auto& c : cases) {
        StartCapture("Soldier", 0);
        // Black marks the cell being captured; it turns white again once the capture is over.
        EXPECT_EQ(CellOf("Soldier", 0, "color1"), "#000000");
        for (const auto& [down, code] : c.keys) {
            if (down) {
                // The modifier argument stays 0 even while 42 is down, so the Shift in the
                // expected chord comes from the key codes alone.
                editor->OnCaptureKeyDown(code, 0);
            } else {
                editor->OnCaptureKeyUp(code, 0);
            }
        }
        // KeyName1 holds the chord in its parseable form, Key1 the localized text shown to the
        // user.
        EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), c.plain) << c.plain;
        EXPECT_EQ(CellOf("Soldier", 0, "Key1"), c.display) << c.plain;
        // The first key leaves half a second to complete the chord.
        EXPECT_EQ(editor->GetCaptureTimer(), KeyMapUI::kChordMs);
        // Abandoned: the old key comes back.
        SelectRow("Soldier", "KeyList1", 0);
        EXPECT_FALSE(editor->IsCapturing());
        EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), "W");
        EXPECT_EQ(CellOf("Soldier", 0, "color1"), "#ffffff");
    }
}

TEST_F(KeyMapUICaptureTest, ANewChordIsTakenFromTheRelatedSets) {
    Open();
    const struct {
        const char* set;
        // Whether HUD's @GA_UseItem and Ground's @GA_Crouch still have A after the capture; both
        // have it at the start.
        bool hudKeepsA;
        bool groundKeepsA;
    } cases[] = {
        {"Soldier", false, true},
        {"Vehicle", false, true},  // the vehicle set never clears its children
        {"HUD", false, false},     // HUD's other row loses it, and so do its children
    };
    for (const auto& c : cases) {
        // The previous case was really applied, so the maps must be reloaded before A can be taken
        // again.
        editor->DiscardChanges();
        // HUD's first row already has A, so capturing it there would prove nothing.
        const int32_t row = std::string(c.set) == "HUD" ? 1 : 0;  // HUD: @GA_Jump
        StartCapture(c.set, row);
        editor->OnCaptureKeyDown(kA, 0);
        Expire();
        EXPECT_EQ(Status(), "@KeymapChangeDone") << c.set;
        EXPECT_TRUE(editor->IsChanged());
        const std::string action = std::string(c.set) == "HUD" ? "@GA_Jump" : "@GA_Forward";
        const int32_t set = keymapui::SetOfName(c.set);
        EXPECT_TRUE(Binds(set, "A", action)) << c.set;
        EXPECT_EQ(CellOf(c.set, row, "KeyName1"), "A") << c.set;
        EXPECT_EQ(Binds(2, "A", "@GA_UseItem"), c.hudKeepsA) << c.set;
        EXPECT_EQ(Binds(6, "A", "@GA_Crouch"), c.groundKeepsA) << c.set;
        EXPECT_TRUE(Widget<UIListbox>(std::string(c.set) + "ModePage.CommandList")->IsEnabled());
        EXPECT_EQ(CellOf(c.set, row, "color1"), "#ffffff");
    }
    // Soldier's case once more, for what HUD's row and map show.
    editor->DiscardChanges();
    StartCapture("Soldier", 0);
    editor->OnCaptureKeyDown(kA, 0);
    Expire();
    EXPECT_FALSE(Binds(3, "W", "@GA_Forward"));  // the old chord went
    EXPECT_EQ(CellOf("HUD", 0, "KeyName1"), "");
    int32_t useItem = -1;
    ASSERT_TRUE(KeyMap::FindActionByName("@GA_UseItem", useItem));
    // The action that lost its only chord is recorded as unbound, not merely left without a key.
    EXPECT_TRUE(editor->GetWorkingKeyMap(2)->IsUnbound(useItem));
}

TEST_F(KeyMapUICaptureTest, MouseAndWheelCaptureOnTheMousePage) {
    Open();
    const struct {
        MouseEvent event;
        uint16_t code;
    } cases[] = {
        {Mouse(1), 255},       {Mouse(4), 257},       {Mouse(0, 120), 263},
        {Mouse(0, -120), 264}, {Mouse(2, -120), 264},  // the wheel wins over a button of the same
                                                       // event
    };
    for (const auto& c : cases) {
        // The case before ended on the mouse page; going back to the keyboard page makes the page
        // switch below meaningful.
        editor->SelectSet(3);
        Click(Widget<UICheckbox>("KeyboardCheckbox"));
        StartCapture("Soldier", 0);
        // The click that started the capture is still down: not captured.
        editor->OnCaptureMouse(Mouse(1));
        EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kKeyboardPage);
        // The release has to be seen first. Only then does a button count as new input.
        editor->OnCaptureMouse(Mouse(0));
        editor->OnCaptureMouse(c.event);
        EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kMousePage);
        // The mouse key has its own column, so the keyboard key in KeyName1 stays beside it.
        EXPECT_EQ(CodeOf(CellOf("Soldier", 0, "KeyName3")), c.code);
        EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), "W");
        Expire();
        EXPECT_EQ(Status(), "@KeymapChangeDone");
        EXPECT_EQ(CodeOf(CellOf("Soldier", 0, "KeyName3")), c.code);
        editor->DiscardChanges();
    }
}

TEST_F(KeyMapUICaptureTest, HatsCaptureStraightDirectionsOnly) {
    Open();
    editor->SelectSet(3);
    Click(Widget<UICheckbox>("KeyboardCheckbox"));
    StartCapture("Soldier", 1);
    // Hat values are hundredths of a degree. 4500 is a diagonal, so it changes neither the page
    // nor the timer.
    editor->OnCaptureJoystick(Joystick(kJoystickHats, 4500));
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kKeyboardPage);
    EXPECT_EQ(editor->GetCaptureTimer(), KeyMapUI::kCaptureMs);
    editor->OnCaptureJoystick(Joystick(kJoystickHats, 0));
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kFirstJoystickPage);
    EXPECT_EQ(CodeOf(CellOf("Soldier", 1, "KeyName5")), 285);
    // Straight directions take consecutive codes from 285: 27000 / 9000 = 3, giving 288. The later
    // direction replaces the earlier one while the capture still runs.
    editor->OnCaptureJoystick(Joystick(kJoystickHats, 27000));
    EXPECT_EQ(CodeOf(CellOf("Soldier", 1, "KeyName5")), 288);
    // A button replaces it; bit 1 is the second button.
    editor->OnCaptureJoystick(Joystick(kJoystickButtons, 2));
    EXPECT_EQ(CodeOf(CellOf("Soldier", 1, "KeyName5")), 266);
    Expire();
    EXPECT_TRUE(Binds(3, "JoystickButton2", "@GA_Backward"));
    // Forward lost the button to Backward.
    EXPECT_FALSE(Binds(3, "JoystickButton2", "@GA_Forward"));
}

TEST_F(KeyMapUICaptureTest, RefusedOrMissingInputRestoresTheCell) {
    Open();
    // The mouse-look toggle takes no mouse key.
    StartCapture("Soldier", 2);
    editor->OnCaptureMouse(Mouse(0));
    editor->OnCaptureMouse(Mouse(1));
    // The refused key is visible until the timer ends; the check comes only when the chord is
    // applied.
    EXPECT_EQ(CodeOf(CellOf("Soldier", 2, "KeyName3")), 255);
    Expire();
    EXPECT_EQ(Status(), "@KeymapRemapError");
    EXPECT_EQ(CellOf("Soldier", 2, "KeyName3"), "");
    EXPECT_FALSE(editor->IsChanged());

    // No input: the prompt for ten seconds, then the error and the old key.
    Click(Widget<UICheckbox>("KeyboardCheckbox"));
    StartCapture("Soldier", 0);
    editor->Update(mNow);
    // One millisecond short of the limit the capture still runs; at exactly the limit it ends.
    editor->Update(mNow + KeyMapUI::kCaptureMs - 1);
    EXPECT_TRUE(editor->IsCapturing());
    EXPECT_EQ(Status(), "@KeymapChangeBinding");
    editor->Update(mNow + KeyMapUI::kCaptureMs);
    EXPECT_FALSE(editor->IsCapturing());
    EXPECT_EQ(Status(), "@KeymapRemapError");
    EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), "W");
    EXPECT_TRUE(Binds(3, "W", "@GA_Forward"));
    EXPECT_FALSE(editor->IsChanged());
}

TEST_F(KeyMapUICaptureTest, ARowOfAnUnknownActionCannotBeEdited) {
    Open();
    SelectRow("Global", "KeyList1", 1);
    EXPECT_EQ(Status(), "@KeymapActionError");
    // Both buttons are disabled for this row, which is why the capture below has to start with a
    // double click.
    EXPECT_FALSE(Widget<UIButton>("DeleteBinding")->IsEnabled());
    EXPECT_FALSE(Widget<UIButton>("ChangeBinding")->IsEnabled());
    // A double click captures all the same; the key is refused at the end.
    editor->OnListboxDoubleClick(Widget<UIListbox>("GlobalModePage.KeyList1"));
    ASSERT_TRUE(editor->IsCapturing());
    editor->OnCaptureKeyDown(kB, 0);
    Expire();
    EXPECT_EQ(Status(), "@KeymapRemapError");
    EXPECT_EQ(CellOf("Global", 1, "KeyName1"), "");
    EXPECT_FALSE(editor->IsChanged());
    int32_t action = -1;
    // The refused key must not have reached Global's working map under any action.
    EXPECT_FALSE(editor->GetWorkingKeyMap(0)->FindActionForChord({48, 0}, action));
}

TEST_F(KeyMapUICaptureTest, ModifiersOutsideACaptureSwitchTheKeyboardLayout) {
    Open();
    editor->SelectSet(3);
    Click(Widget<UICheckbox>("MouseCheckbox"));
    // Here no capture runs, and the modifier bits of the call set the layout, in contrast to the
    // chord building above.
    editor->OnCaptureKeyDown(42, KeyChord::kShift);
    EXPECT_EQ(editor->GetModifierBits(), KeyChord::kShift);
    EXPECT_TRUE(Widget<UICheckbox>("KeyboardPage.Mode.Shift")->IsChecked());
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kKeyboardPage);
    // K2 is the W cap, so with Shift on it shows the action of Shift+W.
    EXPECT_EQ(ToUtf8(Widget<UICheckbox>("KeyboardPage.Row1.K2")->GetTooltip()), "@GA_Jump");
    editor->OnCaptureKeyUp(42, 0);
    EXPECT_FALSE(Widget<UICheckbox>("KeyboardPage.Mode.Shift")->IsChecked());
}

TEST_F(KeyMapUICaptureTest, DeletingAChordAsksFirstAndMovesTheSecondColumnUp) {
    Open();
    const struct {
        const char* list;
        const char* gone;
        // What the first column shows after the deletion. Removing S moves X up, while removing X
        // leaves S where it is.
        const char* first;
    } cases[] = {{"KeyList2", "X", "S"}, {"KeyList1", "S", "X"}};
    for (const auto& c : cases) {
        editor->DiscardChanges();
        SelectRow("Soldier", c.list, 1);
        ASSERT_TRUE(Widget<UIButton>("DeleteBinding")->IsEnabled());
        Click(Widget<UIButton>("DeleteBinding"));
        ASSERT_EQ(host.calls.back(), "ShowMessageDialog 3");
        EXPECT_EQ(ToUtf8(static_cast<UIText*>(host.dialog->GetChild("Text"))->GetLocalText()),
                  std::string("Delete ") + c.gone + " from @GA_Backward?");
        // Opening the dialog changes nothing; the chord goes only on Ok.
        EXPECT_FALSE(editor->IsChanged());
        Click(host.DialogButton("Ok"));
        EXPECT_TRUE(editor->IsChanged());
        EXPECT_FALSE(Binds(3, c.gone, "@GA_Backward")) << c.gone;
        EXPECT_EQ(CellOf("Soldier", 1, "KeyName1"), c.first) << c.gone;
        // The second cell ends up empty in both cases: the action's third keyboard key, C, is not
        // brought into view.
        EXPECT_EQ(CellOf("Soldier", 1, "KeyName2"), "") << c.gone;
        // The editor let go of the dialog.
        EXPECT_FALSE(host.DialogButton("Ok")->HasCallback(editor.get()));
    }
    // Cancel deletes nothing.
    editor->DiscardChanges();
    SelectRow("Soldier", "KeyList1", 1);
    Click(Widget<UIButton>("DeleteBinding"));
    Click(host.DialogButton("Cancel"));
    EXPECT_TRUE(Binds(3, "S", "@GA_Backward"));
    EXPECT_FALSE(editor->IsChanged());
    // Either way of closing the dialog must unregister the editor, or a later click on the button
    // would still reach it.
    EXPECT_FALSE(host.DialogButton("Cancel")->HasCallback(editor.get()));
    // An empty cell has nothing to delete.
    SelectRow("Soldier", "KeyList2", 0);
    EXPECT_FALSE(Widget<UIButton>("DeleteBinding")->IsEnabled());
}

}  // namespace
