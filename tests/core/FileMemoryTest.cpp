/*
 * The tests open files through FileMemory in its whole, mapped and streamed modes and compare the
 * bytes it gives with those written. Whole and mapped objects expose the full content through
 * GetData. Streamed ones share a single buffer, so GetData is there only a base address for naming
 * file positions, and bytes arrive through ReadAt or ReadRange. A later streamed read, even by
 * another object, overwrites the earlier one's bytes.
 */
#include "core/files/FileMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <string>

#include "support/TempFolder.h"

namespace {

// Byte i is (i * 7 + seed) modulo 256, so neighbours differ and a read from a wrong offset shows.
// With seed 9, byte 5 is 44. The pattern repeats after 256 bytes.
std::string FlatFileBytes(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    }
    return bytes;
}

TEST(FileMemoryTest, WholeAndMappedModesHoldTheFile) {
    TempFolder folder;
    const std::string content = FlatFileBytes(10000, 1);
    const std::string path = folder.Write("tex.fat", content);
    // Mode 7 is a bare number beside the two named modes and has to hold the full file as well.
    for (int mode : {int(FileMemory::kWhole), int(FileMemory::kMapped), 7}) {
        FileMemory file(path.c_str(), mode);
        ASSERT_EQ(file.GetSize(), content.size()) << mode;
        ASSERT_NE(file.GetData(), nullptr);
        // The length is passed explicitly because the content contains zero bytes, which would end
        // a C string early.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize()),
                  content);
        EXPECT_EQ(file.ReadRange(0, 10), nullptr);  // streamed mode only
    }
}

TEST(FileMemoryTest, MissingFilesAndOverlongNamesGiveEmptyObjects) {
    TempFolder folder;
    const std::string missing = folder.Join("nothing.fat");
    const std::string longName(600, 'a');
    for (int mode : {0, 1, 2}) {
        for (const std::string& name : {missing, longName}) {
            FileMemory file(name.c_str(), mode);
            EXPECT_EQ(file.GetSize(), 0u);
            EXPECT_EQ(file.GetData(), nullptr);
            EXPECT_EQ(file.ReadAt(nullptr, 1), nullptr);
            EXPECT_EQ(file.ReadRange(0, 1), nullptr);
        }
    }
    // A file that exists but has no bytes gives a null data pointer too.
    const std::string empty = folder.Write("empty.fat", "");
    FileMemory whole(empty.c_str(), FileMemory::kWhole);
    EXPECT_EQ(whole.GetData(), nullptr);
}

TEST(FileMemoryTest, StreamedFilesShareOneBufferAndCheckRanges) {
    TempFolder folder;
    // The extra 100 bytes let a read of the full buffer length start at offset 100 and end exactly
    // at the file's end; from 101 it would run one byte over.
    const std::string big = FlatFileBytes(FileMemory::kStreamBufferSize + 100, 3);
    FileMemory first(folder.Write("a.fat", big).c_str(), FileMemory::kStreamed);
    FileMemory second(folder.Write("b.fat", FlatFileBytes(100, 9)).c_str(), FileMemory::kStreamed);
    ASSERT_EQ(first.GetSize(), big.size());
    ASSERT_EQ(first.GetData(), second.GetData());

    const uint8_t* base = first.GetData();
    // The pointer stands for file offset 50, not for what the shared buffer holds at that place.
    const uint8_t* read = first.ReadAt(base + 50, 10);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), 10), big.substr(50, 10));
    const uint8_t* other = second.ReadRange(5, 4);
    ASSERT_EQ(other, read);  // the second read replaced the first one's bytes
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read), 4),
              FlatFileBytes(100, 9).substr(5, 4));

    // The full buffer length is accepted by ReadAt, refused by ReadRange.
    EXPECT_NE(first.ReadAt(base + 100, FileMemory::kStreamBufferSize), nullptr);
    EXPECT_EQ(first.ReadAt(base + 101, FileMemory::kStreamBufferSize), nullptr);  // past the end
    EXPECT_EQ(first.ReadAt(base, FileMemory::kStreamBufferSize + 1), nullptr);
    EXPECT_EQ(first.ReadRange(0, FileMemory::kStreamBufferSize), nullptr);
    EXPECT_EQ(first.ReadAt(base - 1, 1), nullptr);
    EXPECT_EQ(second.ReadRange(98, 4), nullptr);  // the read comes up short
}

TEST(FileMemoryDeathTest, ReadFailureInsideAStreamedFileIsFatal) {
    TempFolder folder;
    const std::string path = folder.Write("shrinking.fat", FlatFileBytes(4096, 5));
    // The block runs in a child process, which has to die by SIGTRAP with the given text on its
    // error output. Offset 100 with size 50 passes the check against the 4096 bytes noted at
    // opening, but the file then has only 10.
    EXPECT_EXIT(
        {
            FileMemory file(path.c_str(), FileMemory::kStreamed);
            // The file shrinks after it was opened: a range inside the size
            // taken at opening can no longer be read.
            ::truncate(path.c_str(), 10);
            file.ReadAt(file.GetData() + 100, 50);
        },
        ::testing::KilledBySignal(SIGTRAP), "REF109911");
}

}  // namespace
