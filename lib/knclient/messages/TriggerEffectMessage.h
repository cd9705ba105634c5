#pragma once

// Effect, sound, help and game messages: effects, positional sounds, audio
// sequences, timed help, first-time events, favourite loadouts, training
// zones, mission actions and the score and variables of special game modes.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

class TriggerEffectMessage : public NetMessage {
public:
    static constexpr int kOpcode = 81;
    static constexpr int kEffectNameCapacity = 32;

    TriggerEffectMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetObjectGuid() const { return mObjectGuid; }
    const char* GetEffectName() const { return mEffectName; }
    bool HasFade() const { return mFade == 1; }
    bool IsFadeIn() const { return mFadeIn == 1; }
    uint32_t GetFadeTime() const { return mFadeTime; }
    const float* GetPosition() const { return mPosition; }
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

class FavoritesResponse : public NetMessage {
public:
    static constexpr int kOpcode = 95;

    FavoritesResponse() : NetMessage(kOpcode, false) {}

    uint32_t GetAvatarGuid() const { return mAvatarGuid; }
    uint32_t GetFavoriteType() const { return mFavoriteType; }
    uint32_t GetAction() const { return mAction; }
    uint32_t GetResult() const { return mResult; }
    void SetResponse(uint32_t guid, uint32_t type, uint32_t action, uint32_t result);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mAvatarGuid = 0;
    uint32_t mFavoriteType = 3;
    uint32_t mAction = 3;
    uint32_t mResult = 2;
};

// One favourite loadout line.
class FavoritesMessage : public NetMessage {
public:
    static constexpr int kOpcode = 96;
    enum Type : uint32_t { kInventory = 0, kVehicle = 1, kBattleFrame = 2 };

    FavoritesMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetFavoriteType() const { return mFavoriteType; }
    uint32_t GetAvatarGuid() const { return mAvatarGuid; }
    uint32_t GetLine() const { return mLine; }
    const std::u16string& GetName() const { return mName; }
    uint32_t GetArmor() const { return mArmor; }
    uint32_t GetFrameType() const { return mFrameType; }
    void SetLine(uint32_t type, uint32_t guid, uint32_t line, const std::u16string& name,
                 uint32_t armor, uint32_t frameType);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mFavoriteType = 0;
    uint32_t mAvatarGuid = 0;
    uint32_t mLine = 0;
    std::u16string mName;
    uint32_t mArmor = 0;
    uint32_t mFrameType = 0;
};

// An avatar's first-time events; both directions.
class AvatarFirstTimeEventMessage : public NetMessage {
public:
    static constexpr int kOpcode = 105;
    // Names are kept to 255 characters.
    static constexpr size_t kMaxNameLength = 255;

    AvatarFirstTimeEventMessage() : NetMessage(kOpcode, true) {}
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

class TriggerSoundMessage : public NetMessage {
public:
    static constexpr int kOpcode = 107;
    static constexpr uint32_t kSoundCount = 21;

    TriggerSoundMessage() : NetMessage(kOpcode, false) {}

    uint32_t GetSound() const { return mSound; }
    // The sound's file name, or null for an index outside the table.
    static const char* SoundName(uint32_t index);
    const float* GetPosition() const { return mPosition; }
    uint32_t GetRange() const { return mRange; }
    float GetVolume() const { return mVolume; }
    void SetSound(uint32_t sound, float x, float y, float z, uint32_t range, float volume);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mSound = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mRange = 0;
    float mVolume = 0.0f;
};

class TrainingZoneMessage : public NetMessage {
public:
    static constexpr int kOpcode = 117;

    TrainingZoneMessage() : NetMessage(kOpcode, true) {}
    TrainingZoneMessage(uint32_t avatarGuid, uint32_t zoneId)
        : NetMessage(kOpcode, true), mZoneId(zoneId), mAvatarGuid(avatarGuid) {}

    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetAvatarGuid() const { return mAvatarGuid; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint32_t mAvatarGuid = 0;
};

struct AudioSequenceStep {
    std::string mFirstName;
    std::string mSecondName;
    uint32_t mValue = 0;
};

class AudioSequenceMessage : public NetMessage {
public:
    static constexpr int kOpcode = 225;

    AudioSequenceMessage() : NetMessage(kOpcode, false) {}

    const std::vector<AudioSequenceStep>& GetSteps() const { return mSteps; }
    void AddStep(const AudioSequenceStep& step);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<AudioSequenceStep> mSteps;
};

class MissionActionMessage : public NetMessage {
public:
    static constexpr int kOpcode = 228;

    MissionActionMessage() : NetMessage(kOpcode, true) {}
    explicit MissionActionMessage(uint32_t kind) : NetMessage(kOpcode, true), mKind(kind) {}

    uint32_t GetKind() const { return mKind; }
    const std::string& GetName() const { return mName; }
    float GetFloatValue() const { return mFloatValue; }
    uint32_t GetIntValue() const { return mIntValue; }
    void SetName(const std::string& name);
    void SetFloatValue(float value);
    void SetIntValue(uint32_t value);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 8;
    std::string mName;
    float mFloatValue = 0.0f;
    uint32_t mIntValue = 0;
};

// State of the rabbit game mode; the mask says which fields follow.
class RabbitUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 234;
    static constexpr uint32_t kRoundEnd = 0x80;

    RabbitUpdateMessage() : NetMessage(kOpcode, false) {}

    uint32_t mMask = 0;
    uint32_t mValues[4] = {0, 0, 0, 0};
    uint32_t mEmpire = 3;
    std::u16string mName;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mValue5 = 0;

    bool IsRoundEnd() const { return (mMask & kRoundEnd) != 0; }
    bool Has(int bit) const { return (mMask & (1u << bit)) != 0; }

    void TransferFields(NetMessageFields& fields) override;
};

struct GameScoreEntry {
    std::u16string mName;
    uint32_t mEmpire = 0;
    uint32_t mScore = 0;
};

class GameScoreUpdateMessage : public NetMessage {
public:
    static constexpr int kOpcode = 237;
    static constexpr size_t kMaxEntries = 15;

    GameScoreUpdateMessage() : NetMessage(kOpcode, false) {}

    int32_t mMode = -1;
    uint32_t mTime = 0;
    std::vector<GameScoreEntry> mEntries;

    void TransferFields(NetMessageFields& fields) override;

protected:
    // The opcode is taken as it comes.
    bool IsOwnOpcode(int) const override { return true; }
};

class QueueTimedHelpMessage : public NetMessage {
public:
    static constexpr int kOpcode = 240;
    static constexpr size_t kMaxHelps = 15;

    QueueTimedHelpMessage() : NetMessage(kOpcode, false) {}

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
class GameVarUpdate : public NetMessage {
public:
    static constexpr int kOpcode = 242;
    enum ValueBit : uint32_t { kInt = 1, kFloat = 2, kText = 4, kWideText = 8, kPosition = 16 };

    GameVarUpdate() : NetMessage(kOpcode, false) {}

    uint32_t mTarget = 0xFFFFFFFFu;
    uint32_t mVariable = 0;
    uint32_t mIndex = 3;
    uint32_t mValueMask = 0;
    uint32_t mIntValue = 0;
    float mFloatValue = 0.0f;
    std::string mText;
    std::u16string mWideText;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};

    void TransferFields(NetMessageFields& fields) override;
};
