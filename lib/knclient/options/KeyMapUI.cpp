/*
 * Runs the key binding page: it finds the widgets, keeps the three lists of the current set in
 * step and routes widget events to the capture, delete and display steps. AttachPage stores plain
 * pointers into the page and registers this object as a callback; DetachPage undoes both and
 * deletes the working maps. SelectSet switches the current set and map, and SyncLists records the
 * chosen row and column, from which CanEditSelection finds the chord and action. mListGuard keeps
 * selections made in code from being handled as the user's, and mChanged holds back the reload
 * when the page is shown.
 */
#include "knclient/options/KeyMapUI.h"

#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMap.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIScrollbar.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Each table here is read by index alongside a widget array, so its order and length must match
// that array.
constexpr const char* kMouseOptionNames[] = {"FreelookCheck", "InvertMouseCheck", "SmoothingCheck",
                                             "SteerCheck", "ReversePilotCheck"};
constexpr const char* kMouseSliderNames[] = {
    "MouseSensitivitySlider", "MouseSteerSensitivitySlider", "MouseAutoCenterSlider"};
// The position is also the bit number in mModifierBits: Shift is 1, Ctrl is 2 and Alt is 4.
constexpr const char* kModifierNames[] = {"Shift", "Ctrl", "Alt"};
constexpr const char* kLayoutNames[] = {"JoyLayout.Normal", "JoyLayout.Shifted", "JoyLayout.POV"};

}  // namespace FILE_LOCAL
}  // namespace

KeyMapUI::KeyMapUI(KeyMapUIHost& host, KeyMapManager& keyMaps) : mHost(host), mKeyMaps(keyMaps) {}

KeyMapUI::~KeyMapUI() {
    // Widgets can outlive this object, so its callbacks have to be taken off them first.
    DetachPage();
}

KeyMap* KeyMapUI::GetWorkingKeyMap(int32_t set) const {
    // Gives null both for a set out of range and for one whose map is not loaded. The map stays
    // owned by mWorkingMaps, so the pointer is good only until that entry is replaced or the page
    // is detached.
    return set >= 0 && set < kSetCount ? mWorkingMaps[static_cast<size_t>(set)].get() : nullptr;
}

bool KeyMapUI::TakeJoystickConfigureRequest() {
    // Reading the request also clears it, so one or more presses since the last call are reported
    // once.
    return std::exchange(mConfigureRequest, false);
}

bool KeyMapUI::IsPageVisible() const {
    return mPage && mPage->IsVisible();
}

void KeyMapUI::Register(UIWidget* widget) {
    if (widget == nullptr) {
        return;
    }
    widget->AddCallback(this);
    // The stored reference keeps the widget alive until UnregisterAll has removed the callback
    // from it.
    mRegistered.emplace_back(widget);
}

void KeyMapUI::AttachPage(UIPage* page) {
    // Detaching first drops the old callbacks and pointers, so attaching the same page twice does
    // not register its widgets twice.
    DetachPage();
    if (page == nullptr) {
        return;
    }
    // Set before the Attach methods run, as they search for their widgets from mPage.
    mPage.Reset(page);
    Register(page);
    AttachDeviceTabs();
    AttachJoystickPage();
    AttachMousePage();
    AttachKeyboardPage();
    AttachSets();

    DirectInputJoystick* joystick = Joystick();
    const int32_t devices = joystick != nullptr ? joystick->GetDeviceCount() : 0;
    for (int32_t j = 0; j < kJoystickTabs; ++j) {
        if (UICheckbox* tab = mDeviceTabs[static_cast<size_t>(kFirstJoystickPage + j)]) {
            // With two devices connected, the first two joystick tabs are enabled and the rest are
            // disabled.
            tab->SetEnabled(j < devices);
        }
    }

    // Set 0's lists are current before any working key map exists.
    mCurrentSet = 0;
    mCurrentMap = nullptr;
    if (UIListbox* commands = Current().commandList) {
        // The guard makes OnListboxSelect ignore this selection; SyncLists is then called once,
        // directly.
        mListGuard = true;
        commands->SetSelectedItemIndex(0);
        mListGuard = false;
        SyncLists(commands);
    }
}

