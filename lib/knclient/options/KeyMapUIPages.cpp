/*
 * Draws the key-binding editor's device pages: which key, mouse button or joystick control holds
 * an action in the current set, and which ones are taken in a related set. ShowDevicePage picks a
 * page and the list columns that belong to it; the refreshers turn caps into key codes and
 * ShowCapBinding marks them. Caps and rows are drawn from mCurrentMap, mWorkingMaps and
 * mModifierBits, so after one of these changes they stay stale until refreshed. The action name
 * put in a cap's tooltip is also what JumpToAction matches against the rows.
 */
#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMap.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr float kBoundHere = 1.0f;
constexpr float kBoundElsewhere = 0.5f;
constexpr size_t kMaxCapValue = 63;

// The set hierarchy the caps search: a set's parent, and the children
// searched downward (Frame is HUD's child upward only).
constexpr int32_t kParent[KeyMapUI::kSetCount] = {-1, 0, 0, 2, 2, 2, 5, 5, 2};
// Indexed like kParent, with -1 for an unused slot. From set 5 the search reaches 6 and 7 below it
// and 2 and 0 above it, but not its siblings 3 and 4. Both tables must change together with the
// set order.
constexpr int32_t kChildren[KeyMapUI::kSetCount][3] = {{1, 2, -1},   {-1, -1, -1}, {3, 4, 5},
                                                       {-1, -1, -1}, {-1, -1, -1}, {6, 7, -1},
                                                       {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};

// The file form of the modifier bits, put before a cap's key name.
std::string ModifierPrefix(uint16_t bits) {
    // The order is fixed: Shift and Alt together give "Shift+Alt+", and no bits give an empty
    // prefix.
    std::string prefix;
    if ((bits & KeyChord::kShift) != 0) {
        prefix += "Shift+";
    }
    if ((bits & KeyChord::kCtrl) != 0) {
        prefix += "Ctrl+";
    }
    if ((bits & KeyChord::kAlt) != 0) {
        prefix += "Alt+";
    }
    return prefix;
}

// Resets a cap to the unbound look before its binding is drawn. The opacity is already the one for
// a key bound elsewhere, so ShowCapBinding raises it only for a binding in the current set;
// unbound and bound-elsewhere caps differ by the checked state and the tooltip.
void ClearCap(UICheckbox* cap) {
    cap->SetTooltip(u"");
    cap->SetOpacity(kBoundElsewhere);
    cap->SetChecked(false);
}

// Builds the row template's text for one column; column 5 yields the placeholders $color5$ and
// $key5$.
std::u16string RowMarkup(int32_t column) {
    const std::u16string n = UIUtils::NarrowToWide(std::to_string(column));
    return u"<text font = '/Fonts.HUDFont2' location = '0,2' size = '120,23' textalignment = "
           u"'center' textalignmentvertical = 'center' textcolor = '$color" +
           n + u"$'>\r\n$key" + n + u"$\r\n</text>";
}

}  // namespace FILE_LOCAL
}  // namespace

DirectInputJoystick* KeyMapUI::Joystick() const {
    return mHost.GetJoystick();
}

// Devices beyond the available joystick tabs are not counted, so the result can be used to bound
// tab and column numbers.
int32_t KeyMapUI::AttachedJoysticks() const {
    DirectInputJoystick* joystick = Joystick();
    return joystick != nullptr ? std::min(joystick->GetDeviceCount(), kJoystickTabs) : 0;
}

// Returns 0 both for text that does not parse and for a chord whose modifiers are not exactly
// mModifierBits. ShowCapBinding takes 0 as "nothing to show".
uint32_t KeyMapUI::CodeOfChordText(const std::string& text) const {
    uint16_t code = 0;
    uint16_t modifiers = 0;
    if (!KeyMap::ParseChord(text, code, modifiers) || modifiers != mModifierBits) {
        return 0;
    }
    return code;
}

