#pragma once

// Item, inventory and terminal messages.
//
// Each class is registered in the message catalogue under its opcode; a class
// without a field list travels as its opcode alone until its fields are added.

#include <cstdint>

#include "knclient/net/NetMessage.h"

class UseItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 16;

    UseItemMessage() : NetMessage(kOpcode, true) {}
};

class MoveItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 17;

    MoveItemMessage() : NetMessage(kOpcode, true) {}
};

class ObjectDetachMessage : public NetMessage {
public:
    static constexpr int kOpcode = 39;

    ObjectDetachMessage() : NetMessage(kOpcode, false) {}
};

class RequestDestroyMessage : public NetMessage {
public:
    static constexpr int kOpcode = 45;

    RequestDestroyMessage() : NetMessage(kOpcode, true) {}
};

class PickupItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 54;

    PickupItemMessage() : NetMessage(kOpcode, true) {}
};

class DropItemMessage : public NetMessage {
public:
    static constexpr int kOpcode = 55;

    DropItemMessage() : NetMessage(kOpcode, true) {}
};

class InventoryStateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 56;

    InventoryStateMessage() : NetMessage(kOpcode, false) {}
};

class ItemTransactionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 68;

    ItemTransactionMessage() : NetMessage(kOpcode, true) {}
};

class AvatarImplantMessage : public NetMessage {
public:
    static constexpr int kOpcode = 88;

    AvatarImplantMessage() : NetMessage(kOpcode, true) {}
};

class DeployObjectMessage : public NetMessage {
public:
    static constexpr int kOpcode = 93;

    DeployObjectMessage() : NetMessage(kOpcode, true) {}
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

class TargetingImplantRequest : public NetMessage {
public:
    static constexpr int kOpcode = 181;

    TargetingImplantRequest() : NetMessage(kOpcode, true) {}
};

class FacilityBenefitShieldChargeRequestMessage : public NetMessage {
public:
    static constexpr int kOpcode = 194;

    FacilityBenefitShieldChargeRequestMessage() : NetMessage(kOpcode, true) {}
};

class ProximityTerminalUseMessage : public NetMessage {
public:
    static constexpr int kOpcode = 195;

    ProximityTerminalUseMessage() : NetMessage(kOpcode, true) {}
};

class OrderTerminalBugMessage : public NetMessage {
public:
    static constexpr int kOpcode = 239;

    OrderTerminalBugMessage() : NetMessage(kOpcode, true) {}
};