void KeyMapUI::AttachDeviceTabs() {
    mDeviceTabs[kKeyboardPage] = keymapui::Find<UICheckbox>(mPage.Get(), "KeyboardCheckbox");
    mDeviceTabs[kMousePage] = keymapui::Find<UICheckbox>(mPage.Get(), "MouseCheckbox");
    for (int32_t j = 0; j < kJoystickTabs; ++j) {
        mDeviceTabs[static_cast<size_t>(kFirstJoystickPage + j)] =
            keymapui::Find<UICheckbox>(mPage.Get(), "Joy" + std::to_string(j + 1) + "Checkbox");
    }
    for (UICheckbox* tab : mDeviceTabs) {
        Register(tab);
    }
    mStatus = keymapui::Find<UIText>(mPage.Get(), "StatusMessage");
    if (mStatus != nullptr) {
        mStatus->SetText(u"");
    }
    mDeleteButton = keymapui::Find<UIButton>(mPage.Get(), "DeleteBinding");
    mChangeButton = keymapui::Find<UIButton>(mPage.Get(), "ChangeBinding");
    Register(mDeleteButton);
    Register(mChangeButton);
}

void KeyMapUI::AttachJoystickPage() {
    // Found before the name, the layouts and the button, which are all looked up beneath it.
    mJoystickPage = keymapui::Find<UIPage>(mPage.Get(), "JoystickPage");
    mJoystickName = keymapui::Find<UIText>(mJoystickPage, "JoyLayout.Name");
    for (int32_t layout = 0; layout < kLayoutCount; ++layout) {
        mJoystickLayouts[static_cast<size_t>(layout)].page =
            keymapui::Find<UIPage>(mJoystickPage, FILE_LOCAL::kLayoutNames[layout]);
    }
    mConfigureButton = keymapui::Find<UIButton>(mJoystickPage, "JoyLayout.JoystickConfigureButton");
    if (mConfigureButton != nullptr) {
        Register(mConfigureButton);
        DirectInputJoystick* joystick = Joystick();
        mConfigureButton->SetEnabled(joystick != nullptr && joystick->GetDeviceCount() > 0);
    }
    // Entry i - 1 of each list belongs to button or direction i, present or not.
    for (JoystickLayout& layout : mJoystickLayouts) {
        for (int32_t i = 1; i <= kJoystickCaps; ++i) {
            const std::string name = "J" + std::to_string(i);
            UICheckbox* cap = keymapui::Find<UICheckbox>(layout.page, name);
            UIText* label = keymapui::Find<UIText>(layout.page, name + "Text");
            Register(cap);
            Register(label);
            layout.caps.push_back(cap);
            layout.labels.push_back(label);
        }
    }
}

void KeyMapUI::AttachMousePage() {
    mMousePage = keymapui::Find<UIPage>(mPage.Get(), "MousePage");
    for (size_t i = 0; i < mMouseOptionBoxes.size(); ++i) {
        mMouseOptionBoxes[i] =
            keymapui::Find<UICheckbox>(mMousePage, FILE_LOCAL::kMouseOptionNames[i]);
        Register(mMouseOptionBoxes[i]);
    }
    for (size_t i = 0; i < mMouseSliders.size(); ++i) {
        mMouseSliders[i] =
            keymapui::Find<UISliderbar>(mMousePage, FILE_LOCAL::kMouseSliderNames[i]);
        Register(mMouseSliders[i]);
    }
    const int32_t buttons = mHost.GetMouseButtonCount();
    for (int32_t i = 1; i <= 8; ++i) {
        // Unlike the joystick lists, absent caps are left out here, so an index into mMouseCaps is
        // not a button number.
        if (UICheckbox* cap = keymapui::Find<UICheckbox>(mMousePage, "M" + std::to_string(i))) {
            Register(cap);
            mMouseCaps.push_back(cap);
            // A three-button mouse shows M1 to M3 and hides M4 to M8.
            cap->SetVisible(i <= buttons);
        }
    }
    for (const char* name : {"MUp", "MDown"}) {
        if (UICheckbox* cap = keymapui::Find<UICheckbox>(mMousePage, name)) {
            Register(cap);
            mMouseCaps.push_back(cap);
            cap->SetVisible(mHost.HasMouseWheel());
        }
    }
}

