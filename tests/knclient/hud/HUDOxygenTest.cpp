/*
 * Checks the air gauge of soldier and vehicle from the arithmetic up to the windows. The meter's
 * step is tried alone first, on a reserve it changes in place, together with the range of
 * fractions that is shown. The windows are then given fractions directly, to check their text and
 * bar. Last, the meter's update drives the same windows through the display interface that the
 * game side gets from the HUD's host, which joins the two halves.
 */
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDAvatarOxygen.h"
#include "knclient/hud/status/HUDVehicleOxygen.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

class HUDOxygenTest : public HUDFixture {
protected:
    HUDAvatarOxygen* Avatar() const {
        return hud->GetWindowAs<HUDAvatarOxygen>(HUDRole::kAvatarOxygen);
    }
    HUDVehicleOxygen* Vehicle() const {
        return hud->GetWindowAs<HUDVehicleOxygen>(HUDRole::kVehicleOxygen);
    }
    // Resolves a key with its argument through the string table, so the expected text follows the
    // loaded strings.
    static std::u16string Expanded(const char* key) {
        return StringTable::GetInstance().Lookup(key);
    }
};

TEST(OxygenMeterTest, TheReserveDrainsRefillsAndStaysWithinItsBounds) {
    struct Case {
        float reserve;
        float maximum;
        float refill;
        bool underWater;
        float elapsed;
        float after;
    };
    const Case cases[] = {
        {30.0f, 60.0f, 10.0f, true, 2.0f, 28.0f},   // drains by the seconds
        {1.0f, 60.0f, 10.0f, true, 2.0f, 0.0f},     // not below nothing
        {30.0f, 60.0f, 10.0f, false, 1.0f, 36.0f},  // refills at 60 / 10 a second
        {58.0f, 60.0f, 10.0f, false, 1.0f, 60.0f},  // not above the maximum
        {10.0f, 60.0f, 0.0f, false, 0.1f, 60.0f},   // no refill time: full at once
        {10.0f, 0.0f, 10.0f, true, 1.0f, 0.0f},     // no maximum
    };
    for (const Case& c : cases) {
        // Step takes the reserve by reference and writes the new value back, so it works on a
        // copy. With 30 of 60, a refill time of 10 and one second out of the water, 60 / 10 = 6 is
        // added, the reserve becomes 36 and the returned fraction is 0.6.
        float reserve = c.reserve;
        const float fraction =
            OxygenMeter::Step(reserve, c.maximum, c.refill, c.underWater, c.elapsed);
        EXPECT_FLOAT_EQ(reserve, c.after) << c.reserve << " " << c.elapsed;
        // With no maximum the expected fraction is 0, which also keeps the test itself from
        // dividing by zero.
        EXPECT_FLOAT_EQ(fraction, c.maximum > 0.0f ? c.after / c.maximum : 0.0f);
    }
    // Shown from 1 up to 99 percent, both bounds included.
    const std::pair<float, bool> shown[] = {{0.995f, false}, {0.005f, false}, {0.99f, true},
                                            {0.01f, true},   {1.0f, false},   {0.5f, true}};
    for (const auto& [fraction, expected] : shown) {
        EXPECT_EQ(OxygenMeter::IsShownFraction(fraction), expected) << fraction;
    }
}

