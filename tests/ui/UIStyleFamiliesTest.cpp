#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIDropdownboxStyle.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIListStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/styles/UITabSetStyle.h"
#include "ui/styles/UITextboxStyle.h"
#include "ui/support/FixedFont.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {

using namespace uitest;

// Styles and the images they name, side by side under one root.
class UIStyleFamiliesTest : public UITest {
protected:
    template <class T>
    UIRef<T> Add(const char* name) {
        UIRef<T> object = MakeUIRef<T>();
        object->SetName(name);
        EXPECT_TRUE(root->AddChild(object.Get()));
        return object;
    }
    UIImageStyle* Image(const char* name) {
        UIRef<UIImageStyle> image = MakeImageStyle(name, 4, 4);
        EXPECT_TRUE(root->AddChild(image.Get()));
        return image.Get();
    }
    static std::u16string Read(const UIBaseObject& object, std::string_view name) {
        std::u16string out;
        EXPECT_TRUE(object.GetProperty(name, out)) << name;
        return out;
    }

    UIRef<TestContainer> root = MakeUIRef<TestContainer>();
};

TEST_F(UIStyleFamiliesTest, ADropdownWithOnlyNormalImagesShowsThemInEveryState) {
    auto drop = Add<UIDropdownboxStyle>("drop");
    UIImageStyle* parts[] = {Image("cap"), Image("back"), Image("arrow")};
    ASSERT_TRUE(drop->SetProperty("Normal.StartCap", u"cap"));
    ASSERT_TRUE(drop->SetProperty("normal.background", u"back"));
    ASSERT_TRUE(drop->SetProperty("Normal.DownArrow", u"arrow"));
    for (int32_t state = 0; state < 4; ++state) {
        for (int32_t part = 0; part < 3; ++part) {
            EXPECT_EQ(drop->GetImage(state * 3 + part), parts[part]) << state << " " << part;
        }
    }
    UIImageStyle* pressed = Image("pressed");
    ASSERT_TRUE(drop->SetProperty("Pressed.DownArrow", u"pressed"));
    EXPECT_EQ(drop->GetImage(11), pressed);
    EXPECT_EQ(drop->GetImage(12), nullptr);
    EXPECT_EQ(drop->GetDropBy(), 100);

    auto bars = Add<UIScrollbarStyle>("bars");
    auto rows = Add<UIListboxStyle>("rows");
    ASSERT_TRUE(drop->SetProperty("Scrollbar.Style", u"bars"));
    ASSERT_TRUE(drop->SetProperty("Listbox.Style", u"rows"));
    EXPECT_EQ(drop->GetScrollbarStyle(), bars.Get());
    EXPECT_EQ(drop->GetListboxStyle(), rows.Get());
    // A style of another kind is not taken; its path is kept as text.
    ASSERT_TRUE(drop->SetProperty("Scrollbar.Style", u"rows"));
    EXPECT_EQ(drop->GetScrollbarStyle(), bars.Get());
}

TEST_F(UIStyleFamiliesTest, TextboxStatesFallBackToNormal) {
    auto box = Add<UITextboxStyle>("box");
    auto grid = Add<UIGridStyle>("frame");
    auto hot = Add<UIGridStyle>("hot");
    ASSERT_TRUE(box->SetProperty("NormalGridStyle", u"frame"));
    ASSERT_TRUE(box->SetProperty("SelectedGridStyle", u"hot"));
    EXPECT_EQ(box->GetGridStyle(UITextboxStyle::kNormal), grid.Get());
    EXPECT_EQ(box->GetGridStyle(UITextboxStyle::kSelected), hot.Get());
    EXPECT_EQ(box->GetGridStyle(UITextboxStyle::kDisabled), grid.Get());
    EXPECT_EQ(box->GetTextStyle(UITextboxStyle::kDisabled), nullptr);
    EXPECT_EQ(Read(*box, "TextPadding"), u"1,1,1,1");
    EXPECT_EQ(Read(*box, "CaratWidth"), u"1");
    EXPECT_FALSE(box->SetProperty("CaratColor", u"zz"));
    box->SetCaratColor(UIColor{1, 2, 3, 255});
    EXPECT_EQ(box->GetCaratColor().g, 2);
}

