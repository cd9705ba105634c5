/*
 * Exercises tables of property rows through which a style reads, writes and lists its properties
 * by name. Two small styles supply the tables: one mostly binds rows to members, the other writes
 * through setters that count their calls or ignore the text. The tests set text with SetProperty,
 * then compare members, counters and the text read back. For references, the shadow and the tested
 * style are placed under one namespace, since a path between them needs a common root.
 */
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
        // Built on the first call and shared by all objects of the class, which is why the rows
        // name members and accessors and not the data of one object.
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
    // Counts calls, not changes, so setting the same size twice adds two. A refused text has to
    // leave the counter alone, which shows that parsing comes before the setter.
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

// References and text that go through setters: Shadow through a member
// function, Linked through a plain function, both counting their calls;
// Linked reports only a target a path reaches.  Title's setter ignores
// text while the style is locked.
class SetterStyle : public UIWithProperties<SetterStyle, UIStyle> {
public:
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<SetterStyle>(); }
    static const UIPropertyTable<SetterStyle>& Properties() {
        using C = SetterStyle;
        // Each row names the member it reads and the setter it writes through. Shadow also passes
        // UIStyleReference::Get and Linked does not, and the two rows differ once no path leads to
        // the target.
        static const UIPropertyTable<C> table{
            UIProperty::ReferenceThrough<&C::mShadow, &C::SetShadow, UITypeId::ShadowStyle,
                                         &UIStyleReference::Get>("Shadow"),
            UIProperty::ReferenceThrough<&C::mLinked,
                                         [](C& style, UIBaseObject* found) {
                                             style.mLinked.Reset(found);
                                             ++style.mSetterCalls;
                                         },
                                         UITypeId::ShadowStyle>("Linked"),
            UIProperty::TextThrough<&C::mTitle, &C::SetTitle>("Title"),
        };
        return table;
    }

    // Takes the narrower shadow type although the member holds the base type. Clearing the
    // property comes through here as well, with null.
    void SetShadow(UIShadowStyle* shadow) {
        mShadow.Reset(shadow);
        ++mSetterCalls;
    }
    void SetTitle(const std::u16string& title) {
        if (!mLocked) {
            mTitle = title;
        }
    }

    UIRef<UIBaseObject> mShadow;
    UIRef<UIBaseObject> mLinked;
    int mSetterCalls = 0;
    std::u16string mTitle;
    bool mLocked = false;
};

// Folds a failed read into the text "(none)", so that a test compares a single value. The literal
// is given again on failure, so whatever a failed read left in out does not matter. A property
// that really held this text would look the same as an absent one.
std::u16string Get(const UIBaseObject& object, std::string_view name) {
    std::u16string out = u"(none)";
    return object.GetProperty(name, out) ? out : u"(none)";
}

