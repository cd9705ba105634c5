#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/math/Vector3d.h"
#include "knobjects/shared/registry/GameObjectState.h"

// The object guides another (a missile); the guided object carries the
// guided mark (kind 3) while this state lives.
class GameObjectStateGuiding : public GameObjectState {
public:
    explicit GameObjectStateGuiding(GameObject* guided);
    ~GameObjectStateGuiding() override;
    void OnAdded() override;
    GameObject* GetGuided() const { return mGuided; }

private:
    GameObject* mGuided;
};

// Lock-on: acquiring (1), locked (4), holding (2, then 3).
class GameObjectStateTargeting : public GameObjectState {
public:
    enum SubState : int32_t { kAcquiring = 1, kHolding = 2, kHoldingOn = 3, kLocked = 4 };
    explicit GameObjectStateTargeting(GameObject* firstTarget);
    void OnAdded() override;
    // The object under the aim this frame.
    void Track(GameObject* object, float lockTime, float loseTime);

private:
    void Retarget(GameObject* object);
};

// The object is hacking something: what, from where, and for how long.  The
// hack goes on while the hacking rules still allow it and ends once its
// progress passes 99.
class GameObjectStateHacking : public GameObjectState {
public:
    GameObjectStateHacking();
    // False to end the hack (see the hacking rules).
    bool Update(float seconds) override;

    uint16_t mTargetGuid = 0;
    Vector3d mStartPosition;
    std::array<int32_t, 3> mStartOrientation{0, 0, 0};
    // -1 while the server has not told the duration yet.
    int32_t mDurationMs = 0;
    bool mComplete = false;
};

// The object was hacked by an empire, for a time (-1: no limit).
class GameObjectStateHacked : public GameObjectState {
public:
    GameObjectStateHacked(GameObject* object, int32_t empire, float duration, int32_t a,
                          uint8_t value);
    bool Update(float seconds) override;
    int32_t GetEmpire() const { return mEmpire; }
    int32_t GetA() const { return mA; }
    float GetDuration() const { return mDuration; }
    uint8_t GetValue() const { return mValue; }
    // Seconds left; -1 without a limit.
    float GetRemaining() const;

private:
    int32_t mEmpire;
    int32_t mA;
    float mDuration;
    uint8_t mValue;
};

// Seen by a sensor; the sub-state is the progress 0..100 of the duration.
class GameObjectStateDetected : public GameObjectState {
public:
    GameObjectStateDetected(uint16_t detectorGuid, int32_t duration);
    bool Update(float seconds) override;
    uint32_t GetDetector() const { return mDetector; }
    int32_t GetDuration() const { return mDuration; }

private:
    uint32_t mDetector;
    int32_t mDuration;
};

// A soldier put its held object away for a while.
class GameObjectStateAutoHolstering : public GameObjectState {
public:
    GameObjectStateAutoHolstering();
    uint16_t GetHeldGuid() const { return mHeldGuid; }
    void SetHeldGuid(uint16_t guid) { mHeldGuid = guid; }

private:
    uint16_t mHeldGuid = 0;
};

// Bot logic; each update resets the bot's AI between sub-states 0 and 1.
class GameObjectStateBotAI : public GameObjectState {
public:
    // One polymorphic entry of the bot logic.
    class Entry {
    public:
        virtual ~Entry() = default;
    };
    GameObjectStateBotAI();
    bool Update(float seconds) override;
    std::vector<std::unique_ptr<Entry>>& GetEntries() { return mEntries; }

private:
    std::vector<std::unique_ptr<Entry>> mEntries;
};

// In training; the training code keeps its values here.
class GameObjectStateTraining : public GameObjectState {
public:
    GameObjectStateTraining();
    std::map<int32_t, int32_t>& GetValues() { return mValues; }

private:
    std::map<int32_t, int32_t> mValues;
};
