#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// One hot spot of a zone as the server sent it.
struct HotSpotRecord {
    float x = 0.0f;
    float y = 0.0f;
    float strength = 0.0f;
    uint32_t zone = 0;
};

// The hot spots of one zone with map data (not an orbital station).
struct HotSpotInfo {
    static constexpr uint32_t kNoUpdate = 65226;

    uint32_t zone = 0;
    // The 4-bit value of the zone's last update.
    uint32_t updateValue = kNoUpdate;
    std::vector<std::unique_ptr<HotSpotRecord>> hotSpots;
};
