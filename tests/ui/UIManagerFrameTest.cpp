#include <gtest/gtest.h>

#include "UIStyleTestKit.h"
#include "ui/UIClock.h"
#include "ui/UICursor.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class CursorObserver : public UIMouseCursorObserver {
public:
    void OnMouseCursorShown(bool active) override { told.push_back(active); }
    std::vector<bool> told;
};

class UIManagerFrameTest : public UITest {
protected:
    UIManagerFrameTest() : mRoot(MakeUIRef<UIPage>()) {
        mRoot->SetRect(UIRect(0, 0, 400, 300));
        Manager().SetRootPage(mRoot.Get());
    }
    ~UIManagerFrameTest() override { Manager().SetRootPage(nullptr); }
    static UIManager& Manager() { return *UIManager::GetInstance(); }
    static uint32_t Ticks() { return UIClock::GetGlobal()->GetTickCount(); }

    FakeTimer mTimer;
    UIRef<UIPage> mRoot;
};

TEST_F(UIManagerFrameTest, FramesAdvanceWholeTicksAndKeepTheFraction) {
    struct Case {
        uint32_t ms;
        uint32_t ticks;
    };
    for (const Case& c : {Case{10, 0}, Case{30, 1}, Case{50, 3}, Case{100, 6}, Case{16, 0}}) {
        Manager().SetRootPage(mRoot.Get());
        const uint32_t start = mTimer.Get();
        const uint32_t before = Ticks();
        mTimer.Advance(c.ms);
        Manager().Update();
        EXPECT_EQ(Ticks() - before, c.ticks) << c.ms << " ms";
        if (c.ticks == 0) {
            EXPECT_EQ(Manager().GetLastTickTime(), start) << c.ms << " ms";
        }
    }
    // The time of the last whole tick: the third falls at 50 ms.
    Manager().SetRootPage(mRoot.Get());
    const uint32_t start = mTimer.Get();
    mTimer.Advance(55);
    Manager().Update();
    EXPECT_EQ(Manager().GetLastTickTime(), start + 50);
}

TEST_F(UIManagerFrameTest, SixteenMillisecondFramesKeepExactTime) {
    const uint32_t before = Ticks();
    for (int frame = 0; frame < 375; ++frame) {
        mTimer.Advance(16);
        Manager().Update();
    }
    EXPECT_EQ(Ticks() - before, 360u);
}

TEST_F(UIManagerFrameTest, TheMillisecondClockMayWrap) {
    mTimer.Set(0xFFFFFFF0u);
    Manager().SetRootPage(mRoot.Get());
    const uint32_t before = Ticks();
    mTimer.Advance(100);
    Manager().Update();
    EXPECT_EQ(Ticks() - before, 6u);
}

TEST_F(UIManagerFrameTest, AFrameOfSixTicksStepsEveryEffectorSixTimes) {
    UIRef<RecordingEffector> effector = MakeUIRef<RecordingEffector>();
    UIRef<TestWidget> a = MakeUIRef<TestWidget>();
    UIRef<TestWidget> b = MakeUIRef<TestWidget>();
    Manager().ExecuteEffector(effector.Get(), a.Get());
    Manager().ExecuteEffector(effector.Get(), b.Get());
    RecordingObserver frames;
    Manager().GetNotificationServer().AddObserver(&frames);
    mTimer.Advance(100);
    Manager().Update();
    EXPECT_EQ(effector->steps.size(), 12u);
    EXPECT_EQ(frames.heard.size(), 1u);
    // A frame shorter than a tick does nothing but the frame notification.
    mTimer.Advance(5);
    Manager().Update();
    EXPECT_EQ(effector->steps.size(), 12u);
    EXPECT_EQ(frames.heard.size(), 1u);
    Manager().GetNotificationServer().RemoveObserver(&frames);
    Manager().CancelEffector(effector.Get(), nullptr);
    Manager().CancelEffector(effector.Get(), nullptr);
}

