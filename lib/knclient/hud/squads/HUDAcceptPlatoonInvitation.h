#pragma once
#include "knclient/hud/squads/HUDInvitation.h"

// The invitation of the player's squad into a platoon: the answers go to
// the squad handler.
class HUDAcceptPlatoonInvitation : public HUDInvitation {
public:
    HUDAcceptPlatoonInvitation() = default;
    void OnAccept() override;
    void OnDecline() override;
};
