/*
 * Pins down the exact bits that the game's bit stream writes and how it reads them back. Most
 * tests write values, take the bytes, and read them through a second stream, often once as raw
 * bits and once through the matching reader after moving the read position back to 0. They cover
 * length prefixes, alignment, clamping and rounding of positions, velocities and angles, and what
 * happens when data is cut short. The expected bytes are the wire format, so a change that breaks
 * them also breaks the exchange with a peer using the old layout.
 */
#include "knclient/net/KorvaneBitStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/net/NetMessageFields.h"

namespace korvanebitstream_test {

// A last byte that is partly filled is included, so a stream of a single bit gives one byte.
std::vector<uint8_t> Bytes(const KorvaneBitStream& stream) {
    return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.WrittenBytes());
}

KorvaneBitStream Received(const std::vector<uint8_t>& bytes) {
    return KorvaneBitStream(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace korvanebitstream_test

using korvanebitstream_test::Bytes;
using korvanebitstream_test::Received;

TEST(KorvaneBitStreamTest, StringPrefixesByLength) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // Up to 127 the length takes one byte with the top bit set, so 5 gives 0x85. From 128 on it
    // takes two bytes, high byte first, with the top bit clear: 300 is 0x012C. That leaves 15
    // bits, hence the limit of 32767.
    const Case cases[] = {{0, {0x80}},         {5, {0x85}},         {127, {0xFF}},
                          {128, {0x00, 0x80}}, {300, {0x01, 0x2C}}, {32767, {0x7F, 0xFF}}};
    for (const Case& c : cases) {
        const std::string text(c.length, 'q');
        KorvaneBitStream stream;
        stream.WriteString(text.data(), static_cast<int>(text.size()));
        const std::vector<uint8_t> bytes = Bytes(stream);
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

        KorvaneBitStream in = Received(bytes);
        std::string back;
        in.ReadString(back);
        EXPECT_EQ(back, text);
    }
}

TEST(KorvaneBitStreamTest, WritersCutTextAtThePrefixLimit) {
    const std::string text(40000, 'z');
    KorvaneBitStream stream;
    stream.WriteString(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(stream.WrittenBytes(), 2u + 32767u);

    std::vector<uint8_t> big(40000, 7);
    KorvaneBitStream vectors;
    vectors.WriteByteVector(big);
    EXPECT_EQ(vectors.WrittenBytes(), 2u + 32767u);

    std::u16string wide(33000, u'w');
    KorvaneBitStream wides;
    wides.WriteWideString(wide);
    // For wide text the prefix counts units and not bytes, so 32767 units take twice as many bytes
    // after the two of the prefix.
    EXPECT_EQ(wides.WrittenBytes(), 2u + 2u * 32767u);
}

TEST(KorvaneBitStreamTest, PrefixAfterThreeBitsIsAlignedBeforeTheText) {
    KorvaneBitStream stream;
    // The prefix follows directly, without alignment: 101 and then 10000010 give 10110000 010,
    // which fills up with zeros to 0xB0 0x40.
    stream.WriteUnsigned(5, 3);  // 101
    stream.WriteString("AB", 2);
    // Bits 0-2: 101; bits 3-10: 0x82; bits 11-15: padding; text from bit 16.
    const std::vector<uint8_t> expected = {0xB0, 0x40, 'A', 'B'};
    EXPECT_EQ(Bytes(stream), expected);

    KorvaneBitStream in = Received(expected);
    EXPECT_EQ(in.ReadUnsigned(3), 5u);
    char buffer[8];
    EXPECT_EQ(in.ReadString(buffer, 8), 2);
    EXPECT_STREQ(buffer, "AB");
}

TEST(KorvaneBitStreamTest, ReadStringKeepsTheHeadAndSkipsTheRest) {
    const std::string text(40, 'k');
    KorvaneBitStream stream;
    stream.WriteString(text.data(), 40);
    stream.WriteUnsigned(0xBEEF, 16);

    KorvaneBitStream in = Received(Bytes(stream));
    char buffer[33];
    // Filled with a letter so that the closing zero must come from the read itself. Of 40
    // characters 32 fit beside that zero; the other 8 are skipped, or 0xBEEF would not be read
    // next.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(in.ReadString(buffer, 33), 32);
    EXPECT_EQ(std::string(buffer), std::string(32, 'k'));
    EXPECT_EQ(in.ReadUnsigned(16), 0xBEEFu);
}

TEST(KorvaneBitStreamTest, ShortTextLeavesBufferAndContinuesAfterThePrefix) {
    // Prefix announces 50 bytes; 20 follow.
    std::vector<uint8_t> bytes = {0x80 | 50};
    for (int i = 0; i < 20; ++i) {
        bytes.push_back(static_cast<uint8_t>(0x10 + i));
    }
    KorvaneBitStream in = Received(bytes);
    char buffer[64] = "unchanged";
    // When the announced text is not there in full, nothing of it is consumed: the next read gives
    // 0x10, the first byte after the prefix. A char buffer stays as it was, while the vector and
    // string below are emptied.
    EXPECT_EQ(in.ReadString(buffer, 64), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(in.ReadUnsigned(8), 0x10u);

    KorvaneBitStream again = Received(bytes);
    std::vector<uint8_t> vector = {1, 2, 3};
    again.ReadByteVector(vector);
    EXPECT_TRUE(vector.empty());
    EXPECT_EQ(again.ReadUnsigned(8), 0x10u);

    KorvaneBitStream text = Received(bytes);
    std::string object = "old";
    text.ReadString(object);
    EXPECT_TRUE(object.empty());
}

TEST(KorvaneBitStreamTest, TextStopsAtAZeroByteLikeAStringCopy) {
    const char text[5] = {'a', 'b', '\0', 'c', 'd'};
    KorvaneBitStream stream;
    stream.WriteString(text, 5);
    stream.WriteUnsigned(9, 4);
    KorvaneBitStream in = Received(Bytes(stream));
    char buffer[8];
    std::memset(buffer, 'X', sizeof buffer);
    // The result is the announced length, 5, not the 2 characters before the zero. What follows
    // the zero is blanked in the buffer, yet the stream moves past all five bytes.
    EXPECT_EQ(in.ReadString(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0\0\0\0", 6));
    EXPECT_EQ(in.ReadUnsigned(4), 9u);
}

TEST(KorvaneBitStreamTest, PositionQuantisation) {
    struct Case {
        float x;
        uint32_t code;
        float back;
    };
    // x is stored in 20 bits in steps of 1/128: 100.5 * 128 = 12864. Values out of range are
    // clamped, so 8192 becomes 1048575, which reads back as 8191.9921875, and -3 becomes 0.
    const Case cases[] = {{8192.0f, 1048575u, 8191.9921875f},
                          {-3.0f, 0u, 0.0f},
                          {0.0f, 0u, 0.0f},
                          {100.5f, 12864u, 100.5f}};
    for (const Case& c : cases) {
        KorvaneBitStream stream;
        stream.WritePosition(c.x, 0.0f, 1024.0f);
        KorvaneBitStream in = Received(Bytes(stream));
        EXPECT_EQ(in.ReadUnsigned(20), c.code) << c.x;
        in.SetReadPosition(0);
        float x = -1.0f, y = -1.0f, z = -1.0f;
        in.ReadPosition(x, y, z);
        EXPECT_EQ(x, c.back) << c.x;
        EXPECT_EQ(y, 0.0f);
        // z has steps of 1/64, and its upper end is clamped too: 1024 comes back one step lower,
        // as 1023.984375.
        EXPECT_EQ(z, 1024.0f - 1024.0f / 65536.0f);
    }
}

TEST(KorvaneBitStreamTest, VelocityFlagAndLargestCode) {
    KorvaneBitStream slow;
    slow.WriteVelocity(0.005f, 0.0f, 0.0f);
    // A speed this small is written as a single clear flag and reads back as zero.
    EXPECT_EQ(slow.GetWritePosition(), 1);

    KorvaneBitStream fast;
    fast.WriteVelocity(300.0f, 0.0f, -1.0f);
    // One flag and three codes of 14 bits. A code stands for code / 32 - 256, so 300 is clamped to
    // 16383 and returns as 255.96875, while -1 is 8160 and returns exactly.
    EXPECT_EQ(fast.GetWritePosition(), 43);
    KorvaneBitStream in = Received(Bytes(fast));
    EXPECT_EQ(in.ReadFlag(), 1);
    EXPECT_EQ(in.ReadUnsigned(14), 16383u);
    in.SetReadPosition(0);
    float x = 0, y = 0, z = 0;
    in.ReadVelocity(x, y, z);
    EXPECT_EQ(x, 255.96875f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, -1.0f);

    KorvaneBitStream zero = Received(Bytes(slow));
    // Set to 5 first, to show that a clear flag overwrites the old values with zero.
    x = y = z = 5.0f;
    zero.ReadVelocity(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST(KorvaneBitStreamTest, AnglesKeepTheirTopBits) {
    uint32_t angle8 = 16383;
    uint32_t angle10 = 16383;
    KorvaneBitStream stream;
    NetMessageFieldWriter writer(stream);
    writer.Angle8("a", angle8);
    writer.Angle10("b", angle10);
    // 8 and 10 bits, so the field names add nothing to the stream.
    EXPECT_EQ(stream.GetWritePosition(), 18);

    KorvaneBitStream in = Received(Bytes(stream));
    EXPECT_EQ(in.ReadUnsigned(8), 127u);
    in.SetReadPosition(0);
    NetMessageFieldReader reader(in);
    reader.Angle8("a", angle8);
    reader.Angle10("b", angle10);
    // The low bits are lost: 16383 / 128 gives 127, which returns as 127 * 128 = 16256, and 16383
    // / 16 gives 1023, which returns as 16368.
    EXPECT_EQ(angle8, 16256u);
    EXPECT_EQ(angle10, 16368u);
}

TEST(KorvaneBitStreamTest, FlagIsOneOnlyForOne) {
    KorvaneBitStream stream;
    for (uint8_t value : {0, 1, 2, 255}) {
        stream.WriteFlag(value);
    }
    KorvaneBitStream in = Received(Bytes(stream));
    // Of 0, 1, 2 and 255 just the second sets its bit; other nonzero values count as clear. The
    // first flag written is the highest bit.
    EXPECT_EQ(in.ReadUnsigned(4), 0b0100u);
}

TEST(KorvaneBitStreamTest, WideStringUnitsLowByteFirst) {
    KorvaneBitStream stream;
    stream.WriteUnsigned(1, 1);
    stream.WriteWideString(u"A\u20AC");
    // The leading bit and the prefix 0x82 make 11000001 0, and padding fills the second byte. The
    // units then start on a byte boundary, 0x20AC as 0xAC 0x20.
    const std::vector<uint8_t> expected = {0xC1, 0x00, 0x41, 0x00, 0xAC, 0x20};
    EXPECT_EQ(Bytes(stream), expected);

    KorvaneBitStream in = Received(expected);
    in.ReadUnsigned(1);
    std::u16string back;
    in.ReadWideString(back);
    EXPECT_EQ(back, u"A\u20AC");
}

TEST(KorvaneBitStreamTest, RawFloatKeepsItsBits) {
    KorvaneBitStream stream;
    stream.WriteRawFloat(-2.5f);
    KorvaneBitStream in = Received(Bytes(stream));
    EXPECT_EQ(in.ReadUnsigned(32), 0xC0200000u);
    in.SetReadPosition(0);
    EXPECT_EQ(in.ReadRawFloat(), -2.5f);
}

TEST(KorvaneBitStreamTest, CutShortFieldsThrowUnderflow) {
    KorvaneBitStream stream;
    stream.WriteUnsigned(0x12345678, 32);
    std::vector<uint8_t> bytes = Bytes(stream);
    bytes.pop_back();
    KorvaneBitStream in = Received(bytes);
    // Three bytes are left for a read of 32 bits, so it throws and returns no partial value.
    EXPECT_THROW(in.ReadUnsigned(32), BitStream::EBufferUnderflow);

    KorvaneBitStream empty = Received({});
    char buffer[4];
    EXPECT_THROW(empty.ReadString(buffer, 4), BitStream::EBufferUnderflow);

    // A two-byte prefix cut after its first byte.
    KorvaneBitStream half = Received({0x01});
    std::vector<uint8_t> vector;
    // The clear top bit of 0x01 calls for a second prefix byte. A prefix cut short throws, unlike
    // text cut short after a whole prefix, which gives an empty result.
    EXPECT_THROW(half.ReadByteVector(vector), BitStream::EBufferUnderflow);
}
