/*
 * Estimates square roots by halving a float's bit pattern, either with one fixed offset or with an
 * offset looked up per bucket. The two normalize methods divide by these estimates, so their
 * results are only roughly of unit length.
 */
#include "core/math/ApproxSqrt.h"

#include <array>
#include <bit>
#include <cmath>

#include "core/FileLocal.h"

namespace engine3d {

namespace {

std::array<uint32_t, 32> MakeTable() {
    std::array<uint32_t, 32> t{};
    for (uint32_t i = 0; i < 32; ++i) {
        // Entries below 16 cover [2, 4) (exponent 128), the rest [1, 2).
        const uint32_t exponent = i < 16 ? 128 : 127;
        const uint32_t vbits = (exponent << 23) | ((i & 15) << 19);
        const float v = std::bit_cast<float>(vbits);
        const float root = static_cast<float>(std::sqrt(static_cast<double>(v)));
        // Stores what must be added to half the input's bits to reach the true root's bits.
        // Raising the input's exponent by 2 raises the halved one by 1, so the same 32 entries
        // serve other exponents too.
        t[i] = std::bit_cast<uint32_t>(root) - (vbits >> 1);
    }
    return t;
}

const std::array<uint32_t, 32>& ApproxSqrtTable() {
    static const std::array<uint32_t, 32> table = MakeTable();
    return table;
}

}  // namespace

float ApproxSqrt(float squared) {
    const int32_t bits = std::bit_cast<int32_t>(squared);
    // For 4.0, 0x40800000 halves to 0x20400000 and the sum is 0x40000000, exactly 2.0. For 2.0 the
    // result is 1.5 instead of about 1.414.
    return std::bit_cast<float>((bits >> 1) + 0x1fc00000);
}

float RefinedSqrt(float squared) {
    const int32_t bits = std::bit_cast<int32_t>(squared);
    return std::bit_cast<float>(static_cast<int32_t>(
        (bits >> 1) + ApproxSqrtTable()[static_cast<uint32_t>(bits >> 19) & 31]));
}

namespace {
namespace FILE_LOCAL {

float DivideOrOnes(Vector3d& v, float length) {
    if (length > 0.0f) {
        v /= length;
    } else {
        v = {1, 1, 1};
    }
    return length;
}

}  // namespace FILE_LOCAL
}  // namespace

uint32_t RefinedSqrtTable(int index) {
    return ApproxSqrtTable()[static_cast<size_t>(index) & 31];
}

}  // namespace engine3d

float Vector3d::FastNormalize() {
    return engine3d::FILE_LOCAL::DivideOrOnes(*this, engine3d::RefinedLength(*this));
}

float Vector3d::RoughNormalize() {
    return engine3d::FILE_LOCAL::DivideOrOnes(*this, engine3d::ApproxLength(*this));
}
