// Where the vehicle the player drives may stand: structure materials whose
// names mark roofs, stairs, pads and the upper parts of domes are
// forbidden ground, and the server hears once (until it is cleared) when
// the vehicle stands on such ground.  Also the surface class of the ground
// the wheels touch in each physics step, and the dust loops it chooses.
#include <strings.h>

#include <array>
#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Material.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Traced from above the vehicle to just under it, then deeper.
constexpr float kTraceAbove = 1.0f;
constexpr float kTraceBelowNear = 0.25f;
constexpr float kTraceBelowFar = 4.0f;
constexpr uint32_t kSurfaceTraceMask = 7;

// The engine's material kinds the contact surfaces tell apart.
constexpr int32_t kMaterialTerrain = 1;
constexpr int32_t kMaterialDirt = 17;
constexpr int32_t kMaterialWater = 20;
constexpr int32_t kMaterialLiquid = 39;

// The contact's part code: the rear wheels raise the dust, and the
// right-hand ones have the second group of loops.
constexpr int32_t kContactDusts = 1 << 1;
constexpr int32_t kContactSecondGroup = 1 << 2;
// Contact speeds up to this raise no dust; a vehicle that speeds up
// counts as far above it.
constexpr float kQuietContactSpeed = 3000.0f;
constexpr float kAcceleratingContactSpeed = 10000.0f;
// Braking below this speed (m/s) raises none.
constexpr float kQuietBrakingSpeed = 1.5f;
constexpr float kDustFadeSeconds = 0.2f;

