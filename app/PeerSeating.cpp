/*
 * Takes one soldier through mounting and leaving one vehicle, printing what the client made of
 * each message. Each Step call handles one stage: send the mount, wait until he is seated, let him
 * sit, send the dismount, wait until he is out. A stage advances when a send succeeds or when the
 * client's own objects show the result. The driven effects are watched alongside and hold up no
 * stage.
 */
#include "PeerSeating.h"

#include <cmath>
#include <cstdio>

#include "ProgramOutput.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {

// A null class name becomes an empty string, so the %s in the reports has text to print.
const char* TypeName(const GameObject& object) {
    return object.GetClassName().IsNull() ? "" : object.GetClassName().c_str();
}

// Whether the vehicle's client shows its driven effects (headlights and
// exhaust); false without an effect set.
bool ShowsDrivenEffects(GameObject& vehicle) {
    const auto* client = dynamic_cast<ClientVehicle*>(ClientGameObject::Of(&vehicle));
    const VehicleEffectSet* effects = client != nullptr ? client->GetVehicleEffects() : nullptr;
    return effects != nullptr && effects->IsEffectRunning(VehicleEffectSet::kHeadlight) &&
           effects->IsEffectRunning(VehicleEffectSet::kExhaust);
}

// Not the opposite of ShowsDrivenEffects: with just one of the two effects running, or with no
// effect set, both functions return false.
bool ShowsNoDrivenEffects(GameObject& vehicle) {
    const auto* client = dynamic_cast<ClientVehicle*>(ClientGameObject::Of(&vehicle));
    const VehicleEffectSet* effects = client != nullptr ? client->GetVehicleEffects() : nullptr;
    return effects != nullptr && !effects->IsEffectRunning(VehicleEffectSet::kHeadlight) &&
           !effects->IsEffectRunning(VehicleEffectSet::kExhaust);
}

}  // namespace

void PeerSeating::Step(testpeer::TestPeer& peer, GameObjectManager& objects, uint16_t soldierGuid,
                       uint16_t vehicleGuid) {
    GameObject* soldier = soldierGuid != 0 ? objects.GetObject(soldierGuid) : nullptr;
    GameObject* vehicle = vehicleGuid != 0 ? objects.GetObject(vehicleGuid) : nullptr;
    const auto* client = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(soldier));
    // Until both objects and the soldier's avatar client exist, the stage stays as it is and the
    // next call tries again.
    if (soldier == nullptr || vehicle == nullptr || client == nullptr) {
        return;
    }
    // Both signs are required: the parent link to this very vehicle and the avatar's seated bit.
    const bool seated =
        soldier->GetParent() == vehicle && client->TestClientStateBit(ClientAvatar::kBitSeated);
    switch (mStage) {
        case Stage::kWaiting: {
            MountVehicleMsg mount(soldierGuid, vehicleGuid, 0);
            // A failed send leaves the stage at kWaiting, so the next call sends again; after a
            // success the mount is not repeated.
            if (peer.SendToWorldClient(testpeer::TestPeer::Serialise(mount))) {
                mStage = Stage::kMountSent;
            }
            break;
        }
        case Stage::kMountSent:
            if (seated) {
                program_output::Detail(
                    "The built-in world's %s (guid %u) sits in seat 0 of %s (guid %u).\n",
                    TypeName(*soldier), static_cast<unsigned>(soldierGuid), TypeName(*vehicle),
                    static_cast<unsigned>(vehicleGuid));
                // The sitting time runs from the moment the client shows him seated, not from the
                // sending of the mount.
                mSeatedAt = std::chrono::steady_clock::now();
                mStage = Stage::kSeated;
            }
            break;
        case Stage::kSeated:
            // Checked on each call while he sits, since the effects may start later than the
            // seating. The flag limits the line to one and lets kDone report them going out.
            if (!mEffectsShown && ShowsDrivenEffects(*vehicle)) {
                program_output::Detail(
                    "%s (guid %u) shows its headlights and exhaust while driven.\n",
                    TypeName(*vehicle), static_cast<unsigned>(vehicleGuid));
                mEffectsShown = true;
            }
            if (std::chrono::steady_clock::now() - mSeatedAt >= kSitting) {
                DismountVehicleMsg dismount(soldierGuid, 0, 0);
                if (peer.SendToWorldClient(testpeer::TestPeer::Serialise(dismount))) {
                    mStage = Stage::kDismountSent;
                }
            }
            break;
        case Stage::kDismountSent:
            if (soldier->GetParent() == nullptr &&
                !client->TestClientStateBit(ClientAvatar::kBitSeated)) {
                // How far beside the vehicle he stands (its exit, or 0 when
                // the way out was blocked).
                const Vector3d offset = soldier->GetPosition() - vehicle->GetPosition();
                // Only x and y count: an offset of (3, 4, 2) gives 5.0.
                const float beside = std::sqrt(offset.x * offset.x + offset.y * offset.y);
                program_output::Detail(
                    "The built-in world's %s (guid %u) left %s and stands %.1f beside it.\n",
                    TypeName(*soldier), static_cast<unsigned>(soldierGuid), TypeName(*vehicle),
                    beside);
                mStage = Stage::kDone;
            }
            break;
        case Stage::kDone:
            // Runs on after the dismount until both effects are out; clearing the flag then ends
            // the reports. If they were never seen on, nothing is printed.
            if (mEffectsShown && ShowsNoDrivenEffects(*vehicle)) {
                program_output::Detail(
                    "%s (guid %u) put out its headlights and exhaust without a driver.\n",
                    TypeName(*vehicle), static_cast<unsigned>(vehicleGuid));
                mEffectsShown = false;
            }
            break;
    }
}
