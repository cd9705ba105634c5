/*
 * Checks the key-map editor page outside the details of capturing: what the rows, key caps and
 * device pages show, how selection and scrolling stay in step, and how bindings and mouse options
 * are stored. The fixture supplies the editor, a recording host and a folder of key-map files;
 * Open shows the page, and the tests then click widgets or call the editor's handlers. Edits go
 * into working copies first. Save writes them to the user files and makes the live maps read them,
 * while DiscardChanges and ReloadUserKeyMaps load the working copies again. Files a test needs are
 * therefore written before Open.
 */
#include <sys/stat.h>

#include <filesystem>

#include "knclient/options/KeyMapUITestSupport.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/templates/UITemplate.h"

namespace {

// One wheel notch is 120. A positive delta moves the selection towards the first row, a negative
// one towards the last.
UIMessage Wheel(int16_t delta) {
    UIMessage message = UIMessage::Make(UIMessage::MouseWheel, UIPoint(5, 5));
    message.wheelDelta = delta;
    return message;
}

TEST_F(KeyMapUITest, ShowingThePageLoadsTheRowsAndTakesTheKeyboard) {
    Open();
    // The editor takes the host's keyboard capture while its page is visible and gives it back
    // when the page is hidden.
    EXPECT_TRUE(host.capture);
    EXPECT_EQ(editor->GetCurrentSet(), 0);
    EXPECT_FALSE(editor->IsChanged());
    // Keyboard keys first, the joystick button in its joystick's column; of
    // three keyboard keys only the first two show.
    const struct {
        int32_t row;
        // KeyName1 and KeyName2 are the keyboard columns and KeyName5 belongs to the first
        // joystick. An action without a translation shows its own name, as @GA_Backward does.
        const char* name;
        const char* value;
    } cells[] = {
        {0, "KeyName1", "W"},
        {0, "KeyName2", ""},
        {0, "KeyName5", "JoystickButton2"},
        {1, "KeyName1", "S"},
        {1, "KeyName2", "X"},
        {1, "Key1", "S"},
        {0, "localactionname", "Forward"},
        {1, "localactionname", "@GA_Backward"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(CellOf("Soldier", c.row, c.name), c.value) << c.row << " " << c.name;
    }
    page->SetVisible(false);
    EXPECT_FALSE(host.capture);
}

TEST_F(KeyMapUITest, CapsLightForTheCurrentSetAndItsRelatedSets) {
    Open();
    const struct {
        const char* set;
        const char* cap;  // K1 A, K2 W, K3 D, K4 Z
        bool checked;
        // Full opacity is for a binding of the current set itself. Bindings found in related sets,
        // and caps without any binding, are drawn at half.
        float opacity;
        const char* tooltip;
    } cases[] = {
        {"Soldier", "K2", true, 1.0f, "@GA_Forward"},
        {"Soldier", "K1", true, 0.5f, "@GA_UseItem"},  // the parent, HUD
        {"HUD", "K3", false, 0.5f, ""},                // Frame is never searched from HUD
        {"Vehicle", "K4", true, 0.5f, "@GA_Brake"},    // a child, Ground
        {"Vehicle", "K1", true, 0.5f, "@GA_UseItem"},  // upward before downward
        {"Global", "K4", true, 0.5f, "@GA_Brake"},     // Global, HUD, Vehicle, Ground
        {"Frame", "K3", true, 1.0f, "@GA_Jump"},
    };
    for (const auto& c : cases) {
        // The same caps are read again for each set, so SelectSet alone has to refresh them. With
        // Vehicle selected, A is bound both above in HUD and below in Ground, and HUD's
        // @GA_UseItem is the one shown.
        editor->SelectSet(keymapui::SetOfName(c.set));
        auto* cap = Widget<UICheckbox>(std::string("KeyboardPage.Row1.") + c.cap);
        EXPECT_EQ(cap->IsChecked(), c.checked) << c.set << " " << c.cap;
        EXPECT_FLOAT_EQ(cap->GetOpacity(), c.opacity) << c.set << " " << c.cap;
        EXPECT_EQ(ToUtf8(cap->GetTooltip()), c.tooltip) << c.set << " " << c.cap;
    }
}

TEST_F(KeyMapUITest, ShiftShowsTheShiftChordsAndCapClicksJumpOrStayUnchecked) {
    Open();
    editor->SelectSet(3);
    // The box acts as a toggle: this click shows the Shift layer and the same click further down
    // returns to the plain one.
    Click(Widget<UICheckbox>("KeyboardPage.Mode.Shift"));
    EXPECT_EQ(editor->GetModifierBits(), KeyChord::kShift);
    auto* w = Widget<UICheckbox>("KeyboardPage.Row1.K2");
    EXPECT_TRUE(w->IsChecked());
    EXPECT_EQ(ToUtf8(w->GetTooltip()), "@GA_Jump");
    // An unbound cap is not bound by a click.
    auto* d = Widget<UICheckbox>("KeyboardPage.Row1.K3");
    Click(d);
    // A click would normally check the box. The editor has to undo that, since a checked cap means
    // a bound key.
    EXPECT_FALSE(d->IsChecked());

    Click(Widget<UICheckbox>("KeyboardPage.Mode.Shift"));
    EXPECT_EQ(ToUtf8(w->GetTooltip()), "@GA_Forward");
    // A bound cap leads to its action's row: A is HUD's first row.
    Click(Widget<UICheckbox>("KeyboardPage.Row1.K1"));
    // The Soldier set was shown, but A is bound in its parent. The click therefore switches to
    // HUD, set 2, and selects the action's row there.
    EXPECT_EQ(editor->GetCurrentSet(), 2);
    EXPECT_EQ(Widget<UIListbox>("HUDModePage.CommandList")->GetSelectedItemIndex(), 0);
    // The click must not toggle a bound cap off either.
    EXPECT_TRUE(Widget<UICheckbox>("KeyboardPage.Row1.K1")->IsChecked());
}

TEST_F(KeyMapUITest, TheWheelMovesTheSelectionWithinTheRows) {
    Open();
    const struct {
        const char* list;
        int32_t from;
        int16_t delta;
        int32_t to;
        // 0 stands for the command list, 1 and 2 for the two key lists. Turning the wheel over
        // KeyList2 from row 1 with +120 ends at row 0, column 2.
        int32_t column;
    } cases[] = {
        {"CommandList", 2, -120, 2, 0},  // the last row stays
        {"CommandList", 0, 120, 0, 0},   // the first row stays
        {"CommandList", 0, -120, 1, 0}, {"KeyList2", 1, 120, 0, 2}, {"KeyList1", 0, -120, 1, 1},
    };
    for (const auto& c : cases) {
        // Starting from the command list means that a column other than 0 can only come from the
        // list that received the wheel.
        SelectRow("Soldier", "CommandList", c.from);
        ASSERT_EQ(editor->GetSelectedRow(), c.from);
        auto* list = Widget<UIListbox>(std::string("SoldierModePage.") + c.list);
        EXPECT_TRUE(list->ProcessMessage(Wheel(c.delta)));
        EXPECT_EQ(editor->GetSelectedRow(), c.to) << c.list << " " << c.from;
        EXPECT_EQ(editor->GetSelectedColumn(), c.column) << c.list;
        // Whichever list is scrolled, the command list's selection follows to the same row.
        EXPECT_EQ(Widget<UIListbox>("SoldierModePage.CommandList")->GetSelectedItemIndex(), c.to);
    }
}

TEST_F(KeyMapUITest, TheSetDropDownAndTheShownSetFollowEachOther) {
    Open();
    auto* dropdown = Widget<UIDropdownbox>("KeymapSelectionDropdown");
    editor->SelectSet(5);
    // Set ids and positions in the drop-down differ: id 5 is the item at index 3. The editor has
    // to translate between them in both directions.
    EXPECT_EQ(dropdown->GetSelectedItemIndex(), 3);  // Vehicle, listed fourth
    EXPECT_TRUE(Widget<UIPage>("VehicleModePage")->IsVisible());
    // The user picks Soldier while a capture runs: it ends, the old key back.
    SelectRow("Vehicle", "KeyList1", 0);
    Click(Widget<UIButton>("ChangeBinding"));
    // The pending key is already in the cell at this point, so the switch of sets has to put the
    // old one back.
    editor->OnCaptureKeyDown(30, 0);
    dropdown->SetSelectedItemIndex(5);
    // The test calls the handler itself after changing the index, in place of the event a user's
    // choice would send.
    editor->OnDropdownboxSelect(dropdown);
    EXPECT_FALSE(editor->IsCapturing());
    EXPECT_EQ(CellOf("Vehicle", 0, "KeyName1"), "W");
    EXPECT_EQ(editor->GetCurrentSet(), 3);
    EXPECT_TRUE(Widget<UIPage>("SoldierModePage")->IsVisible());
    EXPECT_FALSE(Widget<UIPage>("VehicleModePage")->IsVisible());
    // An item whose name is no set's (the names compare exactly) keeps id 0.
    dropdown->SetSelectedItemIndex(9);
    editor->OnDropdownboxSelect(dropdown);
    // Id 0 is also the Global set's, so picking the unknown item shows Global.
    EXPECT_EQ(editor->GetCurrentSet(), 0);
    EXPECT_EQ(dropdown->GetSelectedItemIndex(), 9);  // its id is the set's: kept
}

TEST_F(KeyMapUITest, TheKeyListsScrollWithTheCommandList) {
    Open();
    editor->SelectSet(3);
    auto* commands = Widget<UIListbox>("SoldierModePage.CommandList");
    commands->SetScrollLocation(UIPoint(0, 20));
    // The editor copies the command list's position to the key lists when it is told of the scroll
    // bar's change, so the location has to be set before this call.
    editor->OnScrollbarChanged(Widget<UIScrollbar>("SoldierModePage.Scroll"));
    for (const char* list : {"KeyList1", "KeyList2"}) {
        EXPECT_EQ(Widget<UIListbox>(std::string("SoldierModePage.") + list)->GetScrollLocation(),
                  UIPoint(0, 20))
            << list;
    }
    // Another set's scroll bar moves nothing here.
    commands->SetScrollLocation(UIPoint(0, 0));
    editor->OnScrollbarChanged(Widget<UIScrollbar>("HUDModePage.Scroll"));
    // The command list is back at 0, yet the key lists keep 20, because only the current set's
    // scroll bar is followed.
    EXPECT_EQ(Widget<UIListbox>("SoldierModePage.KeyList1")->GetScrollLocation(), UIPoint(0, 20));
}

TEST_F(KeyMapUITest, MouseCapsFollowTheSystemsButtonsAndWheel) {
    const struct {
        int32_t buttons;
        bool wheel;
    } cases[] = {{5, true}, {3, false}};
    for (const auto& c : cases) {
        // The host's values are set before Open, which is when the caps are shown or hidden. With
        // five buttons M1 to M5 are visible and M6 to M8 are not.
        host.mouseButtons = c.buttons;
        host.wheel = c.wheel;
        Open();
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(Widget<UICheckbox>("MousePage.M" + std::to_string(i))->IsVisible(),
                      i <= c.buttons)
                << c.buttons << " " << i;
        }
        EXPECT_EQ(Widget<UICheckbox>("MousePage.MUp")->IsVisible(), c.wheel);
        EXPECT_EQ(Widget<UICheckbox>("MousePage.MDown")->IsVisible(), c.wheel);
        // Dropping the editor makes the next case build a new one for the other mouse.
        editor.reset();
    }
}

TEST_F(KeyMapUITest, MouseOptionsMoveBetweenTheOptionsAndThePage) {
    Open();
    ASSERT_TRUE(host.settings->SetBool("mouse invert", true));
    ASSERT_TRUE(host.settings->SetFloat("mouse sensitivity", 1.0f));
    // The options were changed after Open, so they have to be loaded again by hand.
    editor->LoadMouseOptions();
    auto* sensitivity = Widget<UISliderbar>("MousePage.MouseSensitivitySlider");
    // The slider runs from 0 to 1000 over the range 0.2 to 3.0. For 1.0 that is 0.8 / 2.8 * 1000 =
    // 285.7, rounded to 286.
    EXPECT_EQ(sensitivity->GetValue(), 286);
    EXPECT_TRUE(Widget<UICheckbox>("MousePage.InvertMouseCheck")->IsChecked());
    // Loading sets the slider and the checkbox without counting as a change by the user.
    EXPECT_FALSE(editor->IsChanged());

    Click(Widget<UICheckbox>("MousePage.InvertMouseCheck"));
    EXPECT_TRUE(editor->IsChanged());
    editor->StoreMouseOptions();
    // Storing goes back through the rounded slider position: 0.2 + 286 * 0.0028 = 1.0008, not the
    // 1.0 that was loaded.
    EXPECT_NEAR(host.settings->GetFloat("mouse sensitivity"), 1.0008f, 1e-5f);
    EXPECT_FALSE(host.settings->GetBool("mouse invert"));

    // The ends of the slider clamp to the option's range.
    sensitivity->SetValue(1000, true);
    editor->StoreMouseOptions();
    EXPECT_NEAR(host.settings->GetFloat("mouse sensitivity"), 3.0f, 1e-5f);
    sensitivity->SetValue(0, true);
    editor->StoreMouseOptions();
    EXPECT_NEAR(host.settings->GetFloat("mouse sensitivity"), 0.2f, 1e-5f);

    // No options object: nothing moves.
    host.settings = nullptr;
    editor->LoadMouseOptions();
    // The slider keeps the 0 set above, as there is nothing to load from.
    EXPECT_EQ(sensitivity->GetValue(), 0);
}

TEST_F(KeyMapUITest, SavingWithoutChangesWritesNothing) {
    Open();
    // With no changes Save still reports success, but creates no files and asks for no label
    // refresh.
    EXPECT_TRUE(editor->Save());
    for (const char* name : {"user_keymap.lst", "user_global_keymap.lst"}) {
        EXPECT_FALSE(std::filesystem::exists(keys().folder.Join(name))) << name;
    }
    // The emptiness test comes first because calling back() on an empty vector is undefined.
    EXPECT_TRUE(host.calls.empty() || host.calls.back() != "RefreshKeyLabels");
}

TEST_F(KeyMapUITest, SavingWritesEveryBindingThenTheUnboundActions) {
    // A read-only user file of an earlier save is rewritten.
    const std::string locked = keys().folder.Write("user_global_keymap.lst", "old\r\n");
    // Without write permission a plain open for writing would normally fail, so Save has to deal
    // with the file's mode as well as its text.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    Open();
    // HUD's only chord is deleted: its action becomes unbound.
    SelectRow("HUD", "KeyList1", 0);
    Click(Widget<UIButton>("DeleteBinding"));
    Click(host.DialogButton("Ok"));
    ASSERT_TRUE(editor->IsChanged());
    // This deletes X, the second of @GA_Backward's three keyboard keys. The saved file must keep S
    // and also C, which no cell shows.
    SelectRow("Soldier", "KeyList2", 1);
    Click(Widget<UIButton>("DeleteBinding"));
    Click(host.DialogButton("Ok"));

    EXPECT_TRUE(editor->Save());
    // A complete save clears the changed flag.
    EXPECT_FALSE(editor->IsChanged());
    // Each set has its own file with lines ending in CR LF. HUD's file holds only the unbound
    // line, since its one chord was deleted; without that line the file would not say that the
    // action lost its key on purpose.
    const struct {
        const char* file;
        const char* text;
    } files[] = {
        {"user_keymap.lst", "km_unbound \"@GA_UseItem\"\r\n"},
        {"user_soldier_keymap.lst",
         "km_addbinding \"W\" \"@GA_Forward\"\r\nkm_addbinding \"S\" \"@GA_Backward\"\r\n"
         "km_addbinding \"C\" \"@GA_Backward\"\r\n"
         "km_addbinding \"JoystickButton2\" \"@GA_Forward\"\r\n"
         "km_addbinding \"Shift+W\" \"@GA_Jump\"\r\n"},
        {"user_global_keymap.lst", "km_addbinding \"Q\" \"@GA_ToggleSquadList\"\r\n"},
        {"user_air_keymap.lst", ""},
    };
    for (const auto& f : files) {
        EXPECT_EQ(keys().ReadFile(f.file), f.text) << f.file;
    }
    struct stat info {};
    ASSERT_EQ(::stat(locked.c_str(), &info), 0);
    // The owner's write permission is back after the save, so the next save meets an ordinary
    // file.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    // The live key maps read the new files; the HUD is told.
    int32_t action = -1;
    // This asks the manager's own Soldier map, not the editor's working copy: the chord deleted
    // above must be gone there too.
    EXPECT_FALSE(KeyMapManager::GetInstance().GetKeyMap(3)->FindActionForChord({45, 0}, action));
    EXPECT_EQ(host.calls.back(), "RefreshKeyLabels");
}

TEST_F(KeyMapUITest, AFileThatCannotBeWrittenKeepsTheChangeAndTheOthersAreWritten) {
    // A folder where the soldier file should be: the writer cannot replace it.
    keys().folder.Write("user_soldier_keymap.lst/keep.txt", "kept");
    Open();
    // Restoring the defaults marks the maps as changed; otherwise Save would have nothing to write
    // and could not fail.
    editor->RestoreDefaults();
    EXPECT_FALSE(editor->Save());
    // The flag stays set after a partial save, so the change is not lost and Save can be tried
    // again.
    EXPECT_TRUE(editor->IsChanged());
    EXPECT_EQ(StatusLocal(), "Cannot write user_soldier_keymap.lst");
    EXPECT_EQ(keys().ReadFile("user_soldier_keymap.lst/keep.txt"), "kept");
    // One failing file does not stop the rest: the D binding of another set reaches its file.
    EXPECT_EQ(keys().ReadFile("user_bfm_keymap.lst"), "km_addbinding \"D\" \"@GA_Jump\"\r\n");
    // The host is not told to refresh its key labels unless every file was written.
    EXPECT_TRUE(host.calls.empty() || host.calls.back() != "RefreshKeyLabels");
}

TEST_F(KeyMapUITest, DeleteRemovesTheUserFilesButNotTheWorkingCopies) {
    // The user file binds @GA_Forward to E, where the default is W, so the binding tells which
    // source a map was loaded from.
    keys().WriteFile("user_soldier_keymap.lst", "km_addbinding \"E\" \"@GA_Forward\"\r\n");
    keys().WriteFile("user_keymap.lst", "km_addbinding \"B\" \"@GA_UseItem\"\r\n");
    Open();
    EXPECT_TRUE(Binds(3, "E", "@GA_Forward"));
    editor->Delete();
    EXPECT_FALSE(std::filesystem::exists(keys().folder.Join("user_soldier_keymap.lst")));
    EXPECT_FALSE(std::filesystem::exists(keys().folder.Join("user_keymap.lst")));
    // Deleting touches only the disk. The editor goes on showing the user's bindings, and the
    // changed flag stays clear, until the maps are reloaded.
    EXPECT_TRUE(Binds(3, "E", "@GA_Forward"));
    EXPECT_FALSE(editor->IsChanged());
    // The next reload falls back on the defaults.
    editor->ReloadUserKeyMaps();
    EXPECT_TRUE(Binds(3, "W", "@GA_Forward"));
}

TEST_F(KeyMapUITest, DefaultsReplaceTheUserMapsAndLeaveNoLoadTargetBehind) {
    keys().WriteFile("user_soldier_keymap.lst", "km_addbinding \"E\" \"@GA_Forward\"\r\n");
    Open();
    EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), "E");
    editor->RestoreDefaults();
    EXPECT_TRUE(editor->IsChanged());
    EXPECT_TRUE(Binds(3, "W", "@GA_Forward"));
    // The defaults replace the user's bindings instead of being added to them, so E must be gone.
    EXPECT_FALSE(Binds(3, "E", "@GA_Forward"));
    EXPECT_EQ(CellOf("Soldier", 0, "KeyName1"), "W");
    // Key-map lines are written into the manager's load target. One left set after the restore
    // would let later lines alter a working copy, or reach a freed map once the page is gone.
    EXPECT_EQ(KeyMapManager::GetInstance().GetLoadTarget(), nullptr);
    // Showing the page again keeps unsaved changes.
    page->SetVisible(false);
    // Hiding and showing the page must not reload from disk, as that would bring E back and lose
    // the unsaved defaults.
    page->SetVisible(true);
    EXPECT_TRUE(Binds(3, "W", "@GA_Forward"));
    // Nothing reached the disk.
    EXPECT_EQ(keys().ReadFile("user_soldier_keymap.lst"),
              "km_addbinding \"E\" \"@GA_Forward\"\r\n");

    // The working copies go with the page; a key-map line afterwards finds
    // no map to write into (the sanitizer sees any freed one).
    editor->DetachPage();
    EXPECT_EQ(editor->GetWorkingKeyMap(3), nullptr);
    (void)keys().parser.ExecuteText("km_addbinding \"A\" \"@GA_Jump\"");
    int32_t action = -1;
    // The line run after the page was detached must not have ended up in the live Soldier map
    // either.
    EXPECT_FALSE(KeyMapManager::GetInstance().GetKeyMap(3)->FindActionForChord({30, 0}, action));

    // Discarding reloads the user's maps and clears the flag.
    Open();
    editor->RestoreDefaults();
    editor->DiscardChanges();
    EXPECT_FALSE(editor->IsChanged());
    EXPECT_TRUE(Binds(3, "E", "@GA_Forward"));
}

