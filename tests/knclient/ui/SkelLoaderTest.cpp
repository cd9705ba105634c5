// The client's markup loader over the asset database.
#include "knclient/ui/canvas/SkelLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/files/DataBaseManager.h"
#include "support/AssetTestFolder.h"

namespace {

class SkelLoaderTest : public ::testing::Test {
protected:
    SkelLoaderTest() { DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true; }
    ~SkelLoaderTest() override { DataBaseManager::DestroyInstance(); }

    AssetTestFolder content;
    SkelLoader loader;
};

// Every byte of an entry is read, a zero byte too; a skipped name reads as
// nothing, with success; an unknown or escaping name fails.
TEST_F(SkelLoaderTest, ReadsWholeEntriesAndSkipsTheNamesItWasGiven) {
    const std::string withZero("<Page Name='a'/>\0<Page Name='b'/>", 33);
    content.Write("ui/zero.inc", withZero);
    content.Write("ui/plain.inc", "<Page Name='c'/>");
    ASSERT_TRUE(DataBaseManager::GetInstance().AddPath("ui"));
    loader.AddSkippedResource("skipped.inc");
    loader.AddSkippedResource("plain.inc");
    loader.AddSkippedResource("plain.inc");
    struct Row {
        const char* name;
        bool read;
        std::string text;
    };
    const Row rows[] = {
        {"zero.inc", true, withZero}, {"plain.inc", true, ""},    {"skipped.inc", true, ""},
        {"missing.inc", false, ""},   {"../zero.inc", false, ""},
    };
    for (const Row& row : rows) {
        std::string text;
        EXPECT_EQ(loader.ReadResource(row.name, text), row.read) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
}

}  // namespace
