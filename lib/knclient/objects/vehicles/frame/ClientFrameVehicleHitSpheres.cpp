// What the world's ray traces meet of a battle frame. Its sphere pack asks
// the frame: a trace that asks for the shields of the frame's empire stops
// at the shield sphere while the shield is on (one impact sound a frame, an
// impact effect where it was struck); every other trace, and one that
// starts inside the shield, meets the hit spheres tied to the bones of the
// frame, of its child meshes and of its occupants. A frame whose type names
// no hit spheres is hit as any object is.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/BoundingSphere.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"

namespace {
namespace FILE_LOCAL {

bool Named(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientFrameVehicle::GetHitSphereCentre(const HitSphere& sphere, E3DHandle mesh,
                                            Vector3d& centre) const {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || mesh.IsNull()) {
        return false;
    }
    // The bone by its name in this mesh: the list's index was looked up in
    // the type's model, which need not be the mesh the frame shows.
    int32_t bone = sphere.boneIndex;
    if (FILE_LOCAL::Named(sphere.boneName)) {
        if (!engine->HasBone(mesh, sphere.boneName)) {
            return false;
        }
        bone = engine->GetBoneIndex(mesh, sphere.boneName);
    }
    int32_t angles[3] = {0, 0, 0};
    Vector3d position;
    if (bone < 0 || !engine->GetBoneRot(mesh, bone, angles) ||
        !engine->GetBonePos(mesh, bone, position)) {
        return false;
    }
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    centre = rotation.RotateVector(sphere.offset) + position;
    return true;
}

bool ClientFrameVehicle::RayTrace(engine3d::RayTraceTask& request, const Vector3d& start,
                                  const Vector3d& direction, float length, uint32_t /*valueA*/,
                                  uint32_t /*valueB*/, bool& bareSphere) {
    return mSpheres.OnSpherePackRayHit(request, start, direction, length, bareSphere);
}

void ClientFrameVehicle::SetSpherePack(E3DHandle pack) {
    engine3d::Engine3d* engine = Engine();
    const E3DHandle old = GetSpherePack();
    if (engine != nullptr && !old.IsNull()) {
        (void)engine->SetSpherePackRaytraceCallback(old, nullptr);
    }
    ClientVehicle::SetSpherePack(pack);
    if (engine != nullptr && !pack.IsNull()) {
        (void)engine->SetSpherePackRaytraceCallback(pack, this);
    }
}
