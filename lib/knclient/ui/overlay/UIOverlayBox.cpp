/*
 * Draws a rectangle spanned by two world points as an optional shadow, an optional fill and a
 * border of eight textured slices. Render projects the two points and mixes the box's colours with
 * the canvas colour, then DrawFrame cuts the border. DrawFrame calls ComputeSlices twice, once for
 * the screen rectangle and once for the border texture, and pairs the results by slice and vertex
 * index. Both calls therefore have to yield slices and vertices in the same order, which the
 * shared rule and cell tables ensure.
 */
#include "knclient/ui/overlay/UIOverlayBox.h"

#include "core/FileLocal.h"

#include <algorithm>

#include "knclient/ui/overlay/UIOverlayFlashValue.h"
#include "knclient/ui/overlay/UIOverlayQuads.h"
#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

const char UIOverlayBox::kClassId[] = "OHI_UIOverlayBox";

namespace {
namespace FILE_LOCAL {

constexpr bool O = true;
constexpr bool I = false;

// Per slice: colours at its top-left, top-right, bottom-right, bottom-left
// corners, and whether its vertices start at the top right (so the inner
// corner lies on the quad's diagonal).
struct SliceRule {
    bool colours[4];
    bool startsTopRight;
};
// Indexed in step with the cells table in ComputeSlices: top-left, top, top-right, left, right,
// bottom-left, bottom, bottom-right. Top-right and bottom-left start at their top-right corner,
// which puts their one inner corner at vertex 2 and vertex 0, on the diagonal between those two.
constexpr SliceRule kRules[8] = {
    {{O, O, I, O}, false}, {{O, O, I, I}, false}, {{O, O, O, I}, true},  {{O, I, I, O}, false},
    {{I, O, O, I}, false}, {{O, I, O, O}, true},  {{I, I, O, O}, false}, {{I, O, O, O}, false},
};

}  // namespace FILE_LOCAL
}  // namespace

// Cuts the border into slices by laying four lines across each axis. For x from 0 to 100 and a
// width of 4, kInside gives 0, 4, 96, 100; kCentred gives -2, 2, 98, 102; kOutside gives -4, 0,
// 100, 104.
std::array<UIOverlayBox::Slice, 8> UIOverlayBox::ComputeSlices(const float rect[4],
                                                               int32_t placement, float width) {
    const float left = std::min(rect[0], rect[2]);
    const float right = std::max(rect[0], rect[2]);
    const float top = std::min(rect[1], rect[3]);
    const float bottom = std::max(rect[1], rect[3]);
    // The centred split is also what any placement value other than kInside and kOutside gets.
    float outerPart = width * 0.5f;
    float innerPart = width - width * 0.5f;
    if (placement == kInside) {
        outerPart = 0.0f;
        innerPart = width;
    } else if (placement == kOutside) {
        outerPart = width;
        innerPart = 0.0f;
    }
    const float x[4] = {left - outerPart, left + innerPart, right - innerPart, right + outerPart};
    const float y[4] = {top - outerPart, top + innerPart, bottom - innerPart, bottom + outerPart};
    float xs[4] = {x[0], x[1], x[2], x[3]};
    float ys[4] = {y[0], y[1], y[2], y[3]};
    // A border wider than half the box: the inner edges meet in the middle.
    if (xs[1] > xs[2]) {
        xs[1] = xs[2] = (x[1] + x[2]) * 0.5f;
    }
    if (ys[1] > ys[2]) {
        ys[1] = ys[2] = (y[1] + y[2]) * 0.5f;
    }
    // Cells of the 3 x 3 grid, the centre left out.
    const int cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    std::array<Slice, 8> slices{};
    for (int s = 0; s < 8; ++s) {
        const int cx = cells[s][0];
        const int cy = cells[s][1];
        const UIFloatPoint box[4] = {
            {xs[cx], ys[cy]}, {xs[cx + 1], ys[cy]}, {xs[cx + 1], ys[cy + 1]}, {xs[cx], ys[cy + 1]}};
        const int start = FILE_LOCAL::kRules[s].startsTopRight ? 1 : 0;
        // Position and colour flag are rotated by the same start, so each flag stays with its
        // corner.
        for (int v = 0; v < 4; ++v) {
            slices[s].corners[v] = box[(start + v) % 4];
            slices[s].outer[v] = FILE_LOCAL::kRules[s].colours[(start + v) % 4];
        }
    }
    return slices;
}

