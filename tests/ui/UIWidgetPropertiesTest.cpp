#include "ui/UIWidget.h"

#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/UICursor.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIWidgetPropertiesTest : public UITest {
protected:
    std::u16string Read(const UIWidget& widget, const char* name) {
        std::u16string value = u"<absent>";
        EXPECT_TRUE(widget.GetProperty(name, value)) << name;
        return value;
    }
};

TEST_F(UIWidgetPropertiesTest, ANewWidgetReadsItsDefaults) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    const std::pair<const char*, const char16_t*> defaults[] = {
        {"Visible", u"true"},
        {"Enabled", u"true"},
        {"GetsInput", u"true"},
        {"AbsorbsInput", u"true"},
        {"UserScrollable", u"true"},
        {"Dragable", u"false"},
        {"Opacity", u"1.000"},
        {"Color", u"#FFFFFF"},
        {"MaximumSize", u"16384,16384"},
        {"SizeIncrement", u"1,1"},
        {"Rotation", u""},
        {"PackSizeProp", u"xxxx/xxxx,xxxx/xxxx"},
        {"PackLocationProp", u"xxxx/xxxx,xxxx/xxxx"},
        {"BackgroundOpacity", u"0.000"},
    };
    for (const auto& [name, value] : defaults) {
        EXPECT_EQ(Read(*widget, name), value) << name;
    }
    EXPECT_EQ(widget->GetFlags(), UIWidget::kDefaultFlags);
    std::u16string focus;
    EXPECT_FALSE(widget->GetProperty("Focus", focus));
    EXPECT_EQ(widget->GetClock(), UIClock::GetGlobal());
    EXPECT_TRUE(widget->IsA(UITypeId::Widget));
    EXPECT_STREQ(widget->GetTypeName(), "BaseObject");
    UIPropertyNameSet names;
    widget->GetPropertyNames(names);
    EXPECT_EQ(names.size(), 69u);
}

TEST_F(UIWidgetPropertiesTest, SizesFollowTheLimitsAndIncrements) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    EXPECT_TRUE(widget->SetProperty("MinimumSize", u"60,0"));
    EXPECT_TRUE(widget->SetProperty("Size", u"50,20"));
    EXPECT_EQ(widget->GetSize(), UIPoint(60, 20));
    EXPECT_TRUE(widget->SetProperty("MaximumSize", u"10,10"));
    EXPECT_EQ(widget->GetMaximumSize(), UIPoint(60, 10));
    EXPECT_EQ(widget->GetMinimumSize(), UIPoint(60, 0));
    EXPECT_EQ(widget->GetSize(), UIPoint(60, 10));

    UIRef<TestWidget> stepped = MakeUIRef<TestWidget>();
    stepped->SetSize(UIPoint(100, 100));
    EXPECT_TRUE(stepped->SetProperty("SizeIncrement", u"10,10"));
    EXPECT_TRUE(stepped->SetProperty("Size", u"117,95"));
    EXPECT_EQ(stepped->GetSize(), UIPoint(110, 100));
}

TEST_F(UIWidgetPropertiesTest, ScrollExtentAndScrollLocation) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->SetSize(UIPoint(100, 50));
    EXPECT_TRUE(widget->SetProperty("ScrollExtent", u"10,10"));
    EXPECT_EQ(widget->GetScrollExtent(), UIPoint(100, 50));
    EXPECT_TRUE(widget->SetProperty("ScrollLocation", u"500,500"));
    EXPECT_EQ(widget->GetScrollLocation(), UIPoint(500, 500));
    widget->ScrollToPoint(UIPoint(500, 500));
    EXPECT_EQ(widget->GetScrollLocation(), UIPoint(0, 0));
    EXPECT_TRUE(widget->SetProperty("ScrollExtent", u"300,80"));
    widget->ScrollToPoint(UIPoint(500, 500));
    EXPECT_EQ(widget->GetScrollLocation(), UIPoint(200, 30));
    widget->ScrollToEnd();
    EXPECT_EQ(widget->GetScrollLocation(), UIPoint(0, 30));
}

TEST_F(UIWidgetPropertiesTest, BackgroundOpacityAndColourShareTheAlpha) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    EXPECT_TRUE(widget->SetProperty("BackgroundOpacity", u"2"));
    EXPECT_EQ(widget->GetBackgroundColor().a, 255);
    EXPECT_EQ(Read(*widget, "BackgroundOpacity"), u"1.000");
    EXPECT_TRUE(widget->SetProperty("BackgroundColor", u"#A0B0C0"));
    EXPECT_EQ(widget->GetBackgroundColor(), UIColor(0xA0, 0xB0, 0xC0, 255));
    EXPECT_TRUE(widget->SetProperty("BackgroundOpacity", u"0.5"));
    EXPECT_EQ(widget->GetBackgroundColor().a, 127);
}

