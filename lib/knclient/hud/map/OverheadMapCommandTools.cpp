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

UIColor OpaqueColour(uint32_t rgb) {
    return UIColor(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                   static_cast<uint8_t>(rgb), 255);
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t OverheadMapUI::GetPlayerCommandRank() const {
    if (mPlayerAvatar == nullptr || !mPlayerAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<const Avatar*>(mPlayerAvatar)->GetCommandRank());
}

void OverheadMapUI::RefreshCommanderMode() {
    if (GetPlayerCommandRank() > 0) {
        mModeFlags |= kModeCommander;
    } else {
        mModeFlags &= ~kModeCommander;
    }
}

bool OverheadMapUI::HasPlayerCommandAbility(int32_t ability) const {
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

bool OverheadMapUI::CanPlaceEnemyMarkers() const {
    return IsContinentViewShown() && (mModeFlags & kModeCommander) != 0 &&
           HasPlayerCommandAbility(1);
}

bool OverheadMapUI::CanPlaceFriendlyMarkers() const {
    return IsContinentViewShown() && (mModeFlags & kModeCommander) != 0 &&
           HasPlayerCommandAbility(0);
}

bool OverheadMapUI::CanEditSquadWaypoints() const {
    MapSquadLink* squads = MapSquadLink::Get();
    return IsContinentViewShown() && (mModeFlags & kModeCommander) != 0 &&
           GetPlayerCommandRank() > 0 && squads != nullptr && squads->IsPlayerInActiveSquad();
}

bool OverheadMapUI::CanSelectSquad() const {
    MapSquadLink* squads = MapSquadLink::Get();
    return IsContinentViewShown() && (mModeFlags & kModeCommander) != 0 &&
           GetPlayerCommandRank() > 1 && squads != nullptr && squads->IsPlayerSquadMate();
}

bool OverheadMapUI::CanToggleBattleplans() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    return IsContinentViewShown() && manager != nullptr &&
           (manager->CanEdit() || manager->GetPlanCount() != 0);
}

bool OverheadMapUI::CanToggleBuildingResources() const {
    return IsContinentViewShown() && !IsCavernZone(static_cast<int32_t>(GetViewedContinent()));
}

bool OverheadMapUI::CanToggleEquipment() const {
    return IsContinentViewShown() && mSelectedZone == PlayerZone() && mZoomLevel > 5;
}

bool OverheadMapUI::IsViewingCavern() const {
    const uint32_t viewed = GetViewedContinent();
    return viewed != 0 && IsCavernZone(static_cast<int32_t>(viewed));
}

bool OverheadMapUI::IsTacticsAvailable() const {
    return !IsInterstellarViewShown() && mTacticalControls != nullptr && mShownZone == PlayerZone();
}

void OverheadMapUI::SetSquadHomeBase(bool on) {
    if (IsLayerOptionOn(kOptionSquadHomeBase) == on) {
        return;
    }
    if (on) {
        ShowLayerOption(kOptionSquadHomeBase);
    } else {
        HideLayerOption(kOptionSquadHomeBase);
    }
}

void OverheadMapUI::ToggleContinentInfo() {
    if (mContinentInfo != nullptr) {
        ShowContinentInfo(!IsLayerOptionOn(kOptionContinentInfo));
    }
}

void OverheadMapUI::TogglePopulationList() {
    if (mPopulationList != nullptr) {
        ShowPopulationList(!IsLayerOptionOn(kOptionPopulationList));
    }
}

void OverheadMapUI::ToggleTactics() {
    if (mTacticalControls != nullptr) {
        ShowTacticalOverlay(!IsTacticalOverlayShown());
    }
}

void OverheadMapUI::SetBattleplans(bool on) {
    if (on) {
        if (!IsLayerOptionOn(kOptionBattleplans)) {
            ShowLayerOption(kOptionBattleplans);
        }
        return;
    }
    if (ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance()) {
        manager->SetTool(0);
    }
    if (IsLayerOptionOn(kOptionBattleplans)) {
        HideLayerOption(kOptionBattleplans);
    }
    SetCommandEditModeText(nullptr);
}

void OverheadMapUI::SetBattleplanEditMode(int32_t kind) {
    static constexpr const char* kTexts[] = {"@CommandEditMode_BattleplanDraw",
                                             "@CommandEditMode_BattleplanErase",
                                             "@CommandEditMode_BattleplanText"};
    if (kind >= 1 && kind <= 3) {
        mModeFlags &= ~(kModeWaypoints | kModeSquadSelect);
        SetCommandEditModeText(kTexts[kind - 1]);
    } else {
        SetCommandEditModeText(nullptr);
    }
}

void OverheadMapUI::SetEditTextColor(uint32_t colour) {
    if (mEditTextbox == nullptr) {
        return;
    }
    const uint32_t rgb = colour & 0xFFFFFFu;
    const bool dark =
        BattleplanColorDistance(rgb, 0x000000u) < BattleplanColorDistance(rgb, 0xFFFFFFu);
    // The selection stands out against the text; the caret is always white.
    mEditTextbox->SetTextColor(FILE_LOCAL::OpaqueColour(rgb));
    mEditTextbox->SetSelectionColor(FILE_LOCAL::OpaqueColour(dark ? 0xFFFFFFu : 0x000000u));
    mEditTextbox->SetCaretColor(FILE_LOCAL::OpaqueColour(0xFFFFFFu));
}

bool OverheadMapUI::CanDrawBattleplans() const {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    return manager != nullptr && manager->CanEdit() && IsContinentViewShown() &&
           mSelectedZone != 0 && mMapView != nullptr && mMapView->IsVisible();
}

bool OverheadMapUI::MouseWorldPoint(float world[2]) const {
    const UIManager* manager = UIManager::Find();
    if (manager == nullptr || mMapView == nullptr || mMapView->GetMap() == nullptr) {
        return false;
    }
    const UIPoint at = manager->GetLastMouseCoord();
    const float screen[2] = {static_cast<float>(at.x), static_cast<float>(at.y)};
    mMapView->ScreenToMap(screen, world);
    return true;
}

bool OverheadMapUI::HandleBattleplanInput(UIWidget* widget, const UIMessage& message) {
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
        if (!key || !IsTextEditOpen() ||
            (message.key != UIKey::Enter && message.key != UIKey::Escape)) {
            return false;
        }
        CloseTextEdit(message.key == UIKey::Enter);
        return true;
    }
    const bool onMap = widget != nullptr && (widget == mMapWindow || widget == mMapView);
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    const auto zone = static_cast<int32_t>(mSelectedZone);
    switch (manager->GetTool()) {
        case OverheadMapBattleplan::kToolDraw:
            if (!press || !onMap) {
                return false;
            }
            (void)manager->ApplyStyle(zone);
            mInputState |= kInputStroke;
            return true;
        case OverheadMapBattleplan::kToolErase:
            if (!press || !onMap) {
                return false;
            }
            (void)manager->BeginStroke(zone);
            mInputState |= kInputErase;
            return true;
        case OverheadMapBattleplan::kToolText:
            if (mEditTextbox == nullptr) {
                return false;
            }
            if (press && widget == mEditTextbox) {
                SetTextInput(true);
                return false;  // the box places its caret
            }
            if (!release || !onMap) {
                return false;
            }
            OpenTextEdit();
            return true;
        default:
            return false;
    }
}

