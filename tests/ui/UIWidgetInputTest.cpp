#include <gtest/gtest.h>

#include "ui/UICursor.h"
#include "ui/UIEventCallback.h"
#include "ui/UIWidget.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIWidgetInputTest : public UITest {
protected:
    UIWidgetInputTest() : mParent(MakeUIRef<TestContainer>()), mWidget(MakeUIRef<TestWidget>()) {
        mParent->SetSize(UIPoint(400, 300));
        EXPECT_TRUE(mParent->AddChild(mWidget.Get()));
        mWidget->SetSize(UIPoint(100, 100));
    }
    static UIMessage Mouse(int32_t kind, int32_t x, int32_t y) {
        UIMessage message;
        message.kind = kind;
        message.location = UIPoint(x, y);
        return message;
    }

    UIRef<TestContainer> mParent;
    UIRef<TestWidget> mWidget;
};

TEST_F(UIWidgetInputTest, HitTestsIncludeTheFarEdges) {
    EXPECT_TRUE(mWidget->HitTestLocal(UIPoint(100, 100)));
    EXPECT_TRUE(mWidget->HitTestLocal(UIPoint(0, 0)));
    EXPECT_FALSE(mWidget->HitTestLocal(UIPoint(101, 0)));
    EXPECT_FALSE(mWidget->HitTestLocal(UIPoint(-1, 0)));
    EXPECT_EQ(mWidget->GetWidgetFromPoint(UIPoint(5, 5), true), mWidget.Get());
    mWidget->SetGetsInput(false);
    EXPECT_EQ(mWidget->GetWidgetFromPoint(UIPoint(5, 5), true), nullptr);
    EXPECT_EQ(mWidget->GetWidgetFromPoint(UIPoint(5, 5), false), mWidget.Get());
}

TEST_F(UIWidgetInputTest, DragZones) {
    const std::pair<UIPoint, int32_t> cases[] = {
        {{2, 2}, UIWidget::kZoneTopLeft},       {{98, 50}, UIWidget::kZoneRight},
        {{50, 97}, UIWidget::kZoneBottom},      {{50, 50}, UIWidget::kZoneMove},
        {{98, 2}, UIWidget::kZoneTopRight},     {{2, 98}, UIWidget::kZoneBottomLeft},
        {{98, 98}, UIWidget::kZoneBottomRight}, {{50, 3}, UIWidget::kZoneTop},
        {{3, 50}, UIWidget::kZoneLeft},
    };
    for (const auto& [point, zone] : cases) {
        EXPECT_EQ(mWidget->GetDragZone(point), zone) << point.x << "," << point.y;
    }
    mWidget->SetScrollExtent(UIPoint(100, 300));
    for (const auto& [point, zone] : cases) {
        EXPECT_EQ(mWidget->GetDragZone(point), UIWidget::kZoneScroll);
    }
}

TEST_F(UIWidgetInputTest, AMovedWidgetStaysInsideItsParent) {
    EXPECT_TRUE(mWidget->SetProperty("UserMovable", u"true"));
    mWidget->SetLocation(UIPoint(20, 30));
    // A press reaches ProcessMessage only through the page, which hands it to
    // HandleUserMoveResize; a press in the middle starts the move.
    EXPECT_FALSE(mWidget->ProcessMessage(Mouse(UIMessage::LeftButtonDown, 50, 50)));
    EXPECT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::LeftButtonDown, 50, 50)));
    EXPECT_EQ(mWidget->GetDragZone(), UIWidget::kZoneMove);
    EXPECT_TRUE(mWidget->ProcessMessage(Mouse(UIMessage::MouseMove, 50 - 100, 50)));
    EXPECT_EQ(mWidget->GetLocation(), UIPoint(0, 30));
    EXPECT_EQ(mWidget->GetSize(), UIPoint(100, 100));
    EXPECT_FALSE(mWidget->ProcessMessage(Mouse(UIMessage::LeftButtonUp, 0, 0)));
    EXPECT_EQ(mWidget->GetDragZone(), UIWidget::kZoneNone);
}

TEST_F(UIWidgetInputTest, ResizingFromTheLeftKeepsTheRightEdgeAndTheMinimum) {
    EXPECT_TRUE(mWidget->SetProperty("UserResizable", u"true"));
    EXPECT_TRUE(mWidget->SetProperty("MinimumSize", u"50,10"));
    mWidget->SetLocation(UIPoint(100, 100));
    ASSERT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::LeftButtonDown, 1, 50)));
    EXPECT_EQ(mWidget->GetDragZone(), UIWidget::kZoneLeft);
    // Dragged 80 to the right: past right - 50.
    EXPECT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::MouseMove, 81, 50)));
    EXPECT_EQ(mWidget->GetWidth(), 50);
    EXPECT_EQ(mWidget->GetLocation().x + mWidget->GetWidth(), 200);
}

TEST_F(UIWidgetInputTest, APressThatMayDragNeverMoves) {
    EXPECT_TRUE(mWidget->SetProperty("UserMovable", u"true"));
    mWidget->SetDragable(true);
    EXPECT_FALSE(mWidget->HandleUserMoveResize(Mouse(UIMessage::LeftButtonDown, 50, 50)));
    EXPECT_EQ(mWidget->GetDragZone(), UIWidget::kZoneNone);
}

