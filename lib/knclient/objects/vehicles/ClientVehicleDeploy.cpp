// Deploying: the driver's request with the checks that would make the
// server refuse it, and the presentation of each deploy state the server
// announces (sounds, weapon use, the parts' pose).
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kUndeployed = 0;
constexpr int32_t kUndeploying = 1;
constexpr int32_t kDeploying = 2;
// A creation pad this near (m) means the vehicle stands in a bay.
constexpr float kPadDistance = 15.0f;
// The spawn tube's exit: traced from 2 m up along its turned x axis for 4 m.
constexpr float kTubeRise = 2.0f;
constexpr float kTubeReach = 4.0f;
constexpr int32_t kQuarterTurn = 4096;
constexpr int32_t kTurn = 16384;
constexpr uint32_t kTubeTraceMask = 3;
// The ground below a vehicle by the water: from 1 m above to 4 m below.
constexpr float kGroundAbove = 1.0f;
constexpr float kGroundBelow = 4.0f;
constexpr uint32_t kGroundTraceMask = 11;
// Surface kinds that are water.
constexpr int32_t kWaterSurfaceA = 20;
constexpr int32_t kWaterSurfaceB = 39;
// Loads are told in tenths of the maximum.
constexpr int32_t kFullLoad = 10;

bool Traced(engine3d::Engine3d* engine, const Vector3d& from, const Vector3d& to, uint16_t ignore,
            uint32_t mask, int32_t* surface) {
    const engine3d::RayTraceTask* task =
        engine != nullptr ? engine->RayTrace(from, to, static_cast<int32_t>(ignore), mask, nullptr)
                          : nullptr;
    if (task == nullptr || task->hit == 0) {
        return false;
    }
    if (surface != nullptr) {
        *surface = task->material != nullptr ? task->material->GetKind() : 0;
    }
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::RequestDeploy(int32_t useCode) {
    using namespace FILE_LOCAL;
    Vehicle* vehicle = GetVehicle();
    SessionFace* game = Session();
    if (vehicle == nullptr) {
        return;
    }
    GameObject& shared = *GetGameObject();
    const Vector3d position = shared.GetPosition();
    const GameObject* container = shared.GetParent();
    // A ball on the scoop, or the vehicle itself carried as cargo.
    if (vehicle->GetCarriedObject() != nullptr ||
        (container != nullptr && container->IsKindOf(ObjectClassId::Vehicle))) {
        ShowCenterMessage("@OnScoopCannotDeploy");
        return;
    }
    if ((mAuxFlags & kAuxTerrainChecks) == 0) {
        ShowCenterMessage("@nodeploy_unknownterrain");
        return;
    }
    GameObjectManager* objects = shared.GetManager();
    const GameObject* pad =
        objects != nullptr ? objects->FindNearestObject(position, ObjectClassId::VehicleCreationPad)
                           : nullptr;
    if (pad != nullptr && (pad->GetPosition() - position).Length() < kPadDistance) {
        ShowChatLine("@nodeploy_vehiclepad");
        return;
    }
    if (!IsOutside()) {
        ShowChatLine("@nodeploy_notoutside");
        return;
    }
    const int32_t state = vehicle->GetDeployState();
    // A harvester deploys only where it has something to do: gathering in a
    // warp gate's field with room left, or unloading before a silo that has
    // room, with a load to give.
    if (mKind == kVehicleAnt && state == kUndeployed) {
        const auto* gate =
            objects != nullptr
                ? As<const Warpgate>(objects->FindNearestObject(position, ObjectClassId::Warpgate))
                : nullptr;
        const bool inField = gate != nullptr && gate->IsInBarrier(position, 0.0f, false);
        uint16_t siloGuid = 0;
        const auto* silo = FindFacingSilo(siloGuid) && objects != nullptr
                               ? As<const BuildingResourceSilo>(objects->GetObject(siloGuid))
                               : nullptr;
        const int32_t load = vehicle->GetResourceStep();
        if ((inField && load >= kFullLoad) || (!inField && silo == nullptr) ||
            (silo != nullptr && (load == 0 || silo->GetResourceStep() >= kFullLoad))) {
            return;
        }
    }
    if (IsVehicleKind0() && state == kUndeployed && !HasClearSpawnTube()) {
        ShowCenterMessage("@SpawnTubesBlocked");
        return;
    }
    // Only a type with moving parts deploys from the client.
    if (!mMovingParts.HasDeployRecords() || state == kUndeploying || state == kDeploying) {
        return;
    }
    if (state == kUndeployed) {
        if (std::fabs(GetSpeed()) > kDeploySpeed) {
            ShowCenterMessage("@TooFastToDeploy");
            return;
        }
        if (StandsInWater()) {
            ShowChatLine("@nodeploy_water");
            return;
        }
    }
    mVehicleFlags.Clear(kCruiseMode);
    const int32_t wanted = state == kUndeployed ? kDeploying : kUndeploying;
    // The driver looks where the folding vehicle will leave him.
    if (wanted == kUndeploying) {
        TurnDriverViewForUndeploy();
    }
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        (void)SetDeployState(wanted, false, true);
        return;
    }
    const GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    KorvaneComm* comm = WorldSession();
    if (player == nullptr || comm == nullptr) {
        return;
    }
    const float at[3] = {position.x, position.y, position.z};
    comm->SendDeployRequest(player->GetGuid(), shared.GetGuid(), static_cast<uint32_t>(wanted),
                            static_cast<uint32_t>(useCode), at, 0);
}

