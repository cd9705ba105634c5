#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/MirroredDevice.h"
#include "platform/device/RecordingResources.h"

// A headless device that draws nothing: it logs every call in order and keeps
// a mirror of every state, so tests read back what the renderer sent.
namespace platform::device {

// What the scripted hardware lacks or refuses.
struct RecordingSwitches {
    bool noDxt1 = false;
    bool noDxt5 = false;
    bool noHardwareTnL = false;
    bool noWindowed = false;
    bool failTextureCreation = false;
    bool failBufferCreation = false;
    bool failSurfaceCreation = false;
    bool failDeviceCreation = false;
    // What GetAvailableTextureMem answers.
    uint32_t availableTextureMemory = 128u << 20;
    // Whether the call log is kept: tests read it back; a program running on
    // the device (headless) draws frames for hours and keeps none, or its
    // memory would grow by every call of every frame.  The state mirror is
    // kept either way.
    bool keepCallLog = true;
};

// One call: the operation's name and its numeric arguments in order (enums
// and integers as their values, floats as they are); a transform keeps its
// matrix beside.
struct RecordedCall {
    std::string op;
    std::vector<double> args;
    DeviceMatrix matrix;
};

class RecordingDevice final : public MirroredDevice {
public:
    RecordingDevice(const PresentParameters& params, const Caps& caps, const DisplayMode& display,
                    const RecordingSwitches& switches);
    ~RecordingDevice() override;

    RecordingSwitches switches;

    // The call log (empty unless switches.keepCallLog).
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    size_t Count(const std::string& op) const;
    // Calls of one operation, in order.
    std::vector<RecordedCall> CallsOf(const std::string& op) const;
    // A SetRenderState call count for one state.
    size_t CountRenderState(uint32_t state) const;
    void ClearLog() { calls_.clear(); }

    // Device loss: Lose() makes TestCooperativeLevel and Present answer
    // kDeviceLost; AllowReset() moves on to kDeviceNotReset; Reset restores.
    void Lose() { cooperative_ = result::kDeviceLost; }
    void AllowReset() { cooperative_ = result::kDeviceNotReset; }

    // The mirror.
    uint32_t RenderState(uint32_t state) const { return state_.renderStates.at(state); }
    uint32_t StageState(uint32_t stage, uint32_t type) const {
        return state_.stages.at(stage).at(type);
    }
    const DeviceMatrix& Transform(uint32_t state) const { return state_.Transform(state); }
    const Viewport& CurrentViewport() const { return state_.viewport; }
    const MaterialRecord& CurrentMaterial() const { return state_.material; }
    const std::map<uint32_t, Light>& Lights() const { return state_.lights; }
    bool IsLightEnabled(uint32_t index) const { return state_.IsLightEnabled(index); }
    Texture* StageTexture(uint32_t stage) const { return state_.textures.at(stage); }
    VertexBuffer* Stream(uint32_t stream) const { return state_.streams.at(stream).buffer; }
    uint32_t StreamStride(uint32_t stream) const { return state_.streams.at(stream).stride; }
    IndexBuffer* Indices() const { return state_.indices; }
    uint32_t BaseVertex() const { return state_.baseVertex; }
    uint32_t VertexShader() const { return state_.vertexShader; }
    const GammaRamp& Ramp() const { return state_.gamma; }
    bool CursorShown() const { return cursorShown_; }
    int32_t CursorX() const { return cursorX_; }
    int32_t CursorY() const { return cursorY_; }
    const PresentParameters& Parameters() const { return params_; }
    // What GetFrontBuffer copies: a display-sized A8R8G8B8 image, filled by tests.
    RecordingSurface& FrontBuffer() { return *front_; }

    HResult TestCooperativeLevel() override;
    HResult Reset(PresentParameters& params) override;
    HResult Present() override;
    HResult GetDeviceCaps(Caps& out) const override;
    // The scripted value of the switches; not logged.
    uint32_t GetAvailableTextureMem() const override { return switches.availableTextureMemory; }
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
    HResult SetRenderTarget(std::shared_ptr<Surface> colour,
                            std::shared_ptr<Surface> depth) override;

    HResult BeginScene() override;
    HResult EndScene() override;
    HResult Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override;

    // Every setter is logged, then lands in the mirror.
    HResult SetTransform(uint32_t state, const DeviceMatrix& matrix) override;
    HResult SetClipPlane(uint32_t index, const float plane[4]) override;
    HResult SetViewport(const Viewport& viewport) override;
    HResult SetMaterial(const MaterialRecord& material) override;
    HResult SetLight(uint32_t index, const Light& light) override;
    HResult LightEnable(uint32_t index, bool enable) override;
    HResult SetRenderState(uint32_t state, uint32_t value) override;
    HResult SetTexture(uint32_t stage, Texture* texture) override;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HResult SetVertexShader(uint32_t handle) override;
    HResult SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    HResult SetIndices(IndexBuffer* buffer, uint32_t baseVertex) override;

    HResult BeginStateBlock() override;
    HResult EndStateBlock(uint32_t& token) override;
    HResult ApplyStateBlock(uint32_t token) override;
    HResult CaptureStateBlock(uint32_t token) override;
    HResult DeleteStateBlock(uint32_t token) override;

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
    void Record(const char* op, std::vector<double> args = {});
    void MakeBackBuffer();

    std::vector<RecordedCall> calls_;
    PresentParameters params_;
    Caps caps_;
    HResult cooperative_ = result::kOk;
    bool cursorShown_ = false;
    int32_t cursorX_ = 0, cursorY_ = 0;
    std::shared_ptr<RecordingSurface> backBuffer_;
    std::shared_ptr<RecordingSurface> front_;
};

}  // namespace platform::device
