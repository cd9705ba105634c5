#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game_engine/EngineHandle.h"

class CRandom;
class DeferredCommandQueue;

// One damage level of a vehicle: its variants in the effect package and
// their lit state, the on-duration of a lit variant and the random flicker.
class VehicleDamageEffectLevel {
public:
    struct Slot {
        int32_t index = -1;
        bool lit = false;
        float litTime = 0.0f;
        bool latched = false;
    };

    // The variants "<base>a", "<base>b" ... of the package; one that is
    // missing or ends by itself keeps -1.
    void Build(engine3d::E3DHandle package, const char* baseName, int32_t count);
    void Release();

    int32_t GetCount() const { return int32_t(mSlots.size()); }
    const Slot& GetSlot(int32_t variant) const { return mSlots[size_t(variant)]; }
    bool HasEffect(int32_t variant) const {
        return variant >= 0 && variant < GetCount() && mSlots[size_t(variant)].index >= 0;
    }
    float GetOnDuration() const { return mOnDuration; }
    bool IsFlickering() const { return mFlickerOn; }
    float GetNextFlickerTime() const { return mNextFlicker; }
    float GetFlickerClock() const { return mFlickerClock; }

private:
    friend class VehicleDamageEffects;

    std::vector<Slot> mSlots;
    float mOnDuration = 1.0f;
    bool mFlickerOn = false;
    float mInterval = 0.0f;
    float mVariance = 0.0f;
    float mNextFlicker = 0.0f;
    float mFlickerClock = 0.0f;
    engine3d::E3DHandle mPackage;
};

// The four flickering damage levels of one client vehicle ("damage1a" ...
// "damage4a" in its effect package).  Levels are addressed by the ids 1, 2,
// 4 and 8; any other id does nothing.  Steady lighting fades at once through
// the engine, the per-frame changes go to the deferred queue.
class VehicleDamageEffects {
public:
    static constexpr int32_t kLevels = 4;
    static constexpr uint32_t kFlagArray = 0x20, kFlagHidden = 0x40;

    // Random choices come from the generator given (the runtime's own by default).
    explicit VehicleDamageEffects(CRandom* random = nullptr);
    ~VehicleDamageEffects();

    void Build(engine3d::E3DHandle package, DeferredCommandQueue* queue);
    void Release();

    void TurnOn(int32_t levelId, int32_t variant, float onDuration);
    void TurnOnLatched(int32_t levelId, int32_t variant);
    void TurnOff(int32_t levelId, int32_t variant);
    void StartFlicker(int32_t levelId, float interval, float variance);
    void StopFlicker(int32_t levelId);
    void Update(float seconds, bool visible);
    // Stops every flicker and turns off every lit variant, latched ones too
    // (it runs on destruction and mesh changes, where nothing may stay lit).
    void StopAll();

    uint32_t GetFlags() const { return mFlags; }
    bool IsBuilt(int32_t levelId) const { return Level(levelId) != nullptr; }
    // Null for an id other than 1, 2, 4, 8 or an unbuilt level.
    const VehicleDamageEffectLevel* GetLevel(int32_t levelId) const { return Level(levelId); }

private:
    VehicleDamageEffectLevel* Level(int32_t levelId) const;
    void Light(VehicleDamageEffectLevel& level, int32_t variant, bool latch);
    void UpdateLevel(VehicleDamageEffectLevel& level, float dt);
    float NextFlickerTime(const VehicleDamageEffectLevel& level);
    void QueueFade(const VehicleDamageEffectLevel& level, int32_t index, bool fadeIn);

    std::unique_ptr<std::array<VehicleDamageEffectLevel, kLevels>> mLevels;
    uint32_t mFlags = 0;
    CRandom* mRandom;
    DeferredCommandQueue* mQueue = nullptr;
};
