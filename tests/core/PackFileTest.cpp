/*
 * Writes packs with PackWriter or by hand, opens them with PackFile and compares what comes back,
 * for sound packs and for damaged ones. Opening a pack fills the caller's entry map, and ReadEntry
 * later reads one entry from the file through that map. Fatal messages go to a list through a
 * handler, which must be set before a pack is opened, since the default one ends the process.
 * Other tests take CompressedBlock and PackCipher alone and compare them with zlib or with slow
 * reference code.
 */
#include "core/files/PackFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "RecordedWarnings.h"
#include "core/files/CompressedBlock.h"
#include "core/files/DataBaseManager.h"
#include "core/files/PackCipher.h"
#include "packwriter/PackWriter.h"
#include "support/AssetTestFolder.h"

namespace packfiletest {

// One list for the whole program, because the handler is a plain function and cannot reach the
// fixture. It outlives the single test, so SetUp must empty it.
std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
}

// Returns to its caller, so the reader carries on after a fatal message and the tests can see what
// it does next: it leaves an invalid pack or an empty entry.
void RecordFatal(const std::string& message) {
    Messages().push_back(message);
}

// Compressible text, so that LZO blocks are really compressed.
std::vector<uint8_t> SampleText(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        text += "line " + std::to_string(i % 17) + " of the sample content\n";
    }
    return AssetBytes(text);
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> out(n);
    for (auto& b : out) {
        b = static_cast<uint8_t>(gen());
    }
    return out;
}

// Copies instead of casting, as the offset need not be aligned. Four bytes must exist from there
// on; they are taken in the machine's own byte order.
uint32_t LoadU32(const std::vector<uint8_t>& v, size_t at) {
    uint32_t x;
    std::memcpy(&x, v.data() + at, 4);
    return x;
}

class PackFileTest : public ::testing::Test {
protected:
    AssetTestFolder folder;
    PackFile::EntryMap entries;

    void SetUp() override {
        Messages().clear();
        PackFile::SetFatalHandler(&RecordFatal);
    }
    void TearDown() override { PackFile::SetFatalHandler(nullptr); }

    // Gives an empty vector both for a name that is not in the map and for a failed read, so the
    // failure tests look at the messages too. The map is keyed by interned names, and find is used
    // because operator[] would add a missing one.
    std::vector<uint8_t> ReadEntry(const char* name) {
        auto it = entries.find(InternName(name));
        return it == entries.end() ? std::vector<uint8_t>() : it->second.Read(it->first);
    }
};

struct RoundTripCase {
    uint32_t version;
    bool raw;
};

