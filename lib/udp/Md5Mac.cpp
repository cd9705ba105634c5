#include "udp/Md5Mac.h"

#include <cryptopp/misc.h>

#include <cstring>

// The three 128-bit constants of the construction, as little-endian words.
const CryptoPP::word32 Md5MacBase::kT[12] = {0xac45ef97, 0xcd430f29, 0x551b7e45, 0x3411801c,
                                             0x96ce77b1, 0x7c8e722e, 0x0aab5a5f, 0x18be4336,
                                             0x21b4219d, 0x4db987bc, 0xbd279da2, 0xc3d75bc7};

void Md5MacBase::UncheckedSetKey(const CryptoPP::byte* userKey, unsigned int keyLength,
                                 const CryptoPP::NameValuePairs& /*params*/) {
    AssertValidKeyLength(keyLength);
    static const CryptoPP::word32 kZeros[4] = {0, 0, 0, 0};
    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 16> block;
    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 4> keyWords;
    std::memcpy(keyWords, userKey, KEYLENGTH);
    CorrectEndianess(keyWords, keyWords, KEYLENGTH);

    // K_i = MD5 without padding over  k || T_i T_i+1 T_i+2 T_i T_i+1 T_i+2 || k.
    for (unsigned i = 0; i < 3; i++) {
        CryptoPP::word32* k = m_key + 4 * i;
        k[0] = 0x67452301;
        k[1] = 0xefcdab89;
        k[2] = 0x98badcfe;
        k[3] = 0x10325476;

        std::memcpy(block, keyWords, 16);
        for (unsigned j = 0; j < 3; j++) {
            std::memcpy(block + 4 + 4 * j, kT + 4 * ((i + j) % 3), 16);
        }
        Transform(k, block, kZeros);

        for (unsigned j = 0; j < 3; j++) {
            std::memcpy(block + 4 * j, kT + 4 * ((i + j) % 3), 16);
        }
        std::memcpy(block + 12, keyWords, 16);
        Transform(k, block, kZeros);
    }
    Restart();
}

void Md5MacBase::Init() {
    std::memcpy(m_digest, m_key, 16);
}

void Md5MacBase::HashEndianCorrectedBlock(const CryptoPP::word32* data) {
    Transform(m_digest, data, m_key + 4);
}

void Md5MacBase::TruncatedFinal(CryptoPP::byte* mac, size_t size) {
    ThrowIfInvalidTruncatedSize(size);

    // Ordinary MD5 padding and length, through the keyed compression.
    PadLastBlock(56);
    CryptoPP::word32* data = DataBuf();
    CorrectEndianess(data, data, 56);
    data[14] = GetBitCountLo();
    data[15] = GetBitCountHi();
    Transform(m_digest, data, m_key + 4);

    // One more block:  K2 || K2^T0 || K2^T1 || K2^T2.
    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 16> last;
    for (unsigned i = 0; i < 4; i++) {
        last[i] = m_key[8 + i];
    }
    for (unsigned i = 4; i < 16; i++) {
        last[i] = m_key[8 + i % 4] ^ kT[i - 4];
    }
    Transform(m_digest, last, m_key + 4);

    CryptoPP::FixedSizeSecBlock<CryptoPP::word32, 4> out;
    CorrectEndianess(out, m_digest, DIGESTSIZE);
    std::memcpy(mac, out, size);
    Restart();
}

