#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// The socket a capture flag is delivered to.
class CaptureFlagSocket : public MapObject {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::CaptureFlagSocket;

    CaptureFlagSocket(GameObjectProperties* properties, uint16_t guid);
    ~CaptureFlagSocket() override;
    bool IsKindOf(uint32_t typeId) const override;
    bool IsDamageableSelf() const override { return false; }
};