TEST_F(HUDOxygenTest, TheWindowsFindTheirWidgetsAndWriteTheTruncatedPercent) {
    struct Case {
        HUDOxygenWindow* window;
        float fraction;
        const char* key;
    };
    ASSERT_NE(Avatar(), nullptr);
    ASSERT_NE(Vehicle(), nullptr);
    // The fractions are picked so that rounding would give another number: 0.576 must read 57 and
    // not 58, 0.019 must read 1 and not 2, and 0.999 must not read 100.
    const Case cases[] = {
        {Avatar(), 0.576f, "@AvatarOxygenText^57~"},
        {Avatar(), 0.019f, "@AvatarOxygenText^1~"},
        {Vehicle(), 0.999f, "@VehicleOxygenText^99~"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.window->GetText(), nullptr);
        ASSERT_NE(c.window->GetBar(), nullptr);
        EXPECT_NE(c.window->GetOxygenBackground(), nullptr);
        c.window->SetOxygen(c.fraction);
        EXPECT_EQ(c.window->GetText()->GetLocalText(), Expanded(c.key)) << c.key;
        // Only the text is truncated; the bar takes the fraction as given.
        EXPECT_FLOAT_EQ(c.window->GetBar()->GetProgress(), c.fraction);
    }
    // The soldier's window was last given 0.019. The sentence is spelled out here because the
    // comparison above uses the string table on its expected side too, and would not notice a key
    // that failed to expand.
    EXPECT_EQ(Avatar()->GetText()->GetLocalText(), u"Air left: 1 in 100");
    // Starts as true so that the false read back must have come from the widget's property.
    bool wantsInput = true;
    EXPECT_TRUE(Avatar()->GetWidget()->GetPropertyBoolean("WantsInput", wantsInput));
    EXPECT_FALSE(wantsInput);
    // Detached, the window changes nothing it showed.
    UIText* text = Avatar()->GetText();
    // The text widget was fetched beforehand, so what it shows can still be read once the window
    // has let go of it.
    Avatar()->DetachWidget();
    Avatar()->SetOxygen(0.5f);
    EXPECT_EQ(text->GetLocalText(), u"Air left: 1 in 100");
}

TEST_F(HUDOxygenTest, TheFrameShowsBetweenOneAndNinetyNinePercentOnly) {
    HUDGameHudHost host(*hud);
    OxygenDisplay* avatar = host.Player().GetOxygenDisplay(OxygenOwner::kAvatar);
    OxygenDisplay* vehicle = host.Player().GetOxygenDisplay(OxygenOwner::kVehicle);
    // The host must hand out the HUD's own windows. The casts bring both sides to the interface
    // type, so that the same object compares equal.
    ASSERT_EQ(avatar, static_cast<OxygenDisplay*>(Avatar()));
    ASSERT_EQ(vehicle, static_cast<OxygenDisplay*>(Vehicle()));

    // Half the air, under water: shown with the fraction.
    float reserve = 30.0f;
    // No time passes in this step, so the fraction is exactly 30 / 60.
    OxygenMeter::Update(avatar, reserve, 60.0f, 10.0f, true, true, 0.0f, false);
    EXPECT_TRUE(Avatar()->IsShown());
    EXPECT_FLOAT_EQ(Avatar()->GetBar()->GetProgress(), 0.5f);
    // Refilled past 99 percent: hidden, and the soldier's bar keeps its last value.
    OxygenMeter::Update(avatar, reserve, 60.0f, 10.0f, true, false, 10.0f, false);
    // Ten seconds at 6 a second would bring the reserve to 90; it stops at 60, and a fraction of 1
    // is outside the shown range.
    EXPECT_FALSE(Avatar()->IsShown());
    EXPECT_FLOAT_EQ(Avatar()->GetBar()->GetProgress(), 0.5f);
    // Out of the state that uses air: hidden without a step.
    reserve = 30.0f;
    // The first call shows the window again, so that the hiding by the second is seen. That one
    // lets five seconds pass under water, yet the reserve stays at 30.
    OxygenMeter::Update(avatar, reserve, 60.0f, 10.0f, true, true, 0.0f, false);
    OxygenMeter::Update(avatar, reserve, 60.0f, 10.0f, false, true, 5.0f, false);
    EXPECT_FALSE(Avatar()->IsShown());
    EXPECT_FLOAT_EQ(reserve, 30.0f);

    // The vehicle's hidden window still takes the fraction.
    float air = 59.9f;
    // 59.9 / 60 is about 0.998, above the shown range. The last argument is true here and false
    // for the soldier, and it decides whether a hidden window still gets its bar moved.
    OxygenMeter::Update(vehicle, air, 60.0f, 10.0f, true, false, 0.0f, true);
    EXPECT_FALSE(Vehicle()->IsShown());
    EXPECT_NEAR(Vehicle()->GetBar()->GetProgress(), 59.9f / 60.0f, 1e-6);
    // No window: nothing happens, not even the step.
    air = 10.0f;
    // Five seconds under water would have left 5, so an unchanged 10 shows that the step was
    // skipped.
    OxygenMeter::Update(nullptr, air, 60.0f, 10.0f, true, true, 5.0f, true);
    EXPECT_FLOAT_EQ(air, 10.0f);
}

}  // namespace
}  // namespace hudtest
