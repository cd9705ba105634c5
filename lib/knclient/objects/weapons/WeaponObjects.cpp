// The weapons family's client classes: weapons and their held forms,
// ammunition and deployed explosives.
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/weapons/ClientAmmunition.h"
#include "knclient/objects/weapons/ClientArmorSiphon.h"
#include "knclient/objects/weapons/ClientExplosive.h"
#include "knclient/objects/weapons/ClientHandGrenade.h"
#include "knclient/objects/weapons/ClientHeavyWeapon.h"
#include "knclient/objects/weapons/ClientLazer.h"
#include "knclient/objects/weapons/ClientNTUSiphon.h"
#include "knclient/objects/weapons/ClientProjectile.h"
#include "knclient/objects/weapons/ClientRadiationCloud.h"
#include "knclient/objects/weapons/ClientSensorShield.h"
#include "knclient/objects/weapons/ClientWeapon.h"

// Each entry pairs a class id with the ConstructInPlace instantiation for one concrete client
// type, so the registry can build the right object from the number alone. A new kind of weapon
// object needs its header above and its own add line here; the template argument has to be a
// complete type at that point.
void RegisterWeaponObjects(ClientObjectRegistry& registry) {
    using Id = ClientClassId;
    // Keeps the enum-to-integer cast in one place, since Register takes the id as a plain int32_t.
    // The lambda holds the registry by reference and is used only while this function runs.
    auto add = [&](Id id, ClientObjectRegistry::Constructor constructor) {
        registry.Register(static_cast<int32_t>(id), constructor);
    };
    // Ammunition, mines, boomers and the rest below each have their own client type, so none of
    // them may share the plain ClientWeapon entry at the end.
    add(Id::Ammunition, &ClientObjectRegistry::ConstructInPlace<ClientAmmunition>);
    add(Id::HEMine, &ClientObjectRegistry::ConstructInPlace<ClientHEMine>);
    add(Id::Boomer, &ClientObjectRegistry::ConstructInPlace<ClientBoomer>);
    add(Id::Projectile, &ClientObjectRegistry::ConstructInPlace<ClientProjectile>);
    add(Id::HandGrenade, &ClientObjectRegistry::ConstructInPlace<ClientHandGrenade>);
    add(Id::Lazer, &ClientObjectRegistry::ConstructInPlace<ClientLazer>);
    add(Id::HeavyWeapon, &ClientObjectRegistry::ConstructInPlace<ClientHeavyWeapon>);
    add(Id::NTUSiphon, &ClientObjectRegistry::ConstructInPlace<ClientNTUSiphon>);
    add(Id::ArmorSiphon, &ClientObjectRegistry::ConstructInPlace<ClientArmorSiphon>);
    add(Id::SensorShield, &ClientObjectRegistry::ConstructInPlace<ClientSensorShield>);
    add(Id::RadiationCloud, &ClientObjectRegistry::ConstructInPlace<ClientRadiationCloud>);
    // Every other weapon kind (and the applicators the class choice sends
    // here) is a client weapon.
    add(Id::Weapon, &ClientObjectRegistry::ConstructInPlace<ClientWeapon>);
}
