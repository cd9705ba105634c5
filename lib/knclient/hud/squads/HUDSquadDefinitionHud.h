#pragma once
#include <cstdint>
#include <string>

#include "knclient/squads/SquadDefinitionHost.h"

class HUD;
class HUDRequestSquadInvitation;

// The HUD as the squad-definition manager sees it: system chat lines and
// the join-request window.
class HUDSquadDefinitionHud final : public SquadDefinitionHud {
public:
    explicit HUDSquadDefinitionHud(HUD& hud) : mHud(hud) {}

    void PrintChatLine(const char* key) override;
    void PrintChatLocalized(const char* key, const std::u16string& argument) override;
    void ShowSquadRequestPrompt(uint32_t characterId, const std::u16string& name,
                                const std::u16string& role) override;
    // The window is shown and asks for that character.
    bool IsSquadRequestPromptFor(uint32_t characterId) const override;
    void HideSquadRequestPrompt() override;
    bool IsSquadRequestPromptShown() const override;

private:
    // Null while the HUD has no attached request window.
    HUDRequestSquadInvitation* Window() const;

    HUD& mHud;
};
