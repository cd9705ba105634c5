// What the session asks of any object's client half, as the base client
// object answers it; the families refine their own rows.
#include <algorithm>

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/registry/GameObject.h"

void ClientGameObject::StartDeath() {
    SetAlpha(0, 0, 2, 1, false);
}

// Aims for alpha 0 like StartDeath, but takes the length of the fade from the caller.
void ClientGameObject::StartFadeOut(float seconds) {
    (void)ApplyAlphaFade(0, seconds, 0, 2, 1, false);
}

// The take-apart is finished only if one is under way, while full alpha is restored either way.
// FinishTakeApart clears the flag, so a repeated call just sets the alpha again.
void ClientGameObject::EndDeconstructionLook() {
    if (TestFlag(ClientObjectFlags::kTakingApart)) {
        FinishTakeApart();
    }
    SetAlpha(255, 0, 0, 1, true, 0);
}

// The bits are kept and only the sign is reinterpreted: 0xFFFFFFFF arrives in SetAttribute as -1.
// The result is false for an attribute it does not handle.
bool ClientGameObject::ApplyAttribute(uint32_t attribute, uint32_t value) {
    return SetAttribute(attribute, static_cast<int32_t>(value));
}

// Turns a mask into flag numbers: 0x5 sets or clears flags 0 and 2 and leaves the others alone.
// Flags numbered 32 and up cannot be reached this way.
void ClientGameObject::SetClientFlags(uint32_t mask, bool on) {
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if ((mask & (1u << bit)) != 0) {
            SetFlag(bit, on);
        }
    }
}

// One matching bit is enough: 0x6 gives true if either flag 1 or flag 2 is set. A zero mask gives
// false.
bool ClientGameObject::TestClientFlags(uint32_t mask) const {
    return (GetFlags().GetLowWord() & mask) != 0;
}

// When the name is not visible, both outputs keep the values the caller had in them.
bool ClientGameObject::GetInspectInfo(std::string& name, float& range) {
    if (!IsNameVisible()) {
        return false;
    }
    name = GetDisplayName();
    range = GetMarkerRadius();
    return true;
}

uint16_t ClientGameObject::GetDomeGuid() const {
    // An identifier of 40000, for example, is held as -25536, and the cast at the end brings back
    // 40000.
    const int16_t field = GetForceFieldId();
    // -1 and -2 mark translucent and faded objects, not fields; other
    // negative values are identifiers above 32767 kept in 16 bits.
    return field == 0 || field == -1 || field == -2 ? 0 : static_cast<uint16_t>(field);
}

// False means there was nothing to release, either because the manager is missing or because the
// object holds no sphere pack.
bool ClientGameObject::RemoveFromSpatialWorld() {
    ClientGameObjectManager* manager = GetClientManager();
    if (manager == nullptr || GetSpherePack().IsNull()) {
        return false;
    }
    manager->ReleaseSpherePack(this);
    return true;
}

// The effect is optional: without a queue, a shared object or a non-null enterworld property, the
// method quietly does nothing.
void ClientGameObject::PlayEnterWorldEffect() {
    ClientGameObjectManager* manager = GetClientManager();
    DeferredCommandQueue* queue = manager != nullptr ? manager->GetServices().queue : nullptr;
    GameObject* object = GetGameObject();
    StringRef effect;
    if (queue == nullptr || object == nullptr ||
        !object->LookupProperty(StringRef("enterworld"), effect) || effect.IsNull()) {
        return;
    }
    const std::array<int32_t, 3>& angles = object->GetOrientation();
    (void)queue->QueueEffectCreate(effect, nullptr, &object->GetPosition(), angles.data(), 1);
}

// Queues the named effect on the object's first mesh sequence, with the first number as the
// attachment.
void ClientGameObject::PlayAttachedEffect(const std::string& name, uint32_t first,
                                          uint32_t second) {
    (void)second;
    ClientGameObjectManager* manager = GetClientManager();
    DeferredCommandQueue* queue = manager != nullptr ? manager->GetServices().queue : nullptr;
    GameObject* object = GetGameObject();
    if (queue == nullptr || object == nullptr) {
        return;
    }
    EffectCreateRequest request;
    request.name = StringRef(name.c_str());
    request.position = object->GetPosition();
    const std::array<int32_t, 3>& angles = object->GetOrientation();
    std::copy(angles.begin(), angles.end(), request.orientation);
    request.sequence = GetMeshSequence(0);
    request.attachment = static_cast<int32_t>(first);
    request.flags = 3;
    (void)queue->QueueEffectCreateRequest(request);
}

// Physics is created only if it is missing and wanted, so an existing one is kept. This happens
// before the network behavior is dropped.
void ClientGameObject::TakeLocalControl() {
    if (GetPhysics() == nullptr && WantsPhysics()) {
        CreatePhysics();
    }
    DropNetworkBehavior();
}

// The velocity is set before the settle timer starts, so the settling period begins with the new
// motion.
void ClientGameObject::SettleAfterShift(const Vector3d& velocity) {
    SetVelocityVector(velocity);
    StartSettleTimer(true);
}

// Operation 0 works against the player's avatar and operation 1 against the player object, which
// are fetched by separate calls. Another number, a missing session or a player without a client
// object does nothing.
void ClientGameObject::RunTimedOperation(int32_t which, uint32_t now) {
    (void)now;
    SessionFace* game = Session();
    if (game == nullptr) {
        return;
    }
    if (which == 0) {
        if (ClientGameObject* avatar = ClientGameObject::Of(game->GetPlayerAvatar())) {
            UpdateFirstTimeMarker(avatar);
        }
    } else if (which == 1) {
        if (ClientGameObject* player = ClientGameObject::Of(game->GetPlayerObject())) {
            UpdateRangeMarker(player);
        }
    }
}
