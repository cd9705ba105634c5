#pragma once

#include <cstdint>

#include "knclient/squads/SquadDefinitionHost.h"

class SessionFace;

// The running session as the squad-definition manager sees it: the HUD's
// squad side, the world session for the requests, the squad handler for
// invitations and the player's avatar for what the client knows of it.
// Reads the hub on every call, so HUD, host and handler may change.
class SessionSquadDefinitionHost : public SquadDefinitionHost {
public:
    // The hub must outlive this host.
    explicit SessionSquadDefinitionHost(SessionFace& game) : mGame(game) {}

    SquadDefinitionHud* GetHud() override;
    // False without a world session to send through.
    bool SendMessage(NetMessage& message) override;
    void RequestInvitation(uint32_t characterId) override;
    void CancelInvitation(uint32_t characterId) override;
    uint32_t ReadAvatarKnowledge(GameObject& avatar, CharacterKnowledge& out) override;

private:
    SessionFace& mGame;
};
