#pragma once
#include <cstdint>

#include "knclient/missions/MissionWatchers.h"

class Avatar;

// Triggers on the player's implants, for one implant type or (-1) any.
// A named implant the avatar already shows the wanted state of fires at
// activation where the trigger allows it; "any" never does.
class MissionTriggerImplant : public MissionTriggerPlayerObserver {
public:
    static constexpr int32_t kAnyImplant = -1;
    // The type of an implant name; any for a missing or unknown name.
    static int32_t TypeFromWord(const char* word);

    void Activate() override;
    int32_t GetImplantType() const { return mType; }

protected:
    MissionTriggerImplant(Mission* mission, uint32_t code, int32_t type);
    // Whether a named implant already shows the wanted state at activation.
    virtual bool HoldsAtActivation(const Avatar& avatar) const = 0;
    bool Matches(int32_t type) const { return mType == kAnyImplant || type == mType; }
    const Avatar* PlayerAvatar() const;

    const int32_t mType;
};

// "implant_add" / "implant_remove": an implant placed into an empty slot, or
// taken out of its slot (141).
class MissionTriggerImplantAddRemove : public MissionTriggerImplant {
public:
    MissionTriggerImplantAddRemove(Mission* mission, int32_t type, bool add);
    const bool mAdd;

protected:
    bool HoldsAtActivation(const Avatar& avatar) const override;
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "implant_enabled": an implant switched on (142).
class MissionTriggerImplantEnabled : public MissionTriggerImplant {
public:
    MissionTriggerImplantEnabled(Mission* mission, int32_t type);

protected:
    bool HoldsAtActivation(const Avatar& avatar) const override;
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "implant_activate" / "implant_deactivate": an implant's state became
// active (3) or deactivating (4) (140).
class MissionTriggerImplantActivateDeactivate : public MissionTriggerImplant {
public:
    static constexpr int32_t kActiveState = 3;
    static constexpr int32_t kDeactivatingState = 4;

    MissionTriggerImplantActivateDeactivate(Mission* mission, int32_t type, bool activate);
    const bool mActivate;

protected:
    bool HoldsAtActivation(const Avatar& avatar) const override;
    void OnWatchedMessage(GameObjectMessage& message) override;
};
