/*
 * Moves an image whose anchor lies outside the drawing area back to that area's edge, and can turn
 * it towards the anchor and swap its style and extents. ClampPoint does the geometry,
 * ComputeClampedQuad builds the quad and picks the style, and GetScreenCorners exposes the same
 * quad to the base class. As the base class's hit tests call that virtual method, a clamped image
 * is hit where it is drawn. Clamping works on the local point before the view's transform, which
 * is applied to the finished corners.
 */
#include "knclient/ui/overlay/UIOverlayClampedImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "ui/UICanvas.h"

const char UIOverlayClampedImage::kClassId[] = "OHI_UIOverlayClampedImage";

namespace {
namespace FILE_LOCAL {

constexpr UIFloatPoint kFullTexture[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The ray's parameter at which it meets the edge of its side on one axis;
// -1 when the ray runs along the other axis.
float EdgeParameter(float d, float centre, float low, float high, float margin) {
    if (d == 0.0f) {
        return -1.0f;
    }
    const float inverse = 1.0f / d;
    const float edge = inverse >= 0.0f ? high - margin : low + margin;
    return (edge - centre) * inverse;
}

}  // namespace FILE_LOCAL
}  // namespace

// Starts from a copy of the anchor and changes it only where a mode moves it, so callers can tell
// by plain comparison whether it was clamped.
UIFloatPoint UIOverlayClampedImage::ClampPoint(UIFloatPoint p, const float area[4], int32_t mode,
                                               float margin) {
    const float xmin = area[0], ymin = area[1], xmax = area[2], ymax = area[3];
    const UIFloatPoint m{(xmin + xmax) * 0.5f, (ymin + ymax) * 0.5f};
    const UIFloatPoint d{p.x - m.x, p.y - m.y};
    UIFloatPoint q = p;
    switch (mode) {
        case kCircle: {
            // The circle fits the shorter half of the area: 200 x 100 with a margin of 10 gives a
            // radius of 40, and an anchor at (180, 50) is drawn at (140, 50). A margin larger than
            // that half gives radius 0, which pins outside anchors to the centre.
            const float r = std::max(0.0f, std::min(m.x - xmin, m.y - ymin) - margin);
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // As r is at least 0, a length above it is never zero, and the divisions are defined.
            if (r < length) {
                q = {m.x + d.x * (r / length), m.y + d.y * (r / length)};
            }
            break;
        }
        case kBoxAlongRay: {
            const float tx = FILE_LOCAL::EdgeParameter(d.x, m.x, xmin, xmax, margin);
            const float ty = FILE_LOCAL::EdgeParameter(d.y, m.y, ymin, ymax, margin);
            // With both parameters positive, the nearer edge wins. If the ray runs along one axis,
            // the other parameter is -1 and the maximum discards it. For an area of 200 x 100
            // without margin and an anchor at (300, 100), tx is 0.5 and ty is 1, so the point is
            // (200, 75).
            float s = tx > 0.0f && ty > 0.0f ? std::min(tx, ty) : std::max(tx, ty);
            // An anchor exactly at the centre has -1 on both axes; 0 keeps it there.
            s = std::max(s, 0.0f);
            if (s <= 1.0f) {
                q = {m.x + d.x * s, m.y + d.y * s};
            }
            break;
        }
        // Each axis is limited on its own, so the direction from the centre is not kept: the
        // anchor (300, 100) of the example above goes to (200, 100).
        case kBoxPerAxis:
            if (d.x >= 0.0f && p.x > xmax - margin) {
                q.x = xmax - margin;
            } else if (d.x < 0.0f && p.x < xmin + margin) {
                q.x = xmin + margin;
            }
            if (d.y >= 0.0f && p.y > ymax - margin) {
                q.y = ymax - margin;
            } else if (d.y < 0.0f && p.y < ymin + margin) {
                q.y = ymin + margin;
            }
            break;
        default:
            break;
    }
    return q;
}

// The result is in turns, with y growing downwards: an anchor straight below the drawn point gives
// 0, one to the right -0.25, one to the left 0.25 and one straight above -0.5, before the offset
// is added.
float UIOverlayClampedImage::ClampedRotation(UIFloatPoint p, UIFloatPoint q) const {
    return static_cast<float>(std::atan2(-(p.x - q.x), p.y - q.y) / (2.0 * std::numbers::pi)) +
           mRotationOffset;
}

const UIImageStyle* UIOverlayClampedImage::ComputeClampedQuad(const UIOverlayView& view,
                                                              UIFloatPoint corners[4],
                                                              bool& clamped) const {
    const UIFloatPoint p = view.WorldToLocal(mPosition.x, mPosition.y);
    const float area[4] = {0.0f, 0.0f, view.ScreenWidth(), view.ScreenHeight()};
    const UIFloatPoint q = ClampPoint(p, area, mClampMode, mMargin);
    clamped = q.x != p.x || q.y != p.y;
    if (!clamped) {
        // The qualified call is essential. A virtual one would reach this class's
        // GetScreenCorners, which calls back into this method without end.
        UIOverlayImage::GetScreenCorners(view, corners);
        return mStyle;
    }
    float e[4];
    for (int i = 0; i < 4; ++i) {
        // The image's own extents: its pixel extent and its world extent at
        // the view's scale.
        e[i] = mUseClampedExtents ? mClampedExtent[i]
                                  : mPixelExtent[i] + mWorldExtent[i] * view.pixelsPerUnit;
    }
    // Extents count upwards from the anchor and screen y counts downwards, so the top and bottom
    // extents are subtracted.
    corners[0] = {q.x + e[kLeft], q.y - e[kTop]};
    corners[1] = {q.x + e[kRight], q.y - e[kTop]};
    corners[2] = {q.x + e[kRight], q.y - e[kBottom]};
    corners[3] = {q.x + e[kLeft], q.y - e[kBottom]};
    // Works on a copy, as the view is shared and const. The paired translations make the turn
    // pivot on the drawn point.
    UIOverlayTransform transform = view.transform;
    if (mRotate) {
        transform.Translate(q.x, q.y);
        transform.Rotate(ClampedRotation(p, q));
        transform.Translate(-q.x, -q.y);
    }
    for (int i = 0; i < 4; ++i) {
        transform.Apply(corners[i].x, corners[i].y);
    }
    return mClampedStyle != nullptr ? mClampedStyle : mStyle;
}

void UIOverlayClampedImage::GetScreenCorners(const UIOverlayView& view,
                                             UIFloatPoint corners[4]) const {
    bool clamped = false;
    (void)ComputeClampedQuad(view, corners, clamped);
}

void UIOverlayClampedImage::Render(UICanvas& canvas, const UIOverlayView& view) {
    UIFloatPoint corners[4];
    // The canvas takes the view's transform; the corners are the clamped
    // quad (GetScreenCorners is this class's).
    PrepareCanvas(canvas, view, corners);
    bool clamped = false;
    const UIImageStyle* style = ComputeClampedQuad(view, corners, clamped);
    const uint32_t argb = overlayquads::CanvasArgb(canvas);
    const uint32_t colors[4] = {argb, argb, argb, argb};
    // DrawQuads reads the style from mStyle, so the chosen one is put there for the call and the
    // image's own is restored afterwards. Leaving the swap in place would make the clamped style
    // stick once the anchor is back inside.
    const UIImageStyle* own = mStyle;
    mStyle = style;
    DrawQuads(canvas, view, corners, colors, FILE_LOCAL::kFullTexture, true);
    mStyle = own;
}
