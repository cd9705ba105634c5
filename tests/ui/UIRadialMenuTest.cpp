/*
 * Fills a menu from a data source and checks where its buttons go, what a press leaves behind and
 * when a resting mouse opens and closes a pop-up. The fixture sets up the page, the styles and the
 * empty menu; Fill then adds the items and only afterwards hands the source to the menu. Time is
 * the global clock moved by hand through Tick, so delays can be checked to the tick. Selections
 * reach the test through a callback that records the senders.
 */
#include "ui/widgets/UIRadialMenu.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/UINamespace.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIPopupMenu.h"

namespace {

using namespace uitest;

// The pointers are kept for comparison only; no widget is owned here.
class MenuEvents : public UIEventCallback {
public:
    void OnPopupMenuSelect(UIWidget* sender) override { senders.push_back(sender); }
    std::vector<UIWidget*> senders;
};

// A root page 400 x 300 holding the styles, a namespace of pop-up sources
// and the menu; item height 20, margins (4, 2), pop-ups after 10 ticks.
class UIRadialMenuTest : public UITest {
protected:
    UIRadialMenuTest() {
        root->SetSize(UIPoint(400, 300));
        // Names are given before the objects are added, as the paths "/North", "/Radial" and
        // "/Subs" are made of them.
        north->SetName("North");
        style->SetName("Radial");
        space->SetName("Subs");
        for (UIBaseObject* object :
             std::initializer_list<UIBaseObject*>{north.Get(), style.Get(), space.Get()}) {
            EXPECT_TRUE(root->AddChild(object));
        }
        EXPECT_TRUE(style->SetProperty("ButtonStyleN", u"/North"));
        EXPECT_TRUE(style->SetProperty("ItemHeight", u"20"));
        EXPECT_TRUE(style->SetProperty("ItemMargin", u"4,2"));
        EXPECT_TRUE(style->SetProperty("ItemPopupTimeout", u"10"));
        EXPECT_TRUE(root->AddChild(menu.Get()));
        menu->SetLocation(UIPoint(100, 100));
        menu->AddCallback(&events);
    }
    // The menu holds the plain address of events, which is the last member and so the first to be
    // destroyed. It must be taken off here, while both still exist. The pop-up is let go
    // separately, because its parent is the page and not the menu.
    ~UIRadialMenuTest() override {
        menu->RemoveCallback(&events);
        menu->SetPopup(nullptr);
        (void)root->RemoveChild(menu.Get());
    }
    // Items are called item0, item1 and so on, and these names also pick the pop-up source of an
    // item. A failed ASSERT_TRUE in here ends only Fill, and the calling test goes on.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) {
            UIRef<UIData> item = MakeUIRef<UIData>();
            item->SetName("item" + std::to_string(i));
            (void)item->SetProperty("Text", u"x");
            EXPECT_TRUE(source->AddChild(item.Get()));
        }
        ASSERT_TRUE(menu->SetProperty("Style", u"/Radial"));
        menu->SetDataSource(source.Get());
    }
    // Relies on the menu's children being its item widgets in item order. An index past the end
    // makes at throw.
    UIWidget* Item(int i) const {
        UIObjectList children;
        menu->GetChildren(children);
        return static_cast<UIWidget*>(children.at(static_cast<size_t>(i)));
    }
    void Tick(uint32_t ticks) { UIClock::GetGlobal()->Advance(ticks); }

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIButtonStyle> north = MakeUIRef<UIButtonStyle>();
    UIRef<UIRadialMenuStyle> style = MakeUIRef<UIRadialMenuStyle>();
    UIRef<UINamespace> space = MakeUIRef<UINamespace>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    UIRef<UIRadialMenu> menu = MakeUIRef<UIRadialMenu>();
    MenuEvents events;
};

