#pragma once
#include "knclient/hud/HUDInvitation.h"

// The platoon invitation; what its answers send joins it here.
class HUDAcceptPlatoonInvitation : public HUDInvitation {
public:
    HUDAcceptPlatoonInvitation() = default;
    void OnAccept() override {}
    void OnDecline() override {}
};
