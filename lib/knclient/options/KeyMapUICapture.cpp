/*
 * Captures a new key for the selected cell of the key-map editor and moves bindings between the
 * working maps. StartCapture saves the cell and arms a countdown; the input handlers write what
 * they hear into the cell and shorten the countdown; Update runs it down and hands over to
 * FinishCapture. ApplyCapturedBinding then takes the chord away from the sets that would clash and
 * binds it to the row's action, or the old cell text comes back. Deleting a binding goes through a
 * confirmation and shares the row clean-up. The changes here reach the working maps and the list
 * rows, not the user's files.
 */
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "knclient/input/InputEvents.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMap.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kEscape = 1;
constexpr int32_t kToggleMouseLook = 93;
constexpr int32_t kHatStep = 9000;  // hundredths of a degree per direction
// Text colour of a cell while it is being captured; SetCaptureMode puts kPlainColor back when the
// capture ends.
const std::u16string kCapturedColor = u"#000000";
const std::u16string kPlainColor = u"#ffffff";

// The sets a new chord is taken from besides the current set and Global.
constexpr int32_t kClearedWith[KeyMapUI::kSetCount][8] = {
    {1, 2, 3, 4, 5, 6, 7, 8},          // Global
    {-1, -1, -1, -1, -1, -1, -1, -1},  // Overhead
    {3, 4, 5, 6, 7, 8, -1, -1},        // HUD
    {2, -1, -1, -1, -1, -1, -1, -1},   // Soldier
    {2, -1, -1, -1, -1, -1, -1, -1},   // SoldierMax
    {2, -1, -1, -1, -1, -1, -1, -1},   // Vehicle
    {5, 2, -1, -1, -1, -1, -1, -1},    // Ground
    {5, 2, -1, -1, -1, -1, -1, -1},    // Air
    {2, -1, -1, -1, -1, -1, -1, -1},   // Frame
};

// The name in its plain, unlocalized form, as kept in the "KeyName" cells that are later parsed
// back into chords.
std::u16string KeyName(uint32_t code) {
    std::string name;
    KeyMap::GetKeyName(code, name);
    return UIUtils::NarrowToWide(name);
}

}  // namespace FILE_LOCAL
}  // namespace

// Maps a device page and the selected side to a list column, counted from 1. Mouse page 1 with the
// second side gives 2 * 1 + 2 = 4; page 3, the second joystick, with the first side gives 7.
// Before a page has been shown the index is -1, which counts as the keyboard, and a selected
// column other than 2 counts as the first side.
int32_t KeyMapUI::CellColumn(int32_t devicePage) const {
    return 2 * std::max(devicePage, 0) + (mSelectedColumn == 2 ? 2 : 1);
}

// Begins a capture, or restarts one that is still running. The timer has to be set last:
// SetCaptureMode(true) takes a timer of 1 or more as an earlier capture and cancels it, which
// leaves the timer at 0, so a value set before the call would be lost.
void KeyMapUI::StartCapture(int32_t extraLockout) {
    // Without a row there is no cell to write into or to restore.
    if (SelectedRowItem() == nullptr) {
        return;
    }
    // A lockout above zero makes OnCaptureMouse ignore buttons until an event arrives with none
    // down. That event sets the count straight to 0, so its size doesn't matter, only that it
    // isn't zero.
    mCapture.mouseLockout += extraLockout;
    SetCaptureMode(true);
    ++mCapture.mouseLockout;
    mCapture.timer = kCaptureMs;
}