class PackRoundTrip : public PackFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Three kinds of content: text that compresses, noise that does not, and an empty file that still
// gets an entry. The text goes in as Foo.TXT and is found as foo.txt.
TEST_P(PackRoundTrip, WriterOutputReadsBack) {
    const RoundTripCase c = GetParam();
    PackWriter writer(c.version);
    writer.SetRaw(c.raw);
    const std::vector<uint8_t> text = SampleText(200);
    const std::vector<uint8_t> noise = RandomBytes(5000, 7);
    ASSERT_TRUE(writer.AddFile("Foo.TXT", text));
    ASSERT_TRUE(writer.AddFile("noise.bin", noise));
    ASSERT_TRUE(writer.AddFile("empty.dat", {}));
    ASSERT_TRUE(writer.Write(folder / "content.pak"));

    PackFile pack(folder.Path(), "content", entries);
    EXPECT_TRUE(pack.IsValid());
    EXPECT_EQ(pack.GetVersion(), c.version);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(ReadEntry("foo.txt"), text);  // names are folded when read
    EXPECT_EQ(ReadEntry("noise.bin"), noise);
    EXPECT_TRUE(ReadEntry("empty.dat").empty());
    EXPECT_EQ(entries["foo.txt"].size, text.size());
    EXPECT_EQ(std::string(entries["foo.txt"].packPath.c_str()), folder / "content.pak");
    // The LZO form must be smaller than the text; a raw block holds the full text plus its 12-byte
    // header.
    if (!c.raw) {
        EXPECT_LT(entries["foo.txt"].storedSize, text.size());
    }
    EXPECT_TRUE(Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, PackRoundTrip,
                         ::testing::Values(RoundTripCase{0, false}, RoundTripCase{1, false},
                                           RoundTripCase{1, true}, RoundTripCase{2, false},
                                           RoundTripCase{7, true}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return "V" + std::to_string(info.param.version) +
                                    (info.param.raw ? "Raw" : "Lzo");
                         });

TEST_F(PackFileTest, VersionZeroHasNoSignature) {
    PackWriter writer(0);
    writer.AddFile("a.txt", AssetBytes("alpha"));
    const std::vector<uint8_t> bytes = writer.Build("zero.pak");
    EXPECT_NE(std::memcmp(bytes.data(), "PACK", 4), 0);
    folder.Write("zero.pak", bytes);
    PackFile pack(folder.Path(), "zero", entries);
    EXPECT_EQ(pack.GetVersion(), 0u);
    EXPECT_EQ(ReadEntry("a.txt"), AssetBytes("alpha"));
}

TEST_F(PackFileTest, BlockCheckIsTheSeededCrc) {
    const std::vector<uint8_t> data = SampleText(50);
    for (bool raw : {false, true}) {
        // A block is a length word, a check word, the four characters LZO1 and, from byte 12, the
        // payload. The low 31 bits of the first word hold the decoded length, and its top bit
        // marks a payload stored as it is. The check keeps only 31 bits.
        const std::vector<uint8_t> block = CompressedBlock::Encode(data.data(), data.size(), raw);
        ASSERT_GE(block.size(), 12u);
        EXPECT_EQ(std::memcmp(block.data() + 8, "LZO1", 4), 0);
        const size_t payload = block.size() - 12;
        // Reflected CRC-32 from the payload length, without final inversion:
        // zlib's crc32 inverts before and after, so undo both.
        const uint32_t expected =
            ~static_cast<uint32_t>(crc32(~static_cast<uint32_t>(payload), block.data() + 12,
                                         static_cast<uInt>(payload))) &
            0x7FFFFFFFu;
        EXPECT_EQ(LoadU32(block, 4), expected);
        EXPECT_EQ(LoadU32(block, 0) & 0x80000000u, raw ? 0x80000000u : 0u);
        std::vector<uint8_t> out;
        ASSERT_TRUE(CompressedBlock::Decode(block.data(), block.size(), out));
        EXPECT_EQ(out, data);
    }
}

TEST_F(PackFileTest, StoredBlockReturnsPayloadEvenWhenItIsLzoData) {
    const std::vector<uint8_t> data = SampleText(50);
    std::vector<uint8_t> lzo = CompressedBlock::Encode(data.data(), data.size(), false);
    // Wrap the compressed stream (header stripped) as a stored block.
    std::vector<uint8_t> payload(lzo.begin() + 12, lzo.end());
    // The top bit of the length word decides alone: this payload is LZO data but must come back
    // unchanged, not be decompressed.
    std::vector<uint8_t> block = CompressedBlock::Encode(payload.data(), payload.size(), true);
    std::vector<uint8_t> out;
    ASSERT_TRUE(CompressedBlock::Decode(block.data(), block.size(), out));
    EXPECT_EQ(out, payload);
}

TEST_F(PackFileTest, ABlockDoesNotDependOnTheBlocksEncodedBeforeIt) {
    // The compressor's work memory is reused from block to block: a block
    // made after other data is the same bytes and decodes the same.
    const std::vector<uint8_t> data = SampleText(60);
    const std::vector<uint8_t> first = CompressedBlock::Encode(data.data(), data.size(), false);
    std::vector<uint8_t> other = SampleText(400);
    std::reverse(other.begin(), other.end());
    (void)CompressedBlock::Encode(other.data(), other.size(), false);
    const std::vector<uint8_t> again = CompressedBlock::Encode(data.data(), data.size(), false);
    EXPECT_EQ(again, first);
    std::vector<uint8_t> out;
    ASSERT_TRUE(CompressedBlock::Decode(again.data(), again.size(), out));
    EXPECT_EQ(out, data);
}

TEST_F(PackFileTest, DamagedBlocksAreRefused) {
    const std::vector<uint8_t> data = SampleText(40);
    const std::vector<uint8_t> good = CompressedBlock::Encode(data.data(), data.size(), false);
    std::vector<uint8_t> out;
    // Every truncation fails, without reading outside the bytes given.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(CompressedBlock::Decode(cut.data(), cut.size(), out)) << n;
    }
    // Replaces only the length word. The check covers the payload and the payload's length, not
    // this word, so it still matches and the decoder has to refuse on the length alone.
    auto withWord = [&](uint32_t word, bool raw) {
        std::vector<uint8_t> b = CompressedBlock::Encode(data.data(), data.size(), raw);
        std::memcpy(b.data(), &word, 4);
        return b;
    };
    // Stored length beyond the payload.
    std::vector<uint8_t> b = withWord(0x80000000u | uint32_t(data.size() + 1), true);
    EXPECT_FALSE(CompressedBlock::Decode(b.data(), b.size(), out));
    // A decoded length no LZO stream of this size can reach: refused up front.
    b = withWord(0x7FFFFFF0u, false);
    EXPECT_FALSE(CompressedBlock::Decode(b.data(), b.size(), out));
    // Wrong decoded length for the stream.
    b = withWord(uint32_t(data.size() - 1), false);
    EXPECT_FALSE(CompressedBlock::Decode(b.data(), b.size(), out));
    // Bad magic and bad check.
    b = good;
    b[9] = 'X';
    EXPECT_FALSE(CompressedBlock::Decode(b.data(), b.size(), out));
    b = good;
    b.back() ^= 0x01;
    EXPECT_FALSE(CompressedBlock::Decode(b.data(), b.size(), out));
    EXPECT_TRUE(out.empty());
}