TEST_F(UIRadialMenuTest, DirectionsFollowTheCount) {
    using M = UIRadialMenu;
    // Entry i of a list is the direction of item i. Four items end with south alone in the bottom
    // row, while five use both lower diagonals and leave south out.
    const struct {
        int32_t count;
        std::vector<int32_t> directions;
    } cases[] = {{1, {M::kN}},
                 {4, {M::kN, M::kNW, M::kNE, M::kS}},
                 {5, {M::kN, M::kNW, M::kNE, M::kSW, M::kSE}},
                 {8, {M::kN, M::kNW, M::kNE, M::kW, M::kE, M::kSW, M::kSE, M::kS}}};
    for (const auto& c : cases) {
        std::vector<int32_t> directions;
        for (int32_t i = 0; i < c.count; ++i) {
            directions.push_back(UIRadialMenu::DirectionOf(i, c.count));
        }
        EXPECT_EQ(directions, c.directions) << c.count;
    }
}

TEST_F(UIRadialMenuTest, FourItemsLayOutInThreeRows) {
    Fill(4);
    ASSERT_EQ(menu->GetChildCount(), 4);
    // A row is 20 high with a margin of 2, so the rows start at 0, 22 and 44, with items 1 and 2
    // sharing the middle one. No margin follows the last row: 44 + 20 = 64.
    EXPECT_EQ(Item(0)->GetLocation().y, 0);
    EXPECT_EQ(Item(1)->GetLocation().y, 22);
    EXPECT_EQ(Item(2)->GetLocation().y, 22);
    EXPECT_EQ(Item(3)->GetLocation().y, 44);
    EXPECT_EQ(menu->GetHeight(), 64);
    // Without its own style every direction takes the north one.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Item(i)->GetStyle(), north.Get()) << i;
    }
    EXPECT_LT(Item(1)->GetLocation().x, Item(2)->GetLocation().x);
}

TEST_F(UIRadialMenuTest, APressLeavesTheItemsName) {
    Fill(3);
    // The listener gets the menu as sender, not the button, and has to ask the menu for the name
    // of the item.
    menu->OnButtonPressed(Item(2));
    EXPECT_EQ(menu->GetSelectedItemName(), "item2");
    ASSERT_EQ(events.senders.size(), 1u);
    EXPECT_EQ(events.senders[0], menu.Get());
}

TEST_F(UIRadialMenuTest, RestingOnAnItemOpensItsPopupInsideTheParent) {
    UIRef<UIDataSource> subs = MakeUIRef<UIDataSource>();
    // The source bears the name of the item it belongs to, which is how the menu finds it in the
    // namespace.
    subs->SetName("item0");
    UIRef<UIData> entry = MakeUIRef<UIData>();
    (void)entry->SetProperty("Text", u"sub");
    ASSERT_TRUE(subs->AddChild(entry.Get()));
    ASSERT_TRUE(space->AddChild(subs.Get()));
    ASSERT_TRUE(menu->SetProperty("PopupDataNamespace", u"/Subs"));
    Fill(4);
    Tick(1);
    (void)menu->OnMessage(Item(0), UIMessage::Make(UIMessage::MouseEnter, UIPoint()));
    // Nine of the ten ticks pass without a pop-up. Only the clock moving on once more may open it.
    Tick(9);
    EXPECT_EQ(menu->GetPopup(), nullptr);
    // A second notification in the same tick counts nothing.
    menu->Notify(UIClock::GetGlobal(), UIClock::GetGlobal(), 0);
    EXPECT_EQ(menu->GetPopup(), nullptr);
    Tick(1);
    ASSERT_NE(menu->GetPopup(), nullptr);
    EXPECT_EQ(menu->GetPopupItem(), 0);
    UIPopupMenu* popup = menu->GetPopup();
    EXPECT_EQ(popup->GetParent(), root.Get());
    // Above the top item, and never outside the parent page.
    EXPECT_LE(popup->GetLocation().y + popup->GetHeight(), 100 + Item(0)->GetLocation().y);
    EXPECT_GE(popup->GetLocation().y, 0);
    (void)menu->OnMessage(Item(0), UIMessage::Make(UIMessage::MouseExit, UIPoint()));
    // The pop-up stays for 20 ticks after the mouse has left: visible at 19, gone at 20. The
    // pointer is still read after that, so closing may hide the pop-up but must not free it.
    Tick(19);
    EXPECT_TRUE(popup->IsVisible());
    Tick(1);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(menu->GetPopupItem(), -1);
}

}  // namespace