// Draws nothing without a border material or when its size can't be had. The corners a and b may
// come in any order, since ComputeSlices sorts them.
void UIOverlayBox::DrawFrame(UICanvas& canvas, const UIOverlayView& view, const UIFloatPoint& a,
                             const UIFloatPoint& b, uint32_t outer, uint32_t inner) {
    int32_t width = 0;
    int32_t height = 0;
    if (mBorderMaterial.IsNull() ||
        !overlayquads::GetMaterialSize(mBorderMaterial, width, height)) {
        return;
    }
    // Guards the divisions below against a texture dimension of zero.
    const float tw = width != 0 ? static_cast<float>(width) : 1.0f;
    const float th = height != 0 ? static_cast<float>(height) : 1.0f;
    const float screenRect[4] = {a.x, a.y, b.x, b.y};
    const float textureRect[4] = {0.0f, 0.0f, static_cast<float>(width),
                                  static_cast<float>(height)};
    const auto onScreen = ComputeSlices(screenRect, mBorderPlacement, mBorderWidth);
    // The texture is always cut with kInside, whatever the placement on screen, because its border
    // lies within its own bounds. The same width is used for both cuts: with a width of 8 and a 32
    // x 32 texture, the corner slices take texture coordinates from 0 to 0.25, and the edge slices
    // stretch the part between.
    const auto inTexture = ComputeSlices(textureRect, kInside, mBorderWidth);
    for (size_t s = 0; s < onScreen.size(); ++s) {
        uint32_t colors[4];
        UIFloatPoint uv[4];
        for (int v = 0; v < 4; ++v) {
            colors[v] = onScreen[s].outer[v] ? outer : inner;
            uv[v] = {inTexture[s].corners[v].x / tw, inTexture[s].corners[v].y / th};
        }
        overlayquads::DrawMaterialQuad(canvas, view, mBorderMaterial, onScreen[s].corners, colors,
                                       uv);
    }
    canvas.Flush();
}

void UIOverlayBox::Render(UICanvas& canvas, const UIOverlayView& view) {
    UIFloatPoint a = view.WorldToLocal(mCorner0.x, mCorner0.y);
    UIFloatPoint b = view.WorldToLocal(mCorner1.x, mCorner1.y);
    // Only two opposite corners go through the transform. The others are built from their
    // coordinates, so the rectangle handed on has its sides parallel to the axes even under a
    // rotated view.
    view.transform.Apply(a.x, a.y);
    view.transform.Apply(b.x, b.y);
    const uint32_t canvasColor = overlayquads::CanvasArgb(canvas);
    const uint32_t outer = ModulateArgb(canvasColor, mOuterColor);
    const uint32_t inner = ModulateArgb(canvasColor, mInnerColor);
    // The shadow comes first so that the fill and the frame are painted over it. It repeats the
    // frame only, not the fill.
    if (mDropShadow) {
        const UIFloatPoint sa{a.x + mShadowOffset[0], a.y + mShadowOffset[1]};
        const UIFloatPoint sb{b.x + mShadowOffset[0], b.y + mShadowOffset[1]};
        DrawFrame(canvas, view, sa, sb, overlayquads::AlphaOnly(outer),
                  overlayquads::AlphaOnly(inner));
    }
    if (!mFillMaterial.IsNull() || mFillStyle != nullptr) {
        const uint32_t fill = ModulateArgb(canvasColor, mFillColor);
        const uint32_t colors[4] = {fill, fill, fill, fill};
        // Unlike the frame's, these corners are not sorted: texture coordinate (0, 0) stays with
        // mCorner0, so the fill is mirrored when mCorner1 projects to its left or above it.
        const UIFloatPoint corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
        const UIFloatPoint uv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        overlayquads::DrawMaterialQuad(canvas, view, mFillMaterial, corners, colors, uv);
        // The style is painted over the material, so both show if both are set.
        if (mFillStyle != nullptr) {
            overlayquads::DrawStyleQuad(canvas, view, *mFillStyle, corners, colors);
        }
    }
    DrawFrame(canvas, view, a, b, outer, inner);
}
