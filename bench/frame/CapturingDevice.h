/*
 * Passes device calls through to an inner GL device while remembering the few bindings a draw
 * record needs. The setters for the texture, vertex format, vertex stream and indices update those
 * bindings whether or not a capture runs, so the first captured draw already knows what was bound
 * before it. A draw goes to the inner device first and is noted only if it succeeds: the shared
 * part comes from the remembered bindings and from queries to the inner device, then the draw
 * method adds its own vertex and index source. The Direct3D wrapper creates such devices and
 * exposes the newest one for starting and reading captures.
 */
#pragma once
// A device that hands every call to the GL device beneath and, while
// capturing, notes each draw: its buffers (the GL device's own buffer names,
// or a copy of what a draw from memory handed over), its first texture, its
// transforms and the render states a plain renderer needs, so the frame can
// be drawn again by hand with the same meshes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/device/Device.h"
#include "platform/gl/GlDevice.h"
#include "platform/gl/GlDirect3D.h"
#include "platform/gl/GlResources.h"

namespace framebench {

namespace dev = platform::device;

// The states, matrices and bytes are copies taken at the time of the draw. Buffers and textures
// are only GL names, so they must still exist with the same contents when the draw is repeated.
struct CapturedDraw {
    dev::PrimitiveType type = dev::PrimitiveType::kTriangleList;
    // The value last given to SetVertexShader, stored unchanged.
    uint32_t fvf = 0;
    // Bytes from one vertex to the next: the stride of stream 0, or the one passed to a draw from
    // memory.
    uint32_t stride = 0;
    // GL buffer names of the device's buffers; 0 with the bytes below.
    uint32_t vertexBuffer = 0;
    // Stays 0 for draws without indices as well, so indexed has to be checked before deciding
    // where indices come from.
    uint32_t indexBuffer = 0;
    std::vector<uint8_t> vertexBytes;
    std::vector<uint8_t> indexBytes;
    bool indexed = false;
    // Selects 4-byte indices over 2-byte ones; it has a meaning only when indexed is set.
    bool index32 = false;
    uint32_t first = 0;  // first vertex (not indexed) or first index
    uint32_t count = 0;  // vertices or indices
    // Taken from the last SetIndices call for draws from an index buffer, and 0 for all others.
    int32_t baseVertex = 0;
    uint32_t texture = 0;  // GL name of stage 0's texture, 0 for none
    dev::DeviceMatrix world, view, projection;
    bool blend = false;
    // Blend factors and the cull mode keep the numbering of the device interface, so a GL renderer
    // has to translate them.
    uint32_t sourceBlend = 2, destBlend = 1;
    bool depthTest = true, depthWrite = true;
    uint32_t cull = 3;
    uint32_t alphaRef = 0;  // 0 without an alpha test
    bool lighting = true;
    bool fog = false;
    uint32_t fogColour = 0;
    // Read from the device only when fog is on; otherwise these defaults remain.
    float fogStart = 0, fogEnd = 1;
};

// Turns a primitive count into the number of vertices the draw consumes, or of indices if it is
// indexed. Ten primitives give 30 for a triangle list, 12 for a strip or fan, 20 for a line list
// and 11 for a line strip. Strips and fans add their fixed start even to a count of zero.
inline uint32_t VertexCount(dev::PrimitiveType type, uint32_t primitives) {
    switch (type) {
        case dev::PrimitiveType::kPointList:
            return primitives;
        case dev::PrimitiveType::kLineList:
            return primitives * 2;
        case dev::PrimitiveType::kLineStrip:
            return primitives + 1;
        case dev::PrimitiveType::kTriangleList:
            return primitives * 3;
        case dev::PrimitiveType::kTriangleStrip:
        case dev::PrimitiveType::kTriangleFan:
            return primitives + 2;
    }
    // Reached only by a type value outside the cases above, which then counts as nothing to draw.
    return 0;
}

// Every override hands its arguments to inner_ and returns what inner_ returns, so the engine sees
// the same results as without the wrapper. An override added here has to do the same, and must
// update the remembered binding if it changes one.
class CapturingDevice final : public dev::Device {
public:
    // Takes ownership of the inner device, which lives as long as this wrapper.
    explicit CapturingDevice(std::unique_ptr<dev::Device> inner) : inner_(std::move(inner)) {}

