#pragma once
#include <cstdint>
#include <memory>

#include "core/text/StringRef.h"

namespace platform::device {
class Device;
}

namespace engine3d {

class Material;
struct CustomMaterial;

// The time-driven part of a stage setup: scrolling, rotation about a centre
// and a fixed matrix, giving the stage's texture matrix once per frame.
struct TexGen {
    static constexpr uint32_t kScroll = 0x1, kExplicit = 0x2, kRotate = 0x4;
    uint32_t flags = 0;
    int32_t lastFrame = -1;
    float uOffset = 0, vOffset = 0, uSpeed = 0, vSpeed = 0;
    float offset3 = 0, offset4 = 0, speed3 = 0, speed4 = 0;
    float rotationSpeed = 0, centreU = 0, centreV = 0, angle = 0;
    float cached[16];
    float explicitMatrix[16];

    TexGen();
    // The matrix for this render frame; frameTime advances the clock once per
    // frame.
    const float* GetMatrix(uint32_t frame, float frameTime);
};

// A named texture-stage setup of the "stages" database and the device states
// it drives.
struct TextureStage {
    static constexpr uint32_t kExplicitMatrix = 0x1, kScrolling = 0x2, kRotation = 0x4;

    StringRef name;
    uint32_t flags = 0;
    int32_t colorOp = 4, colorArg0 = 1, colorArg1 = 2, colorArg2 = 1;
    int32_t alphaOp = 2, alphaArg0 = 1, alphaArg1 = 2, alphaArg2 = 1;
    float bump[4] = {0, 0, 0, 0};
    uint32_t texCoordIndex = 0;
    int32_t addressU = 1, addressV = 1, addressW = 1;
    uint32_t borderColor = 0;
    int32_t magFilter = 2, minFilter = 2, mipFilter = 2;
    float mipLodBias = 0;
    int32_t maxMipLevel = 0, maxAnisotropy = 1;
    float bumpLScale = 0, bumpLOffset = 0;
    int32_t transformFlags = 0;
    int32_t resultArg = 1;
    std::unique_ptr<TexGen> texGen;

    explicit TextureStage(StringRef stageName) : name(stageName) {}
    // Every field back to its default; the transform is dropped.
    void Reset();
    // Count-2 transform with this explicit matrix.
    void SetMatrix(const float matrix[16]);
    // Sets the states that differ from previous (all without one). False when
    // a fade mode was applied or an instance overrode the transform, so the
    // next bind sets the stage again.
    bool Apply(platform::device::Device* device, int stage, const TextureStage* previous,
               const Material* material, CustomMaterial* instance, int fadeMode, uint32_t frame,
               float frameTime);
};

// Device texture-stage state numbers.
namespace tss {
constexpr uint32_t kColorOp = 1, kColorArg1 = 2, kColorArg2 = 3, kAlphaOp = 4, kAlphaArg1 = 5,
                   kAlphaArg2 = 6, kBumpEnvMat00 = 7, kTexCoordIndex = 11, kAddressU = 13,
                   kAddressV = 14, kBorderColor = 15, kMagFilter = 16, kMinFilter = 17,
                   kMipFilter = 18, kMipMapLodBias = 19, kMaxMipLevel = 20, kMaxAnisotropy = 21,
                   kBumpEnvLScale = 22, kBumpEnvLOffset = 23, kTextureTransformFlags = 24,
                   kAddressW = 25, kColorArg0 = 26, kAlphaArg0 = 27, kResultArg = 28;
constexpr uint32_t kTextureTransform0 = 16;  // transform state of texture stage 0
}  // namespace tss

}  // namespace engine3d
