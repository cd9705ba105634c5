#include "ui_probe/ProbeSession.h"

#include "knclient/game/session/KorvaneGame.h"

namespace ui_probe {

SessionFace& ProbeSession() {
    return *KorvaneGame::GetInstance();
}

SessionFace& ProbeSessionWithSquadDefinitions() {
    KorvaneGame& game = *KorvaneGame::GetInstance();
    if (game.Managers().GetSquadDefinitions() == nullptr) {
        // The manager watches the session's objects: the probe has none yet.
        (void)game.CreateObjectManager();
    }
    return game;
}

void ReleaseProbeSession() {
    KorvaneGame::DestroyInstance();
}

}  // namespace ui_probe