TEST_F(KeyMapUITest, TheJoystickPageShowsTheDeviceAndItsBindings) {
    Open();
    // The fixture has a single joystick, so only the first joystick page can be chosen.
    EXPECT_FALSE(Widget<UICheckbox>("Joy2Checkbox")->IsEnabled());
    EXPECT_TRUE(Widget<UICheckbox>("Joy1Checkbox")->IsEnabled());
    editor->SelectSet(3);
    Click(Widget<UICheckbox>("Joy1Checkbox"));
    EXPECT_EQ(editor->GetCurrentDevicePage(), KeyMapUI::kFirstJoystickPage);
    EXPECT_TRUE(Widget<UIPage>("JoystickPage")->IsVisible());
    EXPECT_FALSE(Widget<UIPage>("KeyboardPage")->IsVisible());
    EXPECT_TRUE(Widget<UICheckbox>("Joy1Checkbox")->IsChecked());
    EXPECT_FALSE(Widget<UICheckbox>("KeyboardCheckbox")->IsChecked());
    // The device name and the button label come from the joystick itself rather than from the
    // page's layout.
    EXPECT_EQ(ToUtf8(Widget<UIText>("JoystickPage.JoyLayout.Name")->GetLocalText()), "Stick");
    EXPECT_EQ(ToUtf8(Widget<UIText>("JoystickPage.JoyLayout.Normal.J1Text")->GetLocalText()),
              "Trigger");
    // This stick has no shifted bank, so that part of the layout is hidden, while the part for its
    // hat is shown.
    EXPECT_FALSE(Widget<UIPage>("JoystickPage.JoyLayout.Shifted")->IsVisible());
    EXPECT_TRUE(Widget<UIPage>("JoystickPage.JoyLayout.POV")->IsVisible());
    // Button 2 is Forward's in Soldier.
    auto* cap = Widget<UICheckbox>("JoystickPage.JoyLayout.Normal.J2");
    EXPECT_TRUE(cap->IsChecked());
    EXPECT_EQ(ToUtf8(cap->GetTooltip()), "@GA_Forward");
    EXPECT_FALSE(Widget<UICheckbox>("JoystickPage.JoyLayout.Normal.J1")->IsChecked());

    // The key lists now show the joystick's columns.
    auto* keyList = Widget<UIListbox>("SoldierModePage.KeyList1");
    // The key lists change columns through their row template, whose text now refers to key5, the
    // first joystick's column.
    std::u16string markup;
    keyList->GetRowTemplate()->GetTemplateText(markup);
    EXPECT_NE(markup.find(u"$key5$"), std::u16string::npos);
    uitest::RecordingCanvas canvas;
    // The list is drawn before its item widgets are read. The fatal assertions after it keep the
    // test from using a null or empty result.
    keyList->Render(canvas);
    const auto* widgets = keyList->GetItemWidget(Row("Soldier", 0), false);
    ASSERT_NE(widgets, nullptr);
    ASSERT_FALSE(widgets->empty());
    ASSERT_TRUE((*widgets)[0]->IsA(UITypeId::Text));
    EXPECT_NE(ToUtf8(static_cast<UIText*>((*widgets)[0].Get())->GetText()).find("JoystickButton2"),
              std::string::npos);

    Click(Widget<UIButton>("JoystickPage.JoyLayout.JoystickConfigureButton"));
    EXPECT_TRUE(editor->TakeJoystickConfigureRequest());
    // Taking the request also clears it, so one click is answered once.
    EXPECT_FALSE(editor->TakeJoystickConfigureRequest());
}