TEST_F(UIManagerFrameTest, HoverIsRefreshedOnTicksWhileTheMouseRests) {
    UIRef<TestWidget> child = MakeUIRef<TestWidget>();
    child->SetRect(UIRect(10, 10, 50, 50));
    ASSERT_TRUE(mRoot->AddChild(child.Get()));
    Manager().SetLastMouseCoord(UIPoint(20, 20));
    mTimer.Advance(20);
    Manager().Update();  // the first tick only records the frame
    mTimer.Advance(20);
    Manager().Update();
    EXPECT_TRUE(child->HasFlag(UIWidget::kUnderMouse));
    // The child moves away under the resting mouse.
    child->SetLocation(UIPoint(100, 100));
    mTimer.Advance(20);
    Manager().Update();
    EXPECT_FALSE(child->HasFlag(UIWidget::kUnderMouse));
}

TEST_F(UIManagerFrameTest, GivingUpTheMouseHidesCursorAndDragImageAndHover) {
    CursorObserver observer;
    Manager().AddMouseCursorObserver(&observer);
    Manager().AddMouseCursorObserver(&observer);
    UIRef<UICursor> cursor = MakeUIRef<UICursor>();
    UIRef<TestWidget> child = MakeUIRef<TestWidget>();
    child->SetRect(UIRect(10, 10, 50, 50));
    child->SetCursor(cursor.Get());
    ASSERT_TRUE(mRoot->AddChild(child.Get()));
    Manager().SetLastMouseCoord(UIPoint(20, 20));
    mRoot->UpdateHoverAt(UIPoint(20, 20));
    Manager().StartDrag(child.Get(), child.Get());

    RecordingCanvas canvas;
    Manager().Render(canvas);
    // The child, the drag image and the cursor.
    EXPECT_EQ(canvas.GetDrawCount(), 3);

    Manager().SetCursorVisible(false);
    RecordingCanvas hidden;
    Manager().Render(hidden);
    EXPECT_EQ(hidden.GetDrawCount(), 1);
    EXPECT_FALSE(mRoot->HasFlag(UIWidget::kUnderMouse));
    EXPECT_FALSE(child->HasFlag(UIWidget::kUnderMouse));
    Manager().SetMouseCursorActive(false);
    Manager().SetMouseCursorActive(true);
    EXPECT_EQ(observer.told, (std::vector<bool>{false, true}));
    Manager().RemoveMouseCursorObserver(&observer);
    Manager().SetMouseCursorActive(false);
    EXPECT_EQ(observer.told.size(), 2u);
    Manager().StartDrag(nullptr, nullptr);
}

// The widget under the mouse shows its own cursor, else its nearest
// ancestor's: one cursor on the root serves every page and button.
TEST_F(UIManagerFrameTest, AWidgetWithoutACursorShowsItsNearestAncestors) {
    struct Made {
        UIRef<UIImageStyle> image;
        UIRef<UICursor> cursor;
    };
    auto make = [this](const std::string& name, UIPoint hotSpot) {
        Made made{MakeImageStyle(name, 12, 18), MakeUIRef<UICursor>()};
        EXPECT_TRUE(mRoot->AddChild(made.image.Get()));
        EXPECT_TRUE(mRoot->AddChild(made.cursor.Get()));
        EXPECT_TRUE(
            made.cursor->SetProperty("ImageStyle", std::u16string(name.begin(), name.end())));
        made.cursor->SetHotSpot(hotSpot);
        return made;
    };
    const Made arrow = make("arrow", UIPoint(0, 0));
    const Made hand = make("hand", UIPoint(4, 2));
    mRoot->SetCursor(arrow.cursor.Get());
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetRect(UIRect(0, 0, 200, 200));
    ASSERT_TRUE(mRoot->AddChild(page.Get()));
    UIRef<TestWidget> plain = MakeUIRef<TestWidget>();
    plain->SetRect(UIRect(10, 10, 50, 50));
    UIRef<TestWidget> own = MakeUIRef<TestWidget>();
    own->SetRect(UIRect(100, 10, 150, 50));
    own->SetCursor(hand.cursor.Get());
    ASSERT_TRUE(page->AddChild(plain.Get()));
    ASSERT_TRUE(page->AddChild(own.Get()));

    struct Case {
        UIPoint mouse;
        const char* image;
        UIFloatPoint corner;
    };
    const Case cases[] = {
        {UIPoint(20, 20), "arrow", UIFloatPoint(20, 20)},      // a widget in a page
        {UIPoint(120, 20), "hand", UIFloatPoint(116, 18)},     // its own, at its hot spot
        {UIPoint(300, 250), "arrow", UIFloatPoint(300, 250)},  // the root itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        Manager().SetLastMouseCoord(c.mouse);
        RecordingCanvas canvas;
        Manager().Render(canvas);
        ASSERT_FALSE(canvas.quads.empty());
        EXPECT_EQ(canvas.quads.back().image, c.image);
        EXPECT_EQ(canvas.quads.back().corners[0], c.corner);
    }
}

