#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "knclient/ui/overlay/UIOverlayView.h"
#include "ui/UITypes.h"

class UICanvas;
class UIImageStyle;

// The quad drawing every overlay primitive shares.  Corners run clockwise
// from the top left in canvas pixels; colours are ARGB per corner.  A quad
// whose bounding box lies wholly outside the view's rectangle is skipped;
// one partly outside it (or off the screen) is drawn clipped.
namespace overlayquads {

// The canvas colour as ARGB: its colour bytes, alpha its opacity x 255.
uint32_t CanvasArgb(const UICanvas& canvas);
// The engine's material of the name; null without an engine or a name.
engine3d::E3DHandle LocateMaterial(StringRef name);
// The material's texture size; false without an engine or texture.
bool GetMaterialSize(engine3d::E3DHandle material, int32_t& width, int32_t& height);
// Queued on the engine (z and rhw 0.01), then the canvas is flushed.
void DrawMaterialQuad(UICanvas& canvas, const UIOverlayView& view, engine3d::E3DHandle material,
                      const UIFloatPoint corners[4], const uint32_t colors[4],
                      const UIFloatPoint texCoords[4]);
// The style's frame for the game-clock time through the canvas: one quad
// per fragment, each mapped by its place in the frame.
void DrawStyleQuad(UICanvas& canvas, const UIOverlayView& view, const UIImageStyle& style,
                   const UIFloatPoint corners[4], const uint32_t colors[4]);
// Whether a drawn quad must be clipped: partly outside the rectangle, or
// inside it but off the screen.
bool NeedsClipping(const UIOverlayView& view, const UIFloatPoint corners[4]);
// Channel-wise colour with its RGB cleared (shadows).
inline uint32_t AlphaOnly(uint32_t argb) {
    return argb & 0xFF000000u;
}

}  // namespace overlayquads
