#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

class BitStream;
class InventoryObjectProperties;
class PropertiesManager;

// InventoryObject_QuantityChanged: the quantity of an inventory object changed; carries the
// quantity it had before.
struct InventoryObjectQuantityChangedPayload {
    int32_t mPreviousQuantity;
};
using InventoryObjectQuantityChangedMessage =
    GameObjectNotice<InventoryObject_QuantityChanged, InventoryObjectQuantityChangedPayload>;

// Everything an avatar can carry in holsters, backpack, a vehicle trunk or a
// locker: generic items, medkits, locker containers, ammunition boxes and
// every weapon and tool.  Adds a quantity, the item's inventory record with
// the answers derived from it, and the in-trade mark.
class InventoryObject : public GameObjectKind<GameObject, ObjectClassId::InventoryObject> {
public:
    // Use action offered for an item on the ground within reach.
    static constexpr uint32_t kUseActionPickUp = 55;
    // Holster kinds 0 and 1 are hip holsters, 2 and 3 back holsters; mount
    // kinds 0 and 1 are pilot mounts, 2 a gunner mount.
    static constexpr uint32_t kGunnerMount = 2;
    static constexpr int kQuantityBits = 16;

    // `properties` may be null until ResolveProperties finds the record; the
    // item then answers with the record defaults.
    InventoryObject(InventoryObjectProperties* properties, StringRef className, uint16_t guid);
    InventoryObject(InventoryObjectProperties* properties, uint16_t guid);
    ~InventoryObject() override;

    void ResolveProperties() override;
    int32_t GetQuantity() const override { return mQuantity; }
    // Stores a different quantity and announces it with InventoryObject_QuantityChanged.
    void SetQuantity(int32_t quantity) override;
    bool CanBeInFavorites() const override;
    // 55 (pick up) for an intact item on the ground within the game's pick-up
    // range of the user, when the type can be picked up; else 0.
    uint32_t GetUseAction(GameObject* user) const override;

    // The detailed form adds the quantity (16 bits) after the base part.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    virtual bool FitsHolster(uint32_t holsterKind) const;
    virtual bool FitsVehicleMount(uint32_t mountKind) const;
    // Fills the stack to its maximum; deep also refills every inventory
    // object among the children, in slot order.
    virtual void RefillAmmunition(bool deep);
    virtual bool IsNoDrop() const;
    virtual bool IsInTrade() const { return mInTrade != 0; }
    // Stores the mark; a change is announced with InventoryObject_InTradeChanged.
    virtual void SetInTrade(bool inTrade);
    virtual bool IsReadyToFire() const { return true; }

    InventoryObjectProperties* GetInventoryObjectProperties() const {
        return mInventoryObjectProperties;
    }
    int32_t GetStackSizeMax() const;
    int32_t GetIconWidth() const;
    int32_t GetIconHeight() const;
    float GetHolsterTime() const;
    float GetEquipTime() const;
    float GetDeployRange() const;
    bool WorksNoPvp() const;
    bool CanHaveShortcut() const;
    bool IsUsableFromInventory() const;
    bool IsDeployable() const;
    bool IsDeleteAfterUse() const;
    bool IsAllowedInTrunk() const;
    bool UsesTwoBackHolsters() const;
    // Whether the item may leave its slot now (a weapon not while it fires).
    virtual bool CanBeMoved() const { return true; }
    // Same class as `other` and room left in this stack (the other's
    // quantity is not looked at).
    bool CanStackWith(const GameObject* other) const;
    // Whether the interned type name is one the item can be used on.
    bool CanBeUsedOn(StringRef typeName) const;

    // The inventory grid's names for the quantity.
    int32_t GetStackCount() const { return GetQuantity(); }
    void SetStackCount(int32_t count) { SetQuantity(count); }

private:
    // The item's record, or a record with the defaults while it has none.
    const InventoryObjectProperties& Record() const;
    bool TestRecordFlag(uint32_t bit) const;

    InventoryObjectProperties* mInventoryObjectProperties;
    int32_t mQuantity = 1;
    uint8_t mInTrade = 0;
};
