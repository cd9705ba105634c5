/*
 * Answers what can be done with a carried item by combining its type's record with its own state:
 * quantity, parent and in-trade mark. Flag questions pass through TestRecordFlag and number
 * questions go straight to Record, which hands out default values while no record is attached, so
 * no caller has to test for null. Refills and stream reads change the quantity through
 * SetQuantity, so observers hear of them like any other change.
 */
#include "knobjects/shared/items/InventoryObject.h"

#include <algorithm>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectPool.h"

namespace {
namespace FILE_LOCAL {

constexpr float kDefaultPickupRange = 2.0f;

// The game-wide pick-up range; the record's default without a record.
float PickupRange(PropertiesManager* manager) {
    // The manager and its game record may each be null, and either case falls back to the
    // constant.
    const GameProperties* game = manager != nullptr ? manager->GetGameProperties() : nullptr;
    return game != nullptr ? game->pickupRange : kDefaultPickupRange;
}

}  // namespace FILE_LOCAL
}  // namespace

// The typed pointer is kept beside the one handed to the base because GameObjectProperties is a
// virtual base of the record, and static_cast cannot lead back down from a virtual base.
InventoryObject::InventoryObject(InventoryObjectProperties* properties, StringRef className,
                                 uint16_t guid)
    : GameObjectKind(properties, className, guid), mInventoryObjectProperties(properties) {}

InventoryObject::InventoryObject(InventoryObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mInventoryObjectProperties(properties) {}

InventoryObject::~InventoryObject() = default;

// Adding fields to the class can break the build here, before an object too big for its pool slot
// is ever created.
static_assert(GameObjectPool::Fits<InventoryObject>(), "inventory objects outgrow their storage");

const InventoryObjectProperties& InventoryObject::Record() const {
    if (mInventoryObjectProperties != nullptr) {
        return *mInventoryObjectProperties;
    }
    // One default record is built on first use and shared by the items that have none, so it is
    // handed out as const.
    static const InventoryObjectProperties defaults;
    return defaults;
}

bool InventoryObject::TestRecordFlag(uint32_t bit) const {
    return Record().TestInventoryFlag(bit);
}

void InventoryObject::ResolveProperties() {
    PropertiesManager* manager = GetPropertiesManager();
    if (manager == nullptr) {
        return;
    }
    // The lookup result replaces the constructor's pointer even when it is null, which puts the
    // item back on the defaults; without a manager the old pointer stays.
    mInventoryObjectProperties = manager->FindInventoryObjectProperties(GetClassName());
}

void InventoryObject::SetQuantity(int32_t quantity) {
    if (quantity == mQuantity) {
        return;
    }
    const int32_t previous = mQuantity;
    // The new value is stored before delivery, so an observer that calls GetQuantity sees it and
    // takes the old one from the message. Going from 1 to 50 delivers 1 while the item already
    // answers 50.
    mQuantity = quantity;
    InventoryObjectQuantityChangedMessage message(this, previous);
    Deliver(message);
}

bool InventoryObject::CanBeInFavorites() const {
    // The flag forbids, so the answer is inverted: an item without a record may be a favorite,
    // since the default record leaves this bit clear.
    return !TestRecordFlag(InventoryObjectProperties::kNoFavorites);
}

uint32_t InventoryObject::GetUseAction(GameObject* user) const {
    // An item with a parent is held or stored somewhere, so only a parentless one counts as lying
    // on the ground.
    if (user == nullptr || IsDestroyed() || GetParent() != nullptr) {
        return 0;
    }
    const Vector3d delta = GetPosition() - user->GetPosition();
    const float range = FILE_LOCAL::PickupRange(GetPropertiesManager());
    // Comparing squares avoids a square root. With a range of 2.0 the limit is 4.0: an offset of
    // (1, 1, 1) gives 3 and is in reach, and a distance of exactly 2.0 still counts.
    if (delta.Dot(delta) <= range * range && CanBePickedUp()) {
        return kUseActionPickUp;
    }
    return 0;
}

void InventoryObject::WriteStateToStream(BitStream& stream, bool detailed) {
    GameObject::WriteStateToStream(stream, detailed);
    if (detailed) {
        // The reader must take the same 16 bits at the same place, after the base part and under
        // the same detailed setting, or the fields that follow are misread. The field can
        // represent 0 to 65535.
        stream.WriteUInt32(static_cast<uint32_t>(GetQuantity()), kQuantityBits);
    }
}

void InventoryObject::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    if (detailed) {
        // Going through SetQuantity announces a value that differs from the current one, while a
        // repeated state stays silent.
        SetQuantity(static_cast<int32_t>(stream.ReadUInt32(kQuantityBits)));
    }
}

