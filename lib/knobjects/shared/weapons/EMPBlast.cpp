/*
 * Passes the blast's record and guid to the GameObject-based kind, nothing more.
 */
#include "knobjects/shared/weapons/EMPBlast.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

EMPBlast::EMPBlast(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

EMPBlast::~EMPBlast() = default;
