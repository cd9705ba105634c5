#pragma once
#include "knclient/hud/squads/HUDInvitation.h"

// The invitation to the squad's voice channel: accepting joins it through
// the squad handler; declining only hides the window.
class HUDAcceptVoiceInvitation : public HUDInvitation {
public:
    HUDAcceptVoiceInvitation() = default;
    void OnAccept() override;
    void OnDecline() override {}
};
