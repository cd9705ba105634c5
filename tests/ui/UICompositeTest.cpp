/*
 * Checks how a composite places and sizes its children along one axis. The fixture builds a column
 * with three children; the layout tests change properties through Set, which also packs, and read
 * the outcome with Ys and Heights. Changing a property or the child order only marks the composite
 * as needing a pack, so positions have to be read after Pack.
 */
#include "ui/widgets/UIComposite.h"

#include <gtest/gtest.h>

#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UICompositeTest : public UITest {
protected:
    // A column 100 high holding children of content heights 20, 30 and 10.
    UICompositeTest() : mComposite(MakeUIRef<UIComposite>()) {
        mComposite->SetRect(UIRect(0, 0, 50, 100));
        for (int32_t height : {20, 30, 10}) {
            UIRef<TestWidget> child = MakeUIRef<TestWidget>();
            child->SetRect(UIRect(7, 0, 27, height));
            EXPECT_TRUE(mComposite->AddChild(child.Get()));
            // The composite's reference keeps the child alive once the local one ends, so these
            // plain pointers are good as long as the composite holds the children. They stay in
            // the order of adding.
            mChildren.push_back(child.Get());
        }
    }
    // Values from earlier calls remain, so a test can change one setting at a time. A refused
    // property ends this helper before Pack but does not end the calling test.
    void Set(std::initializer_list<std::pair<const char*, const char16_t*>> properties) {
        for (const auto& [name, value] : properties) {
            ASSERT_TRUE(mComposite->SetProperty(name, value)) << name;
        }
        mComposite->Pack();
    }
    std::vector<int32_t> Ys() const {
        std::vector<int32_t> ys;
        for (TestWidget* child : mChildren) {
            ys.push_back(child->GetLocation().y);
        }
        return ys;
    }
    std::vector<int32_t> Heights() const {
        std::vector<int32_t> heights;
        for (TestWidget* child : mChildren) {
            heights.push_back(child->GetHeight());
        }
        return heights;
    }

    UIRef<UIComposite> mComposite;
    std::vector<TestWidget*> mChildren;
};

TEST_F(UICompositeTest, ConstantSpacingAlignsTheGroup) {
    struct Case {
        const char16_t* alignment;
        std::vector<int32_t> ys;
    };
    // The children and two gaps of 5 take 70, so 30 is left over: Front starts at 0, center at 15
    // and Back at 30. The lower case and the short BA show that keywords match by prefix without
    // regard to case.
    for (const Case& c :
         {Case{u"Front", {0, 25, 60}}, Case{u"center", {15, 40, 75}}, Case{u"BA", {30, 55, 90}}}) {
        Set({{"SpacingType", u"Constant"}, {"Spacing", u"5"}, {"Alignment", c.alignment}});
        EXPECT_EQ(Ys(), c.ys) << UIUtils::WideToNarrow(c.alignment);
        EXPECT_EQ(Heights(), (std::vector<int32_t>{20, 30, 10}));
        // A column changes y alone, so x keeps the 7 from the fixture.
        EXPECT_EQ(mChildren[0]->GetLocation().x, 7);
    }
}

TEST_F(UICompositeTest, SpreadUsesTheWholeLength) {
    // The free 40 is split into two gaps of 20: 0, then 20 + 20 = 40, then 40 + 30 + 20 = 90. The
    // Spacing of 5 has no effect here.
    Set({{"SpacingType", u"Spread"}, {"Spacing", u"5"}});
    EXPECT_EQ(Ys(), (std::vector<int32_t>{0, 40, 90}));
    // External moves the free length to the two ends, 20 each, and the children touch. SpacingType
    // is still Spread from the call above.
    Set({{"Padding", u"External"}});
    EXPECT_EQ(Ys(), (std::vector<int32_t>{20, 40, 70}));
}

