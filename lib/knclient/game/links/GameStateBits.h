#pragma once
#include <bitset>
#include <cstddef>

// The session's 34 state bits.  Indices come from our own code only; one
// above 33 is a programming error and std::bitset reports it as
// std::out_of_range.
class GameStateBits {
public:
    static constexpr size_t kCount = 34;

    bool Test(size_t bit) const { return mBits.test(bit); }
    void Set(size_t bit, bool on = true) { mBits.set(bit, on); }
    void Clear(size_t bit) { mBits.set(bit, false); }

private:
    std::bitset<kCount> mBits;
};
