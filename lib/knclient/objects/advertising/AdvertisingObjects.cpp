// The advertising family's client classes: the billboard.
#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/advertising/ClientBillboard.h"

void RegisterAdvertisingObjects(ClientObjectRegistry& registry) {
    registry.Register(static_cast<int32_t>(ClientClassId::Billboard),
                      &ClientObjectRegistry::ConstructInPlace<ClientBillboard>);
}
