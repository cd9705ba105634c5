// The buildings family's client classes: map objects, doors and locks, and
// barriers.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/buildings/ClientAnimatedBarrier.h"
#include "knclient/objects/buildings/ClientBall.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/objects/buildings/ClientBuilding.h"
#include "knclient/objects/buildings/ClientDoor.h"
#include "knclient/objects/buildings/ClientFacilityParts.h"
#include "knclient/objects/buildings/ClientFacilityPartsMore.h"
#include "knclient/objects/buildings/ClientGenericTeleportation.h"
#include "knclient/objects/buildings/ClientMapObject.h"
#include "knclient/objects/buildings/ClientOrbitalShuttlePad.h"
#include "knclient/objects/buildings/ClientTeleportPad.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knclient/objects/buildings/ClientWarpgate.h"
#include "knclient/objects/buildings/ClientZureModule.h"

// Ties the class ids of this family to the functions that construct their client objects. Nothing
// is constructed here; the registry receives function pointers. Each id must be paired with its
// own class by hand: every instance of ConstructInPlace is passed as the same Constructor type, so
// the compiler accepts a mismatched pair without complaint.
void RegisterBuildingObjects(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    // Turns the id into the integer key the registry takes, which keeps the cast in one place. The
    // lambda holds the registry by reference and is used only during this call.
    auto add = [&](Id id, ClientObjectRegistry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    add(Id::MapObject, &ClientObjectRegistry::ConstructInPlace<ClientMapObject>);
    add(Id::Door, &ClientObjectRegistry::ConstructInPlace<ClientDoor>);
    add(Id::DoorLock, &ClientObjectRegistry::ConstructInPlace<ClientDoorLock>);
    add(Id::Barrier, &ClientObjectRegistry::ConstructInPlace<ClientBarrier>);
    add(Id::AnimatedBarrier, &ClientObjectRegistry::ConstructInPlace<ClientAnimatedBarrier>);
    add(Id::Building, &ClientObjectRegistry::ConstructInPlace<ClientBuilding>);
    add(Id::Warpgate, &ClientObjectRegistry::ConstructInPlace<ClientWarpgate>);
    add(Id::WarpZone, &ClientObjectRegistry::ConstructInPlace<ClientWarpZone>);
    add(Id::GenericTeleportation,
        &ClientObjectRegistry::ConstructInPlace<ClientGenericTeleportation>);
    // The generator, spawn and monolith classes have no include named after them. Their
    // declarations arrive through the grouped headers above, so a new class of this sort needs no
    // include of its own if it is declared there.
    add(Id::GeneratorBase, &ClientObjectRegistry::ConstructInPlace<ClientGeneratorBase>);
    add(Id::GeneratorSub, &ClientObjectRegistry::ConstructInPlace<ClientGeneratorSub>);
    add(Id::SpawnPoint, &ClientObjectRegistry::ConstructInPlace<ClientSpawnPoint>);
    add(Id::SpawnTube, &ClientObjectRegistry::ConstructInPlace<ClientSpawnTube>);
    add(Id::Monolith, &ClientObjectRegistry::ConstructInPlace<ClientMonolith>);
    add(Id::Ball, &ClientObjectRegistry::ConstructInPlace<ClientBall>);
    add(Id::CaptureFlag, &ClientObjectRegistry::ConstructInPlace<ClientCaptureFlag>);
    add(Id::MonolithUnit, &ClientObjectRegistry::ConstructInPlace<ClientMonolithUnit>);
    add(Id::ZureModule, &ClientObjectRegistry::ConstructInPlace<ClientZureModule>);
    add(Id::VehicleCreationPad, &ClientObjectRegistry::ConstructInPlace<ClientVehicleCreationPad>);
    add(Id::TeleportPad, &ClientObjectRegistry::ConstructInPlace<ClientTeleportPad>);
    // Further registrations go into the same registry from a separate function, so look there too
    // before adding an id to this list.
    RegisterFacilityPartsMore(registry);
    add(Id::OrbitalShuttlePad, &ClientObjectRegistry::ConstructInPlace<ClientOrbitalShuttlePad>);
}
