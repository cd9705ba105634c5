#pragma once
#include "knclient/hud/HUDInvitation.h"

// The squad invitation; what its answers send joins it here.
class HUDAcceptSquadInvitation : public HUDInvitation {
public:
    HUDAcceptSquadInvitation() = default;
    void OnAccept() override {}
    void OnDecline() override {}
};
