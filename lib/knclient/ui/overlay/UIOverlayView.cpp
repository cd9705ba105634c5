/*
 * Converts between world and canvas coordinates for one map rectangle and sorts quads against it.
 * ComputeView comes first: the world rectangle it derives from worldCenter and zoom feeds
 * ScreenToWorldIn and WorldToScreenIn, so a change to either field needs a new call. WorldToView
 * scales by pixelsPerUnit instead, which ComputeView leaves alone.
 */
#include "knclient/ui/overlay/UIOverlayView.h"

#include <algorithm>

void UIOverlayView::ComputeView(const float rect[4]) {
    std::copy(rect, rect + 4, screenRect);
    screenCenter[0] = (rect[0] + rect[2]) * 0.5f;
    screenCenter[1] = (rect[1] + rect[3]) * 0.5f;
    // With an 800 x 600 rectangle, zoom 2 and world centre (0, 0), the half sizes are 800 and 600,
    // so the world runs from (-800, -600) to (800, 600).
    const float halfWidth = (rect[2] - rect[0]) * 0.5f * zoom;
    const float halfHeight = (rect[3] - rect[1]) * 0.5f * zoom;
    worldRect[0] = worldCenter[0] - halfWidth;
    worldRect[1] = worldCenter[1] - halfHeight;
    worldRect[2] = worldCenter[0] + halfWidth;
    worldRect[3] = worldCenter[1] + halfHeight;
}

UIFloatPoint UIOverlayView::WorldToView(float x, float y) const {
    return {(x - worldCenter[0]) * pixelsPerUnit + screenCenter[0],
            (worldCenter[1] - y) * pixelsPerUnit + screenCenter[1]};
}

UIFloatPoint UIOverlayView::WorldToLocal(float x, float y) const {
    const UIFloatPoint p = WorldToView(x, y);
    return {p.x - screenRect[0], p.y - screenRect[1]};
}

UIFloatPoint UIOverlayView::ScreenToWorldIn(const float rect[4], UIFloatPoint point) const {
    const float width = rect[2] - rect[0];
    const float height = rect[3] - rect[1];
    // An empty rectangle maps everything to its world corner rather than
    // dividing by 0.
    const float fx = width != 0.0f ? (point.x - rect[0]) / width : 0.0f;
    const float fy = height != 0.0f ? (point.y - rect[1]) / height : 0.0f;
    // Canvas y grows downward, hence 1 - fy: the rectangle's top edge (fy 0) gives worldRect[3],
    // the largest world y.
    return {worldRect[0] + fx * (worldRect[2] - worldRect[0]),
            (1.0f - fy) * (worldRect[3] - worldRect[1]) + worldRect[1]};
}

UIFloatPoint UIOverlayView::WorldToScreenIn(const float rect[4], UIFloatPoint point) const {
    const float width = worldRect[2] - worldRect[0];
    const float height = worldRect[3] - worldRect[1];
    const float fx = width != 0.0f ? (point.x - worldRect[0]) / width : 0.0f;
    const float fy = height != 0.0f ? (worldRect[3] - point.y) / height : 0.0f;
    return {fx * (rect[2] - rect[0]) + rect[0], fy * (rect[3] - rect[1]) + rect[1]};
}

UIOverlayView::QuadClass UIOverlayView::ClassifyQuad(const UIFloatPoint points[4]) const {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    // A box that only touches an edge from outside fails these strict tests and counts as partial.
    if (x1 < screenRect[0] || x0 > screenRect[2] || y1 < screenRect[1] || y0 > screenRect[3]) {
        return kOutside;
    }
    if (x0 >= screenRect[0] && x1 <= screenRect[2] && y0 >= screenRect[1] && y1 <= screenRect[3]) {
        return kInside;
    }
    return kPartial;
}
