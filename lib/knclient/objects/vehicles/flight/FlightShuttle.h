#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/math/Vector3d.h"
#include "knclient/objects/StateBits.h"

class ClientFlightVehicle;
class ClientGameObject;
class GameObject;
class SoundEmitter;
struct OrbitalShuttleInfo;
struct ShuttleTiming;

// The orbital shuttle: an aircraft nobody flies.  It rises from its pad and
// comes down again by animation, started by codes 225 and 226 (from the
// server, or offline from the pad and its own animation events).  Around
// them it holds a passenger's camera, stretches the far clip while it is
// high, fades itself out at the top of the climb, plays its take-off and
// landing sounds after their delays and puts its passenger out of the hold.
// The aircraft owns one and hands it itself at construction.
class FlightShuttle {
public:
    explicit FlightShuttle(ClientFlightVehicle& aircraft);
    ~FlightShuttle();
    FlightShuttle(const FlightShuttle&) = delete;
    FlightShuttle& operator=(const FlightShuttle&) = delete;

    // The shuttle rests on its pad and sets up its two animations and its
    // effect sequencer (after the aircraft's deploy-state rebuild).
    void SetUpShuttle();
    // Code 225: the lift-off animation over duration A plus the extra
    // duration.  False (nothing changed) while a lift-off runs or without
    // the shuttle's records or animation system.
    bool StartShuttleLiftoff();
    // Code 226: the landing animation over duration B plus the extra
    // duration.
    bool StartShuttleLanding();
    // The frame: the passenger's hold, the far clip, the animations, the
    // effect sequencer and, offline, the next step of the cycle.
    void UpdateShuttle(float dt);
    void AdvanceShuttleAnimations(float dt);
    // Where a passenger's eye is: held where the shuttle crossed the hold
    // height, looking up at it once it is more than 5 m higher.
    void GetShuttleEyePose(const ClientGameObject* occupant, Vector3d& position,
                           std::array<int32_t, 3>& orientation);
    // The delayed take-off and landing sounds.
    void UpdateShuttleSounds(float dt);
    // The flight status changed: the effects of the new phase.
    void OnShuttleStatusChanged(int32_t newStatus);
    // From the network layer: a time added once to the next animation
    // step, and the extra duration of both animations (seconds).
    void SetShuttleAnimTime(float seconds);
    void SetShuttleExtraDuration(float seconds);
    // Code 55 of the shuttle itself: a new parent (its pad) takes it in; an
    // old one gives it back to the pad position.  Offline an unowned
    // shuttle takes its pad's empire, or watches the pad's code 47.
    void OnShuttleParentChanged(GameObject* newParent, GameObject* oldParent);
    // Code 47 of the watched pad.
    void OnShuttlePadEmpireChanged(GameObject* pad);
    GameObject* GetWatchedPad() const { return mWatchedPad; }
    void WatchShuttlePad(GameObject* pad);
    // The custom far clip at a height: 2750 from 800 up, blended below.
    static float ShuttleFarClip(float height, float current);
    // The alpha the lift-off fade gives (0..255; the current alpha before
    // the fade's mark); -1 when no fade runs.
    int32_t GetShuttleFadeAlpha() const;
    ShuttleTiming* GetShuttleTiming() const { return mShuttleTiming.get(); }
    OrbitalShuttleInfo* GetShuttleInfo() const { return mShuttleInfo.get(); }
    const StateBits<8>& GetShuttleFlags() const { return mShuttleFlags; }
    StateBits<8>& ShuttleFlags() { return mShuttleFlags; }
    // The custom far clip last applied to mesh 0; 0 when off.
    float GetAppliedFarClip() const { return mAppliedFarClip; }

private:
    float ShuttleNumber(const char* key, float fallback) const;
    void ApplyFarClip(bool on, float distance);
    bool IsPlayerNear(float range) const;
    void StepShuttleSound(bool pending, uint32_t bit, float& delay,
                          std::unique_ptr<SoundEmitter>& emitter, const char* key, uint32_t mode,
                          const Vector3d& at, float dt);

    ClientFlightVehicle& mAircraft;
    GameObject* mWatchedPad = nullptr;
    std::unique_ptr<ShuttleTiming> mShuttleTiming;
    std::unique_ptr<OrbitalShuttleInfo> mShuttleInfo;
    StateBits<8> mShuttleFlags;
    float mAppliedFarClip = 0.0f;
};