TEST_F(UIWidgetPropertiesTest, BadValuesNeverHalfApply) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->SetSize(UIPoint(5, 6));
    const std::pair<const char*, const char16_t*> refused[] = {
        {"Size", u"7"},  {"Opacity", u"x"}, {"Color", u"255,0,0"}, {"Visible", u"yes"},
        {"Shear", u"1"}, {"Location", u""}, {"Dragable", u"1"},    {"MinimumSize", u"3"},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_FALSE(widget->SetProperty(name, value)) << name;
    }
    EXPECT_EQ(widget->GetSize(), UIPoint(5, 6));
    EXPECT_EQ(widget->GetOpacity(), 1.0f);
    EXPECT_EQ(widget->GetFlags(), UIWidget::kDefaultFlags);
    EXPECT_FALSE(widget->HasPropertyMap());
}

TEST_F(UIWidgetPropertiesTest, ObjectReferencesResolveNowOrAtLink) {
    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
    root->SetName("Root");
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->SetName("W");
    ASSERT_TRUE(root->AddChild(widget.Get()));
    EXPECT_TRUE(widget->SetProperty("Cursor", u"Cursors.Arrow"));
    EXPECT_EQ(widget->GetOwnCursor(), nullptr);
    EXPECT_EQ(Read(*widget, "Cursor"), u"Cursors.Arrow");

    UIRef<UINamespace> cursors = MakeNamespace("Cursors");
    UIRef<UICursor> arrow = MakeUIRef<UICursor>();
    arrow->SetName("Arrow");
    ASSERT_TRUE(cursors->AddChild(arrow.Get()));
    ASSERT_TRUE(root->AddChild(cursors.Get()));
    root->Link();
    widget->Link();
    EXPECT_EQ(widget->GetOwnCursor(), arrow.Get());
    EXPECT_EQ(arrow->GetRefCount(), 3);
    EXPECT_EQ(Read(*widget, "Cursor"), u"/Cursors.Arrow");
    EXPECT_TRUE(widget->SetProperty("Cursor", u""));
    EXPECT_EQ(widget->GetOwnCursor(), nullptr);
    EXPECT_EQ(arrow->GetRefCount(), 2);

    // A path to an object of another type is kept as text.
    EXPECT_TRUE(widget->SetProperty("CursorSet", u"Cursors.Arrow"));
    EXPECT_EQ(widget->GetCursorSet(), nullptr);
    EXPECT_EQ(Read(*widget, "CursorSet"), u"Cursors.Arrow");
}

TEST_F(UIWidgetPropertiesTest, FocusEitherWayFocusesAndTransientWidgetsAreNotCopied) {
    UIRef<TestContainer> page = MakeUIRef<TestContainer>();
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    ASSERT_TRUE(page->AddChild(widget.Get()));
    EXPECT_TRUE(widget->SetProperty("Focus", u"false"));
    EXPECT_TRUE(widget->HasFlag(UIWidget::kFocused));
    EXPECT_EQ(widget->GetVisualState(), 1);
    widget->SetEnabled(false);
    EXPECT_EQ(widget->GetVisualState(), 2);

    widget->SetTransient(true);
    EXPECT_FALSE(widget->Duplicate());
    widget->SetTransient(false);
    EXPECT_TRUE(widget->SetProperty("PackSize", u"Proportional"));
    UIRef<UIBaseObject> copy = widget->Duplicate();
    ASSERT_TRUE(copy);
    auto* copied = static_cast<UIWidget*>(copy.Get());
    ASSERT_NE(copied->GetPackSize(0), nullptr);
    EXPECT_EQ(copied->GetPackSize(0)->a, widget->GetPackSize(0)->a);
}

TEST_F(UIWidgetPropertiesTest, TooltipIsLocalized) {
    RecordingStringFactory factory;
    factory.texts["tip"] = u"Help";
    UIManager::GetInstance()->AddLocalizedStringFactory(&factory);
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    EXPECT_TRUE(widget->SetProperty("Tooltip", u"@tip"));
    EXPECT_EQ(widget->GetTooltip(), u"@tip");
    EXPECT_EQ(widget->GetLocalTooltip(), u"Help");
    EXPECT_TRUE(widget->SetProperty("LocalTooltip", u"direct"));
    EXPECT_EQ(Read(*widget, "LocalTooltip"), u"direct");
}

TEST_F(UIWidgetPropertiesTest, BoundaryPolygonAddsAndClears) {
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->SetSize(UIPoint(10, 10));
    EXPECT_TRUE(widget->SetProperty("BoundaryPolygon", u"0,0,4,0,4,4,0,4"));
    EXPECT_EQ(Read(*widget, "BoundaryPolygon"), u"0.000,0.000,4.000,0.000,4.000,4.000,0.000,4.000");
    EXPECT_TRUE(widget->HitTestLocal(UIPoint(2, 2)));
    EXPECT_FALSE(widget->HitTestLocal(UIPoint(8, 8)));
    EXPECT_TRUE(widget->SetProperty("BoundaryPolygon", u""));
    EXPECT_EQ(widget->GetHitArea(), nullptr);
    EXPECT_TRUE(widget->HitTestLocal(UIPoint(8, 8)));
}

}  // namespace
