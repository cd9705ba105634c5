// The harvester before its silo: the silo it faces, what it does as it
// settles into a deploy state, its load moved while playing alone, and its
// harvest and unload effects.
#include <algorithm>
#include <limits>
#include <vector>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleDeploy.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

// Both this state and kUndeploying count as no longer deployed, so reaching either one ends the
// harvest and unload effects.
constexpr int32_t kUndeployed = 0;
constexpr int32_t kUndeploying = 1;
// The neutral empire's buildings serve every harvester.
constexpr int32_t kNeutralEmpire = 3;

// Squared lengths are enough for comparing distances and save a square root, but whatever they are
// compared with must be squared too.
float SquaredLengthOf(const Vector3d& v) {
    return v.Dot(v);
}

// The nearest building of the empire to the point; its squared distance out.
const Building* NearestBuildingOf(const GameObjectManager& objects, const Vector3d& point,
                                  int32_t empire, float& squared) {
    std::vector<GameObject*> buildings;
    objects.GetObjectsOfType(ObjectClassId::Building, buildings);
    const Building* nearest = nullptr;
    // When no building of the empire is found this largest value stays and null is returned, so
    // callers have to test the pointer before trusting the distance.
    squared = std::numeric_limits<float>::max();
    for (const GameObject* object : buildings) {
        const auto* building = As<const Building>(object);
        if (building == nullptr || building->GetEmpire() != empire) {
            continue;
        }
        const float d = SquaredLengthOf(building->GetPosition() - point);
        // The strict comparison keeps the earlier building in the list when two are equally far.
        if (d < squared) {
            squared = d;
            nearest = building;
        }
    }
    return nearest;
}

}  // namespace FILE_LOCAL
}  // namespace

// Writes guid only when it returns true. The test depends on where the vehicle stands relative to
// the silo; the vehicle's own heading plays no part.
bool VehicleDeploy::FindFacingSilo(uint16_t& guid) const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *mVehicle.GetGameObject();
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
    // With both found, squared distances of 99 (own) and 100 (neutral) pick the own building,
    // while 100 and 100 pick the neutral one.
    if (own != nullptr && (neutral == nullptr || ownSquared < neutralSquared)) {
        building = own;
    }
    // Only the single nearest building is asked for its silo. If it has none the search fails,
    // even when a building farther away has one.
    const BuildingResourceSilo* silo = building != nullptr ? building->GetResourceSilo() : nullptr;
    if (silo == nullptr) {
        return false;
    }
    const Vector3d toVehicle = position - silo->GetPosition();
    const float radius = silo->GetRadius();
    // The vehicle has to be strictly inside the radius: with a radius of 10, a distance of 9
    // passes (81 < 100) and exactly 10 does not. Written as a negated "less than", the test also
    // turns away a NaN distance.
    if (!(SquaredLengthOf(toVehicle) < radius * radius)) {
        return false;
    }
    Matrix turn;
    turn.SetRotation(silo->GetOrientation().data());
    // A positive dot product means the vehicle is on the side of the silo that row 0 of its
    // rotation points to. Standing exactly abreast gives 0 and is refused.
    if (!(turn.GetRow(0).Dot(toVehicle) > 0.0f)) {
        return false;
    }
    guid = silo->GetGuid();
    return true;
}

void VehicleDeploy::OnAntDeployState(int32_t state) {
    using namespace FILE_LOCAL;
    // Both effects are switched off without asking which one ran, because SetResourceEffect
    // ignores a request that matches the current bit. Only the effect that was running fades out
    // and queues its end sound.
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
        // The use request depends only on a silo and a session being there, not on the offline bit
        // tested further down.
        if (KorvaneComm* comm = mVehicle.WorldSession()) {
            // The harvester itself uses the silo.
            UseItemMessage message;
            message.mUserGuid = mVehicle.GetGameObject()->GetGuid();
            message.mItemGuid = 0;
            message.mGuid3 = silo;
            message.mValue1 = 0;
            message.mValue2 = static_cast<uint32_t>(-1);
            message.mFlag = 0;
            comm->SendUseItem(message);
        }
    }
    SessionFace* game = mVehicle.Session();
    // Effects are started here only with the offline bit set. The choice also steers
    // UpdateLocalAntTransfer, which reads the kHarvesting and kUnloading bits these calls set.
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        if (facing) {
            SetUnloadEffect(true);
        } else {
            SetHarvestEffect(true);
        }
    }
}

void VehicleDeploy::UpdateLocalAntTransfer() {
    using namespace FILE_LOCAL;
    // What one frame moves between the harvester and the ground or a silo.
    constexpr float kTransferPerFrame = 1.5f;
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    // Harvesting is handled first and returns, so the unload check below is not reached while this
    // bit is set.
    if (mVehicle.mStateBits.Test(ClientVehicle::kHarvesting)) {
        const float maximum = vehicle->GetMaxResourceLevel();
        vehicle->SetResourceLevel(
            std::min(vehicle->GetResourceLevel() + kTransferPerFrame, maximum));
        // The level is clamped to the maximum before this test, so a full load is met exactly:
        // from 99 of 100 the step gives 100, not 100.5, and the harvester starts to undeploy in
        // the same call.
        if (vehicle->GetResourceLevel() >= maximum) {
            (void)mVehicle.SetDeployState(kUndeploying, true, true);
        }
        return;
    }
    uint16_t silo = 0;
    if (mVehicle.mStateBits.Test(ClientVehicle::kUnloading) && !FindFacingSilo(silo)) {
        (void)mVehicle.SetDeployState(kUndeploying, true, true);
    }
}

void VehicleDeploy::SetHarvestEffect(bool on) {
    SetResourceEffect(on, ClientVehicle::kHarvesting, "harvest", "harvest_begin", "harvest_end");
}

void VehicleDeploy::SetUnloadEffect(bool on) {
    SetResourceEffect(on, ClientVehicle::kUnloading, "unload", "unload_begin", "unload_end");
}

// The state bit makes repeated calls harmless, as a request for the current state returns at once.
// With a null effect package 0 the bit stays as it was too, so no transfer state begins either.
void VehicleDeploy::SetResourceEffect(bool on, uint32_t bit, const char* effect, const char* begin,
                                      const char* end) {
    if (mVehicle.GetEffectPackage(0).IsNull() || on == mVehicle.mStateBits.Test(bit)) {
        return;
    }
    const StringRef key = InternName(effect);
    if (on) {
        (void)mVehicle.FadeInEffectKey(key, 2.0f);
        mVehicle.mStateBits.Set(bit);
    } else {
        (void)mVehicle.FadeOutEffectKey(key, 1.0f);
        mVehicle.mStateBits.Clear(bit);
    }
    if (mVehicle.mVehicleProperties != nullptr) {
        mVehicle.mEffectsAndSounds.QueueDeploySound(
            mVehicle.mVehicleProperties->GetSoundEntry(InternName(on ? begin : end)));
    }
}
