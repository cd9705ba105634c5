// The overhead map's commander and battle-plan tools: who may use them,
// the battle-plan option and edit modes the toolbars switch, and drawing
// and erasing on the continent view with the mouse.
#include "knclient/hud/map/OverheadMapUI.h"

#include "core/FileLocal.h"

#include <string>

#include "knclient/hud/map/MapSquadLink.h"
#include "knclient/hud/map/OverheadMapBattleplan.h"
#include "knclient/hud/mappanes/OverheadMapToolbarFlash.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knshare/zones/ClientBattleplanManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// The erase brush: 20 map units at zoom 1.
constexpr float kEraseWidth = 20.0f;

// Takes 0xRRGGBB and ignores bits above the low 24, since each cast keeps one byte: 0x3366CC
// becomes 51, 102, 204 with alpha 255.
UIColor OpaqueColour(uint32_t rgb) {
    return UIColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb), 255);
}

}  // namespace FILE_LOCAL
}  // namespace

// The kind test has to come before the static_cast, because the player object need not be an
// Avatar. Rank 0 doubles as the answer for "no avatar", and the permission tests that use the rank
// ask for at least 1, so they all refuse then.
int32_t OverheadMapCommandTools::GetPlayerCommandRank() const {
    if (mMapUi.mPlayerAvatar == nullptr || !mMapUi.mPlayerAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<const Avatar*>(mMapUi.mPlayerAvatar)->GetCommandRank());
}

// Turns the rank into a mode bit that the marker, waypoint and squad tests read. Those tests ask
// for the rank again as well, so after a demotion they refuse even while the bit is still set;
// after a promotion they need the bit set first.
void OverheadMapCommandTools::RefreshCommanderMode() {
    if (GetPlayerCommandRank() > 0) {
        mMapUi.mModeFlags |= OverheadMapUI::kModeCommander;
    } else {
        mMapUi.mModeFlags &= ~OverheadMapUI::kModeCommander;
    }
}

// Rank 1 has ability 1 only, and ranks 2 and 3 have 0 and 1. Ability 3 is an exact match on ranks
// 4 and 5 rather than a lower bound, so a rank of 6 would pass 0 and 1 but not 3.
bool OverheadMapCommandTools::HasPlayerCommandAbility(int32_t ability) const {
    const int32_t rank = GetPlayerCommandRank();
    switch (ability) {
        case 0:
            return rank > 1;
        case 1:
            return rank > 0;
        case 3:
            return rank == 4 || rank == 5;
        default:
            return false;
    }
}

bool OverheadMapCommandTools::CanPlaceEnemyMarkers() const {
    return mMapUi.IsContinentViewShown() &&
           (mMapUi.mModeFlags & OverheadMapUI::kModeCommander) != 0 && HasPlayerCommandAbility(1);
}

bool OverheadMapCommandTools::CanPlaceFriendlyMarkers() const {
    return mMapUi.IsContinentViewShown() &&
           (mMapUi.mModeFlags & OverheadMapUI::kModeCommander) != 0 && HasPlayerCommandAbility(0);
}

bool OverheadMapCommandTools::CanEditSquadWaypoints() const {
    MapSquadLink* squads = MapSquadLink::Get();
    return mMapUi.IsContinentViewShown() &&
           (mMapUi.mModeFlags & OverheadMapUI::kModeCommander) != 0 && GetPlayerCommandRank() > 0 &&
           squads != nullptr && squads->IsPlayerInActiveSquad();
}

// Stricter than waypoint editing in rank (2 instead of 1), and it asks the squad link a different
// question: squad mate, not active squad. The null test must stay ahead of the call on the link.
bool OverheadMapUI::CanSelectSquad() const {
    MapSquadLink* squads = MapSquadLink::Get();
    return IsContinentViewShown() && (mModeFlags & kModeCommander) != 0 &&
           GetPlayerCommandRank() > 1 && squads != nullptr && squads->IsPlayerSquadMate();
}

// A player without edit rights can still switch the plans on to look at them, provided at least
// one exists. An editor can do so with none, as he may be about to draw the first.
bool OverheadMapCommandTools::CanToggleBattleplans() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    return mMapUi.IsContinentViewShown() && manager != nullptr &&
           (manager->CanEdit() || manager->GetPlanCount() != 0);
}

