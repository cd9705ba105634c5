#pragma once
#include "knclient/hud/squads/HUDInvitation.h"

// The invitation into an outfit: accepting or declining answers the
// server through the client's outfit manager.
class HUDAcceptOutfitInvitation : public HUDInvitation {
public:
    HUDAcceptOutfitInvitation() = default;
    void OnAccept() override;
    void OnDecline() override;
};
