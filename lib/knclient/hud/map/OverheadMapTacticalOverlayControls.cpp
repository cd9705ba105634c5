/*
 * Connects the check boxes and sliders of the tactical overlay window to the static gTactical
 * settings of OverheadMapUI, which the cell colouring reads. AttachWidget finds the controls,
 * registers for their events and copies the settings into them; afterwards a user's change is
 * written to the setting and passed on through ForwardTacticalDisplay. DetachWidget undoes the
 * registration. The settings outlive the window, so it shows the current values whenever it is
 * attached again.
 */
#include "knclient/hud/map/OverheadMapTacticalOverlayControls.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UISliderbar.h"

namespace {

// In empire order, matching the indices of mEmpireBoxes and gTacticalShowEmpire. The paths start
// at the window's page, not at its "Controls" child.
constexpr const char* kEmpireBoxNames[3] = {"Controls.TRCheckbox", "Controls.NCCheckbox",
                                            "Controls.VSCheckbox"};

}  // namespace

OverheadMapTacticalOverlayControls::OverheadMapTacticalOverlayControls(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HUDTacticalOverlay", [](OverheadMapUI& window, bool on) {
          window.ShowTacticalOverlay(on);
      }) {}

OverheadMapTacticalOverlayControls::~OverheadMapTacticalOverlayControls() {
    // Named with its class because a virtual call from a destructor does not go to a further
    // derived class. It must run here, as the base destructor could no longer reach this override.
    OverheadMapTacticalOverlayControls::DetachWidget();
}

bool OverheadMapTacticalOverlayControls::AttachWidget(UIWidget* page) {
    // The base attaches first; if it refuses, no control is looked up and no callback is
    // registered.
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    mControls = FindTyped<UIPage>(page, "Controls", UITypeId::Page);
    mNoData = FindTyped<UIPage>(page, "NoData", UITypeId::Page);
    for (int32_t e = 0; e < 3; ++e) {
        mEmpireBoxes[e] = FindTyped<UICheckbox>(page, kEmpireBoxNames[e], UITypeId::Checkbox);
    }
    mDetectionBox =
        FindTyped<UICheckbox>(page, "Controls.CellDetectionCheckbox", UITypeId::Checkbox);
    mGainSlider = FindTyped<UISliderbar>(page, "Controls.InfluenceGainSlider", UITypeId::Sliderbar);
    mOpacitySlider =
        FindTyped<UISliderbar>(page, "Controls.DetectionOpacitySlider", UITypeId::Sliderbar);
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mEmpireBoxes[0]), static_cast<UIWidget*>(mEmpireBoxes[1]),
          static_cast<UIWidget*>(mEmpireBoxes[2]), static_cast<UIWidget*>(mDetectionBox),
          static_cast<UIWidget*>(mGainSlider), static_cast<UIWidget*>(mOpacitySlider)}) {
        // A page may lack a control. Its pointer then stays null and is skipped here and wherever
        // the controls are used.
        if (widget != nullptr) {
            widget->AddCallback(this);
        }
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    // Must follow the lookups above, since it fills the controls through the pointers they set.
    SyncControls();
    return true;
}

// Callbacks are removed while the pointers are still known, and only then are they cleared. A
// second call, such as the destructor's after an earlier detach, finds nulls and removes nothing.
void OverheadMapTacticalOverlayControls::DetachWidget() {
    for (UIWidget* widget :
         {static_cast<UIWidget*>(mEmpireBoxes[0]), static_cast<UIWidget*>(mEmpireBoxes[1]),
          static_cast<UIWidget*>(mEmpireBoxes[2]), static_cast<UIWidget*>(mDetectionBox),
          static_cast<UIWidget*>(mGainSlider), static_cast<UIWidget*>(mOpacitySlider)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    mControls = mNoData = nullptr;
    mEmpireBoxes[0] = mEmpireBoxes[1] = mEmpireBoxes[2] = mDetectionBox = nullptr;
    mGainSlider = mOpacitySlider = nullptr;
    OverheadMapSideWindow::DetachWidget();
}

void OverheadMapTacticalOverlayControls::SyncControls() {
    // While this is set the two handlers return at once, so filling in the controls is not taken
    // for user input and neither writes settings back nor starts a redraw.
    mGuard = true;
    for (int32_t e = 0; e < 3; ++e) {
        if (mEmpireBoxes[e] != nullptr) {
            mEmpireBoxes[e]->SetChecked(OverheadMapUI::gTacticalShowEmpire[e]);
        }
    }
    if (mDetectionBox != nullptr) {
        mDetectionBox->SetChecked(OverheadMapUI::gTacticalShowDetection);
    }
    // Values and sliders are paired by position, so both arrays must keep the same order.
    const int32_t values[2] = {OverheadMapUI::gTacticalInfluenceGain,
                               OverheadMapUI::gTacticalDetectionOpacity};
    UISliderbar* sliders[2] = {mGainSlider, mOpacitySlider};
    for (int32_t i = 0; i < 2; ++i) {
        if (sliders[i] != nullptr) {
            // Both settings run from 0 to 100: opacity as a percentage, gain with 50 as its
            // neutral middle.
            sliders[i]->SetLowerLimit(0);
            sliders[i]->SetUpperLimit(100);
            sliders[i]->SetValue(values[i], false);
        }
    }
    mGuard = false;
}

// Shows exactly one of the two child pages: the controls, or the notice in their place.
void OverheadMapTacticalOverlayControls::SetHasData(bool hasData) {
    if (mControls != nullptr) {
        mControls->SetVisible(hasData);
    }
    if (mNoData != nullptr) {
        mNoData->SetVisible(!hasData);
    }
}

void OverheadMapTacticalOverlayControls::OnCheckboxPressed(UIWidget* checkbox) {
    // A null widget must be turned away here, or it would match the pointer of a control that the
    // page lacks.
    if (mGuard || checkbox == nullptr) {
        return;
    }
    bool known = false;
    if (checkbox == mDetectionBox) {
        OverheadMapUI::gTacticalShowDetection = mDetectionBox->IsChecked();
        known = true;
    }
    for (int32_t e = 0; e < 3; ++e) {
        if (checkbox == mEmpireBoxes[e]) {
            OverheadMapUI::gTacticalShowEmpire[e] = mEmpireBoxes[e]->IsChecked();
            known = true;
        }
    }
    // A check box that is not one of these four changes nothing and causes no redraw.
    if (known && mMap != nullptr) {
        mMap->ForwardTacticalDisplay(true);
    }
}

void OverheadMapTacticalOverlayControls::OnSliderbarChanged(UIWidget* slider) {
    if (mGuard || slider == nullptr) {
        return;
    }
    if (slider == mGainSlider) {
        OverheadMapUI::gTacticalInfluenceGain = mGainSlider->GetValue();
    } else if (slider == mOpacitySlider) {
        OverheadMapUI::gTacticalDetectionOpacity = mOpacitySlider->GetValue();
    } else {
        // A slider of another owner leaves before the redraw request.
        return;
    }
    if (mMap != nullptr) {
        // The new value affects every cell's colour, not just changed ones, so the display has to
        // be told here; the tactics list itself reports no change.
        mMap->ForwardTacticalDisplay(true);
    }
}