// Turns the capture display on or off. When turned off, the value of the timer decides the
// outcome: 1 or more means the capture was broken off and the saved texts go back into the cell, 0
// or less means it ran out and the cell keeps what was captured. FinishCapture relies on this for
// both of its results.
void KeyMapUI::SetCaptureMode(bool on) {
    UIData* row = SelectedRowItem();
    if (row == nullptr) {
        return;
    }
    const SetWidgets& current = Current();
    for (UIListbox* list : {current.commandList, current.keyList1, current.keyList2}) {
        if (list != nullptr) {
            list->SetEnabled(!on);
        }
    }
    if (mChangeButton != nullptr) {
        mChangeButton->SetFocus();
    }
    const int32_t column = CellColumn(mDevicePage);
    if (on) {
        // An earlier capture is cancelled before anything is saved, so the texts stored below are
        // the cell's restored ones and not a half-captured key.
        if (mCapture.timer >= 1) {
            SetCaptureMode(false);
        }
        keymapui::SetCell(row, "color", column, FILE_LOCAL::kCapturedColor);
        // Both texts are needed: "Key" is the localized form the user sees, "KeyName" the plain
        // form that names the old chord when the new one is applied.
        mCapture.savedText = keymapui::Cell(row, "Key", column);
        mCapture.savedName = keymapui::Cell(row, "KeyName", column);
        mCapture.pressed.reset();
        return;
    }
    if (mCapture.timer >= 1) {
        keymapui::SetCell(row, "Key", column, mCapture.savedText);
        keymapui::SetCell(row, "KeyName", column, mCapture.savedName);
    }
    // Every device's cell on the selected side, as a capture may have moved
    // between device pages.
    const int32_t side = mSelectedColumn == 2 ? 2 : 1;
    keymapui::SetCell(row, "color", side, FILE_LOCAL::kPlainColor);
    keymapui::SetCell(row, "color", 2 + side, FILE_LOCAL::kPlainColor);
    for (int32_t j = 0; j < AttachedJoysticks(); ++j) {
        // The columns follow the header's layout: with side 1, joystick 0 is column 5 and joystick
        // 2 is column 9.
        keymapui::SetCell(row, "color", 2 * j + 4 + side, FILE_LOCAL::kPlainColor);
    }
    mCapture.timer = 0;
}

// Points the saved texts at another device's cell when a capture moves there, so that a cancel
// restores that cell and the chord to be replaced is the one it held. It must run before the new
// key is written. The row must exist, which StartCapture has checked.
void KeyMapUI::RememberCell(int32_t devicePage) {
    UIData* row = SelectedRowItem();
    const int32_t column = CellColumn(devicePage);
    mCapture.savedText = keymapui::Cell(row, "Key", column);
    mCapture.savedName = keymapui::Cell(row, "KeyName", column);
}

// Writes to the column of the page now shown, so a handler switches pages before it calls this. A
// key without a display text leaves the cell as it was.
void KeyMapUI::WriteCapturedKey(const std::u16string& display, const std::u16string& plain) {
    if (mCapture.timer <= 0 || display.empty()) {
        return;
    }
    UIData* row = SelectedRowItem();
    const int32_t column = CellColumn(mDevicePage);
    keymapui::SetCell(row, "Key", column, display);
    keymapui::SetCell(row, "KeyName", column, plain);
}

// Builds both texts from the held keys alone. With Left Ctrl, Right Shift and A down the plain
// text is "Shift+A": the table's order makes Shift win, and the loop below skips modifiers, so
// Ctrl is dropped. The left and right keys of a modifier give the same text.
void KeyMapUI::BuildChordText(std::u16string& display, std::u16string& plain) const {
    display.clear();
    plain.clear();
    const auto& held = mCapture.pressed;
    static constexpr struct {
        uint16_t left;
        uint16_t right;
        const char* key;
        const char16_t* plain;
    } kModifiers[] = {
        {keycode::kLeftShift, keycode::kRightShift, "@KeymapEditorShift", u"Shift"},
        {keycode::kLeftCtrl, keycode::kRightCtrl, "@KeymapEditorCtrl", u"Ctrl"},
        {keycode::kLeftAlt, keycode::kRightAlt, "@KeymapEditorAlt", u"Alt"},
    };
    for (const auto& modifier : kModifiers) {
        if (held[modifier.left] || held[modifier.right]) {
            display = mHost.LookUp(modifier.key);
            plain = modifier.plain;
            break;
        }
    }
    if (mCurrentMap == nullptr) {
        return;
    }
    for (uint32_t code = 1; code <= keycode::kHighest; ++code) {
        // Modifiers are skipped here because the one that counts is already at the front.
        if (!held[code] || keycode::IsModifier(keycode::Fold(code))) {
            continue;
        }
        const std::u16string localized = KeyMap::GetLocalizedKeyName(code);
        const std::u16string name = FILE_LOCAL::KeyName(code);
        if (!localized.empty()) {
            display += (display.empty() ? u"" : u"+") + localized;
        }
        if (!name.empty()) {
            plain += (plain.empty() ? u"" : u"+") + name;
        }
    }
}

