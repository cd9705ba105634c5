/*
 * Keeps a borrowed overlay map in step with a widget's place on screen and passes view changes on
 * to it. The setters, MoveCenter and Render all return early without a map and otherwise call
 * SyncRect first, so a change of centre, scale or mode is projected against the widget's current
 * rectangle. The projection is recomputed after the map's fields are written, because MapToScreen
 * reads the result from the map. The map pointer is not owned, so the map has to outlive its use
 * here or be let go with SetMap(nullptr).
 */
#include "knclient/ui/overlay/UIOverheadMap.h"

#include <algorithm>
#include <cmath>

#include "knclient/ui/overlay/UIOverlayMap.h"

UIOverheadMap::~UIOverheadMap() = default;

// The clone is a fresh widget without a map; the pointer to the hosted map is not carried over.
UIRef<UIBaseObject> UIOverheadMap::Clone() const {
    return MakeUIRef<UIOverheadMap>();
}

void UIOverheadMap::SyncRect() {
    if (mMap == nullptr) {
        return;
    }
    const UIPoint location = GetWorldLocation();
    const float rect[4] = {static_cast<float>(location.x), static_cast<float>(location.y),
                           static_cast<float>(location.x + GetSize().x),
                           static_cast<float>(location.y + GetSize().y)};
    // The exact comparison makes this cheap enough to call before each operation: the projection
    // is recomputed only when the widget has moved or changed size.
    if (!std::equal(rect, rect + 4, mMap->screenRect)) {
        std::copy(rect, rect + 4, mMap->screenRect);
        mMap->UpdateProjection();
    }
}

void UIOverheadMap::SetMap(UIOverlayMap* map) {
    mMap = map;
    SyncRect();
}

void UIOverheadMap::SetCenter(float x, float y, float z) {
    if (mMap == nullptr) {
        return;
    }
    SyncRect();
    if (mMap->center[0] == x && mMap->center[1] == y && mMap->center[2] == z) {
        return;
    }
    // fmod keeps the sign of its first argument: with an extent of 100, 250 becomes 50 while -30
    // stays -30. The extents must not be zero when wrapping is on, since fmod by zero gives NaN.
    if (mMap->wrap) {
        mMap->center[0] = std::fmod(x, mMap->wrapExtent[0]);
        mMap->center[1] = std::fmod(y, mMap->wrapExtent[1]);
    } else {
        mMap->center[0] = x;
        mMap->center[1] = y;
        mMap->center[2] = z;
    }
    mMap->UpdateProjection();
}

void UIOverheadMap::MoveCenter(float dx, float dy, float dz) {
    if (mMap == nullptr) {
        return;
    }
    SyncRect();
    mMap->center[0] += dx;
    mMap->center[1] += dy;
    mMap->center[2] += dz;
    mMap->UpdateProjection();
}

void UIOverheadMap::SetScale(float scale) {
    if (mMap == nullptr) {
        return;
    }
    SyncRect();
    if (mMap->scale != scale) {
        mMap->scale = scale;
        mMap->UpdateProjection();
    }
}

void UIOverheadMap::SetMode(int32_t mode) {
    if (mMap == nullptr) {
        return;
    }
    SyncRect();
    if (mMap->mode != mode) {
        mMap->mode = mode;
        mMap->UpdateProjection();
    }
}

void UIOverheadMap::Render(UICanvas& canvas) {
    if (mMap == nullptr) {
        return;
    }
    SyncRect();
    mMap->Render(canvas);
}

void UIOverheadMap::ScreenToMap(const float screen[2], float map[2]) const {
    if (mMap == nullptr) {
        map[0] = map[1] = 0.0f;
        return;
    }
    mMap->ScreenToMap(screen, map);
}

// The square's side is the widget's shorter side, and the rest is split evenly. A 300 x 200 widget
// at (10, 20) gives side 200, left 60 and top 20, so a point halfway across the map's extent lands
// at x = 160.
void UIOverheadMap::MapToScreen(const float map[2], float screen[2]) const {
    const float width = static_cast<float>(GetSize().x);
    const float height = static_cast<float>(GetSize().y);
    const float side = std::min(width, height);
    const UIPoint location = GetWorldLocation();
    const float left = static_cast<float>(location.x) + (width - side) * 0.5f;
    const float top = static_cast<float>(location.y) + (height - side) * 0.5f;
    // Set before the checks below, so the output is defined even without a map.
    screen[0] = left;
    screen[1] = top;
    if (mMap == nullptr) {
        return;
    }
    const UIOverlayMap::Projection& p = mMap->projection;
    const float extentX = p.maxX - p.minX;
    const float extentY = p.maxY - p.minY;
    // An empty extent maps to the square's corner instead of dividing by 0.
    if (extentX == 0.0f || extentY == 0.0f) {
        return;
    }
    screen[0] = left + (map[0] - p.minX) / extentX * side;
    // Map y grows upwards and screen y downwards, hence the distance from maxY: a point at maxY
    // lands on the square's top edge.
    screen[1] = top + (p.maxY - map[1]) / extentY * side;
}
