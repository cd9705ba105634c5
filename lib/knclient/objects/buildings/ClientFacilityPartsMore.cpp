/*
 * Enters the constructors of five facility classes in the client object registry, keyed by class
 * id, so that the registry can build the matching client object for an id.
 */
#include "knclient/objects/buildings/ClientFacilityPartsMore.h"

#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/buildings/ClientForceDome.h"
#include "knclient/objects/buildings/ClientForceDomeGenerator.h"
#include "knclient/objects/buildings/ClientMotionSensor.h"
#include "knclient/objects/buildings/ClientVehicleLandingPad.h"
#include "knclient/objects/buildings/ClientZureReceptacle.h"

void RegisterFacilityPartsMore(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    using Registry = ClientObjectRegistry;
    // Converts the enum id to the integer key that Register takes. A further class needs its
    // header included above and one more add line pairing its id with its type.
    auto add = [&](Id id, Registry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    add(Id::VehicleLandingPad, &Registry::ConstructInPlace<ClientVehicleLandingPad>);
    add(Id::ZureReceptacle, &Registry::ConstructInPlace<ClientZureReceptacle>);
    add(Id::MotionSensor, &Registry::ConstructInPlace<ClientMotionSensor>);
    add(Id::ForceDome, &Registry::ConstructInPlace<ClientForceDome>);
    add(Id::ForceDomeGenerator, &Registry::ConstructInPlace<ClientForceDomeGenerator>);
}
