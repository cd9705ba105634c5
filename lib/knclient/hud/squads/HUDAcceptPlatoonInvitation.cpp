/*
 * Passes the player's answer to a platoon invitation on to the squad handler; without a handler
 * the answer is dropped.
 */
#include "knclient/hud/squads/HUDAcceptPlatoonInvitation.h"

#include "knclient/squads/ClientSquadHandler.h"

void HUDAcceptPlatoonInvitation::OnAccept() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->AcceptPlatoonInvitation();
    }
}

void HUDAcceptPlatoonInvitation::OnDecline() {
    if (ClientSquadHandler* squads = ClientSquadHandler::GetInstance()) {
        squads->RejectPlatoonInvitation();
    }
}
