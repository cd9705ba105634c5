/*
 * Places an image at a world anchor, draws it and tests it for hits. ApplyTransform first advances
 * the spin and adds the image's own turn and scale to the view's transform; GetScreenCorners then
 * projects the anchor and its extents through that transform. Drawing and both hit tests use those
 * same corners, and since the method is virtual, a subclass that moves the quad moves its hit area
 * too. World extents grow with the map's zoom, while pixel extents are added at a fixed size.
 */
#include "knclient/ui/overlay/UIOverlayImage.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

const char UIOverlayImage::kClassId[] = "OHI_UIOverlayImage";
const char UIOverlayMapTile::kClassId[] = "OHI_UIOverlayMapTile";

namespace {
namespace FILE_LOCAL {

uint32_t Now() {
    return GameClock::Get()->now;
}

constexpr UIFloatPoint kFullTexture[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// Starts from the first corner, so no artificial limits are needed; the result is minimum x,
// minimum y, maximum x, maximum y.
void Bounds(const UIFloatPoint corners[4], float box[4]) {
    box[0] = box[2] = corners[0].x;
    box[1] = box[3] = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        box[0] = std::min(box[0], corners[i].x);
        box[1] = std::min(box[1], corners[i].y);
        box[2] = std::max(box[2], corners[i].x);
        box[3] = std::max(box[3], corners[i].y);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

UIOverlayImage::UIOverlayImage(UIOverlayObject* parent, bool enabled)
    : UIOverlayRenderedObject(parent, enabled), mSpinTime(FILE_LOCAL::Now()) {}

UIOverlayImage::~UIOverlayImage() = default;

// Restarting the spin clock keeps time that passed before this call from being added to the new
// rotation.
void UIOverlayImage::SetRotation(float turns) {
    mRotation = turns;
    mSpinTime = FILE_LOCAL::Now();
}

// Adds the turn made since the last call and drops whole turns: 3 seconds at 0.5 turns per second
// from 0.25 give 1.75, stored as 0.75. A negative speed leaves a negative remainder. The unsigned
// time difference stays right when the clock wraps round.
void UIOverlayImage::AdvanceSpin(uint32_t now) {
    if (mSpinSpeed != 0.0f && now != mSpinTime) {
        const float elapsed = static_cast<float>(now - mSpinTime) * 0.001f;
        mRotation = std::fmod(elapsed * mSpinSpeed + mRotation, 1.0f);
        mSpinTime = now;
    }
}

// The time up to now is settled at the old speed before the new one takes over.
void UIOverlayImage::SetSpin(float turnsPerSecond) {
    const uint32_t now = FILE_LOCAL::Now();
    AdvanceSpin(now);
    // Needed as well as AdvanceSpin, which leaves the time alone at speed 0; without it, the whole
    // idle period would count at the new speed.
    mSpinTime = now;
    mSpinSpeed = turnsPerSecond;
}

engine3d::E3DHandle UIOverlayImage::GetMaterial() const {
    return overlayquads::LocateMaterial(mTexture);
}

void UIOverlayImage::SetWorldExtent(float left, float right, float bottom, float top) {
    mWorldExtent[kLeft] = left;
    mWorldExtent[kRight] = right;
    mWorldExtent[kBottom] = bottom;
    mWorldExtent[kTop] = top;
}

void UIOverlayImage::SetPixelExtent(float left, float right, float bottom, float top) {
    mPixelExtent[kLeft] = left;
    mPixelExtent[kRight] = right;
    mPixelExtent[kBottom] = bottom;
    mPixelExtent[kTop] = top;
}

// Centres the image on its anchor: a 64 x 32 style gives -32 to 32 across and -16 to 16 upwards.
// Without a style the size is 16 x 16.
void UIOverlayImage::FitToStyle() {
    float halfWidth = 8.0f;
    float halfHeight = 8.0f;
    if (mStyle != nullptr) {
        halfWidth = static_cast<float>(mStyle->GetWidth()) * 0.5f;
        halfHeight = static_cast<float>(mStyle->GetHeight()) * 0.5f;
    }
    SetPixelExtent(-halfWidth, halfWidth, -halfHeight, halfHeight);
}

// Each change is wrapped in a translation to the projected anchor and back, so the anchor stays in
// place while the image turns or scales around it.
void UIOverlayImage::ApplyTransform(UIOverlayView& view) {
    AdvanceSpin(FILE_LOCAL::Now());
    const float s = GetScale();
    const UIFloatPoint p = view.WorldToLocal(mPosition.x, mPosition.y);
    UIOverlayTransform& t = view.transform;
    if (!mFollowMapTransform &&
        (t.GetRotation() != 0.0f || t.GetScaleX() != 1.0f || t.GetScaleY() != 1.0f)) {
        // Upright and unscaled at the projected anchor, however the map
        // turns and zooms.
        t.Translate(p.x, p.y);
        t.Scale(1.0f / t.GetScaleX(), 1.0f / t.GetScaleY());
        t.Rotate(-t.GetRotation());
        t.Translate(-p.x, -p.y);
        // Writes the exact identity over the part that was just undone, so rounding left by the
        // inverse scale and turn does not remain. The translation, already worked out, is not
        // touched.
        t.SetElement(0, 0, 1.0f);
        t.SetElement(0, 1, 0.0f);
        t.SetElement(1, 0, 0.0f);
        t.SetElement(1, 1, 1.0f);
    }
    if (mRotation == 0.0f && s == 1.0f) {
        return;
    }
    t.Translate(p.x, p.y);
    if (s != 1.0f) {
        t.Scale(s, s);
    }
    if (mRotation != 0.0f) {
        t.Rotate(mRotation);
    }
    t.Translate(-p.x, -p.y);
}

void UIOverlayImage::GetScreenCorners(const UIOverlayView& view, UIFloatPoint corners[4]) const {
    const float wx0 = mPosition.x + mWorldExtent[kLeft];
    const float wy0 = mPosition.y + mWorldExtent[kBottom];
    const float wx1 = mPosition.x + mWorldExtent[kRight];
    const float wy1 = mPosition.y + mWorldExtent[kTop];
    const float ppu = view.pixelsPerUnit;
    // Subtracting the origin of screenRect makes the result local to the drawing area. With the
    // anchor at the world centre, a screen centre of x = 200, a rectangle starting at 100, no
    // world extent and pixel extents of -8 and 8, the edges are at 92 and 108.
    const float x0 = (wx0 - view.worldCenter[0]) * ppu + view.screenCenter[0] +
                     mPixelExtent[kLeft] - view.screenRect[0];
    // World y grows upwards, so the upper screen edge comes from the top extent, wy1, and the
    // lower one from wy0.
    const float y0 = (view.worldCenter[1] - wy1) * ppu + view.screenCenter[1] - mPixelExtent[kTop] -
                     view.screenRect[1];
    const float x1 = (wx1 - view.worldCenter[0]) * ppu + view.screenCenter[0] +
                     mPixelExtent[kRight] - view.screenRect[0];
    const float y1 = (view.worldCenter[1] - wy0) * ppu + view.screenCenter[1] -
                     mPixelExtent[kBottom] - view.screenRect[1];
    corners[0] = {x0, y0};
    corners[1] = {x1, y0};
    corners[2] = {x1, y1};
    corners[3] = {x0, y1};
    for (int i = 0; i < 4; ++i) {
        view.transform.Apply(corners[i].x, corners[i].y);
    }
}

// Hands the view's transform to the canvas, with the translation rounded to whole pixels, and
// fills in the corners through the virtual GetScreenCorners. Call it before drawing the quads.
void UIOverlayImage::PrepareCanvas(UICanvas& canvas, const UIOverlayView& view,
                                   UIFloatPoint corners[4]) const {
    float matrix[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            matrix[r][c] = view.transform.GetElement(r, c);
        }
    }
    float tx = 0.0f;
    float ty = 0.0f;
    view.transform.GetTranslation(tx, ty);
    canvas.SetTransform(
        matrix,
        UIPoint(static_cast<int32_t>(std::lround(tx)), static_cast<int32_t>(std::lround(ty))),
        view.transform.IsRotated());
    GetScreenCorners(view, corners);
}

// Paints the shadow, then the material, then the style, each over the one before. The shadow needs
// both the caller's flag and mDropShadow.
void UIOverlayImage::DrawQuads(UICanvas& canvas, const UIOverlayView& view,
                               const UIFloatPoint corners[4], const uint32_t colors[4],
                               const UIFloatPoint texCoords[4], bool shadow) {
    const engine3d::E3DHandle material = GetMaterial();
    if (shadow && mDropShadow) {
        // The saved state confines the black canvas colour to the shadow; without the restore, the
        // image itself would be drawn with it.
        canvas.PushState();
        UIFloatPoint moved[4];
        uint32_t dark[4];
        for (int i = 0; i < 4; ++i) {
            moved[i] = {corners[i].x + mShadowOffset[0], corners[i].y + mShadowOffset[1]};
            dark[i] = overlayquads::AlphaOnly(colors[i]);
        }
        canvas.GetState().color.r = canvas.GetState().color.g = canvas.GetState().color.b = 0;
        overlayquads::DrawMaterialQuad(canvas, view, material, moved, dark, texCoords);
        if (mStyle != nullptr) {
            overlayquads::DrawStyleQuad(canvas, view, *mStyle, moved, dark);
        }
        canvas.PopState();
    }
    overlayquads::DrawMaterialQuad(canvas, view, material, corners, colors, texCoords);
    if (mStyle != nullptr) {
        overlayquads::DrawStyleQuad(canvas, view, *mStyle, corners, colors);
    }
}

void UIOverlayImage::Render(UICanvas& canvas, const UIOverlayView& view) {
    UIFloatPoint corners[4];
    PrepareCanvas(canvas, view, corners);
    const uint32_t argb = overlayquads::CanvasArgb(canvas);
    const uint32_t colors[4] = {argb, argb, argb, argb};
    DrawQuads(canvas, view, corners, colors, FILE_LOCAL::kFullTexture, true);
}

// Leaves distance untouched. Since the corners are already transformed, the test follows the
// image's turn and scale.
bool UIOverlayImage::HitTestPoint(const UIOverlayView& view, UIFloatPoint point, float& distance) {
    (void)distance;
    UIFloatPoint c[4];
    GetScreenCorners(view, c);
    if (view.ClassifyQuad(c) == UIOverlayView::kOutside) {
        return false;
    }
    if (mRoundHitArea) {
        // The midpoints of two neighbouring sides give the half axes, and the squared radius is
        // the mean of their squares. A 20 x 10 image has (100 + 25) / 2 = 62.5, a radius of about
        // 7.9. This works for turned images too.
        const UIFloatPoint m01{(c[0].x + c[1].x) * 0.5f, (c[0].y + c[1].y) * 0.5f};
        const UIFloatPoint m12{(c[1].x + c[2].x) * 0.5f, (c[1].y + c[2].y) * 0.5f};
        const UIFloatPoint m23{(c[2].x + c[3].x) * 0.5f, (c[2].y + c[3].y) * 0.5f};
        const UIFloatPoint centre{(m01.x + m23.x) * 0.5f, (m01.y + m23.y) * 0.5f};
        const float ax = m01.x - centre.x, ay = m01.y - centre.y;
        const float bx = m12.x - centre.x, by = m12.y - centre.y;
        const float dx = point.x - centre.x, dy = point.y - centre.y;
        return dx * dx + dy * dy <= (ax * ax + ay * ay + bx * bx + by * by) * 0.5f;
    }
    // Inside when no edge has the point on its other side; a point on an
    // edge is inside.
    bool positive = false;
    bool negative = false;
    // The cross product's sign tells on which side of an edge the point lies. Accepting either
    // sign throughout makes the test independent of the corners' winding, so a mirrored quad works
    // as well.
    for (int i = 0; i < 4; ++i) {
        const UIFloatPoint& a = c[i];
        const UIFloatPoint& b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        positive = positive || cross > 0.0f;
        negative = negative || cross < 0.0f;
    }
    return !(positive && negative);
}

// Compares bounding boxes, so a turned image can also be hit at the empty corners of its box. The
// rectangle's corners may come in any order, and touching edges count as a hit.
bool UIOverlayImage::HitTestRect(const UIOverlayView& view, const float rect[4]) {
    UIFloatPoint c[4];
    GetScreenCorners(view, c);
    if (view.ClassifyQuad(c) == UIOverlayView::kOutside) {
        return false;
    }
    float box[4];
    FILE_LOCAL::Bounds(c, box);
    const float x0 = std::min(rect[0], rect[2]), x1 = std::max(rect[0], rect[2]);
    const float y0 = std::min(rect[1], rect[3]), y1 = std::max(rect[1], rect[3]);
    return box[0] <= x1 && box[2] >= x0 && box[1] <= y1 && box[3] >= y0;
}

void UIOverlayMapTile::Render(UICanvas& canvas, const UIOverlayView& view) {
    UIFloatPoint corners[4];
    PrepareCanvas(canvas, view, corners);
    const uint32_t argb = overlayquads::CanvasArgb(canvas);
    const uint32_t colors[4] = {argb, argb, argb, argb};
    // The inset texture coordinates keep the tile's corners off the outermost edge of its texture,
    // while the quad keeps its full size.
    const float lo = kInset;
    const float hi = 1.0f - kInset;
    const UIFloatPoint inset[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    // Passing false leaves out the shadow even when mDropShadow is set.
    DrawQuads(canvas, view, corners, colors, inset, false);
}
