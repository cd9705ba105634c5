#pragma once

// Object lifecycle and inventory messages.  Fields are public members in wire
// order; code that changes a field of a built message calls ClearPacked().

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// A new object: its header, then its state stream, which the object reads
// itself from the message's stream (opcode 24: the detailed form).
class ObjectCreateMessage : public NetMessageOf<23, kValidWhenRead> {
public:
    static constexpr int kSecondOpcode = 24;

    bool IsDetailed() const { return GetOpcode() == kSecondOpcode; }
    // Producers: the detailed form is the one a player gets of his own
    // soldier (every slot, the backpack's too).
    void SetDetailed(bool detailed) { SetOpcode(detailed ? kSecondOpcode : kOpcode, true); }
    bool HasParent() const { return mHasParent; }
    // Whether the object's state ended exactly where the bit length says.
    bool IsFullyRead();
    // Moves the read position to the end of the object's state.
    void SkipToEnd();

    // Producers (tools, tests): the state bits that follow the header.
    void SetState(const std::vector<uint8_t>& bytes, int bitCount);
    void SetParent(uint16_t parentGuid, uint32_t parentSlot);
    void ClearParent();

    // Reads the header; a bit length that points backwards or past the packet
    // is refused as a malformed packet (underflow).
    void Read() override;
    // Writes the header and the state, then stores the bit length.
    void Write() override;
    void TransferFields(NetMessageFields& fields) override;

    uint32_t mBitLength = 0;
    uint32_t mClassId = 0;
    uint16_t mObjectGuid = 0;
    uint16_t mParentGuid = 0;
    uint32_t mParentSlot = 0;
    // Stream position just after the opcode.
    int32_t mStartBit = 0;

protected:
    bool IsOwnOpcode(int opcode) const override {
        return opcode == kOpcode || opcode == kSecondOpcode;
    }

private:
    uint8_t mHasParent = 0;
    std::vector<uint8_t> mState;
    int mStateBits = 0;
};

class ObjectDeleteMessage : public NetMessageOf<25, kValidWhenRead> {
public:
    ObjectDeleteMessage() = default;
    ObjectDeleteMessage(uint16_t guid, uint32_t mode)
        : NetMessageOf(kStartsValid), mObjectGuid(guid), mMode(mode) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mMode = 0;
};

class ObjectAttachMessage : public NetMessageOf<42, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mParentGuid = 0;
    uint16_t mChildGuid = 0;
    uint32_t mSlot = 0;
};

class SetCurrentAvatarMessage : public NetMessageOf<50, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    uint32_t mStateCounter = 0;
    uint32_t mLashCounter = 0;
};

class ObjectHeldMessage : public NetMessageOf<51, kStartsValid> {
public:
    // The held slot that means nothing held (255 on the wire).
    static constexpr int32_t kNothingHeld = -1;

    ObjectHeldMessage() = default;
    ObjectHeldMessage(int32_t heldSlot, uint16_t avatarGuid, uint8_t queued)
        : mAvatarGuid(avatarGuid), mHeldSlot(heldSlot), mQueued(queued) {}

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mAvatarGuid = 0;
    int32_t mHeldSlot = 0;
    uint8_t mQueued = 0;
};

class ItemTransactionResultMessage : public NetMessageOf<69, kValidWhenRead> {
public:
    static constexpr uint32_t kErrorCodeCount = 53;

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mTerminalGuid = 0;
    uint32_t mTransactionType = 0;
    uint8_t mSuccess = 0;
    uint32_t mErrorCode = 0;
};

// Deployables shown on the overhead map.
class DeployableObjectsInfoMessage : public NetMessageOf<118, kValidWhenRead> {
public:
    struct Entry {
        uint16_t guid = 0;
        uint32_t kind = 0;
        float position[3] = {0.0f, 0.0f, 0.0f};
        uint16_t owner = 0;
    };

    void AddEntry(const Entry& entry);
    // The entry at the cursor; false at the end.
    bool GetNextEntry(uint16_t& guid, float position[3], uint32_t& kind, uint16_t& owner);
    const std::vector<Entry>& GetEntries() const { return mEntries; }

    void TransferFields(NetMessageFields& fields) override;

    uint8_t mAdd = 1;

private:
    std::vector<Entry> mEntries;
    size_t mCursor = 0;
};

// The kill report.
class DestroyDisplayMessage : public NetMessageOf<129, kValidWhenRead> {
public:
    // Shown as a suicide: no killer class, or the same character on both sides.
    bool IsSuicide() const {
        return mKillerClassId == 0 || mKillerCharacterId == mVictimCharacterId;
    }

    void TransferFields(NetMessageFields& fields) override;

    std::u16string mKillerName;
    uint32_t mKillerCharacterId = 0;
    uint32_t mKillerEmpire = 3;
    uint8_t mKillerMarked = 0;
    uint32_t mKillerClassId = 0;
    uint32_t mWeaponClassId = 0;
    std::u16string mVictimName;
    uint32_t mVictimCharacterId = 0;
    uint32_t mVictimEmpire = 3;
    uint8_t mVictimMarked = 0;
};

class ObjectDeployedMessage : public NetMessageOf<134, kValidWhenRead> {
public:
    static constexpr int kNameCapacity = 256;

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mObjectGuid = 0;
    std::string mObjectName = "null";
    uint32_t mResult = 2;
    uint32_t mCount = 0;
    uint32_t mMaximum = 0;
};

class ObjectDeployedCountMessage : public NetMessageOf<135, kValidWhenRead> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mBuildingGuid = 0;
    std::map<uint32_t, uint32_t> mCounts;
};

// Per-zone overrides of object properties: zone -> class -> key -> value.
class PropertyOverrideMessage : public NetMessageOf<213, kValidWhenRead> {
public:
    using Properties = std::map<std::string, std::string>;
    using Classes = std::map<uint32_t, Properties>;

    void TransferFields(NetMessageFields& fields) override;

    std::map<uint32_t, Classes> mZones;
    // Properties read (repeated keys included).
    uint32_t mCount = 0;
};
