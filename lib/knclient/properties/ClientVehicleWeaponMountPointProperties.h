#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPointProperties.h"

// The client record of a vehicle's weapon mount: the bones that carry, pitch
// and yaw the mounted weapon, its tracking speed and deployment names.
class ClientVehicleWeaponMountPointProperties : public VehicleWeaponMountPointProperties {
public:
    // Whose bone a pitch or yaw bone is.
    enum BoneOwner : uint32_t { kParentBone = 0, kWeaponBone = 1 };
    static constexpr const char* kSourceName =
        "lib/knclient/properties/ClientVehicleWeaponMountPointProperties";

    ClientVehicleWeaponMountPointProperties();
    ~ClientVehicleWeaponMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    std::vector<StringRef> attachBones;
    std::vector<StringRef> pitchBones;
    std::vector<StringRef> yawBones;
    std::vector<uint32_t> pitchBoneTypes;  // appended by each key
    std::vector<uint32_t> yawBoneTypes;
    StringRef elevateBone = StringRef::NullName();
    int32_t trackingSpeed = 2048;  // 45 degrees
    bool limitMouseInput = true;
    bool rotates = true;
    StringRef rotateBone = StringRef::NullName();
    bool invertYWhenYawBoneIsPitchBone = true;
    StringRef deployYawRotRproName = StringRef::EmptyName();
    StringRef deployYawRotCookieName = StringRef::EmptyName();
};
