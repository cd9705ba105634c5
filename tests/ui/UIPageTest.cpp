#include "ui/UIPage.h"

#include <gtest/gtest.h>

#include <functional>

#include "ui/UIEventCallback.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Runs an action when a page reports that it packed.
class PackListener : public UIEventCallback {
public:
    void OnPagePacked(UIWidget* page) override {
        packed.push_back(page->GetName());
        if (action) {
            action(page);
        }
    }
    std::vector<std::string> packed;
    std::function<void(UIWidget*)> action;
};

template <class T>
T* AddNamed(UIPage& page, std::string_view name, UIRect rect) {
    UIRef<T> child = MakeUIRef<T>();
    child->SetName(name);
    child->SetRect(rect);
    EXPECT_TRUE(page.AddChild(child.Get()));
    return child.Get();
}

UIPage* AddPage(UIPage& page, std::string_view name, UIRect rect) {
    UIRef<UIPage> child = MakeUIRef<UIPage>();
    child->SetName(name);
    child->SetRect(rect);
    EXPECT_TRUE(page.AddChild(child.Get()));
    return child.Get();
}

class UIPageTest : public UITest {
protected:
    UIPageTest() : mRoot(MakeUIRef<UIPage>()) {
        mRoot->SetName("root");
        mRoot->SetRect(UIRect(0, 0, 400, 300));
    }
    std::vector<std::string> Names() {
        UIObjectList children;
        mRoot->GetChildren(children);
        std::vector<std::string> names;
        for (UIBaseObject* child : children) {
            names.push_back(child->GetName());
        }
        return names;
    }
    UIRef<UIPage> mRoot;
};

TEST_F(UIPageTest, DottedPathsFallBackToNamesThatHoldDots) {
    UIPage* a = AddPage(*mRoot, "A", UIRect(0, 0, 10, 10));
    AddNamed<TestWidget>(*a, "C", UIRect(0, 0, 1, 1));
    TestWidget* literal = AddNamed<TestWidget>(*mRoot, "A.B", UIRect(0, 0, 1, 1));
    EXPECT_EQ(mRoot->GetChild("A.B"), literal);
    EXPECT_EQ(mRoot->GetChild("a.c"), a->GetChild("C"));
    EXPECT_EQ(mRoot->GetChild("A.X"), nullptr);
    // Dotted property names address children the same way.
    EXPECT_TRUE(mRoot->SetProperty("A.C.Tooltip", u"hi"));
    EXPECT_EQ(static_cast<UIWidget*>(a->GetChild("C"))->GetTooltip(), u"hi");
}

