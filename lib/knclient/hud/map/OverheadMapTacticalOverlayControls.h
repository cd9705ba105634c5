#pragma once
#include "knclient/hud/mappanes/OverheadMapSideWindow.h"

class UICheckbox;
class UIPage;
class UISliderbar;

// The tactical overlay's settings beside the overhead map
// ("TacticalOverlayControls"): which empires' influence shows, whether
// detected cells show, the influence gain and the detection opacity.  Each
// change writes the map's shared tactical values and redraws the overlay;
// the close button switches the overlay off.
class OverheadMapTacticalOverlayControls final : public OverheadMapSideWindow {
public:
    explicit OverheadMapTacticalOverlayControls(OverheadMapUI* map);
    ~OverheadMapTacticalOverlayControls() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnSliderbarChanged(UIWidget* slider) override;

    // The controls from the shared values, without redrawing.
    void SyncControls();
    // "Controls" while the shown continent has tactics data, else "NoData".
    void SetHasData(bool hasData);

private:
    UIPage* mControls = nullptr;
    UIPage* mNoData = nullptr;
    // AU, OL, ZU.
    UICheckbox* mEmpireBoxes[3] = {nullptr, nullptr, nullptr};
    UICheckbox* mDetectionBox = nullptr;
    UISliderbar* mGainSlider = nullptr;
    UISliderbar* mOpacitySlider = nullptr;
    bool mGuard = false;
};
