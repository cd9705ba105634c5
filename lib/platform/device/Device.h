#pragma once
#include <cstdint>
#include <memory>

#include "platform/device/DeviceTypes.h"

// The drawing device the engine sees: the operations the renderer makes of a
// Direct3D-8-shaped device, nothing more.  Backends: the recording device
// (headless, for tests) and the GL device.  Resources are owned by whoever
// created them; surfaces are shared because the device hands out references to
// its own (back buffer, render target) as well.
namespace platform::device {

class Surface {
public:
    virtual ~Surface() = default;
    virtual HResult GetDesc(SurfaceDesc& out) const = 0;
    virtual HResult LockRect(LockedRect& out, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect() = 0;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual uint32_t GetLevelCount() const = 0;
    virtual HResult GetLevelDesc(uint32_t level, SurfaceDesc& out) const = 0;
    virtual std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level) = 0;
    virtual HResult LockRect(uint32_t level, LockedRect& out, const Rect* rect, uint32_t flags) = 0;
    virtual HResult UnlockRect(uint32_t level) = 0;
};

enum class CubeFace : uint32_t {
    kPositiveX = 0,
    kNegativeX = 1,
    kPositiveY = 2,
    kNegativeY = 3,
    kPositiveZ = 4,
    kNegativeZ = 5,
};

// Six square faces sampled by direction.  As a Texture it answers for the
// +X face; the face-taking calls reach every face.
class CubeTexture : public Texture {
public:
    virtual std::shared_ptr<Surface> GetCubeMapSurface(CubeFace face, uint32_t level) = 0;
    virtual HResult LockFace(CubeFace face, uint32_t level, LockedRect& out, const Rect* rect,
                             uint32_t flags) = 0;
    virtual HResult UnlockFace(CubeFace face, uint32_t level) = 0;
};

class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    // size 0 locks the whole buffer from offset.
    virtual HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    virtual HResult Unlock() = 0;
    virtual uint32_t GetLength() const = 0;
    virtual uint32_t GetFvf() const = 0;
};

class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual HResult Lock(uint32_t offset, uint32_t size, uint8_t** data, uint32_t flags) = 0;
    virtual HResult Unlock() = 0;
    virtual uint32_t GetLength() const = 0;
    virtual uint32_t GetFormat() const = 0;
};

class Device {
public:
    virtual ~Device() = default;