TEST_F(PackFileTest, VersionTwoIgnoresPackChecks) {
    PackWriter writer(2);
    writer.AddFile("doc.txt", AssetBytes("plain pack"));
    // In the built file, eight bytes of signature and version come first, then a 20-byte header of
    // five words. The two bytes changed below lie in the last two of these words.
    std::vector<uint8_t> bytes = writer.Build("plain.pak");
    // Header check and index check: arbitrary values.
    bytes[8 + 12] ^= 0x5A;
    bytes[8 + 16] ^= 0xA5;
    folder.Write("plain.pak", bytes);
    PackFile pack(folder.Path(), "plain", entries);
    ASSERT_TRUE(pack.IsValid());
    // Read takes the check from the map entry, so changing it here, between opening and reading,
    // is enough to make it wrong.
    entries["doc.txt"].check ^= 0x1234;  // the entry check too
    EXPECT_EQ(ReadEntry("doc.txt"), AssetBytes("plain pack"));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PackFileTest, MissingPackHasNoEntries) {
    // A pack that is not there is no fatal error: it stays unopened, adds no entries and gives no
    // message.
    PackFile pack(folder.Path(), "absent", entries);
    EXPECT_FALSE(pack.IsOpen());
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(Messages().empty());
}

// One kind of damage to a pack of two entries, with the exact message it must give, trailing
// newline included where there is one. failsAtOpen tells whether the constructor notices the
// damage or only the later read of last.txt.
struct CorruptionCase {
    const char* what;
    // Offset from the start (>= 0) or from the end (< 0) of the file.
    long offset;
    // 0 flips a byte; otherwise the file is cut to this many bytes.
    size_t cutTo;
    const char* message;
    bool failsAtOpen;
};

class PackCorruption : public PackFileTest, public ::testing::WithParamInterface<CorruptionCase> {};

