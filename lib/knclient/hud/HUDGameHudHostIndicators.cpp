// The game session's calls that reach the HUD's status lights, damage
// display, respawn menu, grief indicator, help popup and oxygen windows.
#include "knclient/hud/ExclamationHelp.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDAvatarOxygen.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDGrief.h"
#include "knclient/hud/HUDIcon.h"
#include "knclient/hud/HUDVehicleOxygen.h"
#include "knclient/ui/KorvaneUI.h"

namespace {
namespace FILE_LOCAL {

// The air-radar light's slot among the HUD's icons.
constexpr size_t kMosquitoIcon = 1;

}  // namespace FILE_LOCAL
}  // namespace

void HUDGameHudHost::UpdateDamageIndicator() {
    // A hit without a direction (a fall, the surroundings) flashes the
    // damage feedback with nothing to add: no arc.
    ShowDamageFlash(0.0f);
}

void HUDGameHudHost::ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) {
    if (open) {
        mHud.ShowRespawnMenu(static_cast<int32_t>(valueA), static_cast<int32_t>(delay));
    } else {
        mHud.HideRespawnMenu();
    }
}

void HUDGameHudHost::SetGriefTime(int32_t seconds) {
    if (HUDGrief* grief = mHud.GetGriefIndicator()) {
        grief->SetWeaponsLock(seconds);
    }
}

bool HUDGameHudHost::QueueExclamationHelp(const std::string& key, float value, int32_t count) {
    auto* help = mHud.GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    if (help == nullptr) {
        return false;
    }
    help->QueueHelp(InternName(key.c_str()), nullptr, nullptr, value, count != 0);
    return true;
}

bool HUDGameHudHost::IsHelpBlocked() {
    auto* help = mHud.GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp);
    return mHud.IsInteractiveWindowOpen(false) || mHud.IsEscapeMenuOpen() ||
           (help != nullptr && help->HasQueuedHelp());
}

bool HUDGameHudHost::IsFullScreenPageUp() {
    const KorvaneUI* ui = KorvaneUI::GetInstance();
    return ui != nullptr && ui->IsOverheadMapMode() && mHud.IsOverheadMapOpen();
}

void HUDGameHudHost::ShowWelcomeDialog() {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        ui->ShowWelcomeDialog();
    }
}

OxygenDisplay* HUDGameHudHost::GetOxygenDisplay(OxygenOwner owner) {
    HUDOxygenWindow* window = owner == OxygenOwner::kVehicle
                                  ? static_cast<HUDOxygenWindow*>(
                                        mHud.GetWindowAs<HUDVehicleOxygen>(HUDRole::kVehicleOxygen))
                                  : static_cast<HUDOxygenWindow*>(
                                        mHud.GetWindowAs<HUDAvatarOxygen>(HUDRole::kAvatarOxygen));
    return window != nullptr && window->GetWidget() != nullptr ? window : nullptr;
}
