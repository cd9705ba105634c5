// The arc of a lobbed shot: where a projectile launched with a velocity
// under gravity first meets the world, traced in straight pieces; and the
// flail's reticules on its designated targets.
#include <vector>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/BallisticArc.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/VehicleTurretAim.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/ProjectileProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// A seat without a gun: no speed (no reticule) under standard gravity.
constexpr float kNoGunGravity = 9.8f;

}  // namespace FILE_LOCAL
}  // namespace

// The whole trace is done by the free arc function; this member only passes its arguments on, so
// it reads and changes nothing of a vehicle.
bool VehicleTurretAim::TraceBallisticPath(const Vector3d& velocity, const Vector3d& start,
                                          Vector3d& hit, uint16_t ignoredGuid, float gravity,
                                          float step) {
    return TraceBallisticArc(velocity, start, hit, ignoredGuid, gravity, step);
}

// Every call builds the targets anew and adds one reticule for each that passes the screen test.
// Without a session, a squad host or a name display it ends before any work.
void VehicleTurretAim::UpdateFlailTargets() {
    SessionFace* game = mVehicle.Session();
    GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr;
    SessionNameDisplay* display = game != nullptr ? game->Managers().GetNameDisplay() : nullptr;
    if (squads == nullptr || display == nullptr) {
        return;
    }
    std::vector<Vector3d> targets;
    // With no waypoint in the zone it ends here, before the player's gun is looked up.
    if (squads->GetSquadWaypointsInZone(game->GetZone(), targets) == 0) {
        return;
    }
    // The vehicle's center stands in as the launch point when the player has no seat weapon or the
    // weapon is no client weapon.
    Vector3d muzzle = mVehicle.GetCenter();
    float speed = 0.0f;
    // Speed and gravity change together: both come from the shell's properties, or both keep these
    // defaults of 0 and 9.8.
    float gravity = FILE_LOCAL::kNoGunGravity;
    const GameObject* player = game->GetPlayerAvatar();
    Weapon* weapon = player != nullptr ? mVehicle.GetSeatWeapon(*player) : nullptr;
    if (weapon != nullptr) {
        if (const ProjectileProperties* shell = weapon->GetProjectileProperties()) {
            speed = shell->initialVelocity;
            gravity = shell->gravity;
        }
        // The muzzle is written over the center in place. The result is not looked at, so whatever
        // the variable holds afterwards is used.
        if (const auto* gun = As<const ClientWeapon>(ClientGameObject::Of(weapon))) {
            (void)gun->GetMuzzlePosition(muzzle, -1);
        }
    }
    engine3d::Engine3d* engine = mVehicle.Engine();
    for (const Vector3d& target : targets) {
        // One launch point, speed and gravity serve all targets; only the target differs from one
        // reticule to the next.
        if (engine != nullptr && engine->GetRenderCore().IsOnScreen(target)) {
            display->AddReticule(muzzle, target, speed, gravity);
        }
    }
}