bool Has(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

// "prefix" followed (from there on) by one of the words.
bool FollowedBy(const char* text, const char* prefix, std::initializer_list<const char*> words) {
    const char* at = std::strstr(text, prefix);
    if (at == nullptr) {
        return false;
    }
    for (const char* word : words) {
        if (std::strstr(at, word) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

bool ClientVehicle::IsForbiddenStructureName(const char* name, bool flightVehicle) {
    using namespace FILE_LOCAL;
    if (name == nullptr || *name == '\0') {
        return false;
    }
    for (const char* part : {"landing_pad", "roof", "stairs", "pavement+null", "deck01+null"}) {
        if (Has(name, part)) {
            return true;
        }
    }
    if (Has(name, "pavement")) {
        for (const char* part :
             {"dropship_pad", "wall", "comm_shell", "tower", "comm_dsp_shell", "cryo_shell"}) {
            if (Has(name, part)) {
                return true;
            }
        }
    }
    if (!flightVehicle && Has(name, "landing_platform")) {
        return true;
    }
    if (FollowedBy(name, "amp_", {"dome", "pipes", "upper"})) {
        return true;
    }
    return !Has(name, "amp_") && FollowedBy(name, "cryo_", {"dome", "upper", "shell_bits"});
}

bool ClientVehicle::IsOnPermittedSurface(bool force) {
    using namespace FILE_LOCAL;
    if (!force && !IsPlayerVehicle()) {
        return true;
    }
    if (!mVehicleFlags.Test(kSurfaceCheck)) {
        return !mVehicleFlags.Test(kInvalidTerrainPending);
    }
    mVehicleFlags.Clear(kSurfaceCheck);
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return true;
    }
    const GameObject& shared = *GetGameObject();
    const Vector3d& at = shared.GetPosition();
    const Vector3d from = at + Vector3d(0.0f, 0.0f, kTraceAbove);
    const auto ignore = static_cast<int32_t>(shared.GetGuid());
    const engine3d::RayTraceTask* task = engine->RayTrace(
        from, at - Vector3d(0.0f, 0.0f, kTraceBelowNear), ignore, kSurfaceTraceMask, nullptr);
    if (task == nullptr || task->hit == 0) {
        task = engine->RayTrace(from, at - Vector3d(0.0f, 0.0f, kTraceBelowFar), ignore,
                                kSurfaceTraceMask, nullptr);
    }
    if (task == nullptr || task->hit == 0 || task->material == nullptr ||
        task->material->name.IsNull()) {
        return true;
    }
    return !IsForbiddenStructureName(task->material->name.c_str(),
                                     shared.IsKindOf(ObjectClassId::FlightVehicle));
}

void ClientVehicle::ReportInvalidTerrain(bool force) {
    if (mVehicleFlags.Test(kInvalidTerrainPending) || !IsPlayerVehicle() ||
        !(force || (mAuxFlags & kAuxTerrainChecks) != 0)) {
        return;
    }
    SendInvalidTerrainState(1);
    mVehicleFlags.Set(kInvalidTerrainPending);
}

void ClientVehicle::ClearInvalidTerrain() {
    if (!mVehicleFlags.Test(kInvalidTerrainPending) || !IsPlayerVehicle()) {
        return;
    }
    SendInvalidTerrainState(0);
    mVehicleFlags.Clear(kInvalidTerrainPending);
}

void ClientVehicle::SendInvalidTerrainState(uint8_t state) {
    KorvaneGame* game = Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    KorvaneComm* comm = WorldSession();
    if (comm != nullptr && player != nullptr) {
        const Vector3d& at = GetGameObject()->GetPosition();
        const float position[3] = {at.x, at.y, at.z};
        comm->SendInvalidTerrain(player->GetGuid(), GetGameObject()->GetGuid(), state, position);
    }
}

void ClientVehicle::CheckSurfaceBeforeDismount() {
    if (mVehicleProperties == nullptr ||
        !mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCheckInvalidTerrain) ||
        (mAuxFlags & kAuxTerrainChecks) != 0) {
        return;
    }
    mVehicleFlags.Set(kSurfaceCheck);
    if (!IsOnPermittedSurface(true) && !mVehicleFlags.Test(kInvalidTerrainPending)) {
        ReportInvalidTerrain(true);
    }
}

void ClientVehicle::OnPhysicsStepBegin() {
    (void)BeginContactStep();
}

bool ClientVehicle::BeginContactStep() {
    mContactMaterial = nullptr;
    mContactSurface = kSurfaceNone;
    mForbiddenContactInStep = false;
    mWorldContactInStep = false;
    if (mCarrierGuid != 0) {
        // A carrier that set the vehicle down before either had a body is
        // kept out of it as soon as both have one.
        GameObjectManager* objects = GetGameObject()->GetManager();
        GameObject* carrierObject = objects != nullptr ? objects->GetObject(mCarrierGuid) : nullptr;
        const ClientGameObject* carrier = carrierObject != nullptr ? Of(carrierObject) : nullptr;
        if (carrier == nullptr) {
            mCarrierGuid = 0;
        } else if (mPhysics != nullptr && carrier->GetPhysics() != nullptr) {
            mPhysics->DisableCollisionsWith(carrier->GetPhysics());
            mCarrierGuid = 0;
        }
    }
    if (mPhysics == nullptr) {
        return false;
    }
    const bool moved = mPhysics->MovedInLastStep();
    if (moved) {
        mBarrierContactCount = 0;
    }
    return moved;
}

void ClientVehicle::OnPhysicsStepEnd() {
    const bool checked =
        mVehicleProperties != nullptr &&
        mVehicleProperties->TestVehicleFlag(ClientVehicleProperties::kCheckInvalidTerrain);
    if (mContactSurface == kSurfaceStructure && checked && !IsOnPermittedSurface(false)) {
        if (!mVehicleFlags.Test(kInvalidTerrainPending) && IsPlayerVehicle() &&
            (mAuxFlags & kAuxTerrainChecks) != 0) {
            SendInvalidTerrainState(1);
            mVehicleFlags.Set(kInvalidTerrainPending);
        }
    } else if (mVehicleFlags.Test(kInvalidTerrainPending) && IsPlayerVehicle() &&
               !mForbiddenContactInStep) {
        // A forbidden-terrain volume touched in this step keeps its report
        // (cleared here, it would be raised again by the next step's touch,
        // telling the world twice every step).
        SendInvalidTerrainState(0);
        mVehicleFlags.Clear(kInvalidTerrainPending);
    }
    mContactMaterial = nullptr;
    // Each step ends settled with or without world contact: without, an
    // aircraft's lift-off is over and the terrain probe rests.  A touched
    // forbidden volume counts as contact (its report stands, see above).
    OnPhysicsSettled(mWorldContactInStep || mForbiddenContactInStep);
}

int32_t ClientVehicle::SurfaceClassOfTextureName(const char* name) {
    if (name == nullptr) {
        return kSurfaceGround;
    }
    if (std::strstr(name, "grass") != nullptr) {
        return kSurfaceGrass;
    }
    if (strcasecmp(name, "arctic_dirt") == 0 || std::strstr(name, "ice") != nullptr ||
        std::strstr(name, "snow") != nullptr) {
        return kSurfaceSnow;
    }
    return kSurfaceGround;
}

int32_t ClientVehicle::GetContactSurfaceType(const engine3d::Material* material) const {
    if (mStateBits.Test(kWheelsWet)) {
        return kSurfaceWater;
    }
    if (material == nullptr) {
        return kSurfaceNone;
    }
    return GetSurfaceType(material);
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
            return SurfaceClassOfTextureName(name.IsNull() ? nullptr : name.c_str());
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

void ClientVehicle::UpdateContactSurfaceLoop(float speed, int32_t flags) {
    using namespace FILE_LOCAL;
    if ((flags & kContactDusts) == 0 || mVehicleEffects == nullptr ||
        GetEffectPackage(0).IsNull() || !TestFlag(Flag::kDrawn) ||
        GetGameObject()->IsKindOf(ObjectClassId::HoverVehicle) ||
        GetGameObject()->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Pads and landing gear raise no wheel dust.
        return;
    }
    const bool driving = mVehicleFlags.Test(kDriveForward) || mVehicleFlags.Test(kCruiseMode);
    if (driving && mSpeedFraction != mThrottle) {
        // Speeding up raises dust whatever the contact.
        speed = kAcceleratingContactSpeed;
    }
    const bool second = (flags & kContactSecondGroup) != 0;
    const std::array<uint32_t, 3> loops =
        second
            ? std::array<uint32_t, 3>{VehicleEffectSet::kSprayDirtReverse,
                                      VehicleEffectSet::kSprayGrassReverse,
                                      VehicleEffectSet::kSpraySnowReverse}
            : std::array<uint32_t, 3>{VehicleEffectSet::kSprayDirt, VehicleEffectSet::kSprayGrass,
                                      VehicleEffectSet::kSpraySnow};
    auto only = [&](int32_t keep) {
        for (int32_t i = 0; i < 3; ++i) {
            if (i == keep) {
                mVehicleEffects->StartEffect(loops[static_cast<size_t>(i)], kDustFadeSeconds);
            } else {
                (void)mVehicleEffects->StopEffect(loops[static_cast<size_t>(i)], kDustFadeSeconds);
            }
        }
    };
    if ((IsBraking() && mForwardSpeed < kQuietBrakingSpeed) || speed <= kQuietContactSpeed) {
        only(-1);
        return;
    }
    if (!driving) {
        return;
    }
    switch (mContactSurface) {
        case kSurfaceGround:
            only(0);
            break;
        case kSurfaceGrass:
            only(1);
            break;
        case kSurfaceSnow:
            only(2);
            break;
        default:
            only(-1);
            break;
    }
}
