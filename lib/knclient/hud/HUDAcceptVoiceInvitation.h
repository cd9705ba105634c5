#pragma once
#include "knclient/hud/HUDInvitation.h"

// The voice invitation; what its answers send joins it here.
class HUDAcceptVoiceInvitation : public HUDInvitation {
public:
    HUDAcceptVoiceInvitation() = default;
    void OnAccept() override {}
    void OnDecline() override {}
};