void KeyMapUI::AttachKeyboardPage() {
    mKeyboardPage = keymapui::Find<UIPage>(mPage.Get(), "KeyboardPage");
    // Appends the caps found in one row, numbered from 1, and skips gaps in the numbering.
    auto addCaps = [this](UIPage* row, int32_t count, const char* stem) {
        for (int32_t i = 1; i <= count; ++i) {
            if (UICheckbox* cap = keymapui::Find<UICheckbox>(row, stem + std::to_string(i))) {
                Register(cap);
                mKeyboardCaps.push_back(cap);
            }
        }
    };
    for (int32_t r = 1; r <= 6; ++r) {
        addCaps(keymapui::Find<UIPage>(mKeyboardPage, "Row" + std::to_string(r)), 12, "K");
    }
    // With the six rows of twelve above, mKeyboardCaps holds at most 6 * 12 + 30 = 102 caps.
    addCaps(keymapui::Find<UIPage>(mKeyboardPage, "Large"), 30, "J");
    UIPage* mode = keymapui::Find<UIPage>(mKeyboardPage, "Mode");
    for (size_t i = 0; i < mModifierBoxes.size(); ++i) {
        mModifierBoxes[i] = keymapui::Find<UICheckbox>(mode, FILE_LOCAL::kModifierNames[i]);
        Register(mModifierBoxes[i]);
    }
}

void KeyMapUI::AttachSets() {
    mSetDropdown = keymapui::Find<UIDropdownbox>(mPage.Get(), "KeymapSelectionDropdown");
    Register(mSetDropdown);
    if (mSetDropdown != nullptr && mSetDropdown->GetDataSource() != nullptr) {
        // Each dropdown item gets its set number as id. SelectSet and OnDropdownboxSelect rely on
        // that id rather than the item's position, so the markup may list the sets in another
        // order.
        UIDataSource* items = mSetDropdown->GetDataSource();
        for (int32_t i = 0; i < items->GetChildCount(); ++i) {
            UIData* item = items->GetChildByIndex(i);
            std::string name;
            if (item == nullptr || !item->GetPropertyNarrow("KeymapName", name)) {
                continue;
            }
            const int32_t set = keymapui::SetOfName(name);
            // A name that belongs to no set leaves the item's id as it was.
            if (set >= 0) {
                item->SetId(set);
            }
        }
    }
    for (int32_t i = 0; i < kSetCount; ++i) {
        SetWidgets& set = mSets[static_cast<size_t>(i)];
        set.modePage =
            keymapui::Find<UIPage>(mPage.Get(), std::string(keymapui::kSetNames[i]) + "ModePage");
        set.rows = keymapui::Find<UIDataSource>(set.modePage, "PageData");
        set.commandList = keymapui::Find<UIListbox>(set.modePage, "CommandList");
        set.keyList1 = keymapui::Find<UIListbox>(set.modePage, "KeyList1");
        set.keyList2 = keymapui::Find<UIListbox>(set.modePage, "KeyList2");
        set.scroll = keymapui::Find<UIScrollbar>(set.modePage, "Scroll");
        Register(set.commandList);
        Register(set.keyList1);
        Register(set.keyList2);
        if (set.scroll != nullptr) {
            Register(set.scroll);
            set.scroll->SetUpdateContinuous(true);
        }
        // Only the row texts depend on the data source; the lists and the scrollbar are already
        // registered by now.
        if (set.rows == nullptr) {
            continue;
        }
        for (int32_t r = 0; r < set.rows->GetChildCount(); ++r) {
            UIData* row = set.rows->GetChildByIndex(r);
            std::string action;
            if (row != nullptr && row->GetPropertyNarrow("ActionName", action)) {
                // The looked-up text goes into a cell of its own. ActionName stays unchanged,
                // because CanEditSelection uses it to find the action.
                keymapui::SetCell(row, "localactionname", mHost.LookUp(action));
            }
        }
    }
}

void KeyMapUI::UnregisterAll() {
    for (const UIRef<UIWidget>& widget : mRegistered) {
        widget->RemoveCallback(this);
    }
    mRegistered.clear();
    // The confirmation goes too, so it does not stay open for a page that is being let go.
    CloseConfirmation();
}

