#include <gtest/gtest.h>

#include <algorithm>

#include "ui/UIPage.h"
#include "ui/support/LoaderTestKit.h"

namespace uitest {
namespace {

class UILoaderConfinementTest : public LoaderTest {};

struct RefusedName {
    const char* markupName;  // as written between the include tags
    const char* logged;      // as the log shows it
};

class UIRefusedIncludeTest : public UILoaderConfinementTest,
                             public ::testing::WithParamInterface<RefusedName> {};

TEST_P(UIRefusedIncludeTest, NameIsRefusedBeforeAnythingIsRead) {
    // A file the names would reach if they were followed.
    mFolder.Write("x.ui", "<Page name=Outside/>");
    WriteContent("a.ui", std::string("<Page name=P><include>") + GetParam().markupName +
                             "</include></Page>");
    RecordingLoader loader(ContentRoot());
    UIRef<UIPage> page = loader.Load("a.ui", nullptr);
    EXPECT_EQ(loader.reads, std::vector<std::string>{"a.ui"});
    EXPECT_TRUE(Logged(std::string(" :: Could not access resource ") + GetParam().logged));
    EXPECT_TRUE(Logged(std::string(" :: Failed to load data from included resource: ") +
                       GetParam().logged));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetChildCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UIRefusedIncludeTest,
    ::testing::Values(RefusedName{"../x.ui", "../x.ui"}, RefusedName{"/abs/x.ui", "/abs/x.ui"},
                      RefusedName{"C:x.ui", "C:x.ui"}, RefusedName{"sub\\\\x.ui", "sub\\x.ui"},
                      RefusedName{"x.ui\n", "x.ui\\x0A"}, RefusedName{"a\\/b.ui", "a/b.ui"}));

TEST_F(UILoaderConfinementTest, RootNameIsCheckedToo) {
    RecordingLoader loader(ContentRoot());
    EXPECT_FALSE(loader.Load("../x.ui", nullptr));
    EXPECT_FALSE(loader.Load("", nullptr));
    // Refused again the second time: a refused name is not taken as loaded.
    EXPECT_FALSE(loader.Load("../x.ui", nullptr));
    EXPECT_TRUE(loader.reads.empty());
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " :: Could not access resource ../x.ui"), 2);
}

TEST_F(UILoaderConfinementTest, NamesMatchWithoutCase) {
    WriteContent("help.inc", "<Text name=T/>");
    WriteContent("a.ui", "<Page name=P><include>Help.INC</include></Page>");
    UILoader loader(ContentRoot());
    UIRef<UIPage> page = loader.Load("a.ui", nullptr);
    ASSERT_TRUE(page);
    EXPECT_NE(page->GetChild("T"), nullptr);
}

TEST_F(UILoaderConfinementTest, TextEndsAtAZeroByte) {
    WriteContent("a.ui", std::string("<Page name=P/>\0<Page/ >", 23));
    UILoader loader(ContentRoot());
    EXPECT_TRUE(loader.Load("a.ui", nullptr));
    EXPECT_TRUE(LogLines().empty());
}

TEST(UILoaderNameRuleTest, AcceptsPlainNamesOnly) {
    EXPECT_TRUE(UILoader::IsAcceptableResourceName("ui_root.ui"));
    EXPECT_TRUE(UILoader::IsAcceptableResourceName("Help.INC"));
    for (const char* name : {"", "/x.ui", "\\x.ui", "C:x.ui", "c:\\x.ui", "a/../b", "..", "a/b",
                             "a\\b", "x.ui\n", "x\x7F", "tab\there"}) {
        EXPECT_FALSE(UILoader::IsAcceptableResourceName(name)) << name;
    }
}

}  // namespace
}  // namespace uitest
