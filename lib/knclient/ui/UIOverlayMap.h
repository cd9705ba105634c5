#pragma once
#include <cstdint>

class UICanvas;

// The 2-D overlay scene of a map, as the overhead map widget steers it: its
// screen rectangle, view centre, scale and mode, wrapping, and the world
// extent of its projection.  The overhead map window completes it (the
// layers, their objects and the drawing); this is the part the widget uses.
class UIOverlayMap {
public:
    virtual ~UIOverlayMap() = default;

    struct Projection {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 8192.0f;
        float maxY = 8192.0f;
    };

    // Recomputes the screen-to-map mapping after a change (counted).
    virtual void UpdateProjection() { ++projectionUpdates; }
    virtual void Render(UICanvas& canvas) { (void)canvas; }
    // The map's inverse projection: screen point to map point.
    virtual void ScreenToMap(const float screen[2], float map[2]) const;

    float screenRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom
    float center[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    int32_t mode = 0;
    bool wrap = false;
    float wrapExtent[2] = {8192.0f, 8192.0f};
    Projection projection;
    int32_t projectionUpdates = 0;
};