void KeyMapUI::DetachPage() {
    // Runs before anything is cleared, while the registered widgets are still held. After it the
    // plain pointers below are set to null, because nothing here keeps their widgets alive once
    // the page is released.
    UnregisterAll();
    mPage.Reset();
    mSetDropdown = nullptr;
    mDeviceTabs.fill(nullptr);
    mStatus = nullptr;
    mDeleteButton = nullptr;
    mChangeButton = nullptr;
    mDevicePageWidget = nullptr;
    // -1 means no device page has been shown yet; CanEditSelection treats it as page 0.
    mDevicePage = -1;
    mCurrentJoystick = -1;
    mKeyboardPage = nullptr;
    mKeyboardCaps.clear();
    mModifierBoxes.fill(nullptr);
    mMousePage = nullptr;
    mMouseCaps.clear();
    mMouseOptionBoxes.fill(nullptr);
    mMouseSliders.fill(nullptr);
    mJoystickPage = nullptr;
    mJoystickName = nullptr;
    mConfigureButton = nullptr;
    mJoystickLayouts = {};
    mSets = {};
    mCapture = {};
    mCurrentSet = 0;
    // A plain pointer into mWorkingMaps, so it is cleared before the maps are deleted below.
    mCurrentMap = nullptr;
    // The manager must never be left loading into a map deleted here.
    for (std::unique_ptr<KeyMap>& map : mWorkingMaps) {
        if (map && mKeyMaps.GetLoadTarget() == map.get()) {
            mKeyMaps.ClearLoadTarget();
        }
        map.reset();
    }
}

// Sets and lists.

void KeyMapUI::SelectSet(int32_t set) {
    // An invalid set changes nothing: the current set, its map and its page stay in place.
    if (set < 0 || set >= kSetCount) {
        return;
    }
    for (SetWidgets& widgets : mSets) {
        if (widgets.modePage != nullptr) {
            widgets.modePage->SetVisible(false);
        }
    }
    mCurrentSet = set;
    // May be null when the set has no working map yet, which CanEditSelection allows for.
    mCurrentMap = mWorkingMaps[static_cast<size_t>(set)].get();
    const SetWidgets& current = Current();
    if (current.commandList != nullptr) {
        // A set without a selection starts at the top with row 0, while one visited before keeps
        // its row. The guard stops the selection from running SyncLists early, as it is called
        // just below in either case.
        if (current.commandList->GetSelectedItemIndex() == -1) {
            current.commandList->SetScrollLocation(UIPoint(0, 0));
            mListGuard = true;
            current.commandList->SetSelectedItemIndex(0);
            mListGuard = false;
        }
        SyncLists(current.commandList);
    }
    if (current.modePage != nullptr) {
        current.modePage->SetVisible(true);
    }
    if (mSetDropdown != nullptr) {
        UIData* selected = mSetDropdown->GetSelectedItem();
        // The dropdown is changed only when it shows a different set. When the call came from the
        // dropdown's own select event the ids already agree, so it is not set again.
        if (selected == nullptr || selected->GetId() != set) {
            // Stays -1 when no item carries the set's id, which leaves the dropdown without a
            // selection.
            int32_t index = -1;
            if (UIDataSource* items = mSetDropdown->GetDataSource()) {
                for (int32_t i = 0; i < items->GetChildCount(); ++i) {
                    if (items->GetChildByIndex(i)->GetId() == set) {
                        index = i;
                        break;
                    }
                }
            }
            mSetDropdown->SetSelectedItemIndex(index);
        }
    }
    if (mStatus != nullptr) {
        mStatus->SetVisible(true);
    }
    // These come after mCurrentMap has been switched, so that the caps are refreshed for the new
    // set.
    RefreshKeyboardCaps();
    RefreshMouseCaps();
    if (mDevicePage >= kFirstJoystickPage) {
        RefreshJoystickPage(mDevicePage - kFirstJoystickPage);
    }
}

