#include <algorithm>

#include <gtest/gtest.h>

#include "ui/UIPage.h"
#include "ui/support/LoaderTestKit.h"
#include "ui/widgets/UIText.h"

namespace uitest {
namespace {

class UILoaderTest : public LoaderTest {
protected:
    UIRef<UIPage> LoadText(const std::string& text, UIBaseObject* parent = nullptr) {
        WriteContent("a.ui", text);
        UILoader loader(ContentRoot());
        loader.RegisterTag("Probe", mProbes);
        return loader.Load("a.ui", parent);
    }

    Lifetimes mLifetimes;
    CountingCreator mProbes{&mLifetimes};
};

TEST_F(UILoaderTest, PageComesBackAndJoinsTheDefaultParent) {
    UIRef<UIPage> page = LoadText("<Page name=A></Page>");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetName(), "A");
    EXPECT_EQ(page->GetParent(), nullptr);

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIPage> child = LoadText("<Page name=A></Page>", root.Get());
    ASSERT_TRUE(child);
    EXPECT_EQ(root->GetChild("A"), child.Get());
    EXPECT_EQ(child->GetParent(), root.Get());
}

TEST_F(UILoaderTest, NonPageLoadsNullAndIsDestroyedWithoutAHolder) {
    WriteContent("a.ui", "<TextStyle name=S/>");
    UILoader loader(ContentRoot());
    loader.RegisterTag("TextStyle", mProbes);
    EXPECT_FALSE(loader.Load("a.ui", nullptr));
    EXPECT_EQ(mLifetimes.made, 1);
    EXPECT_EQ(mLifetimes.Alive(), 0);
}

TEST_F(UILoaderTest, SelfIncludeIsCircular) {
    EXPECT_FALSE(LoadText("<include>a.ui</include><Page name=A/>"));
    const std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], " :: Circular include of resource 'a.ui'.  Include stack was:");
    EXPECT_EQ(lines[1], "   a.ui");
    EXPECT_EQ(lines[2], " :: Failed to load data from included resource: a.ui");
    EXPECT_EQ(lines[3], " :: Failed to load data from resource: a.ui");
}

TEST_F(UILoaderTest, IncludingTwiceReadsOnce) {
    WriteContent("b.inc", "<Text name=T/>");
    WriteContent("a.ui", "<Page name=R><include>b.inc</include><include>b.inc</include></Page>");
    RecordingLoader loader(ContentRoot());
    UIRef<UIPage> page = loader.Load("a.ui", nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetChildCount(), 1);
    EXPECT_EQ(loader.reads, (std::vector<std::string>{"a.ui", "b.inc"}));
}

TEST_F(UILoaderTest, IncludedElementsJoinTheEnclosingContainer) {
    WriteContent("b.inc", "<Text name=T>Hi</Text>");
    UIRef<UIPage> page = LoadText("<Page name=P><include>b.inc</include></Page>");
    ASSERT_TRUE(page);
    auto* text = dynamic_cast<UIText*>(page->GetChild("T"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"Hi");
}

TEST_F(UILoaderTest, MismatchedClosingTagLeavesThePageOpen) {
    UIRef<UIPage> page = LoadText("<Page></page>");
    EXPECT_TRUE(page);
    EXPECT_TRUE(Logged("Encountered </page> which does not close open container '' of type Page"));
    EXPECT_TRUE(Logged(" :: End of file encountered, container '' was not closed"));
}

TEST_F(UILoaderTest, TextGoesOnlyToWidgetsThatTakeIt) {
    UIRef<UIPage> page = LoadText("<Page name=P>Hi</Page>");
    EXPECT_TRUE(page);
    EXPECT_TRUE(Logged("Encountered data in tag 'P', tags of that type cannot contain data"));

    UIRef<UIPage> withText = LoadText("<Page name=P><Text name=T>Hi</Text></Page>");
    auto* text = dynamic_cast<UIText*>(withText->GetChild("T"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"Hi");

    (void)LoadText("stray");
    EXPECT_TRUE(Logged("Encountered data outside of container tags"));
    (void)LoadText("</Page>");
    EXPECT_TRUE(Logged("Encountered unmatched end of container"));
}

TEST_F(UILoaderTest, AttributesApplyInNameOrder) {
    std::vector<std::string> order;
    OrderProbeCreator creator(&mLifetimes, &order);
    WriteContent("a.ui", "<Probe size=1,2 location=3,4/>");
    UILoader loader(ContentRoot());
    loader.RegisterTag("Probe", creator);
    (void)loader.Load("a.ui", nullptr);
    // Linking at the end applies the built-in names once more.
    ASSERT_GE(order.size(), 2u);
    order.resize(2);
    EXPECT_EQ(order, (std::vector<std::string>{"location", "size"}));
}

// The pages above an object link it with their own Link; the list the
// loader links does not link it once more for each of them.
TEST_F(UILoaderTest, ANestedObjectIsLinkedOnceLikeATopLevelOne) {
    auto linksOf = [this](const std::string& markup) {
        std::vector<std::string> order;
        OrderProbeCreator creator(&mLifetimes, &order);
        WriteContent("a.ui", markup);
        UILoader loader(ContentRoot());
        loader.RegisterTag("Probe", creator);
        UIRef<UIPage> page = loader.Load("a.ui", nullptr);
        // The markup sets "target" (names come lowercase); Link sets the
        // built-in "Target" again, to the probe itself.
        return std::count(order.begin(), order.end(), "Target");
    };
    // A probe alone is linked once by the list.
    EXPECT_EQ(linksOf("<Probe name=P target=P/>"), 1);
    for (const char* markup :
         {"<Page name=A><Probe name=P target=P/></Page>",
          "<Page name=A><Page name=B><Page name=C><Probe name=P target=P/></Page></Page></Page>"}) {
        EXPECT_EQ(linksOf(markup), 1) << markup;
    }
}

TEST_F(UILoaderTest, FailedLoadKeepsWhatWasLoadedBefore) {
    UIRef<UIPage> first = LoadText("<Page name=A><Text name=T1/></Page>");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->GetChildCount(), 1);

    UIRef<UIPage> second = LoadText("<Page name=B></Page><Probe name=X/><Page/ >", first.Get());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetName(), "B");
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(first->GetChildCount(), 1);
    EXPECT_NE(first->GetChild("T1"), nullptr);
    EXPECT_EQ(mLifetimes.Alive(), 0);
}

