#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// The record of one weapon mount point of a vehicle, made and numbered by the
// vehicle record from its "weaponpoint<N>_<sub-key>" keys: arcs of fire,
// orientations, elevation limits and the weapon types it takes.
class VehicleWeaponMountPointProperties : public Properties {
public:
    // Mount flag bits.
    enum MountFlag : uint32_t {
        kUpDownUsesY = 0,
        kCanElevate = 1,
        kRotateAvatarWithPoint = 2,
        kIsIndependentTurret = 3,
        kUpAofIsSpeedDependent = 4,
        kDownAofIsSpeedDependent = 5,
        kLeftAofIsSpeedDependent = 6,
        kRightAofIsSpeedDependent = 7,
    };
    // 90 degrees.
    static constexpr int32_t kDefaultArcOfFire = 4096;

    VehicleWeaponMountPointProperties();
    ~VehicleWeaponMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    bool TestMountFlag(uint32_t bit) const { return bit < 32 && ((mountFlags >> bit) & 1u) != 0; }

    uint32_t mountFlags = 1u << kUpDownUsesY;
    int32_t number = 0;
    StringRef name;
    std::vector<int32_t> leftArcsOfFire{kDefaultArcOfFire};
    std::vector<int32_t> rightArcsOfFire{kDefaultArcOfFire};
    std::vector<int32_t> upArcsOfFire{kDefaultArcOfFire};
    std::vector<int32_t> downArcsOfFire{kDefaultArcOfFire};
    std::vector<bool> invertUpDown{false};
    int32_t defaultOrientation[3] = {0, 0, 0};
    int32_t boneOrientation[3] = {0, 0, 0};
    std::vector<StringRef> mountableTypes;
    float elevationMax = 0.0f;
    float elevationMin = 0.0f;
    float elevationRate = 0.0f;
    StringRef boneAvatarRotatesAbout;

private:
    // Whole degrees to angles; a text without numbers keeps the list.
    static bool ParseArcsOfFire(const char* text, std::vector<int32_t>& arcs);
};
