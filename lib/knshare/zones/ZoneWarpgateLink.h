#pragma once
#include <cstdint>

// Two linked warpgates of two zones, optionally restricted to one empire.
class ZoneWarpgateLink {
public:
    ZoneWarpgateLink(uint32_t firstZone, uint32_t firstGuid, uint32_t secondZone,
                     uint32_t secondGuid)
        : firstZone(firstZone),
          firstGuid(firstGuid),
          secondZone(secondZone),
          secondGuid(secondGuid) {}
    ZoneWarpgateLink(const ZoneWarpgateLink&) = default;
    ZoneWarpgateLink& operator=(const ZoneWarpgateLink&) = delete;
    virtual ~ZoneWarpgateLink() = default;

    bool HasEnd(uint32_t zone, uint32_t guid) const {
        return (firstZone == zone && firstGuid == guid) ||
               (secondZone == zone && secondGuid == guid);
    }

    uint32_t firstZone;
    uint32_t firstGuid;
    uint32_t secondZone;
    uint32_t secondGuid;
    int32_t empire = 3;
    uint32_t displayColor = 0;  // ARGB, chosen by the overhead map
};