void OverheadMapUI::StepBattleplanDrawing() {
    ClientBattleplanManager* manager = ClientBattleplanManager::GetInstance();
    const bool drawing = (mInputState & (kInputStroke | kInputErase)) != 0;
    if (manager == nullptr) {
        mInputState &= ~(kInputStroke | kInputErase);
        return;
    }
    float world[2] = {0.0f, 0.0f};
    if (drawing && CanDrawBattleplans() && (mInputState & kInputLeft) != 0 &&
        MouseWorldPoint(world)) {
        const auto zone = static_cast<int32_t>(mSelectedZone);
        const BattleplanPoint point{world[0], world[1]};
        if (manager->GetTool() == OverheadMapBattleplan::kToolDraw &&
            (mInputState & kInputStroke) != 0) {
            (void)manager->AddLinePoint(zone, point);
        } else if (manager->GetTool() == OverheadMapBattleplan::kToolErase &&
                   (mInputState & kInputErase) != 0) {
            const float zoom = mMapView->GetMap()->GetZoom();
            (void)manager->AddStrokePoint(
                zone, point,
                static_cast<int32_t>(FILE_LOCAL::kEraseWidth * (zoom > 0.0f ? zoom : 1.0f)));
        }
        return;
    }
    if (drawing) {
        // A line ends with the button (an erase has nothing to end).
        if ((mInputState & kInputStroke) != 0) {
            (void)manager->FinishLines(static_cast<int32_t>(GetViewedContinent()));
        }
        mInputState &= ~(kInputStroke | kInputErase);
    }
    // The text box stays open only while the player types into it on a
    // continent where he may draw; otherwise what he typed is kept.
    if (CanDrawBattleplans() && manager->GetTool() == OverheadMapBattleplan::kToolText &&
        (mInputState & kInputTextCaptured) != 0) {
        PositionTextEdit();
    } else {
        CloseTextEdit(true);
    }
}

void OverheadMapUI::UpdateTargetingToolbars(uint32_t now) {
    for (OverheadMapToolbar* toolbar : {mDroppodToolbar, mOrbitalStrikeToolbar}) {
        if (auto* flash = dynamic_cast<OverheadMapToolbarFlash*>(toolbar)) {
            if (flash->GetWidget() != nullptr && flash->GetWidget()->IsVisible()) {
                flash->Refresh();
            }
            flash->UpdateFlash(now);
        }
    }
}
