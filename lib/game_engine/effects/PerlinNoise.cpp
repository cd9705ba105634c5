/*
 * Fills and samples the tables of a lattice gradient noise. SetKind sizes the gradient table and
 * calls Fill, which seeds the clock's generator, draws the gradients, shuffles the permutation and
 * repeats the start of both tables behind their first 256 entries. Noise2 only reads the tables,
 * so the same point gives the same value until the next fill.
 */
#include "game_engine/effects/PerlinNoise.h"

#include <cmath>
#include <utility>

#include "core/math/CRandom.h"
#include "game_engine/effects/EffectClock.h"

namespace engine3d {

void PerlinNoise::SetKind(int kind) {
    if (kind == kind_) {
        return;
    }
    gradients_.clear();
    kind_ = kind >= 1 && kind <= 3 ? kind : 0;
    if (kind_ != 0) {
        gradients_.assign(size_t(kEntries * kind_), 0.0f);
        Fill();
    }
}

void PerlinNoise::Fill() {
    if (kind_ == 0) {
        return;
    }
    // The runtime's seed: the time of day plus one draw of the generator.
    CRandom& random = clock_.Random();
    random.Seed(uint32_t(clock_.SystemSeconds()) + uint32_t(random.Next()));
    const auto n = size_t(kind_);
    for (int i = 0; i < kLattice; ++i) {
        p_[i] = i;
        float* g = &gradients_[size_t(i) * n];
        for (size_t c = 0; c < n; ++c) {
            // A remainder of 0 gives -1, 256 gives 0 and 511 gives 255/256.
            g[c] = float((random.Next() % 512) - 256) / 256.0f;
        }
        if (kind_ >= 2) {
            float squared = 0;
            for (size_t c = 0; c < n; ++c) {
                squared += g[c] * g[c];
            }
            const float length = std::sqrt(squared);
            // A zero draw stays zero rather than dividing by it.
            if (length > 0) {
                for (size_t c = 0; c < n; ++c) {
                    g[c] /= length;
                }
            }
        }
    }
    // Swapping keeps every index from 0 to 255 in the table exactly once.
    for (int i = 0; i < kLattice; ++i) {
        std::swap(p_[i], p_[random.Next() & (kLattice - 1)]);
    }
    // Noise2 adds a coordinate to a permuted index, at most 255 + 255 = 510, so the copies spare
    // it a second mask.
    for (int i = 0; i < kLattice + 2; ++i) {
        p_[kLattice + i] = p_[i];
        for (size_t c = 0; c < n; ++c) {
            gradients_[size_t(kLattice + i) * n + c] = gradients_[size_t(i) * n + c];
        }
    }
}

float PerlinNoise::Noise2(float x, float y) const {
    if (kind_ != 2) {
        return 0.0f;
    }
    // int() truncates, as the floating-point unit's conversion did.
    const float tx = x + 4096.0f, ty = y + 4096.0f;
    // The offset keeps inputs above -4096 positive, where truncation equals floor: x = -0.25 gives
    // 4095.75, so cell 255, fraction 0.75, and the next cell wraps to 0.
    const int bx0 = int(tx) & (kLattice - 1), bx1 = (bx0 + 1) & (kLattice - 1);
    const int by0 = int(ty) & (kLattice - 1), by1 = (by0 + 1) & (kLattice - 1);
    const float rx0 = tx - float(int(tx)), rx1 = rx0 - 1.0f;
    const float ry0 = ty - float(int(ty)), ry1 = ry0 - 1.0f;
    const int i = p_[bx0], j = p_[bx1];
    const float* g = gradients_.data();
    auto dot = [g](int index, float rx, float ry) {
        return g[2 * index] * rx + g[2 * index + 1] * ry;
    };
    // The weight has zero slope at 0 and 1, so neighbouring cells join smoothly; 0.25 becomes
    // 0.15625.
    const float sx = rx0 * rx0 * (3.0f - 2.0f * rx0);
    const float sy = ry0 * ry0 * (3.0f - 2.0f * ry0);
    const float u0 = dot(p_[i + by0], rx0, ry0), v0 = dot(p_[j + by0], rx1, ry0);
    const float a = u0 + sx * (v0 - u0);
    const float u1 = dot(p_[i + by1], rx0, ry1), v1 = dot(p_[j + by1], rx1, ry1);
    const float b = u1 + sx * (v1 - u1);
    return a + sy * (b - a);
}

}  // namespace engine3d
