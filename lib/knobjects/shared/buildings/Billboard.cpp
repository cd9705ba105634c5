#include "knobjects/shared/buildings/Billboard.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

Billboard::Billboard(GameObjectProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid) {}

Billboard::~Billboard() = default;

void Billboard::SetText(const char* text) {
    if (text == nullptr) {
        return;
    }
    mText = text;
}
