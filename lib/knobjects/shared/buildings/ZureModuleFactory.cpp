/*
 * Passes the terminal record and guid to the base; the factory flag starts false.
 */
#include "knobjects/shared/buildings/ZureModuleFactory.h"

#include "knobjects/shared/terminals/TerminalProperties.h"

ZureModuleFactory::ZureModuleFactory(TerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

ZureModuleFactory::~ZureModuleFactory() = default;
