/*
 * Runs the joystick tab: edits go into working tables and a private preview response set, and
 * reach the settings when Apply is called. AttachWidget binds the page's parts, loads the tables
 * and fills the widgets; the widget callbacks then change the record of the current device, mode
 * and action. Those three indexes are the state the refresh methods share, and each edit is pushed
 * to the preview before the graph is drawn from it. Update runs the stick through the preview once
 * per call and then restores the game's profiles. DetachWidget undoes the attachment and frees the
 * preview.
 */
#include "knclient/options/VideoJoystickUI.h"

#include <string>

#include "knclient/input/AxisResponse.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"
#include "ui/UIPage.h"
#include "ui/widgets/UICheckbox.h"

VideoJoystickUI::VideoJoystickUI(Settings& settings)
    : mSettings(settings), mStick(*DirectInputJoystick::GetInstance()) {}

// The qualified call names this class's own version, since virtual dispatch no longer reaches a
// derived class during destruction. It may follow an earlier detach: the lists are then empty and
// the preview and page tests skip the rest.
VideoJoystickUI::~VideoJoystickUI() {
    VideoJoystickUI::DetachWidget();
}

bool VideoJoystickUI::AttachWidget(UIWidget* page) {
    if (page == nullptr) {
        return true;
    }
    // A second attach first releases the old page; otherwise its widgets would keep their
    // callbacks and the old preview set would be replaced without being taken off the device.
    if (mPage) {
        VideoJoystickUI::DetachWidget();
    }
    mPage.Reset(page);
    // A window of its own on the page: placement and layout like any other.
    // Whether the page shows stays the options window's to decide.
    const bool shown = page->IsVisible();
    (void)HUDWindow::AttachWidget(page);
    page->SetVisible(shown);
    DirectInputJoystick* joystick = &mStick;
    mDeviceCount = joystick->GetDeviceCount();
    mPreview = DirectInputJoystick::CreateResponseSet();

    mSliders.Bind(page);
    mMapping.Bind(page);
    // The graph accepts only a real page, so a widget of another type is passed on as null instead
    // of being cast wrongly.
    mGraph.Bind(page->IsA(UITypeId::Page) ? static_cast<UIPage*>(page) : nullptr);
    mInvert.Reset(static_cast<UICheckbox*>(
        page->GetObjectFromPathTyped("CheckInvertInput", UITypeId::Checkbox)));
    // Widget names count from one: index 0 looks up "Joy1Checkbox" and index 2 "Joy3Checkbox".
    for (int32_t i = 0; i < kDeviceTabs; ++i) {
        mDeviceTabs[i].Reset(static_cast<UICheckbox*>(page->GetObjectFromPathTyped(
            "Joy" + std::to_string(i + 1) + "Checkbox", UITypeId::Checkbox)));
    }

    // While this is set, the drop-down and slider callbacks return at once, so filling the widgets
    // below is not taken for edits by the player.
    mBinding = true;
    std::vector<UIWidget*> widgets;
    mMapping.CollectWidgets(widgets);
    mSliders.CollectWidgets(widgets);
    if (mInvert) {
        widgets.push_back(mInvert.Get());
    }
    for (const UIRef<UICheckbox>& tab : mDeviceTabs) {
        if (tab) {
            widgets.push_back(tab.Get());
        }
    }
    Register(widgets);

    mTables.Load(mSettings);
    BuildDataSources();
    // All the tabs found are shown, but only those with a device can be used: with one joystick,
    // Joy1 is enabled while Joy2 and Joy3 are visible and disabled.
    for (int32_t i = 0; i < kDeviceTabs; ++i) {
        if (UICheckbox* tab = mDeviceTabs[i].Get()) {
            tab->SetVisible(true);
            tab->SetAbsorbsInput(i < mDeviceCount);
            tab->SetEnabled(i < mDeviceCount);
            tab->SetChecked(i == mDevice);
        }
    }
    RefreshAll();
    mBinding = false;
    return true;
}

void VideoJoystickUI::Register(const std::vector<UIWidget*>& widgets) {
    for (UIWidget* widget : widgets) {
        widget->AddCallback(this);
        mRegistered.emplace_back(widget);
    }
}

