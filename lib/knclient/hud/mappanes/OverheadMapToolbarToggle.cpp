/*
 * Drives a table of check boxes that switch map layers and side windows. Each row names its box,
 * the map option that checks it, the rule that enables it and the action a change performs.
 * AttachWidget finds the boxes on each level page; Refresh writes the map's state into those of
 * the current level, and OnToggle carries the player's changes back to the map. Both directions
 * pass through the same boxes, so mGuard keeps Refresh's own writes from being taken for the
 * player's.
 */
#include "knclient/hud/mappanes/OverheadMapToolbarToggle.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UICheckbox.h"

// A row's position here is also its column in mControls. Adding a row needs kRowCount raised with
// it: too many rows fail to compile, while too large a count leaves zeroed rows with a null name
// for AttachWidget to look up.
const std::array<OverheadMapToolbarToggle::Row, OverheadMapToolbarToggle::kRowCount>&
OverheadMapToolbarToggle::Rows() {
    using R = Rule;
    using A = Action;
    // Built on the first call and shared by all toolbars of this class, since the rows hold only
    // constants.
    static const std::array<Row, kRowCount> rows = {{
        {"ResourceToggle", 3, R::kBuildingResources, A::kOption},
        {"BuildingSOIToggle", 4, R::kAlways, A::kOption},
        {"BuildingStateToggle", 5, R::kContinentView, A::kOption},
        {"EquipmentToggle", 12, R::kEquipment, A::kOption},
        {"HotSpotToggle", 14, R::kAlways, A::kOption},
        {"SquadToggle", 18, R::kAlways, A::kOption},
        {"TextToggle", 19, R::kAlways, A::kOption},
        {"WaypointToggle", 20, R::kAlways, A::kOption},
        {"BattleplanToggle", OverheadMapUI::kOptionBattleplans, R::kBattleplans, A::kBattleplans},
        {"GridToggle", 15, R::kNotInterstellar, A::kOption},
        {"TacticalToggle", 26, R::kTactics, A::kTactical},
        {"SquadEXPWaypointToggle", 25, R::kAlways, A::kOption},
        {"CeilingToggle", 6, R::kViewingCavern, A::kOption},
        {"GroundToggle", 13, R::kViewingCavern, A::kOption},
        {"ZiplineToggle", 22, R::kViewingCavern, A::kOption},
        {"ContinentInfoToggle", OverheadMapUI::kOptionContinentInfo, R::kWindow, A::kContinentInfo},
        {"PopulationListToggle", OverheadMapUI::kOptionPopulationList, R::kWindow,
         A::kPopulationList},
        {"EmpireBenefitsToggle", OverheadMapUI::kOptionEmpireBenefits, R::kWindow,
         A::kEmpireBenefits},
        {"HomeBaseWaypointToggle", OverheadMapUI::kOptionSquadHomeBase, R::kUntouched,
         A::kSquadHomeBase},
    }};
    return rows;
}

// Unregisters the boxes if the toolbar is destroyed while attached, so that none calls back into
// it.
OverheadMapToolbarToggle::~OverheadMapToolbarToggle() {
    ReleaseControls();
}

bool OverheadMapToolbarToggle::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbar::AttachWidget(page);
    for (int32_t level = 0; level < kLevelCount; ++level) {
        UIPage* view = GetViewPage(level);
        for (size_t row = 0; row < kRowCount; ++row) {
            auto* box = view != nullptr ? static_cast<UICheckbox*>(view->GetObjectFromPathTyped(
                                              Rows()[row].name, UITypeId::Checkbox))
                                        : nullptr;
            // Null where the page or the box is missing; GetControl hands that on and Refresh
            // skips it.
            mControls[static_cast<size_t>(level)][row] = box;
            if (box != nullptr) {
                box->AddCallback(this);
            }
        }
    }
    SetViewLevel(0);
    (void)LoadLayout();
    return true;
}

void OverheadMapToolbarToggle::ReleaseControls() {
    for (auto& level : mControls) {
        for (UICheckbox*& box : level) {
            if (box != nullptr) {
                box->RemoveCallback(this);
            }
            // The reference clears the table entry itself, so the destructor can run this again
            // after a detach.
            box = nullptr;
        }
    }
}

void OverheadMapToolbarToggle::DetachWidget() {
    ReleaseControls();
    OverheadMapToolbar::DetachWidget();
}

// An out-of-range level or row gives null, so callers can pass the current view level without
// testing it.
UICheckbox* OverheadMapToolbarToggle::GetControl(int32_t level, size_t row) const {
    if (level < 0 || level >= kLevelCount || row >= kRowCount) {
        return nullptr;
    }
    return mControls[static_cast<size_t>(level)][row];
}

