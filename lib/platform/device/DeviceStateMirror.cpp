/*
 * Keeps the device state in plain arrays and maps, so getters can answer without a driver. While
 * recording_ is set, the setters that support blocks write to the pending block; otherwise they
 * write the live state, and most move a serial. A block runs from BeginStateBlock to
 * EndStateBlock, which files it under a token for applying, capturing or deleting. Blocks are
 * sparse: they hold just the entries set during recording, and applying or capturing touches no
 * others.
 */
#include "platform/device/DeviceStateMirror.h"

#include <algorithm>
#include <bit>

namespace platform::device {

// The header zero-initialises both state arrays, so a state not named here starts at 0.
DeviceStateMirror::DeviceStateMirror(const Viewport& vp) : viewport(vp) {
    // Direct3D's documented initial states; both backends start from these.
    renderStates[rs::kZEnable] = 1;
    renderStates[rs::kFillMode] = 3;
    renderStates[rs::kShadeMode] = 2;
    renderStates[rs::kZWriteEnable] = 1;
    renderStates[rs::kLastPixel] = 1;
    renderStates[rs::kSrcBlend] = 2;
    renderStates[rs::kDestBlend] = 1;
    renderStates[rs::kCullMode] = 3;
    renderStates[rs::kZFunc] = 4;
    renderStates[rs::kAlphaFunc] = 8;
    renderStates[rs::kFogDensity] = 0x3F800000;  // 1.0f
    renderStates[rs::kStencilFail] = 1;
    renderStates[rs::kStencilZFail] = 1;
    renderStates[rs::kStencilPass] = 1;
    renderStates[rs::kStencilFunc] = 8;
    renderStates[rs::kStencilMask] = 0xFFFFFFFF;
    renderStates[rs::kStencilWriteMask] = 0xFFFFFFFF;
    renderStates[rs::kClipping] = 1;
    renderStates[rs::kLighting] = 1;
    renderStates[rs::kColorVertex] = 1;
    renderStates[rs::kLocalViewer] = 1;
    renderStates[rs::kDiffuseMaterialSource] = 1;   // colour 1
    renderStates[rs::kSpecularMaterialSource] = 2;  // colour 2
    renderStates[rs::kPointSize] = 0x3F800000;      // 1.0f
    renderStates[rs::kPointScaleA] = 0x3F800000;    // 1.0f
    // Float states are kept as their IEEE bits: here the exponent field is 133 and the fraction 0,
    // giving 2^(133-127) = 64.
    renderStates[rs::kPointSizeMax] = 0x42800000;   // 64.0f
    renderStates[rs::kMultisampleAntialias] = 1;
    renderStates[rs::kColorWriteEnable] = 0xF;
    renderStates[rs::kBlendOp] = 1;
    renderStates[rs::kTextureFactor] = 0xFFFFFFFF;
    renderStates[rs::kFogEnd] = 0x3F800000;  // 1.0f
    for (uint32_t i = 0; i < tss::kStages; ++i) {
        auto& stage = stages[i];
        // Stage 0 modulates its texture with the diffuse colour; the others are off.
        stage[tss::kColorOp] = i == 0 ? 4 : 1;
        stage[tss::kAlphaOp] = i == 0 ? 2 : 1;
        stage[tss::kColorArg1] = stage[tss::kAlphaArg1] = 2;  // texture
        stage[tss::kColorArg2] = stage[tss::kAlphaArg2] = 1;  // current
        stage[tss::kColorArg0] = stage[tss::kAlphaArg0] = stage[tss::kResultArg] = 1;
        // Each stage starts on the coordinate set of its own number.
        stage[tss::kTexCoordIndex] = i;
        stage[tss::kAddressU] = stage[tss::kAddressV] = stage[tss::kAddressW] = 1;  // wrap
        stage[tss::kMagFilter] = 1;
        stage[tss::kMinFilter] = 1;
        stage[tss::kMaxAnisotropy] = 1;
    }
    DeviceMatrix identity;
    for (int i = 0; i < 4; ++i) {
        // Only the diagonal is written, so this relies on a new DeviceMatrix being all zero.
        identity.m[i][i] = 1;
    }
    transforms[ts::kView] = identity;
    transforms[ts::kProjection] = identity;
    transforms[ts::kWorld] = identity;
    for (uint32_t i = 0; i < 256; ++i) {
        // 257 spreads 8 bits evenly over 16: 0 stays 0, 128 becomes 32896 and 255 becomes 65535,
        // the largest value that fits.
        gamma.red[i] = gamma.green[i] = gamma.blue[i] = static_cast<uint16_t>(i * 257);
    }
}

// Looks up without inserting, so a transform never set reads as the shared default matrix. The
// reference points into the map and shows later changes to the same state.
const DeviceMatrix& DeviceStateMirror::Transform(uint32_t state) const {
    static const DeviceMatrix kZero;
    auto it = transforms.find(state);
    return it == transforms.end() ? kZero : it->second;
}

bool DeviceStateMirror::IsLightEnabled(uint32_t index) const {
    auto it = lightEnabled.find(index);
    return it != lightEnabled.end() && it->second;
}

float DeviceStateMirror::RenderStateFloat(uint32_t state) const {
    // Reinterprets the bits instead of converting the number: 0x3F800000 reads as 1.0, not
    // 1065353216. at() throws on an index out of range.
    return std::bit_cast<float>(renderStates.at(state));
}

float DeviceStateMirror::StageStateFloat(uint32_t stage, uint32_t type) const {
    return std::bit_cast<float>(stages.at(stage).at(type));
}

// Writes the live transform even while a block records, since StateBlock has no place for
// matrices.
void DeviceStateMirror::SetTransform(uint32_t state, const DeviceMatrix& matrix) {
    transforms[state] = matrix;
    ++transformSerial;
    if (state == ts::kView) {
        ++lightSerial;  // lights are lit in eye space
    }
}

bool DeviceStateMirror::SetRenderState(uint32_t state, uint32_t value) {
    // Checked before the recording branch, so no bad index enters a block; ApplyStateBlock relies
    // on this when it indexes the arrays unchecked.
    if (state >= rs::kCount) {
        return false;
    }
    if (recording_ != nullptr) {
        recording_->renderStates[state] = value;
    } else {
        renderStates[state] = value;
        ++stateSerial;
    }
    return true;
}

bool DeviceStateMirror::SetClipPlane(uint32_t index, const float plane[4]) {
    if (index >= clipPlanes.size()) {
        return false;
    }
    // The four floats are copied, so the caller's array need not outlive the call.
    std::array<float, 4> value;
    std::copy(plane, plane + 4, value.begin());
    if (recording_ != nullptr) {
        recording_->clipPlanes[index] = value;
    } else {
        clipPlanes[index] = value;
        ++transformSerial;
    }
    return true;
}

bool DeviceStateMirror::SetStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage >= tss::kStages || type >= tss::kCount) {
        return false;
    }
    if (recording_ != nullptr) {
        recording_->stageStates[{stage, type}] = value;
    } else {
        stages[stage][type] = value;
        ++stateSerial;
    }
    return true;
}

