/*
 * Connects the mapping widgets of the joystick page with a JoystickActionRecord supplied by the
 * caller. Bind has to come first, then BuildDataSources fills the mode and axis lists,
 * AttachDataSources hands them to the drop-downs, and the refresh methods show a mode and its
 * record. ChooseAxis carries a user's choice back into the record. Since a device may lack some
 * axes, an axis number differs from its position in the list, and mAxisItems translates between
 * them.
 */
#include "knclient/options/JoystickMappingList.h"

#include <string>

#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"
#include "ui/UIBaseObject.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIDropdownbox.h"

namespace {
namespace FILE_LOCAL {

std::u16string Localized(const char* key) {
    return UIManager::GetInstance()->CreateLocalizedString(UIUtils::NarrowToWide(key));
}

// The cast is not checked at run time, so the type id passed in must be the one belonging to T.
template <class T>
T* Find(UIBaseObject* page, const std::string& path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

UIRef<UIData> MakeItem() {
    return MakeUIRef<UIData>();
}

}  // namespace FILE_LOCAL
}  // namespace

JoystickMappingList::JoystickMappingList() = default;
JoystickMappingList::~JoystickMappingList() = default;

void JoystickMappingList::Bind(UIBaseObject* page) {
    using FILE_LOCAL::Find;
    for (int32_t k = 0; k < kSlots; ++k) {
        // Widget names count from 1: slot 0 is JoystickActionButton1 and
        // JoystickAction1SelectionDropdown.
        const std::string n = std::to_string(k + 1);
        mButtons[k].Reset(Find<UIButton>(page, "JoystickActionButton" + n, UITypeId::Button));
        mDropdowns[k].Reset(Find<UIDropdownbox>(page, "JoystickAction" + n + "SelectionDropdown",
                                                UITypeId::Dropdownbox));
    }
    mModeList.Reset(Find<UIDataSource>(page, "JoystickConfigDataSource", UITypeId::DataSource));
    mAxisList.Reset(Find<UIDataSource>(page, "JoystickActionDataSource", UITypeId::DataSource));
    mModeDropdown.Reset(
        Find<UIDropdownbox>(page, "JoystickKeymapSelectionDropdown", UITypeId::Dropdownbox));
}

// Afterwards the other methods meet null references and an empty mAxisItems, and they skip the
// widget or return a default.
void JoystickMappingList::Release() {
    for (int32_t k = 0; k < kSlots; ++k) {
        mButtons[k].Reset();
        mDropdowns[k].Reset();
    }
    mModeDropdown.Reset();
    mModeList.Reset();
    mAxisList.Reset();
    mAxisItems.clear();
}

// Rebuilds the lists in place, so AttachDataSources has to follow before the drop-downs show the
// new items.
void JoystickMappingList::BuildDataSources(const DirectInputJoystick* joystick, int32_t device) {
    if (mModeList) {
        mModeList->Clear();
        // Modes are added in order, so an item's position equals its mode number;
        // AttachDataSources and GetSelectedMode both rely on this.
        for (int32_t m = 0; m < kJoystickModeCount; ++m) {
            UIRef<UIData> item = FILE_LOCAL::MakeItem();
            (void)item->SetProperty("name",
                                    FILE_LOCAL::Localized(Settings::GetJoystickModeLabel(m)));
            (void)item->SetProperty("index", UIUtils::NarrowToWide(std::to_string(m)));
            (void)mModeList->AddChild(item.Get());
        }
    }
    mAxisItems.clear();
    if (mAxisList) {
        mAxisList->Clear();
    }
    for (int32_t a = 0; a < kJoystickAxisCount; ++a) {
        // With no joystick each axis is marked -1 and the list holds only the Unassigned item.
        if (mAxisList && joystick != nullptr && joystick->HasAxis(device, a)) {
            UIRef<UIData> item = FILE_LOCAL::MakeItem();
            item->SetName(joystick->GetAxisName(device, a));
            // The id carries the axis number, which ChooseAxis and AxisOfItem read back from the
            // item.
            item->SetId(a);
            // The child count before adding is the position the new item gets. If only axis 2 of
            // eight is missing, mAxisItems becomes 0, 1, -1, 2, 3, 4, 5, 6, and then 7 for
            // Unassigned.
            mAxisItems.push_back(mAxisList->GetChildCount());
            (void)mAxisList->AddChild(item.Get());
        } else {
            mAxisItems.push_back(-1);
        }
    }
    if (mAxisList) {
        UIRef<UIData> item = FILE_LOCAL::MakeItem();
        item->SetName("Unassigned");
        item->SetId(kJoystickAxisNone);
        mAxisItems.push_back(mAxisList->GetChildCount());
        (void)mAxisList->AddChild(item.Get());
    } else {
        // Keeps the last entry reserved for Unassigned even without a list, as ItemOfAxis expects.
        mAxisItems.push_back(-1);
    }
}

void JoystickMappingList::AttachDataSources(int32_t mode) {
    if (!mModeList || !mAxisList) {
        return;
    }
    if (mModeDropdown) {
        // Detached first, so the drop-down drops what it cached of a source
        // that was rebuilt in place.
        mModeDropdown->SetDataSource(nullptr);
        mModeDropdown->SetDataSource(mModeList.Get());
        mModeDropdown->SetSelectedItemIndex(mode);
    }
    // Only the source is set here; RefreshActionDropdowns then selects the item for each slot.
    for (const UIRef<UIDropdownbox>& dropdown : mDropdowns) {
        if (dropdown) {
            dropdown->SetDataSource(nullptr);
            dropdown->SetDataSource(mAxisList.Get());
        }
    }
}

void JoystickMappingList::RefreshActionButtons(int32_t mode) {
    const int32_t count = JoystickActionTables::GetActionCount(mode);
    for (int32_t k = 0; k < kSlots; ++k) {
        const bool shown = k < count;
        if (UIButton* button = mButtons[k].Get()) {
            button->SetVisible(shown);
            button->SetActivated(shown);
            // A slot the mode lacks has function -1 and so no label; its hidden button keeps the
            // old text.
            if (shown) {
                const std::u16string label =
                    UIUtils::NarrowToWide(Settings::GetJoystickFunctionLabel(
                        mode, JoystickActionTables::GetActionFunction(mode, k)));
                button->SetText(label);
                button->SetTooltip(label);
            }
        }
        if (UIDropdownbox* dropdown = mDropdowns[k].Get()) {
            dropdown->SetVisible(shown);
            dropdown->SetActivated(shown);
        }
    }
}

// Gives the list position for an axis number. An axis the device lacks gives -1, while a negative
// number or one past the axes gives the position of Unassigned.
int32_t JoystickMappingList::ItemOfAxis(int32_t axis) const {
    // Must come before the size() - 1 below, which would wrap around for an empty vector.
    if (mAxisItems.empty()) {
        return -1;
    }
    if (axis >= 0 && static_cast<size_t>(axis) < mAxisItems.size() - 1) {
        return mAxisItems[static_cast<size_t>(axis)];
    }
    return mAxisItems.back();
}

int32_t JoystickMappingList::AxisOfItem(int32_t position) const {
    const UIData* item = mAxisList ? mAxisList->GetChildByIndex(position) : nullptr;
    return item != nullptr ? item->GetId() : kJoystickAxisNone;
}

void JoystickMappingList::RefreshActionDropdowns(const JoystickActionRecord& record) {
    for (int32_t k = 0; k < kSlots; ++k) {
        UIDropdownbox* dropdown = mDropdowns[k].Get();
        if (dropdown == nullptr) {
            continue;
        }
        const int32_t axis = record.axis[k];
        // A slot the mode lacks, or an axis past the list, shows Unassigned.
        dropdown->SetSelectedItemIndex(axis == kJoystickUnassigned ? ItemOfAxis(-1)
                                                                   : ItemOfAxis(axis));
    }
}

// Call it after the drop-down has changed, since it needs both the new and the previous item. Say
// slot 0 showed axis 1 and slot 1 axis 3: choosing axis 3 in slot 0 moves axis 1 to slot 1, so the
// axis does not serve both. Only axis numbers change in the record; values and invert flags stay
// with their slots.
void JoystickMappingList::ChooseAxis(int32_t slot, JoystickActionRecord& record) {
    if (slot < 0 || slot >= kSlots || !mDropdowns[slot]) {
        return;
    }
    UIDropdownbox* chosen = mDropdowns[slot].Get();
    const UIData* item = chosen->GetSelectedItem();
    record.axis[slot] = item != nullptr ? item->GetId() : kJoystickAxisNone;
    const int32_t position = chosen->GetSelectedItemIndex();
    // The item this slot gave up, which is passed on to the slot that loses its axis.
    const int32_t before = chosen->GetPreviousItemIndex();
    for (int32_t j = 0; j < kSlots; ++j) {
        UIDropdownbox* other = mDropdowns[j].Get();
        // A slot the mode lacks also shows Unassigned; it must never take an
        // axis, or choosing Unassigned would hide the old axis in it.
        if (j == slot || other == nullptr || other->GetDataSource() != chosen->GetDataSource() ||
            other->GetSelectedItemIndex() != position || record.axis[j] == kJoystickAxisNone ||
            record.axis[j] == kJoystickUnassigned) {
            continue;
        }
        // The widget and the record change together, otherwise the window would show another axis
        // than Apply stores.
        other->SetSelectedItemIndex(before);
        record.axis[j] = AxisOfItem(before);
    }
}

bool JoystickMappingList::IsSlotVisible(int32_t slot) const {
    return slot >= 0 && slot < kSlots && mDropdowns[slot] && mDropdowns[slot]->IsVisible();
}

int32_t JoystickMappingList::SlotOfButton(const UIWidget* widget) const {
    for (int32_t k = 0; k < kSlots; ++k) {
        // An unbound slot holds null, so without the null test a null widget would match it.
        if (widget != nullptr && mButtons[k].Get() == widget) {
            return k;
        }
    }
    return -1;
}

int32_t JoystickMappingList::SlotOfDropdown(const UIWidget* widget) const {
    for (int32_t k = 0; k < kSlots; ++k) {
        if (widget != nullptr && mDropdowns[k].Get() == widget) {
            return k;
        }
    }
    return -1;
}

bool JoystickMappingList::IsModeDropdown(const UIWidget* widget) const {
    return widget != nullptr && mModeDropdown.Get() == widget;
}

int32_t JoystickMappingList::GetSelectedMode() const {
    // Without a bound drop-down the answer is mode 0, which is still a valid index.
    return mModeDropdown ? mModeDropdown->GetSelectedItemIndex() : 0;
}

// Appends to the caller's vector without clearing it and skips widgets that were not found. The
// raw pointers add no reference, so the caller must not use them once the widgets are gone.
void JoystickMappingList::CollectWidgets(std::vector<UIWidget*>& out) const {
    if (mModeDropdown) {
        out.push_back(mModeDropdown.Get());
    }
    for (int32_t k = 0; k < kSlots; ++k) {
        if (mButtons[k]) {
            out.push_back(mButtons[k].Get());
        }
        if (mDropdowns[k]) {
            out.push_back(mDropdowns[k].Get());
        }
    }
}
