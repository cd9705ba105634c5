#include <gtest/gtest.h>

#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/UIWidget.h"
#include "ui/support/UITestKit.h"

namespace {

using namespace uitest;

// Records the events it hears by name.
class EventLog : public UIEventCallback {
public:
    explicit EventLog(std::vector<std::string>* log, std::string tag = "")
        : mLog(log), mTag(std::move(tag)) {}
    bool OnMessage(UIWidget*, const UIMessage& message) override {
        mLog->push_back(mTag + "Message" + std::to_string(message.kind));
        return !refuseMessages;
    }
    void OnShow(UIWidget*) override { mLog->push_back(mTag + "Show"); }
    void OnHide(UIWidget*) override { mLog->push_back(mTag + "Hide"); }
    void OnHoverIn(UIWidget*) override { mLog->push_back(mTag + "HoverIn"); }
    void OnHoverOut(UIWidget*) override { mLog->push_back(mTag + "HoverOut"); }
    void OnEnable(UIWidget*) override { mLog->push_back(mTag + "Enable"); }
    void OnDisable(UIWidget*) override { mLog->push_back(mTag + "Disable"); }
    void OnDragDrop(UIWidget*) override { mLog->push_back(mTag + "DragDrop"); }

    bool refuseMessages = false;

private:
    std::vector<std::string>* mLog;
    std::string mTag;
};

class CountingWidget : public TestWidget {
public:
    explicit CountingWidget(Lifetimes* lifetimes) : mLifetimes(lifetimes) { ++mLifetimes->made; }
    ~CountingWidget() override { ++mLifetimes->destroyed; }

private:
    Lifetimes* mLifetimes;
};

class UIWidgetEventsTest : public UITest {
protected:
    UIWidgetEventsTest() : mWidget(MakeUIRef<TestWidget>()), mCallback(&mLog) {
        mWidget->SetName("W");
        mWidget->AddCallback(&mCallback);
        UIManager::GetInstance()->SetSoundCanvas(&mSound);
        UIManager::GetInstance()->SetScriptEngine(&mScripts);
    }
    ~UIWidgetEventsTest() override { mWidget->RemoveCallback(&mCallback); }

