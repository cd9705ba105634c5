#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// What the map manager tells its owner (the engine front) while a map loads.
class MapManagerInterface {
public:
    MapManagerInterface() = default;
    MapManagerInterface(const MapManagerInterface&) = delete;
    MapManagerInterface& operator=(const MapManagerInterface&) = delete;
    virtual ~MapManagerInterface() = default;

    // 1 when the map's trees exist, 9 when the load is complete.
    virtual void NotifyMapLoadStage(int32_t stage) = 0;
    // Every dome the load places; kind 0 to 3 in the order of the warpgate kinds.
    virtual void NotifyDomePlaced(int32_t guid, const Vector3d& position, int32_t kind,
                                  float zScale) = 0;
};
