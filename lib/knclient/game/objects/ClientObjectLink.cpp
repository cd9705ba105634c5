/*
 * Answers the session's questions by finding an object's client half and reading it, and falls
 * back to a default answer when there is none. Searches go through the current client manager and
 * deploy checks through the current game's deployables processor; both are fetched anew on each
 * call and may be null. The camera pose comes from a callback the program installs.
 */
#include "knclient/game/objects/ClientObjectLink.h"

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/registry/GameObject.h"

ClientGameObject* ClientObjectLink::ClientOf(const GameObject& object) {
    return ClientGameObject::Of(&object);
}

// Without a client half the base answer applies: 0 for a cloaked object, 255 for any other.
int32_t ClientObjectLink::GetOpacity(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    return client != nullptr ? client->GetAppliedAlpha() : ClientObjectHost::GetOpacity(object);
}

bool ClientObjectLink::HasClientObject(GameObject& object) {
    return ClientOf(object) != nullptr;
}

bool ClientObjectLink::GetEyePose(GameObject& object, Vector3d& position,
                                  std::array<int32_t, 3>& angles) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        return ClientObjectHost::GetEyePose(object, position, angles);
    }
    client->GetEyePose(position, angles);
    return true;
}

bool ClientObjectLink::GetWorldPose(GameObject& object, Vector3d& position,
                                    std::array<int32_t, 3>& angles, bool& settled) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        return false;
    }
    // The result of GetViewPose goes into settled and is not the success of this call: with a
    // client half the method returns true even when settled is false. Without one, none of the
    // outputs is written.
    settled = client->GetViewPose(position, angles);
    return true;
}

void ClientObjectLink::FindObjectsInCone(const Vector3d& position,
                                         const std::array<int32_t, 3>& angles, float angle,
                                         float range, std::vector<GameObject*>& out) {
    ClientGameObjectManager* manager = ClientGameObjectManager::Current();
    if (manager == nullptr) {
        return;
    }
    std::vector<ClientGameObject*> found;
    manager->FindObjectsInCone(position, angles, angle, range, found, 0xFFFFFFFFu);
    for (ClientGameObject* client : found) {
        // Matches are appended, so whatever the caller already had in out stays in front of them.
        out.push_back(client->GetGameObject());
    }
}

void ClientObjectLink::DrawObjectOverlays(const Vector3d& camera, GameObject* player,
                                          bool thirdPerson) {
    // The base client object draws no overlay; name tags and markers are the
    // HUD's and the client classes'.
    ClientScenePort::DrawObjectOverlays(camera, player, thirdPerson);
}

bool ClientObjectLink::IsDeployPlacingAllowed() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    DeployableObjectProcessor* deployables = game != nullptr ? game->GetDeployables() : nullptr;
    // A missing game or processor counts as not allowed.
    return deployables != nullptr && deployables->IsPlacementValid();
}

bool ClientObjectLink::CheckDeployment(Weapon& weapon, uint32_t& deployMs) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    DeployableObjectProcessor* deployables = game != nullptr ? game->GetDeployables() : nullptr;
    // The order matters: Deploy runs only after the placement has proved valid, so a refused
    // placement sends nothing and leaves deployMs as the caller set it.
    return deployables != nullptr && deployables->IsPlacementValid() &&
           deployables->Deploy(weapon, deployMs);
}

bool ClientObjectLink::IsBusy(GameObject& object) {
    const ClientGameObject* client = ClientOf(object);
    // A remaining time of exactly 0 is no longer busy.
    return client != nullptr && client->GetBusyTime() > 0.0f;
}

bool ClientObjectLink::GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) {
    // The callback is tested first because calling an empty std::function throws; without a source
    // the answer is false and both outputs stay untouched.
    return mCameraPose && mCameraPose(position, angles);
}
