#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

// A fixed set of numbered state bits of a client class (the avatar's 86, the
// vehicle's 35 and 40, the frame's 64, the weapon's 22).  An index past the
// width is a programming fault and raises the range error "bitset"; values
// that come from outside are range-checked by their readers before they get
// here (InRange).
template <size_t N>
class StateBits {
public:
    static constexpr size_t kWidth = N;

    [[nodiscard]] static constexpr bool InRange(uint32_t bit) { return bit < N; }

    [[nodiscard]] bool Test(uint32_t bit) const {
        Check(bit);
        return (mWords[bit / 32] >> (bit % 32) & 1u) != 0;
    }
    void Set(uint32_t bit, bool on = true) {
        Check(bit);
        const uint32_t mask = 1u << (bit % 32);
        mWords[bit / 32] = on ? (mWords[bit / 32] | mask) : (mWords[bit / 32] & ~mask);
    }
    void Clear(uint32_t bit) { Set(bit, false); }
    void ClearAll() { mWords.fill(0); }
    [[nodiscard]] size_t Count() const {
        size_t count = 0;
        for (uint32_t word : mWords) {
            count += static_cast<size_t>(__builtin_popcount(word));
        }
        return count;
    }
    // The 32-bit word holding bits 32 x index .. 32 x index + 31.
    [[nodiscard]] uint32_t Word(size_t index) const { return mWords.at(index); }

private:
    static void Check(uint32_t bit) {
        if (bit >= N) {
            throw std::out_of_range("bitset");
        }
    }
    std::array<uint32_t, (N + 31) / 32> mWords{};
};

using AvatarStateBits = StateBits<86>;
using VehicleStateBits = StateBits<35>;
using VehicleExtraStateBits = StateBits<40>;
using FrameStateBits = StateBits<64>;
using WeaponStateBits = StateBits<22>;
