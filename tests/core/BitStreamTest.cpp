/*
 * Pins down the wire format and buffer rules of a bit stream, and the float quantizers that go
 * with it. Fields are packed from the top bit of each byte, whole source bytes first and then the
 * low bits of a partial last byte. Reading and writing keep separate positions in one buffer, so
 * most tests write fields, check the raw bytes and read them back. Reads are bounded by the
 * buffer's capacity and not by the write position. Random fields are also checked against a slow
 * model that handles one bit at a time.
 */
#include "core/BitStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The byte count includes a partly filled last byte, so 12 written bits give two bytes.
std::vector<uint8_t> WrittenBytes(const BitStream& s) {
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetBytesWritten());
}

// Bit-at-a-time model of the wire order: whole source bytes from bit 7 down,
// then the low bits of a final partial byte.
struct BitModel {
    std::vector<bool> bits;
    // For 12 bits of {0xBC, 0x0A} it adds all of 0xBC and then the low four bits of 0x0A, which
    // gives BC A0. With a multiple of 8 the second loop does not run, so the byte after the source
    // is never read.
    void Append(const uint8_t* src, int n) {
        for (int i = 0; i < n / 8; ++i) {
            for (int b = 7; b >= 0; --b) {
                bits.push_back((src[i] >> b) & 1);
            }
        }
        for (int b = n % 8 - 1; b >= 0; --b) {
            bits.push_back((src[n / 8] >> b) & 1);
        }
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out((bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < bits.size(); ++i) {
            if (bits[i]) {
                // Bit 0 of the list lands in the top bit of byte 0. Bits not covered in the last
                // byte stay 0, as the stream must leave them too.
                out[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
            }
        }
        return out;
    }
};

}  // namespace

TEST(BitStream, MixedWidthsPackFromTheTopBit) {
    BitStream s(64);
    s.WriteUInt8(0b101, 3);
    s.WriteUInt8(0xFF, 8);
    s.WriteUInt8(0b00001, 5);
    // The fields join as 101 11111 and 111 00001, which is BF E1. The middle field crosses the
    // byte border.
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0xBF, 0xE1}));
    EXPECT_EQ(s.GetWritePosition(), 16);
}

TEST(BitStream, TwelveBitValueTravelsLowByteFirst) {
    BitStream s(64);
    s.WriteUInt16(0xABC, 12);
    // 0xABC goes out as its low byte BC and then the remaining four bits A, so the bytes are not
    // those of a plain big-endian number.
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0xBC, 0xA0}));

    uint8_t slot[2] = {0, 0};
    s.ReadBits(slot, 12);
    EXPECT_EQ(slot[0] | (slot[1] << 8), 0x0ABC);
    s.SetReadPosition(0);
    EXPECT_EQ(s.ReadUInt32(12), 0x0ABCu);
}

TEST(BitStream, WritersMaskTheValueToTheWidth) {
    BitStream s(8);
    s.WriteUInt32(0xFFFFFFFF, 4);
    // Width 0 must write nothing, otherwise the four zero bits after it would not complete the
    // byte F0.
    s.WriteUInt16(0xFFFF, 0);
    s.WriteUInt8(0x00, 4);
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0xF0}));
}

TEST(BitStream, WidthsBeyondTheTypeAppendZeroExtension) {
    BitStream s(4);
    // The value runs out after 8 bits and the other 4 are written as zeros. The next call likewise
    // adds 8 zeros after its 32 bits, for 12 + 40 = 52 in all.
    s.WriteUInt8(0xAB, 12);
    s.WriteUInt32(0x01020304, 40);
    EXPECT_EQ(s.GetWritePosition(), 52);
    s.SetReadPosition(0);
    EXPECT_EQ(s.ReadUInt32(12), 0xABu);
    EXPECT_EQ(s.ReadUInt32(32), 0x01020304u);
    EXPECT_EQ(s.ReadUInt32(8), 0u);
}

