#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

namespace engine3d {

// Flag bits of a render-state record and the device states they drive.
namespace rsflag {
constexpr uint32_t kZEnable = 0x1, kZWrite = 0x2, kAlphaBlend = 0x4, kZBias = 0x8, kFog = 0x10,
                   kWireframe = 0x20, kLighting = 0x40, kCullNone = 0x80, kCullCw = 0x100,
                   kCullCcw = 0x200, kCullMask = 0x380, kYon = 0x800, kAlphaTest = 0x1000,
                   kZAlways = 0x2000, kTextureFactor = 0x4000, kSrcBlend = 0x8000,
                   kDestBlend = 0x10000, kAmbient = 0x20000, kAlphaRef = 0x80000,
                   kColorVertex = 0x100000, kFade = 0x1000000, kLocalViewer = 0x8000000,
                   kNormalizeNormals = 0x40000000;
// The flag word a stack entry starts from: z test, z write, z bias, lighting,
// clockwise culling, texture factor, both blends, alpha reference.
constexpr uint32_t kStackBase = 0x9C14B;
}  // namespace rsflag

// A named set of render-state overrides: a database record (set and clear
// masks) or a stack entry (merged flags).
struct RenderState {
    StringRef name;
    uint32_t mergedFlags = 0;
    uint32_t setMask = 0x18000;
    uint32_t clearMask = 0;
    int32_t zBias = 0;
    int32_t alphaRef = 0;
    float yon = 2048.0f;
    float fogStart = 0.6f;
    float fogEnd = 0.8f;
    uint32_t fogColour = 0xff6574d5;
    uint32_t textureFactor = 0;
    int32_t sourceBlend = 5;
    int32_t destBlend = 6;
    uint32_t ambient = 0xff404040;
    float fadeNear = 0;
    float fadeFar = 0;
};

}  // namespace engine3d
