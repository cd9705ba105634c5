#include <gtest/gtest.h>

#include "ui/UIClock.h"
#include "ui/UIInputMethod.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

class UIManagerInputTest : public UITest {
protected:
    UIManagerInputTest() : mRoot(MakeUIRef<RecordingPage>(&mLogged)) {
        mRoot->SetName("root");
        mRoot->SetRect(UIRect(0, 0, 400, 300));
        Manager().SetRootPage(mRoot.Get());
    }
    ~UIManagerInputTest() override { Manager().SetRootPage(nullptr); }
    static UIManager& Manager() { return *UIManager::GetInstance(); }

    template <class T>
    T* Add(UIPage& page, std::string_view name, UIRect rect) {
        UIRef<T> child = MakeUIRef<T>(&mLogged);
        child->SetName(name);
        child->SetRect(rect);
        EXPECT_TRUE(page.AddChild(child.Get()));
        return child.Get();
    }
    // (widget, kind) of everything logged since the last call.
    std::vector<std::pair<std::string, int32_t>> Take() {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const Received& r : mLogged) {
            out.emplace_back(r.widget, r.kind);
        }
        mLogged.clear();
        return out;
    }
    using Seen = std::vector<std::pair<std::string, int32_t>>;

    // A drag source inside a recording page and a target that takes its type.
    void BuildDragScene() {
        mParent = Add<RecordingPage>(*mRoot, "parent", UIRect(0, 0, 100, 100));
        mSource = Add<MessageWidget>(*mParent, "source", UIRect(10, 10, 40, 40));
        mSource->SetDragable(true);
        ASSERT_TRUE(mSource->SetProperty("DragType", u"item"));
        mTarget = Add<MessageWidget>(*mRoot, "target", UIRect(200, 200, 250, 250));
        ASSERT_TRUE(mTarget->SetProperty("DragAccepts", u"item"));
        mTarget->SetFlag(UIWidget::kDropOk, true);
    }
    void PressOnSource() {
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 20, 20));
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 20, 20, true));
    }

    std::vector<Received> mLogged;
    UIRef<RecordingPage> mRoot;
    RecordingPage* mParent = nullptr;
    MessageWidget* mSource = nullptr;
    MessageWidget* mTarget = nullptr;
};

TEST_F(UIManagerInputTest, NoRootPageConsumesNothing) {
    Manager().SetRootPage(nullptr);
    EXPECT_FALSE(Manager().ProcessEvent(KeyMessage('a')));
}

TEST_F(UIManagerInputTest, DoubleClicksComeWithinTwentyFourTicks) {
    struct Case {
        uint32_t apart;
        bool consumeDouble;
        Seen expected;
    };
    const Case cases[] = {
        {24, false, {{"root", 7}, {"root", 9}, {"root", 7}}},
        {25, false, {{"root", 7}, {"root", 7}}},
        {24, true, {{"root", 7}, {"root", 9}}},
    };
    for (const Case& c : cases) {
        mRoot->consumes.clear();
        if (c.consumeDouble) {
            mRoot->consumes.insert(UIMessage::LeftDoubleClick);
        }
        // Another kind of press between cases starts afresh.
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::RightButtonDown, 5, 5));
        Take();
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 5, 5));
        UIClock::GetGlobal()->Advance(c.apart);
        EXPECT_EQ(Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 5, 5)),
                  c.consumeDouble);
        EXPECT_EQ(Take(), c.expected) << c.apart << " ticks";
    }
}

TEST_F(UIManagerInputTest, ADoubleClickNeedsTheSecondPressNearTheFirst) {
    // The root consumes double clicks, as a button does: a quick second
    // press taken for one would never reach the widget under it.
    mRoot->consumes.insert(UIMessage::LeftDoubleClick);
    struct Case {
        UIPoint second;
        Seen expected;
    };
    const Case cases[] = {
        {UIPoint(5, 5), {{"root", 9}}},
        {UIPoint(8, 9), {{"root", 9}}},  // 5 pixels off: the drag threshold
        {UIPoint(9, 9), {{"root", 7}}},
        {UIPoint(300, 200), {{"root", 7}}},
    };
    for (const Case& c : cases) {
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::RightButtonDown, 5, 5));
        (void)Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 5, 5));
        Take();
        UIClock::GetGlobal()->Advance(10);
        (void)Manager().ProcessEvent(
            MouseMessage(UIMessage::LeftButtonDown, c.second.x, c.second.y));
        Seen seen = Take();
        EXPECT_EQ(seen, c.expected) << c.second.x << "," << c.second.y;
        UIClock::GetGlobal()->Advance(100);
    }
}

TEST_F(UIManagerInputTest, ARepeatedMouseMoveIsDropped) {
    EXPECT_FALSE(Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 7, 8)));
    EXPECT_EQ(Take(), (Seen{{"root", UIMessage::MouseMove}}));
    EXPECT_FALSE(Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 7, 8)));
    EXPECT_TRUE(Take().empty());
}