// Takes the list the user acted on as the source and makes the other two follow its row and scroll
// position. mSelectedColumn becomes 0 for the command list, 1 for the first key list and 2 for the
// second.
void KeyMapUI::SyncLists(UIListbox* list) {
    SetCaptureMode(false);
    const SetWidgets& current = Current();
    UIPoint scroll(0, 0);
    // The selections below would come back as select events of their own.
    const bool guard = std::exchange(mListGuard, true);
    auto select = [](UIListbox* box, int32_t row) {
        if (box != nullptr) {
            box->SetSelectedItemIndex(row);
        }
    };
    if (list != nullptr && list == current.commandList) {
        mSelectedColumn = 0;
        mSelectedRow = list->GetSelectedItemIndex();
        // Choosing a command also marks its first key, while the second key list loses its
        // selection; only one key column is marked at a time.
        select(current.keyList1, mSelectedRow);
        select(current.keyList2, -1);
    } else if (list != nullptr && list == current.keyList1) {
        mSelectedColumn = 1;
        mSelectedRow = list->GetSelectedItemIndex();
        select(current.commandList, mSelectedRow);
        select(current.keyList2, -1);
    } else if (list != nullptr && list == current.keyList2) {
        mSelectedColumn = 2;
        mSelectedRow = list->GetSelectedItemIndex();
        select(current.commandList, mSelectedRow);
        select(current.keyList1, -1);
    } else {
        // A null list, or one from another set, clears the selection. mSelectedColumn keeps its
        // value, but without a row it picks no cell.
        mSelectedRow = -1;
        select(current.commandList, -1);
        select(current.keyList1, -1);
        select(current.keyList2, -1);
        list = nullptr;
    }
    // Restores the earlier value instead of false, since OnListboxSelect calls this with the guard
    // already up and still needs it afterwards.
    mListGuard = guard;
    if (list != nullptr) {
        // Read after the selections, so the shared position includes any scrolling they caused in
        // the source list.
        scroll = list->GetScrollLocation();
    }
    for (UIListbox* box : {current.commandList, current.keyList1, current.keyList2}) {
        if (box != nullptr) {
            box->SetScrollLocation(scroll);
        }
    }
    // Comes last because it depends on the row and column recorded above.
    RefreshEditButtons();
}

void KeyMapUI::RefreshEditButtons() {
    // This call also fills mSelectedChord and mSelectedAction. The change query below returns
    // before it parses a chord, so it does not overwrite them.
    const bool canDelete = CanEditSelection(false);
    // Without a row there is no cell to capture into or to restore.
    const bool canChange = CanEditSelection(true) && SelectedRowItem() != nullptr;
    if (mDeleteButton != nullptr) {
        mDeleteButton->SetEnabled(canDelete);
    }
    if (mChangeButton != nullptr) {
        mChangeButton->SetEnabled(canChange);
    }
}

UIData* KeyMapUI::SelectedRowItem() const {
    UIDataSource* rows = Current().rows;
    return rows != nullptr && mSelectedRow >= 0 ? rows->GetChildByIndex(mSelectedRow) : nullptr;
}

// Tells whether the selected row can be edited and, as a side effect, puts the action's name or an
// error key in the status line. For a change a known action is enough; for a delete the selected
// cell must also hold a chord bound in the current map.
bool KeyMapUI::CanEditSelection(bool forChange) {
    UIData* row = SelectedRowItem();
    // Reached right after AttachPage, when no working map exists; the status line and the stored
    // chord are left alone.
    if (mCurrentMap == nullptr || row == nullptr) {
        return true;
    }
    std::string name;
    if (!row->GetPropertyNarrow("ActionName", name)) {
        return true;
    }
    int32_t action = -1;
    // A row whose name matches no known action can be neither changed nor deleted.
    if (!KeyMap::FindActionByName(name, action)) {
        SetStatusKey("@KeymapActionError");
        return false;
    }
    SetStatusKey(name);
    if (forChange) {
        return true;
    }
    const int32_t page = std::max(mDevicePage, 0);
    // Each device page has two key columns, numbered from 1 across all pages: page 0 uses 1 and 2,
    // page 1 uses 3 and 4. A selection in the command list counts as the first key, so page 1 with
    // column 0 reads KeyName column 3.
    const int32_t column = 2 * page + (mSelectedColumn == 2 ? 2 : 1);
    const std::string text = UIUtils::WideToNarrow(keymapui::Cell(row, "KeyName", column));
    // An empty cell has nothing to delete, and the test also keeps it away from the parser.
    if (text.empty() || !KeyMap::ParseChord(text, mSelectedChord.code, mSelectedChord.modifiers)) {
        return false;
    }
    // The exact chord: a looser match could name the action of the plain key
    // while the shifted chord is the one removed.
    return mCurrentMap->FindActionForChord(mSelectedChord, mSelectedAction);
}

void KeyMapUI::SetStatusKey(const std::string& key) {
    if (mStatus != nullptr) {
        mStatus->SetText(UIUtils::NarrowToWide(key));
    }
}

