#pragma once

// Item, inventory and terminal messages.  Fields are public members in wire
// order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>

#include "knclient/net/NetMessage.h"

// Every field always travels: 257 bits in all.
class UseItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 16;

    UseItemMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mUserGuid = 0;
    uint16_t mItemGuid = 0;
    uint16_t mGuid3 = 0;
    uint32_t mValue1 = 0;
    uint8_t mFlag = 0;
    float mFirstPosition[3] = {0.0f, 0.0f, 0.0f};
    float mSecondPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    uint32_t mValue2 = 0;
};

// Five 16-bit values; the sender's (a, b, c, d, e) travel as d, a, b, c, e.
class MoveItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 17;

    MoveItemMessage() : NetMessage(kOpcode, true) {}
    MoveItemMessage(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e)
        : NetMessage(kOpcode, true), mValues{d, a, b, c, e} {}

    void TransferFields(NetMessageFields& fields) override;

    // In wire order.
    uint16_t mValues[5] = {0, 0, 0, 0, 0};
};

class ObjectDetachMessage : public NetMessage {
public:
    static constexpr int kOpcode = 39;

    ObjectDetachMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mParentGuid = 0;
    uint16_t mChildGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mOrientation[3] = {0, 0, 0};
};

class RequestDestroyMessage : public NetMessage {
public:
    static constexpr int kOpcode = 45;

    RequestDestroyMessage() : NetMessage(kOpcode, true) {}
    explicit RequestDestroyMessage(uint16_t guid) : NetMessage(kOpcode, true), mObjectGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
};

class PickupItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 54;

    PickupItemMessage() : NetMessage(kOpcode, true) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mValue1 = 0;  // its low byte travels
    uint32_t mValue2 = 0;  // its low half travels
};

// One guid; WeaponDryFireMessage and WeaponJammedMessage share the layout.
class DropItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 55;

    DropItemMessage() : NetMessage(kOpcode, true) {}
    explicit DropItemMessage(uint16_t guid) : NetMessage(kOpcode, true), mItemGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mItemGuid = 0;
};

class InventoryStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 56;

    InventoryStateMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue3 = 0;
};

// A purchase or sale at a terminal.
class ItemTransactionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 68;
    static constexpr int kNameCapacity = 64;
    // Transaction kinds: 7, so the type is 3 bits wide.
    static constexpr int kTransactionTypeCount = 7;

    ItemTransactionMessage() : NetMessage(kOpcode, true) {}

    // Copies at most 63 characters of the name.
    void SetItemName(const char* name);
    const char* GetItemName() const { return mItemName; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mTerminalGuid = 0;
    uint32_t mTransactionType = 0;
    uint32_t mValue1 = 0;  // its low half travels
    uint32_t mValue2 = 0;  // its low byte travels
    uint32_t mValue3 = 0;

private:
    char mItemName[kNameCapacity] = {};
};

class AvatarImplantMessage : public NetMessage {
public:
    static constexpr int kOpcode = 88;

    AvatarImplantMessage() : NetMessage(kOpcode, true) {}
    AvatarImplantMessage(uint16_t objectGuid, uint32_t action, uint32_t implant, uint32_t lastValue)
        : NetMessage(kOpcode, true),
          mObjectGuid(objectGuid),
          mAction(action),
          mImplant(implant),
          mLastValue(lastValue) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAction = 0;
    uint32_t mImplant = 0;
    uint32_t mLastValue = 0;
};

class DeployObjectMessage : public NetMessage {
public:
    static constexpr int kOpcode = 93;

    DeployObjectMessage() : NetMessage(kOpcode, true) {}
    DeployObjectMessage(uint16_t weaponGuid, const float position[3], const uint32_t orientation[3],
                        uint32_t value1, uint32_t value2);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mWeaponGuid = 0;
    uint32_t mValue1 = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mAngles[3] = {0, 0, 0};
    uint32_t mValue2 = 0;
};

// Two guids, laid out like UnuseItemMessage.
class LootItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 108;

    LootItemMessage() : NetMessage(kOpcode, true) {}
    LootItemMessage(uint16_t guid1, uint16_t guid2)
        : NetMessage(kOpcode, true), mGuid1(guid1), mGuid2(guid2) {}

    uint16_t GetGuid1() const { return mGuid1; }
    uint16_t GetGuid2() const { return mGuid2; }

    void TransferFields(NetMessageFields& fields) override {
        fields.Unsigned("guid1", mGuid1, 16);
        fields.Unsigned("guid2", mGuid2, 16);
    }

private:
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
};

class FacilityBenefitShieldChargeRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 194;

    FacilityBenefitShieldChargeRequestMessage() : NetMessage(kOpcode, true) {}
    explicit FacilityBenefitShieldChargeRequestMessage(uint16_t guid)
        : NetMessage(kOpcode, true), mObjectGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
};

class ProximityTerminalUseMessage : public NetMessage {
public:
    static constexpr int kOpcode = 195;

    ProximityTerminalUseMessage() : NetMessage(kOpcode, true) {}
    ProximityTerminalUseMessage(uint16_t objectGuid, uint16_t terminalGuid, uint8_t flag)
        : NetMessage(kOpcode, true),
          mObjectGuid(objectGuid),
          mTerminalGuid(terminalGuid),
          mFlag(flag) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint16_t mTerminalGuid = 0;
    uint8_t mFlag = 0;
};

class OrderTerminalBugMessage : public NetMessage {
public:
    static constexpr int kOpcode = 239;

    OrderTerminalBugMessage() : NetMessage(kOpcode, true) {}
};
