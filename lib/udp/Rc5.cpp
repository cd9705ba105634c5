/*
 * Implements the RC5 block cipher on 32-bit words and 8-byte blocks. SetKey expands the key into a
 * table of round words, which EncryptBlocks and DecryptBlocks then read without changing, so it
 * has to succeed before either is called. Both work through the input in falling batch sizes: 32
 * and 8 blocks with AVX2 where the processor has it, then 4, then single blocks. Each block is
 * ciphered independently of its neighbours, so the batch size affects speed and not the result,
 * and all paths must produce the same bytes.
 */
#include "udp/Rc5.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace rc5_detail {

// RC5's published constants for 32-bit words; they seed the table in SetKey, and changing either
// makes the output incompatible with other RC5 implementations.
constexpr std::uint32_t kP32 = 0xB7E15163u;
constexpr std::uint32_t kQ32 = 0x9E3779B9u;
// Blocks taken through the rounds together.
constexpr size_t kLanes = 4;

// Assembles the word byte by byte, so the result is little-endian on any host and the pointer
// needs no alignment: bytes 01 02 03 04 give 0x04030201.
inline std::uint32_t Load(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void Store(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// RC5 rotates by the low five bits of a data word. Masking first also keeps the count in 0 to 31,
// so the cast to int cannot turn it negative, which std::rotl would take as a rotation the other
// way.
inline std::uint32_t Rotl(std::uint32_t v, std::uint32_t n) {
    return std::rotl(v, static_cast<int>(n & 31u));
}

inline std::uint32_t Rotr(std::uint32_t v, std::uint32_t n) {
    return std::rotr(v, static_cast<int>(n & 31u));
}

template <size_t N>
void Encrypt(const std::uint32_t* s, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t a[N];
    std::uint32_t b[N];
    // All N blocks are read before the first is written, so in and out may be the same buffer.
    for (size_t k = 0; k < N; ++k) {
        a[k] = Load(in + 8 * k) + s[0];
        b[k] = Load(in + 8 * k + 4) + s[1];
    }
    for (int i = 1; i <= rounds; ++i) {
        const std::uint32_t s0 = s[2 * i];
        const std::uint32_t s1 = s[2 * i + 1];
        for (size_t k = 0; k < N; ++k) {
            // The order matters: b is mixed with the a just computed, not with the old one. The
            // inner loop runs one round over all lanes, which share the round words but rotate by
            // their own counts.
            a[k] = Rotl(a[k] ^ b[k], b[k]) + s0;
            b[k] = Rotl(b[k] ^ a[k], a[k]) + s1;
        }
    }
    for (size_t k = 0; k < N; ++k) {
        Store(out + 8 * k, a[k]);
        Store(out + 8 * k + 4, b[k]);
    }
}

template <size_t N>
void Decrypt(const std::uint32_t* s, int rounds, const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t a[N];
    std::uint32_t b[N];
    for (size_t k = 0; k < N; ++k) {
        a[k] = Load(in + 8 * k);
        b[k] = Load(in + 8 * k + 4);
    }
    for (int i = rounds; i >= 1; --i) {
        const std::uint32_t s0 = s[2 * i];
        const std::uint32_t s1 = s[2 * i + 1];
        for (size_t k = 0; k < N; ++k) {
            // Undoes a round in reverse: b was computed last from the new a, so it is recovered
            // first, and the recovered b then gives back the old a. The rounds count down for the
            // same reason.
            b[k] = Rotr(b[k] - s1, a[k]) ^ a[k];
            a[k] = Rotr(a[k] - s0, b[k]) ^ b[k];
        }
    }
    for (size_t k = 0; k < N; ++k) {
        // The two words added before the first encryption round come off last.
        Store(out + 8 * k, a[k] - s[0]);
        Store(out + 8 * k + 4, b[k] - s[1]);
    }
}

#if defined(__x86_64__)
// Eight blocks at once in 256-bit registers, where the processor has them:
// the rotate counts differ per block, which the variable shifts allow.
__attribute__((target("avx2"))) inline __m256i RotlWide(__m256i v, __m256i n) {
    // AVX2 has no variable rotate, so two shifts are combined. For a count of 0 the opposite shift
    // is by 32, which these instructions define as giving 0, so the value comes through unchanged.
    const __m256i count = _mm256_and_si256(n, _mm256_set1_epi32(31));
    return _mm256_or_si256(_mm256_sllv_epi32(v, count),
                           _mm256_srlv_epi32(v, _mm256_sub_epi32(_mm256_set1_epi32(32), count)));
}

__attribute__((target("avx2"))) inline __m256i RotrWide(__m256i v, __m256i n) {
    const __m256i count = _mm256_and_si256(n, _mm256_set1_epi32(31));
    return _mm256_or_si256(_mm256_srlv_epi32(v, count),
                           _mm256_sllv_epi32(v, _mm256_sub_epi32(_mm256_set1_epi32(32), count)));
}

// Splits eight blocks (a0 b0 a1 b1 ...) into the a words and the b words.
__attribute__((target("avx2"))) inline void LoadWide(const std::uint8_t* in, __m256i* a,
                                                     __m256i* b) {
    // The permutation turns a0 b0 a1 b1 a2 b2 a3 b3 into a0 to a3 followed by b0 to b3. Selector
    // 0x20 then joins the lower halves of both registers into the eight a words, and 0x31 the
    // upper halves into the b words.
    const __m256i pick = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i low =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), pick);
    const __m256i high = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 32)), pick);
    *a = _mm256_permute2x128_si256(low, high, 0x20);
    *b = _mm256_permute2x128_si256(low, high, 0x31);
}

