#pragma once
#include <cstdint>
#include <string>

// A pending map load; the hub advances it one stage per frame.
struct LoadMapRequest {
    int32_t mStage = 0;
    std::string mMapName;
    std::string mZoneCode;
    uint16_t mGuidFirst = 0;
    uint16_t mGuidCount = 0;
    uint8_t mPvp = 0;
    int32_t mServerChecksum = -1;
};