// Makes one device page current: checks its tab, hides the other pages and points the current
// set's two key lists at that device's columns. A null page hides all of them, even where a page
// widget is itself null.
void KeyMapUI::ShowDevicePage(int32_t index, UICheckbox* tab, UIPage* page) {
    mDevicePageWidget = page;
    mDevicePage = index;
    for (UICheckbox* each : mDeviceTabs) {
        if (each != nullptr) {
            each->SetChecked(each == tab);
        }
    }
    if (mKeyboardPage != nullptr) {
        mKeyboardPage->SetVisible(page != nullptr && page == mKeyboardPage);
    }
    if (mMousePage != nullptr) {
        mMousePage->SetVisible(page != nullptr && page == mMousePage);
    }
    // Fills the joystick page before it is shown. For the keyboard and mouse pages the argument is
    // negative and the call returns at once, leaving mCurrentJoystick as it was.
    RefreshJoystickPage(index - kFirstJoystickPage);
    if (mJoystickPage != nullptr) {
        mJoystickPage->SetVisible(page != nullptr && page == mJoystickPage);
    }
    const SetWidgets& current = Current();
    // Each device owns two neighbouring columns, the same numbering FillRows uses: index 0 shows
    // columns 1 and 2, index 2 shows 5 and 6.
    const int32_t first = 2 * index + 1;
    if (current.keyList1 != nullptr && current.keyList1->GetRowTemplate() != nullptr) {
        current.keyList1->GetRowTemplate()->SetMarkup(FILE_LOCAL::RowMarkup(first));
    }
    if (current.keyList2 != nullptr && current.keyList2->GetRowTemplate() != nullptr) {
        current.keyList2->GetRowTemplate()->SetMarkup(FILE_LOCAL::RowMarkup(first + 1));
    }
}

void KeyMapUI::RefreshKeyboardCaps() {
    if (mKeyboardCaps.empty() || mCurrentMap == nullptr) {
        return;
    }
    // The prefix is parsed back as a chord, so it is the file form, not the
    // localized one.
    const std::string prefix = FILE_LOCAL::ModifierPrefix(mModifierBits);
    // Among the three cap refreshers only this one hands the modifier bits to the maps, and it
    // does so before the first lookup below. RefreshAllCaps runs it ahead of the mouse and
    // joystick caps.
    mKeyMaps.SetModifiers(mModifierBits);
    for (std::unique_ptr<KeyMap>& map : mWorkingMaps) {
        if (map) {
            map->modifiers = mModifierBits;
        }
    }
    for (UICheckbox* cap : mKeyboardCaps) {
        FILE_LOCAL::ClearCap(cap);
        std::string value;
        if (cap->GetPropertyNarrow("value", value)) {
            ShowCapBinding(cap, CodeOfChordText(prefix + value));
        }
    }
}

void KeyMapUI::RefreshMouseCaps() {
    if (mMouseCaps.empty() || mCurrentMap == nullptr) {
        return;
    }
    const std::string prefix = FILE_LOCAL::ModifierPrefix(mModifierBits);
    for (UICheckbox* cap : mMouseCaps) {
        FILE_LOCAL::ClearCap(cap);
        std::string value;
        if (cap->GetPropertyNarrow("value", value)) {
            // The cut comes before the spaces are stripped, so spaces count towards the limit.
            value.resize(std::min(value.size(), FILE_LOCAL::kMaxCapValue));
            ShowCapBinding(cap, CodeOfChordText(prefix + KeyMap::StripSpaces(value)));
        }
    }
}