bool OverheadMapCommandTools::CanToggleBuildingResources() const {
    return mMapUi.IsContinentViewShown() &&
           !IsCavernZone(static_cast<int32_t>(mMapUi.GetViewedContinent()));
}

// Level 5 itself is refused; 6 is the first that passes.
bool OverheadMapCommandTools::CanToggleEquipment() const {
    return mMapUi.IsContinentViewShown() && mMapUi.mSelectedZone == OverheadMapUI::PlayerZone() &&
           mMapUi.mZoomLevel > 5;
}

// Zone 0 means no continent is viewed, so it is ruled out before the zone table is asked.
bool OverheadMapCommandTools::IsViewingCavern() const {
    const uint32_t viewed = mMapUi.GetViewedContinent();
    return viewed != 0 && IsCavernZone(static_cast<int32_t>(viewed));
}

bool OverheadMapCommandTools::IsTacticsAvailable() const {
    return !mMapUi.IsInterstellarViewShown() && mMapUi.mTacticalControls != nullptr &&
           mMapUi.mShownZone == OverheadMapUI::PlayerZone();
}

// Returns early when the option already has the wanted state, so the show and hide calls run only
// on a real change.
void OverheadMapCommandTools::SetSquadHomeBase(bool on) {
    if (mMapUi.IsLayerOptionOn(kOptionSquadHomeBase) == on) {
        return;
    }
    if (on) {
        mMapUi.ShowLayerOption(kOptionSquadHomeBase);
    } else {
        mMapUi.HideLayerOption(kOptionSquadHomeBase);
    }
}

// The new state is the opposite of the layer option, not of the window's own visibility, so option
// and window have to be changed together.
void OverheadMapCommandTools::ToggleContinentInfo() {
    if (mMapUi.mContinentInfo != nullptr) {
        mMapUi.ShowContinentInfo(!mMapUi.IsLayerOptionOn(OverheadMapUI::kOptionContinentInfo));
    }
}

void OverheadMapCommandTools::TogglePopulationList() {
    if (mMapUi.mPopulationList != nullptr) {
        mMapUi.ShowPopulationList(!mMapUi.IsLayerOptionOn(OverheadMapUI::kOptionPopulationList));
    }
}

void OverheadMapCommandTools::ToggleTactics() {
    if (mMapUi.mTacticalControls != nullptr) {
        mMapUi.ShowTacticalOverlay(!mMapUi.IsTacticalOverlayShown());
    }
}

// Switching on only sets the option and picks no tool. Switching off resets the tool and the mode
// text even if the option was already clear, so no drawing tool stays active behind a hidden
// layer.
void OverheadMapCommandTools::SetBattleplans(bool on) {
    if (on) {
        if (!mMapUi.IsLayerOptionOn(kOptionBattleplans)) {
            mMapUi.ShowLayerOption(kOptionBattleplans);
        }
        return;
    }
    if (ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance()) {
        manager->SetTool(0);
    }
    if (mMapUi.IsLayerOptionOn(kOptionBattleplans)) {
        mMapUi.HideLayerOption(kOptionBattleplans);
    }
    mMapUi.SetCommandEditModeText(nullptr);
}

void OverheadMapCommandTools::SetBattleplanEditMode(int32_t kind) {
    static constexpr const char* kTexts[] = {"@CommandEditMode_BattleplanDraw",
                                             "@CommandEditMode_BattleplanErase",
                                             "@CommandEditMode_BattleplanText"};
    // The range check also protects the table index: kind 2 reads entry 1, the erase text. A valid
    // kind ends waypoint and squad selection, so that one edit mode holds at a time; any other
    // kind clears the text and leaves the mode flags alone.
    if (kind >= 1 && kind <= 3) {
        mMapUi.mModeFlags &= ~(OverheadMapUI::kModeWaypoints | OverheadMapUI::kModeSquadSelect);
        mMapUi.SetCommandEditModeText(kTexts[kind - 1]);
    } else {
        mMapUi.SetCommandEditModeText(nullptr);
    }
}

