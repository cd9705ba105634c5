#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/game/links/GameHud.h"
#include "knclient/hud/squads/HUDSquadDefinitionHud.h"

class HUD;

// The squad windows' part of the game session's HUD.
class HUDSquadHud final : public SquadHud {
public:
    explicit HUDSquadHud(HUD& hud) : mHud(hud), mSquadDefinitionHud(hud) {}

    void ShowSquadList(bool on) override;
    void SetSquadListVisible(bool on) override;
    void LayOutSquadList() override;
    void ShowAvatarSearchAnswer(uint32_t searchId,
                                const std::vector<uint32_t>& characters) override;
    void ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                             int32_t port) override;
    void HideVoiceInvitation() override;
    // A role offered makes the squad invitation taller before its text
    // shows.
    void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) override;
    void HideSquadInvitation() override;
    void ShowPlatoonInvitation(const std::u16string& name) override;
    void HidePlatoonInvitation() override;
    // The order window (HUDGameHudHostSquads.cpp).
    void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds, bool echo,
                        const std::string& homeBuildingKey) override;
    void CancelSquadOrder() override;
    void CloseMainTerminalViews() override;
    void ShowSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) override;
    void CloseSquadHomeBaseDialog() override;
    bool IsSquadHomeBaseDialogOpen() override;
    // The join-request window and the HUD's chat lines.
    SquadDefinitionHud* GetSquadDefinitionHud() override { return &mSquadDefinitionHud; }

private:
    HUD& mHud;
    HUDSquadDefinitionHud mSquadDefinitionHud;
};
