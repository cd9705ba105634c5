// Where the vehicle the player drives may stand: structure materials whose
// names mark roofs, stairs, pads and the upper parts of domes are
// forbidden ground, and the server hears once (until it is cleared) when
// the vehicle stands on such ground.
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Material.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Traced from above the vehicle to just under it, then deeper.
constexpr float kTraceAbove = 1.0f;
constexpr float kTraceBelowNear = 0.25f;
constexpr float kTraceBelowFar = 4.0f;
constexpr uint32_t kSurfaceTraceMask = 7;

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
