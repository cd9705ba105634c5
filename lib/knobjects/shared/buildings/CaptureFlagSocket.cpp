#include "knobjects/shared/buildings/CaptureFlagSocket.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

CaptureFlagSocket::CaptureFlagSocket(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

CaptureFlagSocket::~CaptureFlagSocket() = default;

bool CaptureFlagSocket::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}
