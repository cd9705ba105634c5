#pragma once
#include <cstdint>

class ClientBuildingLink;

// Two linked buildings of one zone.  When one end is a warpgate, the far
// fields name the zone behind that gate and the building linked to the far
// gate there (0 otherwise).
class ZoneBuildingLink {
public:
    ZoneBuildingLink(uint32_t zone, uint32_t firstGuid, uint32_t secondGuid)
        : zone(zone), firstGuid(firstGuid), secondGuid(secondGuid) {}
    ZoneBuildingLink(const ZoneBuildingLink&) = default;
    ZoneBuildingLink& operator=(const ZoneBuildingLink&) = delete;
    virtual ~ZoneBuildingLink() = default;
    // The client's link (its map line), for a caller in the client; null for
    // the plain link.
    virtual ClientBuildingLink* AsClientLink() { return nullptr; }

    bool Touches(uint32_t guid) const { return firstGuid == guid || secondGuid == guid; }
    // The guid at the other end from guid.
    uint32_t OtherGuid(uint32_t guid) const { return firstGuid == guid ? secondGuid : firstGuid; }

    uint32_t zone;
    uint32_t firstGuid;
    uint32_t secondGuid;
    uint32_t farZone = 0;
    uint32_t farGuid = 0;
};

// The client's link behind a building link, or null (also for null).
inline ClientBuildingLink* ClientLinkOf(ZoneBuildingLink* link) {
    return link != nullptr ? link->AsClientLink() : nullptr;
}
