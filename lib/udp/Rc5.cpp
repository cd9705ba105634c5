#include "udp/Rc5.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rc5_detail {

constexpr std::uint32_t kP32 = 0xB7E15163u;
constexpr std::uint32_t kQ32 = 0x9E3779B9u;
// Blocks taken through the rounds together.
constexpr size_t kLanes = 4;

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
    for (size_t k = 0; k < N; ++k) {
        a[k] = Load(in + 8 * k) + s[0];
        b[k] = Load(in + 8 * k + 4) + s[1];
    }
    for (int i = 1; i <= rounds; ++i) {
        const std::uint32_t s0 = s[2 * i];
        const std::uint32_t s1 = s[2 * i + 1];
        for (size_t k = 0; k < N; ++k) {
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
            b[k] = Rotr(b[k] - s1, a[k]) ^ a[k];
            a[k] = Rotr(a[k] - s0, b[k]) ^ b[k];
        }
    }
    for (size_t k = 0; k < N; ++k) {
        Store(out + 8 * k, a[k] - s[0]);
        Store(out + 8 * k + 4, b[k] - s[1]);
    }
}

}  // namespace rc5_detail

bool Rc5::SetKey(const std::uint8_t* key, size_t keyLength, int rounds) {
    namespace d = rc5_detail;
    if (rounds < 1 || rounds > kMaxRounds || keyLength > 255 || (key == nullptr && keyLength)) {
        return false;
    }
    const size_t words = std::max<size_t>(1, (keyLength + 3) / 4);
    CryptoPP::FixedSizeSecBlock<std::uint32_t, 64> l;
    std::memset(l.data(), 0, l.SizeInBytes());
    for (size_t i = keyLength; i-- > 0;) {
        l[i / 4] = (l[i / 4] << 8) + key[i];
    }
    const size_t tableWords = 2 * (static_cast<size_t>(rounds) + 1);
    m_table[0] = d::kP32;
    for (size_t i = 1; i < tableWords; ++i) {
        m_table[i] = m_table[i - 1] + d::kQ32;
    }
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    size_t i = 0;
    size_t j = 0;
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
    size_t at = 0;
    for (; at + d::kLanes * kBlockSize <= length; at += d::kLanes * kBlockSize) {
        d::Encrypt<d::kLanes>(m_table, m_rounds, in + at, out + at);
    }
    for (; at + kBlockSize <= length; at += kBlockSize) {
        d::Encrypt<1>(m_table, m_rounds, in + at, out + at);
    }
}

void Rc5::DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, size_t length) const {
    namespace d = rc5_detail;
    size_t at = 0;
    for (; at + d::kLanes * kBlockSize <= length; at += d::kLanes * kBlockSize) {
        d::Decrypt<d::kLanes>(m_table, m_rounds, in + at, out + at);
    }
    for (; at + kBlockSize <= length; at += kBlockSize) {
        d::Decrypt<1>(m_table, m_rounds, in + at, out + at);
    }
}