TEST(BitStream, ReadPastTheBufferThrowsAndLeavesThePosition) {
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    BitStream s(bytes, sizeof bytes);
    // A stream built from bytes starts with its write position at their end and its read position
    // at 0.
    EXPECT_EQ(s.GetWritePosition(), 80);
    s.ReadUInt32(3);
    uint8_t dest[16] = {};
    s.ReadBits(dest, 77);
    EXPECT_EQ(s.GetReadPosition(), 80);
    EXPECT_THROW(s.ReadUInt32(1), BitStream::EBufferUnderflow);
    EXPECT_EQ(s.GetReadPosition(), 80);

    s.SetReadPosition(75);
    EXPECT_THROW(s.ReadBits(dest, 6), BitStream::EBufferUnderflow);
    EXPECT_EQ(s.GetReadPosition(), 75);
    // Bit 75 is the fourth bit of the last byte, so five bits are left. The failed read of six
    // took none of them, and 10 is 01010 in five bits.
    EXPECT_EQ(s.ReadUInt32(5), 10u & 0x1F);
}

TEST(BitStream, ReadsPastTheWritePositionSeeZerosUpToTheCapacity) {
    BitStream s(64);
    uint8_t ten[10];
    std::fill(std::begin(ten), std::end(ten), 0xEE);
    s.WriteBits(ten, 80);
    uint8_t dest[64];
    s.ReadBits(dest, 80);
    // The 10 bytes written and these 54 make up the capacity of 64. The unwritten part reads as
    // zeros, and only the bit after it throws.
    s.ReadBits(dest, 54 * 8);
    for (int i = 0; i < 54; ++i) {
        ASSERT_EQ(dest[i], 0) << i;
    }
    EXPECT_THROW(s.ReadUInt32(1), BitStream::EBufferUnderflow);
}

TEST(BitStream, GrowthDoublesWhenTheBytesNeededReachTheSize) {
    BitStream s(4);
    // Three bytes needed are below the size of 4, so nothing grows. The next byte makes it four,
    // which equals the size and triggers the doubling.
    s.WriteUInt32(0x11223344, 24);
    EXPECT_EQ(s.GetCapacity(), 4u);
    s.WriteUInt8(0x55, 8);  // fills the buffer exactly: it grows anyway
    EXPECT_EQ(s.GetCapacity(), 8u);
    s.ReserveBits(100);  // needs (32 + 99) / 8 + 1 = 17 bytes
    // Doubling repeats until it suffices: 8, then 16, which is short of 17, then 32.
    EXPECT_EQ(s.GetCapacity(), 32u);
    EXPECT_EQ(s.GetWritePosition(), 32);
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x55}));
    // Memory gained by growing must be zero, since reads may go beyond the write position.
    for (uint32_t i = 4; i < s.GetCapacity(); ++i) {
        ASSERT_EQ(s.GetData()[i], 0);
    }
}

// Doubling a capacity of 0 would never get anywhere, so an empty buffer has to take its first size
// from the need, here 4 bytes.
TEST(BitStream, EmptyStreamGrowsOnFirstWrite) {
    BitStream s(0u);
    s.WriteUInt32(0xDEADBEEF, 32);
    EXPECT_EQ(s.GetCapacity(), 4u);
    EXPECT_EQ(s.ReadUInt32(32), 0xDEADBEEFu);
}

TEST(BitStream, ReusedStreamLeavesNoStaleBitsInItsLastByte) {
    BitStream s(64);
    s.WriteUInt32(0xFFFFFFFF, 32);
    s.Reset();
    s.WriteUInt8(0xFF, 8);
    s.WriteUInt16(0x3FF, 10);
    // 18 bits use only the top two bits of the third byte, which held FF before the reset. Its low
    // six bits must be cleared, giving C0.
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0xFF, 0xFF, 0xC0}));
}

TEST(BitStream, AlignmentSkipsZeroBits) {
    BitStream s(8);
    s.WriteUInt8(1, 1);
    s.AlignWrite();
    EXPECT_EQ(s.GetWritePosition(), 8);
    // Aligning an already aligned position must not move it, or a whole empty byte would be
    // inserted.
    s.AlignWrite();
    EXPECT_EQ(s.GetWritePosition(), 8);
    s.WriteUInt8(0xAA, 8);
    EXPECT_EQ(WrittenBytes(s), (std::vector<uint8_t>{0x80, 0xAA}));

    s.ReadUInt32(3);
    s.AlignRead();
    EXPECT_EQ(s.GetReadPosition(), 8);
    EXPECT_EQ(s.UnreadBytes(), 1);
    EXPECT_EQ(*s.ReadPointer(), 0xAA);
}