__attribute__((target("avx2"))) inline void StoreWide(std::uint8_t* out, __m256i a, __m256i b) {
    // The inverse of LoadWide: 0x20 pairs a0 to a3 with b0 to b3, and the permutation interleaves
    // them to a0 b0 a1 b1 and so on; 0x31 does the same for blocks 4 to 7.
    const __m256i merge = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(_mm256_permute2x128_si256(a, b, 0x20), merge));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm256_permutevar8x32_epi32(_mm256_permute2x128_si256(a, b, 0x31), merge));
}

// N groups of eight blocks go through the rounds together, so the rotate
// chains of the groups overlap.
template <size_t N>
__attribute__((target("avx2"))) inline void EncryptGroups(const std::uint32_t* s, int rounds,
                                                          const std::uint8_t* in,
                                                          std::uint8_t* out) {
    __m256i a[N];
    __m256i b[N];
    for (size_t g = 0; g < N; ++g) {
        LoadWide(in + 64 * g, &a[g], &b[g]);
        // The intrinsic takes a signed int; the cast keeps the bit pattern, and the addition wraps
        // modulo 2^32 as in the scalar code.
        a[g] = _mm256_add_epi32(a[g], _mm256_set1_epi32(static_cast<int>(s[0])));
        b[g] = _mm256_add_epi32(b[g], _mm256_set1_epi32(static_cast<int>(s[1])));
    }
    for (int i = 1; i <= rounds; ++i) {
        const __m256i s0 = _mm256_set1_epi32(static_cast<int>(s[2 * i]));
        const __m256i s1 = _mm256_set1_epi32(static_cast<int>(s[2 * i + 1]));
        for (size_t g = 0; g < N; ++g) {
            a[g] = _mm256_add_epi32(RotlWide(_mm256_xor_si256(a[g], b[g]), b[g]), s0);
            b[g] = _mm256_add_epi32(RotlWide(_mm256_xor_si256(b[g], a[g]), a[g]), s1);
        }
    }
    for (size_t g = 0; g < N; ++g) {
        StoreWide(out + 64 * g, a[g], b[g]);
    }
}

template <size_t N>
__attribute__((target("avx2"))) inline void DecryptGroups(const std::uint32_t* s, int rounds,
                                                          const std::uint8_t* in,
                                                          std::uint8_t* out) {
    __m256i a[N];
    __m256i b[N];
    for (size_t g = 0; g < N; ++g) {
        LoadWide(in + 64 * g, &a[g], &b[g]);
    }
    for (int i = rounds; i >= 1; --i) {
        const __m256i s0 = _mm256_set1_epi32(static_cast<int>(s[2 * i]));
        const __m256i s1 = _mm256_set1_epi32(static_cast<int>(s[2 * i + 1]));
        for (size_t g = 0; g < N; ++g) {
            // Same order as the scalar Decrypt: b first, then a from the recovered b.
            b[g] = _mm256_xor_si256(RotrWide(_mm256_sub_epi32(b[g], s1), a[g]), a[g]);
            a[g] = _mm256_xor_si256(RotrWide(_mm256_sub_epi32(a[g], s0), b[g]), b[g]);
        }
    }
    for (size_t g = 0; g < N; ++g) {
        a[g] = _mm256_sub_epi32(a[g], _mm256_set1_epi32(static_cast<int>(s[0])));
        b[g] = _mm256_sub_epi32(b[g], _mm256_set1_epi32(static_cast<int>(s[1])));
        StoreWide(out + 64 * g, a[g], b[g]);
    }
}

constexpr size_t kGroups = 4;

