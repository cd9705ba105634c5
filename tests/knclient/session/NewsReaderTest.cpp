// The news reader over UTF-16 files in a temp folder.
#include <gtest/gtest.h>

#include <ctime>

#include "SessionTestSupport.h"
#include "core/text/Utf8.h"
#include "knclient/session/NewsReader.h"
#include "support/TempFolder.h"

namespace {

struct RecordingNews : NewsDataSourceInterface {
    void Clear() override {
        items.clear();
        ++clears;
    }
    void AddItem(const Properties& properties) override { items.push_back(properties); }
    std::string Get(size_t item, const std::string& name) const {
        for (const auto& [key, value] : items.at(item)) {
            if (key == name) {
                return WideToUtf8(value);
            }
        }
        return "<absent>";
    }
    std::vector<Properties> items;
    int clears = 0;
};

// UTF-16 little-endian bytes of a text.
std::string Utf16(const std::u16string& text, bool oddByte = false) {
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    if (oddByte) {
        bytes.push_back('<');
    }
    return bytes;
}

int64_t LocalMidnight(int day, int month, int year) {
    std::tm calendar{};
    calendar.tm_mday = day;
    calendar.tm_mon = month - 1;
    calendar.tm_year = year + 100;
    return static_cast<int64_t>(std::mktime(&calendar));
}

class NewsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reader.SetFolder(folder.Path());
        reader.SetDataSourceFinder([this] { return &news; });
    }
    sessiontest::RecordingLogs logs;
    TempFolder folder;
    RecordingNews news;
    NewsReader reader;
};

TEST_F(NewsReaderTest, TwoItemsGiveTwoRecordsInFileOrder) {
    folder.Write("news_unicode.txt",
                 Utf16(u"\uFEFFheader<item><title>Patch \u00e9t\u00e9</title>"
                       u"<mm-dd-yy>12-31-09</mm-dd-yy><body>New maps.</body></item>"
                       u"<item><title>Second</title><mm-dd-yy>01-02-10</mm-dd-yy>"
                       u"<body>More.</body></item>trailer",
                       true));
    reader.Load();
    ASSERT_EQ(news.items.size(), 2u);
    EXPECT_EQ(news.Get(0, "Title"), "Patch \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(news.Get(0, "date"), "12/31/09");
    EXPECT_EQ(news.Get(0, "dateNumeric"), std::to_string(LocalMidnight(31, 12, 9)));
    EXPECT_EQ(news.Get(0, "body"), "New maps.");
    EXPECT_EQ(news.Get(1, "Title"), "Second");
    EXPECT_EQ(news.Get(1, "dateNumeric"), std::to_string(LocalMidnight(2, 1, 10)));
    EXPECT_EQ(news.items[0][0].first, "Title");
    EXPECT_EQ(news.items[0][3].first, "body");
}

TEST_F(NewsReaderTest, BrokenItemsAreSkippedAndTheOthersKept) {
    folder.Write(
        "news_unicode.txt",
        Utf16(u"<item><title>No end<mm-dd-yy>01-01-10</mm-dd-yy><body>x</body></item>"
              u"<ITEM><title>Upper</title></ITEM>"
              u"<item><title>Bad date</title><mm-dd-yy>xx</mm-dd-yy><body>x</body></item>"
              u"<item><title>Kept</title><mm-dd-yy>03-04-10</mm-dd-yy><body>y</body></item>"
              u"<item><title>Unclosed</title>"));
    reader.Load();
    ASSERT_EQ(news.items.size(), 1u);
    EXPECT_EQ(news.Get(0, "Title"), "Kept");
}

TEST_F(NewsReaderTest, LanguageFilesAndTheirFallback) {
    folder.Write(
        "news_unicode.txt",
        Utf16(u"<item><title>Plain</title><mm-dd-yy>01-01-10</mm-dd-yy><body>a</body></item>"));
    folder.Write(
        "news_unicode_fr.txt",
        Utf16(u"<item><title>French</title><mm-dd-yy>01-01-10</mm-dd-yy><body>a</body></item>"));
    struct Case {
        const char* code;
        const char* title;
    };
    for (const Case& c :
         {Case{"en", "Plain"}, Case{"fr", "French"}, Case{"de", "Plain"}, Case{"../fr", "Plain"},
          Case{"fr/x", "Plain"}, Case{"toolongcode", "Plain"}}) {
        reader.SetLanguage(c.code);
        reader.Load();
        ASSERT_EQ(news.items.size(), 1u) << c.code;
        EXPECT_EQ(news.Get(0, "Title"), c.title) << c.code;
    }
    EXPECT_TRUE(NewsReader::IsValidLanguageCode("pt-BR_2"));
    EXPECT_FALSE(NewsReader::IsValidLanguageCode(""));
    EXPECT_FALSE(NewsReader::IsValidLanguageCode("a b"));
}

TEST_F(NewsReaderTest, NoFileLeavesTheListEmptyAndNoSourceDoesNothing) {
    reader.Load();
    EXPECT_EQ(news.clears, 1);
    EXPECT_TRUE(news.items.empty());
    reader.SetDataSourceFinder(nullptr);
    reader.Load();
    EXPECT_EQ(news.clears, 1);
}

}  // namespace
