#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one vehicle seat (avatar mount point), made and numbered by
// the vehicle record from its "mountpoint<N>_<sub-key>" keys.
class VehicleAvatarMountPointProperties : public Properties {
public:
    // Seat flag bits.
    enum SeatFlag : uint32_t {
        kIsDriver = 0,
        kIsGunner = 1,
        kIsBomber = 2,
        kDuplicate = 3,
        kNeedsStateSent = 4,
        kBailingCapableOfMalfunctioning = 5,
    };
    // Armour type bits of the valid armour set.
    enum ArmorBit : uint32_t {
        kArmorLite = 0,
        kArmorMedium = 1,
        kArmorHeavy = 2,
        kArmorStealth = 3,
        kArmorStandard = 4,
    };

    VehicleAvatarMountPointProperties();
    ~VehicleAvatarMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // Gives other this seat's name, weapon mount point numbers (when there
    // are any), driver/gunner/bomber and state-sent flags, view points with
    // their orientations and bones, splash damage percentage and valid
    // armour set.  The duplicate flag and numbers, the bailing flag, the
    // weapon links and the number stay as they are, so a copy never copies
    // itself further.  Fields are copied as they stand, without a detour
    // through text, so nothing is lost to rounding.
    virtual void CopyTo(VehicleAvatarMountPointProperties* other) const;

    // True when the pair (a, b) or (b, a) was linked with "weapon_link".
    bool AreWeaponsLinked(StringRef a, StringRef b) const;
    bool TestSeatFlag(uint32_t bit) const { return bit < 32 && ((seatFlags >> bit) & 1u) != 0; }
    bool AcceptsArmorType(int32_t type) const {
        return type >= 0 && type <= 4 && ((validArmorTypes >> type) & 1u) != 0;
    }

    uint32_t seatFlags = (1u << kNeedsStateSent) | (1u << kBailingCapableOfMalfunctioning);
    int32_t number = 0;
    StringRef name;
    float viewPoint[3] = {0.0f, 0.0f, 0.0f};
    int32_t viewPointOrientation[3] = {0, 0, 0};
    StringRef viewPointBone;
    float alternateViewPoint[3] = {0.0f, 0.0f, 0.0f};
    int32_t alternateViewPointOrientation[3] = {0, 0, 0};
    StringRef alternateViewPointBone;
    std::vector<int32_t> weaponMountPointIndexes;
    float splashDamagePercentage = 0.0f;
    // Every armour but heavy.
    uint32_t validArmorTypes =
        (1u << kArmorLite) | (1u << kArmorMedium) | (1u << kArmorStealth) | (1u << kArmorStandard);
    std::vector<int32_t> duplicateIndexes;
    std::set<std::pair<StringRef, StringRef>> weaponLinks;

private:
    void ParseArmorTypes(const char* text);
    void ParseWeaponLink(const char* text);
};