// Lets the keyboard page follow Shift, Ctrl and Alt outside a capture. The early return matters:
// without it each ordinary key press would pull the user from the mouse or joystick page back to
// the keyboard.
void KeyMapUI::FollowModifiers(uint16_t modifiers) {
    if (modifiers == mModifierBits) {
        return;
    }
    // Set first, since the caps are looked up with the editor's modifier bits.
    SetModifierBits(modifiers);
    RefreshKeyboardCaps();
    ShowDevicePage(kKeyboardPage, mDeviceTabs[kKeyboardPage], mKeyboardPage);
}

// During a capture this adds the key to the held ones and rewrites the cell with the whole chord,
// so Shift followed by A turns "Shift" into "Shift+A". The modifier bits passed in are used only
// outside a capture.
void KeyMapUI::OnCaptureKeyDown(uint32_t code, uint16_t modifiers) {
    if (!IsCapturing()) {
        FollowModifiers(modifiers);
        return;
    }
    if (mDevicePage != kKeyboardPage) {
        RememberCell(kKeyboardPage);
        ShowDevicePage(kKeyboardPage, mDeviceTabs[kKeyboardPage], mKeyboardPage);
    }
    // The first key cuts the wait to 500 ms, leaving time to complete a chord. The timer is only
    // ever lowered: a second key at 300 ms left doesn't extend it.
    mCapture.timer = std::min(mCapture.timer, kChordMs);
    // Escape isn't recorded but still shortens the timer. Pressed alone it leaves the cell
    // unchanged, so the capture ends with the old chord and is turned down. The upper bound
    // matters because bitset::set throws for a position outside its size.
    if (code != FILE_LOCAL::kEscape && code <= keycode::kHighest) {
        mCapture.pressed.set(code);
    }
    std::u16string display;
    std::u16string plain;
    BuildChordText(display, plain);
    WriteCapturedKey(display, plain);
}

void KeyMapUI::OnCaptureKeyUp(uint32_t code, uint16_t modifiers) {
    if (!IsCapturing()) {
        FollowModifiers(modifiers);
        return;
    }
    // The cell keeps what was held: releasing never rewrites it.
    if (code != FILE_LOCAL::kEscape && code <= keycode::kHighest) {
        // A key released early no longer counts for later ones: Ctrl pressed and released, then A,
        // gives "A".
        mCapture.pressed.reset(code);
    }
}

// Writes a single mouse or joystick code; held keyboard modifiers are not combined with it.
void KeyMapUI::CaptureCode(uint32_t code) {
    std::string name;
    KeyMap::GetKeyName(code, name);
    WriteCapturedKey(KeyMap::GetLocalizedKeyName(code), UIUtils::NarrowToWide(name));
}

// Turns a button or wheel step into a key code for the mouse columns; moving the mouse alone
// yields no code and leaves the timer untouched.
void KeyMapUI::OnCaptureMouse(const MouseEvent& event) {
    if (!IsCapturing()) {
        return;
    }
    uint32_t code = 0;
    const uint32_t buttons = event.buttons & 0xFF;
    if (buttons == 0 && mCapture.mouseLockout > 0) {
        mCapture.mouseLockout = 0;
    }
    if (buttons != 0) {
        // The button that started the capture may still be down.
        if (mCapture.mouseLockout != 0) {
            return;
        }
        mCapture.timer = std::min(mCapture.timer, kChordMs);
        // The lowest button that is down wins: a mask of 6 has bit 1 as its lowest, giving
        // kMouseButton1 + 1.
        code = keycode::kMouseButton1 + static_cast<uint32_t>(__builtin_ctz(buttons));
    }
    // Checked after the buttons, so a wheel step in the same event replaces the button's code.
    if (event.wheel != 0) {
        mCapture.timer = std::min(mCapture.timer, kChordMs);
        code = event.wheel < 0 ? keycode::kMouseWheelDown : keycode::kMouseWheelUp;
    }
    if (code == 0) {
        return;
    }
    if (mDevicePage != kMousePage) {
        RememberCell(kMousePage);
        ShowDevicePage(kMousePage, mDeviceTabs[kMousePage], mMousePage);
    }
    CaptureCode(code);
}

