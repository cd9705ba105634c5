#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/device/Device.h"

// The device state as the caller set it: every render and stage state,
// transforms, viewport, material, lights, bindings and state blocks, with
// Direct3D's documented initial values.  The GL device answers every Get*
// from here (never from the driver); the recording device starts from the
// same values, so both answer alike after the same calls.
namespace platform::device {

class DeviceStateMirror {
public:
    struct StreamSlot {
        VertexBuffer* buffer = nullptr;
        uint32_t stride = 0;
    };

    explicit DeviceStateMirror(const Viewport& viewport);

    std::array<uint32_t, rs::kCount> renderStates{};
    std::array<std::array<uint32_t, tss::kCount>, tss::kStages> stages{};
    std::map<uint32_t, DeviceMatrix> transforms;
    std::array<std::array<float, 4>, Device::kMaxClipPlanes> clipPlanes{};
    Viewport viewport;
    MaterialRecord material;
    std::map<uint32_t, Light> lights;
    std::map<uint32_t, bool> lightEnabled;
    std::array<Texture*, tss::kStages> textures{};
    std::array<StreamSlot, 16> streams{};
    IndexBuffer* indices = nullptr;
    uint32_t baseVertex = 0;
    uint32_t vertexShader = 0;
    GammaRamp gamma;
    // Moved on by every change of a group of states, so a backend that keeps
    // derived values (uniforms) sends them again only after a change:
    // transforms, viewport and clip planes; material and lights; render and
    // stage states; the textures set.  Applying a state block moves all.
    uint64_t transformSerial = 0, lightSerial = 0, stateSerial = 0, textureSerial = 0;

    const DeviceMatrix& Transform(uint32_t state) const;
    bool IsLightEnabled(uint32_t index) const;
    float RenderStateFloat(uint32_t state) const;
    float StageStateFloat(uint32_t stage, uint32_t type) const;

    void SetTransform(uint32_t state, const DeviceMatrix& matrix);
    // Setting a state, a clip plane, a stage's texture, the vertex shader or
    // the material while a block records goes into the block only.
    [[nodiscard]] bool SetRenderState(uint32_t state, uint32_t value);
    [[nodiscard]] bool SetStageState(uint32_t stage, uint32_t type, uint32_t value);
    [[nodiscard]] bool SetClipPlane(uint32_t index, const float plane[4]);
    [[nodiscard]] bool SetTexture(uint32_t stage, Texture* texture);
    void SetVertexShader(uint32_t handle);
    void SetMaterial(const MaterialRecord& record);

    HResult BeginStateBlock();
    HResult EndStateBlock(uint32_t& token);
    HResult ApplyStateBlock(uint32_t token);
    HResult CaptureStateBlock(uint32_t token);
    HResult DeleteStateBlock(uint32_t token);

private:
    struct StateBlock {
        std::map<uint32_t, uint32_t> renderStates;
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> stageStates;
        std::map<uint32_t, std::array<float, 4>> clipPlanes;
        std::map<uint32_t, Texture*> textures;
        std::optional<uint32_t> vertexShader;
        std::optional<MaterialRecord> material;
    };
    std::map<uint32_t, StateBlock> blocks_;
    uint32_t nextBlock_ = 1;
    StateBlock* recording_ = nullptr;
    StateBlock pending_;
};

}  // namespace platform::device
