/*
 * Turns presses on the commander's check boxes into map modes and marker layers, and paints the
 * map's state back onto the boxes. AttachWidget finds the boxes on the continent page and
 * registers for their presses, which OnCheckboxPressed passes to the map. Refresh goes the other
 * way, from the map's permissions and mode flags to each box's check mark, enabled state and tint.
 * The map owns the state; the toolbar holds only box pointers, which must be released before it
 * goes away.
 */
#include "knclient/hud/mappanes/OverheadMapToolbarCommander.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UICheckbox.h"

namespace {
namespace FILE_LOCAL {

// Dims a disabled box to half grey and restores full white when it is usable again. The box must
// not be null; Refresh tests that first.
void TintCommanderBox(UICheckbox* box, bool enabled) {
    const UIColor tint = enabled ? UIColor(255, 255, 255, 255) : UIColor(128, 128, 128, 255);
    box->SetEnabled(enabled);
    box->SetColor(tint);
    box->SetTint(tint);
}

}  // namespace FILE_LOCAL
}  // namespace

// Covers a toolbar destroyed while still attached. After DetachWidget the entries are null and
// nothing is left to unregister.
OverheadMapToolbarCommander::~OverheadMapToolbarCommander() {
    ReleaseControls();
}

bool OverheadMapToolbarCommander::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbar::AttachWidget(page);
    UIPage* continent = GetViewPage(kLevel);
    for (size_t i = 0; i < kControlCount; ++i) {
        // A missing page or check box leaves a null entry, which the later loops skip, so a layout
        // may lack some of the tools.
        mControls[i] = continent != nullptr
                           ? static_cast<UICheckbox*>(continent->GetObjectFromPathTyped(
                                 kControlNames[i], UITypeId::Checkbox))
                           : nullptr;
        if (mControls[i] != nullptr) {
            mControls[i]->AddCallback(this);
        }
    }
    SetViewLevel(kLevel);
    (void)LoadLayout();
    return true;
}

void OverheadMapToolbarCommander::ReleaseControls() {
    for (UICheckbox*& box : mControls) {
        if (box != nullptr) {
            box->RemoveCallback(this);
        }
        // The loop variable is a reference, so this clears the array entry itself and a second
        // release does nothing.
        box = nullptr;
    }
}

void OverheadMapToolbarCommander::DetachWidget() {
    ReleaseControls();
    OverheadMapToolbar::DetachWidget();
}

void OverheadMapToolbarCommander::SetViewLevel(int32_t level) {
    (void)level;
    OverheadMapToolbar::SetViewLevel(kLevel);
}

void OverheadMapToolbarCommander::Refresh() {
    if (mMap == nullptr) {
        return;
    }
    const bool enemy = mMap->CanPlaceEnemyMarkers();
    const bool friendly = mMap->CanPlaceFriendlyMarkers();
    const bool waypoints = mMap->CanEditSquadWaypoints();
    const uint32_t modes = mMap->GetModeFlags();
    // The entries must stand in the order of the Control enum, because the loop below pairs them
    // with mControls by index. Each check mark also needs its permission: a waypoint mode bit
    // still set after the right to edit is lost shows as an unchecked grey box.
    const struct {
        bool usable;
        bool checked;
    } states[kControlCount] = {
        {enemy, enemy && mMap->IsLayerOptionOn(kOptionEnemy)},
        {friendly, friendly && mMap->IsLayerOptionOn(kOptionFriendly)},
        {waypoints, waypoints && (modes & OverheadMapUI::kModeWaypoints) != 0},
        {waypoints, waypoints && (modes & OverheadMapUI::kModeExpWaypoints) != 0},
        {mMap->CanSelectSquad(),
         mMap->CanSelectSquad() && (modes & OverheadMapUI::kModeSquadSelect) != 0},
    };
    for (size_t i = 0; i < kControlCount; ++i) {
        if (mControls[i] != nullptr) {
            // A box set here sends no press: only the player's do.
            mControls[i]->SetChecked(states[i].checked);
            FILE_LOCAL::TintCommanderBox(mControls[i], states[i].usable);
        }
    }
}

void OverheadMapToolbarCommander::OnCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr || mMap == nullptr) {
        return;
    }
    // kControlCount stands for "not one of ours", as valid indices end one below it.
    size_t control = kControlCount;
    for (size_t i = 0; i < kControlCount; ++i) {
        if (mControls[i] != nullptr && mControls[i] == checkbox) {
            control = i;
        }
    }
    if (control == kControlCount) {
        return;
    }
    // The box's state is taken as the player's new choice: checked switches the mode or layer on,
    // unchecked switches it off.
    const bool checked = mControls[control]->IsChecked();
    switch (control) {
        case kEnemy:
        case kFriendly: {
            // The two marker layers are independent, so showing one leaves the other, and the
            // modes below, as they are.
            const int32_t option = control == kEnemy ? kOptionEnemy : kOptionFriendly;
            if (checked) {
                mMap->ShowLayerOption(option);
            } else {
                mMap->HideLayerOption(option);
            }
            break;
        }
        case kAddWaypoint:
            mMap->SetEditWaypoints(checked);
            // Only switching a mode on touches the other boxes. Checking AddWaypointToggle
            // unchecks ExpWaypointToggle and SquadSelectToggle; unchecking it leaves both alone.
            if (checked) {
                Uncheck(kExpWaypoint);
                Uncheck(kSquadSelect);
            }
            break;
        case kExpWaypoint:
            mMap->SetEditSquadXPWaypoints(checked);
            if (checked) {
                Uncheck(kAddWaypoint);
                Uncheck(kSquadSelect);
            }
            break;
        case kSquadSelect:
            mMap->SetSquadSelect(checked);
            if (checked) {
                Uncheck(kAddWaypoint);
                Uncheck(kExpWaypoint);
            }
            break;
        default:
            break;
    }
}

void OverheadMapToolbarCommander::Uncheck(size_t control) {
    // The map's setter for the mode just chosen has already cleared the
    // others' bits; only the boxes follow.
    if (mControls[control] != nullptr) {
        mControls[control]->SetChecked(false);
    }
}
