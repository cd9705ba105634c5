#pragma once
#include <cstdint>

#include "knclient/ui/overlay/UIOverlayImage.h"

// An overlay image that never leaves its drawing area: an anchor outside
// the area (less a margin) is drawn at the area's edge in the direction of
// the anchor, optionally turned to point at it and with an image and
// extents of its own.  Waypoint markers use it so that a target off the map
// still shows where it lies.
class UIOverlayClampedImage : public UIOverlayImage {
public:
    static const char kClassId[];
    enum ClampMode : int32_t { kCircle = 1, kBoxAlongRay = 2, kBoxPerAxis = 3 };

    explicit UIOverlayClampedImage(UIOverlayObject* parent = nullptr, bool enabled = true)
        : UIOverlayImage(parent, enabled) {}
    ~UIOverlayClampedImage() override = default;

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayImage::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
    void GetScreenCorners(const UIOverlayView& view, UIFloatPoint corners[4]) const override;

    // The point where an anchor is drawn in the area (xmin, ymin, xmax,
    // ymax) under the mode and margin; the anchor itself when it is inside
    // or the mode is none of the three.
    static UIFloatPoint ClampPoint(UIFloatPoint anchor, const float area[4], int32_t mode,
                                   float margin);
    // The corners of the quad to draw (clockwise from the top left, through
    // the view's transform) and the image style to draw them with; `clamped`
    // tells whether the anchor was moved.
    const UIImageStyle* ComputeClampedQuad(const UIOverlayView& view, UIFloatPoint corners[4],
                                           bool& clamped) const;
    // The turn of a clamped image drawn at `drawn` for the anchor.
    float ClampedRotation(UIFloatPoint anchor, UIFloatPoint drawn) const;
    void ComputeQuad(const UIOverlayView& view, UIFloatPoint corners[4]) const {
        GetScreenCorners(view, corners);
    }

    const UIImageStyle* mClampedStyle = nullptr;
    int32_t mClampMode = kBoxAlongRay;
    bool mRotate = true;
    float mRotationOffset = 0.0f;  // turns
    float mMargin = 0.0f;
    bool mUseClampedExtents = false;
    float mClampedExtent[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // pixels, in kLeft..kTop order
};
