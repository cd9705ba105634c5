/*
 * Declares messages that pair plain members with a TransferFields override for their wire layout.
 * Some keep the members private behind getters and setters that call ClearPacked() after a change;
 * the rabbit, score and variable messages expose theirs, which leaves that call to the code
 * altering a built message. Defaults matter, since they are what a message holds until it is set
 * or read. Where a mask, flag or kind leaves a field out of the transfer, the member keeps its
 * former value.
 */
#pragma once

// Effect, sound, help and game messages: effects, positional sounds, audio
// sequences, timed help, first-time events, favourite loadouts, training
// zones, mission actions and the score and variables of special game modes.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// An effect by name, either on an object or at a place: a guid whose low 16 bits are 0 selects the
// place.
class TriggerEffectMessage : public NetMessageOf<81, kValidWhenRead> {
public:
    // Counts the terminating zero, so a name has at most 31 characters.
    static constexpr int kEffectNameCapacity = 32;

    uint32_t GetObjectGuid() const { return mObjectGuid; }
    const char* GetEffectName() const { return mEffectName; }
    bool HasFade() const { return mFade == 1; }
    // Meaningful only if HasFade() holds, as is GetFadeTime(): without a fade neither is
    // transferred.
    bool IsFadeIn() const { return mFadeIn == 1; }
    uint32_t GetFadeTime() const { return mFadeTime; }
    const float* GetPosition() const { return mPosition; }
    // The caller keeps the index within 0 to 2.
    uint32_t GetOrientation(int index) const { return mOrientation[index]; }

    void SetEffect(uint32_t objectGuid, const char* name);
    void SetFade(bool fadeIn, uint32_t milliseconds);
    void SetPlacement(float x, float y, float z, uint32_t a, uint32_t b, uint32_t c);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mObjectGuid = 0;
    char mEffectName[kEffectNameCapacity] = {};
    uint8_t mFade = 0;
    uint8_t mFadeIn = 0;
    uint32_t mFadeTime = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mOrientation[3] = {0, 0, 0};
};

// An avatar's first-time events; both directions.
class AvatarFirstTimeEventMessage : public NetMessageOf<105, kStartsValid> {
public:
    // Names are kept to 255 characters.
    static constexpr size_t kMaxNameLength = 255;

    AvatarFirstTimeEventMessage() = default;
    explicit AvatarFirstTimeEventMessage(const std::string& event);
    AvatarFirstTimeEventMessage(uint32_t avatarGuid, const std::string& event, uint32_t objectGuid);

    uint32_t GetAvatarGuid() const { return mAvatarGuid; }
    uint32_t GetObjectGuid() const { return mObjectGuid; }
    const std::vector<std::string>& GetEvents() const { return mEvents; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAvatarGuid = 0;
    uint32_t mObjectGuid = 0;
    std::vector<std::string> mEvents;
};

// A sound by table index, with its place, range and volume. The wire narrows them: 5 bits for the
// sound, 9 for the range and 8 for the volume.
class TriggerSoundMessage : public NetMessageOf<107, kValidWhenRead> {
public:
    // Sizes the table in SoundName(), so the two change together.
    static constexpr uint32_t kSoundCount = 21;

    uint32_t GetSound() const { return mSound; }
    // The sound's file name, or null for an index outside the table.
    static const char* SoundName(uint32_t index);
    const float* GetPosition() const { return mPosition; }
    uint32_t GetRange() const { return mRange; }
    // After reading, a multiple of 1/255 between 0 and 1.
    float GetVolume() const { return mVolume; }
    void SetSound(uint32_t sound, float x, float y, float z, uint32_t range, float volume);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mSound = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mRange = 0;
    float mVolume = 0.0f;
};

class TrainingZoneMessage : public NetMessageOf<117, kStartsValid> {
public:
    TrainingZoneMessage() = default;
    // Avatar first, zone second; the members and the wire have them the other way round, and the
    // compiler can't catch a swap of two uint32_t arguments.
    TrainingZoneMessage(uint32_t avatarGuid, uint32_t zoneId)
        : mZoneId(zoneId), mAvatarGuid(avatarGuid) {}

    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetAvatarGuid() const { return mAvatarGuid; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint32_t mAvatarGuid = 0;
};

// One step of a sequence: two texts and a number, sent in this order.
struct AudioSequenceStep {
    std::string mFirstName;
    std::string mSecondName;
    uint32_t mValue = 0;
};

// An ordered list of steps, appended one at a time and sent in that order.
class AudioSequenceMessage : public NetMessageOf<225, kValidWhenRead> {
public:
    const std::vector<AudioSequenceStep>& GetSteps() const { return mSteps; }
    void AddStep(const AudioSequenceStep& step);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<AudioSequenceStep> mSteps;
};

// An action with one argument at most. The kind decides whether the name, the float or the integer
// is sent, so the setter called has to suit the kind.
class MissionActionMessage : public NetMessageOf<228, kStartsValid> {
public:
    MissionActionMessage() = default;
    explicit MissionActionMessage(uint32_t kind) : mKind(kind) {}

