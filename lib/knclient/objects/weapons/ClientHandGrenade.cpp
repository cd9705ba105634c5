/*
 * Turns the shared grenade's firing and ammunition notices into a charge start time and an item
 * quantity notice, and works out the throw speed from how long the charge has run. Notify starts
 * the charge when firing begins, UpdateThrowSpeed measures from that start, and MarkThrown must
 * clear it before another charge can begin.
 */
#include "knclient/objects/weapons/ClientHandGrenade.h"

#include <algorithm>

#include "core/GameClock.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/HandGrenade.h"

ClientHandGrenade::~ClientHandGrenade() = default;

HandGrenade* ClientHandGrenade::GetGrenade() const {
    GameObject* object = GetGameObject();
    return object != nullptr && object->IsKindOf(ObjectClassId::HandGrenade)
               ? static_cast<HandGrenade*>(object)
               : nullptr;
}

void ClientHandGrenade::Notify(GameObjectMessage* message) {
    ClientWeapon::Notify(message);
    HandGrenade* grenade = GetGrenade();
    if (message == nullptr || grenade == nullptr || message->mSubject != grenade) {
        return;
    }
    switch (message->mCode) {
        case Weapon_AmmunitionChanged: {
            // Inventory and HUD views show item quantities: the grenade count
            // is the rounds of fire mode 0.
            InventoryObjectQuantityChangedMessage changed(grenade, grenade->GetShownQuantity());
            grenade->Deliver(changed);
            break;
        }
        case Weapon_FiringChanged:
            if (grenade->IsFiring()) {
                StartCharge(GameClock::Get()->now);
            }
            break;
        default:
            break;
    }
}

void ClientHandGrenade::StartCharge(uint32_t now) {
    // Zero stands for no charge running, so a repeated firing notice keeps the first start time
    // and the time already held is not lost.
    if (mChargeStart == 0) {
        mChargeStart = now;
    }
}

float ClientHandGrenade::UpdateThrowSpeed(uint32_t now) {
    const HandGrenade* grenade = GetGrenade();
    if (grenade == nullptr) {
        return mThrowSpeed;
    }
    const float low = grenade->GetMinimumVelocity();
    const float high = grenade->GetMaximumVelocity();
    const ClientWeaponProperties* record = GetWeaponRecord();
    const uint32_t duration = record != nullptr ? record->grenadeFullThrowDuration : 0;
    if (duration == 0) {
        // No build-up time: a throw at full speed at once, never a division
        // by zero.
        mThrowSpeed = high;
        return mThrowSpeed;
    }
    // The cap holds the speed at the maximum once the duration is reached. With speeds 10 to 30
    // and a duration of 1000, 500 held gives 10 + 0.02 * 500 = 20, and 1500 held counts as 1000
    // and gives 30.
    const uint32_t elapsed = std::min(now - mChargeStart, duration);
    mThrowSpeed = low + ((high - low) / static_cast<float>(duration)) * static_cast<float>(elapsed);
    return mThrowSpeed;
}
