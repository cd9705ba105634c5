#pragma once

// The client's squad records over the shared ones: the registry the squad
// handler owns, a squad that files itself there, and a member with the
// client's own marks (icon flash, voice, home-base offer) and colour.

#include <cstdint>
#include <vector>

#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadManager.h"
#include "knshare/social/SquadMember.h"

class Avatar;
class GameObjectMessage;

class ClientSquadManager : public SquadManager {
public:
    ClientSquadManager() = default;
    ~ClientSquadManager() override = default;
};

class ClientSquad : public Squad {
public:
    // Files itself in the manager under the id; GetManager() stays null
    // when the registry refused it (the id is taken, the registry is full).
    ClientSquad(SquadManager& manager, int32_t id);

    size_t GetMembers(std::vector<SquadMember*>& out) const { return Squad::GetMembers(out); }
};

// A member follows his soldier while one is in the client's world: the
// avatar whose database id is the member's id is linked, and while it is
// linked (and not destroyed) the member's name and position are the
// soldier's; the local player's own health and armour are read from his
// soldier.  When the soldier goes the member keeps its last values.
class ClientSquadMember : public SquadMember, public GameObjectObserver {
public:
    ClientSquadMember* AsClientMember() override { return this; }
    const ClientSquadMember* AsClientMember() const override { return this; }
    static constexpr uint32_t kFlagFlashing = 1u << 0;
    static constexpr uint32_t kFlagVoiceConnected = 1u << 2;
    static constexpr uint32_t kFlagTalking = 1u << 3;
    static constexpr uint32_t kFlagOfferHomeBase = 1u << 4;
    // 0.2-second steps of one flash.
    static constexpr int32_t kFlashSteps = 10;

    ClientSquadMember();

    // A new id links the soldier of that id.
    void SetCharacterId(uint32_t id) override;
    const std::u16string& GetName() const override;
    bool GetPosition(float xyz[3]) const override;
    bool GetPosition2D(float xy[2]) const override;
    float GetHealthPercent() const override;
    float GetArmourPercent() const override;
    // Finds the soldier of the member's id among the client's avatars;
    // a change of soldier takes the found one's (or else the old one's)
    // name, health, armour and position.
    void LinkAvatar();
    // The linked soldier; null without one, and with skipFlagged while it
    // is destroyed.
    Avatar* GetAvatar(bool skipFlagged) const;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    uint32_t GetClientFlags() const { return mClientFlags; }
    void SetClientFlag(uint32_t flag, bool on) {
        mClientFlags = on ? (mClientFlags | flag) : (mClientFlags & ~flag);
    }
    // The colour of the member's squad's platoon position (no platoon:
    // the first), kept as the member's colour.
    void UpdateColor();
    uint32_t GetColor() const { return mColor; }
    // Starts the icon's flash.
    void FlashIcon();
    // One 0.2-second step of the flash; the flash stops at its last step.
    void StepFlash();
    int32_t GetFlashCount() const { return mFlashCount; }
    // Flashes started since the record was made.
    uint32_t GetFlashesStarted() const { return mFlashesStarted; }

    // The squad colours by platoon position (ARGB).
    static uint32_t SquadColor(int32_t platoonPosition);

private:
    // The soldier's name, health, armour and position become the member's
    // own values.
    void CopyFrom(const Avatar& avatar);
    // Whether the soldier is linked and not destroyed.
    bool IsLive() const;

    Avatar* mAvatar = nullptr;
    uint32_t mClientFlags = kFlagOfferHomeBase;
    int32_t mFlashCount = 0;
    uint32_t mFlashesStarted = 0;
    uint32_t mColor = 0;
};