// Redraws the button and hat caps of one device. It does not test mCurrentMap itself: without a
// map the caps are still cleared and shown or hidden, and ShowCapBinding then leaves them unbound.
void KeyMapUI::RefreshJoystickCaps(int32_t joystick) {
    DirectInputJoystick* device = Joystick();
    if (joystick < 0 || device == nullptr) {
        return;
    }
    (void)device->Poll(joystick);
    const int32_t buttons = device->GetButtonCount(joystick);
    auto drawButtons = [&](const JoystickLayout& layout, bool shifted) {
        for (size_t i = 0; i < layout.caps.size(); ++i) {
            UICheckbox* cap = layout.caps[i];
            if (cap == nullptr) {
                continue;
            }
            FILE_LOCAL::ClearCap(cap);
            // The layout may have more caps than the device has buttons; with 8 buttons, caps 0 to
            // 7 are shown and the rest hidden.
            cap->SetVisible(static_cast<int32_t>(i) < buttons);
            // Bindings use button numbers that run across all devices, so the device's own index
            // has to be converted before it is added to the first button code; -1 means there is
            // no such number.
            const int32_t global =
                device->GetGlobalButtonIndex(joystick, static_cast<int32_t>(i), shifted);
            if (global != -1) {
                ShowCapBinding(cap, keycode::kJoystickButton1 + static_cast<uint32_t>(global));
            }
        }
    };
    drawButtons(mJoystickLayouts[kNormal], false);
    if (device->HasShiftButton(joystick)) {
        drawButtons(mJoystickLayouts[kShifted], true);
    }
    const int32_t hat = device->GetGlobalHatIndex(joystick, 0);
    if (hat != -1) {
        const JoystickLayout& layout = mJoystickLayouts[kHats];
        // Four directions of the device's first hat.
        for (size_t c = 0; c < std::min<size_t>(layout.caps.size(), 4); ++c) {
            UICheckbox* cap = layout.caps[c];
            if (cap == nullptr) {
                continue;
            }
            FILE_LOCAL::ClearCap(cap);
            cap->SetVisible(device->GetHatCount(joystick) >= 1);
            // Each hat takes four consecutive codes, so the layout's caps must be in the same
            // direction order as the codes. For global hat 1, cap 2 gets kJoystickHat1Up + 6.
            ShowCapBinding(cap, keycode::kJoystickHat1Up + 4u * static_cast<uint32_t>(hat) +
                                    static_cast<uint32_t>(c));
        }
    }
}

// Fills the one joystick page that all joystick tabs share. Without a device the name reads
// "(unknown)", the shifted and hat pages and the labels are hidden, and the caps are left
// untouched.
void KeyMapUI::RefreshJoystickPage(int32_t joystick) {
    if (joystick < 0 || joystick >= kJoystickTabs) {
        return;
    }
    DirectInputJoystick* device = Joystick();
    const char* name = device != nullptr ? device->GetDeviceName(joystick) : nullptr;
    // Device and button names come from the hardware: shown as they are,
    // never looked up as string-table keys.
    if (mJoystickName != nullptr) {
        mJoystickName->SetLocalText(UIUtils::NarrowToWide(name != nullptr ? name : "(unknown)"));
    }
    const bool shift = device != nullptr && device->HasShiftButton(joystick);
    const int32_t hats = device != nullptr ? device->GetHatCount(joystick) : 0;
    const int32_t buttons = device != nullptr ? device->GetButtonCount(joystick) : 0;
    if (mJoystickLayouts[kShifted].page != nullptr) {
        mJoystickLayouts[kShifted].page->SetVisible(shift);
    }
    if (mJoystickLayouts[kHats].page != nullptr) {
        mJoystickLayouts[kHats].page->SetVisible(hats >= 1);
    }
    auto label = [&](const JoystickLayout& layout) {
        for (size_t i = 0; i < layout.labels.size(); ++i) {
            UIText* text = layout.labels[i];
            if (text == nullptr) {
                continue;
            }
            const auto button = static_cast<int32_t>(i);
            text->SetVisible(button < buttons);
            // Both banks ask for the same physical button, so a button carries the same name on
            // the plain and the shifted page.
            const char* buttonName =
                device != nullptr ? device->GetButtonName(joystick, button) : nullptr;
            text->SetLocalText(UIUtils::NarrowToWide(buttonName != nullptr ? buttonName : ""));
        }
    };
    label(mJoystickLayouts[kNormal]);
    if (shift) {
        label(mJoystickLayouts[kShifted]);
    }
    RefreshJoystickCaps(joystick);
    // Remembered so that RefreshAllCaps can redraw the same device's caps later.
    mCurrentJoystick = joystick;
}

void KeyMapUI::RefreshAllCaps() {
    RefreshKeyboardCaps();
    RefreshMouseCaps();
    RefreshJoystickCaps(mCurrentJoystick);
}

void KeyMapUI::RefreshCurrentPage() {
    if (mDevicePage == kKeyboardPage) {
        RefreshKeyboardCaps();
    } else if (mDevicePage == kMousePage) {
        RefreshMouseCaps();
    } else if (mDevicePage >= kFirstJoystickPage) {
        RefreshJoystickPage(mDevicePage - kFirstJoystickPage);
    }
    RefreshEditButtons();
}

