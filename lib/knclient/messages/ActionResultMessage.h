#pragma once

// Action, generic action and attribute messages.  Fields are public members in
// wire order; code that changes a field of a built message calls ClearPacked().
//
// Four messages carry an enumerated action code whose width is the number of
// bits needed for the count of codes (at least 1).  Their constructors refuse
// a code at or above the count: the message is then not valid and has opcode 0,
// and the send path drops it.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// Bits needed for `count` distinct codes: ceil(log2(count)), at least 1.
constexpr int ActionCodeWidth(uint32_t count) {
    int width = 1;
    while (width < 32 && (1u << width) < count) {
        ++width;
    }
    return width;
}

class ActionResultMessage : public NetMessage {
public:
    static constexpr int kOpcode = 31;

    ActionResultMessage() : NetMessage(kOpcode, false) {}

    bool IsSuccess() const { return mSuccess == 1; }
    uint32_t GetErrorCode() const { return mErrorCode; }
    void SetResult(bool success, uint32_t errorCode) {
        mSuccess = success ? 1 : 0;
        mErrorCode = success ? 0 : errorCode;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mSuccess = 0;
    uint32_t mErrorCode = 0;
};

class ActionProgressMessage : public NetMessage {
public:
    static constexpr int kOpcode = 33;

    ActionProgressMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mActionKind = 0;
    uint32_t mProgress = 0;
};

class ActionCancelMessage : public NetMessage {
public:
    static constexpr int kOpcode = 34;

    ActionCancelMessage() : NetMessage(kOpcode, true) {}
    ActionCancelMessage(uint16_t guid1, uint16_t guid2, uint32_t actionKind)
        : NetMessage(kOpcode, true), mGuid1(guid1), mGuid2(guid2), mActionKind(actionKind) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mActionKind = 0;
};

class ActionCancelAcknowledgeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 35;

    ActionCancelAcknowledgeMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mActionKind = 0;
};

class SetEmpireMessage : public NetMessage {
public:
    static constexpr int kOpcode = 36;

    SetEmpireMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mEmpire = 0;
};

class KorvaneAttributeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 44;

    KorvaneAttributeMessage() : NetMessage(kOpcode, true) {}
    KorvaneAttributeMessage(uint16_t guid, uint32_t attribute, uint32_t value)
        : NetMessage(kOpcode, true), mObjectGuid(guid), mAttribute(attribute), mValue(value) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAttribute = 117;
    uint32_t mValue = 0;
};

class GenericObjectActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 86;
    static constexpr uint32_t kCodeCount = 62;

    GenericObjectActionMessage() : NetMessage(kOpcode, true) {}
    GenericObjectActionMessage(uint16_t objectGuid, uint32_t code);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mCode = 0;
};

class ObjectDetectedMessage : public NetMessage {
public:
    static constexpr int kOpcode = 97;
    static constexpr size_t kMaxDetected = 50;

    ObjectDetectedMessage() : NetMessage(kOpcode, true) {}
    ObjectDetectedMessage(uint16_t guid1, uint16_t guid2, uint32_t value)
        : NetMessage(kOpcode, true), mGuid1(guid1), mGuid2(guid2), mValue(value) {}
    ObjectDetectedMessage(uint16_t guid1, uint16_t guid2, uint32_t value, uint16_t detected)
        : ObjectDetectedMessage(guid1, guid2, value) {
        AddDetected(detected);
    }

    // Appends a guid unless the list already holds 50.
    void AddDetected(uint16_t guid);
    const std::vector<uint16_t>& GetDetected() const { return mDetected; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    uint32_t mValue = 0;

private:
    std::vector<uint16_t> mDetected;
};

class GenericObjectAction2Message : public NetMessage {
public:
    static constexpr int kOpcode = 128;
    static constexpr uint32_t kCodeCount = 5;

    GenericObjectAction2Message() : NetMessage(kOpcode, true) {}
    GenericObjectAction2Message(uint32_t code, uint16_t guid1, uint16_t guid2);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCode = 0;
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
};

class KorvaneStringAttributeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 146;

    KorvaneStringAttributeMessage() : NetMessage(kOpcode, false) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAttribute = 0;
    std::u16string mText;
};

class GenericActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 167;
    static constexpr uint32_t kCodeCount = 46;

    GenericActionMessage() : NetMessage(kOpcode, true) {}
    explicit GenericActionMessage(uint32_t code);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCode = 0;
};

class GenericObjectActionAtPositionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 212;
    static constexpr uint32_t kCodeCount = 1;

    GenericObjectActionAtPositionMessage() : NetMessage(kOpcode, true) {}
    GenericObjectActionAtPositionMessage(uint16_t objectGuid, uint32_t code,
                                         const float position[3]);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mCode = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};