TEST_P(PackCorruption, GivesTheMessageAndFails) {
    const CorruptionCase c = GetParam();
    PackWriter writer(1);
    writer.AddFile("first.txt", SampleText(30));
    // Added last, so its data ends the file, and damage counted from the end hits this entry.
    writer.AddFile("last.txt", SampleText(60));
    std::vector<uint8_t> bytes = writer.Build("bad.pak");
    if (c.cutTo != 0) {
        bytes.resize(std::min(bytes.size(), c.cutTo));
    } else {
        // A negative offset counts back from the end: -3 is the third byte from the last.
        const size_t at = c.offset >= 0 ? size_t(c.offset) : bytes.size() - size_t(-c.offset);
        bytes[at] ^= 0x10;
    }
    folder.Write("bad.pak", bytes);
    PackFile pack(folder.Path(), "bad", entries);
    if (c.failsAtOpen) {
        EXPECT_FALSE(pack.IsValid());
        EXPECT_TRUE(entries.empty());
    } else {
        EXPECT_TRUE(pack.IsValid());
        EXPECT_TRUE(ReadEntry("last.txt").empty());
    }
    // Exactly one message: once a stage has failed, the later ones must not report again.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], c.message);
}

// The offsets follow the layout: the header starts at byte 8 and the index at 8 + 20 = 28. Cutting
// to 20 bytes leaves part of the header; cutting to 33 leaves all of it and 5 bytes of the index.
// Byte 9 lies in the first word of the header, byte 24 begins its last, and byte 31 is the fourth
// of the index. Damage to an entry is noticed only when that entry is read.
INSTANTIATE_TEST_SUITE_P(
    Damage, PackCorruption,
    ::testing::Values(
        CorruptionCase{"HeaderCut", 0, 20, "Failed to read header of pack file bad.pak\n", true},
        CorruptionCase{"HeaderByte", 9, 0, "Checksum failed for pack file header bad.pak", true},
        CorruptionCase{"HeaderCheck", 8 + 16, 0, "Checksum failed for pack file header bad.pak",
                       true},
        CorruptionCase{"IndexCut", 0, 8 + 20 + 5,
                       "Failed reading index table for pack file bad.pak", true},
        CorruptionCase{"IndexByte", 8 + 20 + 3, 0,
                       "Index table for pack bad.pak failed CRC check.\n", true},
        CorruptionCase{"EntryByte", -3, 0, "Compressed Pack file last.txt failed CRC check.\n",
                       false}),
    [](const ::testing::TestParamInfo<CorruptionCase>& info) { return info.param.what; });

