#pragma once
#include <array>
#include <cstdint>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"

class DeferredCommandQueue;

// A client vehicle's table of the running effects in its mesh's effect
// package: every name the vehicle code can ask for is looked up once, the
// groups the package really has are remembered, and start and stop requests
// become deferred fade-ins and fade-outs, each group started or stopped once
// however often the vehicle asks.  Also the two one-shots (explosion, water
// splashdown) and the seat effects that go with mount animations.
class VehicleEffectSet {
public:
    // Effect ids (bit masks; the one-shots have no running state).
    enum EffectId : uint32_t {
        kHeadlight = 0x1,
        kTail = 0x2,
        kExhaust = 0x4,
        kGlow = 0x8,
        kSmoke = 0x10,
        kContrail = 0x20,
        kWake = 0x40,
        kSprayDirt = 0x80,
        kSprayGrass = 0x100,
        kSpraySnow = 0x200,
        kSprayWater = 0x400,
        kSprayDirtReverse = 0x800,
        kSprayGrassReverse = 0x1000,
        kSpraySnowReverse = 0x2000,
        kSprayWaterReverse = 0x4000,
        kIdle = 0x8000,
        kWarmup = 0x10000,
        kThrust1 = 0x20000,
        kThrust2 = 0x40000,
        kThrust3 = 0x80000,
        kAfterburner = 0x100000,
        kExplosion = 0x200000,
        kWaterSplashdown = 0x400000,
        kCloak = 0x800000,
        kForceField = 0x1000000,
    };
    static constexpr int32_t kVariants = 4;
    static constexpr int32_t kLoopingGroups = 23;  // 21 four-variant groups, cloak, force field
    static constexpr int32_t kSeatGroups = 16;
    static constexpr float kStopFadeSeconds = 0.2f;
    // Longest seat animation name compared (longer ones are cut).
    static constexpr size_t kMaxAnimationName = 127;

    VehicleEffectSet();

    // Rebuilds the table for the package (null: every group unavailable).
    // Requests go to the queue; without one nothing is queued.
    void Initialize(engine3d::E3DHandle package, DeferredCommandQueue* queue);

    void StartEffect(uint32_t id, float fadeSeconds);
    // True when the group was running.
    bool StopEffect(uint32_t id, float fadeSeconds);
    // StartEffect when on, else StopEffect: for effects that show a state.
    void SwitchEffect(uint32_t id, bool on, float fadeSeconds);
    [[nodiscard]] bool IsEffectRunning(uint32_t id) const;
    [[nodiscard]] bool IsEffectAvailable(uint32_t id) const;
    void StopAllEffects();
    // Stops every running group whose id bit is not in the mask.
    void StopEffectsExcept(uint32_t mask);
    void StartEffectVariant(uint32_t id, int32_t variant, float fadeSeconds);
    void StopEffectVariant(uint32_t id, int32_t variant, float fadeSeconds);
    // -1 for a variant outside 0..3, an unknown id or a missing effect.
    [[nodiscard]] int32_t GetEffectIndex(uint32_t id, int32_t variant) const;
    // One variant, or every variant when `variant` is negative.
    void PlaceEffect(uint32_t id, const Vector3d& position, const int32_t angles[3],
                     int32_t variant);

    // Called with every seat animation the vehicle plays.
    void OnSeatAnimation(const char* animationName, float fadeSeconds);
    // Seat effect ids: 0x1 "driver_mount" ... 0x8000 "passengerc_dismount".
    void StartSeatEffect(uint32_t seatId, float fadeSeconds);
    [[nodiscard]] bool IsSeatEffectAvailable(uint32_t seatId) const;

    engine3d::E3DHandle GetPackage() const { return mPackage; }
    uint32_t GetWordA() const { return mWordA; }
    uint32_t GetWordB() const { return mWordB; }
    uint32_t GetSeatWord() const { return mWordC; }

private:
    // The row of the group of an id in the looping table, -1 when none.
    static int32_t RowOf(uint32_t id);
    bool IsRowAvailable(int32_t row) const;
    bool IsRowRunning(int32_t row) const;
    void SetRowRunning(int32_t row, bool on);
    void FadeRow(int32_t row, float seconds, bool fadeIn);
    bool StopRow(int32_t row, float seconds);

    uint32_t mWordA = 0;
    uint32_t mWordB = 0;
    uint32_t mWordC = 0;
    std::array<std::array<int32_t, kVariants>, kLoopingGroups> mIndexes;
    std::array<std::array<int32_t, kVariants>, kSeatGroups> mSeatIndexes;
    uint8_t mOneShots = 0;
    engine3d::E3DHandle mPackage;
    DeferredCommandQueue* mQueue = nullptr;
};
