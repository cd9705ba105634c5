// What the game draws into the frame's world pass.
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"

void KorvaneGameWorldDraw::DrawClientObjects(const Vector3d& eye, float dt) {
    // Only the session's own manager draws: a test's object manager has no
    // client objects of its own.
    ClientGameObjectManager* objects = mGame.GetOwnedObjectManager();
    if (objects != nullptr && mGame.GetObjectManager() == objects &&
        (ClientSettings::Get().displayFlags & ClientSettings::kDisplayDynamicObjects) != 0) {
        objects->UpdateActiveObjects(eye, 0, mGame.OwnedClientOf(mGame.GetPlayerObject()), 0);
    }
    // The arms belong to the world pass; the objects' overlays follow it.
    mGame.mFirstPersonPart.DrawFirstPerson(eye, dt);
    DrawObjectOverlays(eye, mGame.GetNameDisplayMode());
}

void KorvaneGameWorldDraw::EndWorldPass(float dt) {
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        (void)front->FinishWorldDraw(dt);
    }
}
