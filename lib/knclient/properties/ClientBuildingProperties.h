#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/buildings/BuildingProperties.h"

// The client record of the building types: the barriers, numbered from 1
// (positions, mesh positions, angles, names, physics barriers with their
// hinges and the zones where a physics barrier does not apply), the names of
// the animated objects, whether and how soldiers mount it, and its force
// dome.
class ClientBuildingProperties : public ClientGameObjectProperties,
                                 public virtual BuildingProperties {
public:
    enum BuildingFlag : uint32_t {
        kHasBuildingAnimObjects = 0,
        kCanMount = 1,
        kUseTerrainForMountZoneZ = 2,
    };
    static constexpr uint32_t kDefaultBuildingFlags =
        (1u << kCanMount) | (1u << kUseTerrainForMountZoneZ);
    static constexpr const char* kSourceName = "lib/knclient/ClientBuildingProperties";
    using Point = std::array<float, 3>;

    ClientBuildingProperties();
    ~ClientBuildingProperties() override;

    // The numbered list keys (the longer prefixes first), the map of excluded
    // zones, the flags and names; any other key goes to the shared building
    // record, then to the client base.  A list number of 0, below 0 or of
    // 4,096 and up is logged and ignored.
    bool SetProperty(StringRef key, const char* text) override;

    // False when barrier n's list of excluded zones holds zone index + 1.
    bool IsPhysicsBarrierValidForZone(int32_t barrier, int32_t zoneIndex) const;

    bool TestBuildingFlag(uint32_t bit) const { return ((buildingFlags >> bit) & 1u) != 0; }
    bool CanMount() const { return TestBuildingFlag(kCanMount); }

    uint32_t buildingFlags = kDefaultBuildingFlags;
    std::vector<Point> barrierPositions;
    std::vector<Point> barrierMeshPositions;
    std::vector<int32_t> barrierAngles;
    std::vector<StringRef> physicsBarrierNames;
    std::vector<StringRef> barrierNames;
    std::map<int32_t, std::vector<int32_t>> invalidZonesByPhysicsBarrier;
    std::vector<bool> physicsHinges;
    std::vector<int32_t> physicsHingeMinAngles;
    std::vector<int32_t> physicsHingeMaxAngles;
    std::vector<StringRef> buildingAnimObjectNames;
    StringRef cannotMountDisplayString = StringRef::EmptyName();
    StringRef forceDomeName = StringRef::NullName();

private:
    // The numbered keys; false when the key is none of them.
    bool SetNumberedKey(StringRef key, const char* text);

    bool mRejectedNumberLogged = false;
};