// Brings a joystick's page to the front, within a capture or outside one. While capturing, the
// target cell moves along with the page, so its old texts are saved first.
void KeyMapUI::ShowJoystickForCapture(int32_t joystick) {
    const int32_t page = kFirstJoystickPage + joystick;
    if (mDevicePage == page) {
        return;
    }
    if (IsCapturing()) {
        RememberCell(page);
    }
    mCurrentJoystick = joystick;
    ShowDevicePage(page, mDeviceTabs[static_cast<size_t>(page)], mJoystickPage);
}

// Buttons and hats can be captured; axes and sliders only bring up the joystick's page.
void KeyMapUI::OnCaptureJoystick(const JoystickValueRecord& event) {
    DirectInputJoystick* device = Joystick();
    const int32_t d = event.device;
    // Only the first joysticks have a page and columns of their own.
    if (device == nullptr || d < 0 || d >= AttachedJoysticks()) {
        return;
    }
    switch (event.kind) {
        case kJoystickButtons: {
            const int32_t buttons = std::min(device->GetButtonCount(d), 32);
            // The first value holds the buttons as a bit mask, one bit per button, hence the limit
            // of 32 above.
            const auto held = static_cast<uint32_t>(event.values[0]);
            for (int32_t i = 0; i < buttons; ++i) {
                // Key codes number the buttons across all devices, so the device's own index is
                // translated first; -1 means it has no such number. The first held button that has
                // one ends the search.
                const int32_t global = device->GetGlobalButtonIndex(d, i, device->IsShiftHeld());
                if (global == -1 || (held & (1u << i)) == 0) {
                    continue;
                }
                ShowJoystickForCapture(d);
                if (IsCapturing()) {
                    mCapture.timer = std::min(mCapture.timer, kChordMs);
                    CaptureCode(keycode::kJoystickButton1 + static_cast<uint32_t>(global));
                }
                return;
            }
            return;
        }
        case kJoystickHats: {
            const int32_t hats = std::min(device->GetHatCount(d), 3);
            for (int32_t i = 0; i < hats; ++i) {
                // Each hat takes four consecutive codes. For global hat 1 pointing at 27000 the
                // code is kJoystickHat1Up + 4 + 3. A value of 4500 leaves a remainder and is
                // skipped, and 36000 would be direction 4, beyond the last one.
                const int32_t global = device->GetGlobalHatIndex(d, i);
                const int32_t value = event.values[i];
                // Straight directions only; a diagonal captures nothing.
                if (global == -1 || value < 0 || value % FILE_LOCAL::kHatStep != 0 ||
                    value / FILE_LOCAL::kHatStep > 3) {
                    continue;
                }
                ShowJoystickForCapture(d);
                if (IsCapturing()) {
                    mCapture.timer = std::min(mCapture.timer, kChordMs);
                    CaptureCode(keycode::kJoystickHat1Up + 4u * static_cast<uint32_t>(global) +
                                static_cast<uint32_t>(value / FILE_LOCAL::kHatStep));
                }
            }
            return;
        }
        case kJoystickAxes:
            if (device->TestCurrentDeviceFlags(DirectInputJoystick::kChangedAxis)) {
                ShowJoystickForCapture(d);
            }
            return;
        case kJoystickSliders:
            ShowJoystickForCapture(d);
            return;
        default:
            return;
    }
}

