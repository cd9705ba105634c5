/*
 * Builds chunk containers in memory, packs them into data.pak and reads them back by name through
 * the database, checking how the chunk walk moves, what it lets a reader see and how it ends. A
 * container is a 22-byte header followed by chunks, each with a header of the same size and a
 * payload. The walk goes forward, and reads are confined to the current chunk. Further tests cover
 * damaged containers, plain text files, reads from disk, tokenizing and the byte reader.
 */
#include "core/files/ChunkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordedWarnings.h"
#include "chunkwriter/ChunkWriter.h"
#include "core/files/AssetFile.h"
#include "core/files/DataBaseManager.h"
#include "packwriter/PackWriter.h"
#include "support/AssetTestFolder.h"

namespace chunkfiletest {

class ChunkFileTest : public ::testing::Test {
protected:
    AssetTestFolder folder;

    // The database is one shared instance; dropping it here keeps a pack served by one test from
    // answering the next.
    void TearDown() override { DataBaseManager::DestroyInstance(); }

    // Serves files from a pack, as the game does.
    void Serve(std::vector<std::pair<std::string, std::vector<uint8_t>>> files) {
        PackWriter writer(1);
        for (auto& [name, bytes] : files) {
            writer.AddFile(name, bytes);
        }
        // A failed ASSERT returns from this helper alone: the test body would run on with no
        // database created.
        ASSERT_TRUE(writer.Write(folder / "data.pak"));
        DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");
    }

    static std::vector<uint8_t> ThreeChunks() {
        ChunkWriter writer(2, 5);
        writer.AddChunk("head", 1, 0, AssetBytes("HEAD"));
        // The payload is little-endian: 01 00 00 00 is the integer 1, and 00 00 80 3F is
        // 0x3F800000, the float 1.0.
        writer.AddChunk("mesh", 3, 1, {1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F});
        // This name fills the 16-byte name field and leaves no room for a terminator, so reading
        // it back must stop at 16 characters.
        writer.AddChunk("exactly16chars!!", 9, 9, AssetBytes("tail"));
        return writer.Build();
    }
};

TEST_F(ChunkFileTest, WalksEveryChunkAndReadsPayloads) {
    Serve({{"model.bin", ThreeChunks()}});
    // The pack holds "model.bin"; the lookup ignores case.
    ChunkFile file("MODEL.bin", true);
    ASSERT_TRUE(file.IsLoaded());
    ASSERT_TRUE(file.IsChunked());
    EXPECT_EQ(file.GetChunkCount(), 3u);
    EXPECT_EQ(file.GetContainerHeader().major, 2);
    EXPECT_EQ(file.GetContainerHeader().minor, 5);

    ASSERT_TRUE(file.NextChunk());
    EXPECT_EQ(file.GetCurrentChunk().Name(), "head");
    char head[4];
    EXPECT_TRUE(file.ReadBytes(head, 4));
    EXPECT_TRUE(file.Reader().IsExhausted());
    // The file goes on with "mesh", but reads stop at the end of the current chunk.
    EXPECT_FALSE(file.ReadBytes(head, 1));

    uint8_t major = 0;
    uint8_t minor = 0;
    ASSERT_TRUE(file.FindChunk("mesh", major, minor));
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 1);
    uint32_t count = 0;
    float scale = 0;
    EXPECT_TRUE(file.Reader().ReadU32(count));
    EXPECT_TRUE(file.Reader().ReadFloat(scale));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(scale, 1.0f);

    ASSERT_TRUE(file.NextChunk());
    EXPECT_EQ(file.GetCurrentChunk().Name(), "exactly16chars!!");
    EXPECT_FALSE(file.NextChunk());
    // Forward only: the earlier chunk is not found again.
    EXPECT_FALSE(file.FindChunk("head", major, minor));
}

TEST_F(ChunkFileTest, MissingOptionalChunkLeavesTheWalkWhereItWas) {
    Serve({{"model.bin", ThreeChunks()}});
    ChunkFile file("model.bin", true);
    ASSERT_TRUE(file.NextChunk());
    uint8_t head[2];
    ASSERT_TRUE(file.ReadBytes(head, 2));
    uint8_t major = 0, minor = 0;
    EXPECT_FALSE(file.FindOptionalChunk("absent", major, minor));
    // Still inside "head", two bytes read, and the later chunks still found.
    EXPECT_EQ(file.GetCurrentChunk().Name(), "head");
    EXPECT_EQ(file.Reader().GetBytesLeft(), 2u);
    EXPECT_EQ(file.GetChunksLeft(), 2u);
    // A successful optional search does move the walk: it passes over "mesh", which the search
    // below can then no longer find.
    ASSERT_TRUE(file.FindOptionalChunk("exactly16chars!!", major, minor));
    EXPECT_EQ(major, 9);
    EXPECT_FALSE(file.FindChunk("mesh", major, minor));
}

