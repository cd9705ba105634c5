/*
 * Tests the chat word filter from its file bytes to the masked text. FilterFileBytes builds a word
 * file in memory, which goes to the filter either directly through LoadFromBytes or through a pack
 * that Load reads. Apply then changes a string in place and reports whether it masked anything,
 * drawing its replacement characters from a CRandom. The pack test creates and destroys the
 * DataBaseManager instance itself, because that instance is shared state.
 */
#include "knshare/social/ChatFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/math/CRandom.h"
#include "packwriter/PackWriter.h"
#include "support/TempFolder.h"

namespace {

std::vector<uint8_t> FilterFileBytes(const std::u16string& text) {
    // The file starts with the UTF-16 little-endian byte order mark, and each unit follows low
    // byte first, so 'b' becomes 62 00.
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

bool IsReplacement(char16_t unit) {
    // These six characters are the replacement set the tests accept. None is a letter or a space,
    // so a masked position can't be confused with one left alone.
    return std::u16string_view(u"!@#$%&").find(unit) != std::u16string_view::npos;
}

TEST(ChatFilterTest, LoadsUpperCaseWordsLongestFirst) {
    ChatFilter filter;
    // Line breaks, a tab and a double space all separate words, and the double space adds no empty
    // word, so four words come out.
    std::vector<uint8_t> bytes = FilterFileBytes(u"bad\r\nbadge\tno  x\n");
    bytes.push_back(0x41);  // odd last byte
    filter.LoadFromBytes(bytes.data(), bytes.size());
    ASSERT_EQ(filter.GetWords().size(), 4u);
    EXPECT_EQ(filter.GetWords()[0], u"BADGE");
    EXPECT_EQ(filter.GetWords()[1], u"BAD");
    EXPECT_EQ(filter.GetWords()[3], u"X");

    // One byte is too short even for the byte order mark. Loading it must also drop the four words
    // loaded before.
    const uint8_t single[] = {0xFF};
    filter.LoadFromBytes(single, sizeof single);
    EXPECT_TRUE(filter.GetWords().empty());
}

TEST(ChatFilterTest, MasksTheLongestMatchInsideWordsIgnoringCase) {
    ChatFilter filter;
    const std::vector<uint8_t> bytes = FilterFileBytes(u"BAD BADGE");
    filter.LoadFromBytes(bytes.data(), bytes.size());
    CRandom random(7);

    // BADGE has to win over BAD although the file lists BAD first. If BAD matched first, "ge"
    // would stay readable.
    std::u16string text = u"badger";
    EXPECT_TRUE(filter.Apply(text, &random));
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(IsReplacement(text[i])) << i;
    }
    EXPECT_EQ(text[5], u'r');

    text = u"Bad bad";
    EXPECT_TRUE(filter.Apply(text, &random));
    EXPECT_EQ(text[3], u' ');
    // Index 3 is the space between the two matches, so it is left out here.
    for (size_t i : {0u, 1u, 2u, 4u, 5u, 6u}) {
        EXPECT_TRUE(IsReplacement(text[i])) << i;
    }

    // Letters split by spaces don't match BAD, and a call without a match leaves the text as it
    // was.
    text = u"b a d";
    EXPECT_FALSE(filter.Apply(text, &random));
    EXPECT_EQ(text, u"b a d");
    text.clear();
    EXPECT_FALSE(filter.Apply(text, &random));
    text = u"ba";
    EXPECT_FALSE(filter.Apply(text, &random));
}

TEST(ChatFilterTest, ReplacementsFollowTheGenerator) {
    ChatFilter filter;
    const std::vector<uint8_t> bytes = FilterFileBytes(u"abcd");
    filter.LoadFromBytes(bytes.data(), bytes.size());
    std::u16string text = u"ABCD";
    CRandom random(1);  // 41, 18467, 6334, 26500
    EXPECT_TRUE(filter.Apply(text, &random));
    // The results fit scaling each draw by 6 / 32768 into "!@#$%&": 41 gives 0 '!', 18467 gives 3
    // '$', 6334 gives 1 '@' and 26500 gives 4 '%'. A remainder would differ, since 41 % 6 is 5,
    // '&'. Characters take their draws from left to right.
    EXPECT_EQ(text, u"!$@%");
}

TEST(ChatFilterTest, LoadReadsTheWordFileFromThePack) {
    TempFolder folder;
    PackWriter writer(1);
    writer.AddFile("Filter_Unicode.TXT", FilterFileBytes(u"heck darn"));
    ASSERT_TRUE(writer.Write(folder.Join("data.pak")));
    DataBaseManager::CreateInstance(folder.Path()).OpenPack("data");
    ChatFilter filter;
    // Twelve bytes are the mark plus five two-byte units. The temporary vector lives until the
    // call returns, and the stale word shows that Load replaces the list instead of adding to it.
    filter.LoadFromBytes(FilterFileBytes(u"stale").data(), 12);
    filter.Load();
    ASSERT_EQ(filter.GetWords().size(), 2u);
    EXPECT_EQ(filter.GetWords()[0], u"HECK");
    DataBaseManager::DestroyInstance();

    // Without the file the list is empty.
    DataBaseManager::CreateInstance(folder.Path());
    filter.Load();
    EXPECT_TRUE(filter.GetWords().empty());
    DataBaseManager::DestroyInstance();
}

}  // namespace
