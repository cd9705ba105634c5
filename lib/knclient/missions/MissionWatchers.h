#pragma once
#include <cstdint>
#include <vector>

#include "core/ClockObserver.h"
#include "knclient/missions/MissionTrigger.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;

// A trigger that follows the player's object and a list of its notice
// codes; code 0 (a new player object) moves it to the new object and code
// 58 (the object going away) drops it.  Concrete watchers add their codes
// in their constructors and test them in OnWatchedMessage.
class MissionTriggerPlayerObserver : public MissionTrigger, public GameObjectObserver {
public:
    using MissionTrigger::MissionTrigger;
    ~MissionTriggerPlayerObserver() override;

    void Activate() override;
    void Deactivate() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    void AddWatchedCode(uint32_t code);
    void SetWatchedAvatar(GameObject* avatar);
    GameObject* GetWatchedAvatar() const { return mAvatar; }
    const std::vector<uint32_t>& GetWatchedCodes() const { return mCodes; }

protected:
    // A watched code of the watched object, after the base has followed
    // the player.
    virtual void OnWatchedMessage(GameObjectMessage& message) { (void)message; }
    // A notice of another object the concrete watcher subscribed to (the
    // held weapon, the driven vehicle).
    virtual void OnOtherMessage(GameObjectMessage& message) { (void)message; }
    GameObjectManager* Objects() const;

    GameObject* mAvatar = nullptr;
    std::vector<uint32_t> mCodes;
};

// A trigger on one notice code of every object: it fires on each notice of
// the code that Matches accepts.
class MissionTriggerGlobalObserver : public MissionTrigger, public GameObjectObserver {
public:
    MissionTriggerGlobalObserver(Mission* mission, uint32_t code)
        : MissionTrigger(mission), mCode(code) {}
    ~MissionTriggerGlobalObserver() override;

    void Activate() override;
    void Deactivate() override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    virtual bool Matches(GameObjectMessage& message) {
        (void)message;
        return true;
    }

    const uint32_t mCode;
};

// A trigger that tests its condition periodically on the frame clock:
// Check runs when more than the interval has passed since the last check
// (the first tick checks at once).  The object manager's reset (17) drops
// the clock link; the map's objects arriving (18) register it again.
class MissionTriggerClockObserver : public MissionTrigger,
                                    public ClockObserver,
                                    public GameObjectObserver {
public:
    static constexpr int32_t kClockCategory = 20;

    MissionTriggerClockObserver(Mission* mission, uint32_t interval)
        : MissionTrigger(mission), mInterval(interval) {}
    ~MissionTriggerClockObserver() override;

    void Activate() override;
    void Deactivate() override;
    void OnClock(GameClock* clock) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    virtual void Check() = 0;

    const uint32_t mInterval;
    uint32_t mLastCheck = 0;

private:
    void Register();
};

// "player_battle_rank" and "player_command_rank": at activation, fires once
// when the player's rank is at least the threshold; watches nothing after.
class MissionTriggerPlayerRank : public MissionTrigger {
public:
    MissionTriggerPlayerRank(Mission* mission, bool command, uint32_t threshold)
        : MissionTrigger(mission), mCommand(command), mThreshold(threshold) {}
    void Activate() override;
    void Deactivate() override {}

    const bool mCommand;
    const uint32_t mThreshold;
};

// "player_cert": at activation, fires once when the player holds every
// listed certification.
class MissionTriggerPlayerCertification : public MissionTrigger {
public:
    MissionTriggerPlayerCertification(Mission* mission, std::vector<int32_t> certifications)
        : MissionTrigger(mission), mCertifications(std::move(certifications)) {}
    void Activate() override;
    void Deactivate() override {}

    const std::vector<int32_t> mCertifications;
};
