// The session's weapon rows that ask about a soldier or the shared weapon
// alone: the weapons that can lock on, an OICW's second range, the
// soldier's reload requests for his hands and his seat.
#include "knclient/objects/ClientFamilyLink.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

void ClientFamilyLink::GetLockCapableWeapons(GameObject& avatar, std::vector<Weapon*>& out) {
    // The held weapon; a seat's weapons come with the client vehicles.
    if (!avatar.IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    GameObject* held = static_cast<Avatar&>(avatar).GetHeldObject();
    if (held != nullptr && held->IsKindOf(ObjectClassId::Weapon) &&
        As<ClientWeapon>(ClientOf(*held)) != nullptr) {
        out.push_back(static_cast<Weapon*>(held));
    }
}

float ClientFamilyLink::GetSecondRange(Weapon& weapon) {
    return weapon.IsOICW() ? weapon.GetRange() : 0.0f;
}

bool ClientFamilyLink::RequestReload(GameObject& avatar) {
    auto* client = As<ClientAvatar>(ClientObjectLink::ClientOf(avatar));
    return client != nullptr && client->Reload();
}

void ClientFamilyLink::ReloadSeatWeapons(GameObject& avatar) {
    auto* client = As<ClientAvatar>(ClientObjectLink::ClientOf(avatar));
    GameObject* seat = avatar.GetParent();
    auto* vehicle =
        seat != nullptr ? As<ClientVehicle>(ClientObjectLink::ClientOf(*seat)) : nullptr;
    // The last request waits for its answer (or its time) first.
    if (client == nullptr || vehicle == nullptr || client->GetWeaponActionEvent() != nullptr) {
        return;
    }
    (void)vehicle->ReloadSeatWeapons(*client);
}
