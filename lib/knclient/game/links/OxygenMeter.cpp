/*
 * Steps a reserve of air and decides from the resulting fraction whether its window shows. Update
 * drives the other two functions; the reserve belongs to the caller and is changed in place.
 */
#include "knclient/game/links/OxygenMeter.h"

#include <algorithm>

float OxygenMeter::Step(float& reserve, float maximum, float refillSeconds, bool underWater,
                        float elapsed) {
    // A negative maximum counts as 0, which keeps the clamp's bounds in order.
    const float top = std::max(maximum, 0.0f);
    if (underWater) {
        reserve -= elapsed;
    } else if (refillSeconds > 0.0f) {
        // With a maximum of 60 and a refill of 10 seconds, half a second adds 3.
        reserve += elapsed * (top / refillSeconds);
    } else {
        reserve = top;
    }
    reserve = std::clamp(reserve, 0.0f, top);
    return top > 0.0f ? reserve / top : 0.0f;
}

bool OxygenMeter::IsShownFraction(float fraction) {
    return fraction >= kLowestShown && fraction <= kHighestShown;
}

void OxygenMeter::Update(OxygenDisplay* display, float& reserve, float maximum, float refillSeconds,
                         bool inUse, bool underWater, float elapsed, bool setWhenHidden) {
    if (display == nullptr) {
        return;
    }
    // The reserve stays as it is while not in use.
    if (!inUse) {
        if (display->IsShown()) {
            display->Show(false);
        }
        return;
    }
    const float fraction = Step(reserve, maximum, refillSeconds, underWater, elapsed);
    if (IsShownFraction(fraction)) {
        display->Show(true);
        display->SetOxygen(fraction);
        return;
    }
    if (display->IsShown()) {
        display->Show(false);
    }
    if (setWhenHidden) {
        display->SetOxygen(fraction);
    }
}
