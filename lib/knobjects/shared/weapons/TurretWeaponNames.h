#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// The turret weapon types that the object model tells apart by name
// ("phalanx_avcombo", "phalanx_flakcombo", interned on first use, so the
// comparison ignores case).

// 1 for "phalanx_avcombo", 2 for "phalanx_flakcombo", 0 for any other name
// (including "phalanx_sgl_hevgatcan").
int32_t ClassifyPhalanxWeapon(StringRef className);

// Whether the class name is one of the two combination turret weapons
// (ClassifyPhalanxWeapon answers other than 0).
bool IsNamedTurretWeapon(StringRef className);
