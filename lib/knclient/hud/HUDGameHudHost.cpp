/*
 * Carries the game session's HUD requests to the HUD in mHud, or to one of its windows looked up
 * by role. Windows are looked up afresh on each request, and when the lookup gives null the
 * request does nothing. Name tags take another path, through the current KorvaneGame's name
 * display. Colours are read from ColorManager by table index. The one member written here is
 * mShape, which SetCrosshair sets.
 */
#include "knclient/hud/HUDGameHudHost.h"

#include "core/TextConversion.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/hud/CharacterInfoOverlay.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDActiveItemOverlay.h"
#include "knclient/hud/HUDAwardProgress.h"
#include "knclient/hud/HUDCrosshair.h"
#include "knclient/hud/HUDDamage.h"
#include "knclient/hud/HUDView.h"
#include "knclient/hud/Radar.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The colour table's crosshair colours: the own empire's, then empires 0,
// 1 and 2, then any other.
constexpr int32_t kOwnEmpireColour = 52;
constexpr int32_t kFirstEmpireColour = 53;
constexpr int32_t kOtherEmpireColour = 56;
// Empire numbers below this are added to kFirstEmpireColour, so the three entries must stay
// consecutive. A count of 4 would make empire 3 land on 56, the entry for any other empire.
constexpr int32_t kEmpires = 3;
// The player's own deployed equipment.
constexpr int32_t kOwnDeployableColour = 35;

}  // namespace FILE_LOCAL
}  // namespace

void HUDGameHudHost::Update(float dt) {
    mHud.UpdateGameFrame(dt);
}

void HUDGameHudHost::UpdateAwardProgress(const AvatarAwardMessage& message) {
    if (auto* progress = mHud.GetWindowAs<HUDAwardProgress>(HUDRole::kAwardProgress)) {
        progress->OnAvatarAward(message);
    }
}

void HUDGameHudHost::RefreshAwardPane(const AvatarAwardMessage& message) {
    if (auto* character = mHud.GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane)) {
        character->OnAvatarAward(message);
    }
}

// The order of the tests decides the outcome. Terminals return first, and a living avatar is taken
// before the last branch, so the Avatar test there is reached by destroyed ones alone. A living
// avatar of another empire still enters the middle branch and opens nothing, rather than falling
// through to its inventory. A target of none of these kinds is ignored.
void HUDGameHudHost::OpenUseScreen(GameObject& user, GameObject& target) {
    if (target.IsKindOf(ObjectClassId::Terminal) || target.IsKindOf(ObjectClassId::BFMTerminal)) {
        (void)mHud.OpenObjectView(&target, HUDView::kModeTerminal);
        return;
    }
    // A vehicle's trunk (a frame's loadout at its terminal), a locker or a
    // corpse: its items beside the player's own.
    if (target.IsKindOf(ObjectClassId::Vehicle)) {
        mHud.OpenVehicleLoadoutViews(&user, &target);
    } else if (target.IsKindOf(ObjectClassId::Avatar) && !target.IsDestroyed()) {
        // A living soldier of the player's empire gets the menu of actions
        // on him; nobody else gets anything.
        const auto* own = As<const Avatar>(&user);
        const auto* other = As<const Avatar>(&target);
        if (own != nullptr && other != nullptr && own->GetEmpire() == other->GetEmpire()) {
            mHud.OpenPlayerMenu(&target);
        }
    } else if (target.IsKindOf(ObjectClassId::LockerContainer) ||
               target.IsKindOf(ObjectClassId::Avatar)) {
        mHud.OpenObjectWithInventory(&user, &target);
    }
}

bool HUDGameHudHost::HasOpenObjectView(const GameObject& object) {
    return mHud.HasObjectView(&object);
}

void HUDGameHudHost::CloseObjectView(GameObject& object, bool closedByServer) {
    mHud.CloseObjectView(&object, closedByServer);
    // The server's close leaves the other views as they were: they keep the
    // mouse cursor, and without one that needs it the cursor goes back to
    // the game.
    if (closedByServer) {
        mHud.RefreshObjectViews();
    }
}

void HUDGameHudHost::ShowActionProgressBar(bool on, int32_t type) {
    mHud.ShowActionProgressBar(on, type);
}

void HUDGameHudHost::SetActionProgressValue(int32_t percent) {
    // The percentage is converted but not scaled: 50 goes on as 50.0, not 0.5.
    mHud.SetActionProgressValue(static_cast<float>(percent));
}

