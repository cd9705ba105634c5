/*
 * Passes the squad-definition manager's chat lines and join-request prompts on to the HUD. The
 * prompt methods look the request window up through Window() on each call and do nothing, or
 * answer false, when it is not there.
 */
#include "knclient/hud/squads/HUDSquadDefinitionHud.h"

#include "knclient/hud/HUD.h"
#include "knclient/hud/squads/HUDRequestSquadInvitation.h"

HUDRequestSquadInvitation* HUDSquadDefinitionHud::Window() const {
    // The cast yields null both for an empty role and for a window of another type; a window
    // without a widget counts as absent too.
    auto* window =
        dynamic_cast<HUDRequestSquadInvitation*>(mHud.GetWindow(HUDRole::kSquadInvitationRequest));
    return window != nullptr && window->GetWidget() != nullptr ? window : nullptr;
}

void HUDSquadDefinitionHud::PrintChatLine(const char* key) {
    mHud.PrintChatLocalized(key);
}

void HUDSquadDefinitionHud::PrintChatLocalized(const char* key, const std::u16string& argument) {
    // Names come from other players: only ever an argument.
    mHud.PrintChatLocalized(key, argument.c_str());
}

void HUDSquadDefinitionHud::ShowSquadRequestPrompt(uint32_t characterId, const std::u16string& name,
                                                   const std::u16string& role) {
    if (HUDRequestSquadInvitation* window = Window()) {
        window->Show(characterId, name, role);
    }
}

bool HUDSquadDefinitionHud::IsSquadRequestPromptFor(uint32_t characterId) const {
    const HUDRequestSquadInvitation* window = Window();
    // A hidden window may still remember its last request, so visibility is tested as well.
    return window != nullptr && window->IsVisible() && window->IsShowingRequestFrom(characterId);
}

void HUDSquadDefinitionHud::HideSquadRequestPrompt() {
    if (HUDRequestSquadInvitation* window = Window()) {
        window->Hide();
    }
}

bool HUDSquadDefinitionHud::IsSquadRequestPromptShown() const {
    const HUDRequestSquadInvitation* window = Window();
    return window != nullptr && window->IsVisible();
}
