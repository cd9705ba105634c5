/*
 * Carries operations on shared game objects over to their client halves. Most calls look the half
 * up through ClientOf and forward to it; without one, commands do nothing, while queries give a
 * neutral answer or the host's default. Some operations only pass on that default. Those that take
 * no object start from the current manager or game session instead, and the camera pose comes from
 * an installed callback. Effects are not played here but put on the manager's deferred command
 * queue.
 */
#include "knclient/game/ClientObjectLink.h"

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/ClientGameObject.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/game/KorvaneGame.h"
#include "knobjects/shared/registry/GameObject.h"

ClientGameObject* ClientObjectLink::ClientOf(const GameObject& object) {
    return ClientGameObject::Of(&object);
}

void ClientObjectLink::StartDeath(GameObject& object) {
    // The base object fades out over the engine's surface fade; the classes
    // with death animations play them instead.
    if (ClientGameObject* client = ClientOf(object)) {
        client->SetAlpha(0, 0, 2, 1, false);
    }
}

void ClientObjectLink::StartFadeOut(GameObject& object, float seconds) {
    if (ClientGameObject* client = ClientOf(object)) {
        (void)client->ApplyAlphaFade(0, seconds, 0, 2, 1, false);
    }
}

// Works in two steps: a take-apart still in progress is finished first, then alpha is set, so 255
// is the last value applied here. The alpha is restored even when the flag was not set.
void ClientObjectLink::EndDeconstructionLook(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        return;
    }
    if (client->TestFlag(ClientObjectFlags::kTakingApart)) {
        client->FinishTakeApart();
    }
    client->SetAlpha(255, 0, 0, 1, true, 0);
}

void ClientObjectLink::MarkHidden(GameObject& object) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->MarkHidden();
    }
}

void ClientObjectLink::MarkVisible(GameObject& object) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->MarkVisible();
    }
}

int32_t ClientObjectLink::GetOpacity(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    // Reports the alpha applied to the client half, not the target of a fade; the host's default
    // answers only when there is no half.
    return client != nullptr ? client->GetAppliedAlpha() : ClientObjectHost::GetOpacity(object);
}

bool ClientObjectLink::ApplyAttribute(GameObject& object, uint32_t attribute, uint32_t value) {
    ClientGameObject* client = ClientOf(object);
    // False means either that there is no client half or that the half did not take the attribute;
    // callers cannot tell the two apart. The value is reinterpreted as signed, so 0xFFFFFFFF
    // arrives as -1.
    return client != nullptr && client->SetAttribute(attribute, static_cast<int32_t>(value));
}

bool ClientObjectLink::HandleAction(GameObject& object, uint32_t action) {
    ClientGameObject* client = ClientOf(object);
    return client != nullptr && client->HandleAction(action);
}

// Only 0 and 1 select an operation; any other number falls through without effect. The time
// argument is not used.
void ClientObjectLink::RunTimedOperation(GameObject& object, int32_t which, uint32_t now) {
    (void)now;
    ClientGameObject* client = ClientOf(object);
    // The session comes from the object's own client half rather than from
    // KorvaneGame::GetCurrent. It is null whenever the half is null, so the test below covers both
    // cases.
    KorvaneGame* game = client != nullptr ? client->Session() : nullptr;
    if (client == nullptr || game == nullptr) {
        return;
    }
    // The base's two timed operations: the first-time marker against the
    // player's avatar and the range marker against the player's object.
    if (which == 0) {
        if (ClientGameObject* avatar = ClientGameObject::Of(game->GetPlayerAvatar())) {
            client->UpdateFirstTimeMarker(avatar);
        }
    } else if (which == 1) {
        if (ClientGameObject* player = ClientGameObject::Of(game->GetPlayerObject())) {
            client->UpdateRangeMarker(player);
        }
    }
}

// Turns a mask into single flag numbers, because SetFlag takes a bit index: a mask of 0x5 calls
// SetFlag(0) and SetFlag(2). Bits outside the mask are not touched, and a zero mask changes
// nothing.
void ClientObjectLink::SetClientFlags(GameObject& object, uint32_t mask, bool on) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        return;
    }
    for (uint32_t bit = 0; bit < 32; ++bit) {
        // The unsigned 1u keeps the shift defined for bit 31.
        if ((mask & (1u << bit)) != 0) {
            client->SetFlag(bit, on);
        }
    }
}

// True when at least one bit of the mask is set, not only when all are: flags 0x4 against mask 0x6
// gives true. A zero mask gives false. Only the low word of the flags is looked at.
bool ClientObjectLink::TestClientFlags(GameObject& object, uint32_t mask) {
    ClientGameObject* client = ClientOf(object);
    return client != nullptr && (client->GetFlags().GetLowWord() & mask) != 0;
}