TEST_F(UIStyleFamiliesTest, RadialTimeoutsAreNeverNegativeAndButtonNamesAreKept) {
    auto radial = Add<UIRadialMenuStyle>("radial");
    ASSERT_TRUE(radial->SetProperty("ItemPopupTimeout", u"-5"));
    EXPECT_EQ(Read(*radial, "ItemPopupTimeout"), u"0");
    EXPECT_EQ(Read(*radial, "ItemMargin"), u"8,4");
    EXPECT_EQ(radial->GetItemHeight(), 16);

    auto button = Add<UIButtonStyle>("north");
    auto popup = Add<UIPopupMenuStyle>("popup");
    ASSERT_TRUE(radial->SetProperty("ButtonStyleN", u"north"));
    ASSERT_TRUE(radial->SetProperty("ItemPopupMenuStyle", u"popup"));
    EXPECT_EQ(radial->GetButtonStyle(1), button.Get());
    EXPECT_EQ(radial->GetButtonStyle(0), nullptr);
    EXPECT_EQ(radial->GetItemPopupMenuStyle(), popup.Get());
    std::u16string stored;
    ASSERT_TRUE(radial->UIBaseObject::GetProperty("ButtonStyleN", stored));
    EXPECT_EQ(stored, u"north");

    ASSERT_TRUE(popup->SetProperty("ButtonStyle", u"north"));
    EXPECT_EQ(popup->GetButtonStyle(), button.Get());
    EXPECT_EQ(popup->GetItemHeight(), 16);
    auto pane = Add<UITabbedPaneStyle>("pane");
    ASSERT_TRUE(pane->SetProperty("ButtonStyle", u"north"));
    EXPECT_EQ(pane->GetButtonStyle(), button.Get());
}

TEST_F(UIStyleFamiliesTest, TheTreeExpanderIsASquareCentredInIndentAndRow) {
    auto tree = Add<UITreeViewStyle>("tree");
    UIImageStyle* closed = Image("closed");
    UIImageStyle* open = Image("open");
    ASSERT_TRUE(tree->SetProperty("ImageStyleCollapsed", u"closed"));
    ASSERT_TRUE(tree->SetProperty("ImageStyleExpanded", u"open"));
    ASSERT_TRUE(tree->SetProperty("CellHeight", u"16"));
    ASSERT_TRUE(tree->SetProperty("Indentation", u"20"));
    UIImage& expander = tree->GetExpanderImage(false);
    EXPECT_EQ(expander.GetSize(), UIPoint(16, 16));
    EXPECT_EQ(expander.GetLocation(), UIPoint(2, 0));
    EXPECT_EQ(expander.GetStyle(), closed);
    EXPECT_EQ(tree->GetExpanderImage(true).GetStyle(), open);

    ASSERT_TRUE(tree->SetProperty("Indentation", u"10"));
    EXPECT_EQ(tree->GetExpanderImage(true).GetSize(), UIPoint(10, 10));
    EXPECT_EQ(tree->GetExpanderImage(true).GetLocation(), UIPoint(0, 3));
}

TEST_F(UIStyleFamiliesTest, DefaultTextStyleAndColourLiveOnTheOwnedTextWidget) {
    FixedFont font;
    ASSERT_TRUE(root->AddChild(font.Get()));
    for (UIRef<UIListStyle> list :
         {Add<UIListStyle>("list"), UIRef<UIListStyle>(Add<UITreeViewStyle>("tree"))}) {
        ASSERT_TRUE(list->SetProperty("DefaultTextStyle", u"fixed"));
        EXPECT_EQ(list->GetTextWidget().GetFont(), font.Get());
        EXPECT_EQ(list->GetTextWidget().GetParent(), nullptr);
        ASSERT_TRUE(list->SetProperty("DefaultTextColor", u"#102030"));
        EXPECT_EQ(Read(*list, "DefaultTextColor"), u"#102030");
        EXPECT_EQ(Read(*list, "SelectionColorBackground"), u"#FFFF88");
        EXPECT_EQ(Read(*list, "CellPadding"), u"2,2");
    }
}

TEST_F(UIStyleFamiliesTest, TabSetImagesHaveNoFallbackAndLayoutIsAcceptedOnly) {
    auto tabs = Add<UITabSetStyle>("tabs");
    UIImageStyle* fill = Image("fill");
    ASSERT_TRUE(tabs->SetProperty("BodyFill", u"fill"));
    EXPECT_EQ(tabs->GetImage(UITabSetStyle::kBodyFill), fill);
    EXPECT_EQ(tabs->GetImage(UITabSetStyle::kActiveTabStartCap), nullptr);
    EXPECT_TRUE(tabs->SetProperty("Layout", u"vertical"));
    EXPECT_EQ(Read(*tabs, "Layout"), u"");
    EXPECT_EQ(tabs->GetTypeName(), std::string("UITabSetStyle"));
}

}  // namespace
