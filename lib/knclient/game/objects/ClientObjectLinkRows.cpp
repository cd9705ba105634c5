// The link's rows where a family's client object answers for another
// object: the splash slot for a projectile, the pad for its shuttle, the
// battle frame for its seated controller, the client vehicle for the
// shared one.
#include <vector>

#include "core/diagnostics/Log.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/view/BallisticArc.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "knobjects/shared/weapons/Weapon.h"

void ClientObjectLink::ReportSplash(Projectile& projectile, const Vector3d& position,
                                    GameObject* hit, uint32_t hitValue) {
    ClientGameObject* client = ClientOf(projectile);
    // The projectile's own client half decides the session; the current game is asked only when
    // there is no client half, not when that half's session is null.
    SessionFace* game = client != nullptr ? client->Session() : KorvaneGame::GetCurrent();
    SessionSplashDamage* splash =
        game != nullptr
            ? SplashDamageOf(game->Managers().GetManager(SessionManagerKind::kSplashDamage))
            : nullptr;
    if (splash == nullptr) {
        klog::Error("ClientObjectLink", "ReportSplash",
                    "No splash damage manager: the splash of projectile %d is not reported",
                    projectile.GetGuid());
        return;
    }
    splash->ProcessExplosion(projectile, position, hit, hitValue);
}

float ClientObjectLink::GetSecondRange(Weapon& weapon) {
    return weapon.IsOICW() ? weapon.GetRange() : 0.0f;
}

std::string ClientObjectLink::GetBuildingLabel(GameObject& building, int32_t zone) {
    std::string label;
    // The sign is tested before the cast, since zone -1 would otherwise become 4294967295 and be
    // looked up as a real zone number. A negative zone, or a building whose port finds no label,
    // gets the base answer.
    if (zone >= 0 && BuildingOf(building).GetZoneLabel(static_cast<uint32_t>(zone), label)) {
        return label;
    }
    return ClientObjectHost::GetBuildingLabel(building, zone);
}

bool ClientObjectLink::GetBattleFrameTarget(GameObject& controller, Vector3d& point) {
    GameObject* parent = controller.GetParent();
    // The controller is passed along with the point, so the parent's port can tell whose aim is
    // asked for. A controller without a parent has no target.
    return parent != nullptr && VehicleOf(*parent).GetArmTarget(controller, point);
}

void ClientObjectLink::SetDeployState(GameObject& vehicle, uint32_t state, bool own) {
    const auto value = static_cast<int32_t>(state);
    ClientGameObject* client = ClientOf(vehicle);
    // Exactly one side takes the state: the port when there is one, otherwise the shared vehicle.
    // An object that is neither is left alone.
    if (VehiclePort* port = client != nullptr ? client->GetVehiclePort() : nullptr) {
        port->TakeDeployState(value, own);
    } else if (auto* shared = As<Vehicle>(&vehicle)) {
        // Without its client half the state is still kept.
        shared->SetDeployState(value);
    }
}

// Looks in two places, cheapest first: the shuttle's parent, then every pad the shuttle's manager
// knows. The search covers a shuttle that is docked without being the pad's child.
GameObject* ClientObjectLink::PadOf(GameObject& shuttle) {
    const auto isPad = [](GameObject& object) {
        ClientGameObject* client = ClientOf(object);
        BuildingPort* port = client != nullptr ? client->GetBuildingPort() : nullptr;
        // Returns the port rather than a bool, so the parent test can use it as a yes or no and
        // the loop below can go on to ask it for its docked shuttle.
        return port != nullptr && port->IsShuttlePad() ? port : nullptr;
    };
    if (GameObject* parent = shuttle.GetParent(); parent != nullptr && isPad(*parent)) {
        return parent;
    }
    GameObjectManager* manager = shuttle.GetManager();
    if (manager == nullptr) {
        return nullptr;
    }
    std::vector<GameObject*> pads;
    manager->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::OrbitalShuttlePad), pads);
    for (GameObject* object : pads) {
        BuildingPort* pad = isPad(*object);
        // Compared by address: being a pad is not enough, it must hold this very shuttle. The
        // first such pad wins.
        if (pad != nullptr && pad->GetDockedShuttle() == &shuttle) {
            return object;
        }
    }
    return nullptr;
}

void ClientObjectLink::SetShuttleTimes(GameObject& shuttle, float first, float second) {
    // The times are kept by the pad, not the shuttle; with no pad found they are dropped without a
    // log line.
    if (GameObject* pad = PadOf(shuttle)) {
        BuildingOf(*pad).SetPadTimes(first, second);
    }
}

int32_t ClientObjectLink::GetShuttleState(GameObject& shuttle) {
    GameObject* pad = PadOf(shuttle);
    // Reads from the same pad that SetShuttleState writes to, so both must find it through PadOf.
    // Without a pad the base answer is 0.
    return pad != nullptr ? BuildingOf(*pad).GetPadShuttleState()
                          : ClientObjectHost::GetShuttleState(shuttle);
}

void ClientObjectLink::SetShuttleState(GameObject& shuttle, int32_t state) {
    if (GameObject* pad = PadOf(shuttle)) {
        BuildingOf(*pad).SetPadShuttleState(state);
    }
}

// Unlike the calls above, this one takes the pad from the caller and does not check it against
// PadOf. Shuttle and pad get the same seconds so that they stay in step; a repeated call would add
// the offset to the shuttle again.
void ClientObjectLink::StartShuttleCountdown(GameObject& shuttle, GameObject& pad, float seconds) {
    // The offset into the cycle is added once to the shuttle's next step.
    VehicleOf(shuttle).AddShuttleOffset(seconds);
    BuildingOf(pad).StartPadCountdown(seconds);
}

bool ClientObjectLink::ComputeBallisticLanding(const Vector3d& start, const Vector3d& velocity,
                                               uint16_t shooterGuid, float fall, float seconds,
                                               Vector3d& landing) {
    // The tracer takes velocity before start, the reverse of this method's order. Both are
    // Vector3d, so swapping them would still compile and trace a wrong arc.
    return TraceBallisticArc(velocity, start, landing, shooterGuid, fall, seconds);
}
