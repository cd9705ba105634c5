#pragma once
#include <cstdint>

// Whose air a display shows.
enum class OxygenOwner : int32_t { kAvatar = 0, kVehicle = 1 };

// A window that shows the air left to a soldier or a vehicle under water.
// The HUD owns one per kind; the owners' frame updates drive it.
class OxygenDisplay {
public:
    virtual ~OxygenDisplay() = default;
    virtual bool IsShown() const = 0;
    virtual void Show(bool show) = 0;
    // The fraction left, 0 (none) to 1 (full); not clamped.
    virtual void SetOxygen(float fraction) = 0;
};

// The one rule both owners follow for their reserve of air: under water it
// drains by the elapsed seconds, on the surface it refills at the maximum
// over the refill duration, and the window shows only between 1 and 99
// percent.
class OxygenMeter {
public:
    static constexpr float kLowestShown = 0.01f;
    static constexpr float kHighestShown = 0.99f;

    // Moves the reserve by the elapsed seconds, kept within 0..maximum, and
    // answers reserve / maximum (0 without a maximum).  A refill duration of
    // 0 or less refills at once rather than dividing by it.
    static float Step(float& reserve, float maximum, float refillSeconds, bool underWater,
                      float elapsed);
    // 0.01 <= fraction <= 0.99.
    static bool IsShownFraction(float fraction);
    // One frame of an owner: an owner not using air (inUse false) hides the
    // window; otherwise the reserve steps and the window shows the fraction
    // or hides.  `setWhenHidden` (the vehicle's) still hands a hidden window
    // the fraction.  Nothing happens without a display.
    static void Update(OxygenDisplay* display, float& reserve, float maximum, float refillSeconds,
                       bool inUse, bool underWater, float elapsed, bool setWhenHidden);
};
