#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"

// Values the render core publishes for the rest of the engine (read-only to them).
namespace engine3d {

class RenderCore;

extern RenderCore* gRenderCore;
// Bumped when the field of view, the LOD scale (by 0.01 or more) or the eye
// (by more than one unit) changes; level-of-detail and visibility caches compare it.
extern uint32_t gRenderViewChangeCount;
extern Vector3d gRenderEye;
extern float gRenderLodScale;
extern float gRenderFieldOfView;
// Viewport top - 0.5, bottom + 1.0, left - 0.5, right + 1.0.
extern float gRenderClipRect[4];
// [0] this frame, [1] the previous frame.
extern uint32_t gRenderTriangleCount[2];
extern uint32_t gRenderFrameCount;

}  // namespace engine3d
