/*
 * Works out from positions alone whether a child may move and where it lands; changing the list is
 * left to the callers.
 */
#include "ui/UIContainerRules.h"

#include <algorithm>

bool UICanMoveChildAt(int32_t index, int32_t count, int32_t code) {
    if (index < 0 || index >= count) {
        return false;
    }
    // Index 0 is tested first, so an only child may still move down or to the back;
    // UIMoveChildTarget then gives 0, its own place.
    if (index == 0) {
        return code != UIBaseObject::kMoveUp && code != UIBaseObject::kMoveToFront;
    }
    if (index == count - 1) {
        return code != UIBaseObject::kMoveDown && code != UIBaseObject::kMoveToBack;
    }
    return true;
}

int32_t UIMoveChildTarget(int32_t index, int32_t count, int32_t code) {
    switch (code) {
        case UIBaseObject::kMoveUp:
            return index == 0 ? -1 : index - 1;
        case UIBaseObject::kMoveDown:
            return std::min(index + 1, count - 1);
        case UIBaseObject::kMoveToFront:
            return index == 0 ? -1 : 0;
        case UIBaseObject::kMoveToBack:
            return count - 1;
        default:
            return -1;
    }
}
