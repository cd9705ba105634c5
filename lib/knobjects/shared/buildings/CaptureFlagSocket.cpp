/*
 * Hands the socket's properties and guid to its base class and adds nothing more.
 */
#include "knobjects/shared/buildings/CaptureFlagSocket.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

CaptureFlagSocket::CaptureFlagSocket(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

CaptureFlagSocket::~CaptureFlagSocket() = default;
