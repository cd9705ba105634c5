#include "knclient/hud/chat/HUDAcceptVoiceInvitation.h"

#include "knclient/game/GameSquadHost.h"
#include "knclient/game/KorvaneGame.h"

void HUDAcceptVoiceInvitation::OnAccept() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        squads->VoiceConnect();
    }
}
