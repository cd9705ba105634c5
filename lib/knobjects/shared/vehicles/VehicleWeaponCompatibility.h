#pragma once
#include "core/text/StringRef.h"

// Which weapons of a vehicle may be armed together, looked up by the two
// weapons' class names.  The vehicle data carries no rows of the table yet,
// so every pair may; arming one weapon then leaves the others armed.
struct VehicleWeaponCompatibility {
    static bool IsCompatible(StringRef first, StringRef second) {
        (void)first, (void)second;
        return true;
    }
};
