#pragma once

// Session upkeep and support messages: clock rate, world-consistency check,
// link-dead driver notices, debug drawings, voice host, character knowledge,
// chat filter, relayed chat, customer-service traffic and in-game mail.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/messages/ChatMsg.h"
#include "knclient/net/NetMessage.h"

// About the driver of the vehicle the player rides in.
class LinkDeadAwarenessMsg : public NetMessageOf<103, kValidWhenRead> {
public:
    LinkDeadAwarenessMsg() = default;
    LinkDeadAwarenessMsg(uint16_t player, uint16_t vehicle, uint32_t event)
        : NetMessageOf(kStartsValid), mPlayerGuid(player), mVehicleGuid(vehicle), mEvent(event) {}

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
class SyncMessage : public NetMessageOf<155, kValidWhenRead> {
public:
    enum Kind : uint32_t { kBegin = 1, kRecords = 2, kReport = 3, kDataChecksum = 5 };

    uint32_t GetKind() const { return mKind; }
    uint32_t GetValue() const { return mValue; }
    const std::vector<SyncObjectRecord>& GetRecords() const { return mRecords; }

    void SetKind(uint32_t kind, uint32_t value) { Store(std::tie(mKind, mValue), kind, value); }
    void AddRecord(const SyncObjectRecord& record);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mValue = 0;
    std::vector<SyncObjectRecord> mRecords;
};

// A debugging drawing; read and ignored.
class DebugDrawMessage : public NetMessageOf<156, kValidWhenRead> {
public:
    static constexpr int kMaxPoints = 3;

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

// The rate of the game clock; echoed back unchanged.
class ClockCalibrationMessage : public NetMessageOf<204, kStartsValid> {
public:
    ClockCalibrationMessage() = default;
    explicit ClockCalibrationMessage(double timeScale) : mTimeScale(timeScale) {}

    double GetTimeScale() const { return mTimeScale; }
    // A rate the clock can take: finite and above zero.
    bool IsUsableTimeScale() const;

    void TransferFields(NetMessageFields& fields) override;

private:
    double mTimeScale = 1.0;
};

// What the client may know of another character.
class CharacterKnowledgeMessage : public NetMessageOf<236, kValidWhenRead> {
public:
    static constexpr int kCertificationBits = 46;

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
class MailMessage : public NetMessageOf<241, kValidWhenRead> {
public:
    const std::string& GetFrom() const { return mFrom; }
    const std::string& GetSubject() const { return mSubject; }
    const std::string& GetText() const { return mText; }
    void SetMail(const std::string& from, const std::string& subject, const std::string& text) {
        Store(std::tie(mFrom, mSubject, mText), from, subject, text);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    std::string mFrom;
    std::string mSubject;
    std::string mText;
};
