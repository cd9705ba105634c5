// The ground under a vehicle: structure materials whose names mark roofs,
// stairs, pads and the upper parts of domes are forbidden ground, and the
// server hears once (until it is cleared) when the vehicle the player drives
// stands on such ground.  Also the surface class of the ground the wheels
// touch in each physics step, and the dust loops it chooses.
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
#include "knclient/objects/vehicles/VehicleSurfaces.h"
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
// With the vehicle at height 10, the first ray runs from 11 down to 9.75 and the second, used only
// if the first finds nothing, from 11 down to 6.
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
// Tested only after the dust bit: flags of 6 choose the second group, 2 the first, and 4 alone
// raises nothing.
constexpr int32_t kContactSecondGroup = 1 << 2;
// Contact speeds up to this raise no dust; a vehicle that speeds up
// counts as far above it.
constexpr float kQuietContactSpeed = 3000.0f;
// Needs to stay above the quiet contact speed, or a vehicle that speeds up would be silenced by
// the test it is meant to pass.
constexpr float kAcceleratingContactSpeed = 10000.0f;
// Braking below this speed (m/s) raises none.
constexpr float kQuietBrakingSpeed = 1.5f;
constexpr float kDustFadeSeconds = 0.2f;

// A case-sensitive substring test, so the names must carry these parts in lower case.
bool Has(const char* text, const char* part) {
    return std::strstr(text, part) != nullptr;
}

// "prefix" followed (from there on) by one of the words.
bool FollowedBy(const char* text, const char* prefix, std::initializer_list<const char*> words) {
    // The search for the words starts at the first occurrence of the prefix. With "amp_" and
    // "dome", "amp_wall_dome" matches and "dome_amp_wall" does not.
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

VehicleSurfaces::VehicleSurfaces(ClientVehicle& vehicle)
    : mVehicle(vehicle), mContactSurface(ClientVehicle::kSurfaceNone) {}

// Runs from parts that forbid on their own to parts that need a companion. Being able to fly lifts
// only the landing platform rule; roofs and landing pads are forbidden to aircraft as well. An
// empty or null name is permitted.
bool VehicleSurfaces::IsForbiddenStructureName(const char* name, bool flightVehicle) {
    using namespace FILE_LOCAL;
    if (name == nullptr || *name == '\0') {
        return false;
    }
    for (const char* part : {"landing_pad", "roof", "stairs", "pavement+null", "deck01+null"}) {
        if (Has(name, part)) {
            return true;
        }
    }
    // Plain pavement is allowed ground and becomes forbidden only together with one of these
    // parts: "pavement_wall" is refused here, while "pavement_road" goes on to the rules below.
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
    // The cryo rule applies only to names without "amp_". "cryo_dome_amp_x" is therefore
    // permitted, although "cryo_dome" alone is forbidden.
    return !Has(name, "amp_") && FollowedBy(name, "cryo_", {"dome", "upper", "shell_bits"});
}

// Traces only when a check was requested through kSurfaceCheck; otherwise it answers from the
// standing report. The force argument lifts the player-vehicle condition but not the need for that
// request.
bool VehicleSurfaces::IsOnPermittedSurface(bool force) {
    using namespace FILE_LOCAL;
    if (!force && !mVehicle.IsPlayerVehicle()) {
        return true;
    }
    if (!mVehicle.mVehicleFlags.Test(ClientVehicle::kSurfaceCheck)) {
        // Without a new request, the ground counts as forbidden for as long as the report is
        // pending.
        return !mVehicle.mVehicleFlags.Test(ClientVehicle::kInvalidTerrainPending);
    }
    // The request is used up before anything can return, so one request leads to one check at
    // most. A later call without a new request falls back on the pending flag, not on this result.
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kSurfaceCheck);
    engine3d::Engine3d* engine = mVehicle.Engine();
    if (engine == nullptr) {
        return true;
    }
    const GameObject& shared = *mVehicle.GetGameObject();
    const Vector3d& at = shared.GetPosition();
    // Starting above the vehicle's position keeps a surface level with that position on the ray
    // instead of at its very start.
    const Vector3d from = at + Vector3d(0.0f, 0.0f, kTraceAbove);
    const auto ignore = static_cast<int32_t>(shared.GetGuid());
    const engine3d::RayTraceTask* task = engine->RayTrace(
        from, at - Vector3d(0.0f, 0.0f, kTraceBelowNear), ignore, kSurfaceTraceMask, nullptr);
    // The short ray is preferred, so ground further down is looked at only when nothing lies close
    // beneath.
    if (task == nullptr || task->hit == 0) {
        task = engine->RayTrace(from, at - Vector3d(0.0f, 0.0f, kTraceBelowFar), ignore,
                                kSurfaceTraceMask, nullptr);
    }
    // Finding no ground, or ground whose material has no name, is taken as permitted; only a
    // recognised name can forbid.
    if (task == nullptr || task->hit == 0 || task->material == nullptr ||
        task->material->name.IsNull()) {
        return true;
    }
    return !IsForbiddenStructureName(task->material->name.c_str(),
                                     shared.IsKindOf(ObjectClassId::FlightVehicle));
}