void Md5MacBase::Transform(CryptoPP::word32* digest, const CryptoPP::word32* in,
                           const CryptoPP::word32* roundKey) {
    using CryptoPP::rotlConstant;
    using CryptoPP::word32;
    auto f1 = [](word32 x, word32 y, word32 z) { return z ^ (x & (y ^ z)); };
    auto f2 = [](word32 x, word32 y, word32 z) { return y ^ (z & (x ^ y)); };
    auto f3 = [](word32 x, word32 y, word32 z) { return x ^ y ^ z; };
    auto f4 = [](word32 x, word32 y, word32 z) { return y ^ (x | ~z); };

    word32 a = digest[0];
    word32 b = digest[1];
    word32 c = digest[2];
    word32 d = digest[3];

#define MD5MAC_STEP(f, w, x, y, z, data, s) w = rotlConstant<s>(w + f(x, y, z) + (data)) + x

    const word32 k0 = roundKey[0];
    MD5MAC_STEP(f1, a, b, c, d, in[0] + 0xd76aa478 + k0, 7);
    MD5MAC_STEP(f1, d, a, b, c, in[1] + 0xe8c7b756 + k0, 12);
    MD5MAC_STEP(f1, c, d, a, b, in[2] + 0x242070db + k0, 17);
    MD5MAC_STEP(f1, b, c, d, a, in[3] + 0xc1bdceee + k0, 22);
    MD5MAC_STEP(f1, a, b, c, d, in[4] + 0xf57c0faf + k0, 7);
    MD5MAC_STEP(f1, d, a, b, c, in[5] + 0x4787c62a + k0, 12);
    MD5MAC_STEP(f1, c, d, a, b, in[6] + 0xa8304613 + k0, 17);
    MD5MAC_STEP(f1, b, c, d, a, in[7] + 0xfd469501 + k0, 22);
    MD5MAC_STEP(f1, a, b, c, d, in[8] + 0x698098d8 + k0, 7);
    MD5MAC_STEP(f1, d, a, b, c, in[9] + 0x8b44f7af + k0, 12);
    MD5MAC_STEP(f1, c, d, a, b, in[10] + 0xffff5bb1 + k0, 17);
    MD5MAC_STEP(f1, b, c, d, a, in[11] + 0x895cd7be + k0, 22);
    MD5MAC_STEP(f1, a, b, c, d, in[12] + 0x6b901122 + k0, 7);
    MD5MAC_STEP(f1, d, a, b, c, in[13] + 0xfd987193 + k0, 12);
    MD5MAC_STEP(f1, c, d, a, b, in[14] + 0xa679438e + k0, 17);
    MD5MAC_STEP(f1, b, c, d, a, in[15] + 0x49b40821 + k0, 22);

    const word32 k1 = roundKey[1];
    MD5MAC_STEP(f2, a, b, c, d, in[1] + 0xf61e2562 + k1, 5);
    MD5MAC_STEP(f2, d, a, b, c, in[6] + 0xc040b340 + k1, 9);
    MD5MAC_STEP(f2, c, d, a, b, in[11] + 0x265e5a51 + k1, 14);
    MD5MAC_STEP(f2, b, c, d, a, in[0] + 0xe9b6c7aa + k1, 20);
    MD5MAC_STEP(f2, a, b, c, d, in[5] + 0xd62f105d + k1, 5);
    MD5MAC_STEP(f2, d, a, b, c, in[10] + 0x02441453 + k1, 9);
    MD5MAC_STEP(f2, c, d, a, b, in[15] + 0xd8a1e681 + k1, 14);
    MD5MAC_STEP(f2, b, c, d, a, in[4] + 0xe7d3fbc8 + k1, 20);
    MD5MAC_STEP(f2, a, b, c, d, in[9] + 0x21e1cde6 + k1, 5);
    MD5MAC_STEP(f2, d, a, b, c, in[14] + 0xc33707d6 + k1, 9);
    MD5MAC_STEP(f2, c, d, a, b, in[3] + 0xf4d50d87 + k1, 14);
    MD5MAC_STEP(f2, b, c, d, a, in[8] + 0x455a14ed + k1, 20);
    MD5MAC_STEP(f2, a, b, c, d, in[13] + 0xa9e3e905 + k1, 5);
    MD5MAC_STEP(f2, d, a, b, c, in[2] + 0xfcefa3f8 + k1, 9);
    MD5MAC_STEP(f2, c, d, a, b, in[7] + 0x676f02d9 + k1, 14);
    MD5MAC_STEP(f2, b, c, d, a, in[12] + 0x8d2a4c8a + k1, 20);

    const word32 k2 = roundKey[2];
    MD5MAC_STEP(f3, a, b, c, d, in[5] + 0xfffa3942 + k2, 4);
    MD5MAC_STEP(f3, d, a, b, c, in[8] + 0x8771f681 + k2, 11);
    MD5MAC_STEP(f3, c, d, a, b, in[11] + 0x6d9d6122 + k2, 16);
    MD5MAC_STEP(f3, b, c, d, a, in[14] + 0xfde5380c + k2, 23);
    MD5MAC_STEP(f3, a, b, c, d, in[1] + 0xa4beea44 + k2, 4);
    MD5MAC_STEP(f3, d, a, b, c, in[4] + 0x4bdecfa9 + k2, 11);
    MD5MAC_STEP(f3, c, d, a, b, in[7] + 0xf6bb4b60 + k2, 16);
    MD5MAC_STEP(f3, b, c, d, a, in[10] + 0xbebfbc70 + k2, 23);
    MD5MAC_STEP(f3, a, b, c, d, in[13] + 0x289b7ec6 + k2, 4);
    MD5MAC_STEP(f3, d, a, b, c, in[0] + 0xeaa127fa + k2, 11);
    MD5MAC_STEP(f3, c, d, a, b, in[3] + 0xd4ef3085 + k2, 16);
    MD5MAC_STEP(f3, b, c, d, a, in[6] + 0x04881d05 + k2, 23);
    MD5MAC_STEP(f3, a, b, c, d, in[9] + 0xd9d4d039 + k2, 4);
    MD5MAC_STEP(f3, d, a, b, c, in[12] + 0xe6db99e5 + k2, 11);
    MD5MAC_STEP(f3, c, d, a, b, in[15] + 0x1fa27cf8 + k2, 16);
    MD5MAC_STEP(f3, b, c, d, a, in[2] + 0xc4ac5665 + k2, 23);

    const word32 k3 = roundKey[3];
    MD5MAC_STEP(f4, a, b, c, d, in[0] + 0xf4292244 + k3, 6);
    MD5MAC_STEP(f4, d, a, b, c, in[7] + 0x432aff97 + k3, 10);
    MD5MAC_STEP(f4, c, d, a, b, in[14] + 0xab9423a7 + k3, 15);
    MD5MAC_STEP(f4, b, c, d, a, in[5] + 0xfc93a039 + k3, 21);
    MD5MAC_STEP(f4, a, b, c, d, in[12] + 0x655b59c3 + k3, 6);
    MD5MAC_STEP(f4, d, a, b, c, in[3] + 0x8f0ccc92 + k3, 10);
    MD5MAC_STEP(f4, c, d, a, b, in[10] + 0xffeff47d + k3, 15);
    MD5MAC_STEP(f4, b, c, d, a, in[1] + 0x85845dd1 + k3, 21);
    MD5MAC_STEP(f4, a, b, c, d, in[8] + 0x6fa87e4f + k3, 6);
    MD5MAC_STEP(f4, d, a, b, c, in[15] + 0xfe2ce6e0 + k3, 10);
    MD5MAC_STEP(f4, c, d, a, b, in[6] + 0xa3014314 + k3, 15);
    MD5MAC_STEP(f4, b, c, d, a, in[13] + 0x4e0811a1 + k3, 21);
    MD5MAC_STEP(f4, a, b, c, d, in[4] + 0xf7537e82 + k3, 6);
    MD5MAC_STEP(f4, d, a, b, c, in[11] + 0xbd3af235 + k3, 10);
    MD5MAC_STEP(f4, c, d, a, b, in[2] + 0x2ad7d2bb + k3, 15);
    MD5MAC_STEP(f4, b, c, d, a, in[9] + 0xeb86d391 + k3, 21);

#undef MD5MAC_STEP

    digest[0] += a;
    digest[1] += b;
    digest[2] += c;
    digest[3] += d;
}
