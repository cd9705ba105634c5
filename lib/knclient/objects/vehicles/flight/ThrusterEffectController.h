#pragma once
#include <array>
#include <cstdint>

#include "game_engine/EngineHandle.h"

class DeferredCommandQueue;

// A flying battle frame's jets: an idle and a warm-up effect and four thrust
// jets and four flames in each of five directions, found by name in the
// frame's thruster package and faded in and out as the frame asks, each
// switch made once however often it is asked.
class ThrusterEffectController {
public:
    enum Direction : int32_t { kUpward, kForward, kReverse, kLeftSide, kRightSide };
    static constexpr int32_t kDirections = 5, kJets = 4;
    static constexpr int32_t kIdleBit = 40, kWarmupBit = 41;
    static constexpr float kFadeSeconds = 0.1f;

    ThrusterEffectController() { Attach(engine3d::E3DHandle(), nullptr); }

    // Clears every flag and index and holds the package (not yet looked up).
    void Attach(engine3d::E3DHandle package, DeferredCommandQueue* queue);
    // Looks every name up; then turns the idle effect on once.
    void BindEffects();
    // Gives the package back to the engine.
    void Release();

    void SetUpwardThrust(int32_t jet, bool on) { SetJet(kUpward, false, jet, on); }
    void SetUpwardFlame(int32_t jet, bool on) { SetJet(kUpward, true, jet, on); }
    void SetForwardThrust(int32_t jet, bool on) { SetJet(kForward, false, jet, on); }
    void SetForwardFlame(int32_t jet, bool on) { SetJet(kForward, true, jet, on); }
    void SetReverseThrust(int32_t jet, bool on) { SetJet(kReverse, false, jet, on); }
    void SetReverseFlame(int32_t jet, bool on) { SetJet(kReverse, true, jet, on); }
    void SetLeftSideThrust(int32_t jet, bool on) { SetJet(kLeftSide, false, jet, on); }
    void SetLeftSideFlame(int32_t jet, bool on) { SetJet(kLeftSide, true, jet, on); }
    void SetRightSideThrust(int32_t jet, bool on) { SetJet(kRightSide, false, jet, on); }
    void SetRightSideFlame(int32_t jet, bool on) { SetJet(kRightSide, true, jet, on); }
    void SetWarmup(bool on) { Switch(kWarmupBit, mWarmupEffect, on); }

    // Jets 0..3 of a direction; numbers outside are ignored.
    void SetJet(Direction direction, bool flame, int32_t jet, bool on);
    [[nodiscard]] bool IsOn(int32_t bit) const { return (mOnFlags >> bit) & 1u; }
    uint64_t GetOnFlags() const { return mOnFlags; }
    engine3d::E3DHandle GetPackage() const { return mPackage; }
    int32_t GetThrustIndex(int32_t slot) const { return mThrustEffects[size_t(slot)]; }
    int32_t GetFlameIndex(int32_t slot) const { return mFlameEffects[size_t(slot)]; }
    int32_t GetIdleIndex() const { return mIdleEffect; }
    int32_t GetWarmupIndex() const { return mWarmupEffect; }

private:
    void Switch(int32_t bit, int32_t index, bool on);

    // Bits 0-19 thrust jets, 20-39 flames, 40 idle, 41 warm-up.
    uint64_t mOnFlags = 0;
    engine3d::E3DHandle mPackage;
    std::array<int32_t, kDirections * kJets> mThrustEffects{};
    std::array<int32_t, kDirections * kJets> mFlameEffects{};
    int32_t mIdleEffect = -1;
    int32_t mWarmupEffect = -1;
    DeferredCommandQueue* mQueue = nullptr;
};
