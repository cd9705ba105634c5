#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A warp zone.
class WarpZone : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::WarpZone;

    WarpZone(GameObjectProperties* properties, uint16_t guid);
    ~WarpZone() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool IsDamageableSelf() const override { return false; }
};