bool InventoryObject::FitsHolster(uint32_t holsterKind) const {
    if (holsterKind <= 1) {
        return TestRecordFlag(InventoryObjectProperties::kFitsInHipHolster);
    }
    if (holsterKind <= 3) {
        return TestRecordFlag(InventoryObjectProperties::kFitsInBackHolster);
    }
    // Kinds from 4 up match no holster, whatever the record's flags say.
    return false;
}

bool InventoryObject::FitsVehicleMount(uint32_t mountKind) const {
    if (mountKind < kGunnerMount) {
        return TestRecordFlag(InventoryObjectProperties::kFitsInPilotMount);
    }
    if (mountKind == kGunnerMount) {
        return TestRecordFlag(InventoryObjectProperties::kFitsInGunnerMount);
    }
    return false;
}

void InventoryObject::RefillAmmunition(bool deep) {
    // The item's own change is announced before the children are visited, so the slots may already
    // differ when the loop starts.
    SetQuantity(GetStackSizeMax());
    if (!deep) {
        return;
    }
    // Index loop: an observer of a refill may change the slots.
    for (uint32_t slot = 0; slot < GetSlotCount(); ++slot) {
        GameObject* child = GetChildAt(slot);
        // The kind test makes the cast valid and skips children that are not inventory objects.
        // The call is virtual and passes true again, so a subclass refills in its own way and
        // nested containers are reached too.
        if (child != nullptr && child->IsKindOf(kTypeId)) {
            static_cast<InventoryObject*>(child)->RefillAmmunition(true);
        }
    }
}

bool InventoryObject::IsNoDrop() const {
    return TestRecordFlag(InventoryObjectProperties::kNoDrop);
}

void InventoryObject::SetInTrade(bool inTrade) {
    // The mark is reduced to 0 or 1 so that it compares exactly with the stored byte, and setting
    // the same state twice sends one message.
    const uint8_t value = inTrade ? 1 : 0;
    if (value == mInTrade) {
        return;
    }
    mInTrade = value;
    SendMessage(InventoryObject_InTradeChanged);
}

int32_t InventoryObject::GetStackSizeMax() const {
    return Record().stackSizeMax;
}

int32_t InventoryObject::GetIconWidth() const {
    return Record().iconWidth;
}

int32_t InventoryObject::GetIconHeight() const {
    return Record().iconHeight;
}

float InventoryObject::GetHolsterTime() const {
    return Record().holsterTime;
}

float InventoryObject::GetEquipTime() const {
    return Record().equipTime;
}

float InventoryObject::GetDeployRange() const {
    return Record().deployRange;
}

bool InventoryObject::WorksNoPvp() const {
    return TestRecordFlag(InventoryObjectProperties::kWorksNoPvp);
}

bool InventoryObject::CanHaveShortcut() const {
    return TestRecordFlag(InventoryObjectProperties::kCanHaveShortcut);
}

bool InventoryObject::IsUsableFromInventory() const {
    return TestRecordFlag(InventoryObjectProperties::kUsableFromInventory);
}

bool InventoryObject::IsDeployable() const {
    return TestRecordFlag(InventoryObjectProperties::kDeployable);
}

bool InventoryObject::IsDeleteAfterUse() const {
    return TestRecordFlag(InventoryObjectProperties::kDeleteAfterUse);
}

bool InventoryObject::IsAllowedInTrunk() const {
    return TestRecordFlag(InventoryObjectProperties::kAllowedInTrunk);
}

bool InventoryObject::UsesTwoBackHolsters() const {
    return TestRecordFlag(InventoryObjectProperties::kUsesTwoBackHolsters);
}

bool InventoryObject::CanStackWith(const GameObject* other) const {
    // The test is not symmetric, as only this stack needs room. With a maximum of 10, a stack of 9
    // accepts and one of 10 refuses; a new item on the default record has 1 of 1 and refuses.
    return other != nullptr && other->GetClassName() == GetClassName() &&
           mQuantity < GetStackSizeMax();
}

bool InventoryObject::CanBeUsedOn(StringRef typeName) const {
    // An empty list, as in the default record, means the item can be used on nothing.
    const auto& types = Record().useableObjectTypes;
    return std::find(types.begin(), types.end(), typeName) != types.end();
}
