#include "knclient/ui/UIOverlayMap.h"

void UIOverlayMap::ScreenToMap(const float screen[2], float map[2]) const {
    // The view's centre sits in the middle of the rectangle, one map unit a
    // pixel at scale 1; map y grows upward.
    const float midX = (screenRect[0] + screenRect[2]) * 0.5f;
    const float midY = (screenRect[1] + screenRect[3]) * 0.5f;
    const float unitsPerPixel = scale != 0.0f ? 1.0f / scale : 1.0f;
    map[0] = center[0] + (screen[0] - midX) * unitsPerPixel;
    map[1] = center[1] - (screen[1] - midY) * unitsPerPixel;
}
