#pragma once
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/device/DxtDecoder.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlDirect3D.h"

// Off-screen GL devices for tests: an EGL surfaceless context on Mesa, no
// display needed.  A device that cannot be made fails the test with the EGL
// step and error named; nothing is skipped.
namespace platform::device::test {

inline PresentParameters OffscreenParameters(uint32_t width, uint32_t height) {
    return WindowedParameters(width, height);
}

// With our own DXT decoder installed, as the program installs it.
inline std::unique_ptr<GlDevice> MakeOffscreenDevice(uint32_t width, uint32_t height) {
    GlDevice::SetDxtDecoder(&DecodeDxtSurface);
    GlDirect3D d3d(GlOutput::kOffscreen);
    PresentParameters params = OffscreenParameters(width, height);
    std::unique_ptr<Device> device;
    const HResult hr = d3d.CreateDevice(0, DeviceType::kHal, nullptr,
                                        create::kHardwareVertexProcessing, params, device);
    EXPECT_EQ(hr, result::kOk) << "no off-screen GL device: " << d3d.LastError();
    return std::unique_ptr<GlDevice>(static_cast<GlDevice*>(device.release()));
}

// The back buffer's texels, top row first, as ARGB words.
inline std::vector<uint32_t> ReadBackBuffer(Device& device, uint32_t& width, uint32_t& height) {
    auto surface = device.GetBackBuffer(0);
    SurfaceDesc desc;
    surface->GetDesc(desc);
    width = desc.width;
    height = desc.height;
    LockedRect locked;
    std::vector<uint32_t> out(size_t(width) * height);
    if (surface->LockRect(locked, nullptr, lock::kReadOnly) != result::kOk) {
        ADD_FAILURE() << "back buffer does not lock";
        return out;
    }
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&out[size_t(y) * width],
                    static_cast<const uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch),
                    size_t(width) * 4);
    }
    (void)surface->UnlockRect();
    return out;
}

inline uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
inline uint32_t Green(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
inline uint32_t Blue(uint32_t argb) {
    return argb & 0xFF;
}

inline uint32_t FloatBits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// A vertex of format 0x144: pre-transformed position, diffuse, one pair.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
constexpr uint32_t kScreenFvf = fvf::kXyzRhw | fvf::kDiffuse | fvf::kTex1;

// Two triangles covering [left, right) x [top, bottom) in pixels, clockwise,
// with the corners on Direct3D's pixel edges (half a pixel before centres).
inline void DrawScreenQuad(Device& device, float left, float top, float right, float bottom,
                           uint32_t diffuse = 0xFFFFFFFF, float z = 0.5f) {
    const ScreenVertex quad[4] = {{left - 0.5f, top - 0.5f, z, 1, diffuse, 0, 0},
                                  {right - 0.5f, top - 0.5f, z, 1, diffuse, 1, 0},
                                  {left - 0.5f, bottom - 0.5f, z, 1, diffuse, 0, 1},
                                  {right - 0.5f, bottom - 0.5f, z, 1, diffuse, 1, 1}};
    ASSERT_EQ(device.SetVertexShader(kScreenFvf), result::kOk);
    ASSERT_EQ(device.DrawPrimitiveUP(PrimitiveType::kTriangleStrip, 2, quad, sizeof(ScreenVertex)),
              result::kOk);
}

// An orthographic view of x and y in -10..10 (one unit: 3.2 pixels of a
// 64-pixel target) and depth 0..100, unlit, nothing culled.
inline void SetOrthographic(Device& device) {
    DeviceMatrix projection;
    projection.m[0][0] = projection.m[1][1] = 0.1f;
    projection.m[2][2] = 0.01f;
    projection.m[3][3] = 1;
    ASSERT_EQ(device.SetTransform(ts::kProjection, projection), result::kOk);
    ASSERT_EQ(device.SetRenderState(rs::kLighting, 0), result::kOk);
    ASSERT_EQ(device.SetRenderState(rs::kCullMode, 1), result::kOk);
}

// A texture of A8R8G8B8 texels given row by row.
inline std::unique_ptr<Texture> MakeTexture(Device& device, uint32_t width, uint32_t height,
                                            const std::vector<uint32_t>& texels,
                                            uint32_t format = fmt::kA8R8G8B8) {
    std::unique_ptr<Texture> texture;
    EXPECT_EQ(device.CreateTexture(width, height, 1, 0, format, Pool::kManaged, texture),
              result::kOk);
    if (texture == nullptr) {
        return nullptr;
    }
    LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), result::kOk);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * uint32_t(locked.pitch),
                    &texels[size_t(y) * width], size_t(width) * 4);
    }
    EXPECT_EQ(texture->UnlockRect(0), result::kOk);
    return texture;
}

}  // namespace platform::device::test