bool ClientObjectLink::TestClientStateBit(GameObject& object, uint32_t bit) {
    // The bit number is the object's own table's: its class answers it.
    ClientGameObject* client = ClientOf(object);
    // Takes a bit number, unlike TestClientFlags, which takes a mask.
    return client != nullptr && client->TestClientStateBit(bit);
}

void ClientObjectLink::SetClientStateBit(GameObject& object, uint32_t bit, bool on) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->SetClientStateBit(bit, on);
    }
}

uint32_t ClientObjectLink::GetObjectState(GameObject& object) {
    // The base client object keeps no state word; wrecks and the other
    // classes with one answer it themselves.
    return ClientObjectHost::GetObjectState(object);
}

void ClientObjectLink::SetBusyTime(GameObject& object, float seconds) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->SetBusyTime(seconds);
    }
}

bool ClientObjectLink::HasClientObject(GameObject& object) {
    return ClientOf(object) != nullptr;
}

bool ClientObjectLink::IgnoresHits(GameObject& object) {
    // The base client object takes every hit; the classes with flags that
    // turn hits away answer for themselves.
    return ClientObjectHost::IgnoresHits(object);
}

void ClientObjectLink::DropLocalMotion(GameObject& object) {
    if (ClientGameObject* client = ClientOf(object)) {
        client->DropLocalBehavior();
    }
}

void ClientObjectLink::DropNetworkMotion(GameObject& vehicle) {
    if (ClientGameObject* client = ClientOf(vehicle)) {
        client->DropNetworkBehavior();
    }
}

void ClientObjectLink::SetMotionVelocity(GameObject& avatar, const Vector3d& velocity) {
    if (ClientGameObject* client = ClientOf(avatar)) {
        client->SetVelocityVector(velocity);
    }
}

// Does what SetMotionVelocity does and also starts the settle timer, so the two calls are not
// interchangeable.
void ClientObjectLink::SettleAfterShift(GameObject& avatar, const Vector3d& velocity) {
    if (ClientGameObject* client = ClientOf(avatar)) {
        client->SetVelocityVector(velocity);
        client->StartSettleTimer(true);
    }
}

void ClientObjectLink::RecordDetection(GameObject& object, uint16_t detectorGuid, int32_t kind) {
    // The base marks nothing; the detected classes keep their own marks.
    ClientObjectHost::RecordDetection(object, detectorGuid, kind);
}

void ClientObjectLink::RefreshDetectionMark(GameObject& object, uint32_t value, bool heard) {
    ClientObjectHost::RefreshDetectionMark(object, value, heard);
}

void ClientObjectLink::MarkContacts(GameObject& detector,
                                    const std::vector<GameObject*>& contacts) {
    ClientObjectHost::MarkContacts(detector, contacts);
}

// Writes name and range only when it returns true; on false the caller's values stay as they were.
// The range handed out is the half's marker radius.
bool ClientObjectLink::GetInspectInfo(GameObject& object, std::string& name, float& range) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr || !client->IsNameVisible()) {
        return false;
    }
    name = client->GetDisplayName();
    range = client->GetMarkerRadius();
    return true;
}

bool ClientObjectLink::GetNameTagOffset(GameObject& object, Vector3d& offset) {
    const ClientGameObject* client = ClientOf(object);
    return client != nullptr && client->GetNameTagOffset(offset);
}

bool ClientObjectLink::RefusesInspection(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    // An object without a client half is not refused; only a half that is not network-visible is.
    return client != nullptr && !client->IsNetworkVisible();
}

bool ClientObjectLink::GetEyePose(GameObject& object, Vector3d& position,
                                  std::array<int32_t, 3>& angles) {
    ClientGameObject* client = ClientOf(object);
    if (client == nullptr) {
        // Without a client half the host may still supply a pose, so its result is returned.
        // GetWorldPose has no such fallback.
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
    // Two separate answers: the return value says whether a client half exists, while settled
    // carries GetViewPose's result. When the function returns false, settled and the pose are not
    // written, so check the return value first.
    settled = client->GetViewPose(position, angles);
    return true;
}

// Searches among client objects and hands back their shared objects. Results are appended to out,
// which is not cleared, so a caller reusing a vector must empty it first. Without a current
// manager nothing is added.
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
        out.push_back(client->GetGameObject());
    }
}

