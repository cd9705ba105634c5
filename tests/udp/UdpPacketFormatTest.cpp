/*
 * Pins the bytes that UdpPacketFormat and the CRC functions produce, so a change that would break
 * an existing peer fails here. A round trip alone cannot show this, because matching mistakes in
 * writer and reader cancel out. Expected values therefore come from elsewhere: literal bytes,
 * zlib's crc32, or the formula worked out again in the test. The tests share no state, and the
 * random inputs use fixed mt19937 seeds, so a failure repeats.
 */
#include "udp/Crc32.h"
#include "udp/UdpPacketFormat.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(UdpPacketFormatTest, CompactNumbersEncodeAndReadBack) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    };
    // The values sit on both sides of each change of form. 253 fits in one byte, while 254 becomes
    // 0xFF and a big-endian 16-bit value. 65535 in that form would be FF FF FF, the very prefix
    // that announces 32 bits, so it has to take the seven-byte form.
    const Case cases[] = {
        {0, {0x00}},
        {253, {0xFD}},
        {254, {0xFF, 0x00, 0xFE}},
        {65534, {0xFF, 0xFF, 0xFE}},
        {65535, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}},
        {0x12345678, {0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56, 0x78}},
    };
    for (const Case& c : cases) {
        uint8_t buffer[8] = {};
        const int n = UdpPacketFormat::WriteCompactNumber(buffer, c.value);
        EXPECT_EQ(Bytes(buffer, buffer + n), c.bytes) << c.value;
        uint32_t back = 0;
        EXPECT_EQ(UdpPacketFormat::ReadCompactNumber(buffer, n, &back), n);
        EXPECT_EQ(back, c.value);
        // Cut short: refused instead of read past the end.
        if (n > 1) {
            // A one-byte encoding has no shorter non-empty prefix, hence the guard. For 65535 the
            // reader gets six bytes and must return 0, not settle for a shorter form.
            EXPECT_EQ(UdpPacketFormat::ReadCompactNumber(buffer, n - 1, &back), 0) << c.value;
        }
    }
}

TEST(UdpPacketFormatTest, ChecksumIsCrc32OverSeedThenData) {
    std::mt19937 random(7);
    for (int length : {0, 1, 5, 100, 1400}) {
        Bytes data(static_cast<size_t>(length));
        for (auto& b : data) {
            b = static_cast<uint8_t>(random());
        }
        const uint32_t seed = random();
        // The seed enters the checksum low byte first, whatever the host's byte order.
        const uint8_t seedBytes[4] = {static_cast<uint8_t>(seed), static_cast<uint8_t>(seed >> 8),
                                      static_cast<uint8_t>(seed >> 16),
                                      static_cast<uint8_t>(seed >> 24)};
        uLong expected = crc32(0L, Z_NULL, 0);
        expected = crc32(expected, seedBytes, 4);
        // An empty vector may return a null data(), and zlib's crc32 answers a null buffer with
        // its initial value, which would discard the seed bytes already summed.
        if (!data.empty()) {
            expected = crc32(expected, data.data(), static_cast<uInt>(data.size()));
        }
        EXPECT_EQ(UdpPacketFormat::ChecksumOf(data.data(), length, seed),
                  static_cast<uint32_t>(expected));
    }
}