    // Life of the device.
    virtual HResult TestCooperativeLevel() = 0;
    virtual HResult Reset(PresentParameters& params) = 0;
    virtual HResult Present() = 0;
    virtual HResult GetDeviceCaps(Caps& out) const = 0;
    virtual HResult GetDisplayMode(DisplayMode& out) const = 0;
    // Bytes of texture memory still free: a driver estimate, never exact.
    virtual uint32_t GetAvailableTextureMem() const = 0;
    virtual std::shared_ptr<Surface> GetBackBuffer(uint32_t index) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) = 0;
    // Returns whether the cursor was shown before.
    virtual bool ShowCursor(bool show) = 0;
    virtual void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) = 0;
    virtual void GetGammaRamp(GammaRamp& out) const = 0;

    // Resources.
    virtual HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  uint32_t format, Pool pool, std::unique_ptr<Texture>& out) = 0;
    virtual HResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage,
                                      uint32_t format, Pool pool,
                                      std::unique_ptr<CubeTexture>& out) = 0;
    virtual HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                       std::unique_ptr<VertexBuffer>& out) = 0;
    virtual HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                                      std::unique_ptr<IndexBuffer>& out) = 0;
    virtual HResult CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                                       std::shared_ptr<Surface>& out) = 0;
    // Copies srcRect (whole source when null) of source to (destX, destY) of dest.
    virtual HResult CopyRects(Surface& source, const Rect* srcRect, Surface& dest, int32_t destX,
                              int32_t destY) = 0;
    // Copies the displayed image into an A8R8G8B8 surface of the display size.
    virtual HResult GetFrontBuffer(Surface& dest) = 0;
    virtual HResult SetRenderTarget(std::shared_ptr<Surface> colour,
                                    std::shared_ptr<Surface> depth) = 0;
    virtual std::shared_ptr<Surface> GetRenderTarget() = 0;
    virtual std::shared_ptr<Surface> GetDepthStencilSurface() = 0;

    // Scene.
    virtual HResult BeginScene() = 0;
    virtual HResult EndScene() = 0;
    virtual HResult Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour,
                          float z, uint32_t stencil) = 0;

    // State.
    virtual HResult SetTransform(uint32_t state, const DeviceMatrix& matrix) = 0;
    virtual HResult GetTransform(uint32_t state, DeviceMatrix& out) const = 0;
    // User clip plane index (below kMaxClipPlanes) as a, b, c, d in world
    // space: points with a x + b y + c z + d < 0 are cut away while bit index
    // of CLIPPLANEENABLE is set.  Planes start as all zero.
    static constexpr uint32_t kMaxClipPlanes = 6;
    virtual HResult SetClipPlane(uint32_t index, const float plane[4]) = 0;
    virtual HResult GetClipPlane(uint32_t index, float out[4]) const = 0;
    virtual HResult SetViewport(const Viewport& viewport) = 0;
    virtual HResult GetViewport(Viewport& out) const = 0;
    virtual HResult SetMaterial(const MaterialRecord& material) = 0;
    virtual HResult SetLight(uint32_t index, const Light& light) = 0;
    virtual HResult LightEnable(uint32_t index, bool enable) = 0;
    virtual HResult SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HResult GetRenderState(uint32_t state, uint32_t& out) const = 0;
    virtual HResult SetTexture(uint32_t stage, Texture* texture) = 0;
    virtual HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& out) const = 0;
    // A fixed-function vertex format (FVF code) or a shader handle.
    virtual HResult SetVertexShader(uint32_t handle) = 0;
    virtual HResult SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) = 0;
    virtual HResult SetIndices(IndexBuffer* buffer, uint32_t baseVertex) = 0;

    // State blocks: recorded between begin and end, then applied by token.
    virtual HResult BeginStateBlock() = 0;
    virtual HResult EndStateBlock(uint32_t& token) = 0;
    virtual HResult ApplyStateBlock(uint32_t token) = 0;
    virtual HResult CaptureStateBlock(uint32_t token) = 0;
    virtual HResult DeleteStateBlock(uint32_t token) = 0;

    // Draws.
    virtual HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex,
                                  uint32_t primitiveCount) = 0;
    virtual HResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex,
                                         uint32_t vertexCount, uint32_t startIndex,
                                         uint32_t primitiveCount) = 0;
    virtual HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                    const void* vertices, uint32_t stride) = 0;
    virtual HResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex,
                                           uint32_t vertexCount, uint32_t primitiveCount,
                                           const void* indices, uint32_t indexFormat,
                                           const void* vertices, uint32_t stride) = 0;
};

// The object that lists adapters and makes devices.
class Direct3D {
public:
    virtual ~Direct3D() = default;
    virtual uint32_t GetAdapterCount() const = 0;
    virtual HResult GetAdapterIdentifier(uint32_t adapter, AdapterIdentifier& out) const = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter) const = 0;
    virtual HResult EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode& out) const = 0;
    virtual HResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode& out) const = 0;
    virtual HResult CheckDeviceType(uint32_t adapter, DeviceType type, uint32_t displayFormat,
                                    uint32_t backBufferFormat, bool windowed) const = 0;
    virtual HResult CheckDeviceFormat(uint32_t adapter, DeviceType type, uint32_t adapterFormat,
                                      uint32_t usage, ResourceType resource,
                                      uint32_t checkFormat) const = 0;
    virtual HResult CheckDepthStencilMatch(uint32_t adapter, DeviceType type,
                                           uint32_t adapterFormat, uint32_t renderTargetFormat,
                                           uint32_t depthFormat) const = 0;
    virtual HResult GetDeviceCaps(uint32_t adapter, DeviceType type, Caps& out) const = 0;
    virtual HResult CreateDevice(uint32_t adapter, DeviceType type, void* window,
                                 uint32_t behaviour, PresentParameters& params,
                                 std::unique_ptr<Device>& out) = 0;
};

}  // namespace platform::device
