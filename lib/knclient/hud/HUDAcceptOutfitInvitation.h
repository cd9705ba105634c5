#pragma once
#include "knclient/hud/HUDInvitation.h"

// The outfit invitation; what its answers send joins it here.
class HUDAcceptOutfitInvitation : public HUDInvitation {
public:
    HUDAcceptOutfitInvitation() = default;
    void OnAccept() override {}
    void OnDecline() override {}
};
