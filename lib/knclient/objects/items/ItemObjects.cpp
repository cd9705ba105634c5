// The items family's client classes: inventory objects, the shifter and the
// exosuit's client record.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/items/ClientArmor.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/objects/items/ClientShifter.h"
#include "knclient/properties/ClientArmorProperties.h"

namespace {

Armor* MakeClientArmor(ArmorProperties* record) {
    // The manager builds ClientArmorProperties wherever an armour record is
    // asked for; any other record keeps the shared armour.
    if (auto* client = dynamic_cast<ClientArmorProperties*>(record)) {
        return new ClientArmor(client);
    }
    return new Armor(record);
}

}  // namespace

void RegisterItemObjects(ClientObjectRegistry& registry) {
    registry.Register(static_cast<int32_t>(ClientClassId::InventoryObject),
                      &ClientObjectRegistry::ConstructInPlace<ClientInventoryObject>);
    registry.Register(static_cast<int32_t>(ClientClassId::Shifter),
                      &ClientObjectRegistry::ConstructInPlace<ClientShifter>);
    registry.RegisterArmor(&MakeClientArmor);
}