TEST_F(UIManagerInputTest, MovesBeyondTheThresholdStartADrag) {
    BuildDragScene();
    PressOnSource();
    EXPECT_EQ(Manager().GetPressedWidget(), mSource);
    Take();
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 25, 20, true));
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 23, 24, true));
    EXPECT_EQ(Manager().GetDragObject(), nullptr);
    EXPECT_EQ(Manager().GetDragCount(), 0);
    Take();
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 26, 20, true));
    EXPECT_EQ(Manager().GetDragSource(), mSource);
    EXPECT_EQ(Manager().GetDragObject(), mSource);
    EXPECT_EQ(Manager().GetPressedWidget(), nullptr);
    EXPECT_EQ(Manager().GetDragCount(), 1);
    const Seen seen = Take();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, int32_t>{"source", UIMessage::DragStart}));
    EXPECT_EQ(seen[1], (std::pair<std::string, int32_t>{"parent", UIMessage::DragStart}));

    // Released over the target: the drop goes to source, parent and target.
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 220, 220, true));
    Take();
    EXPECT_TRUE(Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonUp, 220, 220)));
    EXPECT_EQ(Take(), (Seen{{"source", UIMessage::DragDrop},
                            {"parent", UIMessage::DragDrop},
                            {"target", UIMessage::DragDrop}}));
    EXPECT_EQ(Manager().GetDragObject(), nullptr);
}

TEST_F(UIManagerInputTest, ADropOverNothingCancels) {
    BuildDragScene();
    PressOnSource();
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 120, 20, true));
    ASSERT_NE(Manager().GetDragObject(), nullptr);
    Take();
    EXPECT_TRUE(Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonUp, 300, 20)));
    EXPECT_EQ(Take(), (Seen{{"source", UIMessage::DragCancel}, {"parent", UIMessage::DragCancel}}));
}

TEST_F(UIManagerInputTest, EscapeCancelsADragOrGoesToTheRoot) {
    BuildDragScene();
    PressOnSource();
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 120, 20, true));
    Take();
    EXPECT_TRUE(Manager().ProcessEvent(KeyMessage(UIKey::Escape)));
    const Seen seen = Take();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, int32_t>{"source", UIMessage::DragCancel}));
    EXPECT_EQ(seen[1], (std::pair<std::string, int32_t>{"parent", UIMessage::DragCancel}));
    EXPECT_EQ(Manager().GetDragObject(), nullptr);

    EXPECT_FALSE(Manager().ProcessEvent(KeyMessage(UIKey::Escape)));
    EXPECT_EQ(Take().front(), (std::pair<std::string, int32_t>{"root", UIMessage::KeyDown}));
}

TEST_F(UIManagerInputTest, InputMethodFlagsSwallowOneKey) {
    UIInputMethod::CandidateClosedKey() = true;
    EXPECT_TRUE(Manager().ProcessEvent(KeyMessage(UIKey::Enter)));
    EXPECT_FALSE(UIInputMethod::CandidateClosedKey());
    UIInputMethod::CompositionKey() = true;
    EXPECT_TRUE(Manager().ProcessEvent(KeyMessage(UIKey::Left)));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Manager().ProcessEvent(KeyMessage(UIKey::Enter)));
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(UIManagerInputTest, AHeldPressAsksForTheContextOnce) {
    FakeTimer timer;
    Manager().SetRootPage(mRoot.Get());
    MessageWidget* widget = Add<MessageWidget>(*mRoot, "menu", UIRect(10, 10, 60, 60));
    widget->SetContextCapable(true);
    widget->consumes.insert(UIMessage::ContextRequest);
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 20, 20, true));
    Take();
    auto requests = [&] {
        int n = 0;
        for (const Received& r : mLogged) {
            n += r.kind == UIMessage::ContextRequest ? 1 : 0;
        }
        return n;
    };
    timer.Advance(250);  // 15 ticks
    Manager().Update();
    EXPECT_EQ(requests(), 0);
    timer.Advance(17);  // the 16th
    Manager().Update();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(mLogged.back().location, UIPoint(10, 10));
    timer.Advance(500);
    Manager().Update();
    EXPECT_EQ(requests(), 1);
}

TEST_F(UIManagerInputTest, AContextWidgetTakesTheMouseUntilAClickOutside) {
    MessageWidget* under = Add<MessageWidget>(*mRoot, "under", UIRect(0, 0, 400, 300));
    (void)under;
    UIRef<MessageWidget> menu = MakeUIRef<MessageWidget>(&mLogged);
    menu->SetName("menu");
    menu->SetRect(UIRect(350, 250, 450, 350));
    Manager().PushContextWidget(menu.Get(), 0, true);
    UIPage* context = Manager().GetContextPage();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetName(), "InvisibleContextPage");
    EXPECT_EQ(menu->GetParent(), context);
    // Kept on screen: moved back by the excess.
    EXPECT_EQ(menu->GetLocation(), UIPoint(300, 200));
    EXPECT_TRUE(menu->HasFlag(UIWidget::kFocused));
    Take();

    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 320, 220));
    (void)Manager().ProcessEvent(MouseMessage(UIMessage::MouseMove, 10, 10));
    EXPECT_EQ(Take(), (Seen{{"menu", UIMessage::MouseMove},
                            {"menu", UIMessage::MouseEnter},
                            {"menu", UIMessage::MouseExit}}));

    EXPECT_TRUE(Manager().ProcessEvent(MouseMessage(UIMessage::LeftButtonDown, 10, 10)));
    EXPECT_EQ(Manager().GetContextPage(), nullptr);
    EXPECT_EQ(mRoot->GetChild("InvisibleContextPage"), nullptr);
    EXPECT_FALSE(menu->IsVisible());
}

}  // namespace