bool ClientObjectLink::RemoveFromSpatialWorld(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    ClientGameObjectManager* manager = client != nullptr ? client->GetClientManager() : nullptr;
    // A non-null manager implies a non-null client, so the second operand can use client without
    // its own test. Keep this order. False means there was no sphere pack to release.
    if (manager == nullptr || client->GetSpherePack().IsNull()) {
        return false;
    }
    manager->ReleaseSpherePack(client);
    return true;
}

void ClientObjectLink::PlayEnterWorldEffect(GameObject& object) {
    ClientGameObject* client = ClientOf(object);
    ClientGameObjectManager* manager = client != nullptr ? client->GetClientManager() : nullptr;
    // Each link of the chain turns null when the one before it is null, so the single queue test
    // below covers a missing half, manager or queue.
    DeferredCommandQueue* queue = manager != nullptr ? manager->GetServices().queue : nullptr;
    StringRef effect;
    // The property is looked up only once a queue is known to exist. A property that is present
    // but holds a null string counts as no effect.
    if (queue == nullptr || !object.LookupProperty(StringRef("enterworld"), effect) ||
        effect.IsNull()) {
        return;
    }
    const std::array<int32_t, 3>& angles = object.GetOrientation();
    (void)queue->QueueEffectCreate(effect, nullptr, &object.GetPosition(), angles.data(), 1);
}

// Queues the named effect at the object's current position and orientation, tied to the client
// half's mesh sequence. The argument first becomes the attachment; second is ignored.
void ClientObjectLink::PlayAttachedEffect(GameObject& object, const std::string& name,
                                          uint32_t first, uint32_t second) {
    (void)second;
    ClientGameObject* client = ClientOf(object);
    ClientGameObjectManager* manager = client != nullptr ? client->GetClientManager() : nullptr;
    DeferredCommandQueue* queue = manager != nullptr ? manager->GetServices().queue : nullptr;
    if (queue == nullptr) {
        return;
    }
    EffectCreateRequest request;
    request.name = StringRef(name.c_str());
    request.position = object.GetPosition();
    const std::array<int32_t, 3>& angles = object.GetOrientation();
    std::copy(angles.begin(), angles.end(), request.orientation);
    // The queue test above already proves that client is not null here.
    request.sequence = client->GetMeshSequence(0);
    request.attachment = static_cast<int32_t>(first);
    request.flags = 3;
    (void)queue->QueueEffectCreateRequest(request);
}

void ClientObjectLink::DrawObjectOverlays(const Vector3d& camera, GameObject* player,
                                          bool thirdPerson) {
    // The base client object draws no overlay; name tags and markers are the
    // HUD's and the client classes'.
    ClientScenePort::DrawObjectOverlays(camera, player, thirdPerson);
}

// Turns the signed 16-bit field into an unsigned identifier, with 0 meaning no field. A stored -3
// comes back as 65533, while -1 and -2 give 0, so 65535 and 65534 can never be reported as
// identifiers.
uint16_t ClientObjectLink::GetDomeGuid(GameObject& object) {
    const ClientGameObject* client = ClientOf(object);
    const int16_t field = client != nullptr ? client->GetForceFieldId() : 0;
    // -1 and -2 mark translucent and faded objects, not fields; other
    // negative values are identifiers above 32767 kept in 16 bits.
    return field == 0 || field == -1 || field == -2 ? 0 : static_cast<uint16_t>(field);
}

bool ClientObjectLink::IsOutside(GameObject& object) {
    const ClientGameObject* client = ClientOf(object);
    // An object without a client half counts as outside.
    return client == nullptr || client->IsOutside();
}

bool ClientObjectLink::IsDeployPlacingAllowed() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    DeployableObjectProcessor* deployables = game != nullptr ? game->GetDeployables() : nullptr;
    return deployables != nullptr && deployables->IsPlacementValid();
}

bool ClientObjectLink::CheckDeployment(Weapon& weapon, uint32_t& deployMs) {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    DeployableObjectProcessor* deployables = game != nullptr ? game->GetDeployables() : nullptr;
    // The order matters: Deploy acts on the stored placement, so it runs only after that placement
    // tests valid. If an earlier test fails, nothing is deployed and deployMs is left unwritten.
    return deployables != nullptr && deployables->IsPlacementValid() &&
           deployables->Deploy(weapon, deployMs);
}

bool ClientObjectLink::IsBusy(GameObject& object) {
    const ClientGameObject* client = ClientOf(object);
    // A busy time of exactly 0 counts as not busy.
    return client != nullptr && client->GetBusyTime() > 0.0f;
}

bool ClientObjectLink::GetCameraPose(Vector3d& position, std::array<int32_t, 3>& angles) {
    // The source is tested before the call because calling an empty std::function throws. Without
    // one, position and angles stay unchanged.
    return mCameraPose && mCameraPose(position, angles);
}