// A shadow style named "dark" and the style in one namespace, so that a
// path from the style reaches the shadow; the shadow.
UIRef<UIShadowStyle> PlaceBesideShadow(UINamespace& root, UIBaseObject& style) {
    UIRef<UIShadowStyle> shadow = MakeUIRef<UIShadowStyle>();
    shadow->SetName("dark");
    EXPECT_TRUE(root.AddChild(shadow.Get()));
    EXPECT_TRUE(root.AddChild(&style));
    return shadow;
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
    // Sound has a row but no member, so its text is merely stored. Free has no row at all and is
    // taken by the base, as is Name, which sets the object's own name.
    EXPECT_TRUE(style->SetProperty("Sound", u"click"));
    EXPECT_TRUE(style->SetProperty("Free", u"text"));
    EXPECT_EQ(Get(*style, "Sound"), u"click");
    EXPECT_EQ(Get(*style, "free"), u"text");
    EXPECT_TRUE(style->SetProperty("Name", u"style"));
    EXPECT_EQ(style->GetName(), "style");

    // Sound could be reported by its row and again by its stored text, so the listing has to merge
    // the two. Shadow is listed although it was never set.
    UIPropertyNameSet names;
    style->GetPropertyNames(names);
    for (const char* name : {"Offset", "Size", "Caption", "Shadow", "Sound", "Free", "Name"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

TEST_F(UIPropertyTableTest, ReferencesResolveByPathKeepUnresolvedTextAndClearWhenEmpty) {
    UIRef<UINamespace> root = MakeUIRef<UINamespace>();
    UIRef<TableStyle> style = MakeUIRef<TableStyle>();
    style->SetName("table");
    UIRef<UIShadowStyle> shadow = PlaceBesideShadow(*root, *style);

    // Not yet there: kept as stored text, reported as given.
    EXPECT_TRUE(style->SetProperty("Shadow", u"later"));
    EXPECT_EQ(style->mShadow.Get(), nullptr);
    EXPECT_EQ(Get(*style, "Shadow"), u"later");

    EXPECT_TRUE(style->SetProperty("Shadow", u"dark"));
    EXPECT_EQ(style->mShadow.Get(), shadow.Get());
    // The expected path is asked of the style itself, so the test does not depend on how a path is
    // spelled.
    std::u16string path;
    style->GetPathToWide(shadow.Get(), path);
    EXPECT_EQ(Get(*style, "Shadow"), path);

    // Empty text drops the reference and leaves no stored text behind, so the property then reads
    // as absent and not as an empty value.
    EXPECT_TRUE(style->SetProperty("Shadow", u""));
    EXPECT_EQ(style->mShadow.Get(), nullptr);
    EXPECT_EQ(Get(*style, "Shadow"), u"(none)");
}

TEST_F(UIPropertyTableTest, ReferencesThroughSettersCallThemOnlyForAFoundOrEmptyPath) {
    UIRef<UINamespace> root = MakeUIRef<UINamespace>();
    UIRef<SetterStyle> style = MakeUIRef<SetterStyle>();
    style->SetName("setters");
    UIRef<UIShadowStyle> shadow = PlaceBesideShadow(*root, *style);
    std::u16string path;
    style->GetPathToWide(shadow.Get(), path);

    // Both rows take the same three steps, with the shared counter set back to 0 for each row.
    // Unresolved text leaves it at 0, a found target makes it 1 and clearing makes it 2.
    for (std::string_view name : {"Shadow", "Linked"}) {
        SCOPED_TRACE(std::string(name));
        style->mSetterCalls = 0;
        EXPECT_TRUE(style->SetProperty(name, u"later"));
        EXPECT_EQ(style->mSetterCalls, 0);
        EXPECT_EQ(Get(*style, name), u"later");

        EXPECT_TRUE(style->SetProperty(name, u"dark"));
        EXPECT_EQ(style->mSetterCalls, 1);
        EXPECT_EQ(Get(*style, name), path);

        EXPECT_TRUE(style->SetProperty(name, u""));
        EXPECT_EQ(style->mSetterCalls, 2);
        EXPECT_EQ(Get(*style, name), u"(none)");
    }
    EXPECT_EQ(style->mShadow.Get(), nullptr);
    EXPECT_EQ(style->mLinked.Get(), nullptr);
}

TEST_F(UIPropertyTableTest, AReferenceNoPathReachesIsReportedOnlyByTheStyleForm) {
    UIRef<SetterStyle> style = MakeUIRef<SetterStyle>();
    UIRef<UIShadowStyle> loose = MakeUIRef<UIShadowStyle>();
    loose->SetName("loose");
    // Handed over by code: no path from the style leads to it.
    style->mShadow = loose;
    style->mLinked = loose;
    // Shadow still gives some text for the unreachable target; the check asks only that there is
    // one, not how it reads. Linked reports nothing, although its member is set.
    EXPECT_NE(Get(*style, "Shadow"), u"(none)");
    EXPECT_EQ(Get(*style, "Linked"), u"(none)");
}

TEST_F(UIPropertyTableTest, TextThroughTheSetterIsTakenEvenWhenTheSetterIgnoresIt) {
    UIRef<SetterStyle> style = MakeUIRef<SetterStyle>();
    EXPECT_TRUE(style->SetProperty("title", u"First"));
    EXPECT_EQ(Get(*style, "Title"), u"First");
    style->mLocked = true;
    // True means that the text was handed to the setter, not that the title changed. A caller who
    // needs to know has to read the property back.
    EXPECT_TRUE(style->SetProperty("Title", u"Second"));
    EXPECT_EQ(Get(*style, "Title"), u"First");
}

}  // namespace
