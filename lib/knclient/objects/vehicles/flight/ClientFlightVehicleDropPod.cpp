// The aircraft's side of the drop pod (FlightDropPod runs the descent): what
// the ground under a falling pod is, and its world contacts, whose touch sets
// the pod down.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knclient/objects/vehicles/flight/ClientFlightVehicle.h"
#include "knclient/objects/vehicles/flight/DropPodSoundState.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"

namespace {
namespace FILE_LOCAL {
// What the ground under a falling pod is, and how it is traced: down to
// 10 m under the terrain, then 50 m further; the terrain's material kind.
constexpr int32_t kSurfaceGround = 0, kSurfaceObject = 1, kSurfaceSnow = 6;
constexpr float kTraceBelowGround = 10.0f, kTraceFurther = 50.0f;
constexpr uint32_t kPodTraceMask = 7;
constexpr int32_t kTerrainMaterialKind = 1;
}  // namespace FILE_LOCAL
}  // namespace

int32_t ClientFlightVehicle::GetPodLandingSurface() {
    using namespace FILE_LOCAL;
    const GameObject& shared = *GetGameObject();
    GameObjectManager* objects = shared.GetManager();
    MyThunk* world = objects != nullptr ? objects->GetEngine() : nullptr;
    // Nothing traced counts as something other than the ground below.
    if (world == nullptr) {
        return kSurfaceObject;
    }
    const Vector3d& at = shared.GetPosition();
    const Vector3d below(at.x, at.y, GetGroundHeight(at, true) - kTraceBelowGround);
    RayTraceHit hit;
    bool found = world->RayTrace(at, below, shared.GetGuid(), kPodTraceMask, nullptr, hit);
    if (!found) {
        hit = RayTraceHit();
        found = world->RayTrace(below, below - Vector3d(0.0f, 0.0f, kTraceFurther),
                                shared.GetGuid(), kPodTraceMask, nullptr, hit);
    }
    if (!found || hit.HasObject() || hit.surfaceKind != kTerrainMaterialKind) {
        return kSurfaceObject;
    }
    // On the terrain: its material at the pod's place.
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    if (!surfaces.IsLoaded()) {
        return kSurfaceGround;
    }
    const Vector3d place(std::round(at.x), std::round(at.y), at.z);
    return surfaces.GetSurfaceKind(place) == SurfaceFactory::kKindSnow ? kSurfaceSnow
                                                                       : kSurfaceGround;
}


void ClientFlightVehicle::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                         const Vector3d& velocity1, const Vector3d& velocity2,
                                         const Vector3d& normal, const Vector3d& position,
                                         int32_t user) {
    const int32_t status = GetFlightStateCode();
    // Setting down, or resting on ground its skids may not touch, the
    // aircraft takes no blow from the ground: the contact counts as one,
    // its impulse does not.
    if (status == kLanding || (status == kLanded && mFlightFlags.Test(kBadGround))) {
        ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2,
                                         normal, position, user);
        mVehicleFlags.Clear(kNoWorldContact);
        mWorldContactInStep = true;
    } else {
        ClientVehicle::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                      position, user);
    }
    if (status == kPodFalling && IsDropPod()) {
        mDropPodFlight.OnDropPodTouchdown();
    }
    // What the pilot flies into: the flight step's bump damping takes the
    // thrust into it away.
    if (status == kFlying && IsControlledLocally()) {
        mCollisionNormals.push_back(-normal);
    }
}