TEST(BitStream, WriteBitsAtFillsAPlaceholderWithoutTouchingItsNeighbours) {
    BitStream s(4);
    s.WriteUInt8(0b101, 3);
    const int at = s.GetWritePosition();
    s.WriteUInt16(0, 11);  // placeholder
    s.WriteUInt8(0x1F, 5);
    s.WriteUInt8(0x3, 2);
    // The placeholder covers bits 3 to 13, so it shares its first and last byte with other fields,
    // which must survive the late write.
    s.WriteBitsAt(at, 0x5A5, 11);
    EXPECT_EQ(s.GetWritePosition(), 21);
    s.SetReadPosition(0);
    EXPECT_EQ(s.ReadUInt32(3), 0b101u);
    EXPECT_EQ(s.ReadUInt32(11), 0x5A5u);
    EXPECT_EQ(s.ReadUInt32(5), 0x1Fu);
    EXPECT_EQ(s.ReadUInt32(2), 0x3u);

    s.WriteBitsAt(60, 0xFFFFFFFF, 40);  // wider than 32 keeps 32, grows the buffer
    // Bits 60 to 91 need 12 bytes, so the 4 byte buffer doubles twice. The write position stays at
    // 21, as a write at a given place does not append.
    EXPECT_EQ(s.GetCapacity(), 16u);
    EXPECT_EQ(s.GetWritePosition(), 21);
    s.SetReadPosition(60);
    EXPECT_EQ(s.ReadUInt32(32), 0xFFFFFFFFu);
    EXPECT_EQ(s.ReadUInt32(4), 0u);
}

