#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/UIMessage.h"
#include "ui/UIWidget.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIWidgetGeometryTest : public UITest {};

TEST_F(UIWidgetGeometryTest, WorldLocationSubtractsScrollingAndCenteringTruncates) {
    UIRef<TestContainer> outer = MakeUIRef<TestContainer>();
    outer->SetLocation(UIPoint(100, 50));
    outer->SetSize(UIPoint(300, 300));
    outer->SetScrollExtent(UIPoint(300, 900));
    outer->ScrollToPoint(UIPoint(0, 40));
    UIRef<TestContainer> inner = MakeUIRef<TestContainer>();
    inner->SetLocation(UIPoint(10, 10));
    ASSERT_TRUE(outer->AddChild(inner.Get()));
    UIRef<TestWidget> leaf = MakeUIRef<TestWidget>();
    leaf->SetLocation(UIPoint(1, 2));
    leaf->SetSize(UIPoint(5, 6));
    ASSERT_TRUE(inner->AddChild(leaf.Get()));
    EXPECT_EQ(leaf->GetWorldLocation(), UIPoint(111, 22));
    EXPECT_EQ(leaf->GetWorldRect(), UIRect(111, 22, 116, 28));
    // (0 - 5) / 2 and (0 - 6) / 2, truncated toward zero.
    leaf->Center();
    EXPECT_EQ(leaf->GetLocation(), UIPoint(-2, -3));
    UIRef<TestWidget> loose = MakeUIRef<TestWidget>();
    loose->SetLocation(UIPoint(4, 4));
    loose->Center();
    EXPECT_EQ(loose->GetLocation(), UIPoint(4, 4));
}

TEST_F(UIWidgetGeometryTest, IntersectRectNeedsAnOverlap) {
    UIRect rect(0, 0, 10, 10);
    EXPECT_FALSE(UIWidget::IntersectRect(rect, 10, 0, 20, 10));
    EXPECT_EQ(rect, UIRect(0, 0, 10, 10));
    EXPECT_TRUE(UIWidget::IntersectRect(rect, 5, -5, 20, 7));
    EXPECT_EQ(rect, UIRect(5, 0, 10, 7));
}

TEST_F(UIWidgetGeometryTest, MessageRecognisers) {
    UIMessage message;
    message.kind = UIMessage::KeyDown;
    message.key = UIKey::Copy;
    EXPECT_TRUE(message.IsCopy());
    message.key = 'C';
    EXPECT_FALSE(message.IsCopy());
    message.rightControl = 1;
    EXPECT_TRUE(message.IsCopy());
    message.key = 'v';
    EXPECT_TRUE(message.IsPaste());
    message.key = 'X';
    EXPECT_TRUE(message.IsCut());
    message.keyFlag = 3;
    EXPECT_EQ(message.GetKeyFlag(), 3);
    message.Clear();
    EXPECT_EQ(message.kind, 0);
    EXPECT_EQ(message.key, 0);
    EXPECT_EQ(message.rightControl, 0);
}

TEST_F(UIWidgetGeometryTest, PropertyChangesLinksAndActivationReachTheCallbacks) {
    struct Listener : UIEventCallback {
        void OnWidgetPropertyChanged(UIWidget*, std::string_view name,
                                     const std::u16string& value) override {
            changes.emplace_back(std::string(name), value);
        }
        void OnTextLinkClicked(UIWidget*, const std::u16string& link) override {
            links.push_back(link);
        }
        void OnActivate(UIWidget*) override { ++activations; }
        void OnDeactivate(UIWidget*) override { ++deactivations; }
        std::vector<std::pair<std::string, std::u16string>> changes;
        std::vector<std::u16string> links;
        int activations = 0;
        int deactivations = 0;
    } listener;
    UIRef<TestWidget> widget = MakeUIRef<TestWidget>();
    widget->AddCallback(&listener);
    widget->NotifyPropertyChanged("Checked", u"true");
    widget->NotifyLinkActivated(u"http://x");
    EXPECT_TRUE(widget->SetProperty("Activated", u"true"));
    EXPECT_TRUE(widget->SetProperty("Activated", u"true"));
    widget->SetActivated(false);
    EXPECT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.links, (std::vector<std::u16string>{u"http://x"}));
    EXPECT_EQ(listener.activations, 1);
    EXPECT_EQ(listener.deactivations, 1);
    widget->RemoveCallback(&listener);
}

}  // namespace