void OverheadMapCommandTools::SetEditTextColor(uint32_t colour) {
    if (mMapUi.mEditTextbox == nullptr) {
        return;
    }
    // Drops a possible alpha byte, so that the distances below compare pure RGB values.
    const uint32_t rgb = colour & 0xFFFFFFu;
    // Dark means nearer to black than to white. A colour equally far from both counts as light and
    // gets the black selection.
    const bool dark =
        BattleplanColorDistance(rgb, 0x000000u) < BattleplanColorDistance(rgb, 0xFFFFFFu);
    // The selection stands out against the text; the caret is always white.
    mMapUi.mEditTextbox->SetTextColor(FILE_LOCAL::OpaqueColour(rgb));
    mMapUi.mEditTextbox->SetSelectionColor(FILE_LOCAL::OpaqueColour(dark ? 0xFFFFFFu : 0x000000u));
    mMapUi.mEditTextbox->SetCaretColor(FILE_LOCAL::OpaqueColour(0xFFFFFFu));
}

// The gate for all battle-plan input. HandleBattleplanInput uses the manager without a null test
// of its own because this has passed, so the manager test has to stay here.
bool OverheadMapCommandTools::CanDrawBattleplans() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    return manager != nullptr && manager->CanEdit() && mMapUi.IsContinentViewShown() &&
           mMapUi.mSelectedZone != 0 && mMapUi.mMapView != nullptr && mMapUi.mMapView->IsVisible();
}