// The 20 bits are read from an odd position into 45, 23 and 01. The final four bits end up in the
// low half of their byte, and the fourth byte keeps its old value.
TEST(BitStream, ReadBitsRightAlignsTheLastByteAndLeavesTheRest) {
    BitStream s(8);
    s.WriteUInt8(1, 1);
    s.WriteUInt32(0x12345, 20);
    s.ReadUInt32(1);
    uint8_t dest[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    s.ReadBits(dest, 20);
    EXPECT_EQ(dest[0], 0x45);
    EXPECT_EQ(dest[1], 0x23);
    EXPECT_EQ(dest[2], 0x01);
    EXPECT_EQ(dest[3], 0xEE);
}

// Every width from 1 to 200 bits at every bit offset, by a bit-at-a-time model.
TEST(BitStream, MatchesTheBitModelOnRandomFields) {
    // The fixed seed makes a failure repeatable with the same fields. The stream starts at one
    // byte, so growth is exercised in each round as well.
    std::mt19937 rng(1234);
    for (int round = 0; round < 40; ++round) {
        BitStream s(1);
        BitModel model;
        std::vector<std::vector<uint8_t>> fields;
        std::vector<int> widths;
        for (int f = 0; f < 60; ++f) {
            const int kind = static_cast<int>(rng() % 4);
            int n =
                kind == 0 ? static_cast<int>(rng() % 200) + 1 : static_cast<int>(rng() % 32) + 1;
            std::vector<uint8_t> src((n + 7) / 8);
            for (auto& b : src) {
                b = static_cast<uint8_t>(rng());
            }
            if (n % 8 != 0) {
                // Clears the bits above the width, which are not sent and would make the
                // comparison with the bytes read back fail.
                src.back() &= static_cast<uint8_t>((1u << (n % 8)) - 1);
            }
            if (kind == 1 && n <= 32) {
                uint32_t v = 0;
                for (size_t i = 0; i < src.size(); ++i) {
                    v |= static_cast<uint32_t>(src[i]) << (8 * i);
                }
                // The bits above the width are set on purpose, to show that the writer masks them.
                // Width 32 is handled apart because shifting a 32-bit value by 32 is undefined.
                s.WriteUInt32(v | (n < 32 ? (0xFFFFFFFFu << n) : 0u), n);
            } else {
                s.WriteBits(src.data(), n);
            }
            model.Append(src.data(), n);
            fields.push_back(src);
            widths.push_back(n);
        }
        ASSERT_EQ(WrittenBytes(s), model.Bytes()) << "round " << round;
        for (size_t f = 0; f < fields.size(); ++f) {
            std::vector<uint8_t> dest(fields[f].size(), 0);
            s.ReadBits(dest.data(), widths[f]);
            ASSERT_EQ(dest, fields[f]) << "round " << round << " field " << f;
        }
        EXPECT_EQ(s.GetReadPosition(), s.GetWritePosition());
    }
}

// A set top bit marks a one-byte prefix with the length in the other seven bits: 0x85 is 5.
// Otherwise the length takes two bytes, high byte first: 01 2C is 300. It counts 16-bit units, not
// bytes.
TEST(BitStream, WideStringPrefixes) {
    struct Case {
        std::vector<uint8_t> bytes;
        size_t length;
    };
    std::vector<uint8_t> longForm = {0x01, 0x2C};
    for (int i = 0; i < 300; ++i) {
        longForm.push_back(static_cast<uint8_t>(i));
        longForm.push_back(0x04);
    }
    const Case cases[] = {
        {{0x85, 'h', 0, 'e', 0, 'l', 0, 'l', 0, 'o', 0}, 5},
        {{0x80}, 0},
        {longForm, 300},
    };
    for (const auto& c : cases) {
        BitStream s(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        // Old content shows that the reader replaces the string, which matters most for the empty
        // case.
        std::u16string out = u"stale";
        s.ReadWideString(out);
        ASSERT_EQ(out.size(), c.length);
        EXPECT_EQ(s.GetReadPosition(), s.GetWritePosition());
    }
    BitStream hello(cases[0].bytes.data(), 11);
    std::u16string out;
    hello.ReadWideString(out);
    EXPECT_EQ(out, u"hello");
    BitStream cyrillic(longForm.data(), static_cast<uint32_t>(longForm.size()));
    cyrillic.ReadWideString(out);
    EXPECT_EQ(out[1], u'\u0401');
}

// The switch lies between 127, the last length that fits in seven bits, and 128, which needs the
// two-byte form.
TEST(BitStream, LengthPrefixShortAndLongFormsAreByteAligned) {
    const struct {
        uint32_t length;
        std::vector<uint8_t> bytes;
    } cases[] = {{0, {0x80}},
                 {127, {0xFF}},
                 {128, {0x00, 0x80}},
                 {0x1234, {0x12, 0x34}},
                 {BitStream::kMaxPrefixedLength, {0x7F, 0xFF}}};
    for (const auto& c : cases) {
        BitStream s(4);
        s.WriteLengthPrefix(c.length);
        EXPECT_EQ(WrittenBytes(s), c.bytes) << c.length;
        EXPECT_EQ(s.ReadLengthPrefix(), c.length);
    }
    BitStream odd(4);
    odd.WriteUInt8(1, 3);
    odd.WriteLengthPrefix(5);
    // 3 bits and an 8 bit prefix end at bit 11, and the writer pads to 16. The reader must skip
    // the same padding.
    EXPECT_EQ(odd.GetWritePosition(), 16);
    odd.ReadUInt32(3);
    EXPECT_EQ(odd.ReadLengthPrefix(), 5u);
    EXPECT_EQ(odd.GetReadPosition(), 16);
}

TEST(BitStream, RawFloatTravelsAsItsThirtyTwoBits) {
    const float values[] = {0.0f, -0.0f, 1.5f, -3.25e-7f, 3.4e38f};
    for (float value : values) {
        BitStream s(4);
        s.WriteRawFloat(value);
        s.WriteUInt8(1, 1);
        ASSERT_EQ(s.GetWritePosition(), 33);
        const float back = s.ReadRawFloat();
        // Compared byte by byte because -0.0f == 0.0f is true, which would hide a lost sign.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << value;
    }
    BitStream one(4);
    one.WriteRawFloat(1.0f);
    EXPECT_EQ(one.ReadUInt32(32), 0x3F800000u);
}

TEST(BitStream, WideStringAfterAnOddFieldIsAligned) {
    BitStream s(4);
    s.WriteUInt8(1, 3);
    s.WriteUInt8(0x82, 8);
    // The prefix ends at bit 11 and the text starts at 16, so this padding must be written for the
    // reader to find the characters.
    s.AlignWrite();
    s.WriteUInt16(0x20AC, 16);
    s.WriteUInt16(u'A', 16);
    s.ReadUInt32(3);
    std::u16string out;
    s.ReadWideString(out);
    EXPECT_EQ(out, u"\u20ACA");
}

TEST(BitStream, ShortWideStringIsEmptyAndReadsOnAfterThePrefix) {
    const uint8_t bytes[] = {0x84, 'a', 0, 'b', 0, 'c'};
    BitStream s(bytes, sizeof bytes);
    std::u16string out = u"stale";
    // The prefix promises 4 characters, 8 bytes, but 5 bytes are left. The reader empties the
    // string without throwing and stops right after the prefix.
    s.ReadWideString(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(s.GetReadPosition(), 8);
    EXPECT_EQ(s.ReadUInt32(8), static_cast<uint32_t>('a'));
}

TEST(BitStream, PrefixedTextsAndByteListsRoundTripAfterAnOddField) {
    BitStream s(4);
    s.WriteUInt8(1, 3);
    s.WriteNarrowString("abc");
    s.WriteWideString(u"\u20ACz");
    const uint8_t bytes[] = {0, 0xFF, 7};
    s.WriteByteList(bytes, sizeof bytes);
    s.WriteNarrowString(std::string(300, 'q'));
    // The prefix follows the odd field at once; the padding comes after it.
    const std::vector<uint8_t> written = WrittenBytes(s);
    // The odd field 001 and the prefix 0x83 join as 00110000 011, padded to 30 60. The later 0x82
    // starts on a full byte already and needs no padding.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 10),
              (std::vector<uint8_t>{0x30, 0x60, 'a', 'b', 'c', 0x82, 0xAC, 0x20, 'z', 0}));
    s.ReadUInt32(3);
    std::string narrow;
    std::u16string wide;
    std::vector<uint8_t> list;
    EXPECT_TRUE(s.ReadNarrowString(narrow));
    EXPECT_EQ(narrow, "abc");
    EXPECT_TRUE(s.ReadWideString(wide));
    EXPECT_EQ(wide, u"\u20ACz");
    EXPECT_TRUE(s.ReadByteList(list));
    EXPECT_EQ(list, (std::vector<uint8_t>{0, 0xFF, 7}));
    EXPECT_TRUE(s.ReadNarrowString(narrow));
    EXPECT_EQ(narrow, std::string(300, 'q'));
    EXPECT_EQ(s.GetReadPosition(), s.GetWritePosition());
}

TEST(BitStream, WritersCutAtThePrefixLimitAndShortReadsFail) {
    BitStream s(4);
    s.WriteNarrowString(std::string(BitStream::kMaxPrefixedLength + 5, 'x'));
    // The text is cut to the greatest length a prefix can hold, and two bytes of prefix come
    // before it.
    EXPECT_EQ(s.GetWritePosition(), 8 * (2 + static_cast<int>(BitStream::kMaxPrefixedLength)));
    s.WriteByteList(nullptr, 9);
    // A null list is written as an empty one, whose prefix is 0x80, whatever count was passed.
    EXPECT_EQ(s.GetData()[s.GetBytesWritten() - 1], 0x80);

    // The prefix claims 4 bytes and 2 follow. Both readers report failure and clear the old
    // content of their output.
    const uint8_t shortText[] = {0x84, 'a', 'b'};
    BitStream narrowStream(shortText, sizeof shortText);
    std::string narrow = "stale";
    EXPECT_FALSE(narrowStream.ReadNarrowString(narrow));
    EXPECT_TRUE(narrow.empty());
    EXPECT_EQ(narrowStream.GetReadPosition(), 8);
    BitStream listStream(shortText, sizeof shortText);
    std::vector<uint8_t> list = {1};
    EXPECT_FALSE(listStream.ReadByteList(list));
    EXPECT_TRUE(list.empty());
}

TEST(BitStream, RandomInputNeverReadsOutsideTheBuffer) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes(rng() % 24);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(rng());
        }
        BitStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
        try {
            // The loop has no exit of its own: it runs until a read throws. Inputs of length 0 are
            // included, and dest has room for the 63 bits that can be asked for.
            for (;;) {
                std::u16string text;
                s.ReadUInt32(static_cast<int>(rng() % 12));
                s.ReadWideString(text);
                uint8_t dest[8];
                s.ReadBits(dest, static_cast<int>(rng() % 64));
            }
        } catch (const BitStream::EBufferUnderflow&) {
        }
        EXPECT_LE(s.GetReadPosition(), static_cast<int>(bytes.size() * 8) + 7);
    }
}

