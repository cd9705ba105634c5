#include "udp/Md5Mac.h"

#include <cryptopp/misc.h>

#include <bit>
#include <cstring>

#include "core/FileLocal.h"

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

namespace {
namespace FILE_LOCAL {

using CryptoPP::word32;

// MD5's additive constant of each of the 64 steps.
constexpr word32 kStepConstant[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// The left rotations of the four steps that repeat through each round.
constexpr int kRoundShift[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
// Step i of round r takes message word (start + stride * i) mod 16.
constexpr int kWordStart[4] = {0, 1, 5, 0};
constexpr int kWordStride[4] = {1, 5, 3, 7};

// One round of 16 steps with the round's boolean function; `state` holds
// a, b, c, d and turns one place each step as MD5's registers do.
template <class Function>
void RunRound(word32 (&state)[4], const word32* in, word32 roundKey, int round, Function f) {
    for (int i = 0; i < 16; i++) {
        const word32 data = in[(kWordStart[round] + kWordStride[round] * i) % 16] +
                            kStepConstant[16 * round + i] + roundKey;
        const word32 sum = state[0] + f(state[1], state[2], state[3]) + data;
        const word32 next = std::rotl(sum, kRoundShift[round][i % 4]) + state[1];
        state[0] = state[3];
        state[3] = state[2];
        state[2] = state[1];
        state[1] = next;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void Md5MacBase::Transform(CryptoPP::word32* digest, const CryptoPP::word32* in,
                           const CryptoPP::word32* roundKey) {
    using FILE_LOCAL::RunRound;
    using FILE_LOCAL::word32;
    word32 state[4] = {digest[0], digest[1], digest[2], digest[3]};
    RunRound(state, in, roundKey[0], 0,
             [](word32 x, word32 y, word32 z) { return z ^ (x & (y ^ z)); });
    RunRound(state, in, roundKey[1], 1,
             [](word32 x, word32 y, word32 z) { return y ^ (z & (x ^ y)); });
    RunRound(state, in, roundKey[2], 2, [](word32 x, word32 y, word32 z) { return x ^ y ^ z; });
    RunRound(state, in, roundKey[3], 3, [](word32 x, word32 y, word32 z) { return y ^ (x | ~z); });
    for (int i = 0; i < 4; i++) {
        digest[i] += state[i];
    }
}
