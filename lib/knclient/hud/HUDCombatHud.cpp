/*
 * Carries combat feedback to the HUD: crosshair, target label, damage flashes, name tags and the
 * respawn menu. Colours for empires and deployables are looked up by index in the HUD's colour
 * table. The crosshair, label and name display are fetched anew on each call, and a call that
 * finds none skips the drawing. The crosshair shape is the one value these methods store.
 */
#include "knclient/hud/HUDCombatHud.h"

#include "knclient/game/links/SessionManager.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The colour table's crosshair colours: the own empire's, then empires 0,
// 1 and 2, then any other.
constexpr int32_t kOwnEmpireColour = 52;
// Empire n uses entry 53 + n, so empire 2 uses 55; the three entries must stay next to each other.
constexpr int32_t kFirstEmpireColour = 53;
constexpr int32_t kOtherEmpireColour = 56;
constexpr int32_t kEmpires = 3;
// The player's own deployed equipment.
constexpr int32_t kOwnDeployableColour = 35;

}  // namespace FILE_LOCAL
}  // namespace

void HUDCombatHud::SetCrosshair(const UIColor& color, CrosshairShape shape) {
    // Stored before the null test, so the shape is kept even while no crosshair is active.
    mShape = shape;
    HUDCrosshair* crosshair = mHud.GetActiveCrosshair();
    if (crosshair == nullptr) {
        return;
    }
    // Only kAlternate turns deploying on; every other shape turns it off.
    crosshair->SetDeployAllowed(shape == CrosshairShape::kAlternate);
    crosshair->SetColor(color);
}

void HUDCombatHud::ShowCrosshairLabel(bool shown, const UIColor& color) {
    UIText* label = mHud.GetTargetNameText();
    if (label == nullptr) {
        return;
    }
    // Hiding works through opacity alone, so the label keeps its text and colour.
    if (!shown) {
        label->SetOpacity(0.0f);
        return;
    }
    label->SetTextColor(color);
    // With no target name the label stays transparent even when asked to show.
    label->SetOpacity(mHud.GetTargetName().empty() ? 0.0f : 1.0f);
}

// The own flag wins over the empire number. Otherwise empire 1 gives 54, while -1 or 3 falls
// outside the range and gives 56.
UIColor HUDCombatHud::GetEmpireLabelColor(int32_t empire, bool own) {
    int32_t index = FILE_LOCAL::kOtherEmpireColour;
    if (own) {
        index = FILE_LOCAL::kOwnEmpireColour;
    } else if (empire >= 0 && empire < FILE_LOCAL::kEmpires) {
        index = FILE_LOCAL::kFirstEmpireColour + empire;
    }
    return mHud.Context().colours.GetColor(index);
}

uint32_t HUDCombatHud::GetOwnDeployableColour() {
    const UIColor colour = mHud.Context().colours.GetColor(FILE_LOCAL::kOwnDeployableColour);
    // Packs the colour as 0xRRGGBB without alpha: r 0x12, g 0x34 and b 0x56 give 0x123456.
    return (static_cast<uint32_t>(colour.r) << 16) | (static_cast<uint32_t>(colour.g) << 8) |
           colour.b;
}

void HUDCombatHud::ShowDamageFlash(float damage) {
    mHud.ShowDamage(damage);
}

void HUDCombatHud::ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) {
    // Any nonzero flag counts as true.
    mHud.ShowDamageFromDirection(guid, damage, angle, flag != 0);
}

void HUDCombatHud::DrawNameTags(GameObject& avatar, int32_t mode) {
    // Both the session and its name display may be absent; then no tags are drawn.
    SessionFace* game = mHud.Session();
    if (SessionNameDisplay* display =
            game != nullptr ? game->Managers().GetNameDisplay() : nullptr) {
        display->Draw(avatar, mode);
    }
}

void HUDCombatHud::SetNameDisplayMode(int32_t mode) {
    SessionFace* game = mHud.Session();
    if (SessionNameDisplay* display =
            game != nullptr ? game->Managers().GetNameDisplay() : nullptr) {
        display->SetMode(mode);
    }
}

void HUDCombatHud::UpdateDamageIndicator() {
    // A hit without a direction (a fall, the surroundings) flashes the
    // damage feedback with nothing to add: no arc.
    ShowDamageFlash(0.0f);
}

// The two values matter only when opening; closing ignores them.
void HUDCombatHud::ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) {
    if (open) {
        mHud.ShowRespawnMenu(static_cast<int32_t>(valueA), static_cast<int32_t>(delay));
    } else {
        mHud.HideRespawnMenu();
    }
}
