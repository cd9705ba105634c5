/*
 * Passes the player's answer to an invitation on to the client's one outfit manager; while no
 * instance of it exists, either answer does nothing.
 */
#include "knclient/hud/social/HUDAcceptOutfitInvitation.h"

#include "knclient/squads/ClientOutfitManager.h"

void HUDAcceptOutfitInvitation::OnAccept() {
    if (ClientOutfitManager* outfits = ClientOutfitManager::GetInstance()) {
        outfits->RequestAcceptInvitation();
    }
}

void HUDAcceptOutfitInvitation::OnDecline() {
    if (ClientOutfitManager* outfits = ClientOutfitManager::GetInstance()) {
        outfits->RequestRejectInvitation();
    }
}
