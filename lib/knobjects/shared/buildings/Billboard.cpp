#include "knobjects/shared/buildings/Billboard.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Billboard::Billboard(GameObjectProperties* properties, uint16_t guid)
    : MapObject(properties, guid) {}

Billboard::~Billboard() = default;

bool Billboard::IsKindOf(uint32_t typeId) const {
    return typeId == kTypeId || MapObject::IsKindOf(typeId);
}

void Billboard::SetText(const char* text) {
    if (text == nullptr) {
        return;
    }
    mText = text;
}
