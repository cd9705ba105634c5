#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "knclient/options/JoystickActionTables.h"
#include "knclient/options/JoystickMappingList.h"
#include "knclient/options/JoystickResponseGraph.h"
#include "knclient/options/JoystickSliders.h"
#include "knclient/ui/HUDWindow.h"

class DirectInputJoystick;
class Settings;
class UICheckbox;
struct ResponseSet;

// The joystick tab of the options screen: for each attached joystick and
// joystick mode, which axis performs each of the mode's actions, whether it
// is inverted, and the axis's response values, with the response curve drawn
// live.  Edits change a working copy and a private preview response set of
// the joystick device; they reach the options only through Apply.  The
// changed flag is a member of its own: the window base's layout-changed bit
// is cleared by every layout save, so a drag would forget unsaved edits.
class VideoJoystickUI : public HUDWindow {
public:
    static constexpr int32_t kDeviceTabs = 3;

    explicit VideoJoystickUI(Settings& settings);
    ~VideoJoystickUI() override;

    // Binds the window to its page (null: nothing happens); true.
    bool AttachWidget(UIWidget* page) override;
    // Unregisters from every widget and destroys the preview set.
    void DetachWidget() override;
    // Per frame while the tab is current: the stick moves the marker
    // through the preview set, then every device gets its game profile back.
    virtual void Update();

    // The tables again from the options, and every widget refreshed.
    void Reload();
    // The working tables go into the options and become the saved ones.
    void Apply();
    // The saved tables replace the working ones; the preview set takes the
    // current device's and mode's values.
    void Revert();
    void DrawResponseGraph();

    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnDropdownboxSelect(UIWidget* dropdown) override;
    void OnSliderbarChanged(UIWidget* slider) override;

    static int32_t GetActionFunction(int32_t mode, int32_t slot) {
        return JoystickActionTables::GetActionFunction(mode, slot);
    }
    bool IsChanged() const { return mChanged; }
    // The options window reads and clears the flag.
    void ClearChanged() { mChanged = false; }
    // The options window's name for Revert.
    void Discard() { Revert(); }
    // The current device's tables and widgets shown again.
    void ShowCurrentDevice() { ChangeDevice(mDevice); }
    int32_t GetCurrentDevice() const { return mDevice; }
    int32_t GetCurrentMode() const { return mMode; }
    int32_t GetCurrentAction() const { return mAction; }
    int32_t GetDeviceCount() const { return mDeviceCount; }
    const JoystickActionTables& GetTables() const { return mTables; }
    const ResponseSet* GetPreviewSet() const { return mPreview.get(); }

private:
    JoystickActionRecord& Current() { return mTables.Working(mDevice, mMode); }
    int32_t CurrentAxis() { return Current().axis[mAction]; }

    void Register(const std::vector<UIWidget*>& widgets);
    void BuildDataSources();
    void RefreshSliders();
    void RefreshInvert();
    void RefreshConnectors();
    // Every widget for the current device, mode and action.
    void RefreshAll();
    // The widgets that follow the current action: sliders, invert box,
    // graph and connectors.
    void RefreshAction();
    void PushCurrentToPreview();
    void ChangeDevice(int32_t device);
    void MovePositionMarker();
    // The preview's curve of the current action's axis; false when there is
    // none to show.
    bool CurrentCurve(JoystickResponseGraph::Curve& curve) const;

    Settings& mSettings;
    // The process's joystick reading, taken when the page is made.
    DirectInputJoystick& mStick;
    UIRef<UIWidget> mPage;
    JoystickMappingList mMapping;
    JoystickSliders mSliders;
    JoystickResponseGraph mGraph;
    UIRef<UICheckbox> mInvert;
    UIRef<UICheckbox> mDeviceTabs[kDeviceTabs];
    std::vector<UIRef<UIWidget>> mRegistered;
    JoystickActionTables mTables;
    std::unique_ptr<ResponseSet> mPreview;
    int32_t mDevice = 0;
    int32_t mDeviceCount = 0;
    int32_t mMode = 0;
    int32_t mAction = 0;
    bool mBinding = false;
    bool mChanged = false;
};
