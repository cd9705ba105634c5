#pragma once
#include <cstdint>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPointProperties.h"

// The client record of a vehicle seat: look limits, reference poses, mount
// and dismount animation and sound settings and the seat's view point.
class ClientVehicleAvatarMountPointProperties : public VehicleAvatarMountPointProperties {
public:
    enum SeatClientFlag : uint32_t {
        kHideAvatar = 0x1,
        kHideHip = 0x2,
        kHideBack = 0x4,
        kHasDelayedDismount = 0x8,
        kRenderIfCurrentChildIn1stPerson = 0x10,
        kFadeMounterOut = 0x20,
        kFadeDismounterIn = 0x40,
        kSuppressAnimRot = 0x80,
        kBallgun = 0x100,
        kFadeOnCloakOnly = 0x200,
    };
    enum ViewPointType : uint32_t {
        kViewpointNormal = 0,
        kViewpointUseBoneRotOnly = 1,
        kViewpointUseBoneRotMinusHeadYaw = 2,
        kViewpointUseBoneXyButRootZ = 3,
        kViewpointUseBoneInfoDirectly = 4,
    };
    static constexpr int32_t kDefaultLookLimit = 4096;  // 90 degrees

    ClientVehicleAvatarMountPointProperties();
    ~ClientVehicleAvatarMountPointProperties() override;

    bool SetProperty(StringRef key, const char* text) override;
    // Writes the seat's values back as key and text into target's
    // SetProperty (angles in whole degrees, rounded), then copies the shared
    // seat part when target is a seat record.
    virtual void WriteProperties(Properties& target) const;

    // The heavy sound when heavy and its name is not empty text, else the
    // normal one.
    const StringRef& GetMountSound(bool heavy) const;
    const StringRef& GetDismountSound(bool heavy) const;
    // 0.0 for no sectors, the only one, else one at random (CRandom::Global).
    float PickMountDismountSector() const;
    // The name of a view point type ("viewpoint_normal" ...), null past 4.
    static const char* ViewPointTypeName(uint32_t type);

    bool TestClientFlag(uint32_t mask) const { return (clientFlags & mask) != 0; }

    uint32_t viewPointType = kViewpointNormal;
    std::vector<int32_t> lookUpLimit{kDefaultLookLimit};
    std::vector<int32_t> lookDownLimit{kDefaultLookLimit};
    std::vector<int32_t> lookLeftLimit{kDefaultLookLimit};
    std::vector<int32_t> lookRightLimit{kDefaultLookLimit};
    std::vector<float> mountDismountSectors{0.0f};
    int32_t defaultLookOrientation[3] = {0, 0, 0};
    int32_t refPoseUp = kDefaultLookLimit;
    int32_t refPoseDown = kDefaultLookLimit;
    int32_t refPoseLeft = kDefaultLookLimit;
    int32_t refPoseRight = kDefaultLookLimit;
    float dismountPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t dismountRotation[3] = {0, 0, 0};
    StringRef idle = StringRef::NullName();
    float mountDismountRadius = 6.0f;
    StringRef mountSound = StringRef::NullName();
    StringRef heavyMountSound = StringRef::NullName();
    StringRef dismountSound = StringRef::NullName();
    StringRef heavyDismountSound = StringRef::NullName();
    float soundRange = 40.0f;
    float soundVolume = 0.85f;
    float soundEngineOcclusion = 0.0f;
    StringRef reattachAvatarAfterMountToBone = StringRef::NullName();
    int32_t defaultLookOrientationAlternate[3] = {0, 0, 0};
    float fadeRate = 0.5f;
    int32_t numMountAnims = 1;
    int32_t numDismountAnims = 1;
    uint32_t clientFlags = kRenderIfCurrentChildIn1stPerson;
};
