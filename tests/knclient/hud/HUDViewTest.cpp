#include "knclient/hud/views/HUDView.h"

#include <gtest/gtest.h>

#include "knclient/hud/support/HUDTestKit.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "ui/UIWidget.h"

namespace {

using hudtest::TestView;

class HUDViewTest : public hudtest::HUDFixture {
protected:
    HUDViewTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
    }
    TestView* Open(GameObject* object, const char* page, int32_t mode = HUDView::kModeTerminal,
                   int* destroyed = nullptr) {
        auto view = std::make_unique<TestView>(mode, object, AddPage(page, UIRect(0, 0, 200, 100)),
                                               destroyed);
        return static_cast<TestView*>(hud->OpenView(std::move(view)));
    }
};

TEST_F(HUDViewTest, DestroyedThenDeletedClosesTheViewOnce) {
    GameObject* jeep = objects.Create("jeep", 10);
    TestView* view = Open(jeep, "JeepView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->openedAt, UIPoint(100, 100));
    EXPECT_TRUE(view->HasFlag(HUDWindow::kNeedsMouse));
    EXPECT_TRUE(view->IsWidgetVisible());
    for (uint32_t code :
         {HUDView::kCodeDeconstructChanged, HUDView::kCodeDestroyed, HUDView::kCodeAboutToDelete}) {
        EXPECT_EQ(Subscriptions(*view, jeep, code), 1) << code;
    }

    Notify(jeep, HUDView::kCodeDestroyed);
    EXPECT_EQ(view->closes, 1);
    EXPECT_FALSE(view->IsWidgetVisible());
    EXPECT_FALSE(hud->IsViewOpen(view));
    EXPECT_EQ(view->GetObject(), nullptr);
    // The second notice no longer reaches the view.
    Notify(jeep, HUDView::kCodeAboutToDelete);
    EXPECT_EQ(view->closes, 1);
    EXPECT_EQ(Subscriptions(*view, jeep, HUDView::kCodeAboutToDelete), 0);
}

TEST_F(HUDViewTest, OnlyTheEndingCodesOfTheViewedObjectClose) {
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* other = objects.Create("jeep", 11);
    TestView* first = Open(jeep, "First");
    TestView* second = Open(other, "Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // A notice of another code, and the view's own handler called with a
    // notice about another object, change nothing.
    Notify(jeep, 49);
    GameObjectMessage elsewhere(HUDView::kCodeDestroyed, other);
    first->NotifyObjectChanged(&elsewhere);
    EXPECT_EQ(first->closes, 0);
    EXPECT_EQ(hud->GetOpenViewCount(), 2u);

    // A notice about one object closes only its view.
    Notify(other, HUDView::kCodeDeconstructChanged);
    EXPECT_EQ(second->closes, 1);
    EXPECT_EQ(first->closes, 0);
    EXPECT_TRUE(hud->IsViewOpen(first));
    EXPECT_EQ(hud->GetOpenViewCount(), 1u);
}

TEST_F(HUDViewTest, AViewOfNoObjectWantsTheMouseAndNeverClosesItself) {
    TestView* view = Open(nullptr, "Nothing");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->HasFlag(HUDWindow::kNeedsMouse));
    EXPECT_TRUE(view->GetSubscriptions().empty());
    GameObject* jeep = objects.Create("jeep", 10);
    Notify(jeep, HUDView::kCodeAboutToDelete);
    GameObjectMessage none(HUDView::kCodeAboutToDelete, nullptr);
    view->NotifyObjectChanged(&none);
    EXPECT_EQ(view->closes, 0);
    EXPECT_TRUE(hud->IsViewOpen(view));
}

TEST_F(HUDViewTest, TheCursorStaysFreeUntilTheLastViewCloses) {
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* other = objects.Create("jeep", 11);
    TestView* first = Open(jeep, "First");
    TestView* second = Open(other, "Second");
    hud->CaptureMouseCursor();
    ASSERT_TRUE(hud->IsCursorShown());

    hud->ReleaseMouseCursor(false);
    EXPECT_TRUE(hud->IsCursorShown());
    EXPECT_FALSE(hud->CloseView(first));
    hud->ReleaseMouseCursor(false);
    EXPECT_TRUE(hud->IsCursorShown());
    // Hiding the last view releases the cursor through the window base.
    EXPECT_FALSE(hud->CloseView(second));
    EXPECT_FALSE(hud->IsCursorShown());

    // Forced, the cursor goes whatever is open.
    EXPECT_NE(hud->OpenObjectView(jeep, HUDView::kModeTerminal), nullptr);
    hud->CaptureMouseCursor();
    hud->ReleaseMouseCursor(true);
    EXPECT_FALSE(hud->IsCursorShown());
}

TEST_F(HUDViewTest, AClosedViewIsReusedAndATradeViewIsDestroyedByItsClose) {
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* avatar = objects.Create("avatar", 12);
    TestView* view = Open(jeep, "JeepView");
    EXPECT_FALSE(hud->CloseView(view));
    // Same object, same mode: shown again without a new Open.
    view->openedAt = UIPoint(0, 0);
    EXPECT_EQ(hud->OpenObjectView(jeep, HUDView::kModeTerminal), view);
    EXPECT_EQ(view->openedAt, UIPoint(0, 0));
    EXPECT_TRUE(hud->IsViewOpen(view));

    int destroyed = 0;
    TestView* trade = Open(avatar, "Trade", HUDView::kModeTrade, &destroyed);
    ASSERT_NE(trade, nullptr);
    // The trade view's own notice destroys it; nothing of it is touched after.
    Notify(avatar, HUDView::kCodeAboutToDelete);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hud->GetOpenViewCount(), 1u);
    Notify(avatar, HUDView::kCodeDestroyed);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HUDViewTest, ThePlayersOwnEndClosesEveryViewAndClearsBothFlashes) {
    Avatar* player = MakePlayer(7);
    ASSERT_NE(player, nullptr);
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* other = objects.Create("jeep", 11);
    Open(jeep, "JeepView");
    Open(other, "OtherView");
    ASSERT_NE(hud->GetDamageFeedback(), nullptr);
    ASSERT_NE(hud->GetGriefFeedback(), nullptr);
    hud->FlashDamageFeedback(10.0f);
    hud->FlashGriefFeedback(10.0f);
    ASSERT_GT(hud->GetDamageFeedback()->GetOpacity(), 0.0f);
    // Another object's end, even announced by code, closes nothing (a view
    // of that object hears it itself) and keeps the flashes.
    NotifyCode(other, GameObject_Destroyed);
    EXPECT_EQ(hud->GetOpenViewCount(), 2u);
    EXPECT_GT(hud->GetGriefFeedback()->GetOpacity(), 0.0f);
    // The HUD listens to the player's own object for it.
    Notify(player, GameObject_Destroyed);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    EXPECT_FLOAT_EQ(hud->GetDamageFeedback()->GetOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(hud->GetGriefFeedback()->GetOpacity(), 0.0f);
    // A new player starts without flashes too.
    hud->FlashDamageFeedback(10.0f);
    MakePlayer(8);
    EXPECT_FLOAT_EQ(hud->GetDamageFeedback()->GetOpacity(), 0.0f);
}

}  // namespace
