/*
 * Ignores its events: the arguments are discarded and nothing changes.
 */
#include "knobjects/shared/buildings/generators/GeneratorSub.h"

#include "knobjects/shared/properties/GameObjectProperties.h"

void GeneratorSub::HandleEvent(int32_t kind, int32_t a, int32_t b) {
    (void)kind;
    (void)a;
    (void)b;
}