// Counts the capture down by the time since the previous call. The unsigned subtraction stays
// right when the millisecond clock wraps: from 0xFFFFFFFB to 5 is 10 ms.
void KeyMapUI::Update(uint32_t nowMs) {
    const int32_t elapsed =
        mCapture.updated ? static_cast<int32_t>(nowMs - mCapture.lastUpdate) : 0;
    // Recorded even when no capture runs; otherwise the first step of a capture would subtract all
    // the idle time before it.
    mCapture.lastUpdate = nowMs;
    mCapture.updated = true;
    if (mCapture.timer <= 0) {
        return;
    }
    mCapture.timer -= std::max(elapsed, 0);
    if (mCapture.timer > 0) {
        SetStatusKey("@KeymapChangeBinding");
        return;
    }
    FinishCapture();
}

// Ends a capture whose time has run out. The new text is read from the cell first, because
// SetCaptureMode may put the old one back.
void KeyMapUI::FinishCapture() {
    UIData* row = SelectedRowItem();
    const std::u16string newText =
        row != nullptr ? keymapui::Cell(row, "KeyName", CellColumn(mDevicePage)) : u"";
    if (ApplyCapturedBinding(mCapture.savedName, newText)) {
        mChanged = true;
        SetCaptureMode(false);
        RefreshCurrentPage();
        // After the buttons' re-evaluation, which shows the action's name.
        SetStatusKey("@KeymapChangeDone");
    } else {
        SetStatusKey("@KeymapRemapError");
        // A timer of 1 makes SetCaptureMode restore the saved texts; at 0 or below it would keep
        // the rejected key.
        mCapture.timer = 1;
        SetCaptureMode(false);
    }
    // Also without a row, which SetCaptureMode leaves alone.
    mCapture.timer = 0;
}

// Binds the parsed chord to the row's action and returns false if that can't be done. Each refusal
// comes before the first change to a map, so a failed call leaves the bindings as they were.
bool KeyMapUI::ApplyCapturedBinding(const std::u16string& oldText, const std::u16string& newText) {
    UIData* row = SelectedRowItem();
    std::string actionName;
    if (row == nullptr || !row->GetPropertyNarrow("ActionName", actionName)) {
        return false;
    }
    int32_t action = -1;
    if (!KeyMap::FindActionByName(actionName, action)) {
        SetStatusKey("@KeymapActionError");
        return false;
    }
    if (mCurrentMap == nullptr) {
        return false;
    }
    KeyChord oldChord;
    if (!oldText.empty() &&
        !KeyMap::ParseChord(UIUtils::WideToNarrow(oldText), oldChord.code, oldChord.modifiers)) {
        oldChord = {};
    }
    KeyChord newChord;
    if (!KeyMap::ParseChord(UIUtils::WideToNarrow(newText), newChord.code, newChord.modifiers) ||
        newChord.code == 0) {
        return false;
    }
    // This one action doesn't accept codes from kMouseButton1 to kMouseWheelDown.
    if (action == FILE_LOCAL::kToggleMouseLook && newChord.code >= keycode::kMouseButton1 &&
        newChord.code <= keycode::kMouseWheelDown) {
        return false;
    }
    // An unchanged chord also counts as a failure, which is how a capture without any input ends.
    if (newChord == oldChord) {
        return false;
    }
    // The chord is freed before it is bound again, so the sets cleared here don't keep it for
    // another action. For set 6 that means sets 6, 0, 5 and 2; entries of -1 in the table are
    // padding.
    ClearChordInSet(mCurrentSet, newChord);
    ClearChordInSet(kKeyMapGlobal, newChord);
    for (int32_t set : FILE_LOCAL::kClearedWith[mCurrentSet]) {
        if (set >= 0) {
            ClearChordInSet(set, newChord);
        }
    }
    if (!oldText.empty()) {
        mCurrentMap->RemoveBinding(oldChord, true);
    }
    (void)mCurrentMap->AddBinding(action, newChord);
    keymapui::SetCell(row, "KeyName", CellColumn(mDevicePage), newText);
    RefreshAllCaps();
    return true;
}

