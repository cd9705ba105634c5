#pragma once
#include <cstdint>

// The groups of building types the map overlays tell apart.
namespace buildingtypes {

inline bool IsWarpgate(uint32_t t) {
    return t == 8 || t == 49 || t == 51 || t == 52;
}
inline bool IsTower(uint32_t t) {
    return t >= 12 && t <= 14;
}
inline bool IsFacility(uint32_t t) {
    return t >= 1 && t <= 5;
}
inline bool IsBridge(uint32_t t) {
    return t >= 9 && t <= 11;
}
inline bool IsCavernStructure(uint32_t t) {
    return t >= 24 && t <= 45;
}
inline bool IsCavernBuilding(uint32_t t) {
    return (t >= 24 && t <= 48) || t == 50;
}
inline bool IsZureBuilding(uint32_t t) {
    return t == 46 || t == 47 || t == 48 || t == 50;
}
// Ceiling structures are the even types 24-44, ground ones the odd 25-45.
inline bool IsCeilingStructure(uint32_t t) {
    return t >= 24 && t <= 44 && t % 2 == 0;
}
inline bool IsGroundStructure(uint32_t t) {
    return t >= 25 && t <= 45 && t % 2 == 1;
}
// The facility status marks: 0-5 and 7.
inline bool HasStatusMarks(uint32_t t) {
    return t <= 5 || t == 7;
}
inline bool IsCapturable(uint32_t t) {
    return (t >= 1 && t <= 5) || t == 47 || t == 48 || t == 50;
}
// The base name of the type in the map window's building pages ("" when
// the type has none).
const char* BuildingImageName(uint32_t t);

}  // namespace buildingtypes
