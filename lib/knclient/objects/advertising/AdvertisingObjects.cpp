// The advertising family's client classes: the billboard.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/advertising/ClientBillboard.h"

// Ties the billboard's class id to a function that constructs a ClientBillboard in place, which
// lets the registry create one from the id alone.
void RegisterAdvertisingObjects(ClientObjectRegistry& registry) {
    registry.Register(static_cast<int32_t>(ClientClassId::Billboard),
                      &ClientObjectRegistry::ConstructInPlace<ClientBillboard>);
}
