/*
 * Turns the text keys of one vehicle seat into its record and answers which weapon pairs are
 * linked. SetProperty tries the key table first, then the weapon link prefix, and hands what is
 * left to the base class. Armour lists edit the set already in the record, links add up over
 * several keys, and CopyTo carries a chosen part of one seat to another.
 */
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"

#include <strings.h>

#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Seat = VehicleAvatarMountPointProperties;
using SeatKey = PropertyFieldKey<Seat>;

// One table serves every record, since its rows hold member pointers and not addresses. It is
// built on the first call, and the constructor makes that call so that the table exists before a
// key is read.
const RecordKeyTable<Seat>& Keys() {
    static const RecordKeyTable<Seat> table = [] {
        RecordKeyTable<Seat> t;
        t.Add("validarmortypes", SeatKey::Special{0});
        t.Add("duplicateindexes", &Seat::duplicateIndexes);
        t.Add("weaponmountpointindexes", &Seat::weaponMountPointIndexes);
        // The numbers are bit positions and must match SeatFlag, because TestSeatFlag shifts by
        // those enumerators.
        const std::pair<const char*, uint32_t> flagKeys[] = {
            {"isdriver", 0},  {"isgunner", 1},       {"isbomber", 2},
            {"duplicate", 3}, {"needsstatesent", 4}, {"bailing_capable_of_malfunctioning", 5},
        };
        for (const auto& [key, bit] : flagKeys) {
            t.AddFlag(key, &Seat::seatFlags, bit);
        }
        t.Add("name", &Seat::name);
        t.Add("viewpoint", &Seat::viewPoint);
        t.Add("viewpointorientation", SeatKey::Angles3{&Seat::viewPointOrientation});
        t.Add("viewpointbone", &Seat::viewPointBone);
        t.Add("viewpoint_alternate", &Seat::alternateViewPoint);
        t.Add("viewpoint_alternateorientation",
              SeatKey::Angles3{&Seat::alternateViewPointOrientation});
        t.Add("viewpoint_alternatebone", &Seat::alternateViewPointBone);
        t.Add("splashdamagepercentage", &Seat::splashDamagePercentage);
        return t;
    }();
    return table;
}

struct ArmorWord {
    const char* word;
    uint32_t bit;
};
constexpr ArmorWord kArmorWords[] = {{"std", 4}, {"stl", 3}, {"lit", 0}, {"med", 1}, {"hev", 2}};
constexpr size_t kWeaponLinkPrefixLength = 11;
}  // namespace FILE_LOCAL
}  // namespace

VehicleAvatarMountPointProperties::VehicleAvatarMountPointProperties() {
    FILE_LOCAL::Keys();
}

VehicleAvatarMountPointProperties::~VehicleAvatarMountPointProperties() = default;

bool VehicleAvatarMountPointProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    if (const auto* row = d::Keys().Find(key)) {
        // The only special key is the armour list.
        return row->ReadSpecialOnly(*this, text, [&](int, int32_t d::Seat::*) {
            ParseArmorTypes(text);
            return true;
        });
    }
    // Compares the first 11 characters without regard to case, so any ending is accepted and a
    // seat can give several links under different keys.
    if (strncasecmp(key.c_str(), "weapon_link", d::kWeaponLinkPrefixLength) == 0) {
        ParseWeaponLink(text);
        return true;
    }
    return Properties::SetProperty(key, text);
}

// Applies the words from left to right to the current set. From the default 27 (every armour but
// heavy), the word std- clears bit 4, leaving 11, and hev+ then sets bit 2, giving 15.
void VehicleAvatarMountPointProperties::ParseArmorTypes(const char* text) {
    namespace d = FILE_LOCAL;
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    bool allow = true;
    for (const StringRef& word : words) {
        const char* w = word.c_str();
        // In a shorter word, w + 3 would point past the terminator.
        if (std::strlen(w) < 3) {
            continue;
        }
        // A word without a sign keeps the one before it, so med after std- is removed too. The
        // sign counts only as the fourth and last character.
        if (std::strcmp(w + 3, "+") == 0) {
            allow = true;
        } else if (std::strcmp(w + 3, "-") == 0) {
            allow = false;
        }
        for (const d::ArmorWord& armor : d::kArmorWords) {
            if (strncasecmp(w, armor.word, 3) == 0) {
                if (allow) {
                    validArmorTypes |= 1u << armor.bit;
                } else {
                    validArmorTypes &= ~(1u << armor.bit);
                }
                break;
            }
        }
    }
}

void VehicleAvatarMountPointProperties::ParseWeaponLink(const char* text) {
    std::vector<StringRef> words;
    ParseStringRefVector(text, words);
    if (words.size() == 2) {
        weaponLinks.emplace(words[0], words[1]);
    }
}

bool VehicleAvatarMountPointProperties::AreWeaponsLinked(StringRef a, StringRef b) const {
    // A pair is stored in the order it was written, so both orders are looked up.
    return weaponLinks.count({a, b}) != 0 || weaponLinks.count({b, a}) != 0;
}

void VehicleAvatarMountPointProperties::CopyTo(VehicleAvatarMountPointProperties* other) const {
    if (other == nullptr || other == this) {
        return;
    }
    constexpr uint32_t kCopiedFlags =
        (1u << kIsDriver) | (1u << kIsGunner) | (1u << kIsBomber) | (1u << kNeedsStateSent);
    other->name = name;
    if (!weaponMountPointIndexes.empty()) {
        other->weaponMountPointIndexes = weaponMountPointIndexes;
    }
    // Bits outside the mask stay the other seat's own: with 49 here and 40 there, the mask 23
    // gives 40 | 17 = 57.
    other->seatFlags = (other->seatFlags & ~kCopiedFlags) | (seatFlags & kCopiedFlags);
    for (int i = 0; i < 3; ++i) {
        other->viewPoint[i] = viewPoint[i];
        other->viewPointOrientation[i] = viewPointOrientation[i];
        other->alternateViewPoint[i] = alternateViewPoint[i];
        other->alternateViewPointOrientation[i] = alternateViewPointOrientation[i];
    }
    other->viewPointBone = viewPointBone;
    other->alternateViewPointBone = alternateViewPointBone;
    other->splashDamagePercentage = splashDamagePercentage;
    other->validArmorTypes = validArmorTypes;
}