// Marks a cap with the action its code triggers. A binding in the current map wins and gives full
// opacity; otherwise the related sets are searched and a hit only checks the cap and sets its
// tooltip. The cap must have been through ClearCap first, since code 0 or a missing map returns
// without touching it.
void KeyMapUI::ShowCapBinding(UICheckbox* cap, uint32_t code) {
    if (code == 0 || mCurrentMap == nullptr) {
        return;
    }
    int32_t action = -1;
    if (mCurrentMap->FindAction(code, action, -1, true)) {
        std::string name;
        KeyMap::GetActionName(action, name);
        cap->SetTooltip(UIUtils::NarrowToWide(name));
        cap->SetChecked(true);
        cap->SetOpacity(FILE_LOCAL::kBoundHere);
        return;
    }
    cap->SetChecked(SearchRelatedSets(cap, mCurrentSet, code, true, true));
}

// Looks for the code in a set, then in its ancestors, then in its descendants, and stops at the
// first hit, whose action name becomes the tooltip. Each recursive call keeps a single direction,
// so the walk cannot turn back into a branch it came from and must end.
bool KeyMapUI::SearchRelatedSets(UICheckbox* cap, int32_t set, uint32_t code, bool upward,
                                 bool downward) {
    // Ends the upward walk too: the parent of set 0 is -1.
    if (set < 0 || set >= kSetCount) {
        return false;
    }
    if (KeyMap* map = mWorkingMaps[static_cast<size_t>(set)].get()) {
        int32_t action = -1;
        if (map->FindAction(code, action, -1, true)) {
            std::string name;
            KeyMap::GetActionName(action, name);
            cap->SetTooltip(UIUtils::NarrowToWide(name));
            return true;
        }
    }
    if (upward && SearchRelatedSets(cap, FILE_LOCAL::kParent[set], code, true, false)) {
        return true;
    }
    if (downward) {
        for (int32_t child : FILE_LOCAL::kChildren[set]) {
            if (child >= 0 && SearchRelatedSets(cap, child, code, false, true)) {
                return true;
            }
        }
    }
    return false;
}

// Finds which device a joystick key name belongs to by its number, which runs across all devices.
// If the first device has 10 buttons and a shift button it covers 1 to 20, so with 8 buttons on
// the second, "Button23" is on the second. Returns -1 for a name without a number from 1 up, a
// number past the last device, or a device that has no tab.
int32_t KeyMapUI::JoystickOfKeyName(const std::string& name) const {
    DirectInputJoystick* device = Joystick();
    if (device == nullptr) {
        return -1;
    }
    // Buttons count per device (twice for one with a shift button, whose
    // shifted bank follows its plain one); hats by the hat counts.
    size_t at = name.find("Button");
    bool hats = false;
    if (at != std::string::npos) {
        at += 6;
    } else if ((at = name.find("POV")) != std::string::npos) {
        at += 3;
        hats = true;
    } else {
        return -1;
    }
    int32_t number = 0;
    // Reading stops once the number reaches 1000, so a long run of digits cannot overflow it.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && number < 1000; ++at) {
        number = number * 10 + (name[at] - '0');
    }
    if (number < 1) {
        return -1;
    }
    int32_t total = 0;
    for (int32_t j = 0; j < device->GetDeviceCount(); ++j) {
        if (hats) {
            total += device->GetHatCount(j);
        } else {
            total += device->GetButtonCount(j) * (device->HasShiftButton(j) ? 2 : 1);
        }
        if (total >= number) {
            return j < AttachedJoysticks() ? j : -1;
        }
    }
    return -1;
}