// On false, world is left as it was, so the result must be checked before the point is used. The
// map behind the view is tested too, which lets StepBattleplanDrawing read its zoom without
// another check.
bool OverheadMapCommandTools::MouseWorldPoint(float world[2]) const {
    const UIManager* manager = UIManager::Find();
    if (manager == nullptr || mMapUi.mMapView == nullptr || mMapUi.mMapView->GetMap() == nullptr) {
        return false;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    const float screen[2] = {static_cast<float>(at.x), static_cast<float>(at.y)};
    mMapUi.mMapView->ScreenToMap(screen, world);
    return true;
}

// A press only marks what has begun, by a bit in mInputState; the points themselves are added
// later by StepBattleplanDrawing. Returning false leaves the message to other handlers.
bool OverheadMapCommandTools::HandleBattleplanInput(UIWidget* widget, const UIMessage& message) {
    if (!CanDrawBattleplans()) {
        return false;
    }
    const bool press = message.kind == UIMessage::LeftButtonDown;
    const bool release = message.kind == UIMessage::LeftButtonUp;
    if (!press && !release) {
        // Enter stores the typed text, Escape drops it; other keys type.
        // Only an open box takes them, so the map's own keys still work.
        const bool key =
            message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat;
        if (!key || !mMapUi.IsTextEditOpen() ||
            (message.key != UIKey::Enter && message.key != UIKey::Escape)) {
            return false;
        }
        mMapUi.CloseTextEdit(message.key == UIKey::Enter);
        return true;
    }
    // Only the map window and the map view count, so a click on a button lying over the map starts
    // no line.
    const bool onMap =
        widget != nullptr && (widget == mMapUi.mMapWindow || widget == mMapUi.mMapView);
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    const auto zone = static_cast<int32_t>(mMapUi.mSelectedZone);
    switch (manager->GetTool()) {
        case OverheadMapBattleplan::kToolDraw:
            if (!press || !onMap) {
                return false;
            }
            (void)manager->ApplyStyle(zone);
            mMapUi.mInputState |= OverheadMapUI::kInputStroke;
            return true;
        case OverheadMapBattleplan::kToolErase:
            if (!press || !onMap) {
                return false;
            }
            (void)manager->BeginStroke(zone);
            mMapUi.mInputState |= OverheadMapUI::kInputErase;
            return true;
        case OverheadMapBattleplan::kToolText:
            if (mMapUi.mEditTextbox == nullptr) {
                return false;
            }
            // Tested before the map case, because the box is neither the map window nor the view
            // and would otherwise be turned away by the check below.
            if (press && widget == mMapUi.mEditTextbox) {
                mMapUi.SetTextInput(true);
                return false;  // the box places its caret
            }
            if (!release || !onMap) {
                return false;
            }
            mMapUi.OpenTextEdit();
            return true;
        default:
            return false;
    }
}

// Runs in one of two ways: while a drag is under way it adds a point and returns, otherwise it
// ends a finished drag and then looks after the text box.
void OverheadMapCommandTools::StepBattleplanDrawing() {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    const bool drawing =
        (mMapUi.mInputState & (OverheadMapUI::kInputStroke | OverheadMapUI::kInputErase)) != 0;
    if (manager == nullptr) {
        // Without a manager nothing can be drawn or finished; dropping the bits keeps an old drag
        // from resuming when one appears.
        mMapUi.mInputState &= ~(OverheadMapUI::kInputStroke | OverheadMapUI::kInputErase);
        return;
    }
    float world[2] = {0.0f, 0.0f};
    // MouseWorldPoint comes last, so the mouse is read only when a point may be added. If any part
    // fails, such as the button being let go or the view hidden, control falls through to the code
    // that ends the drag.
    if (drawing && CanDrawBattleplans() && (mMapUi.mInputState & OverheadMapUI::kInputLeft) != 0 &&
        MouseWorldPoint(world)) {
        const auto zone = static_cast<int32_t>(mMapUi.mSelectedZone);
        const BattleplanPoint point{world[0], world[1]};
        // Tool and input bit must agree. If the tool is switched in mid-drag, neither branch adds
        // anything and the bits stay until the drag ends.
        if (manager->GetTool() == OverheadMapBattleplan::kToolDraw &&
            (mMapUi.mInputState & OverheadMapUI::kInputStroke) != 0) {
            (void)manager->AddLinePoint(zone, point);
        } else if (manager->GetTool() == OverheadMapBattleplan::kToolErase &&
                   (mMapUi.mInputState & OverheadMapUI::kInputErase) != 0) {
            // The width grows with the zoom and loses its fraction: at zoom 2.5 it is 20 * 2.5 =
            // 50. A zoom of zero or less counts as 1, so the brush never shrinks to nothing.
            const float zoom = mMapUi.mMapView->GetMap()->GetZoom();
            (void)manager->AddStrokePoint(
                zone, point,
                static_cast<int32_t>(FILE_LOCAL::kEraseWidth * (zoom > 0.0f ? zoom : 1.0f)));
        }
        return;
    }
    if (drawing) {
        // A line ends with the button (an erase has nothing to end).
        if ((mMapUi.mInputState & OverheadMapUI::kInputStroke) != 0) {
            (void)manager->FinishLines(static_cast<int32_t>(mMapUi.GetViewedContinent()));
        }
        // Clearing the bits makes the ending run once per drag; otherwise FinishLines would be
        // called again on each later step.
        mMapUi.mInputState &= ~(OverheadMapUI::kInputStroke | OverheadMapUI::kInputErase);
    }
    // The text box stays open only while the player types into it on a
    // continent where he may draw; otherwise what he typed is kept.
    if (CanDrawBattleplans() && manager->GetTool() == OverheadMapBattleplan::kToolText &&
        (mMapUi.mInputState & OverheadMapUI::kInputTextCaptured) != 0) {
        // Repeated on every step while typing, so the box keeps its place as the map moves beneath
        // it.
        mMapUi.PositionTextEdit();
    } else {
        // Also reached on every step in which no text is being edited, so CloseTextEdit must
        // tolerate a box that is already closed.
        mMapUi.CloseTextEdit(true);
    }
}

void OverheadMapCommandTools::UpdateTargetingToolbars(uint32_t now) {
    for (OverheadMapToolbar* toolbar : {mMapUi.mDroppodToolbar, mMapUi.mOrbitalStrikeToolbar}) {
        // The cast gives null for a toolbar that is absent or of another type, and both are
        // skipped. UpdateFlash stands outside the visibility test, so a flash keeps its timing
        // while the toolbar is hidden.
        if (auto* flash = dynamic_cast<OverheadMapToolbarFlash*>(toolbar)) {
            if (flash->GetWidget() != nullptr && flash->GetWidget()->IsVisible()) {
                flash->Refresh();
            }
            flash->UpdateFlash(now);
        }
    }
}

bool OverheadMapCommandTools::IsSquadHomeBaseOn() const {
    return mMapUi.IsLayerOptionOn(kOptionSquadHomeBase);
}
