#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class Ball;
class BallProperties;
class ClientBallProperties;

// A carried object: a capture flag, a monolith unit, a zure module or a
// plain ball.  Lying loose it spins and pulses; while the local player
// carries it, three checks every 250 ms warn (centre text and a beep) when
// the carrier enters a sphere of influence, drives over deep water or goes
// under water, as the ball's record forbids.
class ClientBall : public ClientGameObject {
public:
    // As<ClientBall> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kBall;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    enum BallEvent : int32_t {
        kEventSoiCheck = 6,
        kEventWaterCheck = 7,
        kEventUnderwaterCheck = 8,
    };
    static constexpr uint32_t kCheckIntervalMs = 250;
    // Beeps closer together than this are dropped.
    static constexpr uint32_t kAlarmGapMs = 750;

    ClientBall(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientBall() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    void Render(const ClientRenderContext& context) override;  // SyncMeshToGameObject
    void RefreshProperties() override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    virtual StringRef GetCarrierEffectName() const;
    // The name the item views ask for; the same effect.
    StringRef GetCarriedEffectName() const { return GetCarrierEffectName(); }
    StringRef GetPickupMessage() const;

    // The spin of a loose ball for the clock time `now`.
    void Spin(uint32_t now);
    // One alarm beep at the listener unless one sounded within 750 ms; true
    // when it was queued.
    bool PlayAlarm(uint32_t now);

    Ball* GetBall() const;
    const BallProperties* GetBallRecord() const;
    ClientBallProperties* GetBallProperties() const { return mBallProperties; }
    bool Spins() const { return mSpins; }
    bool IsCheckScheduled(BallEvent event) const;
    GameObject* GetWatchedCarrier() const { return mWatchedCarrier.Get(); }

    // "@BallWarning_SOI^@" + class name + "~" and its kin.
    std::string WarningText(const char* key) const;

protected:
    // The local player's object (null without a session).
    GameObject* LocalPlayer() const;

private:
    void OnOwnParentChanged(GameObject* newParent);
    void OnCarrierParentChanged(GameObject* newParent);
    void Schedule(BallEvent event);
    void Cancel(BallEvent event);
    TimedEvent*& Slot(BallEvent event);
    void WatchCarrier(GameObject* carrier);
    void CheckSphereOfInfluence(uint32_t now);
    void CheckVehicleOverWater(uint32_t now);
    void CheckCarrierUnderwater(uint32_t now);
    void Warn(const char* key);

    ClientBallProperties* mBallProperties;
    bool mSpins = false;
    TimedEvent* mSoiEvent = nullptr;
    TimedEvent* mWaterEvent = nullptr;
    TimedEvent* mUnderwaterEvent = nullptr;
    uint32_t mLastSpinTime = 0;
    uint32_t mLastAlarmTime = 0;
    bool mAlarmSounded = false;
    // The carrier whose parent changes are watched; null once it is gone.
    ObserverSmartPtr<GameObject> mWatchedCarrier;
};

// A capture flag: a ball in every respect on the client.
class ClientCaptureFlag : public ClientBall {
public:
    using ClientBall::ClientBall;
};

// A monolith unit: a capture flag in every respect on the client.
class ClientMonolithUnit : public ClientCaptureFlag {
public:
    using ClientCaptureFlag::ClientCaptureFlag;
};