// The table-driven CRC against zlib's, byte for byte: every length up to
// two datagrams at every alignment of the first byte, split anywhere, and
// the seed word, over random bytes.
TEST(UdpPacketFormatTest, Crc32MatchesZlibOnRandomInputs) {
    std::mt19937 random(184);
    // The 16 spare bytes leave room for the random start offset of 0 to 15.
    Bytes buffer(4096 + 16);
    for (auto& b : buffer) {
        b = static_cast<uint8_t>(random());
    }
    for (size_t length = 0; length <= 3000; ++length) {
        const size_t offset = random() % 16;
        const uint8_t* data = buffer.data() + offset;
        const uint32_t start = (length % 3 == 0) ? 0u : static_cast<uint32_t>(random());
        const uLong expected = crc32(start, data, static_cast<uInt>(length));
        ASSERT_EQ(Crc32Update(start, data, length), static_cast<uint32_t>(expected))
            << "length " << length << " offset " << offset;
        const size_t split = length == 0 ? 0 : random() % (length + 1);
        // The result of one call is a valid start value for the next, with no extra inversion by
        // the caller. The split may be 0 or the full length, so empty parts are covered too.
        ASSERT_EQ(Crc32Update(Crc32Update(start, data, split), data + split, length - split),
                  static_cast<uint32_t>(expected))
            << "length " << length << " split " << split;
    }
    for (int i = 0; i < 1000; ++i) {
        const uint32_t crc = static_cast<uint32_t>(random());
        const uint32_t word = static_cast<uint32_t>(random());
        const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                                  static_cast<uint8_t>(word >> 16),
                                  static_cast<uint8_t>(word >> 24)};
        ASSERT_EQ(Crc32UpdateWord(crc, word), static_cast<uint32_t>(crc32(crc, bytes, 4)));
    }
    // A large buffer in one call, as a 16 KiB message's pieces never are.
    ASSERT_EQ(Crc32Update(0, buffer.data(), buffer.size()),
              static_cast<uint32_t>(crc32(0, buffer.data(), static_cast<uInt>(buffer.size()))));
}

TEST(UdpPacketFormatTest, XorChainMatchesItsDefinitionAndRoundTrips) {
    const uint32_t seed = 0x01020304;
    const Bytes plain = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0xAA, 0xBB};
    Bytes encoded(plain.size());
    // Ten bytes make two whole words and two trailing bytes. Byte 0 becomes 0x10 ^ 0x04 = 0x14,
    // byte 4 becomes 0x50 ^ 0x14 = 0x44, and byte 8 becomes 0xAA ^ 0x44 = 0xEE.
    UdpPacketFormat::XorChainEncode(encoded.data(), plain.data(), 10, seed);
    // First word: seed XOR word (memory order, little-endian).
    EXPECT_EQ(encoded[0], 0x10 ^ 0x04);
    EXPECT_EQ(encoded[3], 0x40 ^ 0x01);
    // Second word chains on the first output.
    EXPECT_EQ(encoded[4], 0x50 ^ encoded[0]);
    // Trailing bytes use the low byte of the last output word.
    EXPECT_EQ(encoded[8], 0xAA ^ encoded[4]);
    // The same mask byte as for byte 8: the chain does not advance within the tail.
    EXPECT_EQ(encoded[9], 0xBB ^ encoded[4]);
    Bytes decoded(plain.size());
    UdpPacketFormat::XorChainDecode(decoded.data(), encoded.data(), 10, seed);
    EXPECT_EQ(decoded, plain);
}

TEST(UdpPacketFormatTest, KeyStreamUsesTheAgreedGeneratorAndRoundTrips) {
    const uint32_t seed = 0x80000005;  // bit 31 is dropped
    const Bytes key = UdpPacketFormat::MakeKeyStream(seed, 3);
    uint32_t x = 5;
    for (int i = 0; i < 3; ++i) {
        // The state steps before each byte is taken, so the seed itself is never output. From 5
        // the first state is 1222621274, whose low byte 0x5A is the first key byte. Unsigned wrap
        // at 32 bits is harmless, as the mask keeps only the low 31.
        x = (1103515245u * x + 12345u) & 0x7FFFFFFFu;
        EXPECT_EQ(key[static_cast<size_t>(i)], static_cast<uint8_t>(x));
    }
    // The key must cover the data: 64 bytes are ample for 23, an odd length that leaves trailing
    // bytes.
    const Bytes longKey = UdpPacketFormat::MakeKeyStream(seed, 64);
    Bytes plain(23);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<uint8_t>(i * 7);
    }
    Bytes encoded(plain.size());
    Bytes decoded(plain.size());
    UdpPacketFormat::KeyStreamEncode(encoded.data(), plain.data(), 23, seed, longKey.data());
    // Without this, an encoder that merely copied its input would pass the round trip.
    EXPECT_NE(encoded, plain);
    UdpPacketFormat::KeyStreamDecode(decoded.data(), encoded.data(), 23, seed, longKey.data());
    EXPECT_EQ(decoded, plain);
    // Trailing bytes are XORed with the key bytes only.
    EXPECT_EQ(encoded[22], plain[22] ^ longKey[22]);
}

}  // namespace
