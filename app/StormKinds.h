#pragma once
#include <array>

#include "knclient/engine/weather/Weather.h"

// The weather's three storm kinds, each with its name as the program's
// reports print it, whether the zone has it on, and its storm (null when the
// weather has none of that kind).
struct StormKind {
    const char* name;
    bool active;
    const Storm* storm;
};

inline std::array<StormKind, 3> StormKindsOf(const Weather& weather) {
    return {{{"rain", weather.IsRainActive(), weather.GetRainStorm()},
             {"snow", weather.IsSnowActive(), weather.GetSnowStorm()},
             {"sand", weather.IsSandActive(), weather.GetSandStorm()}}};
}