void VideoJoystickUI::DetachWidget() {
    // The references taken in Register are still held here, so each widget can drop its callback
    // before the list lets go of it.
    for (const UIRef<UIWidget>& widget : mRegistered) {
        widget->RemoveCallback(this);
    }
    mRegistered.clear();
    mMapping.Release();
    mSliders.Release();
    mGraph.Release();
    mInvert.Reset();
    for (UIRef<UICheckbox>& tab : mDeviceTabs) {
        tab.Reset();
    }
    if (mPreview) {
        // A device still running through the preview goes back to its own
        // set before the set is freed.
        if (DirectInputJoystick* joystick = DirectInputJoystick::PeekInstance()) {
            joystick->DestroyResponseSet(mPreview.get());
        }
        mPreview.reset();
    }
    if (mPage) {
        HUDWindow::DetachWidget();
    }
    mPage.Reset();
}

void VideoJoystickUI::BuildDataSources() {
    mMapping.BuildDataSources(&mStick, mDevice);
    // The mode list shows the current mode, also after a device change.
    mMapping.AttachDataSources(mMode);
}

// Sends only the current action's values, to the axis assigned to that action. Without a preview
// set, before an attach or after a detach, it does nothing.
void VideoJoystickUI::PushCurrentToPreview() {
    if (!mPreview) {
        return;
    }
    DirectInputJoystick* joystick = &mStick;
    const JoystickActionRecord& record = Current();
    JoystickActionTables::PushValues(*joystick, mDevice, mPreview.get(), record.axis[mAction],
                                     record.values[mAction]);
}

void VideoJoystickUI::RefreshSliders() {
    mSliders.Refresh(Current().values[mAction], CurrentAxis());
    PushCurrentToPreview();
}

void VideoJoystickUI::RefreshInvert() {
    const bool inverted = Current().invert[mAction] != 0;
    if (mInvert) {
        mInvert->SetChecked(inverted);
    }
    // The preview follows the record even when the page has no invert box.
    if (mPreview) {
        JoystickActionTables::PushInvert(mStick, mDevice, mPreview.get(), CurrentAxis(), inverted);
    }
}

void VideoJoystickUI::RefreshConnectors() {
    bool visible[JoystickResponseGraph::kSlots];
    for (int32_t k = 0; k < JoystickResponseGraph::kSlots; ++k) {
        visible[k] = mMapping.IsSlotVisible(k);
    }
    mGraph.RefreshConnectors(mAction, visible);
}

void VideoJoystickUI::RefreshAll() {
    // Buttons first: the connectors follow the drop-downs they show.
    mMapping.RefreshActionButtons(mMode);
    mMapping.RefreshActionDropdowns(Current());
    RefreshAction();
}

// The order matters: the sliders and the invert box push their values into the preview set, and
// the graph is then drawn from that set. Drawn earlier, it would show the previous curve.
void VideoJoystickUI::RefreshAction() {
    RefreshSliders();
    RefreshInvert();
    DrawResponseGraph();
    RefreshConnectors();
}

bool VideoJoystickUI::CurrentCurve(JoystickResponseGraph::Curve& curve) const {
    const int32_t axis = mTables.Working(mDevice, mMode).axis[mAction];
    DirectInputJoystick* joystick = &mStick;
    // An axis the device lacks (every axis, with no joystick attached) has
    // no curve to show either.
    return axis >= 0 && axis < kJoystickAxisCount && mPreview && joystick->HasAxis(mDevice, axis) &&
           joystick->GetResponseCurve(mDevice, mPreview.get(), axis, curve);
}

void VideoJoystickUI::DrawResponseGraph() {
    if (!mPage) {
        return;
    }
    JoystickResponseGraph::Curve curve;
    mGraph.Draw(CurrentCurve(curve) ? &curve : nullptr);
}

void VideoJoystickUI::MovePositionMarker() {
    JoystickResponseGraph::Curve curve;
    if (CurrentCurve(curve)) {
        mGraph.MovePositionMarker(mStick.GetAxisPosition(mDevice, CurrentAxis()), &curve);
    } else {
        mGraph.MovePositionMarker(0.0f, nullptr);
    }
}

