// The training warning on the sample HUD: its growing wait for OK, the
// blinking, and the two roads by which the sessions ask for it.
#include <gtest/gtest.h>

#include "../session/PlaySessionTestSupport.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/TrainingWarning.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "ui/widgets/UIButton.h"

namespace hudtest {
namespace {

class TrainingWarningTest : public HUDFixture {
protected:
    TrainingWarningTest() {
        warning = hud->GetWindowAs<TrainingWarning>(HUDRole::kTrainingWarning);
        EXPECT_NE(warning, nullptr);
        events = game->GetTimedEvents();
        EXPECT_NE(events, nullptr);
        Advance(0);
    }
    // The game clock moves on and the session's timed events run.
    void Advance(uint32_t ms) {
        clock.Advance(ms);
        events->Update(clock.Now());
    }
    bool OkVisible() const {
        return warning->GetOkButton() != nullptr && warning->GetOkButton()->IsVisible();
    }
    void Show() { (void)warning->SetVisible(true); }

    TrainingWarning* warning = nullptr;
    TimedEventManager* events = nullptr;
};

TEST_F(TrainingWarningTest, EachShowingWaitsASecondLongerForOk) {
    ASSERT_NE(warning->GetOkButton(), nullptr);
    EXPECT_FALSE(warning->IsWidgetVisible());
    // Two showings closed before their OK appeared.
    for (int i = 0; i < 2; ++i) {
        Show();
        Advance(1000);
        warning->Hide();
    }
    Show();
    EXPECT_EQ(warning->GetDelay(), 4000u);
    Advance(3999);
    EXPECT_FALSE(OkVisible());
    EXPECT_FALSE(warning->IsOkShown());
    Advance(1);
    EXPECT_TRUE(OkVisible());
    // OK closes it.
    warning->GetOkButton()->Press();
    EXPECT_FALSE(warning->IsWidgetVisible());
}

TEST_F(TrainingWarningTest, HidingBeforeOkCancelsBothTimersAndTheNextShowingStartsAnew) {
    Show();
    EXPECT_TRUE(warning->IsDelayPending());
    EXPECT_TRUE(warning->IsBlinkPending());
    Advance(500);
    warning->Hide();
    EXPECT_FALSE(warning->IsDelayPending());
    EXPECT_FALSE(warning->IsBlinkPending());
    // Nothing left fires while it is hidden.
    Advance(10000);
    EXPECT_FALSE(OkVisible());
    Show();
    EXPECT_TRUE(warning->IsDelayPending());
    EXPECT_TRUE(warning->IsBlinkPending());
    Advance(2999);
    EXPECT_FALSE(OkVisible());
    Advance(1);
    EXPECT_TRUE(OkVisible());
}

// OK blinks red and white every 350 ms and ends white; every showing
// blinks as long as the first.
TEST_F(TrainingWarningTest, EveryShowingBlinksFortyTimesAndEndsWhite) {
    const UIColor white(255, 255, 255, 255);
    const UIColor red(255, 0, 0, 255);
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        Show();
        Advance(warning->GetDelay());
        ASSERT_TRUE(warning->IsOkShown());
        uint32_t ticks = 0;
        while (warning->IsBlinkPending() && ticks < 100) {
            Advance(350);
            ++ticks;
            const UIColor& colour = warning->GetOkButton()->GetColor();
            const bool odd = warning->GetBlinks() % 2 == 1 || warning->GetBlinks() >= 40;
            EXPECT_EQ(colour == white, odd) << warning->GetBlinks();
            EXPECT_EQ(colour == red, !odd) << warning->GetBlinks();
        }
        // The first tick may fall before OK appeared (the timers run apart).
        EXPECT_GE(ticks, 40u);
        EXPECT_LE(ticks, 41u);
        EXPECT_EQ(warning->GetBlinks(), 40u);
        EXPECT_TRUE(warning->GetOkButton()->GetColor() == white);
        warning->GetOkButton()->Press();
    }
}

TEST_F(TrainingWarningTest, AFriendlyHitInTrainingShowsItThroughTheWorldSession) {
    KorvaneComm comm;
    SessionReceivers receivers;
    receivers.hud = &hud->GetSessionReceiver();
    comm.SetReceivers(receivers);
    playtest::FakeObject shooter(5);
    playtest::FakeObject target(6);
    shooter.training = true;
    shooter.empire = 1;
    target.empire = 2;
    LashMessage lash;
    comm.SendLash(&shooter, &target, lash);
    EXPECT_FALSE(warning->IsWidgetVisible());
    target.empire = 1;
    comm.SendLash(&shooter, &target, lash);
    EXPECT_TRUE(warning->IsWidgetVisible());
}

TEST_F(TrainingWarningTest, TheGameSessionsWarningShowsIt) {
    game->SetHud(hud->GetGameHud());
    game->Receiver().OnReceive(GenericActionMessage(43));
    EXPECT_TRUE(warning->IsWidgetVisible());
    game->SetHud(&this->GameParts::hud);
}

}  // namespace
}  // namespace hudtest