// The pending flag makes this send once until ClearInvalidTerrain drops it. Forcing replaces only
// the armed terrain checks; the vehicle must still be the player's.
void VehicleSurfaces::ReportInvalidTerrain(bool force) {
    if (mVehicle.mVehicleFlags.Test(ClientVehicle::kInvalidTerrainPending) ||
        !mVehicle.IsPlayerVehicle() ||
        !(force || (mVehicle.mAuxFlags & ClientVehicle::kAuxTerrainChecks) != 0)) {
        return;
    }
    SendInvalidTerrainState(1);
    mVehicle.mVehicleFlags.Set(ClientVehicle::kInvalidTerrainPending);
}

// Counterpart of ReportInvalidTerrain: it acts only while a report is pending, so a state of 0
// from here always follows an earlier report.
void VehicleSurfaces::ClearInvalidTerrain() {
    if (!mVehicle.mVehicleFlags.Test(ClientVehicle::kInvalidTerrainPending) ||
        !mVehicle.IsPlayerVehicle()) {
        return;
    }
    SendInvalidTerrainState(0);
    mVehicle.mVehicleFlags.Clear(ClientVehicle::kInvalidTerrainPending);
}

// Needs both the world session and the player's avatar, and does nothing if either is missing. It
// keeps no record of what was sent; the pending flag belongs to its two callers.
void VehicleSurfaces::SendInvalidTerrainState(uint8_t state) {
    SessionFace* game = mVehicle.Session();
    GameObject* player = game != nullptr ? game->GetPlayerAvatar() : nullptr;
    KorvaneComm* comm = mVehicle.WorldSession();
    if (comm != nullptr && player != nullptr) {
        const Vector3d& at = mVehicle.GetGameObject()->GetPosition();
        const float position[3] = {at.x, at.y, at.z};
        comm->SendInvalidTerrain(player->GetGuid(), mVehicle.GetGameObject()->GetGuid(), state,
                                 position);
    }
}

// Applies only to vehicle types that check invalid terrain, and only while the regular checks are
// not armed. That is why the report has to be forced: ReportInvalidTerrain would otherwise turn it
// down for the missing aux bit.
void VehicleSurfaces::CheckSurfaceBeforeDismount() {
    if (mVehicle.mVehicleProperties == nullptr ||
        !mVehicle.mVehicleProperties->TestVehicleFlag(
            ClientVehicleProperties::kCheckInvalidTerrain) ||
        (mVehicle.mAuxFlags & ClientVehicle::kAuxTerrainChecks) != 0) {
        return;
    }
    // Must come before the call below, which without this request would answer from the pending
    // flag and trace nothing.
    mVehicle.mVehicleFlags.Set(ClientVehicle::kSurfaceCheck);
    if (!IsOnPermittedSurface(true) &&
        !mVehicle.mVehicleFlags.Test(ClientVehicle::kInvalidTerrainPending)) {
        ReportInvalidTerrain(true);
    }
}

// Has to run before the step's contacts are noted, because NoteContactMaterial keeps the first
// material until it is reset here. The reset happens even for a vehicle without a body, which then
// reports that it did not move.
bool VehicleSurfaces::BeginContactStep() {
    mContactMaterial = nullptr;
    mContactSurface = ClientVehicle::kSurfaceNone;
    mVehicle.mForbiddenContactInStep = false;
    mVehicle.mWorldContactInStep = false;
    // A remembered carrier of 0 means there is none. One that no longer exists is forgotten; one
    // that exists is kept from step to step until both bodies are there, and is forgotten once the
    // collisions are off.
    if (mVehicle.mCargoMount.GetRememberedCarrier() != 0) {
        // A carrier that set the vehicle down before either had a body is
        // kept out of it as soon as both have one.
        GameObjectManager* objects = mVehicle.GetGameObject()->GetManager();
        GameObject* carrierObject =
            objects != nullptr ? objects->GetObject(mVehicle.mCargoMount.GetRememberedCarrier())
                               : nullptr;
        const ClientGameObject* carrier =
            carrierObject != nullptr ? mVehicle.Of(carrierObject) : nullptr;
        if (carrier == nullptr) {
            mVehicle.mCargoMount.ForgetCarrier();
        } else if (mVehicle.mPhysics != nullptr && carrier->GetPhysics() != nullptr) {
            mVehicle.mPhysics->DisableCollisionsWith(carrier->GetPhysics());
            mVehicle.mCargoMount.ForgetCarrier();
        }
    }
    if (mVehicle.mPhysics == nullptr) {
        return false;
    }
    const bool moved = mVehicle.mPhysics->MovedInLastStep();
    // A vehicle that stands still keeps its count, so barrier contacts add up over the steps in
    // which it does not move.
    if (moved) {
        mVehicle.mBarrierContactCount = 0;
    }
    return moved;
}