void KeyMapUI::SetStatusText(const std::u16string& localText) {
    if (mStatus != nullptr) {
        mStatus->SetLocalText(localText);
    }
}

void KeyMapUI::SetModifierBits(uint16_t bits) {
    mModifierBits = bits;
    for (size_t i = 0; i < mModifierBoxes.size(); ++i) {
        if (mModifierBoxes[i] != nullptr) {
            // Bits 5, for example, check Shift and Alt and uncheck Ctrl.
            mModifierBoxes[i]->SetChecked((bits & (1u << i)) != 0);
        }
    }
}

// Events.

bool KeyMapUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    const SetWidgets& current = Current();
    // Only wheel messages over the current set's three lists are taken over, answered with false;
    // everything else returns true.
    if (message.kind != UIMessage::MouseWheel || widget == nullptr ||
        (widget != current.commandList && widget != current.keyList1 &&
         widget != current.keyList2)) {
        return true;
    }
    OnWheel(widget, message);
    return false;
}

// Turns a wheel step into a move of the selection by one row, whatever the size of the delta, and
// lets SyncLists bring the three lists together.
void KeyMapUI::OnWheel(UIWidget* list, const UIMessage& message) {
    const SetWidgets& current = Current();
    UIDataSource* rows =
        current.commandList != nullptr ? current.commandList->GetDataSource() : nullptr;
    const int32_t last = rows != nullptr ? rows->GetChildCount() - 1 : 0;
    // No selection counts as row 0, so the first step down from there selects row 1 if the list
    // has one.
    int32_t row = std::max(mSelectedRow, 0);
    if (message.wheelDelta <= 0) {
        // Stops at the last row: with ten rows, row 9 stays 9. A missing or empty data source
        // holds the row at 0.
        row = std::min(row + 1, std::max(last, 0));
    } else {
        row = std::max(row - 1, 0);
    }
    mListGuard = true;
    if (current.commandList != nullptr) {
        current.commandList->SetSelectedItemIndex(row);
    }
    // The wheel over the command list moves the first key column, matching the pairing in
    // SyncLists.
    UIListbox* keys = list == current.commandList || list == current.keyList1 ? current.keyList1
                                                                              : current.keyList2;
    if (keys != nullptr) {
        keys->SetSelectedItemIndex(row);
    }
    mListGuard = false;
    // The list under the wheel is the source, and it already has the new row from the selections
    // above. The mouse being over the second key list therefore makes column 2 the selected one.
    SyncLists(static_cast<UIListbox*>(list));
}

void KeyMapUI::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != mPage.Get()) {
        return;
    }
    // Pending changes are kept across hiding and showing the page; only an unchanged page is
    // reloaded.
    if (!mChanged) {
        ReloadWorkingCopies();
    }
    SetModifierBits(0);
    RefreshKeyboardCaps();
    // Paired with OnHide, which turns the capture off again when the same page is hidden.
    mHost.SetKeyboardCapture(true);
}

void KeyMapUI::OnHide(UIWidget* widget) {
    if (widget != nullptr && widget == mPage.Get()) {
        mHost.SetKeyboardCapture(false);
    }
}

void KeyMapUI::OnButtonPressed(UIWidget* button) {
    // Needed for the comparisons below: a widget that was not found is stored as null and would
    // otherwise match a null argument.
    if (button == nullptr) {
        return;
    }
    if (button == mDeleteButton) {
        // Capture is ended before the confirmation opens, so that the two do not run at the same
        // time.
        SetCaptureMode(false);
        OpenDeleteConfirmation();
    } else if (button == mChangeButton) {
        StartCapture(0);
    } else if (button == mConfirmOk.Get()) {
        DeleteSelectedBinding();
    } else if (button == mConfirmCancel.Get()) {
        CloseConfirmation();
    } else if (button == mConfigureButton) {
        // Only leaves a note, which the owner collects through TakeJoystickConfigureRequest.
        mConfigureRequest = true;
    }
}

