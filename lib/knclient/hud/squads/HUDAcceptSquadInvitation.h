#pragma once
#include "knclient/hud/squads/HUDInvitation.h"

// The invitation into another player's squad: the answers go to the squad
// handler.  A role offered with it makes the window taller.
class HUDAcceptSquadInvitation : public HUDInvitation {
public:
    HUDAcceptSquadInvitation() = default;
    void OnAccept() override;
    void OnDecline() override;

    // Resizes to the page's "HeightWithRole" or "HeightWithoutRole" at the
    // current width; nothing when the page has no such height.
    void SetRoleLayout(bool hasRole);
};