// The device is switched to the preview set and polled, so the marker shows the position under the
// edited values. The second poll then reads the device again under the restored game profile, so
// the preview's reading does not linger after this call.
void VideoJoystickUI::Update() {
    if (!mPreview) {
        return;
    }
    DirectInputJoystick* joystick = &mStick;
    joystick->UseResponseSet(mDevice, mPreview.get());
    (void)joystick->Poll(mDevice);
    MovePositionMarker();
    mSettings.ApplyJoystickProfiles();
    (void)joystick->Poll(mDevice);
}

void VideoJoystickUI::Reload() {
    mTables.Load(mSettings);
    RefreshAll();
}

void VideoJoystickUI::Apply() {
    mTables.Apply(mSettings, mDeviceCount);
}

// No widget is refreshed here; ShowCurrentDevice does that when the page is shown again. The
// changed flag is also left to the caller, who clears it with ClearChanged.
void VideoJoystickUI::Revert() {
    mTables.Revert(mDeviceCount);
    if (!mPreview) {
        return;
    }
    // Only the shown device and mode: pushing every mode into the one
    // preview set would leave each axis with whichever mode came last.
    DirectInputJoystick* joystick = &mStick;
    const JoystickActionRecord& record = Current();
    for (int32_t k = 0; k < JoystickActionRecord::kSlots; ++k) {
        JoystickActionTables::PushValues(*joystick, mDevice, mPreview.get(), record.axis[k],
                                         record.values[k]);
        JoystickActionTables::PushInvert(*joystick, mDevice, mPreview.get(), record.axis[k],
                                         record.invert[k] != 0);
    }
}

void VideoJoystickUI::ChangeDevice(int32_t device) {
    mDevice = device;
    BuildDataSources();
    RefreshAll();
}

void VideoJoystickUI::OnButtonPressed(UIWidget* button) {
    const int32_t slot = mMapping.SlotOfButton(button);
    if (slot < 0 || slot == mAction) {
        return;
    }
    mAction = slot;
    RefreshAction();
    mChanged = true;
}

void VideoJoystickUI::OnCheckboxPressed(UIWidget* checkbox) {
    // An unbound invert box or tab yields null from Get, so a null argument would match it below
    // and be dereferenced.
    if (checkbox == nullptr) {
        return;
    }
    if (mInvert.Get() == checkbox) {
        const bool inverted = mInvert->IsChecked();
        Current().invert[mAction] = inverted ? 1 : 0;
        RefreshInvert();
        mChanged = true;
        return;
    }
    for (int32_t i = 0; i < kDeviceTabs; ++i) {
        if (mDeviceTabs[i].Get() != checkbox) {
            continue;
        }
        // The tabs act as radio buttons. Pressing the current tab again only sets its check mark
        // back, without rebuilding the lists.
        for (int32_t j = 0; j < kDeviceTabs; ++j) {
            if (mDeviceTabs[j]) {
                mDeviceTabs[j]->SetChecked(j == i);
            }
        }
        if (i != mDevice) {
            ChangeDevice(i);
        }
        return;
    }
}

void VideoJoystickUI::OnDropdownboxSelect(UIWidget* dropdown) {
    if (mBinding) {
        return;
    }
    if (mMapping.IsModeDropdown(dropdown)) {
        const int32_t mode = mMapping.GetSelectedMode();
        // A selection outside the mode range, such as -1, becomes mode 0. The action restarts at 0
        // because a slot's function depends on the mode.
        mMode = mode >= 0 && mode < kJoystickModeCount ? mode : 0;
        mAction = 0;
        RefreshAll();
        return;
    }
    const int32_t slot = mMapping.SlotOfDropdown(dropdown);
    if (slot < 0) {
        return;
    }
    // The slot becomes current first, so RefreshAction shows the values, curve and connectors of
    // the action whose axis was just chosen.
    mAction = slot;
    mMapping.ChooseAxis(slot, Current());
    RefreshAction();
    mChanged = true;
}

void VideoJoystickUI::OnSliderbarChanged(UIWidget* slider) {
    if (mBinding) {
        return;
    }
    const JoystickValue value = mSliders.ValueOf(slider);
    // The count value means that the widget is none of the response sliders; letting it through
    // would index past the record's values.
    if (value == kJoystickValueCount) {
        return;
    }
    JoystickActionRecord& record = Current();
    record.values[mAction][value] = static_cast<float>(mSliders.GetSliderValue(value));
    PushCurrentToPreview();
    DrawResponseGraph();
    mChanged = true;
}
