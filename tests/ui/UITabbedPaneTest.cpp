#include "ui/widgets/UITabbedPane.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIEventCallback.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIPopupMenuStyle.h"
#include "ui/support/UITestKit.h"
#include "ui/widgets/UIButton.h"

namespace {

using namespace uitest;

class PaneEvents : public UIEventCallback {
public:
    void OnTabbedPaneChanged(UIWidget*) override { ++changes; }
    bool OnMessage(UIWidget* widget, const UIMessage&) override {
        senders.push_back(widget);
        return true;
    }
    int changes = 0;
    std::vector<UIWidget*> senders;
};

// A root page holding the styles, the target page (children One, Two,
// Three) and the pane; three records name the tabs and their targets.
class UITabbedPaneTest : public UITest {
protected:
    UITabbedPaneTest() {
        buttonStyle->SetName("Buttons");
        style->SetName("Tabs");
        target->SetName("Target");
        pane->SetName("Pane");
        for (UIBaseObject* object : std::initializer_list<UIBaseObject*>{
                 buttonStyle.Get(), style.Get(), target.Get(), pane.Get()}) {
            EXPECT_TRUE(root->AddChild(object));
        }
        for (const char* name : {"One", "Two", "Three"}) {
            UIRef<UIPage> child = MakeUIRef<UIPage>();
            child->SetName(name);
            EXPECT_TRUE(target->AddChild(child.Get()));
            UIRef<UIData> item = MakeUIRef<UIData>();
            (void)item->SetProperty("Name", UIUtils::NarrowToWide(std::string("tab") + name));
            (void)item->SetProperty("Target", UIUtils::NarrowToWide(name));
            EXPECT_TRUE(source->AddChild(item.Get()));
        }
        EXPECT_TRUE(style->SetProperty("ButtonStyle", u"/Buttons"));
        EXPECT_TRUE(pane->SetProperty("TargetPage", u"/Target"));
        pane->SetSize(UIPoint(300, 20));
        pane->AddCallback(&events);
    }
    ~UITabbedPaneTest() override {
        pane->RemoveCallback(&events);
        (void)root->RemoveChild(pane.Get());
    }
    void Bind() {
        ASSERT_TRUE(pane->SetProperty("Style", u"/Tabs"));
        pane->SetDataSource(source.Get());
    }
    std::vector<UIButton*> Tabs() const {
        UIObjectList children;
        pane->GetChildren(children);
        std::vector<UIButton*> tabs;
        for (UIBaseObject* child : children) {
            if (child->IsA(UITypeId::Button)) {
                tabs.push_back(static_cast<UIButton*>(child));
            }
        }
        return tabs;
    }
    std::string Shown() const {
        std::string shown;
        UIObjectList children;
        target->GetChildren(children);
        for (UIBaseObject* child : children) {
            if (static_cast<UIWidget*>(child)->IsVisible()) {
                shown += child->GetName();
            }
        }
        return shown;
    }

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIButtonStyle> buttonStyle = MakeUIRef<UIButtonStyle>();
    UIRef<UITabbedPaneStyle> style = MakeUIRef<UITabbedPaneStyle>();
    UIRef<UIPage> target = MakeUIRef<UIPage>();
    UIRef<UITabbedPane> pane = MakeUIRef<UITabbedPane>();
    UIRef<UIDataSource> source = MakeUIRef<UIDataSource>();
    PaneEvents events;
};

TEST_F(UITabbedPaneTest, NoStyleOrNoButtonStyleShowsNoTabs) {
    ASSERT_TRUE(pane->AddChild(MakeUIRef<UIButton>().Get()));
    pane->SetDataSource(source.Get());
    EXPECT_TRUE(Tabs().empty());
    EXPECT_TRUE(style->SetProperty("ButtonStyle", u""));
    ASSERT_TRUE(pane->SetProperty("Style", u"/Tabs"));
    EXPECT_TRUE(Tabs().empty());
    EXPECT_TRUE(style->SetProperty("ButtonStyle", u"/Buttons"));
    pane->RebuildTabs();
    EXPECT_EQ(Tabs().size(), 3u);
}

TEST_F(UITabbedPaneTest, ActiveTabClampsAboveOnlyAndDisablesItsButton) {
    Bind();
    EXPECT_EQ(pane->GetActiveTab(), 0);
    EXPECT_EQ(Shown(), "One");
    const int before = events.changes;
    EXPECT_TRUE(pane->SetProperty("ActiveTab", u"99"));
    EXPECT_EQ(pane->GetActiveTab(), 2);
    EXPECT_EQ(Shown(), "Three");
    EXPECT_FALSE(Tabs()[2]->IsEnabled());
    EXPECT_TRUE(Tabs()[0]->IsEnabled());
    EXPECT_EQ(events.changes, before + 1);
    EXPECT_TRUE(pane->SetProperty("ActiveTab", u"2"));
    EXPECT_EQ(events.changes, before + 1);
    EXPECT_TRUE(pane->SetProperty("ActiveTab", u"-5"));
    EXPECT_EQ(pane->GetActiveTab(), -5);
    EXPECT_EQ(Shown(), "");
    for (UIButton* tab : Tabs()) {
        EXPECT_TRUE(tab->IsEnabled());
    }
    EXPECT_FALSE(pane->SetProperty("ActiveTab", u"x"));
    pane->RebuildTabs();
    EXPECT_EQ(pane->GetActiveTab(), 0);
}

TEST_F(UITabbedPaneTest, AnItemWithoutNameOrTargetHidesEverything) {
    Bind();
    ASSERT_TRUE(source->AddChild(MakeUIRef<UIData>().Get()));
    ASSERT_EQ(Tabs().size(), 4u);
    EXPECT_EQ(Tabs()[3]->GetText(), u"Tab");
    pane->OnButtonPressed(Tabs()[3]);
    EXPECT_EQ(pane->GetActiveTab(), 3);
    EXPECT_EQ(Shown(), "");
}

TEST_F(UITabbedPaneTest, SortingTheSourceKeepsTheTabOrder) {
    Bind();
    source->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortText, "Name");
    source->Sort();
    EXPECT_EQ(Tabs()[0]->GetName(), "tabOne");
}

TEST_F(UITabbedPaneTest, TheActiveTabsMessagesReachThePanesCallbacks) {
    Bind();
    UIButton* active = Tabs()[0];
    ASSERT_FALSE(active->IsEnabled());
    EXPECT_EQ(pane->GetWidgetFromPoint(UIPoint(active->GetLocation().x + 1, 5), true), active);
    (void)pane->OnMessage(active, UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(1, 1)));
    ASSERT_EQ(events.senders.size(), 1u);
    EXPECT_EQ(events.senders[0], active);
}

}  // namespace
