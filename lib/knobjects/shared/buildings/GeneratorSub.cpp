#include "knobjects/shared/buildings/GeneratorSub.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

GeneratorSub::GeneratorSub(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

GeneratorSub::~GeneratorSub() = default;

bool GeneratorSub::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}

void GeneratorSub::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    (void)kind;
    (void)a;
    (void)b;
}