TEST_F(UILoaderTest, BadDataReturnsTheFirstPageUnlinked) {
    const char* page = "<Page name=A><Probe name=P Target=Later/><Text name=Later/></Page>";
    UIRef<UIPage> linked = LoadText(page);
    ASSERT_TRUE(linked);
    auto* probe = static_cast<CountingObject*>(linked->GetChild("P"));
    EXPECT_EQ(probe->GetTarget(), linked->GetChild("Later"));

    UIRef<UIPage> unlinked = LoadText(std::string(page) + "<Page/ >");
    ASSERT_TRUE(unlinked);
    EXPECT_EQ(unlinked->GetName(), "A");
    EXPECT_EQ(static_cast<CountingObject*>(unlinked->GetChild("P"))->GetTarget(), nullptr);
    EXPECT_TRUE(Logged(" :: Bad data at position " + std::to_string(std::string(page).size() + 6)));
    EXPECT_TRUE(Logged(" :: Encountered unexpected character ' ', expected '>'"));
    EXPECT_TRUE(Logged(" :: Failed to load data from resource: a.ui"));
}

TEST_F(UILoaderTest, ObjectsWithoutAHolderGoWhenTheLoadEnds) {
    FailingCreator failing;
    WriteContent("a.ui",
                 "<Page name=A/><Probe name=After/>"
                 "<Unknown1><Probe name=Refused/></Unknown1>"
                 "<Broken name=B><Probe name=Inside/>text</Broken>"
                 "<Broken><Probe/>more</Broken>");
    UILoader loader(ContentRoot());
    loader.RegisterTag("Probe", mProbes);
    loader.RegisterTag("Broken", failing);
    UIRef<UIPage> page = loader.Load("a.ui", nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(mLifetimes.made, 4);
    EXPECT_EQ(mLifetimes.Alive(), 0);
    EXPECT_TRUE(Logged("Creation of object having type 'Broken' failed"));
    EXPECT_TRUE(
        Logged("Warning: Encountered tag 'Probe' in container 'B', the container failed to "
               "create so the contained object will be ignored."));
    EXPECT_TRUE(
        Logged("Warning: Encountered data 'text' in container 'B', the container failed "
               "to create so the contained data will be ignored."));
    EXPECT_TRUE(
        Logged("Warning: Encountered data 'more' in unnamed container of type 'Broken', "
               "the container failed to create so the contained data will be ignored."));
    EXPECT_TRUE(Logged("Encountered tag in tag '', tags of that type cannot contain other tags"));
}

TEST_F(UILoaderTest, TemplateContentIsKeptNotBuilt) {
    UIRef<UIPage> page = LoadText(
        "<Page name=P><Template name=T><Probe/><include>missing.inc</include></template>"
        "</Page>");
    ASSERT_TRUE(page);
    EXPECT_EQ(mLifetimes.made, 0);
    EXPECT_NE(page->GetChild("T"), nullptr);
}

TEST_F(UILoaderTest, ListFormHandsOverTopLevelObjects) {
    WriteContent("a.ui", "<Probe name=One/><Page name=Two/>");
    UILoader loader(ContentRoot());
    loader.RegisterTag("Probe", mProbes);
    UILoader::ObjectRefs objects;
    EXPECT_TRUE(loader.Load("a.ui", nullptr, objects));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetName(), "One");
    EXPECT_EQ(objects[1]->GetName(), "Two");
    EXPECT_EQ(mLifetimes.Alive(), 1);
}

TEST_F(UILoaderTest, NestingIsBounded) {
    // Failed containers nest as real ones do, without objects to build.
    FailingCreator failing;
    const auto load = [&](size_t depth) {
        std::string text = "<Page name=Top>";
        for (size_t i = 1; i < depth; ++i) {
            text += "<Broken>";
        }
        WriteContent("a.ui", text);
        UILoader loader(ContentRoot());
        loader.RegisterTag("Broken", failing);
        return loader.Load("a.ui", nullptr);
    };
    EXPECT_TRUE(load(UILoader::kMaxOpenContainers));
    EXPECT_FALSE(Logged(" :: Failed to load from token:"));

    // One more is refused; the page made before it still comes back.
    UIRef<UIPage> refused = load(UILoader::kMaxOpenContainers + 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->GetName(), "Top");
    EXPECT_TRUE(Logged("Containers nested deeper than 8192 at tag 'Broken'"));
    EXPECT_TRUE(Logged(" :: Failed to load from token:"));
}

}  // namespace
}  // namespace uitest
