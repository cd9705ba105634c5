#pragma once
// The class test the game's handlers make on objects that may be missing (a
// parent, a seat, a target).
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"

// True when there is an object and it is of the class or derives from it.
inline bool IsOfClass(const GameObject* object, uint32_t classId) {
    return object != nullptr && object->IsKindOf(classId);
}
