#pragma once
#include <cmath>
#include <cstdint>

// Orientations are three signed 32-bit integer angles of 16384 units to a full
// turn; only the low 14 bits select the angle when a rotation is built.
inline constexpr int kAngleUnitsPerTurn = 16384;
inline constexpr int kAngleMask = kAngleUnitsPerTurn - 1;
inline constexpr float kRadiansPerAngleUnit = 0.00038349521f;  // 2 pi / 16384
inline constexpr float kAngleUnitsPerRadian = 2607.5945f;      // 16384 / 2 pi
inline constexpr float kAngleUnitsPerDegree = 45.511112f;      // 16384 / 360

// Start-up tables indexed by angle & kAngleMask: the angle in radians
// (i * kRadiansPerAngleUnit), its cosine and its sine. They are filled before
// main runs; InitAngleTables fills them again (harmless) for code that runs
// earlier.
extern float gAngleTable[kAngleUnitsPerTurn];
extern float gCosTable[kAngleUnitsPerTurn];
extern float gSinTable[kAngleUnitsPerTurn];
void InitAngleTables();

// The names other parts of the program use for the same tables.
inline float (&AngleRadianTable)[kAngleUnitsPerTurn] = gAngleTable;
inline float (&gSineTable)[kAngleUnitsPerTurn] = gSinTable;
inline float (&gCosineTable)[kAngleUnitsPerTurn] = gCosTable;

// Radians to angle units, truncated toward zero (not reduced to one turn).
// Values beyond the 32-bit range saturate; not-a-number gives 0.
int32_t RadiansToAngle(double radians);
// Radians to angle units, rounded to the nearest (not reduced to one turn).
inline int32_t RadiansToAngleRounded(float radians) {
    return static_cast<int32_t>(std::lround(radians * kAngleUnitsPerRadian));
}

// A stored heading, 0..16383: the angle's low 14 bits, so a negative angle
// keeps its place in the turn.
inline int32_t MaskHeading(int32_t angle) {
    return static_cast<int32_t>(static_cast<uint32_t>(angle) & static_cast<uint32_t>(kAngleMask));
}

// The difference a - b of two angles, in -8192..8191.  Unsigned arithmetic,
// so angles far apart do not overflow.
inline int32_t AngleDifference(int32_t a, int32_t b) {
    const uint32_t raw =
        (static_cast<uint32_t>(a) - static_cast<uint32_t>(b)) & static_cast<uint32_t>(kAngleMask);
    return raw >= 8192u ? static_cast<int32_t>(raw) - kAngleUnitsPerTurn
                        : static_cast<int32_t>(raw);
}

// An angle as a signed turn, -8191..8192 (half a turn stays positive).
inline int32_t WrapHeading(int32_t angle) {
    const int32_t masked = MaskHeading(angle);
    return masked > 8192 ? masked - kAngleUnitsPerTurn : masked;
}
