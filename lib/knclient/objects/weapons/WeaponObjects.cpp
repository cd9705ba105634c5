// The weapons family's client classes: weapons and their held forms.  Each class
// registers here, e.g.
//   registry.Register(kClientClassId, &ClientObjectRegistry::ConstructInPlace<ClientX>);
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"

void RegisterWeaponObjects(ClientObjectRegistry& registry) {
    (void)registry;
}
