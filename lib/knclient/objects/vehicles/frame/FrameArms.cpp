// The arm weapons of the player's seat turned toward what the pilot's sight
// line meets.
#include "knclient/objects/vehicles/frame/FrameArms.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/properties/ClientVehicleWeaponMountPointProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kArmAngleMask = 16383;
// A full turn is 16384 units, one more than the mask, and 16384 / (2 * pi) gives this factor. The
// two constants must change together.
constexpr double kUnitsPerRadian = 2607.5945;
// Nothing nearer than this is aimed at (m).
constexpr float kNearestAim = 5.0f;

// A pivot bone found in the weapon's own mesh rather than the frame's.
constexpr int32_t kPivotInWeaponMesh = ClientFrameVehicle::kBoneInWeaponMesh;

// Rounds to the nearest unit and wraps into 0 to 16383. A quarter turn gives 4096, and minus a
// quarter turn gives -4096, which the mask turns into 12288.
int32_t ToUnits(double radians) {
    return static_cast<int32_t>(std::lround(radians * kUnitsPerRadian)) & kArmAngleMask;
}

// Null when the mount is empty, holds something other than a weapon, or the weapon has no client
// object of the weapon kind.
ClientWeapon* ArmOf(const VehicleWeaponMountPoint& mount) {
    auto* weapon = As<Weapon>(mount.GetWeapon());
    return weapon != nullptr ? As<ClientWeapon>(ClientGameObject::Of(weapon)) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

FrameArms::FrameArms(ClientFrameVehicle& frame) : mFrame(frame) {}

// Only the first entry of each list is used. The bone is looked up in the weapon's mesh if the
// first mesh entry says so, and otherwise, also with an empty mesh list, in the frame's. A bone
// that cannot be found falls through to the weapon's position, as if there were none.
Vector3d FrameArms::GetArmPivot(const std::vector<int32_t>& bones,
                                const std::vector<int32_t>& meshes, const ClientWeapon& arm) const {
    engine3d::Engine3d* engine = mFrame.Engine();
    if (engine != nullptr && !bones.empty()) {
        const bool inWeapon = !meshes.empty() && meshes[0] == FILE_LOCAL::kPivotInWeaponMesh;
        const E3DHandle mesh = inWeapon ? arm.GetMeshSequence(0) : mFrame.GetMeshSequence(0);
        Vector3d position;
        if (!mesh.IsNull() && engine->GetBonePos(mesh, bones[0], position)) {
            return position;
        }
    }
    // A mount without turning bones turns about the weapon itself.
    const GameObject* weapon = arm.GetGameObject();
    return weapon != nullptr ? weapon->GetPosition() : mFrame.GetGameObject()->GetPosition();
}

// Finds the point the occupant's sight line meets, hands it to the weapon as its tracked point,
// then works out the yaw and pitch that bring the muzzle onto it and leaves them in the client
// mount's target angles. It reads the frame's stored eye position and orientation, so those must
// be up to date before the call.
void FrameArms::AimArmWeapon(const VehicleWeaponMountPoint& mount,
                             ClientVehicleWeaponMountPoint& client, const Avatar& occupant) {
    using namespace FILE_LOCAL;
    ClientWeapon* arm = ArmOf(mount);
    const VehicleWeaponMountPointProperties* properties = mount.GetProperties();
    if (arm == nullptr || properties == nullptr) {
        return;
    }
    const bool independent =
        properties->TestMountFlag(VehicleWeaponMountPointProperties::kIsIndependentTurret);
    const std::array<int32_t, 3>& view = occupant.GetViewOrientation();
    // The occupant's view is kept relative to the frame's eye, so the two are added axis by axis
    // to get the sight line in the world.
    const std::array<int32_t, 3> sight = {view[0] + mFrame.mEyeOrientation[0],
                                          view[1] + mFrame.mEyeOrientation[1],
                                          view[2] + mFrame.mEyeOrientation[2]};
    Matrix turn;
    turn.SetRotation(sight.data());
    const Vector3d& eye = mFrame.mEyePosition;
    const Vector3d ahead = turn.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    // If the trace meets nothing, the aim stays at the weapon's full range along the sight line,
    // and the object id stays 0.
    Vector3d target = eye + ahead * arm->GetMaxRange();
    uint32_t object = 0;
    RayTraceHit hit;
    if (mFrame.TraceSight(eye, target, hit)) {
        const Vector3d d = hit.hitPosition - eye;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        // Squares are compared, so the root is taken only for near hits. A hit 2 m away (4 < 25)
        // is moved out along its own direction to 5 m; the arms sit away from the eye, and a
        // closer point would swing them sharply inwards.
        if (squared < kNearestAim * kNearestAim) {
            // A hit at the eye itself has no direction of its own: the sight
            // line's is taken.
            const float length = std::sqrt(squared);
            target = eye + (length > 0.0f ? d * (1.0f / length) : ahead) * kNearestAim;
        } else {
            target = hit.hitPosition;
        }
        if (hit.HasObject()) {
            object = hit.objectId;
        }
    }
    arm->SetTrackedPoint(target, object, 0);

    // The muzzle's place on the weapon, turned as the weapon is carried.
    Vector3d muzzle;
    engine3d::Engine3d* engine = mFrame.Engine();
    const E3DHandle weaponMesh = arm->GetMeshSequence(0);
    if (engine != nullptr && !weaponMesh.IsNull() &&
        engine->GetSkeletonBonePos(weaponMesh, arm->GetMuzzleBone(), muzzle)) {
        // An independent turret's muzzle is turned by the occupant's view, any other by the
        // frame's own orientation.
        Matrix carried;
        carried.SetRotation(independent ? view.data()
                                        : mFrame.GetGameObject()->GetOrientation().data());
        muzzle = carried.RotateVector(muzzle);
    } else {
        // Without a muzzle bone the offset is zero and the angles are taken from the pivots alone;
        // the reset discards anything the failed lookup may have written.
        muzzle = Vector3d();
    }
    // Yaw and pitch may turn about different bones, so each gets its own pivot, shifted by the
    // muzzle so that the line starts near where the shot leaves.
    const Vector3d yawPivot = GetArmPivot(client.yawBones, client.yawStates, *arm) + muzzle;
    const Vector3d pitchPivot = GetArmPivot(client.pitchBones, client.pitchStates, *arm) + muzzle;
    const int32_t yaw = ToUnits(std::atan2(static_cast<double>(target.y - yawPivot.y),
                                           static_cast<double>(target.x - yawPivot.x)));
    // The level distance is never negative, which keeps the pitch within a quarter turn up or
    // down.
    const double across = std::hypot(static_cast<double>(target.x - pitchPivot.x),
                                     static_cast<double>(target.y - pitchPivot.y));
    // Positive pitch points down: a target 10 m out and 10 m below the pivot gives 2048, one 10 m
    // above it gives 14336 after wrapping.
    const int32_t pitch = ToUnits(std::atan2(static_cast<double>(pitchPivot.z - target.z), across));
    if (independent) {
        client.targetAngles = {0, pitch, yaw};
    } else {
        // Other mounts get angles relative to the eye orientation. Only the yaw is wrapped again:
        // 100 - 300 = -200 becomes 16184. Roll and pitch can come out negative.
        client.targetAngles = {-mFrame.mEyeOrientation[0], pitch - mFrame.mEyeOrientation[1],
                               (yaw - mFrame.mEyeOrientation[2]) & kArmAngleMask};
    }
}