TEST_F(PackFileTest, TruncatedDataAreaIsAReadFailure) {
    PackWriter writer(1);
    writer.AddFile("first.txt", SampleText(30));
    writer.AddFile("last.txt", SampleText(60));
    std::vector<uint8_t> bytes = writer.Build("short.pak");
    // The index is whole, so the pack opens. The data of last.txt is now 4 bytes short of its
    // stored size, which gives the message for a failed read rather than the one for the CRC.
    bytes.resize(bytes.size() - 4);
    folder.Write("short.pak", bytes);
    PackFile pack(folder.Path(), "short", entries);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_FALSE(ReadEntry("first.txt").empty());
    EXPECT_TRUE(ReadEntry("last.txt").empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Compressed Pack file last.txt failed file read.\n");
}

TEST_F(PackFileTest, UndecodableEntryOfPlainPack) {
    RecordedWarnings log;
    // Version 2 skips the checks of the pack itself, so the damage gets as far as the block
    // decoder. In a version 1 pack the entry check stops it first, with another message.
    PackWriter writer(2);
    writer.AddFile("doc.txt", SampleText(30));
    std::vector<uint8_t> bytes = writer.Build("plain.pak");
    bytes.back() ^= 0x40;  // the block's own check no longer matches
    folder.Write("plain.pak", bytes);
    PackFile pack(folder.Path(), "plain", entries);
    EXPECT_TRUE(ReadEntry("doc.txt").empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Pack file decompression error doc.txt\n");
    // One Warning line names the pack, the entry and the block's offset.
    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    const std::string prefix = "Warning|CompressedBlock|Decode|" + (folder / "plain.pak") +
                               " (entry doc.txt): block at "
                               "offset " +
                               std::to_string(entries[InternName("doc.txt")].position) +
                               " fails its check";
    EXPECT_EQ(warnings[0].rfind(prefix, 0), 0u) << warnings[0];
}

TEST_F(PackFileTest, EveryRefusedBlockLogsOneWarning) {
    const std::vector<uint8_t> data = SampleText(40);
    const std::vector<uint8_t> good = CompressedBlock::Encode(data.data(), data.size(), false);
    std::vector<uint8_t> badMagic = good;
    badMagic[9] = 'X';
    std::vector<uint8_t> badCheck = good;
    badCheck.back() ^= 0x01;
    std::vector<uint8_t> wrongLength = good;
    const uint32_t word = uint32_t(data.size() - 1);
    std::memcpy(wrongLength.data(), &word, 4);
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 8);
    for (const std::vector<uint8_t>* block :
         std::vector<const std::vector<uint8_t>*>{&badMagic, &badCheck, &wrongLength, &cut}) {
        // A new log for each block, so that the count starts at zero.
        RecordedWarnings log;
        std::vector<uint8_t> out;
        EXPECT_FALSE(
            CompressedBlock::Decode(block->data(), block->size(), out, 0xFFFFFFFFu, "x.pak", 40));
        const std::vector<std::string> warnings = log.Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("Warning|CompressedBlock|Decode|x.pak: block at offset 40 ", 0),
                  0u)
            << warnings[0];
    }
    RecordedWarnings log;
    std::vector<uint8_t> out;
    EXPECT_TRUE(CompressedBlock::Decode(good.data(), good.size(), out));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PackFileTest, EntryOfSizeZeroReadsNullWithoutTouchingTheFile) {
    PackEntry entry;
    entry.size = 0;
    entry.storedSize = 100;
    // The position is far outside any file written here and no pack path is set, so a Read that
    // tried the file would fail and leave a message. The size has to be looked at first.
    entry.position = 1u << 30;
    EXPECT_TRUE(entry.Read("x").empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PackFileTest, IndexRecordsSkipLineEndsAndStopAtTheEnd) {
    // A hand-made index: a record led by CR LF, a name ended by LF, and a
    // last record cut short.
    std::vector<uint8_t> index;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            index.push_back(uint8_t(v >> (8 * i)));
    };
    const std::vector<uint8_t> payload = AssetBytes("payload");
    std::vector<uint8_t> block = CompressedBlock::Encode(payload.data(), payload.size(), true);
    // Each record is a name, its terminator and six words, of which the fourth is the stored size
    // and the fifth the decoded one. The others are zero, so both records lead to the same block,
    // the one right after the index. A name that already ends in LF gets no zero byte, as that
    // byte would shift the six words.
    for (const char* name : {"\r\nUPPER.txt", "second.txt\n"}) {
        index.insert(index.end(), name, name + std::strlen(name));
        if (name[std::strlen(name) - 1] != '\n')
            index.push_back(0);
        put(0);
        put(0);
        put(0);
        put(uint32_t(block.size()));
        put(uint32_t(payload.size()));
        put(0);
    }
    // The name is complete, but only two of the 24 bytes that should follow it are there, so the
    // entry ends up with size zero.
    index.insert(index.end(), {'c', 'u', 't', 0, 1, 2});
    std::vector<uint8_t> storedIndex = CompressedBlock::Encode(index.data(), index.size(), false);
    std::vector<uint8_t> file = {'P', 'A', 'C', 'K'};
    // Version 2 lets the check words stay zero. The two sizes are those of the index as stored and
    // as decoded.
    for (uint32_t v : {2u, uint32_t(storedIndex.size()), uint32_t(index.size()), 5u, 0u, 0u}) {
        for (int i = 0; i < 4; ++i)
            file.push_back(uint8_t(v >> (8 * i)));
    }
    file.insert(file.end(), storedIndex.begin(), storedIndex.end());
    file.insert(file.end(), block.begin(), block.end());
    folder.Write("hand.pak", file);
    PackFile pack(folder.Path(), "hand", entries);
    ASSERT_TRUE(pack.IsValid());
    EXPECT_EQ(pack.GetIndex().size(), 3u);  // the cut record is kept, then reading stops
    EXPECT_EQ(ReadEntry("upper.txt"), payload);
    EXPECT_EQ(ReadEntry("second.txt"), payload);
    ASSERT_EQ(entries.count("cut"), 1u);
    EXPECT_EQ(entries["cut"].size, 0u);
}