TEST_F(UIPageTest, RemovingTheNextChildDuringPackGoesOnWithTheOneAfter) {
    UIPage* first = AddPage(*mRoot, "first", UIRect(0, 0, 10, 10));
    UIPage* second = AddPage(*mRoot, "second", UIRect(0, 0, 10, 10));
    AddPage(*mRoot, "third", UIRect(0, 0, 10, 10));
    PackListener listener;
    listener.action = [&](UIWidget* page) {
        if (page == first) {
            EXPECT_TRUE(mRoot->RemoveChild(second));
        }
    };
    for (const char* name : {"first", "second", "third"}) {
        static_cast<UIWidget*>(mRoot->GetChild(name))->AddCallback(&listener);
    }
    mRoot->AddCallback(&listener);
    mRoot->Pack();
    EXPECT_EQ(listener.packed, (std::vector<std::string>{"first", "third", "root"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(UIPage::GetActiveWalkCount(), 0u);
}

TEST_F(UIPageTest, AGrownPagePacksOnceBeforeItsNextDraw) {
    TestWidget* child = AddNamed<TestWidget>(*mRoot, "child", UIRect(0, 0, 200, 100));
    ASSERT_TRUE(child->SetProperty("PackSize", u"P,A"));
    PackListener listener;
    mRoot->AddCallback(&listener);
    mRoot->SetSize(UIPoint(800, 600));
    EXPECT_TRUE(mRoot->NeedsPack());
    EXPECT_EQ(child->GetSize(), UIPoint(200, 100));
    RecordingCanvas canvas;
    mRoot->Render(canvas);
    EXPECT_EQ(child->GetSize(), UIPoint(400, 400));
    mRoot->Render(canvas);
    EXPECT_EQ(listener.packed.size(), 1u);
    EXPECT_TRUE(mRoot->SetProperty("Pack", u""));
    EXPECT_EQ(listener.packed.size(), 2u);
}

TEST_F(UIPageTest, HitTestsIncludeTheFarEdgesAndEmptyPagesTakeNoInput) {
    TestWidget* child = AddNamed<TestWidget>(*mRoot, "child", UIRect(10, 20, 60, 70));
    EXPECT_EQ(mRoot->GetWidgetFromPoint(UIPoint(60, 70), true), child);
    EXPECT_EQ(mRoot->GetWidgetFromPoint(UIPoint(10, 20), true), child);
    EXPECT_EQ(mRoot->GetWidgetFromPoint(UIPoint(61, 70), true), mRoot.Get());
    EXPECT_TRUE(mRoot->IsInputReady());

    UIRef<UIPage> empty = MakeUIRef<UIPage>();
    empty->SetRect(UIRect(0, 0, 50, 50));
    EXPECT_FALSE(empty->IsInputReady());
    EXPECT_EQ(empty->GetWidgetFromPoint(UIPoint(5, 5), true), empty.Get());
    EXPECT_EQ(empty->GetWidgetFromPoint(UIPoint(51, 5), true), nullptr);
}

TEST_F(UIPageTest, ClipToPageOutsideTheClipDrawsNothing) {
    std::vector<std::string> drawn;
    UIPage* clipped = AddPage(*mRoot, "clipped", UIRect(100, 100, 200, 200));
    clipped->SetBackgroundColor(UIColor(255, 0, 0, 255));
    UIRef<TestWidget> inside = MakeUIRef<TestWidget>(&drawn);
    inside->SetName("inside");
    inside->SetRect(UIRect(0, 0, 10, 10));
    ASSERT_TRUE(clipped->AddChild(inside.Get()));
    ASSERT_TRUE(clipped->SetProperty("ClipToPage", u"true"));
    RecordingCanvas canvas;
    canvas.SetClipRect(UIRect(0, 0, 50, 50));
    canvas.clipRects.clear();
    mRoot->Render(canvas);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(canvas.quads.empty());
    EXPECT_TRUE(canvas.clipRects.empty());

    // Overlapping the clip: drawn, clipped to the page less its far edges,
    // and the clip restored afterwards.
    canvas.SetClipRect(UIRect(0, 0, 150, 150));
    canvas.clipRects.clear();
    mRoot->Render(canvas);
    EXPECT_EQ(drawn, (std::vector<std::string>{"inside"}));
    EXPECT_FALSE(canvas.quads.empty());
    ASSERT_EQ(canvas.clipRects.size(), 2u);
    EXPECT_EQ(canvas.clipRects[0], UIRect(100, 100, 150, 150));
    EXPECT_EQ(canvas.clipRects[1], UIRect(0, 0, 150, 150));
}

TEST_F(UIPageTest, TabMovesThroughNestedPagesAndWraps) {
    TestWidget* a = AddNamed<TestWidget>(*mRoot, "a", UIRect(0, 0, 10, 10));
    UIPage* inner = AddPage(*mRoot, "inner", UIRect(20, 0, 100, 100));
    TestWidget* b = AddNamed<TestWidget>(*inner, "b", UIRect(0, 0, 10, 10));
    TestWidget* c = AddNamed<TestWidget>(*inner, "c", UIRect(20, 0, 10, 10));
    TestWidget* d = AddNamed<TestWidget>(*mRoot, "d", UIRect(200, 0, 10, 10));
    auto leaf = [&] { return mRoot->GetFocusedLeaf(); };

    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab)));
    EXPECT_EQ(leaf(), b) << "a was focused first, Tab moved into the page";
    EXPECT_TRUE(a->HasFlag(UIWidget::kFocused) == false);
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab)));
    EXPECT_EQ(leaf(), c);
    // The last child of the nested page: on in the parent.
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab)));
    EXPECT_EQ(leaf(), d);
    EXPECT_FALSE(c->HasFlag(UIWidget::kFocused));
    EXPECT_EQ(inner->GetFocusedChild(), nullptr);
    // The last child of the root: wraps to the first.
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab)));
    EXPECT_EQ(leaf(), a);
    // Backwards from the first wraps to the last.
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab, true)));
    EXPECT_EQ(leaf(), d);
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab, true)));
    EXPECT_EQ(leaf(), c);
    UIMessage up = KeyMessage(UIKey::Tab);
    up.kind = UIMessage::KeyUp;
    EXPECT_TRUE(mRoot->ProcessMessage(up));
    EXPECT_EQ(leaf(), c);
}

