/*
 * Checks the platform::os file helpers against real files. Tests that touch the disk each build
 * their own TempFolder, write through it, and compare what the helpers report with the text and
 * paths just written. In the lookup tests the path returned by Write is the expected answer, so a
 * helper must give back the spelling on disk and not the one it was asked for. The final name
 * check is a plain table and needs no disk.
 */
#include "platform/os/File.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

TEST(PlatformFile, ExistenceAttributesAndWholeRead) {
    TempFolder temp;
    // The length 5 is passed explicitly because the literal holds a zero byte; built from the
    // pointer alone the string would stop at "ab" and the size and content checks would no longer
    // cover binary data.
    const std::string path = temp.Write("data/a.bin", std::string("ab\0cd", 5));
    EXPECT_TRUE(platform::os::FileExists(path));
    EXPECT_TRUE(platform::os::DirectoryExists(temp.Join("data")));
    EXPECT_FALSE(platform::os::DirectoryExists(path));
    EXPECT_FALSE(platform::os::FileExists(temp.Join("missing")));
    EXPECT_FALSE(platform::os::FileExists(""));

    auto attributes = platform::os::GetFileAttributes(path);
    ASSERT_TRUE(attributes.has_value());
    EXPECT_FALSE(attributes->isDirectory);
    EXPECT_EQ(attributes->size, 5u);
    EXPECT_FALSE(platform::os::GetFileAttributes(temp.Join("missing")).has_value());

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::os::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 0, 'c', 'd'}));
    // The buffer still holds five bytes from the read above, so finding it empty afterwards shows
    // that a failed read clears the caller's old data.
    EXPECT_FALSE(platform::os::ReadWholeFile(temp.Join("missing"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(platform::os::ReadWholeFile(temp.Join("data"), bytes));
    // The third argument is an inclusive size limit: 5 admits the five-byte file, while 4 refuses
    // it and empties the buffer.
    ASSERT_TRUE(platform::os::ReadWholeFile(path, bytes, 5));
    EXPECT_EQ(bytes.size(), 5u);
    EXPECT_FALSE(platform::os::ReadWholeFile(path, bytes, 4));
    EXPECT_TRUE(bytes.empty());
}

TEST(PlatformFile, MappedReadOfFileAndEmptyFile) {
    TempFolder temp;
    const std::string path = temp.Write("m.txt", "mapped text");
    platform::os::MappedFile mapped;
    ASSERT_TRUE(mapped.Open(path));
    ASSERT_EQ(mapped.Size(), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()),
              "mapped text");
    // Ownership moves with the object: the source must report closed, or two objects would claim
    // one mapping.
    platform::os::MappedFile moved(std::move(mapped));
    EXPECT_FALSE(mapped.IsOpen());
    EXPECT_TRUE(moved.IsOpen());

    // An empty file opens successfully with size 0, although mmap itself rejects a zero length. A
    // successful Open therefore does not promise that there are bytes to read.
    platform::os::MappedFile empty;
    ASSERT_TRUE(empty.Open(temp.Write("empty", "")));
    EXPECT_EQ(empty.Size(), 0u);
    platform::os::MappedFile missing;
    EXPECT_FALSE(missing.Open(temp.Join("nope")));
    EXPECT_FALSE(missing.IsOpen());
}

TEST(PlatformFile, ListingIsSortedAndSkipsDots) {
    TempFolder temp;
    // Written in the order b, a, so a sorted listing cannot simply be creation order.
    temp.Write("b.txt", "12");
    temp.Write("a.txt", "1");
    std::filesystem::create_directory(temp.Join("sub"));
    const auto entries = platform::os::ListDirectory(temp.Path());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_EQ(entries[1].name, "b.txt");
    EXPECT_EQ(entries[1].size, 2u);
    EXPECT_EQ(entries[2].name, "sub");
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_TRUE(platform::os::ListDirectory(temp.Join("missing")).empty());
}

TEST(PlatformFile, CaseInsensitiveContentLookup) {
    TempFolder temp;
    const std::string real = temp.Write("Textures/Foo.TXT", "x");
    struct Case {
        const char* relative;
        bool found;
    };
    const Case cases[] = {
        {"textures/foo.txt", true},   {"TEXTURES\\FOO.txt", true},
        {"Textures/Foo.TXT", true},   {"textures//foo.txt", true},
        {"textures/foo.tx", false},   {"other/foo.txt", false},
        {"textures/../x.txt", false}, {"", true},
    };
    for (const Case& c : cases) {
        auto found = platform::os::FindContentPath(temp.Path(), c.relative);
        EXPECT_EQ(found.has_value(), c.found) << c.relative;
        // The empty relative path is found too, but it does not name the file, so its result is
        // not compared with it.
        if (found && *c.relative != '\0') {
            EXPECT_EQ(*found, real) << c.relative;
        }
    }
    EXPECT_EQ(platform::os::FindPathNoCase(temp.Path() + "/TEXTURES/foo.txt"), real);
    EXPECT_FALSE(platform::os::FindPathNoCase("").has_value());
}

TEST(PlatformFile, ExactSpellingWinsOverOtherCase) {
    TempFolder temp;
    // The file system must be case-sensitive, or these three writes would hit one file. DATA.INI
    // comes first in byte order: 'D' (0x44) sorts before 'd' (0x64), and 'A' (0x41) before 'a'
    // (0x61).
    temp.Write("data.ini", "lower");
    const std::string upper = temp.Write("DATA.INI", "upper");
    temp.Write("Data.Ini", "mixed");
    EXPECT_EQ(platform::os::FindContentPath(temp.Path(), "DATA.INI"), upper);
    // Without an exact match the first name in byte order is taken.
    EXPECT_EQ(platform::os::FindContentPath(temp.Path(), "dAtA.iNi"), upper);
}

TEST(PlatformFile, SafeContentNames) {
    // The names are std::string so that the entry built with length 3 keeps its zero byte. "x..y"
    // shows that two dots are refused inside a name as well as on their own.
    const std::pair<std::string, bool> cases[] = {
        {"map01.srf", true}, {"", false},
        {"a/b", false},      {"a\\b", false},
        {"..", false},       {"x..y", false},
        {"tab\tx", false},   {std::string("a\0b", 3), false},
        {"del\x7f", false},  {"Name With Space", true},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(platform::os::IsSafeContentName(name), safe) << name;
    }
}
