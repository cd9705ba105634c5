#include "ui/widgets/UITabSet.h"

#include <gtest/gtest.h>

#include "ui/UIPage.h"
#include "ui/styles/UITabSetStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIRectangle.h"

namespace {

using namespace uitest;

// Three pages A, B, C; each page draws one filled rectangle.
class UITabSetTest : public UITest {
protected:
    UITabSetTest() {
        for (const char* name : {"A", "B", "C"}) {
            UIRef<UIPage> page = MakeUIRef<UIPage>();
            page->SetName(name);
            page->SetSize(UIPoint(10, 10));
            page->SetBackgroundColor(UIColor(255, 0, 0, 255));
            page->SetBackgroundOpacity(1.0f);
            EXPECT_TRUE(set->AddChild(page.Get()));
        }
        set->SetSize(UIPoint(100, 100));
    }
    UIPage* Page(const char* name) const { return static_cast<UIPage*>(set->GetChild(name)); }

    UIRef<UITabSet> set = MakeUIRef<UITabSet>();
};

TEST_F(UITabSetTest, PagesAreHeldAndParented) {
    UIPage* b = Page("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetParent(), set.Get());
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_FALSE(set->AddChild(MakeUIRef<UIRectangle>().Get()));
    EXPECT_EQ(set->GetChildCount(), 3);
    UIRef<UIPage> keep(b);
    EXPECT_TRUE(set->RemoveChild(b));
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_FALSE(set->RemoveChild(b));
}

TEST_F(UITabSetTest, RemovingTheCurrentPageShowsTheFirstRemaining) {
    set->SelectChild(Page("B"));
    EXPECT_EQ(set->GetCurrentPage(), Page("B"));
    EXPECT_TRUE(set->RemoveChild(Page("B")));
    EXPECT_EQ(set->GetCurrentPage(), Page("A"));
    EXPECT_TRUE(set->RemoveChild(Page("C")));
    EXPECT_EQ(set->GetCurrentPage(), Page("A"));
    EXPECT_TRUE(set->RemoveChild(Page("A")));
    EXPECT_EQ(set->GetCurrentPage(), nullptr);
}

TEST_F(UITabSetTest, OnlyAStyledSetDrawsItsCurrentPage) {
    set->SelectChild(Page("C"));
    RecordingCanvas bare;
    set->Render(bare);
    EXPECT_TRUE(bare.quads.empty());
    UIRef<UITabSetStyle> style = MakeUIRef<UITabSetStyle>();
    style->SetName("Look");
    ASSERT_TRUE(set->AddChild(MakeUIRef<UIPage>().Get()));
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    ASSERT_TRUE(root->AddChild(style.Get()));
    ASSERT_TRUE(root->AddChild(set.Get()));
    ASSERT_TRUE(set->SetProperty("Style", u"Look"));
    std::u16string path;
    ASSERT_TRUE(set->GetProperty("Style", path));
    RecordingCanvas styled;
    set->Render(styled);
    EXPECT_FALSE(styled.quads.empty());
    ASSERT_TRUE(root->RemoveChild(set.Get()));
}

TEST_F(UITabSetTest, PagesMoveLikeAPagesChildren) {
    const struct {
        const char* page;
        int32_t code;
        bool done;
        const char* order;
    } cases[] = {{"A", UIBaseObject::kMoveUp, false, "ABC"},
                 {"A", UIBaseObject::kMoveToBack, true, "BCA"},
                 {"A", UIBaseObject::kMoveDown, true, "BCA"},
                 {"C", UIBaseObject::kMoveToFront, true, "CBA"},
                 {"B", 7, false, "CBA"}};
    for (const auto& c : cases) {
        EXPECT_EQ(set->MoveChild(Page(c.page), c.code), c.done) << c.page << c.code;
        UIObjectList pages;
        set->GetChildren(pages);
        std::string order;
        for (UIBaseObject* page : pages) {
            order += page->GetName();
        }
        EXPECT_EQ(order, c.order);
    }
}

}  // namespace
