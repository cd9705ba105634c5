#pragma once
#include <cstdint>
#include <vector>

namespace engine3d {

class EffectClock;

// Perlin's gradient noise over 256 lattice points per axis, in one, two or
// three dimensions. The tables are filled from the runtime generator seeded
// with the wall clock, so two runs flicker differently.
class PerlinNoise {
public:
    static constexpr int kLattice = 256;
    static constexpr int kEntries = 2 * kLattice + 2;

    // The clock's generator fills the tables, its wall clock seeds them.
    explicit PerlinNoise(const EffectClock& clock) : clock_(clock) {}

    // Frees the old table, makes and fills the table of the kind (1 to 3;
    // anything else leaves none); nothing when the kind is unchanged.
    void SetKind(int kind);
    // Seeds and fills the tables of the current kind again.
    void Fill();
    // About -1 .. 1; 0 unless the kind is 2, and 0 at every lattice point.
    float Noise2(float x, float y) const;
    int GetKind() const { return kind_; }

private:
    const EffectClock& clock_;
    int kind_ = 0;
    int32_t p_[kEntries] = {};
    std::vector<float> gradients_;  // kEntries x kind floats
};

}  // namespace engine3d
