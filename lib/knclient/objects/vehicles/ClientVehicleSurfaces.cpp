// The kit step's start and end for a vehicle: the ground it stood on is
// judged at the end (VehicleSurfaces keeps it), and the surface class of a
// contact's material.
#include <strings.h>

#include <array>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/materials/Material.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The engine's material kinds the contact surfaces tell apart.
constexpr int32_t kMaterialTerrain = 1;
constexpr int32_t kMaterialDirt = 17;
constexpr int32_t kMaterialWater = 20;
constexpr int32_t kMaterialLiquid = 39;

}  // namespace FILE_LOCAL
}  // namespace

void ClientVehicle::OnPhysicsStepBegin() {
    (void)mSurfaces.BeginContactStep();
}

void ClientVehicle::OnPhysicsStepEnd() {
    const bool checked =
        mVehicleProperties != nullptr &&
        mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCheckInvalidTerrain);
    if (mSurfaces.GetStepContactSurface() == kSurfaceStructure && checked &&
        !mSurfaces.IsOnPermittedSurface(false)) {
        if (!mVehicleFlags.Test(kInvalidTerrainPending) && IsPlayerVehicle() &&
            (mAuxFlags & kAuxTerrainChecks) != 0) {
            mSurfaces.SendInvalidTerrainState(1);
            mVehicleFlags.Set(kInvalidTerrainPending);
        }
    } else if (mVehicleFlags.Test(kInvalidTerrainPending) && IsPlayerVehicle() &&
               !mForbiddenContactInStep) {
        // A forbidden-terrain volume touched in this step keeps its report
        // (cleared here, it would be raised again by the next step's touch,
        // telling the world twice every step).
        mSurfaces.SendInvalidTerrainState(0);
        mVehicleFlags.Clear(kInvalidTerrainPending);
    }
    mSurfaces.ForgetContactMaterial();
    // Each step ends settled with or without world contact: without, an
    // aircraft's lift-off is over and the terrain probe rests.  A touched
    // forbidden volume counts as contact (its report stands, see above).
    OnPhysicsSettled(mWorldContactInStep || mForbiddenContactInStep);
}

int32_t ClientVehicle::GetSurfaceType(const engine3d::Material* material) const {
    using namespace FILE_LOCAL;
    if (material == nullptr) {
        return kSurfaceNone;
    }
    switch (material->surfaceType) {
        case kMaterialTerrain: {
            // The ground texture under the vehicle names the terrain's kind.
            SurfaceFactory& surfaces = SurfaceFactory::Instance();
            const Vector3d& at = GetGameObject()->GetPosition();
            SurfaceTexel texel;
            int32_t special = 0;
            if (!surfaces.IsLoaded() ||
                !surfaces.GetSurfaceAt(static_cast<int32_t>(std::lround(at.x)),
                                       static_cast<int32_t>(std::lround(at.y)), texel, special) ||
                texel.surface == 0) {
                return kSurfaceGround;
            }
            const StringRef name = surfaces.GetSurfaceName(texel.surface - 1);
            return VehicleSurfaces::SurfaceClassOfTextureName(name.IsNull() ? nullptr
                                                                            : name.c_str());
        }
        case kMaterialDirt:
            return kSurfaceGround;
        case 2:
        case 10:
        case 27:
        case 33:
            return kSurfaceStructure;
        case kMaterialWater:
        case kMaterialLiquid:
            return kSurfaceWater;
        default:
            return kSurfaceNone;
    }
}
