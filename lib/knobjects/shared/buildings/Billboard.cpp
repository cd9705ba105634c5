/*
 * Stores the billboard's text, ignoring null, from which a string cannot be assigned.
 */
#include "knobjects/shared/buildings/Billboard.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

void Billboard::SetText(const char* text) {
    if (text == nullptr) {
        return;
    }
    mText = text;
}
