/*
 * Defines the render core's published values once, with their starting state: no core, LOD scale
 * 1, counters zero.
 */
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

RenderCore* gRenderCore = nullptr;
uint32_t gRenderViewChangeCount = 0;
Vector3d gRenderEye;
float gRenderLodScale = 1.0f;
float gRenderFieldOfView = 0.0f;
float gRenderClipRect[4] = {};
uint32_t gRenderTriangleCount[2] = {};
uint32_t gRenderFrameCount = 0;

}  // namespace engine3d