TEST(BitStream, PositionsOutsideTheBufferAreRefused) {
    BitStream s(2);
    EXPECT_THROW(s.SetReadPosition(-1), std::out_of_range);
    EXPECT_THROW(s.SetWritePosition(17), std::out_of_range);
    EXPECT_THROW(s.WriteBitsAt(-8, 1, 8), std::out_of_range);
    s.SetReadPosition(16);
    EXPECT_THROW(s.ReadUInt32(1), BitStream::EBufferUnderflow);
}

// Both streams go on from bit 8 after the copy, so a shared buffer would leave the same second
// byte in each.
TEST(BitStream, CopiesOwnTheirBuffers) {
    BitStream a(2);
    a.WriteUInt8(0x12, 8);
    BitStream b = a;
    b.WriteUInt8(0x34, 8);
    a.WriteUInt8(0x56, 8);
    EXPECT_EQ(WrittenBytes(a), (std::vector<uint8_t>{0x12, 0x56}));
    EXPECT_EQ(WrittenBytes(b), (std::vector<uint8_t>{0x12, 0x34}));
}

// The range is split into 2^n steps, rounded and capped at 2^n - 1. So 512 of 1024 in 16 bits is
// 32768, 0.25 in one bit is 0.5 rounded up to 1, and the upper end would be 65536 but is held at
// 65535. A range of no width gives 0.
TEST(Quantize, CodesAndClamps) {
    struct Case {
        float v, lo, hi;
        int n;
        uint32_t code;
    };
    const Case cases[] = {
        {512, 0, 1024, 16, 32768},    {0, 0, 1024, 16, 0},        {1024, 0, 1024, 16, 65535},
        {-5, 0, 1024, 16, 0},         {5000, 0, 1024, 16, 65535}, {7, 3, 3, 8, 0},
        {8192, 0, 8192, 20, 1048575}, {-3, 0, 8192, 20, 0},       {300, -256, 256, 14, 16383},
        {0, -256, 256, 14, 8192},     {1, 0, 1, 32, 0xFFFFFFFFu}, {0.25f, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuantizeFloat(c.v, c.lo, c.hi, c.n), c.code)
            << c.v << " over " << c.lo << ".." << c.hi << " in " << c.n;
    }
    // NaN has no place in the range and clamping by comparison may not stop it, so a fixed code is
    // required.
    EXPECT_EQ(QuantizeFloat(std::nanf(""), 0, 1, 8), 0u);
}

