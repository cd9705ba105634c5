// What the game draws into the frame's world pass.
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"

void KorvaneGame::DrawClientObjects(const Vector3d& eye, float dt) {
    // Only the session's own manager draws: a test's object manager has no
    // client objects of its own.
    ClientGameObjectManager* objects = GetOwnedObjectManager();
    if (objects != nullptr && GetObjectManager() == objects &&
        (ClientSettings::Get().displayFlags & ClientSettings::kDisplayDynamicObjects) != 0) {
        objects->UpdateActiveObjects(eye, 0, OwnedClientOf(GetPlayerObject()), 0);
    }
    // The arms belong to the world pass; the objects' overlays follow it.
    DrawFirstPerson(eye, dt);
    DrawObjectOverlays(eye, GetNameDisplayMode());
}

void KorvaneGame::EndWorldPass(float dt) {
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        (void)front->FinishWorldDraw(dt);
    }
}