    // The cast is unchecked: the inner device has to be a GlDevice, as it is when
    // CapturingDirect3D made it.
    dev::GlDevice& Gl() { return static_cast<dev::GlDevice&>(*inner_); }
    // Starting discards the draws of the previous capture, so anything still needed from them must
    // be copied first. StopCapture leaves the list alone, so it can be read afterwards.
    void StartCapture() {
        draws.clear();
        capturing_ = true;
    }
    void StopCapture() { capturing_ = false; }
    std::vector<CapturedDraw> draws;

    using HResult = dev::HResult;
    HResult TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
    HResult Reset(dev::PresentParameters& params) override { return inner_->Reset(params); }
    HResult Present() override { return inner_->Present(); }
    HResult GetDeviceCaps(dev::Caps& out) const override { return inner_->GetDeviceCaps(out); }
    HResult GetDisplayMode(dev::DisplayMode& out) const override {
        return inner_->GetDisplayMode(out);
    }
    uint32_t GetAvailableTextureMem() const override { return inner_->GetAvailableTextureMem(); }
    std::shared_ptr<dev::Surface> GetBackBuffer(uint32_t index) override {
        return inner_->GetBackBuffer(index);
    }
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override {
        inner_->SetCursorPosition(x, y, flags);
    }
    bool ShowCursor(bool show) override { return inner_->ShowCursor(show); }
    void SetGammaRamp(uint32_t flags, const dev::GammaRamp& ramp) override {
        inner_->SetGammaRamp(flags, ramp);
    }
    void GetGammaRamp(dev::GammaRamp& out) const override { inner_->GetGammaRamp(out); }
    // Resources reach the caller exactly as the inner device made them, with no wrapper of their
    // own. The draw methods rely on this when they cast bound buffers to their GL classes.
    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          uint32_t format, dev::Pool pool,
                          std::unique_ptr<dev::Texture>& out) override {
        return inner_->CreateTexture(width, height, levels, usage, format, pool, out);
    }
    HResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                              dev::Pool pool, std::unique_ptr<dev::CubeTexture>& out) override {
        return inner_->CreateCubeTexture(edge, levels, usage, format, pool, out);
    }
    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, dev::Pool pool,
                               std::unique_ptr<dev::VertexBuffer>& out) override {
        return inner_->CreateVertexBuffer(length, usage, fvf, pool, out);
    }
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, dev::Pool pool,
                              std::unique_ptr<dev::IndexBuffer>& out) override {
        return inner_->CreateIndexBuffer(length, usage, format, pool, out);
    }
    HResult CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                               std::shared_ptr<dev::Surface>& out) override {
        return inner_->CreateImageSurface(width, height, format, out);
    }
    HResult CopyRects(dev::Surface& source, const dev::Rect* srcRect, dev::Surface& dest,
                      int32_t destX, int32_t destY) override {
        return inner_->CopyRects(source, srcRect, dest, destX, destY);
    }
    HResult GetFrontBuffer(dev::Surface& dest) override { return inner_->GetFrontBuffer(dest); }
    HResult SetRenderTarget(std::shared_ptr<dev::Surface> colour,
                            std::shared_ptr<dev::Surface> depth) override {
        return inner_->SetRenderTarget(std::move(colour), std::move(depth));
    }
    std::shared_ptr<dev::Surface> GetRenderTarget() override { return inner_->GetRenderTarget(); }
    std::shared_ptr<dev::Surface> GetDepthStencilSurface() override {
        return inner_->GetDepthStencilSurface();
    }
    HResult BeginScene() override { return inner_->BeginScene(); }
    HResult EndScene() override { return inner_->EndScene(); }
    HResult Clear(uint32_t rectCount, const dev::Rect* rects, uint32_t flags, uint32_t colour,
                  float z, uint32_t stencil) override {
        return inner_->Clear(rectCount, rects, flags, colour, z, stencil);
    }
    HResult SetTransform(uint32_t state, const dev::DeviceMatrix& matrix) override {
        return inner_->SetTransform(state, matrix);
    }
    HResult GetTransform(uint32_t state, dev::DeviceMatrix& out) const override {
        return inner_->GetTransform(state, out);
    }
    HResult SetClipPlane(uint32_t index, const float plane[4]) override {
        return inner_->SetClipPlane(index, plane);
    }
    HResult GetClipPlane(uint32_t index, float out[4]) const override {
        return inner_->GetClipPlane(index, out);
    }
    HResult SetViewport(const dev::Viewport& viewport) override {
        return inner_->SetViewport(viewport);
    }
    HResult GetViewport(dev::Viewport& out) const override { return inner_->GetViewport(out); }
    HResult SetMaterial(const dev::MaterialRecord& material) override {
        return inner_->SetMaterial(material);
    }
    HResult SetLight(uint32_t index, const dev::Light& light) override {
        return inner_->SetLight(index, light);
    }
    HResult LightEnable(uint32_t index, bool enable) override {
        return inner_->LightEnable(index, enable);
    }
    // Render states are not remembered here. Note asks the inner device for them at each captured
    // draw, so a value set by another route, such as an applied state block, is seen too.
    HResult SetRenderState(uint32_t state, uint32_t value) override {
        return inner_->SetRenderState(state, value);
    }
    HResult GetRenderState(uint32_t state, uint32_t& out) const override {
        return inner_->GetRenderState(state, out);
    }
    HResult SetTexture(uint32_t stage, dev::Texture* texture) override {
        // Only stage 0 is part of a CapturedDraw. A null texture is remembered as well, so that
        // unbinding makes later draws record texture 0.
        if (stage == 0) {
            texture_ = texture;
        }
        return inner_->SetTexture(stage, texture);
    }
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override {
        return inner_->SetTextureStageState(stage, type, value);
    }
    HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& out) const override {
        return inner_->GetTextureStageState(stage, type, out);
    }
    HResult SetVertexShader(uint32_t handle) override {
        fvf_ = handle;
        return inner_->SetVertexShader(handle);
    }
    HResult SetStreamSource(uint32_t stream, dev::VertexBuffer* buffer, uint32_t stride) override {
        // Other streams are forwarded but not remembered, since a record holds a single vertex
        // source.
        if (stream == 0) {
            stream_ = buffer;
            stride_ = stride;
        }
        return inner_->SetStreamSource(stream, buffer, stride);
    }
    // The base vertex comes with the index binding and not with the draw call, so it is held here
    // until DrawIndexedPrimitive records it.
    HResult SetIndices(dev::IndexBuffer* buffer, uint32_t baseVertex) override {
        indices_ = buffer;
        baseVertex_ = baseVertex;
        return inner_->SetIndices(buffer, baseVertex);
    }
    HResult BeginStateBlock() override { return inner_->BeginStateBlock(); }
    HResult EndStateBlock(uint32_t& token) override { return inner_->EndStateBlock(token); }
    HResult ApplyStateBlock(uint32_t token) override { return inner_->ApplyStateBlock(token); }
    HResult CaptureStateBlock(uint32_t token) override { return inner_->CaptureStateBlock(token); }
    HResult DeleteStateBlock(uint32_t token) override { return inner_->DeleteStateBlock(token); }

    HResult DrawPrimitive(dev::PrimitiveType type, uint32_t startVertex,
                          uint32_t primitiveCount) override {
        // Drawing before noting means a rejected draw leaves no record.
        const HResult hr = inner_->DrawPrimitive(type, startVertex, primitiveCount);
        // Without a vertex buffer on stream 0 there would be nothing to take a name from, so such
        // a draw is passed on but not recorded.
        if (capturing_ && dev::Succeeded(hr) && stream_ != nullptr) {
            // The reference points into the draws vector and is good only until the next Note,
            // which may move the elements.
            CapturedDraw& d = Note(type, VertexCount(type, primitiveCount));
            d.vertexBuffer = static_cast<dev::GlVertexBuffer*>(stream_)->BufferName();
            d.first = startVertex;
        }
        return hr;
    }
    HResult DrawIndexedPrimitive(dev::PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override {
        const HResult hr =
            inner_->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
        // Both buffers are dereferenced below, so both have to be bound.
        if (capturing_ && dev::Succeeded(hr) && stream_ != nullptr && indices_ != nullptr) {
            // The count here is of indices: 12 triangles in a list give 36. The minIndex and
            // vertexCount arguments only describe the vertex range and are not kept.
            CapturedDraw& d = Note(type, VertexCount(type, primitiveCount));
            d.vertexBuffer = static_cast<dev::GlVertexBuffer*>(stream_)->BufferName();
            d.indexBuffer = static_cast<dev::GlIndexBuffer*>(indices_)->BufferName();
            d.indexed = true;
            d.index32 = indices_->GetFormat() == dev::fmt::kIndex32;
            // Counted in indices, not bytes. A replay starting at index 6 has to begin 12 bytes
            // into a 16-bit buffer, or 24 bytes into a 32-bit one.
            d.first = startIndex;
            d.baseVertex = static_cast<int32_t>(baseVertex_);
        }
        return hr;
    }
    // The vertices belong to the caller and may be gone or overwritten after the call, so they are
    // copied instead of referred to. Both buffer names stay 0, which marks the record as a draw
    // from memory.
    HResult DrawPrimitiveUP(dev::PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override {
        const HResult hr = inner_->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
        if (capturing_ && dev::Succeeded(hr)) {
            CapturedDraw& d = Note(type, VertexCount(type, primitiveCount));
            // Replaces the stride of stream 0 that Note filled in, which has nothing to do with
            // this draw.
            d.stride = stride;
            const auto* bytes = static_cast<const uint8_t*>(vertices);
            // Two listed triangles with a stride of 24 copy 6 * 24 = 144 bytes. Widening the count
            // first keeps the product out of 32-bit arithmetic.
            d.vertexBytes.assign(bytes, bytes + size_t(d.count) * stride);
        }
        return hr;
    }
    HResult DrawIndexedPrimitiveUP(dev::PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices,
                                   uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override {
        const HResult hr = inner_->DrawIndexedPrimitiveUP(
            type, minIndex, vertexCount, primitiveCount, indices, indexFormat, vertices, stride);
        if (capturing_ && dev::Succeeded(hr)) {
            CapturedDraw& d = Note(type, VertexCount(type, primitiveCount));
            d.stride = stride;
            d.indexed = true;
            d.index32 = indexFormat == dev::fmt::kIndex32;
            const auto* v = static_cast<const uint8_t*>(vertices);
            // Indices count from the start of the array, not from minIndex, so the unused vertices
            // in front are copied too and the indices need no adjusting. With minIndex 4,
            // vertexCount 8 and a stride of 32, that is 12 * 32 = 384 bytes.
            d.vertexBytes.assign(v, v + size_t(minIndex + vertexCount) * stride);
            const auto* i = static_cast<const uint8_t*>(indices);
            // Depends on count and index32 being set already: 36 indices take 72 bytes at 16 bits
            // and 144 at 32 bits.
            d.indexBytes.assign(i, i + size_t(d.count) * (d.index32 ? 4 : 2));
        }
        return hr;
    }

private:
    // Appends a record and fills in what all four kinds of draw share. It only reads from the
    // inner device, so capturing does not disturb the state of the frame. The caller has to
    // overwrite the stride for draws from memory and add the buffers or bytes itself.
    CapturedDraw& Note(dev::PrimitiveType type, uint32_t count) {
        CapturedDraw& d = draws.emplace_back();
        d.type = type;
        d.count = count;
        d.fvf = fvf_;
        d.stride = stride_;
        // The dynamic cast yields null both for no texture and for a texture that is not a
        // GlTexture; either way the name stays 0.
        if (auto* texture = dynamic_cast<dev::GlTexture*>(texture_)) {
            d.texture = texture->Name();
        }
        (void)inner_->GetTransform(dev::ts::kWorld, d.world);
        (void)inner_->GetTransform(dev::ts::kView, d.view);
        (void)inner_->GetTransform(dev::ts::kProjection, d.projection);
        // Scratch value shared by the queries below. Each flag tests the result before looking at
        // v, so a failed query gives false and never picks up the value left by the one before.
        uint32_t v = 0;
        d.blend = dev::Succeeded(inner_->GetRenderState(dev::rs::kAlphaBlendEnable, v)) && v != 0;
        (void)inner_->GetRenderState(dev::rs::kSrcBlend, d.sourceBlend);
        (void)inner_->GetRenderState(dev::rs::kDestBlend, d.destBlend);
        // A failed query turns this off, although the field starts as true; the same goes for
        // depth writes and lighting.
        d.depthTest = dev::Succeeded(inner_->GetRenderState(dev::rs::kZEnable, v)) && v != 0;
        d.depthWrite = dev::Succeeded(inner_->GetRenderState(dev::rs::kZWriteEnable, v)) && v != 0;
        (void)inner_->GetRenderState(dev::rs::kCullMode, d.cull);
        d.lighting = dev::Succeeded(inner_->GetRenderState(dev::rs::kLighting, v)) && v != 0;
        d.fog = dev::Succeeded(inner_->GetRenderState(dev::rs::kFogEnable, v)) && v != 0;
        if (d.fog) {
            (void)inner_->GetRenderState(dev::rs::kFogColor, d.fogColour);
            (void)inner_->GetRenderState(dev::rs::kFogStart, v);
            // Fog distances are floats stored as raw bits in a 32-bit state, so the bits are
            // copied and not converted. The state value 0x42C80000 becomes 100.0; a plain
            // assignment would give 1,120,403,456.
            std::memcpy(&d.fogStart, &v, sizeof v);
            (void)inner_->GetRenderState(dev::rs::kFogEnd, v);
            std::memcpy(&d.fogEnd, &v, sizeof v);
        }
        // With the test off, alphaRef keeps its default of 0, which readers of the record take as
        // no test.
        if (dev::Succeeded(inner_->GetRenderState(dev::rs::kAlphaTestEnable, v)) && v != 0) {
            (void)inner_->GetRenderState(dev::rs::kAlphaRef, d.alphaRef);
            // An enabled test with a reference of 0 would look like no test at all, so it is
            // stored as 1. Other references, such as 128, stay as they are.
            d.alphaRef = d.alphaRef == 0 ? 1 : d.alphaRef;
        }
        return d;
    }

    std::unique_ptr<dev::Device> inner_;
    bool capturing_ = false;
    // This and the buffer pointers below do not own anything. A bound resource has to stay alive
    // until it is replaced or no more captured draws follow, since those draws dereference it.
    dev::Texture* texture_ = nullptr;
    dev::VertexBuffer* stream_ = nullptr;
    uint32_t stride_ = 0;
    dev::IndexBuffer* indices_ = nullptr;
    uint32_t baseVertex_ = 0;
    uint32_t fvf_ = 0;
};

// The off-screen GL device under a capturing one.
class CapturingDirect3D final : public dev::Direct3D {
public:
    // Null until a device has been created. It does not own the device: the caller of CreateDevice
    // does, and the pointer must not be used once that caller has destroyed it.
    CapturingDevice* device = nullptr;  // the last one made

    using HResult = dev::HResult;
    // This and the other adapter and format queries are answered by the GL implementation, so the
    // engine chooses its modes as it would without capturing.
    uint32_t GetAdapterCount() const override { return gl_.GetAdapterCount(); }
    HResult GetAdapterIdentifier(uint32_t adapter, dev::AdapterIdentifier& out) const override {
        return gl_.GetAdapterIdentifier(adapter, out);
    }
    uint32_t GetAdapterModeCount(uint32_t adapter) const override {
        return gl_.GetAdapterModeCount(adapter);
    }
    HResult EnumAdapterModes(uint32_t adapter, uint32_t mode,
                             dev::DisplayMode& out) const override {
        return gl_.EnumAdapterModes(adapter, mode, out);
    }
    HResult GetAdapterDisplayMode(uint32_t adapter, dev::DisplayMode& out) const override {
        return gl_.GetAdapterDisplayMode(adapter, out);
    }
    HResult CheckDeviceType(uint32_t adapter, dev::DeviceType type, uint32_t displayFormat,
                            uint32_t backBufferFormat, bool windowed) const override {
        return gl_.CheckDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
    }
    HResult CheckDeviceFormat(uint32_t adapter, dev::DeviceType type, uint32_t adapterFormat,
                              uint32_t usage, dev::ResourceType resource,
                              uint32_t checkFormat) const override {
        return gl_.CheckDeviceFormat(adapter, type, adapterFormat, usage, resource, checkFormat);
    }
    HResult CheckDepthStencilMatch(uint32_t adapter, dev::DeviceType type, uint32_t adapterFormat,
                                   uint32_t renderTargetFormat,
                                   uint32_t depthFormat) const override {
        return gl_.CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                          depthFormat);
    }
    HResult GetDeviceCaps(uint32_t adapter, dev::DeviceType type, dev::Caps& out) const override {
        return gl_.GetDeviceCaps(adapter, type, out);
    }
    HResult CreateDevice(uint32_t adapter, dev::DeviceType type, void* window, uint32_t behaviour,
                         dev::PresentParameters& params,
                         std::unique_ptr<dev::Device>& out) override {
        // The GL device is made into a local first, because out has to receive the wrapper and not
        // the bare device.
        std::unique_ptr<dev::Device> inner;
        const HResult hr = gl_.CreateDevice(adapter, type, window, behaviour, params, inner);
        if (dev::Failed(hr)) {
            // On failure neither device nor out is touched, so an earlier device stays reachable.
            return hr;
        }
        auto made = std::make_unique<CapturingDevice>(std::move(inner));
        // The pointer has to be taken before the move, which leaves made empty. It keeps the
        // concrete type, so StartCapture and draws can be reached, while out exposes only the
        // general interface.
        device = made.get();
        out = std::move(made);
        return hr;
    }

private:
    // Renders off-screen, so a capture does not need a visible window.
    dev::GlDirect3D gl_{dev::GlOutput::kOffscreen};
};

}  // namespace framebench