// Stores the bare pointer without owning it, in the live state or in the block. Null is accepted
// and leaves the stage without a texture.
bool DeviceStateMirror::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= tss::kStages) {
        return false;
    }
    if (recording_ != nullptr) {
        recording_->textures[stage] = texture;
    } else {
        textures[stage] = texture;
        ++textureSerial;
    }
    return true;
}

void DeviceStateMirror::SetVertexShader(uint32_t handle) {
    if (recording_ != nullptr) {
        recording_->vertexShader = handle;
    } else {
        // No serial moves here, so a backend can't learn of a new handle from the counters.
        vertexShader = handle;
    }
}

void DeviceStateMirror::SetMaterial(const MaterialRecord& record) {
    if (recording_ != nullptr) {
        recording_->material = record;
    } else {
        material = record;
        ++lightSerial;
    }
}

HResult DeviceStateMirror::BeginStateBlock() {
    // Blocks don't nest: a second begin is refused and the running recording goes on undisturbed.
    if (recording_ != nullptr) {
        return result::kInvalidCall;
    }
    // EndStateBlock moved the previous contents out, which leaves the members in an unspecified
    // state, so they are reset before reuse.
    pending_ = {};
    recording_ = &pending_;
    return result::kOk;
}

HResult DeviceStateMirror::EndStateBlock(uint32_t& token) {
    if (recording_ == nullptr) {
        return result::kInvalidCall;
    }
    recording_ = nullptr;
    // Tokens count up from 1, and deleting a block does not free its number for the next one.
    token = nextBlock_++;
    blocks_[token] = std::move(pending_);
    return result::kOk;
}

HResult DeviceStateMirror::ApplyStateBlock(uint32_t token) {
    auto it = blocks_.find(token);
    if (it == blocks_.end()) {
        return result::kInvalidCall;
    }
    // Writes the live arrays directly, not through the setters, so the values land there even
    // while another block records.
    for (const auto& [state, value] : it->second.renderStates) {
        renderStates[state] = value;
    }
    for (const auto& [key, value] : it->second.stageStates) {
        stages[key.first][key.second] = value;
    }
    for (const auto& [index, plane] : it->second.clipPlanes) {
        clipPlanes[index] = plane;
    }
    for (const auto& [stage, texture] : it->second.textures) {
        textures[stage] = texture;
    }
    // An empty optional means the shader was not recorded, which differs from a recorded handle of
    // 0.
    if (it->second.vertexShader) {
        vertexShader = *it->second.vertexShader;
    }
    if (it->second.material) {
        material = *it->second.material;
    }
    // All four move whatever the block held: a block with one texture also makes uniforms go out
    // again, but no change is missed.
    ++transformSerial;
    ++lightSerial;
    ++stateSerial;
    ++textureSerial;
    return result::kOk;
}

// Refreshes the values of the recorded entries from the live state and adds none. If a block
// recorded lighting as 1 and it is now 0, a later apply sets 0. The live state is unchanged, so no
// serial moves.
HResult DeviceStateMirror::CaptureStateBlock(uint32_t token) {
    auto it = blocks_.find(token);
    if (it == blocks_.end()) {
        return result::kInvalidCall;
    }
    for (auto& [state, value] : it->second.renderStates) {
        value = renderStates[state];
    }
    for (auto& [key, value] : it->second.stageStates) {
        value = stages[key.first][key.second];
    }
    for (auto& [index, plane] : it->second.clipPlanes) {
        plane = clipPlanes[index];
    }
    for (auto& [stage, texture] : it->second.textures) {
        texture = textures[stage];
    }
    if (it->second.vertexShader) {
        it->second.vertexShader = vertexShader;
    }
    if (it->second.material) {
        it->second.material = material;
    }
    return result::kOk;
}

HResult DeviceStateMirror::DeleteStateBlock(uint32_t token) {
    // erase returns the number of entries removed, so an unknown or already deleted token fails.
    // Textures named by the block are not freed.
    return blocks_.erase(token) != 0 ? result::kOk : result::kInvalidCall;
}

}  // namespace platform::device