bool OverheadMapToolbarToggle::IsRowEnabled(const Row& row) const {
    if (mMap == nullptr) {
        return false;
    }
    switch (row.rule) {
        case Rule::kAlways:
            return true;
        case Rule::kContinentView:
            return mMap->IsContinentViewShown();
        case Rule::kNotInterstellar:
            return !mMap->IsInterstellarViewShown();
        case Rule::kViewingCavern:
            return mMap->IsViewingCavern();
        case Rule::kBuildingResources:
            return mMap->CanToggleBuildingResources();
        case Rule::kEquipment:
            return mMap->CanToggleEquipment();
        case Rule::kBattleplans:
            return mMap->CanToggleBattleplans();
        case Rule::kTactics:
            return mMap->IsTacticsAvailable();
        // A window row is usable only while its window exists. Refresh skips kUntouched rows
        // before asking, so that case answers only direct callers.
        case Rule::kWindow:
        case Rule::kUntouched:
            return HasRowWindow(row);
    }
    // Reached only by a value outside the enum, as each rule returns above; a new rule needs its
    // own case or its box stays disabled.
    return false;
}

// Uses the map unchecked, so callers must test mMap first; IsRowChecked relies on the order of its
// && for that.
bool OverheadMapToolbarToggle::HasRowWindow(const Row& row) const {
    switch (row.action) {
        // The tactical row is enabled by kTactics, not by its window, so it can be usable with no
        // overlay controls present; it then shows unchecked.
        case Action::kTactical:
            return mMap->GetTacticalOverlayControls() != nullptr;
        case Action::kContinentInfo:
            return mMap->GetContinentInfo() != nullptr;
        case Action::kPopulationList:
            return mMap->GetPopulationList() != nullptr;
        case Action::kEmpireBenefits:
            return mMap->GetEmpireBenefits() != nullptr;
        default:
            return true;
    }
}

bool OverheadMapToolbarToggle::IsRowChecked(const Row& row) const {
    // A window's box is checked only while the window exists.
    return mMap != nullptr && mMap->IsLayerOptionOn(row.option) && HasRowWindow(row);
}

void OverheadMapToolbarToggle::Refresh() {
    // Raised before the first write, because a box set from here may report back to OnToggle. With
    // the population option on but its window gone, Refresh unchecks the box, and without the
    // guard that would call ShowPopulationList(false).
    mGuard = true;
    const int32_t level = GetViewLevel();
    for (size_t row = 0; row < kRowCount; ++row) {
        // Only the current level's boxes are written, so those on another page keep their old
        // state until a Refresh runs with that page shown.
        UICheckbox* box = GetControl(level, row);
        if (box == nullptr) {
            continue;
        }
        box->SetChecked(IsRowChecked(Rows()[row]));
        // The check mark has already been written above; the skip leaves only the enabled state
        // and tint as they were.
        if (Rows()[row].rule == Rule::kUntouched) {
            continue;
        }
        const bool enabled = IsRowEnabled(Rows()[row]);
        box->SetEnabled(enabled);
        UIColor tint = enabled ? UIColor(255, 255, 255, 255) : UIColor(128, 128, 128, 255);
        box->SetColor(tint);
        box->SetTint(tint);
    }
    // The loop has no early return, so the guard is always lowered here. One that skipped this
    // line would leave the toolbar ignoring the player.
    mGuard = false;
}

void OverheadMapToolbarToggle::OnToggle(UIWidget* checkbox, bool checked) {
    if (mGuard || checkbox == nullptr || mMap == nullptr) {
        return;
    }
    const int32_t level = GetViewLevel();
    for (size_t row = 0; row < kRowCount; ++row) {
        // Boxes are matched by pointer. The one passed in is non-null, so rows without a box
        // cannot match.
        if (GetControl(level, row) != checkbox) {
            continue;
        }
        const Row& found = Rows()[row];
        switch (found.action) {
            case Action::kOption:
                // An option row passes its number to the map: checking GridToggle shows option 15
                // and unchecking it hides 15.
                if (checked) {
                    mMap->ShowLayerOption(found.option);
                } else {
                    mMap->HideLayerOption(found.option);
                }
                break;
            case Action::kTactical:
                // This and the cases below pass only the new state; the row's option number serves
                // IsRowChecked for them, not the switch itself.
                mMap->ShowTacticalOverlay(checked);
                break;
            case Action::kContinentInfo:
                mMap->ShowContinentInfo(checked);
                break;
            case Action::kPopulationList:
                mMap->ShowPopulationList(checked);
                break;
            case Action::kEmpireBenefits:
                mMap->ShowEmpireBenefits(checked);
                break;
            case Action::kBattleplans:
                mMap->SetBattleplans(checked);
                break;
            case Action::kSquadHomeBase:
                mMap->SetSquadHomeBase(checked);
                break;
        }
        return;
    }
}
