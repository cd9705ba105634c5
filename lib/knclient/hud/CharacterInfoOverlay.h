#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class GameObject;

// The character pane: ranks, certifications, implants and awards.
class CharacterInfoOverlay : public HUDWindow {
public:
    CharacterInfoOverlay() = default;

    // The per-game-frame step (implant timers).
    void UpdateGameFrame(float seconds) {
        (void)seconds;
        ++mFrameSteps;
    }
    // An implant slot's timer: slot 0..3, fraction 0..1.
    void StartImplantTimer(int32_t slot, float fraction, GameObject* avatar) {
        (void)avatar;
        mLastImplantSlot = slot;
        mLastImplantFraction = fraction;
    }
    void Reset() { ++mResets; }

    int32_t GetFrameSteps() const { return mFrameSteps; }
    int32_t GetResets() const { return mResets; }
    int32_t GetLastImplantSlot() const { return mLastImplantSlot; }
    float GetLastImplantFraction() const { return mLastImplantFraction; }

private:
    int32_t mFrameSteps = 0;
    int32_t mResets = 0;
    int32_t mLastImplantSlot = -1;
    float mLastImplantFraction = 0.0f;
};