bool ClientVehicle::HasClearSpawnTube() const {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = GetVehicle();
    const GameObject& shared = *GetGameObject();
    Matrix own;
    own.SetRotation(shared.GetOrientation().data());
    const Vector3d axis = own.GetRow(0);
    bool anyTube = false;
    for (const GameObject* tube : vehicle->GetEquipmentObjects()) {
        if (tube == nullptr || !tube->IsKindOf(ObjectClassId::SpawnTube)) {
            continue;
        }
        anyTube = true;
        const Vector3d toTube = tube->GetPosition() - shared.GetPosition();
        // Turned a quarter toward the outside of the vehicle.
        const bool left = axis.x * toTube.y - axis.y * toTube.x > 0.0f;
        std::array<int32_t, 3> angles = tube->GetOrientation();
        angles[2] = ((angles[2] + (left ? kQuarterTurn : -kQuarterTurn)) % kTurn + kTurn) % kTurn;
        Matrix turned;
        turned.SetRotation(angles.data());
        const Vector3d from = tube->GetPosition() + turned.GetRow(2) * kTubeRise;
        const Vector3d to = from + turned.GetRow(0) * kTubeReach;
        if (!Traced(Engine(), from, to, shared.GetGuid(), kTubeTraceMask, nullptr)) {
            return true;
        }
    }
    // An ams without tubes has nothing to block.
    return !anyTube;
}

bool ClientVehicle::StandsInWater() const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    const Vector3d position = shared.GetPosition();
    float level = 0.0f;
    bool second = false;
    if (!WaterMap::Get().GetWaterLevel(position, level, second)) {
        return false;
    }
    if (position.z <= level) {
        return true;
    }
    // Above the water line: only solid ground close below will do.
    int32_t surface = 0;
    const Vector3d from = position + Vector3d(0.0f, 0.0f, kGroundAbove);
    const Vector3d to = position - Vector3d(0.0f, 0.0f, kGroundBelow);
    if (!Traced(Engine(), from, to, shared.GetGuid(), kGroundTraceMask, &surface)) {
        return true;
    }
    return surface == kWaterSurfaceA || surface == kWaterSurfaceB;
}

