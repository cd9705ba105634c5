/*
 * Accepting the voice invitation asks the session's squad handler to connect; with no session or
 * handler, nothing happens.
 */
#include "knclient/hud/chat/HUDAcceptVoiceInvitation.h"

#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"

void HUDAcceptVoiceInvitation::OnAccept() {
    SessionFace* game = HUDSession();
    if (GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr) {
        squads->VoiceConnect();
    }
}
