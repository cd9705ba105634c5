/*
 * Finds the client half of a shared object and hands back the port through which the session talks
 * to it. The family look-ups share one template, which differs per call only in the getter it is
 * given; the whole-object and scene look-ups have their own static defaults. Callers get a
 * reference in every case, so they can chain a call without a null test.
 */
#include "knclient/game/objects/ClientObjectHost.h"

#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/objects/ObjectPort.h"
#include "knclient/game/objects/ProjectilePort.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/objects/TerminalPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/objects/WeaponPort.h"

namespace {

// The family's port of the object's client half, or the answer of an object
// that is of no such family: the port's defaults.  The defaults keep no
// state, so one answers for every such object.
template <typename Port>
Port& PortOf(GameObject& object, Port* (ClientGameObject::*get)()) {
    // One default per port type, built on the first call and alive until the program ends, so the
    // returned reference cannot dangle.
    static Port none;
    ClientGameObject* client = ClientGameObject::Of(&object);
    // Two separate misses end at the default: no client half at all, or a client half whose getter
    // answers null for this family.
    Port* port = client != nullptr ? (client->*get)() : nullptr;
    return port != nullptr ? *port : none;
}

}  // namespace

TerminalPort& ClientObjectHost::TerminalOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetTerminalPort);
}

BuildingPort& ClientObjectHost::BuildingOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetBuildingPort);
}

VehiclePort& ClientObjectHost::VehicleOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetVehiclePort);
}

WeaponPort& ClientObjectHost::WeaponOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetWeaponPort);
}

ProjectilePort& ClientObjectHost::ProjectileOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetProjectilePort);
}

SoldierPort& ClientObjectHost::SoldierOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetSoldierPort);
}

SoldierKitPort& ClientObjectHost::SoldierKitOf(GameObject& object) {
    return PortOf(object, &ClientGameObject::GetSoldierKitPort);
}

ObjectPort& ClientObjectHost::ObjectOf(GameObject& object) {
    static ObjectPort none;
    ClientGameObject* client = ClientGameObject::Of(&object);
    // The client object is itself an ObjectPort, so no getter is needed here.
    return client != nullptr ? *client : none;
}

ClientScenePort& ClientObjectHost::Scene() {
    static ClientScenePort none;
    return none;
}
