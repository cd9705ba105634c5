#pragma once

// Squad-definition and replication messages.  Three of them are a header in
// front of a replication stream: the message reads its own fields, and the
// squad-definition manager then reads the stream that follows from the same
// bit stream.

#include <cstdint>
#include <string>

#include "knclient/net/NetMessage.h"

// The changes to the list of squad summaries follow the opcode.
class ReplicationStreamMessage : public NetMessageOf<230, kValidWhenRead> {};

// An action on a squad definition; both directions.  Which fields follow the
// three common ones depends on the action code.
class SquadDefinitionActionMessage : public NetMessageOf<231, kStartsValid> {
public:
    static constexpr int kCertificationBits = 46;

    SquadDefinitionActionMessage() = default;
    explicit SquadDefinitionActionMessage(uint32_t action) : mAction(action) {}

    uint32_t GetAction() const { return mAction; }
    uint32_t GetDefinitionId() const { return mDefinitionId; }
    uint32_t GetIndex() const { return mIndex; }
    uint32_t GetMemberPosition() const { return mMemberPosition; }
    const std::u16string& GetText1() const { return mText1; }
    const std::u16string& GetText2() const { return mText2; }
    const std::u16string& GetText3() const { return mText3; }
    const std::u16string& GetText4() const { return mText4; }
    uint64_t GetCertifications() const { return mCertifications; }
    uint32_t GetValue32() const { return mValue32; }
    uint32_t GetValue16() const { return mValue16; }
    uint8_t GetFlag() const { return mFlag; }
    uint32_t GetValue3() const { return mValue3; }
    uint32_t GetExtra3() const { return mExtra3; }

    void SetDefinitionId(uint32_t id) {
        mDefinitionId = id;
        ClearPacked();
    }
    void SetIndex(uint32_t index) {
        mIndex = index;
        ClearPacked();
    }
    void SetMemberPosition(uint32_t position) {
        mMemberPosition = position;
        ClearPacked();
    }
    void SetText1(const std::u16string& text) {
        mText1 = text;
        ClearPacked();
    }
    void SetText2(const std::u16string& text) {
        mText2 = text;
        ClearPacked();
    }
    void SetText3(const std::u16string& text) {
        mText3 = text;
        ClearPacked();
    }
    void SetText4(const std::u16string& text) {
        mText4 = text;
        ClearPacked();
    }
    void SetCertifications(uint64_t certifications);
    void SetValue32(uint32_t value) {
        mValue32 = value;
        ClearPacked();
    }
    void SetValue16(uint32_t value) {
        mValue16 = value;
        ClearPacked();
    }
    void SetFlag(uint8_t flag) {
        mFlag = flag;
        ClearPacked();
    }
    void SetValue3(uint32_t value) {
        mValue3 = value;
        ClearPacked();
    }
    void SetExtra3(uint32_t value) {
        mExtra3 = value;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAction = 0;
    uint32_t mDefinitionId = 0;
    uint32_t mIndex = 0;
    std::u16string mText1;
    uint32_t mMemberPosition = 0;
    std::u16string mText2;
    uint64_t mCertifications = 0;
    uint32_t mValue32 = 0;
    std::u16string mText3;
    uint32_t mValue16 = 0;
    std::u16string mText4;
    uint8_t mFlag = 0;
    uint32_t mValue3 = 0;
    uint32_t mExtra3 = 0;
};

// The changed fields of one squad definition follow the definition id.
class SquadDetailDefinitionUpdateMessage : public NetMessageOf<232, kValidWhenRead> {
public:
    // 0 names the player's own squad definition.
    uint32_t GetDefinitionId() const { return mDefinitionId; }
    void SetDefinitionId(uint32_t id) {
        mDefinitionId = id;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mDefinitionId = 0;
};

// The changes to the tactics list follow the 16-bit value.
class TacticsMessage : public NetMessageOf<233, kValidWhenRead> {
public:
    uint32_t GetValue() const { return mValue; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mValue = 0;
};
