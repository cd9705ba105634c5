/*
 * Builds a generator part from its properties and guid, and drops each event without passing it to
 * MapObject.
 */
#include "knobjects/shared/buildings/GeneratorSub.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

GeneratorSub::GeneratorSub(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

GeneratorSub::~GeneratorSub() = default;

void GeneratorSub::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    (void)kind;
    (void)a;
    (void)b;
}
