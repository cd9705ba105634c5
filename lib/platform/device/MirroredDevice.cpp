/*
 * Turns the device's set and get calls into writes to and reads from one state mirror, translating
 * the mirror's yes or no into kOk or kInvalidCall. Setters either delegate to the mirror or write
 * its fields directly, and the direct writes to viewport and lights must also raise a serial, the
 * mark of a change. Nothing here draws, and the state setters do not ask whether a scene is open.
 */
#include "platform/device/MirroredDevice.h"

#include <algorithm>

namespace platform::device {

HResult MirroredDevice::GetDisplayMode(DisplayMode& out) const {
    out = display_;
    return result::kOk;
}

HResult MirroredDevice::SetRenderTarget(std::shared_ptr<Surface> colour,
                                        std::shared_ptr<Surface> depth) {
    if (colour != nullptr) {
        target_ = std::move(colour);
    }
    // Unlike colour, depth is replaced without a test. A caller changing only the colour target
    // has to pass the current depth surface again or lose it.
    depth_ = std::move(depth);
    return result::kOk;
}

HResult MirroredDevice::BeginScene() {
    if (inScene_) {
        return result::kInvalidCall;
    }
    inScene_ = true;
    return result::kOk;
}

HResult MirroredDevice::EndScene() {
    if (!inScene_) {
        return result::kInvalidCall;
    }
    inScene_ = false;
    return result::kOk;
}

HResult MirroredDevice::SetTransform(uint32_t state, const DeviceMatrix& matrix) {
    state_.SetTransform(state, matrix);
    return result::kOk;
}

HResult MirroredDevice::GetTransform(uint32_t state, DeviceMatrix& out) const {
    out = state_.Transform(state);
    return result::kOk;
}

HResult MirroredDevice::SetClipPlane(uint32_t index, const float plane[4]) {
    return state_.SetClipPlane(index, plane) ? result::kOk : result::kInvalidCall;
}

HResult MirroredDevice::GetClipPlane(uint32_t index, float out[4]) const {
    // Checked before the copy, so on failure the caller's four floats stay untouched.
    if (index >= kMaxClipPlanes) {
        return result::kInvalidCall;
    }
    std::copy(state_.clipPlanes[index].begin(), state_.clipPlanes[index].end(), out);
    return result::kOk;
}

HResult MirroredDevice::SetViewport(const Viewport& viewport) {
    state_.viewport = viewport;
    // Raised on each call, even when the same viewport is set again. The field is written
    // directly, so without this line the serial would not show the change.
    ++state_.transformSerial;
    return result::kOk;
}

HResult MirroredDevice::GetViewport(Viewport& out) const {
    out = state_.viewport;
    return result::kOk;
}

HResult MirroredDevice::SetMaterial(const MaterialRecord& material) {
    state_.SetMaterial(material);
    return result::kOk;
}

HResult MirroredDevice::SetLight(uint32_t index, const Light& light) {
    state_.lights[index] = light;
    ++state_.lightSerial;
    return result::kOk;
}

HResult MirroredDevice::LightEnable(uint32_t index, bool enable) {
    // Shares its serial with SetLight, so switching a light and editing one look the same to a
    // reader of the serial.
    state_.lightEnabled[index] = enable;
    ++state_.lightSerial;
    return result::kOk;
}

HResult MirroredDevice::SetRenderState(uint32_t state, uint32_t value) {
    return state_.SetRenderState(state, value) ? result::kOk : result::kInvalidCall;
}

HResult MirroredDevice::GetRenderState(uint32_t state, uint32_t& out) const {
    if (state >= rs::kCount) {
        return result::kInvalidCall;
    }
    out = state_.renderStates[state];
    return result::kOk;
}

HResult MirroredDevice::SetTexture(uint32_t stage, Texture* texture) {
    return state_.SetTexture(stage, texture) ? result::kOk : result::kInvalidCall;
}

HResult MirroredDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) {
    return state_.SetStageState(stage, type, value) ? result::kOk : result::kInvalidCall;
}

HResult MirroredDevice::GetTextureStageState(uint32_t stage, uint32_t type, uint32_t& out) const {
    // Both indices are tested before the lookup; stage 7 with type 28 is the last pair accepted.
    if (stage >= tss::kStages || type >= tss::kCount) {
        return result::kInvalidCall;
    }
    out = state_.stages[stage][type];
    return result::kOk;
}

HResult MirroredDevice::SetVertexShader(uint32_t handle) {
    state_.SetVertexShader(handle);
    return result::kOk;
}

HResult MirroredDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    if (stream >= state_.streams.size()) {
        return result::kInvalidCall;
    }
    // Buffer and stride are replaced together, and a null buffer is accepted. Neither this nor
    // SetIndices raises a serial.
    state_.streams[stream] = {buffer, stride};
    return result::kOk;
}

HResult MirroredDevice::SetIndices(IndexBuffer* buffer, uint32_t baseVertex) {
    state_.indices = buffer;
    state_.baseVertex = baseVertex;
    return result::kOk;
}

}  // namespace platform::device
