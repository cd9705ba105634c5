#pragma once
// RC5 with 32-bit words over runs of independent 8-byte blocks (each block
// on its own, no chaining), as the enciphered session uses it.  Several
// blocks go through the rounds side by side, so a record costs one call and
// the processor overlaps the blocks' rotate chains.  Same results as the
// library's RC5 block by block.

#include <cryptopp/secblock.h>

#include <cstddef>
#include <cstdint>

class Rc5 {
public:
    static constexpr int kBlockSize = 8;
    static constexpr int kMaxRounds = 32;

    // Key of 0..255 bytes, 1..kMaxRounds rounds.  False for bad arguments.
    bool SetKey(const std::uint8_t* key, size_t keyLength, int rounds);
    bool IsKeyed() const { return m_rounds > 0; }

    // Length a multiple of kBlockSize; in and out may be the same buffer.
    void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, size_t length) const;
    void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, size_t length) const;

private:
    int m_rounds = 0;
    CryptoPP::FixedSizeSecBlock<std::uint32_t, 2 * (kMaxRounds + 1)> m_table;
};