TEST_F(UICompositeTest, FillSharesTheLengthAroundFixedChildren) {
    Set({{"SpacingType", u"Fill"}});
    // 100 / 3 is 33, and the last child takes the remainder so that the column is filled exactly.
    EXPECT_EQ(Heights(), (std::vector<int32_t>{33, 33, 34}));
    EXPECT_EQ(Ys(), (std::vector<int32_t>{0, 33, 66}));
    // The capped child gives up 23 of its 33. The others grow by 11 and 12 to 44 and 46, not to an
    // even 45 each, and the sum stays 100.
    mChildren[1]->SetMaximumSize(UIPoint(100, 10));
    mComposite->Pack();
    EXPECT_EQ(Heights(), (std::vector<int32_t>{44, 10, 46}));
    EXPECT_EQ(Ys(), (std::vector<int32_t>{0, 44, 54}));
}

TEST_F(UICompositeTest, AHiddenChildKeepsItsPlaceAndTakesNoSpacing) {
    // 77 is not where this layout would put the child, so finding it again shows that Pack left it
    // alone. The third child follows the first after one gap, 20 + 5 = 25.
    mChildren[1]->SetLocation(UIPoint(7, 77));
    mChildren[1]->SetVisible(false);
    Set({{"SpacingType", u"Constant"}, {"Spacing", u"5"}});
    EXPECT_EQ(Ys(), (std::vector<int32_t>{0, 77, 25}));
}

TEST_F(UICompositeTest, PropertiesTakeKeywordPrefixes) {
    EXPECT_TRUE(mComposite->IsVertical());
    EXPECT_TRUE(mComposite->SetProperty("Orientation", u"h"));
    EXPECT_FALSE(mComposite->IsVertical());
    // A letter that starts no keyword, an empty value and a word in place of a number are all
    // refused, and the orientation set before stays.
    EXPECT_FALSE(mComposite->SetProperty("Orientation", u"x"));
    EXPECT_FALSE(mComposite->SetProperty("Orientation", u""));
    EXPECT_FALSE(mComposite->SetProperty("Spacing", u"wide"));
    EXPECT_FALSE(mComposite->IsVertical());
    std::u16string text;
    EXPECT_TRUE(mComposite->GetProperty("Orientation", text));
    // Reading gives the full keyword, not the prefix that was set.
    EXPECT_EQ(text, u"Horizontal");
    EXPECT_TRUE(mComposite->GetProperty("SpacingType", text));
    EXPECT_EQ(text, u"Spread");
    UIPropertyNameSet names;
    mComposite->GetPropertyNames(names);
    EXPECT_EQ(names.count("Padding"), 1u);
    EXPECT_EQ(names.count("ClipToPage"), 1u);

    // Only a change asks for a pack.
    mComposite->Pack();
    EXPECT_FALSE(mComposite->NeedsPack());
    // Spacing is 0 from the start, so this call is accepted but asks for nothing, while 3 is a
    // change.
    EXPECT_TRUE(mComposite->SetProperty("Spacing", u"0"));
    EXPECT_FALSE(mComposite->NeedsPack());
    EXPECT_TRUE(mComposite->SetProperty("Spacing", u"3"));
    EXPECT_TRUE(mComposite->NeedsPack());
    mComposite->Pack();
    // Positions follow the child order, so a move needs a new pack too.
    EXPECT_TRUE(mComposite->MoveChild(mChildren[2], UIBaseObject::kMoveToFront));
    EXPECT_TRUE(mComposite->NeedsPack());
}

TEST_F(UICompositeTest, AHorizontalRowLaysOutWidths) {
    mComposite->SetRect(UIRect(0, 0, 100, 40));
    // Each child is 27 - 7 = 20 wide. Both adds half a gap, 2, at either end.
    Set({{"Orientation", u"Horizontal"},
         {"SpacingType", u"Constant"},
         {"Spacing", u"4"},
         {"Padding", u"Both"}});
    std::vector<int32_t> xs;
    for (TestWidget* child : mChildren) {
        xs.push_back(child->GetLocation().x);
    }
    // 2 + 20 + 4 + 20 + 4 + 20 + 2 = 72 of 100.
    EXPECT_EQ(xs, (std::vector<int32_t>{2, 26, 50}));
    EXPECT_EQ(mChildren[1]->GetLocation().y, 0);
}

}  // namespace