TEST(Quantize, SignedScales) {
    EXPECT_EQ(QuantizeSignedFloat(1.0f, 0, 1, 8, false), 255u);
    EXPECT_EQ(QuantizeSignedFloat(0.5f, 0, 1, 8, false), 128u);
    // With the last argument true, the upper end codes as 128 instead of 255. Values beyond it
    // clamp to the same code, and -1 gives 0.
    EXPECT_EQ(QuantizeSignedFloat(1.0f, 0, 1, 8, true), 128u);
    EXPECT_EQ(QuantizeSignedFloat(2.0f, 0, 1, 8, true), 128u);
    EXPECT_EQ(QuantizeSignedFloat(-1.0f, 0, 1, 8, true), 0u);
}

// The top code decodes to one step below the upper end: for 14 bits over -256..256 a step is 512 /
// 16384 = 0.03125, which gives 255.96875. Code 0 gives the lower end exactly.
TEST(Quantize, DequantizedValues) {
    EXPECT_FLOAT_EQ(DequantizeFloat(1048575, 0, 8192, 20), 8191.9921875f);
    EXPECT_FLOAT_EQ(DequantizeFloat(16383, -256, 256, 14), 255.96875f);
    EXPECT_FLOAT_EQ(DequantizeFloat(0, -256, 256, 14), -256.0f);
}