// Removes the chord from one working map and from the list row of the action that held it. The
// action has to be found before the removal, as its name is what identifies the row.
void KeyMapUI::ClearChordInSet(int32_t set, KeyChord chord) {
    KeyMap* map = GetWorkingKeyMap(set);
    int32_t action = -1;
    // The exact chord: a looser match could find the plain key's action while
    // only the chord itself is removed.
    if (map == nullptr || !map->FindActionForChord(chord, action)) {
        return;
    }
    std::string name;
    KeyMap::GetActionName(action, name);
    map->RemoveBinding(chord, true);
    RemoveChordFromRow(mSets[static_cast<size_t>(set)].rows, name, chord.GetText());
}

// Empties the chord's cell in the action's row, looking only at the two columns of the device page
// now shown. The first cell is kept filled before the second: removing A from "A", "B" leaves "B",
// "", while removing B leaves "A", "".
void KeyMapUI::RemoveChordFromRow(UIDataSource* rows, const std::string& actionName,
                                  const std::string& chordText) {
    if (rows == nullptr) {
        return;
    }
    const int32_t first = 2 * std::max(mDevicePage, 0) + 1;
    const int32_t second = first + 1;
    const std::u16string chord = UIUtils::NarrowToWide(chordText);
    for (int32_t r = 0; r < rows->GetChildCount(); ++r) {
        UIData* row = rows->GetChildByIndex(r);
        std::string name;
        if (!row->GetPropertyNarrow("ActionName", name) || name != actionName) {
            continue;
        }
        if (keymapui::Cell(row, "KeyName", second) != chord) {
            keymapui::SetCell(row, "Key", first, keymapui::Cell(row, "Key", second));
            keymapui::SetCell(row, "KeyName", first, keymapui::Cell(row, "KeyName", second));
        }
        keymapui::SetCell(row, "Key", second, u"");
        keymapui::SetCell(row, "KeyName", second, u"");
        return;
    }
}

// Asks before deleting and changes no binding itself; DeleteSelectedBinding does that.
void KeyMapUI::OpenDeleteConfirmation() {
    if (!CanEditSelection(false) || mCurrentMap == nullptr || SelectedRowItem() == nullptr) {
        return;
    }
    std::string actionName;
    KeyMap::GetActionName(mSelectedAction, actionName);
    std::u16string text = mHost.FormatText(
        mHost.LookUp("@KeymapDeleteBinding"),
        {UIUtils::NarrowToWide(mSelectedChord.GetText()), mHost.LookUp(actionName)});
    // Shortens the text to the limit; taking the minimum keeps resize from padding a shorter one.
    text.resize(std::min(text.size(), keymapui::kMaxMessage));
    // Takes this editor off an earlier dialog's buttons before the references to them are
    // replaced.
    CloseConfirmation();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* message = nullptr;
    if (!mHost.ShowMessageDialog(KeyMapUIHost::kDialogOkCancel, std::string(), ok, cancel,
                                 message)) {
        return;
    }
    mConfirmOk.Reset(ok);
    mConfirmCancel.Reset(cancel);
    for (UIButton* button : {ok, cancel}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    if (message != nullptr) {
        message->SetLocalText(text);
    }
}

// Stops listening to the dialog's buttons and lets go of them. Empty references are skipped, so it
// can be called when no dialog is open.
void KeyMapUI::CloseConfirmation() {
    for (UIRef<UIButton>* button : {&mConfirmOk, &mConfirmCancel}) {
        if (*button) {
            (*button)->RemoveCallback(this);
        }
        button->Reset();
    }
}

// Removes the selected chord from the current working map and its row, and marks the editor
// changed so that Save writes it. Without a current map it still closes the confirmation.
void KeyMapUI::DeleteSelectedBinding() {
    if (mCurrentMap != nullptr) {
        std::string actionName;
        KeyMap::GetActionName(mSelectedAction, actionName);
        mCurrentMap->RemoveBinding(mSelectedChord, true);
        RemoveChordFromRow(Current().rows, actionName, mSelectedChord.GetText());
        RefreshAllCaps();
        mChanged = true;
    }
    CloseConfirmation();
    RefreshCurrentPage();
}