TEST_F(ChunkFileTest, NameComparisonIgnoresBytesAfterTheTerminator) {
    std::vector<uint8_t> bytes;
    ChunkWriter::AppendHeader(bytes, "chunky", 1, 0, 1);
    // The last argument is the chunk count in the container header but the payload size in a chunk
    // header, here 0.
    ChunkWriter::AppendHeader(bytes, "mesh", 1, 0, 0);
    std::memcpy(bytes.data() + 22 + 5, "garbage", 7);  // padding after "mesh\0"
    Serve({{"pad.bin", bytes}});
    AssetFile file("pad.bin", true);
    uint8_t major = 0;
    uint8_t minor = 0;
    EXPECT_TRUE(file.FindChunk("mesh", major, minor));
}

TEST_F(ChunkFileTest, HeaderOnlyContainerHasNoChunks) {
    RecordedWarnings log;
    ChunkWriter writer;
    const std::vector<uint8_t> bytes = writer.Build();
    ASSERT_EQ(bytes.size(), 22u);
    Serve({{"empty.bin", bytes}});
    AssetFile file("empty.bin", true);
    EXPECT_TRUE(file.IsChunked());
    EXPECT_FALSE(file.NextChunk());
    EXPECT_TRUE(log.Warnings().empty());  // used up is not damaged
}

// walk holds the expected result of each NextChunk call in turn, and its length sets how many
// calls are made; what names the test.
struct WalkCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<bool> walk;
};

std::vector<uint8_t> ClaimingThreeHoldingTwo() {
    ChunkWriter writer;
    writer.AddChunk("a", 1, 0, AssetBytes("1"));
    writer.AddChunk("b", 1, 0, AssetBytes("22"));
    // The header claims 3 though two chunks follow, so two steps succeed and the third finds no
    // bytes for a header.
    writer.SetDeclaredCount(3);
    return writer.Build();
}

// 64 bytes follow the chunk header, so 65 is the smallest size that does not fit. The other sizes
// aim at 32-bit arithmetic: 0x80000000 is negative when read as signed, and 0xFFFFFFFF added to
// the payload's offset, 22 + 22 = 44, wraps round to 43, which would look as if it fitted.
std::vector<uint8_t> HugeSize(uint32_t size) {
    std::vector<uint8_t> bytes;
    ChunkWriter::AppendHeader(bytes, "chunky", 1, 0, 2);
    ChunkWriter::AppendHeader(bytes, "big", 1, 0, size);
    bytes.resize(bytes.size() + 64, 0xEE);
    return bytes;
}

std::vector<uint8_t> CutHeader() {
    std::vector<uint8_t> bytes = ClaimingThreeHoldingTwo();
    // 22 bytes are the container header, 23 are chunk "a" with its one-byte payload, and 10 are
    // the start of the next header, which needs 22.
    bytes.resize(22 + 23 + 10);  // the second header is cut
    return bytes;
}