void HUDGameHudHost::ShowActionText(const std::string& key) {
    mHud.SetActionProgressLabel(std::string_view(key));
}

void HUDGameHudHost::SetCrosshair(const UIColor& color, CrosshairShape shape) {
    // Stored before the null check, so the shape is kept even while no crosshair is active. The
    // colour is not kept, and in that case is dropped.
    mShape = shape;
    HUDCrosshair* crosshair = mHud.GetActiveCrosshair();
    if (crosshair == nullptr) {
        return;
    }
    // Every shape other than kAlternate turns the permission off again.
    crosshair->SetDeployAllowed(shape == CrosshairShape::kAlternate);
    crosshair->SetColor(color);
}

void HUDGameHudHost::ShowCrosshairLabel(bool shown, const UIColor& color) {
    UIText* label = mHud.GetTargetNameText();
    if (label == nullptr) {
        return;
    }
    if (!shown) {
        label->SetOpacity(0.0f);
        return;
    }
    label->SetTextColor(color);
    // An empty target name keeps the label transparent even when it is asked for, though its
    // colour has already been set.
    label->SetOpacity(mHud.GetTargetName().empty() ? 0.0f : 1.0f);
}

UIColor HUDGameHudHost::GetEmpireLabelColor(int32_t empire, bool own) {
    int32_t index = FILE_LOCAL::kOtherEmpireColour;
    if (own) {
        index = FILE_LOCAL::kOwnEmpireColour;
    } else if (empire >= 0 && empire < FILE_LOCAL::kEmpires) {
        // Empires 0, 1 and 2 give 53, 54 and 55; a negative number or 3 and above keeps 56. The
        // own flag is tested first, so it wins whatever the empire number.
        index = FILE_LOCAL::kFirstEmpireColour + empire;
    }
    return ColorManager::Instance().GetColor(index);
}

uint32_t HUDGameHudHost::GetOwnDeployableColour() {
    const UIColor colour = ColorManager::Instance().GetColor(FILE_LOCAL::kOwnDeployableColour);
    // Packs the channels as 0xRRGGBB and leaves alpha out: red 255, green 128, blue 0 gives
    // 0xFF8000.
    return (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
           colour.b;
}

void HUDGameHudHost::ShowDamageFlash(float damage) {
    mHud.ShowDamage(damage);
}

void HUDGameHudHost::ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) {
    // Any nonzero flag, negative ones included, counts as true.
    mHud.ShowDamageFromDirection(guid, damage, angle, flag != 0);
}

void HUDGameHudHost::RefreshActiveItems() {
    if (auto* items = mHud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->RefreshAll();
    }
}

void HUDGameHudHost::RefreshSoldierManagement() {
    mHud.RefreshSoldierManagement();
}

void HUDGameHudHost::ShowOutfitCreation() {
    mHud.ShowOutfitCreation();
}

void HUDGameHudHost::HideOutfitWindow() {
    // Hides the kOutfitPane window alone; the creation and list panes have roles of their own and
    // stay as they are.
    if (HUDWindow* pane = mHud.GetWindow(HUDRole::kOutfitPane)) {
        pane->Hide();
    }
}

bool HUDGameHudHost::IsOutfitWindowShown(OutfitWindow which) {
    // Stays the role for any value other than kCreation and kList.
    HUDRole role = HUDRole::kOutfitPane;
    if (which == OutfitWindow::kCreation) {
        role = HUDRole::kOutfitCreationPane;
    } else if (which == OutfitWindow::kList) {
        role = HUDRole::kOutfitListPane;
    }
    const HUDWindow* window = mHud.GetWindow(role);
    // A window that does not exist counts as not shown.
    return window != nullptr && window->IsVisible();
}

void HUDGameHudHost::DrawNameTags(GameObject& avatar, int32_t mode) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    // Covers both a missing game and a game without a name display; either way nothing is drawn.
    if (SessionNameDisplay* display = game != nullptr ? game->GetNameDisplay() : nullptr) {
        display->Draw(avatar, mode);
    }
}

void HUDGameHudHost::SetNameDisplayMode(int32_t mode) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    // Without a display the mode is dropped, not remembered for a later one.
    if (SessionNameDisplay* display = game != nullptr ? game->GetNameDisplay() : nullptr) {
        display->SetMode(mode);
    }
}
