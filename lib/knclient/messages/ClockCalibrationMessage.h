#pragma once

// Session upkeep and support messages: clock rate, world-consistency check,
// link-dead driver notices, debug drawings, voice host, character knowledge,
// chat filter, relayed chat, customer-service traffic and in-game mail.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/messages/ChatMsg.h"
#include "knclient/net/NetMessage.h"

// The chat window's channel and filters; both directions.
class SetChatFilterMessage : public NetMessage {
public:
    static constexpr int kOpcode = 99;
    static constexpr int kFilterCount = 9;
    // Received channels above this one are taken as the open channel.
    static constexpr uint32_t kMaxChannel = 8;
    static constexpr uint32_t kOpenChannel = 2;

    SetChatFilterMessage() : NetMessage(kOpcode, true) {}
    SetChatFilterMessage(uint32_t channel, uint8_t flag)
        : NetMessage(kOpcode, true), mChannel(channel), mFlag(flag) {}

    uint32_t GetChannel() const { return mChannel; }
    uint8_t GetFlag() const { return mFlag; }
    // Filter bit 0..8 (false outside).
    bool GetFilter(int index) const;
    void SetFilter(int index, bool on);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mChannel = 0;
    uint8_t mFlag = 0;
    uint8_t mFilters[kFilterCount] = {};
};

// About the driver of the vehicle the player rides in.
class LinkDeadAwarenessMsg : public NetMessage {
public:
    static constexpr int kOpcode = 103;

    LinkDeadAwarenessMsg() : NetMessage(kOpcode, false) {}
    LinkDeadAwarenessMsg(uint16_t player, uint16_t vehicle, uint32_t event)
        : NetMessage(kOpcode, true), mPlayerGuid(player), mVehicleGuid(vehicle), mEvent(event) {}

    uint16_t GetPlayerGuid() const { return mPlayerGuid; }
    uint16_t GetVehicleGuid() const { return mVehicleGuid; }
    uint32_t GetEvent() const { return mEvent; }
    // The text key of the event, or null for an unknown event.
    static const char* EventText(uint32_t event, bool aircraft);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mPlayerGuid = 0;
    uint16_t mVehicleGuid = 0;
    uint32_t mEvent = 0;
};

// One object as the server sees it, for the consistency report.
struct SyncObjectRecord {
    std::string mName;
    uint32_t mMapGuid = 0;
    uint16_t mGuid = 0;
    uint32_t mTypeId = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

// The world-consistency check.
class SyncMessage : public NetMessage {
public:
    static constexpr int kOpcode = 155;
    enum Kind : uint32_t { kBegin = 1, kRecords = 2, kReport = 3, kDataChecksum = 5 };

    SyncMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetKind() const { return mKind; }
    uint32_t GetValue() const { return mValue; }
    const std::vector<SyncObjectRecord>& GetRecords() const { return mRecords; }

    void SetKind(uint32_t kind, uint32_t value);
    void AddRecord(const SyncObjectRecord& record);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mValue = 0;
    std::vector<SyncObjectRecord> mRecords;
};

// A debugging drawing; read and ignored.
class DebugDrawMessage : public NetMessage {
public:
    static constexpr int kOpcode = 156;
    static constexpr int kMaxPoints = 3;

    DebugDrawMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetKind() const { return mKind; }
    uint32_t GetObject() const { return mObject; }
    float GetValue1() const { return mValue1; }
    float GetValue2() const { return mValue2; }
    uint32_t GetPointCount() const { return mPointCount; }
    // Point 0..2 (null outside the count).
    const float* GetPoint(int index) const;

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mObject = 0xFFFFFFFFu;
    float mValue1 = 0.0f;
    float mValue2 = 0.0f;
    uint32_t mPointCount = 0;
    float mPoints[kMaxPoints][3] = {};
};

// Customer-service traffic; read and dropped.
class CSAssistMessage : public NetMessage {
public:
    static constexpr int kOpcode = 174;

    CSAssistMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetKind() const { return mKind; }
    uint32_t GetId() const { return mId; }
    uint8_t GetFlag() const { return mFlag; }
    const std::u16string& GetText() const { return mText; }
    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    uint32_t GetValue() const { return mValue; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mId = 0;
    uint8_t mFlag = 0;
    std::u16string mText;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    uint32_t mValue = 0;
};

class CSAssistCommentMessage : public NetMessage {
public:
    static constexpr int kOpcode = 175;

    CSAssistCommentMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetId() const { return mId; }
    uint32_t GetValue() const { return mValue; }
    uint8_t GetFlag() const { return mFlag; }
    const std::u16string& GetText1() const { return mText1; }
    const std::u16string& GetText2() const { return mText2; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mId = 0;
    uint32_t mValue = 0;
    uint8_t mFlag = 0;
    std::u16string mText1;
    std::u16string mText2;
};

// Who hosts the squad's voice chat; host -1 means the host stopped.
class VoiceHostInfo : public NetMessage {
public:
    static constexpr int kOpcode = 178;
    static constexpr uint16_t kNoHost = 0xFFFF;

    VoiceHostInfo() : NetMessage(kOpcode, false) {}
    explicit VoiceHostInfo(uint16_t host) : NetMessage(kOpcode, false), mHost(host) {}

    // The host as the signed number it stands for.
    int32_t GetHost() const { return static_cast<int16_t>(mHost); }
    bool HasHost() const { return mHost != kNoHost; }
    const std::string& GetAddress() const { return mAddress; }
    uint16_t GetPort() const { return mPort; }
    uint32_t GetSetting() const { return mSetting; }

    void SetHost(uint16_t host, const std::string& address, uint16_t port, uint32_t setting);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mHost = kNoHost;
    std::string mAddress;
    uint16_t mPort = 0;
    uint32_t mSetting = 0;
};

// A chat line relayed for observation, with one further text.
class SnoopMsg : public ChatMsg {
public:
    static constexpr int kOpcode = 188;

    SnoopMsg() : ChatMsg(kOpcode, false) {}

    const std::u16string& GetExtraText() const { return mExtraText; }
    void SetExtraText(const std::u16string& text);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::u16string mExtraText;
};

// The rate of the game clock; echoed back unchanged.
class ClockCalibrationMessage : public NetMessage {
public:
    static constexpr int kOpcode = 204;

    ClockCalibrationMessage() : NetMessage(kOpcode, true) {}
    explicit ClockCalibrationMessage(double timeScale)
        : NetMessage(kOpcode, true), mTimeScale(timeScale) {}

    double GetTimeScale() const { return mTimeScale; }
    // A rate the clock can take: finite and above zero.
    bool IsUsableTimeScale() const;

    void TransferFields(NetMessageFields& fields) override;

private:
    double mTimeScale = 1.0;
};

// What the client may know of another character.
class CharacterKnowledgeMessage : public NetMessage {
public:
    static constexpr int kOpcode = 236;
    static constexpr int kCertificationBits = 46;

    CharacterKnowledgeMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetCharacterId() const { return mCharacterId; }
    bool IsRemove() const { return mRemove == 1; }
    const std::u16string& GetName() const { return mName; }
    // Bit n for certification n (46 bits).
    uint64_t GetCertifications() const { return mCertifications; }
    uint32_t GetKnowledgeA() const { return mKnowledgeA; }
    uint32_t GetKnowledgeB() const { return mKnowledgeB; }
    uint32_t GetKnowledgeC() const { return mKnowledgeC; }

    void SetRemove(uint32_t characterId);
    void SetKnowledge(uint32_t characterId, const std::u16string& name, uint64_t certifications,
                      uint32_t a, uint32_t b, uint32_t c);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mCharacterId = 0;
    uint8_t mRemove = 0;
    std::u16string mName;
    uint64_t mCertifications = 0;
    uint32_t mKnowledgeA = 0;
    uint32_t mKnowledgeB = 0;
    uint32_t mKnowledgeC = 0;
};

// An in-game mail.
class MailMessage : public NetMessage {
public:
    static constexpr int kOpcode = 241;

    MailMessage() : NetMessage(kOpcode, false) {}

    const std::string& GetFrom() const { return mFrom; }
    const std::string& GetSubject() const { return mSubject; }
    const std::string& GetText() const { return mText; }
    void SetMail(const std::string& from, const std::string& subject, const std::string& text);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::string mFrom;
    std::string mSubject;
    std::string mText;
};
