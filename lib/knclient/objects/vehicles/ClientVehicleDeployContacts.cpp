// What a deploying vehicle touches and stands on: the physics part names of
// its moving parts (a contact on one takes the deploy back), the fixed body
// of the kinds that stand fixed, the bone sums' entries, and the harvester
// in front of a silo.
#include <algorithm>
#include <limits>
#include <memory>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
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
// The neutral empire's buildings serve every harvester.
constexpr int32_t kNeutralEmpire = 3;

float SquaredLengthOf(const Vector3d& v) {
    return v.Dot(v);
}

bool IsNamed(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// The nearest building of the empire to the point; its squared distance out.
const Building* NearestBuildingOf(const GameObjectManager& objects, const Vector3d& point,
                                  int32_t empire, float& squared) {
    std::vector<GameObject*> buildings;
    objects.GetObjectsOfType(ObjectClassId::Building, buildings);
    const Building* nearest = nullptr;
    squared = std::numeric_limits<float>::max();
    for (const GameObject* object : buildings) {
        const auto* building = As<const Building>(object);
        if (building == nullptr || building->GetEmpire() != empire) {
            continue;
        }
        const float d = SquaredLengthOf(building->GetPosition() - point);
        if (d < squared) {
            squared = d;
            nearest = building;
        }
    }
    return nearest;
}

}  // namespace FILE_LOCAL
}  // namespace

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
    if (!mMovingParts.HasMovingPartName(part) || vehicle->GetDeployState() != kDeploying ||
        HasPendingEvent(kEventDeployAbort)) {
        return;
    }
    StartTimedEvent(kEventDeployAbort, kAbortLockSeconds);
    SessionFace* game = Session();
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
    comm->SendDeployRequest(player->GetGuid(), GetGameObject()->GetGuid(),
                            static_cast<uint32_t>(kUndeploying), 0, at, 1);
}

void ClientVehicle::CreatePhysics() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    if (shared.TestFlag(GameObject::kFlagDestroyedSubState)) {
        return;
    }
    const Vehicle* vehicle = GetVehicle();
    const bool destroyed = shared.IsDestroyed();
    const bool standsFixed =
        mKind == kVehicleZureSentryTurret ||
        (!destroyed && (mKind == kVehiclePortableMannedTurret || mKind == kVehicleTankTraps));
    const bool deploys = !destroyed && (mKind == kVehicleAms || mKind == kVehicleRouter);
    const int32_t state = vehicle != nullptr ? vehicle->GetDeployState() : kUndeployed;
    if (standsFixed || (deploys && state != kUndeployed)) {
        if (mPhysicsParts.empty()) {
            CreateDeployedPhysics();
            // The moving parts' names come with the fixed body.
            mMovingParts.CollectMovingPartNames();
        }
        return;
    }
    if (deploys) {
        DestroyDeployedPhysics();
    }
    ClientGameObject::CreatePhysics();
    if (mPhysics != nullptr) {
        StartTimedEvent(kEventPhysicsCreated, 0.5f);
    }
}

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

bool ClientVehicle::FindFacingSilo(uint16_t& guid) const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const GameObjectManager* objects = shared.GetManager();
    if (objects == nullptr) {
        return false;
    }
    const Vector3d position = shared.GetPosition();
    float ownSquared = 0.0f;
    float neutralSquared = 0.0f;
    const Building* own = NearestBuildingOf(*objects, position, shared.GetEmpire(), ownSquared);
    const Building* neutral = NearestBuildingOf(*objects, position, kNeutralEmpire, neutralSquared);
    // The neutral one on a tie.
    const Building* building = neutral;
    if (own != nullptr && (neutral == nullptr || ownSquared < neutralSquared)) {
        building = own;
    }
    const BuildingResourceSilo* silo = building != nullptr ? building->GetResourceSilo() : nullptr;
    if (silo == nullptr) {
        return false;
    }
    const Vector3d toVehicle = position - silo->GetPosition();
    const float radius = silo->GetRadius();
    if (!(SquaredLengthOf(toVehicle) < radius * radius)) {
        return false;
    }
    Matrix turn;
    turn.SetRotation(silo->GetOrientation().data());
    if (!(turn.GetRow(0).Dot(toVehicle) > 0.0f)) {
        return false;
    }
    guid = silo->GetGuid();
    return true;
}

void ClientVehicle::OnAntDeployState(int32_t state) {
    using namespace FILE_LOCAL;
    if (state == kUndeployed || state == kUndeploying) {
        SetHarvestEffect(false);
        SetUnloadEffect(false);
        return;
    }
    if (state != Vehicle::kDeployed) {
        return;
    }
    uint16_t silo = 0;
    const bool facing = FindFacingSilo(silo);
    if (facing) {
        if (KorvaneComm* comm = WorldSession()) {
            // The harvester itself uses the silo.
            UseItemMessage message;
            message.mUserGuid = GetGameObject()->GetGuid();
            message.mItemGuid = 0;
            message.mGuid3 = silo;
            message.mValue1 = 0;
            message.mValue2 = static_cast<uint32_t>(-1);
            message.mFlag = 0;
            comm->SendUseItem(message);
        }
    }
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        if (facing) {
            SetUnloadEffect(true);
        } else {
            SetHarvestEffect(true);
        }
    }
}

void ClientVehicle::UpdateLocalAntTransfer() {
    using namespace FILE_LOCAL;
    // What one frame moves between the harvester and the ground or a silo.
    constexpr float kTransferPerFrame = 1.5f;
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    if (mStateBits.Test(kHarvesting)) {
        const float maximum = vehicle->GetMaxResourceLevel();
        vehicle->SetResourceLevel(
            std::min(vehicle->GetResourceLevel() + kTransferPerFrame, maximum));
        if (vehicle->GetResourceLevel() >= maximum) {
            (void)SetDeployState(kUndeploying, true, true);
        }
        return;
    }
    uint16_t silo = 0;
    if (mStateBits.Test(kUnloading) && !FindFacingSilo(silo)) {
        (void)SetDeployState(kUndeploying, true, true);
    }
}

void ClientVehicle::ShowDeployedEffect(bool on) {
    // It stays while deployed: no end of its own.
    constexpr uint32_t kEndless = 2;
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    if (!on) {
        if (!mDeployedEffect.IsNull()) {
            (void)engine->TerminateEffect(mDeployedEffect);
            mDeployedEffect = E3DHandle();
        }
        return;
    }
    if (mVehicleProperties == nullptr ||
        !FILE_LOCAL::IsNamed(mVehicleProperties->deployEffectName) || !mDeployedEffect.IsNull()) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const Vector3d at = shared.GetPosition();
    const std::array<int32_t, 3> angles = shared.GetOrientation();
    mDeployedEffect = engine->CreateEffect(mVehicleProperties->deployEffectName, &at, angles.data(),
                                           E3DHandle(), 0, kEndless);
}
