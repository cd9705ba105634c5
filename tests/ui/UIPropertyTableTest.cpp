#include "ui/UIPropertyTable.h"

#include <gtest/gtest.h>

#include "ui/UINamespace.h"
#include "ui/styles/UIShadowStyle.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// A style with one row of each kind; Size goes through a setter that counts
// its calls, as a property that acts on more than its member does.
class TableStyle : public UIWithProperties<TableStyle, UIStyle> {
public:
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<TableStyle>(); }
    static const UIPropertyTable<TableStyle>& Properties() {
        using C = TableStyle;
        static const UIPropertyTable<C> table{
            UIProperty::Point<&C::mOffset>("Offset"),
            UIProperty::Accessor<&C::GetSize, &C::SetSize, &UIUtils::ParseInteger,
                                 &UIUtils::FormatInteger>("Size"),
            UIProperty::Text<&C::mCaption>("Caption"),
            UIProperty::Reference<&C::mShadow, UITypeId::ShadowStyle>("Shadow"),
            UIProperty::Stored<C>("Sound"),
        };
        return table;
    }

    int32_t GetSize() const { return mSize; }
    void SetSize(int32_t size) {
        mSize = size;
        ++mSizeChanges;
    }

    UIPoint mOffset{4, 5};
    int32_t mSize = 3;
    int mSizeChanges = 0;
    std::u16string mCaption;
    UIRef<UIBaseObject> mShadow;
};

std::u16string Get(const UIBaseObject& object, std::string_view name) {
    std::u16string out = u"(none)";
    return object.GetProperty(name, out) ? out : u"(none)";
}

class UIPropertyTableTest : public UITest {};

TEST_F(UIPropertyTableTest, RowsParseFormatAndRefuseInAnyCase) {
    UIRef<TableStyle> style = MakeUIRef<TableStyle>();
    EXPECT_EQ(Get(*style, "offset"), u"4,5");
    EXPECT_TRUE(style->SetProperty("OFFSET", u"7,-2"));
    EXPECT_EQ(style->mOffset.x, 7);
    EXPECT_EQ(style->mOffset.y, -2);
    // A refused text leaves the member, and is not kept as stored text.
    EXPECT_FALSE(style->SetProperty("Offset", u"seven"));
    EXPECT_EQ(Get(*style, "Offset"), u"7,-2");

    EXPECT_TRUE(style->SetProperty("size", u"12"));
    EXPECT_EQ(style->mSize, 12);
    EXPECT_EQ(style->mSizeChanges, 1);
    EXPECT_FALSE(style->SetProperty("Size", u"x"));
    EXPECT_EQ(style->mSizeChanges, 1);
    EXPECT_EQ(Get(*style, "Size"), u"12");

    EXPECT_TRUE(style->SetProperty("Caption", u"Hello"));
    EXPECT_EQ(Get(*style, "caption"), u"Hello");
}

TEST_F(UIPropertyTableTest, NamesListedOnceAndOtherNamesGoToTheBase) {
    UIRef<TableStyle> style = MakeUIRef<TableStyle>();
    EXPECT_TRUE(style->SetProperty("Sound", u"click"));
    EXPECT_TRUE(style->SetProperty("Free", u"text"));
    EXPECT_EQ(Get(*style, "Sound"), u"click");
    EXPECT_EQ(Get(*style, "free"), u"text");
    EXPECT_TRUE(style->SetProperty("Name", u"style"));
    EXPECT_EQ(style->GetName(), "style");

    UIPropertyNameSet names;
    style->GetPropertyNames(names);
    for (const char* name : {"Offset", "Size", "Caption", "Shadow", "Sound", "Free", "Name"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST_F(UIPropertyTableTest, ReferencesResolveByPathKeepUnresolvedTextAndClearWhenEmpty) {
    UIRef<UINamespace> root = MakeUIRef<UINamespace>();
    UIRef<UIShadowStyle> shadow = MakeUIRef<UIShadowStyle>();
    shadow->SetName("dark");
    UIRef<TableStyle> style = MakeUIRef<TableStyle>();
    style->SetName("table");
    ASSERT_TRUE(root->AddChild(shadow.Get()));
    ASSERT_TRUE(root->AddChild(style.Get()));

    // Not yet there: kept as stored text, reported as given.
    EXPECT_TRUE(style->SetProperty("Shadow", u"later"));
    EXPECT_EQ(style->mShadow.Get(), nullptr);
    EXPECT_EQ(Get(*style, "Shadow"), u"later");

    EXPECT_TRUE(style->SetProperty("Shadow", u"dark"));
    EXPECT_EQ(style->mShadow.Get(), shadow.Get());
    std::u16string path;
    style->GetPathToWide(shadow.Get(), path);
    EXPECT_EQ(Get(*style, "Shadow"), path);

    EXPECT_TRUE(style->SetProperty("Shadow", u""));
    EXPECT_EQ(style->mShadow.Get(), nullptr);
    EXPECT_EQ(Get(*style, "Shadow"), u"(none)");
}

}  // namespace
