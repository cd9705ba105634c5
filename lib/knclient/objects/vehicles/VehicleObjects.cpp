// The vehicles family's client classes: ground vehicles, aircraft and battle frames.  Each class
// registers here, e.g.
//   registry.Register(kClientClassId, &ClientObjectRegistry::ConstructInPlace<ClientX>);
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"

void RegisterVehicleObjects(ClientObjectRegistry& registry) {
    (void)registry;
}