// Checkboxes serve as device tabs, modifier boxes, mouse options and key caps. They are tested in
// that order, and whatever matches none of the first three is handled as a cap.
void KeyMapUI::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr) {
        return;
    }
    if (checkbox == mDeviceTabs[kKeyboardPage]) {
        ShowDevicePage(kKeyboardPage, mDeviceTabs[kKeyboardPage], mKeyboardPage);
        return;
    }
    if (checkbox == mDeviceTabs[kMousePage]) {
        ShowDevicePage(kMousePage, mDeviceTabs[kMousePage], mMousePage);
        RefreshMouseCaps();
        return;
    }
    for (int32_t j = 0; j < kJoystickTabs; ++j) {
        UICheckbox* tab = mDeviceTabs[static_cast<size_t>(kFirstJoystickPage + j)];
        if (checkbox == tab) {
            // Set before the page is shown, as all joystick tabs share mJoystickPage and differ
            // only in this number.
            mCurrentJoystick = j;
            ShowDevicePage(kFirstJoystickPage + j, tab, mJoystickPage);
            return;
        }
    }
    if (std::find(mModifierBoxes.begin(), mModifierBoxes.end(), checkbox) != mModifierBoxes.end()) {
        // The bits are rebuilt from all the boxes rather than toggled, so they cannot drift from
        // what is on screen. Shift and Ctrl checked together give 3.
        uint16_t bits = 0;
        for (size_t i = 0; i < mModifierBoxes.size(); ++i) {
            if (mModifierBoxes[i] != nullptr && mModifierBoxes[i]->IsChecked()) {
                bits = static_cast<uint16_t>(bits | (1u << i));
            }
        }
        mModifierBits = bits;
        RefreshKeyboardCaps();
        return;
    }
    if (std::find(mMouseOptionBoxes.begin(), mMouseOptionBoxes.end(), checkbox) !=
        mMouseOptionBoxes.end()) {
        // The new state stays in the checkbox; here it is only marked as a pending change.
        mChanged = true;
        return;
    }
    // A key cap: a click never binds; a bound cap leads to its action.
    if (!checkbox->IsA(UITypeId::Checkbox)) {
        return;
    }
    auto* cap = static_cast<UICheckbox*>(checkbox);
    // An empty tooltip marks a cap without a binding, so the cap is put back to unchecked.
    if (cap->GetTooltip().empty()) {
        cap->SetChecked(false);
    } else {
        JumpToAction(cap);
    }
}

void KeyMapUI::OnDropdownboxSelect(UIWidget* dropdown) {
    if (dropdown == nullptr || dropdown != mSetDropdown) {
        return;
    }
    SetCaptureMode(false);
    mCapture.timer = 0;
    if (Current().modePage != nullptr) {
        Current().modePage->SetVisible(false);
    }
    // The item's id is the set number given in AttachSets.
    if (UIData* item = mSetDropdown->GetSelectedItem()) {
        SelectSet(item->GetId());
    }
    // Current() may now mean another set. If nothing was selected or the id was refused, it is
    // still the old one, and this brings back the page hidden above.
    if (Current().modePage != nullptr) {
        Current().modePage->SetVisible(true);
    }
}

void KeyMapUI::OnListboxSelect(UIWidget* listbox) {
    if (mListGuard || listbox == nullptr) {
        return;
    }
    // SyncLists selects rows in the sibling lists, whose select events would come back here; the
    // guard turns them away.
    mListGuard = true;
    SyncLists(static_cast<UIListbox*>(listbox));
    mListGuard = false;
}

void KeyMapUI::OnListboxDoubleClick(UIWidget* listbox) {
    const SetWidgets& current = Current();
    // Only the key columns start a capture; a double click on the command list does nothing.
    if (listbox != nullptr && (listbox == current.keyList1 || listbox == current.keyList2)) {
        StartCapture(3);
    }
}

void KeyMapUI::OnSliderbarChanged(UIWidget* slider) {
    if (slider != nullptr) {
        mChanged = true;
    }
}

void KeyMapUI::OnScrollbarChanged(UIWidget* scrollbar) {
    const SetWidgets& current = Current();
    // Scrollbars of the sets not on display are ignored.
    if (scrollbar == nullptr || scrollbar != current.scroll || current.commandList == nullptr) {
        return;
    }
    // The command list's position is the reference, and the key lists are moved to it so that each
    // command stays level with its keys.
    const UIPoint scroll = current.commandList->GetScrollLocation();
    for (UIListbox* box : {current.commandList, current.keyList1, current.keyList2}) {
        if (box != nullptr) {
            box->SetScrollLocation(scroll);
        }
    }
}
