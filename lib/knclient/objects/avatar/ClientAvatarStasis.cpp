// The server's stasis of the player's soldier: he waits for his drop pod
// and chooses where it lands on the overhead map.
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"

void ClientAvatar::SetStasis(bool on) {
    if (on == mPhysicsPart.IsInStasis()) {
        return;
    }
    mStateBits.Set(kBitStasis, on);
    if (!on) {
        return;
    }
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->map->OpenDropPodMap();
    }
}
