// The held countdown on the sample markup: the tick's text, tints and
// warning sound by the time left, and the window following the player's
// carried ball.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "knclient/hud/status/HUDHeldTimedObject.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knobjects/shared/buildings/Ball.h"
#include "knobjects/shared/buildings/zure/ZureModule.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using Countdown = HUDHeldTimedObject::Countdown;
using Tints = HUDHeldTimedObject::Tints;

// An expiry far from zero lets the overdue cases put the tick after it. The longest cases lie
// further back than this value, so their tick time wraps round.
constexpr uint32_t kExpiry = 10'000'000;

// Compares all four channels, so a tint that differs only in alpha counts as different.
bool Same(const UIColor& a, const UIColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The tick at `left` milliseconds before the expiry (negative: after it).
Countdown At(bool flag, int32_t left, int32_t lastMinutes = 0, int32_t lastSeconds = 0) {
    // The subtraction is unsigned and wraps modulo 2^32. With -100 left the tick falls at
    // 10,000,100; with 36,000,000 left it falls at 4,268,967,296. The long cases pass only if
    // Compute takes the remaining time with the same wrapping arithmetic.
    return HUDHeldTimedObject::Compute(flag, kExpiry, static_cast<uint32_t>(kExpiry - left),
                                       Tints(), lastMinutes, lastSeconds);
}

TEST(HeldCountdownRules, TextAndIconTintFollowTheTimeLeft) {
    const Tints tints;
    // The rows sit on the edges of the rules. Exactly 120'000 still has the normal tint, while
    // below it the tint blinks by the tenth shown: 119'100 is coloured, 119'200 is not. At 29'300
    // the urgent tint has replaced the warning one, and 29'700 falls in its normal phase. 599
    // minutes is still written out, 600 gives an empty text.
    const struct {
        int32_t left;
        const char16_t* text;
        UIColor tint;
    } cases[] = {
        {600'000, u"10:00.0", tints.normal}, {119'000, u"1:59.0", tints.warning},
        {119'100, u"1:59.1", tints.warning}, {119'200, u"1:59.2", tints.normal},
        {119'500, u"1:59.5", tints.normal},  {45'000, u"0:45.0", tints.warning},
        {29'300, u"0:29.3", tints.urgent},   {29'700, u"0:29.7", tints.normal},
        {120'000, u"2:00.0", tints.normal},  {599 * 60'000, u"599:00.0", tints.normal},
        {600 * 60'000, u"", tints.normal},
    };
    for (const auto& c : cases) {
        // Same yields only a bool, so the trace is what tells which row failed.
        SCOPED_TRACE(c.left);
        const Countdown step = At(true, c.left);
        EXPECT_EQ(step.text, c.text);
        EXPECT_TRUE(Same(step.iconTint, c.tint));
    }
}

TEST(HeldCountdownRules, AnOverdueModuleBlinksARedZero) {
    // The text and the icon blink separately: 100 ms past the expiry the text is blank while the
    // icon is urgent, at 250 ms both show, and at 700 ms the text stays while the icon is back to
    // normal. The text's tint is red even while the text is blank.
    const struct {
        int32_t left;
        bool shown;
        bool urgent;
    } cases[] = {{-100, false, true}, {-250, true, true}, {-700, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const Countdown step = At(false, c.left);
        EXPECT_EQ(step.textShown, c.shown);
        EXPECT_EQ(step.text, c.shown ? u"00:00.0" : u"");
        EXPECT_TRUE(step.textTinted);
        EXPECT_TRUE(Same(step.textTint, UIColor(255, 0, 0, 255)));
        EXPECT_TRUE(Same(step.iconTint, c.urgent ? Tints().urgent : Tints().normal));
    }
}

// Ticks every 90 ms from `from` down to `to` milliseconds left; the number
// of warnings they sound.
int Warnings(bool flag, int32_t from, int32_t to) {
    int count = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    // A step of 90 ms is shorter than a second, so no second is skipped on the way down.
    for (int32_t left = from; left >= to; left -= 90) {
        const Countdown step = At(flag, left, minutes, seconds);
        count += step.warning ? 1 : 0;
        // The minutes and seconds of this tick go into the next one, which is how Compute can tell
        // that a new minute or second has begun. Both start at zero, as if no tick had run yet.
        minutes = step.minutes;
        seconds = step.seconds;
    }
    return count;
}

TEST(HeldCountdownRules, AFlagWarnsAsItsLastMinutesAndSecondsBegin) {
    // The first tick reads 10:00 at 600'050 and the second 9:59 at 599'960, so the range crosses
    // one minute boundary. The same crossing at 3:00 is silent: not every minute warns.
    EXPECT_EQ(Warnings(true, 600'050, 599'500), 1);  // 10:00.0 to 9:59.9
    EXPECT_EQ(Warnings(true, 180'050, 179'500), 0);  // 3:00.0 to 2:59.9
    EXPECT_EQ(Warnings(true, 300'050, 299'500), 1);  // 5:00.0 to 4:59.9
    EXPECT_EQ(Warnings(true, 120'050, 119'500), 1);  // 2:00.0 to 1:59.9
    // From 0:30.0 to 0:25.0: one warning per second entered.
    EXPECT_EQ(Warnings(true, 30'040, 25'000), 5);
    // A module never warns.
    EXPECT_EQ(Warnings(false, 600'050, 599'500), 0);
    EXPECT_EQ(Warnings(false, 30'040, 25'000), 0);
}

// Runs the real window against a player and three kinds of ball, with the clock moved by hand.
class HUDHeldTimedObjectTest : public HUDFixture {
protected:
    HUDHeldTimedObjectTest() {
        objects.Initialize();
        objects.AddRecords(
            {gametest::AvatarRecord(),
             {"flag", {{"type", "capture_flag"}, {"ball_type", "capture_flag"}}},
             {"rabbit", {{"type", "ball"}, {"ball_type", "rabbit"}}},
             {"module", {{"type", "zure_module_class"}, {"ball_type", "zure_module"}}}});
        player = MakePlayer(20);
        // Sent once the player exists; the tests rely on the window holding this avatar from the
        // start.
        NotifyCode(player, Game_PlayerAvatarChanged);
    }
    HUDHeldTimedObject* Window() const {
        // Looked up by role at each call, so no test keeps a window pointer of its own.
        return hud->GetWindowAs<HUDHeldTimedObject>(HUDRole::kCaptureFlagStatus);
    }
    void Run(uint32_t milliseconds) {
        // The clock moves first, because the timed events are run up to the time it then shows.
        clock.Advance(milliseconds);
        game->GetTimedEvents()->Update(clock.Now());
    }

    Avatar* player = nullptr;
};

TEST_F(HUDHeldTimedObjectTest, ACarriedFlagCountsDownUntilItIsDropped) {
    ASSERT_NE(Window()->GetCountdownText(), nullptr);
    EXPECT_EQ(Window()->GetAvatar(), player);
    auto* flag = static_cast<Ball*>(objects.Create("flag", 40));
    ASSERT_NE(flag, nullptr);
    // The extra 90 ms are used up by the first Run, which leaves exactly 119'000 and so 1:59.0 in
    // the warning phase.
    flag->SetExpiryTime(clock.Now() + 119'000 + 90);
    player->PickUpBall(flag);
    EXPECT_TRUE(Window()->IsWidgetVisible());
    EXPECT_TRUE(Window()->IsCaptureFlag());
    EXPECT_TRUE(Window()->IsTicking());
    Run(90);
    EXPECT_EQ(Window()->GetCountdownText()->GetLocalText(), u"1:59.0");
    EXPECT_TRUE(Same(Window()->GetFlagIcon()->GetColor(), Tints().warning));
    // 540 ms later 118'460 are left; the text cuts this to 1:58.4 rather than rounding, and that
    // tenth lies in the normal phase.
    Run(90 * 6);  // 1:58.4
    EXPECT_EQ(Window()->GetCountdownText()->GetLocalText(), u"1:58.4");
    EXPECT_TRUE(Same(Window()->GetFlagIcon()->GetColor(), Tints().normal));

    player->RemoveChild(flag);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Window()->IsTicking());
}

TEST_F(HUDHeldTimedObjectTest, AFlagPastItsExpiryShowsNoCountdown) {
    auto* flag = static_cast<Ball*>(objects.Create("flag", 40));
    // After the 90 ms run the flag is 40 ms overdue. Unlike a module, it gets no blinking zero.
    flag->SetExpiryTime(clock.Now() + 50);
    player->PickUpBall(flag);
    Run(90);
    EXPECT_EQ(Window()->GetCountdownText()->GetLocalText(), u"");
    EXPECT_TRUE(Same(Window()->GetFlagIcon()->GetColor(), Tints().normal));
    // It keeps ticking while carried.
    EXPECT_TRUE(Window()->IsTicking());
}

TEST_F(HUDHeldTimedObjectTest, ARabbitShowsNothingAndAModuleTakesItsTypeColour) {
    GameObject* rabbit = objects.Create("rabbit", 41);
    ASSERT_NE(rabbit, nullptr);
    player->PickUpBall(rabbit);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    // The rabbit is put down first, so that the module is the only ball carried when the window is
    // checked again.
    player->RemoveChild(rabbit);

    auto* module = static_cast<ZureModule*>(objects.Create("module", 42));
    ASSERT_NE(module, nullptr);
    // The type is set before the pickup, so the window already finds it when it appears.
    module->SetModuleType(4);
    player->PickUpBall(module);
    EXPECT_TRUE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Window()->IsCaptureFlag());
    const uint32_t rgb = ZureModuleTypeColor(4);
    const UIColor tint = Window()->GetFlagIcon()->GetColor();
    // Packs the channels as 0xRRGGBB to match the type's colour, so 255, 128, 0 becomes 0xFF8000.
    // Alpha is left out of the comparison.
    EXPECT_EQ((uint32_t{tint.r} << 16) | (uint32_t{tint.g} << 8) | tint.b, rgb);
    EXPECT_EQ(Window()->GetDestinationText()->GetLocalText(),
              StringTable::GetInstance().GetString(ZureModuleTypeTextKey(4, false)));
}

TEST_F(HUDHeldTimedObjectTest, TheAvatarGoingAwayHidesTheWindowAndIsForgotten) {
    auto* flag = static_cast<Ball*>(objects.Create("flag", 40));
    flag->SetExpiryTime(clock.Now() + 60'000);
    player->PickUpBall(flag);
    ASSERT_TRUE(Window()->IsWidgetVisible());
    // The flag is still carried here, so the window has to hide because the avatar goes, not
    // because of a drop. From here on only the window is read, not the player or the flag.
    objects.Reset();
    objects.ProcessFrame();
    EXPECT_EQ(Window()->GetAvatar(), nullptr);
    EXPECT_FALSE(Window()->IsWidgetVisible());
    EXPECT_FALSE(Window()->IsTicking());
}

}  // namespace
}  // namespace hudtest
