#include "knclient/hud/chat/HUDAcceptVoiceInvitation.h"

#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/session/KorvaneGame.h"

void HUDAcceptVoiceInvitation::OnAccept() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        squads->VoiceConnect();
    }
}