__attribute__((target("avx2"))) size_t EncryptWide(const std::uint32_t* s, int rounds,
                                                   const std::uint8_t* in, std::uint8_t* out,
                                                   size_t length) {
    size_t at = 0;
    // Returns how many bytes were done, a multiple of 64, and leaves the rest to the caller. A
    // length of 300 takes one pass of 256 here, and the remaining 44 are too few for the next
    // loop.
    for (; at + kGroups * 64 <= length; at += kGroups * 64) {
        EncryptGroups<kGroups>(s, rounds, in + at, out + at);
    }
    for (; at + 64 <= length; at += 64) {
        EncryptGroups<1>(s, rounds, in + at, out + at);
    }
    return at;
}

__attribute__((target("avx2"))) size_t DecryptWide(const std::uint32_t* s, int rounds,
                                                   const std::uint8_t* in, std::uint8_t* out,
                                                   size_t length) {
    size_t at = 0;
    for (; at + kGroups * 64 <= length; at += kGroups * 64) {
        DecryptGroups<kGroups>(s, rounds, in + at, out + at);
    }
    for (; at + 64 <= length; at += 64) {
        DecryptGroups<1>(s, rounds, in + at, out + at);
    }
    return at;
}

bool HasWide() {
    // The processor is asked once and the answer kept. The wide functions must run only when this
    // is true, since their instructions fault on a processor without AVX2.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#else
size_t EncryptWide(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, size_t) {
    // Zero bytes done makes the portable loops start at the beginning.
    return 0;
}
size_t DecryptWide(const std::uint32_t*, int, const std::uint8_t*, std::uint8_t*, size_t) {
    return 0;
}
bool HasWide() {
    return false;
}
#endif

}  // namespace rc5_detail

bool Rc5::SetKey(const std::uint8_t* key, size_t keyLength, int rounds) {
    namespace d = rc5_detail;
    // A rejected call returns before any member is written, so an earlier key stays in force. The
    // limit of 255 bytes means at most 64 key words, exactly the size of l.
    if (rounds < 1 || rounds > kMaxRounds || keyLength > 255 || (key == nullptr && keyLength)) {
        return false;
    }
    // An empty key still counts as one zero word, which keeps the modulo by words below valid.
    const size_t words = std::max<size_t>(1, (keyLength + 3) / 4);
    CryptoPP::FixedSizeSecBlock<std::uint32_t, 64> l;
    std::memset(l.data(), 0, l.SizeInBytes());
    // Going from the last byte down packs the key little-endian, with a short last word
    // zero-filled at the top: the key 01 02 03 04 05 gives 0x04030201 and 0x00000005.
    for (size_t i = keyLength; i-- > 0;) {
        l[i / 4] = (l[i / 4] << 8) + key[i];
    }
    // Two words for the start and two for each round: 12 rounds need 26.
    const size_t tableWords = 2 * (static_cast<size_t>(rounds) + 1);
    m_table[0] = d::kP32;
    for (size_t i = 1; i < tableWords; ++i) {
        m_table[i] = m_table[i - 1] + d::kQ32;
    }
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    size_t i = 0;
    size_t j = 0;
    // Three passes over the longer of the two arrays, while the shorter wraps around more often.
    // With 12 rounds and a 16-byte key that is 3 * 26 = 78 steps over 26 table words and 4 key
    // words.
    for (size_t step = 0; step < 3 * std::max(tableWords, words); ++step) {
        a = m_table[i] = d::Rotl(m_table[i] + a + b, 3);
        b = l[j] = d::Rotl(l[j] + a + b, a + b);
        i = (i + 1) % tableWords;
        j = (j + 1) % words;
    }
    m_rounds = rounds;
    return true;
}

void Rc5::EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, size_t length) const {
    namespace d = rc5_detail;
    // For 300 bytes with AVX2 the wide path does 256, the four-block loop 32 and the last loop 8.
    // The 4 bytes left over are not a whole block and are not written to out, so the caller has to
    // deal with such a tail.
    size_t at = d::HasWide() ? d::EncryptWide(m_table, m_rounds, in, out, length) : 0;
    for (; at + d::kLanes * kBlockSize <= length; at += d::kLanes * kBlockSize) {
        d::Encrypt<d::kLanes>(m_table, m_rounds, in + at, out + at);
    }
    for (; at + kBlockSize <= length; at += kBlockSize) {
        d::Encrypt<1>(m_table, m_rounds, in + at, out + at);
    }
}

void Rc5::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, size_t length) const {
    namespace d = rc5_detail;
    // Splits the length as EncryptBlocks does; a tail shorter than a block is likewise left out.
    size_t at = d::HasWide() ? d::DecryptWide(m_table, m_rounds, in, out, length) : 0;
    for (; at + d::kLanes * kBlockSize <= length; at += d::kLanes * kBlockSize) {
        d::Decrypt<d::kLanes>(m_table, m_rounds, in + at, out + at);
    }
    for (; at + kBlockSize <= length; at += kBlockSize) {
        d::Decrypt<1>(m_table, m_rounds, in + at, out + at);
    }
}
