#pragma once

// Item, inventory and terminal messages.  Fields are public members in wire
// order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>

#include "knclient/net/NetMessage.h"

// Every field always travels: 257 bits in all.
class UseItemMessage : public NetMessageOf<16, kStartsValid> {
public:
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
class MoveItemMessage : public NetMessageOf<17, kStartsValid> {
public:
    MoveItemMessage() = default;
    MoveItemMessage(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e)
        : mValues{d, a, b, c, e} {}

    void TransferFields(NetMessageFields& fields) override;

    // In wire order.
    uint16_t mValues[5] = {0, 0, 0, 0, 0};
};

class ObjectDetachMessage : public NetMessageOf<39, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mParentGuid = 0;
    uint16_t mChildGuid = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mOrientation[3] = {0, 0, 0};
};

class RequestDestroyMessage : public NetMessageOf<45, kStartsValid> {
public:
    RequestDestroyMessage() = default;
    explicit RequestDestroyMessage(uint16_t guid) : mObjectGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
};

class PickupItemMessage : public NetMessageOf<54, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mValue1 = 0;  // its low byte travels
    uint32_t mValue2 = 0;  // its low half travels
};

// One guid; WeaponDryFireMessage and WeaponJammedMessage share the layout.
class DropItemMessage : public NetMessageOf<55, kStartsValid> {
public:
    DropItemMessage() = default;
    explicit DropItemMessage(uint16_t guid) : mItemGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mItemGuid = 0;
};

class InventoryStateMessage : public NetMessageOf<56, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue3 = 0;
};

// A purchase or sale at a terminal.
class ItemTransactionMessage : public NetMessageOf<68, kStartsValid> {
public:
    static constexpr int kNameCapacity = 64;
    // Transaction kinds: 7, so the type is 3 bits wide.
    static constexpr int kTransactionTypeCount = 7;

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

class AvatarImplantMessage : public NetMessageOf<88, kStartsValid> {
public:
    AvatarImplantMessage() = default;
    AvatarImplantMessage(uint16_t objectGuid, uint32_t action, uint32_t implant, uint32_t lastValue)
        : mObjectGuid(objectGuid), mAction(action), mImplant(implant), mLastValue(lastValue) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAction = 0;
    uint32_t mImplant = 0;
    uint32_t mLastValue = 0;
};

class DeployObjectMessage : public NetMessageOf<93, kStartsValid> {
public:
    DeployObjectMessage() = default;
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
class LootItemMessage : public NetMessageOf<108, kStartsValid> {
public:
    LootItemMessage() = default;
    LootItemMessage(uint16_t guid1, uint16_t guid2) : mGuid1(guid1), mGuid2(guid2) {}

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

class FacilityBenefitShieldChargeRequestMessage : public NetMessageOf<194, kStartsValid> {
public:
    FacilityBenefitShieldChargeRequestMessage() = default;
    explicit FacilityBenefitShieldChargeRequestMessage(uint16_t guid) : mObjectGuid(guid) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
};

class ProximityTerminalUseMessage : public NetMessageOf<195, kStartsValid> {
public:
    ProximityTerminalUseMessage() = default;
    ProximityTerminalUseMessage(uint16_t objectGuid, uint16_t terminalGuid, uint8_t flag)
        : mObjectGuid(objectGuid), mTerminalGuid(terminalGuid), mFlag(flag) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint16_t mTerminalGuid = 0;
    uint8_t mFlag = 0;
};

// An order terminal that should not work where it stands: the empires of
// its building, of the building's capture terminal and of its hacker (3:
// none).
class OrderTerminalBugMessage : public NetMessageOf<239, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mBuildingEmpire = 3;
    uint32_t mCaptureEmpire = 3;
    uint32_t mHackingEmpire = 3;
};