TEST_F(UIPageTest, ShiftTabWithNothingFocusedFocusesTheLastChild) {
    TestWidget* a = AddNamed<TestWidget>(*mRoot, "a", UIRect(0, 0, 10, 10));
    TestWidget* b = AddNamed<TestWidget>(*mRoot, "b", UIRect(20, 0, 10, 10));
    EXPECT_EQ(mRoot->FindPreviousFocusable(nullptr), b);
    EXPECT_EQ(mRoot->FindPreviousFocusable(b), a);
    EXPECT_EQ(mRoot->FindNextFocusable(b), nullptr);
    EXPECT_TRUE(mRoot->ProcessMessage(KeyMessage(UIKey::Tab, true)));
    EXPECT_EQ(mRoot->GetFocusedLeaf(), b);
    EXPECT_FALSE(a->HasFlag(UIWidget::kFocused));
}

TEST_F(UIPageTest, MovingChildrenKeepsTheFocusOrderInStep) {
    for (const char* name : {"a", "b", "c"}) {
        AddNamed<TestWidget>(*mRoot, name, UIRect(0, 0, 10, 10));
    }
    UIBaseObject* a = mRoot->GetChild("a");
    UIBaseObject* b = mRoot->GetChild("b");
    UIBaseObject* c = mRoot->GetChild("c");
    EXPECT_FALSE(mRoot->MoveChild(c, UIBaseObject::kMoveToBack));
    EXPECT_FALSE(mRoot->MoveChild(a, UIBaseObject::kMoveUp));
    EXPECT_FALSE(mRoot->MoveChild(b, 7));
    EXPECT_FALSE(mRoot->CanMoveChild(c, UIBaseObject::kMoveDown));
    EXPECT_TRUE(mRoot->CanMoveChild(a, UIBaseObject::kMoveDown));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_TRUE(mRoot->MoveChild(c, UIBaseObject::kMoveToFront));
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(mRoot->FindNextFocusable(nullptr), c);
    EXPECT_TRUE(mRoot->MoveChild(c, UIBaseObject::kMoveDown));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(mRoot->MoveChild(b, UIBaseObject::kMoveUp));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(mRoot->MoveChild(a, UIBaseObject::kMoveToBack));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(mRoot->FindNextFocusable(nullptr), b);
    EXPECT_EQ(mRoot->FindPreviousFocusable(nullptr), a);

    UIRef<TestWidget> x = MakeUIRef<TestWidget>();
    x->SetName("x");
    EXPECT_TRUE(mRoot->InsertChildAfter(x.Get(), b));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "x", "c", "a"}));
    UIRef<TestWidget> y = MakeUIRef<TestWidget>();
    y->SetName("y");
    EXPECT_TRUE(mRoot->InsertChildBefore(y.Get(), b));
    EXPECT_EQ(Names(), (std::vector<std::string>{"y", "b", "x", "c", "a"}));
}

