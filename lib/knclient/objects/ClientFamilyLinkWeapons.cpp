// The session's weapon row that asks about the shared weapon alone: an
// OICW's second range.
#include "knclient/objects/ClientFamilyLink.h"
#include "knobjects/shared/weapons/Weapon.h"

float ClientFamilyLink::GetSecondRange(Weapon& weapon) {
    return weapon.IsOICW() ? weapon.GetRange() : 0.0f;
}
