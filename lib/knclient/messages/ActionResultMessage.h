/*
 * Declares the messages for action results, progress and cancelling, empire and attribute changes,
 * detected objects and coded generic actions. Each class gives its opcode to its NetMessageOf base
 * and overrides TransferFields, which moves its members to or from the packed form. Classes with
 * constructors that take values are declared kStartsValid, the others kValidWhenRead.
 * ActionCodeWidth is constexpr, so the code widths follow from the kCodeCount constants at compile
 * time.
 */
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
    // Starting at 1 gives counts of 0 and 1 a one-bit field.
    int width = 1;
    // For a count of 5, 2 and 4 are too small and 8 is enough, so the result is 3. The width test
    // must come first, because shifting a 32-bit 1 by 32 is undefined; counts above 2^31 stop at
    // 32.
    while (width < 32 && (1u << width) < count) {
        ++width;
    }
    return width;
}

class ActionResultMessage : public NetMessageOf<31, kValidWhenRead> {
public:
    // Exactly 1 counts as success, the same test TransferFields uses to leave out the error code.
    bool IsSuccess() const { return mSuccess == 1; }
    uint32_t GetErrorCode() const { return mErrorCode; }
    // Drops errorCode on success, so the built message holds the same values as one read from the
    // wire.
    void SetResult(bool success, uint32_t errorCode) {
        mSuccess = success ? 1 : 0;
        mErrorCode = success ? 0 : errorCode;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mSuccess = 0;
    uint32_t mErrorCode = 0;
};

class ActionProgressMessage : public NetMessageOf<33, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mActionKind = 0;
    uint32_t mProgress = 0;
};

class ActionCancelMessage : public NetMessageOf<34, kStartsValid> {
public:
    ActionCancelMessage() = default;
    ActionCancelMessage(uint16_t guid1, uint16_t guid2, uint32_t actionKind)
        : mGuid1(guid1), mGuid2(guid2), mActionKind(actionKind) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
    // Sent in 4 bits, so usable kinds are 0 to 15.
    uint32_t mActionKind = 0;
};

class ActionCancelAcknowledgeMessage : public NetMessageOf<35, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mActionKind = 0;
};

class SetEmpireMessage : public NetMessageOf<36, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    // Sent in 2 bits, so the range is 0 to 3.
    uint32_t mEmpire = 0;
};

class KorvaneAttributeMessage : public NetMessageOf<44, kStartsValid> {
public:
    KorvaneAttributeMessage() = default;
    KorvaneAttributeMessage(uint16_t guid, uint32_t attribute, uint32_t value)
        : mObjectGuid(guid), mAttribute(attribute), mValue(value) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAttribute = 117;
    uint32_t mValue = 0;
};

class GenericObjectActionMessage : public NetMessageOf<86, kStartsValid> {
public:
    // Legal codes are 0 to 61; 62 is the first one refused.
    static constexpr uint32_t kCodeCount = 62;

    GenericObjectActionMessage() = default;
    GenericObjectActionMessage(uint16_t objectGuid, uint32_t code);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mCode = 0;
};

class ObjectDetectedMessage : public NetMessageOf<97, kStartsValid> {
public:
    // Caps both AddDetected and the transfer of the list, so the two must keep using the same
    // constant.
    static constexpr size_t kMaxDetected = 50;

    ObjectDetectedMessage() = default;
    ObjectDetectedMessage(uint16_t guid1, uint16_t guid2, uint32_t value)
        : mGuid1(guid1), mGuid2(guid2), mValue(value) {}
    // Delegates first so the other fields are set, then adds the guid through AddDetected; the
    // list is still empty, so the guid fits.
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
    // Private, unlike the other fields, so that outside code can append only through the capped
    // AddDetected.
    std::vector<uint16_t> mDetected;
};

class GenericObjectAction2Message : public NetMessageOf<128, kStartsValid> {
public:
    // Legal codes are 0 to 4, which take 3 bits.
    static constexpr uint32_t kCodeCount = 5;

    GenericObjectAction2Message() = default;
    GenericObjectAction2Message(uint32_t code, uint16_t guid1, uint16_t guid2);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCode = 0;
    uint16_t mGuid1 = 0;
    uint16_t mGuid2 = 0;
};

// Has the same guid and 8-bit attribute as KorvaneAttributeMessage, with UTF-16 text in place of
// the 32-bit value.
class KorvaneStringAttributeMessage : public NetMessageOf<146, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mAttribute = 0;
    std::u16string mText;
};

class GenericActionMessage : public NetMessageOf<167, kStartsValid> {
public:
    // Legal codes are 0 to 45 in 6 bits; the width would stay the same up to a count of 64.
    static constexpr uint32_t kCodeCount = 46;

    GenericActionMessage() = default;
    explicit GenericActionMessage(uint32_t code);

    void TransferFields(NetMessageFields& fields) override;

    uint32_t mCode = 0;
};

class GenericObjectActionAtPositionMessage : public NetMessageOf<212, kStartsValid> {
public:
    static constexpr uint32_t kCodeCount = 1;

    GenericObjectActionAtPositionMessage() = default;
    // The position parameter is really a pointer, so the compiler doesn't check the 3: callers
    // must pass at least three floats.
    GenericObjectActionAtPositionMessage(uint16_t objectGuid, uint32_t code,
                                         const float position[3]);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mCode = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};
