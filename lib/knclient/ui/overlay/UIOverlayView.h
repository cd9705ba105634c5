#pragma once
#include <cstdint>

#include "knclient/ui/overlay/OverlayTransform.h"
#include "ui/UITypes.h"

// The view context every drawing and picking pass carries, copied for each
// child: the zoom (world units per canvas pixel), the world point shown at
// the map rectangle's centre, the rectangle (also the culling area), the
// world area it shows and the 2-D transform.  World y grows upward, canvas
// y downward.
struct UIOverlayView {
    float zoom = 1.0f;
    float pixelsPerUnit = 1.0f;
    float screenCenter[2] = {1.0f, 1.0f};
    float worldCenter[2] = {0.0f, 0.0f};
    float screenRect[4] = {0.0f, 0.0f, 800.0f, 600.0f};
    float worldRect[4] = {0.0f, 0.0f, 8192.0f, 8192.0f};
    UIOverlayTransform transform;

    enum QuadClass : int32_t { kOutside = 0, kPartial = 1, kInside = 2 };

    // screenRect = rect, its midpoint the screen centre, the world rect the
    // world centre +- half the rectangle times the zoom.
    void ComputeView(const float rect[4]);
    // Canvas position of a world point (not relative to the rectangle).
    UIFloatPoint WorldToView(float x, float y) const;
    // The same, relative to the rectangle's top-left corner.
    UIFloatPoint WorldToLocal(float x, float y) const;
    UIFloatPoint ScreenToWorldIn(const float rect[4], UIFloatPoint point) const;
    UIFloatPoint WorldToScreenIn(const float rect[4], UIFloatPoint point) const;
    // The points' bounding box against screenRect (touching is inside).
    QuadClass ClassifyQuad(const UIFloatPoint points[4]) const;
    bool QuadOverlaps(const UIFloatPoint points[4]) const {
        return ClassifyQuad(points) != kOutside;
    }
    float ScreenWidth() const { return screenRect[2] - screenRect[0]; }
    float ScreenHeight() const { return screenRect[3] - screenRect[1]; }
};
