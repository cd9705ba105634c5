#pragma once
#include <cstdint>

// Whether an aircraft's flight state code (`ClientFlightVehicle::GetFlightStateCode`)
// is one of the states off the ground: 1 to 7 and 11 to 14.
inline bool IsFlyingState(int32_t state) {
    return (state >= 1 && state <= 7) || (state >= 11 && state <= 14);
}

// Whether a carrier in this state is high enough that what leaves its hold
// falls free: 5 to 7 and 11 to 14.
inline bool IsBailingState(int32_t state) {
    return (state >= 5 && state <= 7) || (state >= 11 && state <= 14);
}
