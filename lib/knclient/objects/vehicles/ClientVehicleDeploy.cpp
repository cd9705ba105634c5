// Deploying: the driver's request with the checks that would make the
// server refuse it, and the presentation of each deploy state the server
// announces (sounds, weapon use, the parts' pose).
#include <cmath>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleDeployPart.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kUndeployed = 0;
constexpr int32_t kUndeploying = 1;
constexpr int32_t kDeploying = 2;
// A creation pad this near (m) means the vehicle stands in a bay.
constexpr float kPadDistance = 15.0f;
// Loads are told in tenths of the maximum.
constexpr int32_t kFullLoad = 10;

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
        const auto* silo = mDeploy.FindFacingSilo(siloGuid) && objects != nullptr
                               ? As<const BuildingResourceSilo>(objects->GetObject(siloGuid))
                               : nullptr;
        const int32_t load = vehicle->GetResourceStep();
        if ((inField && load >= kFullLoad) || (!inField && silo == nullptr) ||
            (silo != nullptr && (load == 0 || silo->GetResourceStep() >= kFullLoad))) {
            return;
        }
    }
    if (IsVehicleKind0() && state == kUndeployed && !mDeploy.HasClearSpawnTube()) {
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
        if (mDeploy.StandsInWater()) {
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

void ClientVehicle::OnDeployStateChanged(int32_t state, int32_t previous) {
    using namespace FILE_LOCAL;
    GameObject& shared = *GetGameObject();
    mDeploy.SetWeaponsUsableForDeployState();
    mDeploy.SetDeployRaytrace(state);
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
            mEffectsAndSounds.QueueDeploySound(mVehicleProperties->GetDeploySound());
            mDeploy.ShowDeployedEffect(false);
        } else if (state == kDeploying) {
            mEffectsAndSounds.QueueDeploySound(mVehicleProperties->GetUndeploySound());
        } else if (state == Vehicle::kDeployed) {
            mDeploy.ShowDeployedEffect(true);
        }
        // Playing alone, the router puts up its teleport pad deployed and
        // takes it down undeployed (a server does both itself).
        if (SessionFace* game = Session(); mKind == kVehicleRouter && game != nullptr &&
                                           game->TestStateBit(SessionFace::kBitOffline)) {
            GetVehicle()->UpdateTeleportation(state);
        }
    }
    if (mKind == kVehicleAnt) {
        mDeploy.OnAntDeployState(state);
    }
    mStateBits.Set(kRefreshPending);
}

void ClientVehicle::ShowChatLine(const char* key, const std::vector<std::string>& args) const {
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->chat->PrintChatLocalized(key, args);
    }
}
