#pragma once
#include <bitset>
#include <cstdint>

// The client object's 39 status bits.  Every access is checked: a bit outside
// 0..38 is a programming fault and ends the process.
class ClientObjectFlags {
public:
    enum Bit : uint32_t {
        kVisible = 0,
        kPlayerObject = 1,
        kHiddenInContainer = 3,
        kDrawn = 4,
        kAutoTargetTouched = 7,
        kPlayerFlag = 8,
        kFlash = 9,
        kTreatAsCloaked = 10,
        kVrEffectOn = 11,
        kVrEffectBlocked = 12,
        kJammed = 13,
        kBurning = 14,
        kGameFlag15 = 15,
        kGameFlag16 = 16,
        kGameFlag17 = 17,
        kVehicleFlag = 18,
        kRemoteDriven = 19,
        kTickStates = 20,
        kTakingApart = 21,
        kBuildingUp = 22,
        kClockRegistered = 23,
        kNoOwnMeshes = 24,
        kTranslucent = 25,
        kAlphaDirty = 26,
        kSettling = 27,
        kModuleTriggerOn = 28,
        kDestroyedFlag30 = 30,
        kAmbientEnabled = 31,
        kSkipDraw = 32,
        kDrawMeshes = 33,
        kHasTargetOffset = 34,
        kAlphaSavedForReveal = 35,
        kCloakRevealed = 36,
        kSeesThroughFields = 37,
        kFlamerBurn = 38,
    };
    static constexpr uint32_t kCount = 39;

    [[nodiscard]] bool Test(uint32_t bit) const;
    void Set(uint32_t bit, bool on = true);
    void Clear(uint32_t bit) { Set(bit, false); }
    // The low 32 bits, as the session's flag-word operations see them.
    uint32_t GetLowWord() const { return static_cast<uint32_t>(mBits.to_ulong() & 0xFFFFFFFFu); }

private:
    static void Check(uint32_t bit);
    std::bitset<kCount> mBits;
};