    UIRef<TestWidget> mWidget;
    std::vector<std::string> mLog;
    EventLog mCallback;
    RecordingSoundCanvas mSound;
    RecordingScriptEngine mScripts;
};

TEST_F(UIWidgetEventsTest, HidingOrDisablingAHoveredWidgetEndsTheHover) {
    EXPECT_TRUE(mWidget->SetProperty("HideSound", u"close.wav"));
    mWidget->SetUnderMouse(true);
    mWidget->SetVisible(false);
    mWidget->SetVisible(true);
    mWidget->SetUnderMouse(true);
    mWidget->SetEnabled(false);
    EXPECT_EQ(mLog, (std::vector<std::string>{"HoverIn", "Hide", "HoverOut", "Show", "HoverIn",
                                              "Disable", "HoverOut"}));
    EXPECT_EQ(mSound.played, (std::vector<std::string>{"close.wav"}));
}

TEST_F(UIWidgetEventsTest, AWidgetNobodyHoldsYetSurvivesItsEvents) {
    // As the loader makes them: count 0 while the markup's properties apply.
    Lifetimes lifetimes;
    auto* fresh = new CountingWidget(&lifetimes);
    EXPECT_TRUE(fresh->SetProperty("Visible", u"false"));
    EXPECT_TRUE(fresh->SetProperty("Enabled", u"false"));
    EXPECT_EQ(lifetimes.Alive(), 1);
    fresh->Attach();
    fresh->Detach();
    EXPECT_EQ(lifetimes.Alive(), 0);
}

TEST_F(UIWidgetEventsTest, SettingTheCurrentValueSendsNothing) {
    EXPECT_TRUE(mWidget->SetProperty("ShowSound", u"open.wav"));
    EXPECT_TRUE(mWidget->SetProperty("OnShow", u"do it"));
    EXPECT_TRUE(mWidget->SetProperty("Visible", u"true"));
    EXPECT_TRUE(mWidget->SetProperty("Enabled", u"TRUE"));
    EXPECT_TRUE(mLog.empty());
    EXPECT_TRUE(mSound.played.empty());
    EXPECT_TRUE(mScripts.runs.empty());
}

TEST_F(UIWidgetEventsTest, TheWidgetsScriptWinsOverItsStyles) {
    UIRef<CountingObject> style = MakeUIRef<CountingObject>();
    EXPECT_TRUE(style->SetProperty("OnShow", u"style script"));
    EXPECT_TRUE(style->SetProperty("OnHide", u"style hide"));
    mWidget->SetStyle(style.Get());
    EXPECT_TRUE(mWidget->SetProperty("OnShow", u"widget script"));
    mWidget->SetVisible(false);
    mWidget->SetVisible(true);
    ASSERT_EQ(mScripts.runs.size(), 2u);
    EXPECT_EQ(mScripts.runs[0].first, "style hide");
    EXPECT_EQ(mScripts.runs[1].first, "widget script");
    EXPECT_EQ(mScripts.runs[1].second, mWidget.Get());
}

TEST_F(UIWidgetEventsTest, ShowingCancelsTheHideEffectorFirst) {
    UIRef<TestContainer> page = MakeUIRef<TestContainer>();
    ASSERT_TRUE(page->AddChild(mWidget.Get()));
    UINamespace* effects = AddNamespace(*page, "Effects");
    UIRef<RecordingEffector> fadeIn = MakeUIRef<RecordingEffector>();
    UIRef<RecordingEffector> fadeOut = MakeUIRef<RecordingEffector>();
    fadeIn->SetName("FadeIn");
    fadeOut->SetName("FadeOut");
    ASSERT_TRUE(effects->AddChild(fadeIn.Get()));
    ASSERT_TRUE(effects->AddChild(fadeOut.Get()));
    UIRef<CountingObject> style = MakeUIRef<CountingObject>();
    EXPECT_TRUE(style->SetProperty("OnHideEffector", u"Effects.FadeOut"));
    mWidget->SetStyle(style.Get());
    EXPECT_TRUE(mWidget->SetProperty("OnShowEffector", u"Effects.FadeIn"));

    UIManager& manager = *UIManager::GetInstance();
    mWidget->SetVisible(false);
    EXPECT_TRUE(manager.IsEffectorRunning(fadeOut.Get(), mWidget.Get()));
    mWidget->SetVisible(true);
    EXPECT_FALSE(manager.IsEffectorRunning(fadeOut.Get(), mWidget.Get()));
    EXPECT_TRUE(manager.IsEffectorRunning(fadeIn.Get(), mWidget.Get()));
    manager.CancelEffectorsForTarget(mWidget.Get());
}

TEST_F(UIWidgetEventsTest, CallbacksAreListedOnceAndMayRefuseMessages) {
    std::vector<std::string> otherLog;
    EventLog first(&otherLog, "first");
    mWidget->AddCallback(&first);
    mWidget->AddCallback(&mCallback);
    EXPECT_EQ(mWidget->GetCallbackCount(), 2u);
    UIMessage enter;
    enter.kind = UIMessage::MouseEnter;
    first.refuseMessages = true;
    EXPECT_TRUE(mWidget->ProcessMessage(enter));
    EXPECT_EQ(otherLog, (std::vector<std::string>{"firstMessage18"}));
    EXPECT_TRUE(mLog.empty());
    EXPECT_FALSE(mWidget->HasFlag(UIWidget::kUnderMouse));

    first.refuseMessages = false;
    EXPECT_FALSE(mWidget->ProcessMessage(enter));
    EXPECT_TRUE(mWidget->HasFlag(UIWidget::kUnderMouse));
    mWidget->RemoveCallback(&first);
    mWidget->RemoveCallback(&mCallback);
    EXPECT_EQ(mWidget->GetCallbackCount(), 0u);
    mWidget->AddCallback(&mCallback);
}

TEST_F(UIWidgetEventsTest, ACallbackLeavesTheRootTreeWhenItDies) {
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UIPage> middle = MakeUIRef<UIPage>();
    UIRef<TestWidget> inner = MakeUIRef<TestWidget>();
    ASSERT_TRUE(root->AddChild(middle.Get()));
    ASSERT_TRUE(middle->AddChild(inner.Get()));
    UIManager::GetInstance()->SetRootPage(root.Get());
    {
        EventLog temporary(&mLog);
        inner->AddCallback(&temporary);
        middle->AddCallback(&temporary);
        root->AddCallback(&temporary);
    }
    EXPECT_EQ(inner->GetCallbackCount(), 0u);
    EXPECT_EQ(middle->GetCallbackCount(), 0u);
    EXPECT_EQ(root->GetCallbackCount(), 0u);
    UIManager::GetInstance()->SetRootPage(nullptr);
}

TEST_F(UIWidgetEventsTest, ACallbackLeavesWidgetsOutsideTheRootTreeWhenItDies) {
    // Neither widget is in the manager's root tree (it has none here): a
    // dead callback left on them would be called through a dangling pointer.
    UIRef<UIPage> page = MakeUIRef<UIPage>();
    UIRef<TestWidget> loose = MakeUIRef<TestWidget>();
    ASSERT_TRUE(page->AddChild(loose.Get()));
    {
        EventLog temporary(&mLog, "temporary");
        loose->AddCallback(&temporary);
        loose->AddCallback(&temporary);
        page->AddCallback(&temporary);
        EXPECT_EQ(loose->GetCallbackCount(), 1u);
    }
    EXPECT_EQ(loose->GetCallbackCount(), 0u);
    EXPECT_EQ(page->GetCallbackCount(), 0u);
    loose->SetVisible(false);
    EXPECT_TRUE(mLog.empty());
}

TEST_F(UIWidgetEventsTest, AWidgetThatDiesBeforeItsCallbackIsForgotten) {
    EventLog outliving(&mLog, "outliving");
    {
        UIRef<TestWidget> first = MakeUIRef<TestWidget>();
        UIRef<TestWidget> second = MakeUIRef<TestWidget>();
        first->AddCallback(&outliving);
        second->AddCallback(&outliving);
        // Removed and added again: listed once on both sides.
        first->RemoveCallback(&outliving);
        first->AddCallback(&outliving);
    }
    // The callback's end visits no widget that is gone (the address checks
    // would stop here), and the fixture's widget keeps its own callback.
    mWidget->AddCallback(&outliving);
    mWidget->RemoveCallback(&outliving);
    EXPECT_EQ(mWidget->GetCallbackCount(), 1u);
    EXPECT_TRUE(mWidget->HasCallback(&mCallback));
}

TEST_F(UIWidgetEventsTest, WheelScrollsOnlyWhatCanScroll) {
    mWidget->SetSize(UIPoint(100, 50));
    UIMessage wheel;
    wheel.kind = UIMessage::MouseWheel;
    wheel.wheelDelta = -2;
    EXPECT_FALSE(mWidget->ProcessMessage(wheel));
    EXPECT_EQ(mWidget->GetScrollLocation(), UIPoint(0, 0));

    mWidget->SetScrollExtent(UIPoint(100, 200));
    mWidget->SetLineStep(UIPoint(1, 10));
    EXPECT_TRUE(mWidget->ProcessMessage(wheel));
    EXPECT_EQ(mWidget->GetScrollLocation(), UIPoint(0, 20));
    wheel.wheelDelta = -100;
    EXPECT_TRUE(mWidget->ProcessMessage(wheel));
    EXPECT_EQ(mWidget->GetScrollLocation(), UIPoint(0, 150));
    EXPECT_FALSE(mWidget->ProcessMessage(wheel));
    EXPECT_TRUE(mWidget->SetProperty("UserScrollable", u"false"));
    wheel.wheelDelta = 3;
    EXPECT_FALSE(mWidget->ProcessMessage(wheel));
    EXPECT_EQ(mWidget->GetScrollLocation(), UIPoint(0, 150));
}

TEST_F(UIWidgetEventsTest, DragTypesAndContextChains) {
    EXPECT_TRUE(mWidget->SetProperty("DragAccepts", u"'Item', weapon"));
    EXPECT_TRUE(mWidget->AcceptsDragType(u"item"));
    EXPECT_TRUE(mWidget->AcceptsDragType(u"WEAPON"));
    EXPECT_FALSE(mWidget->AcceptsDragType(u"items"));
    std::vector<std::u16string> words;
    UIWidget::ParseDragTypes(u"a,\"b c\"  ,, d'e'", words);
    EXPECT_EQ(words, (std::vector<std::u16string>{u"a", u"b c", u"d", u"e"}));
    // Every white-space byte ends a word, the vertical tab and form feed too.
    words.clear();
    UIWidget::ParseDragTypes(u"a\vb\fc\td\re", words);
    EXPECT_EQ(words, (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e"}));

    UIRef<TestContainer> page = MakeUIRef<TestContainer>();
    ASSERT_TRUE(page->AddChild(mWidget.Get()));
    EXPECT_EQ(mWidget->FindDragSource(), nullptr);
    page->SetDragable(true);
    EXPECT_EQ(mWidget->FindDragSource(), page.Get());
    EXPECT_EQ(mWidget->FindContextWidget(), nullptr);
    page->SetContextCapable(true);
    EXPECT_EQ(mWidget->FindContextWidget(), nullptr);
    EXPECT_TRUE(mWidget->SetProperty("ContextToParent", u"true"));
    EXPECT_EQ(mWidget->FindContextWidget(), page.Get());
}

}  // namespace
