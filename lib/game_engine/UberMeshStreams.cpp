/*
 * Packs normals, texture-pair indices and bone weights into 32-bit items and unpacks them again.
 * The items carry no type mark, so a reader must decode them in the order they were added.
 */
#include "game_engine/UberMeshStreams.h"

#include "core/CrashFilter.h"

namespace engine3d {

namespace {

uint32_t PackNormalComponent(float c) {
    // The float unit truncates toward zero.
    const int32_t value = int32_t(c * 512.0f) + 512;
    // 1.0 scales to 1024, one past the ten bits, and is stored as 1023, which decodes to 511 /
    // 512; -1.0 gives 0 and decodes exactly.
    return (value < 0 || value > 1023) ? 1023u : uint32_t(value);
}

}  // namespace

void UberMeshStreams::AddNormal(const Vector3d& normal) {
    items_.push_back(PackNormalComponent(normal.x) << 20 | PackNormalComponent(normal.y) << 10 |
                     PackNormalComponent(normal.z));
}

void UberMeshStreams::AddTexCoord(float u, float v) {
    // The index is taken before the push, so it names the pair about to be added. Equal pairs are
    // not merged.
    items_.push_back(uint32_t(texCoords_.size()));
    texCoords_.push_back({u, v});
}

void UberMeshStreams::AddBoneWeights(uint8_t bone0, uint8_t bone1, float weight) {
    // A weight of 0.5 becomes 8192 in the upper half.
    const int32_t scaled = int32_t(weight * kWeightScale);
    items_.push_back(uint32_t(scaled) << 16 | uint32_t(bone0) << 8 | bone1);
}

Vector3d UberMeshStreams::DecodeNormal(uint32_t item) {
    const int32_t n = int32_t(item);
    return {float((n >> 20) - 512) / 512.0f, float(((n >> 10) & 1023) - 512) / 512.0f,
            float((n & 1023) - 512) / 512.0f};
}

void UberMeshStreams::DecodeBoneWeights(uint32_t item, uint8_t& bone0, uint8_t& bone1,
                                        float& weight) {
    bone0 = uint8_t(item >> 8);
    bone1 = uint8_t(item);
    // The signed shift brings back the sign of a negative weight.
    weight = float(int32_t(item) >> 16) / kWeightScale;
}

TexCoord UberMeshStreams::ReadTexCoord(uint32_t index) const {
    if (index >= texCoords_.size()) {
        RaiseFatalError("REF109100");
    }
    return texCoords_[index];
}

bool UberMeshStreams::HoldsRange(int32_t positionStart, int32_t itemStart, int32_t count,
                                 int itemsPerVertex) const {
    if (positionStart < 0 || itemStart < 0 || count < 0) {
        return false;
    }
    // Widening to 64 bits keeps the product and sums from wrapping; negative inputs have to be
    // refused before these casts.
    const uint64_t items = uint64_t(count) * uint64_t(itemsPerVertex);
    return uint64_t(positionStart) + uint64_t(count) <= positions_.size() &&
           uint64_t(itemStart) + items <= items_.size();
}

}  // namespace engine3d
