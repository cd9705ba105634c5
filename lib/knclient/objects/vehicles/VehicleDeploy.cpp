// What deploying asks and shows around the request and the state change:
// the spawn tubes' and the water's checks, the weapons usable in the state,
// the extra meshes that stop shots only while folded up, the refusal to
// drive deployed, and the deployed effect.
#include <array>
#include <string>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/Material.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleDeploy.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kUndeployed = 0;
// The spawn tube's exit: traced from 2 m up along its turned x axis for 4 m.
constexpr float kTubeRise = 2.0f;
constexpr float kTubeReach = 4.0f;
// Angles are whole numbers with 16384 to the full turn, so 4096 is 90 degrees.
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

// Answers whether the ray hit something, leaving out the object with the ignore guid. Without an
// engine it answers false, which the callers read differently: a spawn tube then counts as clear,
// while a vehicle just above the water line counts as standing in water.
bool Traced(engine3d::Engine3d* engine, const Vector3d& from, const Vector3d& to, uint16_t ignore,
            uint32_t mask, int32_t* surface) {
    const engine3d::RayTraceTask* task =
        engine != nullptr ? engine->RayTrace(from, to, static_cast<int32_t>(ignore), mask, nullptr)
                          : nullptr;
    if (task == nullptr || task->hit == 0) {
        return false;
    }
    // Written only on a hit, so the caller's value survives a miss. A hit without a material
    // reports kind 0.
    if (surface != nullptr) {
        *surface = task->material != nullptr ? task->material->GetKind() : 0;
    }
    return true;
}

bool IsNamed(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

// One clear tube is enough, so the loop stops at the first ray that hits nothing. The vehicle
// pointer is used untested and must not be null.
bool VehicleDeploy::HasClearSpawnTube() const {
    using namespace FILE_LOCAL;
    const Vehicle* vehicle = mVehicle.GetVehicle();
    const GameObject& shared = *mVehicle.GetGameObject();
    Matrix own;
    own.SetRotation(shared.GetOrientation().data());
    // The vehicle's own x axis, against which each tube's side is judged.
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
        // The sign of the cross product picks the side: with the axis at (1, 0) and a tube at (0,
        // 3) it is 3, so a quarter turn is added. The double modulo keeps the result within 0 to
        // 16383, since % keeps the sign of a negative number: 14000 + 4096 wraps to 1712, and 1000
        // - 4096 = -3096 becomes 13288.
        angles[2] = ((angles[2] + (left ? kQuarterTurn : -kQuarterTurn)) % kTurn + kTurn) % kTurn;
        Matrix turned;
        turned.SetRotation(angles.data());
        // Both offsets use the turned axes, so a tilted vehicle tilts the trace with it.
        const Vector3d from = tube->GetPosition() + turned.GetRow(2) * kTubeRise;
        const Vector3d to = from + turned.GetRow(0) * kTubeReach;
        if (!Traced(mVehicle.Engine(), from, to, shared.GetGuid(), kTubeTraceMask, nullptr)) {
            return true;
        }
    }
    // An ams without tubes has nothing to block.
    return !anyTube;
}

// The tests run from cheap to costly: no water level here means dry at once, at or below the level
// means wet at once, and only a vehicle above the level needs a ray.
bool VehicleDeploy::StandsInWater() const {
    using namespace FILE_LOCAL;
    const GameObject& shared = *mVehicle.GetGameObject();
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
    // No hit means the ground is too far down. With the level at 10 and the vehicle at 12, the ray
    // runs from 13 to 8: ground at 9 is found, ground at 7 is missed and counts as water.
    if (!Traced(mVehicle.Engine(), from, to, shared.GetGuid(), kGroundTraceMask, &surface)) {
        return true;
    }
    return surface == kWaterSurfaceA || surface == kWaterSurfaceB;
}

// Any state other than deployed or undeployed leaves the weapons off, so they cannot be used while
// the vehicle is changing over. Missing properties also mean off when undeployed.
void VehicleDeploy::SetWeaponsUsableForDeployState() {
    Vehicle* vehicle = mVehicle.GetVehicle();
    if (vehicle == nullptr) {
        return;
    }
    const int32_t state = vehicle->GetDeployState();
    bool usable = state == Vehicle::kDeployed;
    if (state == FILE_LOCAL::kUndeployed) {
        usable = mVehicle.mVehicleProperties != nullptr &&
                 mVehicle.mVehicleProperties->TestVehicleFlag(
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

// Takes the state as an argument instead of reading it from the vehicle, so the caller must pass
// the one that is to apply.
void VehicleDeploy::SetDeployRaytrace(int32_t state) {
    engine3d::Engine3d* engine = mVehicle.Engine();
    const ClientVehicleProperties* record = mVehicle.mVehicleProperties;
    if (engine == nullptr || record == nullptr || record->attachSequenceMeshNames.empty() ||
        mVehicle.GetGameObject()->IsDestroyed()) {
        return;
    }
    const bool traced = state == 0 || state == 1;
    for (const engine3d::E3DHandle& extra : mVehicle.mMeshes.GetExtraSequences()) {
        // A low-detail form's name holds its full form's.
        if (!extra.IsLive()) {
            continue;
        }
        const StringRef name =
            static_cast<engine3d::MeshSequence*>(extra.record->object)->GetName();
        if (name.IsNull()) {
            continue;
        }
        const std::string text = name.c_str();
        // Meshes that match no substring keep the ray-trace status they had. One match settles a
        // mesh, hence the break.
        for (const StringRef& part : record->raytraceSubstrings) {
            if (!part.IsNull() && text.find(part.c_str()) != std::string::npos) {
                engine->SetRaytraceStatus(extra, traced);
                break;
            }
        }
    }
}

bool VehicleDeploy::CheckDeployedMove() {
    const Vehicle* vehicle = mVehicle.GetVehicle();
    // Any state but 0 blocks the drive, so the vehicle is also held while it folds or unfolds.
    // Types without deploy records may always move.
    if (mVehicle.mVehicleProperties != nullptr && !mVehicle.mVehicleProperties->deploys.empty() &&
        vehicle != nullptr && vehicle->GetDeployState() != 0) {
        mVehicle.ShowCenterMessage("@AMSDeployedCannotMove");
        return false;
    }
    return true;
}

// May be called repeatedly with the same value: the stored handle tells whether the effect is
// already running, so a second call neither starts another nor ends one twice.
void VehicleDeploy::ShowDeployedEffect(bool on) {
    // It stays while deployed: no end of its own.
    constexpr uint32_t kEndless = 2;
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (engine == nullptr) {
        return;
    }
    if (!on) {
        if (!mDeployedEffect.IsNull()) {
            (void)engine->TerminateEffect(mDeployedEffect);
            // The handle must be cleared here, or the next deployment would take the effect for
            // still running and show none.
            mDeployedEffect = engine3d::E3DHandle();
        }
        return;
    }
    if (mVehicle.mVehicleProperties == nullptr ||
        !FILE_LOCAL::IsNamed(mVehicle.mVehicleProperties->deployEffectName) ||
        !mDeployedEffect.IsNull()) {
        return;
    }
    const GameObject& shared = *mVehicle.GetGameObject();
    const Vector3d at = shared.GetPosition();
    const std::array<int32_t, 3> angles = shared.GetOrientation();
    // Position and angles are read once, at the start. The handle is kept because it is the only
    // way to end the effect later.
    mDeployedEffect = engine->CreateEffect(mVehicle.mVehicleProperties->deployEffectName, &at,
                                           angles.data(), engine3d::E3DHandle(), 0, kEndless);
}