// Writes the current set's keys into its rows, at most two per device. "Key" cells take the
// display text, while "KeyName" cells take the plain text that can be parsed back into a code.
void KeyMapUI::FillRows() {
    const SetWidgets& current = Current();
    if (current.modePage == nullptr || current.rows == nullptr || mCurrentMap == nullptr) {
        return;
    }
    const int32_t joysticks = AttachedJoysticks();
    for (int32_t r = 0; r < current.rows->GetChildCount(); ++r) {
        UIData* row = current.rows->GetChildByIndex(r);
        // Clears two columns each for keyboard, mouse and every attached joystick, before the
        // action is looked up, so a row without a known action ends up blank and old keys do not
        // linger.
        for (int32_t n = 1; n <= 4 + 2 * joysticks; ++n) {
            keymapui::SetCell(row, "Key", n, u"");
            keymapui::SetCell(row, "KeyName", n, u"");
        }
        std::string name;
        int32_t action = -1;
        if (!row->GetPropertyNarrow("ActionName", name) ||
            !KeyMap::FindActionByName(name, action)) {
            continue;
        }
        std::vector<std::u16string> display;
        std::vector<std::u16string> plain;
        mCurrentMap->GetKeysForAction(action, display, true);
        mCurrentMap->GetKeysForAction(action, plain, false);
        // Keys placed so far per device: keyboard, mouse, joysticks.
        int32_t placed[2 + kJoystickTabs] = {};
        // The two lists are paired by index, so the loop stops at the shorter one.
        for (size_t k = 0; k < std::min(display.size(), plain.size()); ++k) {
            const std::string text = UIUtils::WideToNarrow(plain[k]);
            const uint32_t code = CodeOfChordText(text);
            // The keyboard is the fallback for each code outside the mouse and joystick ranges,
            // including 0.
            int32_t device = kKeyboardPage;
            if (code >= keycode::kMouseButton1 && code <= keycode::kMouseWheelDown) {
                device = kMousePage;
            } else if (code >= keycode::kJoystickButton1 && code <= keycode::kHighest) {
                const int32_t joystick = JoystickOfKeyName(text);
                if (joystick < 0) {
                    continue;
                }
                device = kFirstJoystickPage + joystick;
            }
            // The index stays inside the array because JoystickOfKeyName returns only devices
            // below AttachedJoysticks, which is capped at kJoystickTabs.
            int32_t& count = placed[device];
            if (count >= 2) {
                continue;
            }
            // The second key of device 2 lands in 2 * 2 + 1 + 1 = column 6.
            const int32_t column = 2 * device + 1 + count++;
            keymapui::SetCell(row, "Key", column, display[k]);
            keymapui::SetCell(row, "KeyName", column, plain[k]);
        }
    }
}

// Takes the action name from a cap's tooltip, finds the row with that name, selects and scrolls to
// it, and brings its set forward. A cap with an action from a related set therefore leads to the
// set that lists it.
void KeyMapUI::JumpToAction(UIWidget* cap) {
    // A copy: selecting a set redraws the caps, tooltips included.
    const std::u16string action = cap->GetTooltip();
    for (int32_t set = 0; set < kSetCount; ++set) {
        const SetWidgets& widgets = mSets[static_cast<size_t>(set)];
        if (widgets.rows == nullptr || widgets.commandList == nullptr) {
            continue;
        }
        int32_t found = -1;
        for (int32_t r = 0; r < widgets.rows->GetChildCount() && found < 0; ++r) {
            std::u16string name;
            if (widgets.rows->GetChildByIndex(r)->GetProperty("ActionName", name) &&
                name == action) {
                found = r;
            }
        }
        if (found < 0) {
            continue;
        }
        UIListbox* list = widgets.commandList;
        // The guard is up only around the selection made by code; the scrolling, set change and
        // list syncing that go with it are done explicitly below.
        mListGuard = true;
        list->SetSelectedItemIndex(found);
        mListGuard = false;
        UITemplate* rows = list->GetRowTemplate();
        const int32_t rowHeight = rows != nullptr ? rows->GetSize().y : 0;
        const int32_t bottom = list->GetScrollExtent().y - list->GetHeight();
        // The upper bound is applied first and zero last, because bottom is negative when the list
        // is taller than its content. With 20-pixel rows and a bottom of 250, row 15 scrolls to
        // 250 rather than 300.
        const int32_t y = std::max(std::min(found * rowHeight, bottom), 0);
        list->SetScrollLocation(UIPoint(list->GetScrollLocation().x, y));
        SelectSet(set);
        SyncLists(list);
    }
}
