/*
 * Turns a quad given as four clockwise corners into draw calls, either on the engine's thunk or on
 * the UI canvas. The material path hands its vertices to the thunk in the order given; the style
 * path picks the frame due at the game-clock time, maps its pieces into the quad as fractions of
 * the frame, and reorders corners for the canvas. Both paths reject a quad outside the view first
 * and then ask NeedsClipping, so that test need not single out the outside case. No state is kept
 * between calls.
 */
#include "knclient/ui/overlay/UIOverlayQuads.h"

#include "core/FileLocal.h"

#include <algorithm>
#include <cmath>

#include "core/GameClock.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImageFrame.h"

namespace overlayquads {

namespace {
namespace FILE_LOCAL {

// Looked up afresh on each use. Null covers both a missing engine and an engine without a thunk,
// so callers need one check.
engine3d::MyThunk* Thunk() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    return engine != nullptr ? engine->GetThunk() : nullptr;
}

// The canvas takes its quads top left, top right, bottom left, bottom right.
void ToCanvasOrder(const UIFloatPoint in[4], UIFloatPoint out[4]) {
    // Swaps the last two entries. Positions, texture coordinates and colours must all pass through
    // this, or a corner would get another corner's texel or colour.
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[3];
    out[3] = in[2];
}

void ToCanvasOrder(const uint32_t in[4], uint32_t out[4]) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[3];
    out[3] = in[2];
}

// Corner 2 is not read, so the mapping meets it only when the quad is a parallelogram: (0,0),
// (10,0), (12,5), (2,5) gives (12,5) at u = v = 1.
UIFloatPoint Along(const UIFloatPoint corners[4], float u, float v) {
    // Corner 0 plus u along edge 0 -> 1 and v along edge 0 -> 3.
    return {corners[0].x + (corners[1].x - corners[0].x) * u + (corners[3].x - corners[0].x) * v,
            corners[0].y + (corners[1].y - corners[0].y) * u + (corners[3].y - corners[0].y) * v};
}

void DrawFragment(UICanvas& canvas, UICanvas* texture, const UIRect& placed, const UIRect& source,
                  const UIRect& frame, const UIFloatPoint corners[4], const uint32_t colors[4]) {
    const int32_t left = std::max(placed.left, frame.left);
    const int32_t top = std::max(placed.top, frame.top);
    const int32_t right = std::min(placed.right, frame.right);
    const int32_t bottom = std::min(placed.bottom, frame.bottom);
    const float frameWidth = static_cast<float>(frame.right - frame.left);
    const float frameHeight = static_cast<float>(frame.bottom - frame.top);
    // A piece wholly outside the frame leaves an empty overlap and is dropped before the divisions
    // below.
    if (left >= right || top >= bottom || frameWidth == 0.0f || frameHeight == 0.0f) {
        return;
    }
    const float u0 = static_cast<float>(left - frame.left) / frameWidth;
    const float u1 = static_cast<float>(right - frame.left) / frameWidth;
    const float v0 = static_cast<float>(top - frame.top) / frameHeight;
    const float v1 = static_cast<float>(bottom - frame.top) / frameHeight;
    const UIFloatPoint quad[4] = {Along(corners, u0, v0), Along(corners, u1, v0),
                                  Along(corners, u1, v1), Along(corners, u0, v1)};
    UIPoint size = texture != nullptr ? texture->GetSize() : UIPoint();
    // A zero size divides by 1 instead.
    const float tw = size.x != 0 ? static_cast<float>(size.x) : 1.0f;
    const float th = size.y != 0 ? static_cast<float>(size.y) : 1.0f;
    // What was cut off on the left or top is skipped in the source too, pixel for pixel. The
    // source's right and bottom are not read; the extent comes from the visible part, so a piece
    // is taken at one source pixel per frame pixel.
    const float sx = static_cast<float>(source.left + (left - placed.left));
    const float sy = static_cast<float>(source.top + (top - placed.top));
    const float sw = static_cast<float>(right - left);
    const float sh = static_cast<float>(bottom - top);
    const UIFloatPoint uv[4] = {{sx / tw, sy / th},
                                {(sx + sw) / tw, sy / th},
                                {(sx + sw) / tw, (sy + sh) / th},
                                {sx / tw, (sy + sh) / th}};
    UIFloatPoint positions[4];
    UIFloatPoint texCoords[4];
    uint32_t argb[4];
    ToCanvasOrder(quad, positions);
    ToCanvasOrder(uv, texCoords);
    ToCanvasOrder(colors, argb);
    (void)canvas.DrawTexturedQuad(texture, positions, texCoords, argb);
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t CanvasArgb(const UICanvas& canvas) {
    const UICanvasState& s = canvas.GetState();
    // The clamp keeps alpha within its eight bits. An opacity of 0.5 gives 127.5, which rounds to
    // 128 (0x80).
    const float scaled = std::clamp(s.opacity, 0.0f, 1.0f) * 255.0f;
    const uint32_t alpha = static_cast<uint32_t>(std::lround(scaled));
    return (alpha << 24) | (uint32_t{s.color.r} << 16) | (uint32_t{s.color.g} << 8) | s.color.b;
}

engine3d::E3DHandle LocateMaterial(StringRef name) {
    engine3d::MyThunk* thunk = FILE_LOCAL::Thunk();
    if (thunk == nullptr || name.IsNull()) {
        return engine3d::E3DHandle();
    }
    return thunk->LocateMaterial(name);
}

bool GetMaterialSize(engine3d::E3DHandle material, int32_t& width, int32_t& height) {
    engine3d::MyThunk* thunk = FILE_LOCAL::Thunk();
    // Locals take the result, so width and height keep the caller's values on failure.
    int w = 0;
    int h = 0;
    if (thunk == nullptr || material.IsNull() ||
        !thunk->GetMaterialTextureSize(material, 0, w, h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool NeedsClipping(const UIOverlayView& view, const UIFloatPoint corners[4]) {
    const UIOverlayView::QuadClass placement = view.ClassifyQuad(corners);
    if (placement == UIOverlayView::kPartial) {
        return true;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // Without an engine the screen counts as 0 by 0, so a quad with a corner away from the origin
    // is reported as needing clipping.
    const float width = engine != nullptr ? engine->GetScreenWidth() : 0.0f;
    const float height = engine != nullptr ? engine->GetScreenHeight() : 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The edge itself still counts as on the screen: at a width of 1920, x = 1920 passes and
        // 1920.5 needs clipping.
        if (corners[i].x < 0.0f || corners[i].x > width || corners[i].y < 0.0f ||
            corners[i].y > height) {
            return true;
        }
    }
    return false;
}

void DrawMaterialQuad(UICanvas& canvas, const UIOverlayView& view, engine3d::E3DHandle material,
                      const UIFloatPoint corners[4], const uint32_t colors[4],
                      const UIFloatPoint texCoords[4]) {
    engine3d::MyThunk* thunk = FILE_LOCAL::Thunk();
    if (thunk == nullptr || material.IsNull() ||
        view.ClassifyQuad(corners) == UIOverlayView::kOutside) {
        return;
    }
    engine3d::ScreenVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        // The clockwise order is kept here, so colours and texture coordinates go in by the same
        // index as the corners.
        vertices[i] = {corners[i].x, corners[i].y,   0.01f,         0.01f,
                       colors[i],    texCoords[i].x, texCoords[i].y};
    }
    thunk->DrawQuad(material, vertices, NeedsClipping(view, corners));
    canvas.Flush();
}

void DrawStyleQuad(UICanvas& canvas, const UIOverlayView& view, const UIImageStyle& style,
                   const UIFloatPoint corners[4], const uint32_t colors[4]) {
    if (view.ClassifyQuad(corners) == UIOverlayView::kOutside) {
        return;
    }
    UIImageFrame* frame = nullptr;
    // The style's frames run on UI ticks of 1/60 s.
    const uint32_t ticks =
        static_cast<uint32_t>(static_cast<uint64_t>(GameClock::Get()->now) * 60 / 1000);
    // Leaves before the clipping flag is touched, so there is nothing to restore.
    if (!style.GetFrameAt(ticks, frame) || frame == nullptr) {
        return;
    }
    const bool clip = NeedsClipping(view, corners);
    const bool wasClipping = canvas.GetClipping();
    // Clipping is switched on when needed but not off when unneeded, so a caller that already
    // clips keeps its clipping.
    if (clip) {
        canvas.SetClipping(true);
    }
    const UIRect frameRect = frame->GetSourceRect();
    if (frame->GetChildCount() == 0) {
        // A frame without fragments is its own single piece: with the same rectangle in all three
        // roles nothing is cut, and u and v run from 0 to 1 over the whole quad.
        FILE_LOCAL::DrawFragment(canvas, frame->GetTexture(), frameRect, frameRect, frameRect,
                                 corners, colors);
    } else {
        for (int32_t i = 0; i < frame->GetChildCount(); ++i) {
            if (UIImageFragment* fragment = frame->GetFragment(i)) {
                FILE_LOCAL::DrawFragment(canvas, fragment->GetTexture(), fragment->GetPlacedRect(),
                                         fragment->GetSourceRect(), frameRect, corners, colors);
            }
        }
    }
    if (clip) {
        canvas.SetClipping(wasClipping);
    }
    canvas.Flush();
}

}  // namespace overlayquads
