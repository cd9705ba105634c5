// The game session's statistics and game-mode rows: they reach the
// statistics handler and the game-mode windows.
#include "knclient/game/ClientStatisticsHandler.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDCombatEngineering.h"
#include "knclient/hud/HUDGameHudHost.h"

// The handler takes a signed amount, hence the cast. Without a handler the amount is dropped.
void HUDGameHudHost::AddSupportExperience(uint32_t amount) {
    if (ClientStatisticsHandler* statistics = ClientStatisticsHandler::Instance()) {
        statistics->AddSupportExperience(static_cast<int32_t>(amount));
    }
}

void HUDGameHudHost::SetCombatEngineeringCounter(int32_t index, int32_t value) {
    if (auto* pane = mHud.GetWindowAs<HUDCombatEngineering>(HUDRole::kCombatEngineering)) {
        pane->SetAttributeCounter(index, value);
    }
}

// False means no score window with a widget was there to take the list.
bool HUDGameHudHost::ShowScores(const GameScoreUpdateMessage& message) {
    return mHud.ShowScores(message);
}

void HUDGameHudHost::UpdateRabbitDisplay(const RabbitUpdateMessage& message) {
    mHud.UpdateRabbitStatus(message);
}

// Asks only whether the window exists, not whether it has a widget.
bool HUDGameHudHost::HasGameVarWindow() {
    return mHud.GetWindow(HUDRole::kPowerOutageProgress) != nullptr;
}

// The index goes on as the empire. The result is dropped, so an unknown variable or an unreadable
// number changes nothing and the caller isn't told.
void HUDGameHudHost::SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) {
    (void)mHud.SetPowerOutageVariable(variable, index, value);
}