// The first match decides, so a name with both "grass" and "snow" is grass. "arctic_dirt" must be
// the whole name, in any case of letters, while the other parts count anywhere but only in lower
// case. Everything else, null included, is plain ground.
int32_t VehicleSurfaces::SurfaceClassOfTextureName(const char* name) {
    if (name == nullptr) {
        return ClientVehicle::kSurfaceGround;
    }
    if (std::strstr(name, "grass") != nullptr) {
        return ClientVehicle::kSurfaceGrass;
    }
    if (strcasecmp(name, "arctic_dirt") == 0 || std::strstr(name, "ice") != nullptr ||
        std::strstr(name, "snow") != nullptr) {
        return ClientVehicle::kSurfaceSnow;
    }
    return ClientVehicle::kSurfaceGround;
}

int32_t VehicleSurfaces::GetContactSurfaceType(const engine3d::Material* material) const {
    // Wet wheels are tested before the material, so water is returned even for a null material.
    if (mVehicle.mStateBits.Test(ClientVehicle::kWheelsWet)) {
        return ClientVehicle::kSurfaceWater;
    }
    if (material == nullptr) {
        return ClientVehicle::kSurfaceNone;
    }
    return mVehicle.GetSurfaceType(material);
}

// Chooses one of two groups of three loops and then lets at most one of that group run. The other
// group is not touched, since it is driven by calls with the other wheels' flags.
void VehicleSurfaces::UpdateContactSurfaceLoop(float speed, int32_t flags) {
    using namespace FILE_LOCAL;
    // Leaving here starts and stops nothing, so loops already running are not ended by this
    // return.
    if ((flags & kContactDusts) == 0 || mVehicle.mVehicleEffects == nullptr ||
        mVehicle.GetEffectPackage(0).IsNull() || !mVehicle.TestFlag(ClientVehicle::Flag::kDrawn) ||
        mVehicle.GetGameObject()->IsKindOf(ObjectClassId::HoverVehicle) ||
        mVehicle.GetGameObject()->IsKindOf(ObjectClassId::FlightVehicle)) {
        // Pads and landing gear raise no wheel dust.
        return;
    }
    const bool driving = mVehicle.mVehicleFlags.Test(ClientVehicle::kDriveForward) ||
                         mVehicle.mVehicleFlags.Test(ClientVehicle::kCruiseMode);
    // A contact speed of 500 would be quiet, but here it becomes 10000 and passes the limit of
    // 3000. Braking nearly at rest still silences the dust.
    if (driving && mVehicle.mSpeedFraction != mVehicle.mThrottle) {
        // Speeding up raises dust whatever the contact.
        speed = kAcceleratingContactSpeed;
    }
    const bool second = (flags & kContactSecondGroup) != 0;
    // The order dirt, grass, snow is fixed by the indices 0, 1 and 2 that the switch below passes
    // on; reordering one means reordering the other.
    const std::array<uint32_t, 3> loops =
        second
            ? std::array<uint32_t, 3>{VehicleEffectSet::kSprayDirtReverse,
                                      VehicleEffectSet::kSprayGrassReverse,
                                      VehicleEffectSet::kSpraySnowReverse}
            : std::array<uint32_t, 3>{VehicleEffectSet::kSprayDirt, VehicleEffectSet::kSprayGrass,
                                      VehicleEffectSet::kSpraySnow};
    // Starts the loop with the given index and stops the other two, all with the same fade. An
    // index of -1 matches none and so stops all three.
    auto only = [&](int32_t keep) {
        for (int32_t i = 0; i < 3; ++i) {
            if (i == keep) {
                mVehicle.mVehicleEffects->StartEffect(loops[static_cast<size_t>(i)],
                                                      kDustFadeSeconds);
            } else {
                (void)mVehicle.mVehicleEffects->StopEffect(loops[static_cast<size_t>(i)],
                                                           kDustFadeSeconds);
            }
        }
    };
    // Either condition is enough. Braking at 1 m/s is quiet even with a contact speed of 5000,
    // whereas braking at 5 m/s goes on to the surface choice.
    if ((mVehicle.IsBraking() && mVehicle.mForwardSpeed < kQuietBrakingSpeed) ||
        speed <= kQuietContactSpeed) {
        only(-1);
        return;
    }
    // A vehicle that merely rolls keeps the loops as they are: none is started or switched to
    // another surface, and they end through the quiet test above.
    if (!driving) {
        return;
    }
    switch (mContactSurface) {
        case ClientVehicle::kSurfaceGround:
            only(0);
            break;
        case ClientVehicle::kSurfaceGrass:
            only(1);
            break;
        case ClientVehicle::kSurfaceSnow:
            only(2);
            break;
        // Water and no surface at all end up here and stop the loops.
        default:
            only(-1);
            break;
    }
}

// Contacts without a material are passed over, so for null, A, B the step keeps A. The surface
// class is fixed at the same moment and is water if the wheels are wet, even though the material
// itself is remembered.
void VehicleSurfaces::NoteContactMaterial(const engine3d::Material* material) {
    if (material != nullptr && mContactMaterial == nullptr) {
        mContactMaterial = material;
        mContactSurface = GetContactSurfaceType(material);
    }
}