// Runs without the fixture: SetUp would install the recording handler, and the process would then
// live on instead of exiting with 1.
TEST(PackFileDeathTest, DamagedHeaderEndsTheProcessWithCodeOne) {
    AssetTestFolder folder;
    PackWriter writer(1);
    writer.AddFile("a.txt", AssetBytes("alpha"));
    std::vector<uint8_t> bytes = writer.Build("broken.pak");
    bytes[8 + 16] ^= 1;
    folder.Write("broken.pak", bytes);
    PackFile::EntryMap entries;
    EXPECT_EXIT({ PackFile pack(folder.Path(), "broken", entries); }, ::testing::ExitedWithCode(1),
                "");
}

// Bit-at-a-time forms of the check and the keystream, independent of the
// word-wise ones the reader uses.
uint32_t BitwiseCrc(uint32_t crc, const uint8_t* data, size_t length) {
    // crc is the raw register; nothing is inverted before or after. With crc 0 and the byte 0x80,
    // seven shifts bring the bit down to 1, and the eighth step finds it set and leaves
    // 0xEDB88320.
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return crc;
}

// The state steps once per byte, wrapping at 32 bits, and bits 16 to 23 of the new state are the
// key byte. From state 0 the first step gives 1013904223, or 0x3C6EF35F, so the first byte is
// XORed with 0x6E.
void BytewiseScramble(uint32_t state, uint8_t* data, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        data[i] ^= static_cast<uint8_t>(state >> 16);
    }
}

TEST(PackCipher, WordWiseFormsMatchTheBytewiseDefinitions) {
    std::mt19937 random(7);
    // The longest run, 4096 bytes from offset 3, ends at 4099, inside the buffer.
    std::vector<uint8_t> buffer(4096 + 8);
    for (uint8_t& b : buffer) {
        b = static_cast<uint8_t>(random());
    }
    // Lengths around the word and lane boundaries, seeds with the high bits
    // set and clear, and starts that are not word-aligned.
    for (size_t length : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 23u, 24u, 63u, 64u, 65u, 1000u, 4096u}) {
        for (uint32_t seed : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
            for (size_t misalign : {0u, 3u}) {
                SCOPED_TRACE(testing::Message() << length << " " << seed << " " << misalign);
                const uint8_t* data = buffer.data() + misalign;
                EXPECT_EQ(PackCipher::Crc(seed, data, length), BitwiseCrc(seed, data, length));
                std::vector<uint8_t> ours(data, data + length);
                std::vector<uint8_t> reference = ours;
                PackCipher::Scramble(seed, ours.data(), ours.size());
                BytewiseScramble(seed, reference.data(), reference.size());
                EXPECT_EQ(ours, reference);
            }
        }
    }
}

TEST(PackCipher, ScrambleIsItsOwnInverseAndSeedDependent) {
    std::vector<uint8_t> data = SampleText(3);
    const std::vector<uint8_t> original = data;
    // XOR with the same keystream twice restores the data, so one function serves both directions.
    // The neighbouring seed 1235 must already give a different result.
    PackCipher::Scramble(1234, data.data(), data.size());
    EXPECT_NE(data, original);
    std::vector<uint8_t> other = original;
    PackCipher::Scramble(1235, other.data(), other.size());
    EXPECT_NE(data, other);
    PackCipher::Scramble(1234, data.data(), data.size());
    EXPECT_EQ(data, original);
    // The letter case of the name must not change the start value.
    EXPECT_EQ(PackCipher::HeaderCrcStart("Startup.PAK"), PackCipher::HeaderCrcStart("startup.pak"));
}

}  // namespace packfiletest