TEST_F(KeyMapUITest, KeyNamesFindTheirJoystickByRunningTotals) {
    platform::input::ScriptedInputDevices several;
    auto add = [&several](int32_t buttons, int32_t hats, bool shift) {
        platform::input::JoystickCaps caps;
        caps.productName = "Pad";
        caps.buttonCount = buttons;
        caps.hatCount = hats;
        // There must be one name per button, and at least one button when shift is asked for,
        // because the first name is then overwritten.
        caps.buttonNames.assign(static_cast<size_t>(buttons), "");
        if (shift) {
            // A button with this name gives the device a second, shifted bank of the same size.
            caps.buttonNames[0] = "Shift";
        }
        several.AddJoystick(caps);
    };
    // Button numbers run on from device to device: 1 to 4 here, 5 to 16 for the next (6 + 6), 17
    // and 18 for the third. Hats are counted separately: 1, then 2 and 3.
    add(4, 1, false);
    add(6, 2, true);  // its shifted bank counts as six more buttons
    add(2, 0, false);
    add(2, 1, false);  // a fourth device has no columns of its own
    DirectInputJoystick stick(&several);
    host.joystick = &stick;
    Open();
    // A modifier in front of the name does not change the device. Button 19 would be the fourth
    // device's, and button 0 lies below the first number, so both give -1.
    const struct {
        const char* name;
        int32_t joystick;
    } cases[] = {
        {"JoystickButton1", 0},   {"JoystickButton4", 0},       {"JoystickButton5", 1},
        {"JoystickButton16", 1},  {"JoystickButton17", 2},      {"JoystickButton18", 2},
        {"JoystickButton19", -1}, {"JoystickPOV1Up", 0},        {"JoystickPOV2Left", 1},
        {"JoystickPOV3Down", 1},  {"Shift+JoystickButton3", 0}, {"A", -1},
        {"JoystickButton0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(editor->JoystickOfKeyName(c.name), c.joystick) << c.name;
    }
    // The joystick is local to this test while the host outlives it, so the pointer has to be
    // cleared before the test ends. It also gives the case without a joystick, where no name finds
    // a device.
    host.joystick = nullptr;
    EXPECT_EQ(editor->JoystickOfKeyName("JoystickButton1"), -1);
}

}  // namespace