TEST_F(UIManagerFrameTest, TheScreenSizeRepacksTheRoot) {
    UIRef<TestWidget> child = MakeUIRef<TestWidget>();
    child->SetRect(UIRect(0, 0, 200, 150));
    ASSERT_TRUE(mRoot->AddChild(child.Get()));
    ASSERT_TRUE(child->SetProperty("PackSize", u"P,P"));
    Manager().SetScreenSize(800, 600);
    EXPECT_EQ(mRoot->GetSize(), UIPoint(800, 600));
    RecordingCanvas canvas;
    Manager().Render(canvas);
    EXPECT_EQ(child->GetSize(), UIPoint(400, 300));
}

TEST_F(UIManagerFrameTest, DestroyingTheManagerLetsTheRootTreeGo) {
    Lifetimes lifetimes;
    {
        UIRef<UIPage> root = MakeUIRef<UIPage>();
        ASSERT_TRUE(root->AddChild(new CountingObject(&lifetimes)));
        Manager().SetRootPage(root.Get());
        mRoot = nullptr;
    }
    EXPECT_EQ(lifetimes.Alive(), 1);
    UIManager::DestroyInstance();
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UIManagerFrameTest, AScriptedSessionRunsFrameByFrame) {
    std::vector<Received> log;
    UIRef<MessageWidget> button = MakeUIRef<MessageWidget>(&log);
    button->SetName("button");
    button->SetRect(UIRect(100, 100, 200, 140));
    button->consumes = {UIMessage::LeftButtonDown, UIMessage::LeftButtonUp};
    ASSERT_TRUE(mRoot->AddChild(button.Get()));
    UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(0.0f, 6.0f);
    button->onMessage = [&](const UIMessage& message) {
        if (message.kind == UIMessage::MouseEnter) {
            Manager().ExecuteEffector(fade.Get(), button.Get());
        }
    };
    struct Step {
        uint32_t ms;
        UIMessage message;
    };
    const Step script[] = {
        {16, MouseMessage(UIMessage::MouseMove, 150, 120)},
        {16, MouseMessage(UIMessage::LeftButtonDown, 150, 120, true)},
        {16, MouseMessage(UIMessage::LeftButtonUp, 150, 120)},
        {16, KeyMessage(UIKey::Tab)},
    };
    RecordingCanvas canvas;
    for (const Step& step : script) {
        mTimer.Advance(step.ms);
        (void)Manager().ProcessEvent(step.message);
        Manager().Update();
        Manager().Render(canvas);
    }
    std::vector<int32_t> kinds;
    for (const Received& r : log) {
        kinds.push_back(r.kind);
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{UIMessage::MouseMove, UIMessage::MouseEnter,
                                           UIMessage::LeftButtonDown, UIMessage::LeftButtonUp}));
    EXPECT_EQ(log[0].location, UIPoint(50, 20));
    EXPECT_EQ(mRoot->GetFocusedLeaf(), button.Get());
    // Three frames after the enter: 64 - 16 ms, two ticks of 0.1 and change.
    EXPECT_LT(button->GetOpacity(), 1.0f);
    EXPECT_GT(button->GetOpacity(), 0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        mTimer.Advance(16);
        Manager().Update();
        Manager().Render(canvas);
    }
    EXPECT_EQ(button->GetOpacity(), 0.0f);
    EXPECT_EQ(Manager().GetRunningEffectorCount(), 0u);
}

}  // namespace
