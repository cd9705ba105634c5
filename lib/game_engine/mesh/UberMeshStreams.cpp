#include "game_engine/mesh/UberMeshStreams.h"

#include <cstdint>

#include "core/diagnostics/CrashFilter.h"
#include "game_engine/render/VertexKinds.h"

namespace engine3d {

namespace {

// The float unit's conversion: truncation toward zero, and for a value no
// 32-bit integer holds (NaN, infinities, huge numbers: a mesh file's bytes
// may be anything) its "integer indefinite", the lowest integer.  Written
// out, since the language leaves such a conversion undefined.
int32_t TruncateLikeTheFloatUnit(float value) {
    constexpr float kLimit = 2147483648.0f;  // 2^31
    if (!(value > -kLimit && value < kLimit)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint32_t PackNormalComponent(float c) {
    const int64_t value = int64_t(TruncateLikeTheFloatUnit(c * 512.0f)) + 512;
    return (value < 0 || value > 1023) ? 1023u : uint32_t(value);
}

}  // namespace

void UberMeshStreams::AddNormal(const Vector3d& normal) {
    items_.push_back(PackNormalComponent(normal.x) << 20 | PackNormalComponent(normal.y) << 10 |
                     PackNormalComponent(normal.z));
}

void UberMeshStreams::AddTexCoord(float u, float v) {
    items_.push_back(uint32_t(texCoords_.size()));
    texCoords_.push_back({u, v});
}

void UberMeshStreams::AddBoneWeights(uint8_t bone0, uint8_t bone1, float weight) {
    // An unrepresentable weight packs as the indefinite integer's low half: 0.
    const int32_t scaled = TruncateLikeTheFloatUnit(weight * kWeightScale);
    items_.push_back(uint32_t(scaled) << 16 | uint32_t(bone0) << 8 | bone1);
}

Vector3d UberMeshStreams::DecodeNormal(uint32_t item) {
    // Three 10-bit fields; the two top bits belong to none of them.
    const auto field = [item](int shift) { return float(int32_t((item >> shift) & 1023) - 512); };
    return {field(20) / 512.0f, field(10) / 512.0f, field(0) / 512.0f};
}

void UberMeshStreams::DecodeBoneWeights(uint32_t item, uint8_t& bone0, uint8_t& bone1,
                                        float& weight) {
    bone0 = uint8_t(item >> 8);
    bone1 = uint8_t(item);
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
    const int64_t items = int64_t(count) * int64_t(itemsPerVertex);
    int64_t positionLow = 0;
    int64_t positionHigh = indexed_ ? int64_t(indexCount_) : int64_t(positions_.size());
    int64_t itemLow = 0;
    int64_t itemHigh = int64_t(items_.size());
    if (limited_) {
        positionLow = positionLimit_[0], positionHigh = positionLimit_[1];
        itemLow = itemLimit_[0], itemHigh = itemLimit_[1];
    }
    const bool positionsFit =
        positionStart >= positionLow && int64_t(positionStart) + count <= positionHigh;
    // A kind without items takes none, wherever the item cursor stands.
    const bool itemsFit =
        items == 0 || (itemStart >= itemLow && int64_t(itemStart) + items <= itemHigh &&
                       uint64_t(itemStart) + uint64_t(items) <= items_.size());
    return positionsFit && itemsFit;
}

bool UberMeshStreams::TexCoordsInTable(int32_t itemStart, int32_t count, int format) const {
    // Which of a vertex's records are texture-coordinate indices.
    int first = 1, last = 1;
    switch (format) {
        case 3:
            first = last = 0;
            break;
        case 5:
        case 6:
            last = 2;
            break;
        case 1:
        case 2:
        case 14:
            break;
        default:
            return true;
    }
    const int per = ItemsPerVertex(format);
    for (int64_t v = 0; v < count; ++v) {
        for (int k = first; k <= last; ++k) {
            const size_t at = size_t(itemStart + v * per + k);
            if (at >= items_.size() || items_[at] >= texCoords_.size()) {
                return false;
            }
        }
    }
    return true;
}

void UberMeshStreams::PackIndex(std::vector<uint32_t>& words, uint32_t at, uint32_t index) {
    const uint64_t bit = uint64_t(at) * 20;
    const size_t word = size_t(bit / 32);
    const unsigned offset = unsigned(bit % 32);
    // The 20 bits sit at the top of a 64-bit window over two words.
    const uint64_t shifted = uint64_t(index & 0xFFFFF) << (44 - offset);
    words[word] |= uint32_t(shifted >> 32);
    if (word + 1 < words.size()) {
        words[word + 1] |= uint32_t(shifted);
    }
}

uint32_t UberMeshStreams::UnpackIndex(const std::vector<uint32_t>& words, uint32_t at) {
    const uint64_t bit = uint64_t(at) * 20;
    const size_t word = size_t(bit / 32);
    if (word >= words.size()) {
        return 0xFFFFFFFFu;
    }
    const unsigned offset = unsigned(bit % 32);
    uint64_t window = uint64_t(words[word]) << 32;
    if (word + 1 < words.size()) {
        window |= words[word + 1];
    }
    return uint32_t(window >> (44 - offset)) & 0xFFFFF;
}

}  // namespace engine3d
