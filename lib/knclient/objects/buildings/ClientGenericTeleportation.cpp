/*
 * Ties a teleporter to a zip line endpoint once the zip lines can be searched. The constructor
 * observes Game_BatchRun, and Notify answers that message by dropping the observer and binding to
 * the nearest endpoint. mWatchingZipLines records whether the registration still stands, so either
 * Notify or the destructor removes it.
 */
#include "knclient/objects/buildings/ClientGenericTeleportation.h"

#include "knclient/world/ZipLineManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

ClientWarpZone::~ClientWarpZone() = default;

ClientGenericTeleportation::ClientGenericTeleportation(GameObject* object,
                                                       ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {
    if (GameObjectManager* manager = object->GetManager()) {
        mWatchingZipLines = manager->AddCodeObserver(this, Game_BatchRun);
    }
}

ClientGenericTeleportation::~ClientGenericTeleportation() {
    // If the message never came, the manager would otherwise keep a pointer to a destroyed
    // observer.
    if (mWatchingZipLines) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_BatchRun);
        }
    }
}

void ClientGenericTeleportation::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr || message->mCode != Game_BatchRun) {
        return;
    }
    if (mWatchingZipLines) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->RemoveCodeObserver(this, Game_BatchRun);
        }
        mWatchingZipLines = false;
    }
    BindToNearestZipLine();
}

void ClientGenericTeleportation::BindToNearestZipLine() {
    ZipLineManager& zipLines = ZipLineManager::GetInstance();
    // Without paths the index keeps its earlier value, -1 if nothing was bound before.
    if (zipLines.GetPathCount() == 0) {
        return;
    }
    const Vector3d position = mGameObject->GetPosition();
    Vector3d point;
    float startDistance = 0.0f;
    float endDistance = 0.0f;
    const int32_t start = zipLines.FindNearestStart(position, point, startDistance);
    const int32_t end = zipLines.FindNearestEnd(position, point, endDistance);
    // Equally near, the end wins.
    mBoundAtStart = startDistance < endDistance;
    // The two searches may name different zip lines. Distances of 12 to a start and 30 to an end
    // pick the start's index; 12 and 12 pick the end's.
    mZipLineIndex = mBoundAtStart ? start : end;
    zipLines.SetEndpointObject(mZipLineIndex, mGameObject, mBoundAtStart);
}
