/*
 * Passes presses on the view and zoom buttons to the map and enables each button by what the map
 * allows. AttachWidget fills a table of buttons by level page, and Refresh and OnButtonPressed use
 * only the row of the current view level. After a level change the new page's buttons therefore
 * keep their old state until the next Refresh. Presses are not tested against IsButtonEnabled
 * again; the disabled state is what holds them back here.
 */
#include "knclient/hud/mappanes/OverheadMapToolbarMain.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

// Unregisters the buttons if the toolbar is destroyed while attached; after a detach the table is
// already empty.
OverheadMapToolbarMain::~OverheadMapToolbarMain() {
    ReleaseButtons();
}

bool OverheadMapToolbarMain::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbar::AttachWidget(page);
    for (int32_t level = 0; level < kLevelCount; ++level) {
        UIPage* view = GetViewPage(level);
        for (size_t i = 0; i < kButtonCount; ++i) {
            auto* button = view != nullptr ? static_cast<UIButton*>(view->GetObjectFromPathTyped(
                                                 kButtonNames[i], UITypeId::Button))
                                           : nullptr;
            // A level page may be absent or lack a button. The entry is then null, and Refresh
            // passes over it.
            mButtons[static_cast<size_t>(level)][i] = button;
            if (button != nullptr) {
                button->AddCallback(this);
            }
        }
    }
    SetViewLevel(0);
    (void)LoadLayout();
    return true;
}

void OverheadMapToolbarMain::ReleaseButtons() {
    for (auto& level : mButtons) {
        for (UIButton*& button : level) {
            if (button != nullptr) {
                button->RemoveCallback(this);
            }
            // Written through the reference into the table, so no pointer to a released button
            // remains and a repeated release is harmless.
            button = nullptr;
        }
    }
}

void OverheadMapToolbarMain::DetachWidget() {
    ReleaseButtons();
    OverheadMapToolbar::DetachWidget();
}

// Refresh and OnButtonPressed pass the current view level straight in and rely on this range
// check: a level outside the table gives null, not a read past its end.
UIButton* OverheadMapToolbarMain::GetButton(int32_t level, size_t button) const {
    if (level < 0 || level >= kLevelCount || button >= kButtonCount) {
        return nullptr;
    }
    return mButtons[static_cast<size_t>(level)][button];
}

bool OverheadMapToolbarMain::IsButtonEnabled(size_t button) const {
    if (mMap == nullptr) {
        return false;
    }
    const bool strike = (mMap->GetModeFlags() & OverheadMapUI::kModeOrbitalStrike) != 0;
    const bool interstellar = mMap->IsInterstellarViewShown();
    switch (button) {
        case kContinentView:
        case kGlobalView:
            return mMap->CanSwitchView();
        // The cluster view also needs a shown map, as id 0 is refused, and one whose id has shared
        // map data.
        case kClusterView: {
            const auto id = static_cast<int32_t>(mMap->GetShownMapId());
            return mMap->CanSwitchView() && id != 0 && IsSharedMapDataId(id);
        }
        case kCenterView:
            return mMap->CanCenterOnPlayer();
        case kFindWaypoint:
            return mMap->CanCycleWaypoints();
        // At zoom level 0 only zooming in passes, at 7 only zooming out, and from 1 to 6 both do.
        // The interstellar view and the orbital strike mode turn both off.
        case kZoomIn:
            return !interstellar && mMap->GetZoomLevel() <= 6 && !strike;
        case kZoomOut:
            return !interstellar && mMap->GetZoomLevel() >= 1 && !strike;
        default:
            return false;
    }
}

void OverheadMapToolbarMain::Refresh() {
    const int32_t level = GetViewLevel();
    for (size_t i = 0; i < kButtonCount; ++i) {
        if (UIButton* button = GetButton(level, i)) {
            button->SetEnabled(IsButtonEnabled(i));
        }
    }
}

void OverheadMapToolbarMain::OnButtonPressed(UIWidget* button) {
    if (button == nullptr || mMap == nullptr) {
        return;
    }
    const int32_t level = GetViewLevel();
    for (size_t i = 0; i < kButtonCount; ++i) {
        // The pressed button is known to be non-null, so the table's null entries cannot match it.
        if (GetButton(level, i) != button) {
            continue;
        }
        switch (i) {
            case kContinentView:
                // The continent and global buttons are the two positions of one switch: false
                // leaves the interstellar view, true enters it.
                mMap->SetInterstellarView(false);
                break;
            case kGlobalView:
                mMap->SetInterstellarView(true);
                break;
            case kClusterView:
                mMap->SetClusterView(true);
                break;
            case kCenterView:
                mMap->CenterOnPlayer();
                break;
            case kFindWaypoint:
                mMap->CenterOnNextWaypoint();
                break;
            case kZoomIn:
                mMap->ZoomIn();
                break;
            case kZoomOut:
                mMap->ZoomOut();
                break;
            default:
                break;
        }
        return;
    }
}
