#pragma once
#include <bitset>
#include <cstdint>
#include <memory>

#include "knobjects/shared/registry/GameObjectObserver.h"

class Avatar;
class GameObject;
class GameObjectManager;

// Watches the player's avatar for seventeen situations met for the first
// time (a zone outside the sanctuary, special armour, weapons with several
// modes or ammunition, each vehicle kind).  The first time one happens it
// is recorded on the avatar, told to the world server and its timed help
// plays once.  One watcher exists while the exclamation-help option is on.
class TimedHelper : public GameObjectObserver {
public:
    static constexpr int32_t kEventCount = 17;
    // From this battle rank on only the vehicle events of bits 11..16 count.
    static constexpr uint32_t kVeteranRank = 10;
    static constexpr int32_t kFirstVeteranBit = 11;

    // Makes the watcher (replacing one) for the avatar when the option is on.
    static void Start(GameObjectManager* objects, GameObject* avatar);
    static void Stop();
    static TimedHelper* Current();
    // The event's name ("xpe_th_…") and help record of a bit.
    static const char* EventName(int32_t bit);
    static const char* HelpRecord(int32_t bit);

    explicit TimedHelper(GameObjectManager* objects) : mObjects(objects) {}
    ~TimedHelper() override;

    void SetAvatar(GameObject* avatar);
    void Fire(int32_t bit);
    bool FireIfPending(int32_t bit);
    bool IsPending(int32_t bit) const { return bit >= 0 && bit < kEventCount && mPending[bit]; }
    void NotifyObjectChanged(GameObjectMessage* message) override;

    Avatar* GetAvatar() const { return mAvatar; }
    const std::bitset<kEventCount>& GetPending() const { return mPending; }

private:
    void Observe(bool on);
    void OnArmour();
    void OnHeldObject(GameObject* held);
    void OnParent();
    bool AnyPending(int32_t first, int32_t last) const;

    GameObjectManager* mObjects;
    Avatar* mAvatar = nullptr;
    std::bitset<kEventCount> mPending;
    bool mInitialised = false;
    bool mWatchingZones = false;
};
