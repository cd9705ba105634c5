/*
 * Passes a drive's held-now and held-last-frame questions unchanged to the key-map manager it
 * refers to.
 */
#include "knclient/objects/vehicles/ground/DriveKeys.h"

#include "knclient/input/KeyMapManager.h"

bool KeyMapDriveKeys::IsActionActive(int32_t action) const {
    return mKeys.IsActionActive(action);
}

bool KeyMapDriveKeys::WasActionActive(int32_t action) const {
    return mKeys.WasActionActive(action);
}
