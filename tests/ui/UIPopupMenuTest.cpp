#include "ui/widgets/UIPopupMenu.h"

#include <gtest/gtest.h>

#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"

namespace {

using namespace uitest;

class MenuSelectEvents : public UIEventCallback {
public:
    void OnPopupMenuSelect(UIWidget* menu) override {
        auto* popup = static_cast<UIPopupMenu*>(menu);
        picks.push_back(popup->GetSelectedName() + ":" + std::to_string(popup->GetSelectedIndex()));
    }
    std::vector<std::string> picks;
};

// A menu in a page with a fixed font (10 pixels a character, 16 high), a
// button style using it and items 20 high.
class UIPopupMenuTest : public UITest {
protected:
    UIPopupMenuTest() {
        (void)root->AddChild(font.Get());
        buttons->SetName("buttons");
        (void)root->AddChild(buttons.Get());
        EXPECT_TRUE(buttons->SetProperty("NormalTextStyle", u"fixed"));
        EXPECT_TRUE(buttons->SetProperty("DisabledTextStyle", u"fixed"));
        (void)root->AddChild(style.Get());
        EXPECT_TRUE(style->SetProperty("ButtonStyle", u"buttons"));
        EXPECT_TRUE(style->SetProperty("ItemHeight", u"20"));
        (void)root->AddChild(menu.Get());
        menu->AddCallback(&events);
        for (auto& record :
             {MakeRecord("first", {{"Text", u"abc"}}), MakeRecord("second"),
              MakeRecord("third", {{"Text", u"wider label"}, {"Enabled", u"false"}})}) {
            EXPECT_TRUE(source->AddChild(record.Get()));
        }
    }
    ~UIPopupMenuTest() override { menu->RemoveCallback(&events); }

    FixedFont font;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIButtonStyle> buttons = MakeUIRef<UIButtonStyle>();
    UIRef<UIPopupMenuStyle> style = MakeUIRef<UIPopupMenuStyle>();
    UIRef<UIPopupMenu> menu = MakeUIRef<UIPopupMenu>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    MenuSelectEvents events;
};

TEST_F(UIPopupMenuTest, ItemsBecomeButtonsAsWideAsTheWidestLabel) {
    menu->SetStyle(style.Get());
    menu->SetDataSource(source.Get());
    ASSERT_EQ(menu->GetItemCount(), 3);
    const struct {
        const char* name;
        const char16_t* label;
        bool enabled;
    } items[] = {
        {"first", u"abc", true}, {"second", u"UNNAMED", true}, {"third", u"wider label", false}};
    // "wider label": 11 characters of 10, plus twice the text height of 16.
    const int32_t width = 110 + 2 * 16;
    for (int32_t i = 0; i < 3; ++i) {
        UIButton* button = menu->GetItemButton(i);
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->GetName(), items[i].name);
        EXPECT_EQ(button->GetText(), items[i].label);
        EXPECT_EQ(button->IsEnabled(), items[i].enabled);
        EXPECT_TRUE(button->IsMenuItemMode());
        EXPECT_EQ(button->GetLocation(), UIPoint(0, 20 * i));
        EXPECT_EQ(button->GetSize(), UIPoint(width, 20));
    }
    EXPECT_EQ(menu->GetItemButton(3), nullptr);
    EXPECT_EQ(menu->GetSize(), UIPoint(width, 60));

    menu->SetMinimumWidth(200);
    EXPECT_EQ(menu->GetSize(), UIPoint(200, 60));
    EXPECT_EQ(menu->GetItemButton(2)->GetWidth(), 200);
}

TEST_F(UIPopupMenuTest, SourceChangesRebuildButTheSameSourceDoesNot) {
    menu->SetStyle(style.Get());
    ASSERT_TRUE(menu->SetProperty("DataSource", u"items"));  // not found yet: kept as text
    EXPECT_EQ(menu->GetChildCount(), 0);
    source->SetName("items");
    (void)root->AddChild(source.Get());
    ASSERT_TRUE(menu->SetProperty("DataSource", u"items"));
    ASSERT_EQ(menu->GetChildCount(), 3);
    UIButton* before = menu->GetItemButton(0);
    ASSERT_TRUE(menu->SetProperty("DataSource", u"items"));
    EXPECT_EQ(menu->GetItemButton(0), before);

    ASSERT_TRUE(source->RemoveChild(source->GetChildByIndex(1)));
    EXPECT_EQ(menu->GetChildCount(), 2);
    EXPECT_EQ(menu->GetItemButton(1)->GetName(), "third");
    std::u16string path;
    ASSERT_TRUE(menu->GetProperty("DataSource", path));
    EXPECT_EQ(path, u"/items");
}

TEST_F(UIPopupMenuTest, WithoutAButtonStyleThereAreNoButtons) {
    menu->SetDataSource(source.Get());
    EXPECT_EQ(menu->GetChildCount(), 0);
    UIRef<UIPopupMenuStyle> bare = MakeUIRef<UIPopupMenuStyle>();
    menu->SetStyle(bare.Get());
    EXPECT_EQ(menu->GetChildCount(), 0);
    menu->SetStyle(style.Get());
    EXPECT_EQ(menu->GetChildCount(), 3);
}

TEST_F(UIPopupMenuTest, AReleaseOverAnItemSelectsItAndPassesOn) {
    menu->SetStyle(style.Get());
    menu->SetDataSource(source.Get());
    const UIPoint onFirst(10, 5);
    EXPECT_FALSE(menu->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, onFirst)));
    EXPECT_FALSE(menu->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, onFirst)));
    // A right release fires as well; the disabled item does not.
    EXPECT_FALSE(menu->ProcessMessage(UIMessage::Make(UIMessage::RightButtonUp, UIPoint(10, 25))));
    (void)menu->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(10, 45)));
    EXPECT_EQ(events.picks, (std::vector<std::string>{"first:0", "second:1"}));
}

}  // namespace
