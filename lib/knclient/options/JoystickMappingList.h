#pragma once
#include <cstdint>
#include <vector>

#include "knclient/options/JoystickActionTables.h"
#include "ui/UIRef.h"

class DirectInputJoystick;
class UIBaseObject;
class UIButton;
class UIDataSource;
class UIDropdownbox;
class UIWidget;

// The joystick window's mapping widgets: the mode drop-down over the mode
// list, and for each action slot a button and a drop-down over the axis
// list of the current device.
class JoystickMappingList {
public:
    static constexpr int32_t kSlots = JoystickActionRecord::kSlots;

    JoystickMappingList();
    ~JoystickMappingList();
    JoystickMappingList(const JoystickMappingList&) = delete;
    JoystickMappingList& operator=(const JoystickMappingList&) = delete;

    // Looks the widgets up under the page (missing ones stay null).
    void Bind(UIBaseObject* page);
    void Release();

    // The mode list (eight modes) and the axis list of the device's axes
    // followed by "Unassigned".
    void BuildDataSources(const DirectInputJoystick* joystick, int32_t device);
    // Gives the mode drop-down the mode list (showing `mode` without events)
    // and every action drop-down the axis list.
    void AttachDataSources(int32_t mode);

    // Shows and activates the slots the mode has; their buttons show the
    // function labels.
    void RefreshActionButtons(int32_t mode);
    // Each action drop-down selects the item of its slot's axis.
    void RefreshActionDropdowns(const JoystickActionRecord& record);
    // Action drop-down k took a new item: the slot takes its axis, and a slot
    // that had that axis takes the one slot k had before (Unassigned is
    // never taken away).
    void ChooseAxis(int32_t slot, JoystickActionRecord& record);

    bool IsSlotVisible(int32_t slot) const;
    // The slot of an action button or drop-down; -1 for another widget.
    int32_t SlotOfButton(const UIWidget* widget) const;
    int32_t SlotOfDropdown(const UIWidget* widget) const;
    bool IsModeDropdown(const UIWidget* widget) const;
    int32_t GetSelectedMode() const;

    // The widgets the window listens to.
    void CollectWidgets(std::vector<UIWidget*>& out) const;

private:
    int32_t ItemOfAxis(int32_t axis) const;
    int32_t AxisOfItem(int32_t position) const;

    UIRef<UIDropdownbox> mModeDropdown;
    UIRef<UIDataSource> mModeList;
    UIRef<UIDataSource> mAxisList;
    UIRef<UIButton> mButtons[kSlots];
    UIRef<UIDropdownbox> mDropdowns[kSlots];
    // Item positions of axes 0..7 (-1: the device lacks it), then the
    // position of "Unassigned".
    std::vector<int32_t> mAxisItems;
};
