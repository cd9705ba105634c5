#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/MirroredDevice.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlProgramCache.h"
#include "platform/gl/GlResources.h"

// The device interface drawn with OpenGL 3.3 core (through libepoxy, with
// ARB_clip_control and ARB_separate_shader_objects).  Direct3D's conventions
// are kept: row-vector matrices, depth 0..1, clockwise front faces, the top
// row first in every surface, ARGB colours, pre-transformed vertices on
// Direct3D's pixel centres.  The fixed-function pipeline is emulated by
// generated programs; the back buffer is a framebuffer object, shown in the
// window (if any) by Present.
namespace platform::device {

// A persistently mapped buffer that draws from memory copy into.
struct StreamRing {
    void* memory = nullptr;
    size_t capacity = 0;
    size_t cursor = 0;
};

class GlDevice final : public MirroredDevice {
public:
    // The context must be current; the device keeps it.
    GlDevice(std::unique_ptr<GlContext> context, const PresentParameters& params,
             const DisplayMode& display);
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    // The decoder for DXT levels on drivers without S3TC (and after
    // DecodeDxtInMemory); the program installs DecodeDxtSurface.
    static void SetDxtDecoder(DxtDecoder decoder) { InstallDxtDecoder(decoder); }
    // Keeps DXT textures as blocks in memory and decoded texels in GL, as on
    // drivers without S3TC (which take this path by themselves).
    void DecodeDxtInMemory(bool on) { decodeDxt_ = on || !s3tc_; }
    // What the driver is ("llvmpipe (LLVM 15.0.6, 256 bits)").
    std::string Renderer() const;
    bool HasS3tc() const { return s3tc_; }
    // The driver's largest anisotropy degree (1: no anisotropic filtering).
    float MaxAnisotropy() const { return maxAnisotropy_; }
    size_t ProgramCount() const { return programs_->Size(); }
    void MakeCurrent() { context_->MakeCurrent(); }
    const GlLife& Life() const { return life_; }
    // The caller's programs (0: the emulated stage), set by the shader runtime.
    void BindVertexProgram(uint32_t program) { userVertex_ = program; }
    void BindPixelProgram(uint32_t program) { userPixel_ = program; }
    // Whether the last present fell back to the full-screen gamma pass.
    bool GammaByPass() const { return gammaByPass_; }

    HResult TestCooperativeLevel() override { return result::kOk; }
    HResult Reset(PresentParameters& params) override;
    HResult Present() override;
    HResult GetDeviceCaps(Caps& out) const override;
    // The driver's free video memory where it reports one (NVX or ATI
    // memory-info extensions), else the assumed amount.
    uint32_t GetAvailableTextureMem() const override;
    // What drivers that report nothing (Mesa among them) are taken to have.
    void SetAssumedTextureMemory(uint32_t bytes) { assumedTextureMemory_ = bytes; }
    std::shared_ptr<Surface> GetBackBuffer(uint32_t index) override;
    void SetCursorPosition(int32_t x, int32_t y, uint32_t flags) override;
    bool ShowCursor(bool show) override;
    void SetGammaRamp(uint32_t flags, const GammaRamp& ramp) override;

    HResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                          uint32_t format, Pool pool, std::unique_ptr<Texture>& out) override;
    HResult CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                              Pool pool, std::unique_ptr<CubeTexture>& out) override;
    HResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                               std::unique_ptr<VertexBuffer>& out) override;
    HResult CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                              std::unique_ptr<IndexBuffer>& out) override;
    HResult CreateImageSurface(uint32_t width, uint32_t height, uint32_t format,
                               std::shared_ptr<Surface>& out) override;
    HResult CopyRects(Surface& source, const Rect* srcRect, Surface& dest, int32_t destX,
                      int32_t destY) override;
    HResult GetFrontBuffer(Surface& dest) override;
    // Only the device's own surfaces are taken.
    HResult SetRenderTarget(std::shared_ptr<Surface> colour,
                            std::shared_ptr<Surface> depth) override;

    HResult Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override;

    // Only the device's own resources are taken.
    HResult SetTexture(uint32_t stage, Texture* texture) override;
    HResult SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    HResult SetIndices(IndexBuffer* buffer, uint32_t baseVertex) override;

    HResult DrawPrimitive(PrimitiveType type, uint32_t startVertex,
                          uint32_t primitiveCount) override;
    HResult DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override;
    HResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    HResult DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                   uint32_t primitiveCount, const void* indices,
                                   uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override;