TEST_F(UIPageTest, RemovingChildrenDropsEveryReferenceToThem) {
    UIRef<MessageWidget> child = MakeUIRef<MessageWidget>();
    child->SetRect(UIRect(0, 0, 50, 50));
    ASSERT_TRUE(mRoot->AddChild(child.Get()));
    mRoot->SelectChild(child.Get());
    mRoot->SetCaptureChild(child.Get());
    UIMessage move = UIMessage::Make(UIMessage::MouseMove, UIPoint(5, 5));
    child->consumes.insert(UIMessage::MouseMove);
    mRoot->SetCaptureChild(nullptr);
    EXPECT_TRUE(mRoot->ProcessMessage(move));
    EXPECT_EQ(mRoot->GetHoverChild(), child.Get());
    EXPECT_EQ(mRoot->GetFocusedChild(), child.Get());
    EXPECT_TRUE(mRoot->RemoveChild(child.Get()));
    EXPECT_FALSE(mRoot->RemoveChild(child.Get()));
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_FALSE(child->HasFlag(UIWidget::kFocused));
    EXPECT_EQ(mRoot->GetChildCount(), 0);
}

TEST_F(UIPageTest, UpdateHoverStopsAtAChildThatAbsorbsInput) {
    TestWidget* top = AddNamed<TestWidget>(*mRoot, "top", UIRect(0, 0, 100, 100));
    TestWidget* under = AddNamed<TestWidget>(*mRoot, "under", UIRect(0, 0, 100, 100));
    TestWidget* away = AddNamed<TestWidget>(*mRoot, "away", UIRect(200, 200, 220, 220));
    away->SetUnderMouse(true);
    mRoot->UpdateHoverAt(UIPoint(50, 50));
    EXPECT_TRUE(mRoot->HasFlag(UIWidget::kUnderMouse));
    EXPECT_TRUE(top->HasFlag(UIWidget::kUnderMouse));
    EXPECT_FALSE(under->HasFlag(UIWidget::kUnderMouse));
    EXPECT_FALSE(away->HasFlag(UIWidget::kUnderMouse));
    top->SetAbsorbsInput(false);
    mRoot->UpdateHoverAt(UIPoint(50, 50));
    EXPECT_TRUE(under->HasFlag(UIWidget::kUnderMouse));
    mRoot->SetUnderMouse(false);
    EXPECT_FALSE(top->HasFlag(UIWidget::kUnderMouse));
    EXPECT_FALSE(under->HasFlag(UIWidget::kUnderMouse));
}

TEST_F(UIPageTest, ACapturedChildGetsTheMouseUntilTheRelease) {
    std::vector<Received> log;
    UIPage* inner = AddPage(*mRoot, "inner", UIRect(100, 100, 200, 200));
    // Behind the pressed one: never reached.
    auto* behind = AddNamed<MessageWidget>(*inner, "behind", UIRect(10, 10, 30, 30));
    UIRef<MessageWidget> pressed = MakeUIRef<MessageWidget>(&log);
    pressed->SetName("pressed");
    pressed->SetRect(UIRect(10, 10, 30, 30));
    pressed->consumes = {UIMessage::LeftButtonDown, UIMessage::MouseMove, UIMessage::LeftButtonUp};
    ASSERT_TRUE(inner->InsertChildBefore(pressed.Get(), behind));
    EXPECT_TRUE(
        mRoot->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonDown, UIPoint(115, 115))));
    EXPECT_EQ(inner->GetCaptureChild(), pressed.Get());
    EXPECT_EQ(inner->GetFocusedChild(), pressed.Get());
    // Far outside: still the captured child's, in its coordinates.
    EXPECT_TRUE(mRoot->ProcessMessage(UIMessage::Make(UIMessage::MouseMove, UIPoint(300, 5))));
    EXPECT_EQ(log.back().location, UIPoint(190, -105));
    EXPECT_TRUE(mRoot->ProcessMessage(UIMessage::Make(UIMessage::LeftButtonUp, UIPoint(300, 5))));
    EXPECT_EQ(inner->GetCaptureChild(), nullptr);
    mRoot->ReleaseCaptureAt(UIPoint(0, 0));
}

}  // namespace
