#pragma once
#include <cstdint>
#include <memory>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knshare/AvatarStatistics.h"

class Avatar;
class AvatarStatisticsMessage;
class GameObject;
class GameObjectManager;

// What the session statistics windows show: when the session started, the
// player's kills and deaths, battle and command experience at the start of
// the session and now, support experience gained, and the statistic tables
// the world server sends for the player's character.  One per game session.
// Every change posts notice Game_StatisticsChanged (no subject) so the
// windows refresh.
class ClientStatisticsHandler : public GameObjectObserver {
public:
    // Makes the process's handler over the object manager (null: none yet,
    // see Attach).  False when one exists already (it stays) or, with an
    // error logged, when it cannot be made.
    [[nodiscard]] static bool Create(GameObjectManager* objects = nullptr);
    // Null before Create and after Destroy.
    static ClientStatisticsHandler* Instance();
    static void Destroy();

    ~ClientStatisticsHandler() override;

    // The session's object manager changed: the avatar goes, and the
    // handler listens for the player's avatar on the new manager.
    void Attach(GameObjectManager* objects);
    GameObjectManager* GetObjectManager() const { return mObjects; }

    // Start time, both records, counters, flags and experience start over.
    void Reset();
    void ApplyStatistics(const AvatarStatisticsMessage& message);
    void AddSupportExperience(int32_t amount);

    void NotifyObjectChanged(GameObjectMessage* message) override;
    // The Part's name of the notice entry point.
    void OnMessage(GameObjectMessage* message) { NotifyObjectChanged(message); }

    // Steps of the notice table.
    void BindAvatar(GameObject* object);
    void CountDeath();
    void UpdateBattleExperience();
    void UpdateCommandExperience();

    // Readers (the statistics windows).
    Avatar* GetAvatar() const { return mAvatar; }
    uint32_t GetSessionStartTime() const { return mSessionStartTime; }
    const AvatarStatistics& GetFirstRecord() const { return mFirstRecord; }
    const AvatarStatistics& GetSecondRecord() const { return mSecondRecord; }
    int32_t GetDeaths() const { return mDeaths; }
    int32_t GetKills() const { return mKills; }
    bool HasBattleBaseline() const { return mBattleBaselineTaken; }
    bool HasCommandBaseline() const { return mCommandBaselineTaken; }
    uint32_t GetStartBattleExperience() const { return mStartBattleExperience; }
    uint32_t GetStartCommandExperience() const { return mStartCommandExperience; }
    uint32_t GetBattleExperience() const { return mBattleExperience; }
    uint32_t GetCommandExperience() const { return mCommandExperience; }
    uint32_t GetSupportExperience() const { return mSupportExperience; }

private:
    explicit ClientStatisticsHandler(GameObjectManager* objects);

    void ClearValues();
    void Post();
    void Observe(Avatar* avatar, bool on);

    GameObjectManager* mObjects = nullptr;
    Avatar* mAvatar = nullptr;
    uint32_t mSessionStartTime = 0;
    AvatarStatistics mFirstRecord;
    AvatarStatistics mSecondRecord;
    int32_t mDeaths = 0;
    int32_t mKills = 0;
    bool mBattleBaselineTaken = false;
    bool mCommandBaselineTaken = false;
    uint32_t mStartBattleExperience = 0;
    uint32_t mStartCommandExperience = 0;
    uint32_t mBattleExperience = 0;
    uint32_t mCommandExperience = 0;
    uint32_t mSupportExperience = 0;
};