void ClientVehicle::OnDeployStateChanged(int32_t state, int32_t previous) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    SetWeaponsUsableForDeployState();
    SetDeployRaytrace(state);
    // The flail and the switchblade stand fixed in every state but 0; their
    // moving parts' names are known folded up or deployed, and deployed
    // their turrets give way to what they touch.  (The spawn vehicle's names
    // come with its fixed body.)
    if (mKind == kVehicleFlail || mKind == kVehicleSwitchblade) {
        mVehicleFlags.Set(kPhysicsFrozen, state != kUndeployed);
        if (state == kUndeploying || state == Vehicle::kDeployed) {
            mMovingParts.CollectMovingPartNames();
        } else {
            mMovingParts.ClearMovingPartNames();
        }
        mTurretPush.RefreshTurretParts(state);
    }
    // A vehicle announced while not yet active, already on its way to
    // deployed, is shown deployed at once: unseen until it is active, when
    // its deployed physics is made and its parts stand on their targets.
    if (!shared.TestFlag(GameObject::kFlagActive) && previous == kUndeployed &&
        state == kDeploying) {
        mVehicleFlags.Set(kDeployedPhysicsPending);
        SetOpacity(0.0f);
        state = Vehicle::kDeployed;
        previous = Vehicle::kDeployed;
    }
    // Settled: the spawn vehicle's field comes and goes, the router's glow.
    if (state == Vehicle::kDeployed || state == kUndeployed) {
        SetAmsVisibilitySphere(state == Vehicle::kDeployed);
        if (mKind == kVehicleRouter) {
            SetRouterActiveEffect(state == Vehicle::kDeployed, 3);
        }
    }
    if (mVehicleProperties != nullptr &&
        mVehicleProperties->TestVehicleFlag(
            ClientVehicleProperties::kExpansionHasRotatingDoohickey)) {
        mStateBits.Set(kDeployedPose, state == Vehicle::kDeployed);
    }
    if (state != previous && shared.TestFlag(GameObject::kFlagActive) &&
        mVehicleProperties != nullptr) {
        // As the data has it: undeploying plays "deploy", deploying "undeploy".
        if (state == kUndeploying) {
            QueueDeploySound(mVehicleProperties->GetDeploySound());
            ShowDeployedEffect(false);
        } else if (state == kDeploying) {
            QueueDeploySound(mVehicleProperties->GetUndeploySound());
        } else if (state == Vehicle::kDeployed) {
            ShowDeployedEffect(true);
        }
        // Playing alone, the router puts up its teleport pad deployed and
        // takes it down undeployed (a server does both itself).
        if (SessionFace* game = Session(); mKind == kVehicleRouter && game != nullptr &&
                                           game->TestStateBit(SessionFace::kBitOffline)) {
            GetVehicle()->UpdateTeleportation(state);
        }
    }
    if (mKind == kVehicleAnt) {
        OnAntDeployState(state);
    }
    mStateBits.Set(kRefreshPending);
}

void ClientVehicle::SetHarvestEffect(bool on) {
    SetResourceEffect(on, kHarvesting, "harvest", "harvest_begin", "harvest_end");
}

void ClientVehicle::SetUnloadEffect(bool on) {
    SetResourceEffect(on, kUnloading, "unload", "unload_begin", "unload_end");
}

void ClientVehicle::SetResourceEffect(bool on, uint32_t bit, const char* effect, const char* begin,
                                      const char* end) {
    if (GetEffectPackage(0).IsNull() || on == mStateBits.Test(bit)) {
        return;
    }
    const StringRef key = InternName(effect);
    if (on) {
        (void)FadeInEffectKey(key, 2.0f);
        mStateBits.Set(bit);
    } else {
        (void)FadeOutEffectKey(key, 1.0f);
        mStateBits.Clear(bit);
    }
    if (mVehicleProperties != nullptr) {
        QueueDeploySound(mVehicleProperties->GetSoundEntry(InternName(on ? begin : end)));
    }
}

void ClientVehicle::QueueDeploySound(const SoundEntry& entry) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    (void)queue->QueueSoundRequest(entry.name, 1, GetGameObject()->GetPosition(), entry.second,
                                   entry.first, 0);
}

void ClientVehicle::SetWeaponsUsableForDeployState() {
    Vehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    const int32_t state = vehicle->GetDeployState();
    bool usable = state == Vehicle::kDeployed;
    if (state == FILE_LOCAL::kUndeployed) {
        usable = mVehicleProperties != nullptr &&
                 mVehicleProperties->TestVehicleFlag(
                     ClientVehicleProperties::kCanUseWeaponsWhenUndeployed);
    }
    for (size_t i = 0; i < vehicle->GetWeaponMountSlotCount(); ++i) {
        const VehicleWeaponMountPoint* mount =
            vehicle->GetWeaponMountPoint(static_cast<int32_t>(i));
        auto* weapon = mount != nullptr ? As<Weapon>(mount->GetWeapon()) : nullptr;
        if (weapon != nullptr) {
            weapon->SetEnabled(usable, true);
        }
    }
}

void ClientVehicle::ShowChatLine(const char* key, const std::vector<std::string>& args) const {
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->chat->PrintChatLocalized(key, args);
    }
}