class ChunkWalk : public ChunkFileTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(ChunkWalk, StopsSafelyAtTheFirstChunkThatDoesNotFit) {
    RecordedWarnings log;
    Serve({{"walk.bin", GetParam().bytes}});
    ChunkFile file("walk.bin", true);
    std::vector<bool> walk;
    for (size_t i = 0; i < GetParam().walk.size(); ++i) {
        walk.push_back(file.NextChunk());
    }
    EXPECT_EQ(walk, GetParam().walk);
    // Damage leaves the file no longer chunked and the reader used up, so a caller that ignores
    // the false result has nothing left to read.
    EXPECT_FALSE(file.IsChunked());
    EXPECT_TRUE(file.Reader().IsExhausted());
    // One Warning line names the file and where the damage is; asking again
    // adds nothing.
    EXPECT_FALSE(file.NextChunk());
    const std::vector<std::string> warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 can match at the very start and nowhere else, which makes this a
    // prefix test.
    EXPECT_EQ(warnings[0].rfind("Warning|ChunkedData|NextChunk|walk.bin: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("offset"), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Damage, ChunkWalk,
                         ::testing::Values(WalkCase{"ClaimsThreeHoldsTwo",
                                                    ClaimingThreeHoldingTwo(),
                                                    {true, true, false}},
                                           WalkCase{"SizeHighBit", HugeSize(0x80000000u), {false}},
                                           WalkCase{"SizeAllOnes", HugeSize(0xFFFFFFFFu), {false}},
                                           WalkCase{"SizeOneTooMany", HugeSize(65), {false}},
                                           WalkCase{"HeaderCut", CutHeader(), {true, false}}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             // GoogleTest builds the test name from this, so the names must be
                             // unique and free of spaces and punctuation.
                             return info.param.what;
                         });

TEST_F(ChunkFileTest, NotAContainerOrNotWantedIsNotChunked) {
    // The text is longer than a header, so its content and not its length makes it no container.
    Serve({{"text.txt", AssetBytes("just some text that is longer than 22 bytes")},
           {"model.bin", ThreeChunks()}});
    AssetFile text("text.txt", true);
    EXPECT_TRUE(text.IsLoaded());
    EXPECT_FALSE(text.IsChunked());
    EXPECT_FALSE(text.NextChunk());
    AssetFile raw("model.bin", false);
    EXPECT_FALSE(raw.NextChunk());
    // Without the chunk walk the reader covers the whole file, container header included.
    EXPECT_EQ(raw.Reader().GetBytesLeft(), raw.GetSize());
    AssetFile missing("missing.bin", true);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(missing.NextChunk());
    int lines = 0;
    missing.ForEachLine([&](char*) { ++lines; });
    EXPECT_EQ(lines, 0);
}

TEST_F(ChunkFileTest, ReleaseClearsTheWalk) {
    Serve({{"model.bin", ThreeChunks()}});
    ChunkFile file("model.bin", true);
    file.Release();
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.NextChunk());
    // The object still knows its file name after Release, so Load can fetch the data again and the
    // walk works once more.
    EXPECT_TRUE(file.Load());
    EXPECT_TRUE(file.NextChunk());
}

TEST_F(ChunkFileTest, ForEachLineDeliversLinesWithoutLineEnds) {
    // Comment and empty lines are dropped, which leaves three. The last has no line end and 3005
    // characters; what does not fit the buffer is discarded and not delivered as a fourth line.
    std::string text = "first line\r\n# comment\r\n\r\nsecond line\nthird" + std::string(3000, 'z');
    Serve({{"lines.txt", AssetBytes(text)}});
    AssetFile file("lines.txt", false);
    std::vector<std::string> lines;
    file.ForEachLine([&](char* line) { lines.push_back(line); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "first line");
    EXPECT_EQ(lines[1], "second line");
    EXPECT_EQ(lines[2].size(), AssetFile::kLineBufferSize - 1);  // long lines are cut
}

TEST_F(ChunkFileTest, ReadFromDiskTakesThePathAsItIs) {
    folder.Write("script.lst", "line\n");
    ChunkFile file(InternName((folder / "script.lst").c_str()), true);
    EXPECT_FALSE(file.IsLoaded());  // not in the database
    ASSERT_NE(file.ReadFromDisk(), nullptr);
    EXPECT_EQ(file.GetSize(), 5u);
    // Chunks were asked for, but five bytes cannot hold a 22-byte container header.
    EXPECT_FALSE(file.IsChunked());
}

TEST(TokenizeLine, SplitsAtSpacesAndQuotes) {
    struct Case {
        std::string line;
        int capacity;
        std::vector<std::string> tokens;
    };
    // With capacity 2 the third word is dropped. A quote left open runs to the end of the line,
    // and an empty pair of quotes gives an empty token, not none.
    const Case cases[] = {
        {"a \"b c\" d", 8, {"a", "b c", "d"}}, {"   ", 8, {}},
        {"one two three", 2, {"one", "two"}},  {"\"unterminated quote", 8, {"unterminated quote"}},
        {"x  \"\"  y", 8, {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        // TokenizeLine takes a writable, zero-terminated line, so each case gets its own copy,
        // which stays alive until the tokens have been turned into strings.
        std::vector<char> buffer(c.line.begin(), c.line.end());
        buffer.push_back('\0');
        char* tokens[8] = {};
        const int n = TokenizeLine(buffer.data(), tokens, c.capacity);
        std::vector<std::string> got(tokens, tokens + n);
        EXPECT_EQ(got, c.tokens) << c.line;
    }
}

TEST(ByteReader, StringsStopAtLineEndsAndReadsNeverPassTheEnd) {
    // Leading line ends are skipped, then a zero byte or a line end closes the string: "ab" ends
    // at the 0 and "c" at the \n. What is left after that holds no text, so the third read fails.
    const uint8_t data[] = {'\r', '\n', 'a', 'b', 0, 'c', '\n', 0};
    ByteReader reader(data, sizeof data);
    std::string s;
    EXPECT_TRUE(reader.ReadString(s));
    EXPECT_EQ(s, "ab");
    EXPECT_TRUE(reader.ReadString(s));
    EXPECT_EQ(s, "c");
    EXPECT_FALSE(reader.ReadString(s));
    EXPECT_TRUE(reader.IsExhausted());
    uint32_t value = 0;
    ByteReader shortReader(data, 3);
    EXPECT_FALSE(shortReader.ReadU32(value));
    EXPECT_EQ(shortReader.GetBytesLeft(), 3u);  // a refused read moves nothing
    // True with 3 bytes left: after a refused read, IsExhausted does not mean that the byte count
    // is zero.
    EXPECT_TRUE(shortReader.IsExhausted());
}

}  // namespace chunkfiletest
