#pragma once
#include <memory>

#include "platform/device/Device.h"
#include "platform/device/DeviceStateMirror.h"

// The half of a device shared by every backend: each Set* call lands in one
// DeviceStateMirror and every Get* call answers from it, so all backends
// answer alike after the same calls; the scene bracket, the render target
// pair and the display mode live here too.  A backend overrides a call only
// to refuse resources that are not its own or to log the call.
namespace platform::device {

class MirroredDevice : public Device {
public:
    MirroredDevice(const Viewport& viewport, const DisplayMode& display)
        : state_(viewport), display_(display) {}

    const DeviceStateMirror& Mirror() const { return state_; }
    bool InScene() const { return inScene_; }

    HResult GetDisplayMode(DisplayMode& out) const override;
    void GetGammaRamp(GammaRamp& out) const override { out = state_.gamma; }

    // Colour null keeps the colour target; depth null leaves no depth surface.
    HResult SetRenderTarget(std::shared_ptr<Surface> colour,
                            std::shared_ptr<Surface> depth) override;
    std::shared_ptr<Surface> GetRenderTarget() override { return target_; }
    std::shared_ptr<Surface> GetDepthStencilSurface() override { return depth_; }

    // A scene is open between the two; nesting and a stray end are refused.
    HResult BeginScene() override;
    HResult EndScene() override;

    HResult SetTransform(uint32_t state, const DeviceMatrix& matrix) override;
    HResult GetTransform(uint32_t state, DeviceMatrix& out) const override;
    HResult SetClipPlane(uint32_t index, const float plane[4]) override;
    HResult GetClipPlane(uint32_t index, float out[4]) const override;
    HResult SetViewport(const Viewport& viewport) override;
    HResult GetViewport(Viewport& out) const override;
    HResult SetMaterial(const MaterialRecord& material) override;
    HResult SetLight(uint32_t index, const Light& light) override;
    HResult LightEnable(uint32_t index, bool enable) override;
    HResult SetRenderState(uint32_t state, uint32_t value) override;
    HResult GetRenderState(uint32_t state, uint32_t& out) const override;
    HResult SetTexture(uint32_t stage, Texture* texture) override;
    HResult SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    HResult GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& out) const override;
    HResult SetVertexShader(uint32_t handle) override;
    HResult SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    HResult SetIndices(IndexBuffer* buffer, uint32_t baseVertex) override;

    HResult BeginStateBlock() override { return state_.BeginStateBlock(); }
    HResult EndStateBlock(uint32_t& token) override { return state_.EndStateBlock(token); }
    HResult ApplyStateBlock(uint32_t token) override { return state_.ApplyStateBlock(token); }
    HResult CaptureStateBlock(uint32_t token) override { return state_.CaptureStateBlock(token); }
    HResult DeleteStateBlock(uint32_t token) override { return state_.DeleteStateBlock(token); }

protected:
    DeviceStateMirror state_;
    DisplayMode display_;
    std::shared_ptr<Surface> target_;
    std::shared_ptr<Surface> depth_;
    bool inScene_ = false;
};

}  // namespace platform::device
