// What a deploying vehicle touches and stands on: the physics part names of
// its moving parts (a contact on one takes the deploy back), the fixed body
// of the kinds that stand fixed, and the bone sums' entries.
#include <algorithm>
#include <memory>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kUndeployed = 0;
constexpr int32_t kUndeploying = 1;
constexpr int32_t kDeploying = 2;
// A part that met something may take the deploy back once a second.
constexpr float kAbortLockSeconds = 1.0f;

// Both tests are needed because a StringRef can be null as well as empty, and neither names a
// part.
bool IsNamed(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

// Sorts a part's contact by deploy state: deployed, it counts towards the turret push; deploying,
// it may reverse the deploy; folded up or undeploying, it is ignored.
void ClientVehicle::OnDeployPartContact(StringRef part, const Vector3d& point) {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || !IsNamed(part)) {
        return;
    }
    if (vehicle->GetDeployState() == Vehicle::kDeployed) {
        // A turret part: the frame's contacts are counted for its push.
        mTurretPush.CountContact(part, point);
        return;
    }
    // Only a collected moving part counts, so the rest of the vehicle may touch things while it
    // deploys. A pending abort event means a reversal was already asked for.
    if (!mMovingParts.HasMovingPartName(part) || vehicle->GetDeployState() != kDeploying ||
        HasPendingEvent(kEventDeployAbort)) {
        return;
    }
    // Started before the request goes out, since the state can stay at deploying until the server
    // answers and contacts may keep coming. A contact at 0 s asks, one at 0.4 s is dropped, and
    // one at 1.2 s may ask again if the vehicle is still deploying.
    StartTimedEvent(kEventDeployAbort, kAbortLockSeconds);
    SessionFace* game = Session();
    // Offline there is no server to answer, so the state is set here directly.
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        (void)SetDeployState(kUndeploying, true, true);
        ShowChatLine("@nodeploy_notclear");
        return;
    }
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    KorvaneComm* comm = WorldSession();
    if (player == nullptr || comm == nullptr) {
        return;
    }
    const Vector3d position = GetGameObject()->GetPosition();
    const float at[3] = {position.x, position.y, position.z};
    // Online this only asks; the local state is left alone. The last argument is 1 here, while
    // RequestDeploy passes 0.
    comm->SendDeployRequest(player->GetGuid(), GetGameObject()->GetGuid(),
                            static_cast<uint32_t>(kUndeploying), 0, at, 1);
}

// Chooses between the fixed body, held in mPhysicsParts, and the moving body that the base class
// makes.
void ClientVehicle::CreatePhysics() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    if (shared.TestFlag(GameObject::kFlagDestroyedSubState)) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const bool destroyed = shared.IsDestroyed();
    // kVehicleZureSentryTurret stays fixed even when destroyed; the other two then fall through to
    // the base class body.
    const bool standsFixed =
        mKind == kVehicleZureSentryTurret ||
        (!destroyed && (mKind == kVehiclePortableMannedTurret || mKind == kVehicleTankTraps));
    const bool deploys = !destroyed && (mKind == kVehicleAms || mKind == kVehicleRouter);
    const int32_t state = vehicle != nullptr ? vehicle->GetDeployState() : kUndeployed;
    // Any state but 0 keeps the fixed body, so a vehicle still undeploying (1) gets its moving
    // body back only once it reaches 0.
    if (standsFixed || (deploys && state != kUndeployed)) {
        // A repeated call keeps the parts already placed; CreateDeployedPhysics would release and
        // rebuild them.
        if (mPhysicsParts.empty()) {
            CreateDeployedPhysics();
            // The moving parts' names come with the fixed body.
            mMovingParts.CollectMovingPartNames();
        }
        return;
    }
    // The fixed parts go first, or the moving body would be created in the same place as them.
    if (deploys) {
        DestroyDeployedPhysics();
    }
    ClientGameObject::CreatePhysics();
    if (mPhysics != nullptr) {
        StartTimedEvent(kEventPhysicsCreated, 0.5f);
    }
}

// Enters in the bone sums the bones of the moving parts, weapon mounts, steering wheel and wheels.
// Without an accumulator there is nothing to fill.
void ClientVehicle::RegisterOverrideBones() {
    VehicleBoneOverrides* sums = mBoneRotationAccumulator.get();
    if (sums == nullptr) {
        return;
    }
    mMovingParts.RegisterBones(*sums);
    if (const Vehicle* vehicle = GetVehicle()) {
        for (size_t k = 0; k < vehicle->GetWeaponMountSlotCount(); ++k) {
            const ClientVehicleWeaponMountPoint* mount = ClientVehicleWeaponMountPoint::Of(
                vehicle->GetWeaponMountPoint(static_cast<int32_t>(k)));
            // A slot may yield no client mount; it is skipped and the later slots are still
            // registered.
            if (mount == nullptr) {
                continue;
            }
            for (const auto* list : {&mount->pitchBones, &mount->yawBones, &mount->attachBones}) {
                for (const int32_t bone : *list) {
                    sums->Register(bone);
                }
            }
            sums->Register(mount->elevateBone);
        }
    }
    sums->Register(mSteeringWheelBone);
    for (const auto& wheel : mWheels) {
        sums->Register(wheel->boneIndex);
    }
}