    uint32_t GetKind() const { return mKind; }
    const std::string& GetName() const { return mName; }
    float GetFloatValue() const { return mFloatValue; }
    uint32_t GetIntValue() const { return mIntValue; }
    void SetName(const std::string& name) {
        mName = name;
        ClearPacked();
    }
    void SetFloatValue(float value) {
        mFloatValue = value;
        ClearPacked();
    }
    void SetIntValue(uint32_t value) {
        mIntValue = value;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    // A value no read produces, since 3 bits end at 7. Left alone it is sent as 0, the low 3 bits
    // of 8, and the name follows.
    uint32_t mKind = 8;
    std::string mName;
    float mFloatValue = 0.0f;
    uint32_t mIntValue = 0;
};

// State of the rabbit game mode; the mask says which fields follow.
class RabbitUpdateMessage : public NetMessageOf<234, kValidWhenRead> {
public:
    // Bit 7 of the mask. With it set, only the empire can follow.
    static constexpr uint32_t kRoundEnd = 0x80;

    uint32_t mMask = 0;
    // Bits 0 to 3 of the mask stand for these in turn; 14 bits on the wire hold 0 to 16383.
    uint32_t mValues[4] = {0, 0, 0, 0};
    uint32_t mEmpire = 3;
    std::u16string mName;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mValue5 = 0;

    bool IsRoundEnd() const { return (mMask & kRoundEnd) != 0; }
    // Expects a bit number from 0 to 8, the bits that travel; a mask of 0x20 makes Has(5) true.
    bool Has(int bit) const { return (mMask & (1u << bit)) != 0; }

    void TransferFields(NetMessageFields& fields) override;
};

struct GameScoreEntry {
    std::u16string mName;
    uint32_t mEmpire = 0;
    uint32_t mScore = 0;
};

class GameScoreUpdateMessage : public NetMessageOf<237, kValidWhenRead> {
public:
    // The largest 4-bit count. TransferFields applies it, as mEntries is public and can be filled
    // past it.
    static constexpr size_t kMaxEntries = 15;

    // Signed, so -1 can stand until a mode is set; 2 bits hold just 0 to 3.
    int32_t mMode = -1;
    uint32_t mTime = 0;
    std::vector<GameScoreEntry> mEntries;

    void TransferFields(NetMessageFields& fields) override;

protected:
    // The opcode is taken as it comes.
    bool IsOwnOpcode(int) const override { return true; }
};

// Help names plus a front flag, which is on unless SetAtFront(false) or a read clears it.
class QueueTimedHelpMessage : public NetMessageOf<240, kValidWhenRead> {
public:
    static constexpr size_t kMaxHelps = 15;

    const std::vector<std::string>& GetHelps() const { return mHelps; }
    bool IsAtFront() const { return mAtFront == 1; }
    // False once 15 names are held.
    bool AddHelp(const std::string& name);
    void SetAtFront(bool atFront);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<std::string> mHelps;
    uint8_t mAtFront = 1;
};

// A variable of a special game mode; the value mask says which values follow.
class GameVarUpdate : public NetMessageOf<242, kValidWhenRead> {
public:
    // The bits also give the order on the wire, lowest first, so 17 means an integer and then a
    // position.
    enum ValueBit : uint32_t { kInt = 1, kFloat = 2, kText = 4, kWideText = 8, kPosition = 16 };

    uint32_t mTarget = 0xFFFFFFFFu;
    uint32_t mVariable = 0;
    // The highest value its 2 bits can carry.
    uint32_t mIndex = 3;
    uint32_t mValueMask = 0;
    uint32_t mIntValue = 0;
    float mFloatValue = 0.0f;
    std::string mText;
    std::u16string mWideText;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};

    void TransferFields(NetMessageFields& fields) override;
};