private:
    void MakeBackBuffer();
    void BindTarget();
    // Everything a draw needs but the vertex source: programs, uniforms,
    // textures, samplers and the fixed states.  False when nothing can be drawn.
    bool PrepareDraw(uint32_t fvf, PrimitiveType type);
    void SetVertexUniforms(CachedProgram& entry);
    void SetTransformUniforms(CachedProgram& entry);
    void SetLightUniforms(const FixedUniforms& u, uint32_t program);
    void SetPixelUniforms(CachedProgram& entry);
    void ApplySamplers(uint32_t stageCount);
    void ApplyFixedStates();
    void BindVertices(uint32_t buffer, size_t offset, uint32_t stride, uint32_t fvf);
    // Whether stream 1 covers vertices 0 .. vertexEnd - 1 when the prepared
    // draw tweens (always, when it does not).
    bool SecondFrameHolds(uint32_t vertexEnd, uint32_t fvf) const;
    void ShowFront();
    size_t StreamVertices(const void* data, size_t size, uint32_t stride);
    size_t StreamIndices(const void* data, size_t size);

    std::unique_ptr<GlContext> context_;
    GlLife life_;
    PresentParameters params_;
    std::unique_ptr<GlProgramCache> programs_;
    bool s3tc_ = false;
    float maxAnisotropy_ = 1;
    uint32_t assumedTextureMemory_ = 256u << 20;
    bool decodeDxt_ = false;
    bool cursorShown_ = false;
    bool gammaByPass_ = false;
    bool gammaSet_ = false;
    std::shared_ptr<GlSurface> backBuffer_;
    std::shared_ptr<GlSurface> autoDepth_;
    std::unique_ptr<GlTexture> backTexture_, depthTexture_, frontTexture_;
    uint32_t frontWidth_ = 0, frontHeight_ = 0;
    uint32_t fbo_ = 0, frontFbo_ = 0, backFbo_ = 0, vao_ = 0, pipeline_ = 0;
    uint32_t boundColour_ = ~0u, boundLevel_ = ~0u, boundDepth_ = ~0u;
    StreamRing vertexRing_, indexRing_;
    // What was last sent of the fixed states and of each stage's sampler;
    // clears and the gamma pass change GL state behind them and drop them.
    struct FixedSnapshot {
        std::array<uint32_t, rs::kCount> renderStates;
        Viewport viewport;
        bool depth;
        bool operator==(const FixedSnapshot&) const = default;
    };
    struct SamplerSnapshot {
        std::array<uint32_t, tss::kCount> stage;
        uint32_t levels;
        bool operator==(const SamplerSnapshot&) const = default;
    };
    FixedSnapshot fixedSent_{};
    bool fixedValid_ = false;
    std::array<SamplerSnapshot, tss::kStages> samplerSent_{};
    std::array<bool, tss::kStages> samplerValid_{};
    uint32_t streamVertices_ = 0, streamIndices_ = 0;
    uint32_t samplers_[tss::kStages] = {};
    uint32_t userVertex_ = 0, userPixel_ = 0;
    uint32_t clipEnabled_ = 0;  // GL_CLIP_DISTANCE bits now enabled
    // What the last draw was prepared from, so a draw under the same states
    // reuses its programs without building keys and looking them up.
    struct DrawShape {
        uint64_t stateSerial = 0, lightSerial = 0, textureSerial = 0;
        uint32_t fvf = 0;
        bool points = false, secondStream = false;
        uint32_t userVertex = 0, userPixel = 0;
        bool operator==(const DrawShape&) const = default;
    };
    DrawShape shape_;
    bool shapeValid_ = false;
    CachedProgram* shapeVertex_ = nullptr;  // null: the caller's program
    CachedProgram* shapePixel_ = nullptr;
    uint32_t shapeStages_ = 0, shapeClip_ = 0;
    bool shapeTween_ = false;
    // The programs in the pipeline and the framebuffer bound; the gamma pass
    // and present change them behind the draws and drop these.
    uint32_t stageVertex_ = 0, stagePixel_ = 0;
    bool targetBound_ = false;
    uint64_t fixedSerial_ = ~uint64_t(0);
    // The vertex inputs last pointed at; draws from memory keep them by
    // drawing from a first vertex instead of moving the pointers.
    struct VertexSource {
        uint32_t buffer = 0, stride = 0, fvf = 0, second = 0, secondStride = 0;
        size_t offset = 0;
        bool tween = false;
        bool operator==(const VertexSource&) const = default;
    };
    VertexSource verticesSent_;
    bool verticesValid_ = false;
    uint32_t elementsBound_ = 0;
    uint64_t deletedNames_ = 0;
    bool tween_ = false;  // the prepared draw reads stream 1 as its second key frame
    uint32_t gammaProgram_ = 0, gammaVertex_ = 0, gammaLut_ = 0;
};

}  // namespace platform::device
