// The weapons family's client classes: weapons and their held forms,
// ammunition and deployed explosives.
#include "knclient/game/ClientClassChoice.h"
#include "knclient/game/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/weapons/ClientAmmunition.h"
#include "knclient/objects/weapons/ClientExplosive.h"

void RegisterWeaponObjects(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    auto add = [&](Id id, ClientObjectRegistry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    add(Id::Ammunition, &ClientObjectRegistry::ConstructInPlace<ClientAmmunition>);
    add(Id::HEMine, &ClientObjectRegistry::ConstructInPlace<ClientHEMine>);
    add(Id::Boomer, &ClientObjectRegistry::ConstructInPlace<ClientBoomer>);
}
