#pragma once
#include <cstdint>
#include <memory>

#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/objects/buildings/ClientAnimationSystem.h"

class ClientTeleportPadProperties;
class TeleportPad;
struct SoundEntry;

// A router's teleport pad.  It shows its three phases (deploy, charge,
// active, then the empire's colour) as animations of "router_telepad" and
// effect keys, plays the teleport cues when told, and in offline play runs
// the server's deployment timer itself: active 60 s after deployment, its
// activation sound 10 s before.
class ClientTeleportPad : public ClientGameObject {
public:
    // Pad phases of SetPadState; kAllOut fades every phase effect out.
    enum PadState : int32_t { kDeploy = 0, kCharge = 1, kActive = 2, kAllOut = 3 };
    // Timed events: charge, offline activation, activation sound, empire effect.
    enum PadEvent : int32_t {
        kEventCharge = 6,
        kEventActivate = 7,
        kEventActivateSound = 8,
        kEventEmpireEffect = 9
    };
    // Actions of HandleAction.
    enum PadAction : uint32_t {
        kActionDeploy = 27,
        kActionActivate = 28,
        kActionUndeploy = 29,
        kActionDeactivate = 30,
        kActionTeleportAway = 31,
        kActionTeleportIn = 32
    };
    static constexpr uint32_t kLinkAttribute = 74;
    static constexpr uint32_t kActivateDelayMs = 60000;
    static constexpr uint32_t kActivateWarningMs = 10000;
    static constexpr uint32_t kEmpireEffectDelayMs = 1100;
    static constexpr float kChargeDelayFactor = 1.1f;

    ClientTeleportPad(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientTeleportPad() override;

    void Notify(GameObjectMessage* message) override;
    [[nodiscard]] bool Initialize() override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    void Render(const ClientRenderContext& context) override;
    StringRef GetAnimationPackageName() const override;
    bool StaysIndexedWhenAttached() const override { return true; }
    StringRef GetAmbientSound() const override;
    void RefreshProperties() override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    void SetPadState(int32_t state, bool finish);
    // The teleport cue: the sound and the effect at the outermost parent.
    void PlayTeleportCue(bool away);
    // "active_au", "active_ol", or "active_zu" for any other empire.
    static StringRef EmpireEffectName(int32_t empire);

    TeleportPad* GetPad() const;
    ClientAnimationSystem* GetAnimationSystem() const { return mAnimation.get(); }
    ClientTeleportPadProperties* GetPadProperties() const { return mPadProperties; }
    TimedEvent* GetActivateEvent() const { return mActivateEvent; }
    TimedEvent* GetActivateSoundEvent() const { return mActivateSoundEvent; }

private:
    bool IsOffline() const;
    bool HasTimedEvents() const;
    void DropPadEvents();
    void PlaySoundAtRoot(const SoundEntry& entry);
    Vector3d RootPosition();

    ClientTeleportPadProperties* mPadProperties;
    TimedEvent* mActivateEvent = nullptr;
    TimedEvent* mActivateSoundEvent = nullptr;
    std::unique_ptr<ClientAnimationSystem> mAnimation;
};
