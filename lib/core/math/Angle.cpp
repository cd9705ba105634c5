/*
 * Fills the radian, cosine and sine tables during static initialization and converts radians to
 * integer units.
 */
#include "core/math/Angle.h"

#include "core/FileLocal.h"

#include <cmath>

float gAngleTable[kAngleUnitsPerTurn];
float gCosTable[kAngleUnitsPerTurn];
float gSinTable[kAngleUnitsPerTurn];

void InitAngleTables() {
    for (int i = 0; i < kAngleUnitsPerTurn; ++i) {
        const float radians = static_cast<float>(i) * kRadiansPerAngleUnit;
        gAngleTable[i] = radians;
        gCosTable[i] = static_cast<float>(std::cos(static_cast<double>(radians)));
        gSinTable[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
    }
}

namespace {
namespace FILE_LOCAL {
// The constant exists for its initializer, whose comma expression runs the fill.
const bool kTablesFilled = (InitAngleTables(), true);
}  // namespace FILE_LOCAL
}  // namespace

int32_t RadiansToAngle(double radians) {
    const float units = static_cast<float>(radians) * kAngleUnitsPerRadian;
    // Only not-a-number differs from itself.
    if (!(units == units)) {
        return 0;
    }
    // As a float this limit rounds up to 2147483648, the first value too large for the cast, which
    // would be undefined there.
    if (units >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (units <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(units);  // truncation toward zero
}
