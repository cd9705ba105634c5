/*
 * Fills a weapon mount point's record from key and text pairs. One key table, shared by all
 * records, maps each key to a field, a flag bit or one of four arc lists. SetProperty looks the
 * key up there, sends arc lists through ParseArcsOfFire to turn degrees into angle units, and
 * leaves unknown keys to the base class.
 */
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/vehicles/VehicleMountAngles.h"

namespace {
namespace FILE_LOCAL {
using WMP = VehicleWeaponMountPointProperties;

using MountKey = PropertyFieldKey<WMP>;

// The arc lists, read in whole degrees; a special key's tag indexes them.
std::vector<int32_t> WMP::*const kArcs[] = {
    &WMP::leftArcsOfFire,
    &WMP::rightArcsOfFire,
    &WMP::upArcsOfFire,
    &WMP::downArcsOfFire,
};

// The table is built on the first call and reused from then on.
const RecordKeyTable<WMP>& Keys() {
    static const RecordKeyTable<WMP> table = [] {
        RecordKeyTable<WMP> t;
        t.Add("leftaof", MountKey::Special{0});
        t.Add("rightaof", MountKey::Special{1});
        t.Add("upaof", MountKey::Special{2});
        t.Add("downaof", MountKey::Special{3});
        t.Add("InvertUpDown", &WMP::invertUpDown);
        t.Add("mountable_types", &WMP::mountableTypes);
        t.Add("name", &WMP::name);
        t.Add("boneorientation", MountKey::Angles3{&WMP::boneOrientation});
        t.Add("elevationmax", &WMP::elevationMax);
        t.Add("elevationmin", &WMP::elevationMin);
        t.Add("elevationrate", &WMP::elevationRate);
        t.Add("boneavatarrotatesabout", &WMP::boneAvatarRotatesAbout);
        t.Add("defaultorientation", MountKey::Angles3{&WMP::defaultOrientation});
        const char* const flagKeys[] = {
            "updownusesy",
            "canelevate",
            "rotateavatarwithpoint",
            "isindependentturret",
            "upaofisspeeddependent",
            "downaofisspeeddependent",
            "leftaofisspeeddependent",
            "rightaofisspeeddependent",
        };
        // The position in flagKeys is the bit number, so "canelevate" sets bit 1. Reordering the
        // names would change the meaning of mountFlags, and the bound must match their count.
        for (uint32_t bit = 0; bit < 8; ++bit) {
            t.AddFlag(flagKeys[bit], &WMP::mountFlags, bit);
        }
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

VehicleWeaponMountPointProperties::VehicleWeaponMountPointProperties() {
    // Builds the shared table, if it does not exist yet, before any key is set.
    FILE_LOCAL::Keys();
}

VehicleWeaponMountPointProperties::~VehicleWeaponMountPointProperties() = default;

// Replaces the whole list rather than adding to it. Text that yields no numbers returns false and
// leaves the old arcs as they were, which is why parsing goes into a separate list first.
bool VehicleWeaponMountPointProperties::ParseArcsOfFire(const char* text,
                                                        std::vector<int32_t>& arcs) {
    std::vector<int32_t> degrees;
    ParseIntegerVector(text, degrees);
    if (degrees.empty()) {
        return false;
    }
    arcs.clear();
    for (int32_t value : degrees) {
        int32_t angle = 0;
        VehicleMountDegreesToAngle(value, angle);
        arcs.push_back(angle);
    }
    return true;
}

bool VehicleWeaponMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (const auto* row = d::Keys().Find(key)) {
        // The callback serves the special rows and receives their tag: "upaof" carries 2, which
        // picks upArcsOfFire from kArcs. A key found in the table never reaches the base class,
        // even when its text is refused.
        return row->ReadSpecialOnly(*this, text, [&](int arc, int32_t d::WMP::*) {
            return ParseArcsOfFire(text, this->*d::kArcs[arc]);
        });
    }
    return Properties::SetProperty(key, text);
}
