#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/device/DeviceStateMirror.h"

// The state that shapes the emulated fixed-function programs.  Everything
// else (matrices, colours, fog distances, the alpha reference) is a uniform,
// so a program is generated once per distinct key and cached.
namespace platform::device {

// Vertex attribute locations are Direct3D's input registers, so a vertex
// program written for the device reads the same slots the emulation does.
namespace attrib {
constexpr uint32_t kPosition = 0, kBlendWeights = 1, kBlendIndices = 2, kNormal = 3, kPointSize = 4,
                   kDiffuse = 5, kSpecular = 6, kTexCoord0 = 7, kPosition2 = 15;
// Mesa offers 16 attribute slots (0-15), so the second key frame's normal
// takes the blend-weight slot, which a tweened draw never reads.
constexpr uint32_t kNormal2 = kBlendWeights;
}  // namespace attrib
// Outputs of every vertex stage, read by every pixel stage.
namespace varying {
constexpr uint32_t kDiffuse = 0, kSpecular = 1, kEyeDepth = 2, kTexCoord0 = 3;
}

constexpr uint32_t kMaxLights = 8;
// World matrices an indexed blend may name (world 0-255).
constexpr uint32_t kIndexedMatrices = 256;

struct VertexKey {
    uint32_t fvf = 0;
    bool lighting = false;
    bool specular = false;
    bool localViewer = false;
    bool normalize = false;
    uint8_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;
    std::array<uint8_t, kMaxLights> lightTypes{};  // 0 off, else LightType
    uint8_t stageCount = 0;
    std::array<uint32_t, tss::kStages> texCoordIndex{};
    std::array<uint32_t, tss::kStages> transformFlags{};
    bool flat = false;         // shade mode 1: each triangle in its first vertex's colours
    bool pointScale = false;   // point sizes in camera space, scaled by distance
    uint8_t blendWeights = 0;  // vertex blending: weights used (1-3), over one more matrix
    bool indexed = false;      // the matrices are picked by the vertex's four index bytes
    bool tween = false;        // position and normal tweened towards stream 1's
    uint8_t clipPlanes = 0;    // user clip planes in use, one bit each
    bool operator<(const VertexKey& o) const;
};

struct StageKey {
    uint8_t colorOp = 1, colorArg0 = 1, colorArg1 = 2, colorArg2 = 1;
    uint8_t alphaOp = 1, alphaArg0 = 1, alphaArg1 = 2, alphaArg2 = 1;
    uint8_t resultArg = 1;
    bool texture = false;
    bool cube = false;          // sampled by direction (x, y, z)
    uint8_t projectDivide = 0;  // 0: none, else the count whose last component divides
    auto Tie() const {
        return std::tie(colorOp, colorArg0, colorArg1, colorArg2, alphaOp, alphaArg0, alphaArg1,
                        alphaArg2, resultArg, texture, cube, projectDivide);
    }
};

struct PixelKey {
    uint8_t stageCount = 0;
    std::array<StageKey, tss::kStages> stages{};
    uint8_t alphaFunc = 8;  // 8 always: no test
    uint8_t fogMode = 0;    // 0 none, 1 exp, 2 exp2, 3 linear
    bool specular = false;
    bool flat = false;         // the colours arrive unblended (the vertex stage's flat)
    bool pointSprite = false;  // points drawn as sprites: every stage maps the whole texture
    bool operator<(const PixelKey& o) const;
};

// Number of texture-coordinate sets and their float counts from an FVF code.
struct FvfLayout {
    bool pretransformed = false;
    uint32_t positionFloats = 3;
    uint32_t normalOffset = 0, diffuseOffset = 0, specularOffset = 0;
    uint32_t blendWeights = 0;  // weights between the position and the normal (at most 4 read)
    bool indexed = false;       // four index bytes follow the weights
    uint32_t indicesOffset = 0;
    bool pointSize = false;  // a size in pixels per vertex, after the normal
    uint32_t pointSizeOffset = 0;
    bool normal = false, diffuse = false, specularColour = false;
    uint32_t texCount = 0;
    std::array<uint32_t, 8> texOffset{}, texFloats{};
    uint32_t stride = 0;
};
FvfLayout LayoutOf(uint32_t fvf);

// The keys of the current state; textured says which stages have a texture.
// points: the draw is a point list.  Tweening needs a vertex buffer on
// stream 1 (the second key frame, in stream 0's format).
VertexKey MakeVertexKey(const DeviceStateMirror& s, uint32_t fvf, uint8_t stageCount,
                        bool points = false);
PixelKey MakePixelKey(const DeviceStateMirror& s, const std::array<bool, tss::kStages>& textured,
                      const std::array<bool, tss::kStages>& cube, bool points = false);

std::string VertexProgramText(const VertexKey& key);
std::string PixelProgramText(const PixelKey& key);

}  // namespace platform::device