TEST_F(UIWidgetInputTest, MoveCallbacksMayChangeTheRectangle) {
    struct Snap : UIEventCallback {
        void OnUserMoveResize(UIWidget*, UIRect& rect) override { rect.right = rect.left + 77; }
    } snap;
    EXPECT_TRUE(mWidget->SetProperty("UserMovable", u"true"));
    mWidget->AddCallback(&snap);
    ASSERT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::LeftButtonDown, 50, 50)));
    EXPECT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::MouseMove, 60, 50)));
    EXPECT_EQ(mWidget->GetLocation().x, 10);
    EXPECT_EQ(mWidget->GetWidth(), 77);
    mWidget->RemoveCallback(&snap);
}

TEST_F(UIWidgetInputTest, PolygonsAndHitAreas) {
    UIBoundaryPolygon square;
    for (const UIFloatPoint& p :
         {UIFloatPoint(0, 0), UIFloatPoint(10, 0), UIFloatPoint(10, 10), UIFloatPoint(0, 10)}) {
        square.InsertPoint(100, p.x, p.y);
    }
    EXPECT_TRUE(square.Contains(0, 5));
    EXPECT_FALSE(square.Contains(10, 5));
    EXPECT_FALSE(square.Contains(11, 5));
    UIBoundaryPolygon line;
    line.InsertPoint(0, 0, 0);
    line.InsertPoint(0, 1, 1);
    EXPECT_TRUE(line.Contains(500, -3));

    UIRef<TestWidget> flat = MakeUIRef<TestWidget>();
    flat->SetSize(UIPoint(0, 10));
    EXPECT_TRUE(flat->SetProperty("BoundaryPolygon", u"0,0,1,1"));
    EXPECT_FALSE(flat->HitTestLocal(UIPoint(0, 5)));
}

TEST_F(UIWidgetInputTest, ChildrenGetMessagesInTheirOwnCoordinates) {
    std::vector<std::string> drawn;
    UIRef<TestWidget> front = MakeUIRef<TestWidget>();
    front->SetName("Front");
    front->SetSize(UIPoint(50, 50));
    front->SetLocation(UIPoint(200, 100));
    ASSERT_TRUE(mParent->AddChild(front.Get()));
    mParent->SetScrollExtent(UIPoint(400, 600));
    mParent->SetScrollLocation(UIPoint(0, 20));

    // (210, 90) in the parent's coordinates is (10, 10) in Front's.
    EXPECT_FALSE(mParent->ProcessMessage(Mouse(UIMessage::MouseMove, 210, 90)));
    EXPECT_EQ(mParent->hovered.Get(), front.Get());
    EXPECT_TRUE(front->HasFlag(UIWidget::kUnderMouse));
    // Moving off every child ends the hover.
    EXPECT_FALSE(mParent->ProcessMessage(Mouse(UIMessage::MouseMove, 390, 270)));
    EXPECT_EQ(mParent->hovered.Get(), nullptr);
    EXPECT_FALSE(front->HasFlag(UIWidget::kUnderMouse));

    // A press focuses the child it reaches.
    (void)mParent->ProcessMessage(Mouse(UIMessage::LeftButtonDown, 210, 90));
    EXPECT_TRUE(front->HasFlag(UIWidget::kFocused));
}

TEST_F(UIWidgetInputTest, AChildUnlinkedDuringADispatchIsSteppedOver) {
    struct Remover : UIEventCallback {
        bool OnMessage(UIWidget*, const UIMessage&) override {
            (void)container->RemoveChild(victim);
            return true;
        }
        TestContainer* container = nullptr;
        UIWidget* victim = nullptr;
    };
    struct Counter : UIEventCallback {
        bool OnMessage(UIWidget*, const UIMessage&) override {
            ++count;
            return true;
        }
        int count = 0;
    };
    UIRef<TestWidget> behind = MakeUIRef<TestWidget>();
    behind->SetSize(UIPoint(100, 100));
    ASSERT_TRUE(mParent->AddChild(behind.Get()));
    mWidget->SetAbsorbsInput(false);
    Remover remover;
    remover.container = mParent.Get();
    remover.victim = behind.Get();
    Counter counter;
    mWidget->AddCallback(&remover);
    behind->AddCallback(&counter);
    EXPECT_FALSE(mParent->ProcessMessage(Mouse(UIMessage::LeftButtonDown, 10, 10)));
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(behind->GetParent(), nullptr);
    EXPECT_EQ(behind->GetRefCount(), 1);
    mWidget->RemoveCallback(&remover);
    behind->RemoveCallback(&counter);
}

TEST_F(UIWidgetInputTest, ACursorComesFromTheWidgetOrTheZone) {
    EXPECT_EQ(mWidget->GetMouseCursor(), nullptr);
    EXPECT_TRUE(mWidget->SetProperty("UserResizable", u"true"));
    ASSERT_TRUE(mWidget->HandleUserMoveResize(Mouse(UIMessage::LeftButtonDown, 98, 98)));
    EXPECT_EQ(mWidget->GetDragZone(), UIWidget::kZoneBottomRight);
    EXPECT_EQ(mWidget->GetMouseCursor(), nullptr);

    UIRef<UICursorSet> set = MakeUIRef<UICursorSet>();
    UIRef<UICursor> corner = MakeUIRef<UICursor>();
    corner->SetName("Corner");
    ASSERT_TRUE(mParent->AddChild(corner.Get()));
    set->SetName("Set");
    ASSERT_TRUE(mParent->AddChild(set.Get()));
    EXPECT_TRUE(set->SetProperty("Count", u"10"));
    EXPECT_TRUE(set->SetProperty("3", u"Corner"));
    EXPECT_TRUE(mParent->SetProperty("CursorSet", u"Set"));
    EXPECT_EQ(mWidget->GetMouseCursor(), corner.Get());
    EXPECT_EQ(mWidget->GetZoneCursor(11), nullptr);
}

}  // namespace
