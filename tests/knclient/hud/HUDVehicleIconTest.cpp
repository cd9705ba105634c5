// The vehicle icon window on the sample HUD markup: its picture pages, the
// shield ring and its flash, seat buttons, battle-frame lights, the
// direction dial and its needle, and the HUD's frame step that follows the
// player's vehicle.
#include "knclient/hud/status/HUDVehicleIcon.h"

#include <gtest/gtest.h>

#include "core/math/CRandom.h"
#include "knclient/hud/status/HUDVehicleDirectionIndicator.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/HUDVehicleSeats.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIProgressbar.h"

namespace {

// Holds the HUD's icon window, with helpers that create vehicles, seat avatars and look up widgets
// on the picture. The window keeps its state from call to call, so the order of the steps within a
// test matters.
class HUDVehicleIconTest : public hudtest::HUDFixture {
protected:
    HUDVehicleIconTest() {
        // A fixed seed makes whatever is drawn from the shared generator come out the same in each
        // run, no matter which tests ran before.
        CRandom::Global().Seed(1);
        objects.Initialize();
        // The maximum health matters: 50 of the buggy's 200 gives the quarter checked in the frame
        // step test. The buggy has two named seats; the walker's record has none, so the player
        // joins it through AddChild.
        objects.AddRecords({gametest::AvatarRecord(),
                            {"buggy",
                             {{"type", "vehicle"},
                              {"maxhealth", "200"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint2_name", "gunner"}}},
                            {"wreck", {{"type", "vehicle"}, {"maxhealth", "0"}}},
                            {"walker_ar", {{"type", "framevehicle"}, {"maxhealth", "100"}}}});
        icon = hud->GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    }
    Vehicle* MakeVehicle(const char* type, uint16_t guid) {
        return hudtest::MakeActiveVehicle(objects, type, guid);
    }
    // Seats the avatar in the seat whose name begins with the text.
    void Seat(Vehicle* vehicle, Avatar* avatar, const char* seat) {
        hudtest::SeatAvatar(vehicle, avatar, seat);
    }
    // Looks below the current picture page, which is null until SetVehicle has found a picture, so
    // call it after that. Path and widget type must both match; casting to the widget's own class
    // is left to the caller.
    UIWidget* Find(const char* path, int32_t type) {
        return static_cast<UIWidget*>(icon->GetIconPage()->GetObjectFromPathTyped(path, type));
    }
    HUDVehicleIcon* icon = nullptr;
};

TEST_F(HUDVehicleIconTest, AttachBindsTheDialAndATypeWithoutAPictureBuildsNothing) {
    ASSERT_NE(icon, nullptr);
    HUDVehicleDirectionIndicator* dial = icon->GetDirectionIndicator();
    ASSERT_NE(dial, nullptr);
    ASSERT_NE(dial->mPage, nullptr);
    ASSERT_NE(dial->mNeedle, nullptr);
    EXPECT_FALSE(icon->HasFlag(HUDWindow::kRaiseOverMap));
    EXPECT_TRUE(icon->HasFlag(HUDWindow::kKeepPlacementOnShow));
    EXPECT_NE(icon->GetIconFlags() & HUDVehicleIcon::kShowDirectionIndicator, 0u);

    EXPECT_FALSE(icon->SetVehicle(nullptr));
    // The wreck is a real vehicle, but its type has no picture page, so it is refused like null
    // and no page is left set.
    EXPECT_FALSE(icon->SetVehicle(MakeVehicle("wreck", 50)));
    EXPECT_EQ(icon->GetIconPage(), nullptr);
    // Later calls have nothing to change.
    icon->SetShieldLevel(0.1f);
    icon->SetSensorsState(HUDVehicleIcon::kDestroyed);
    icon->SetProgress(0.5f);
    // A level of 0.1 starts the flash on a ring, as the next test shows; without a page there is
    // no ring to flash.
    EXPECT_FALSE(icon->IsShieldFlashing());

    // A ground vehicle shows its picture, sized to it, and the dial.
    ASSERT_TRUE(icon->SetVehicle(MakeVehicle("buggy", 51)));
    ASSERT_NE(icon->GetIconPage(), nullptr);
    EXPECT_EQ(icon->GetIconPage()->GetName(), "buggy");
    EXPECT_TRUE(icon->GetIconPage()->IsVisible());
    EXPECT_EQ(icon->GetWidget()->GetSize(), icon->GetIconPage()->GetSize());
    // The ring's full thickness; the levels in the next test are shares of it.
    EXPECT_EQ(icon->GetMaxThickness(), 8.0f);
    EXPECT_TRUE(dial->mPage->IsVisible());
    // The markup's ring starts hidden: the shield is not active.
    EXPECT_EQ(icon->GetIconFlags() & HUDVehicleIcon::kShieldActive, 0u);
}

TEST_F(HUDVehicleIconTest, TheShieldRingThinsFlashesAndHides) {
    ASSERT_TRUE(icon->SetVehicle(MakeVehicle("buggy", 52)));
    UIEllipse* ring = icon->GetShieldRing();
    ASSERT_NE(ring, nullptr);
    UIManager* manager = UIManager::GetInstance();

    // A level above 0 turns the hidden ring on. The thickness is the share of the full 8, so 0.3
    // gives 2.4.
    icon->SetShieldLevel(0.3f);
    EXPECT_TRUE(ring->IsVisible());
    EXPECT_FALSE(icon->IsShieldFlashing());
    EXPECT_FLOAT_EQ(ring->GetThickness(), 0.3f * 8.0f);
    // The limit of the flash lies between 0.2 and 0.26. The flash runs as one effector in the UI
    // manager, which must be gone again once it stops.
    icon->SetShieldLevel(0.2f);
    ASSERT_TRUE(icon->IsShieldFlashing());
    EXPECT_EQ(manager->GetRunningEffectorCount(), 1u);
    // Set by hand to look like a flash caught half-way, so the return to 0.8 has to come from
    // stopping it.
    ring->SetOpacity(0.5f);
    icon->SetShieldLevel(0.26f);
    EXPECT_FALSE(icon->IsShieldFlashing());
    EXPECT_EQ(manager->GetRunningEffectorCount(), 0u);
    EXPECT_FLOAT_EQ(ring->GetOpacity(), 0.8f);
    // Ending the flash puts the ring back to its full 8, not to 0.26 * 8 = 2.08. A later level
    // call sets the share again, as 0.5 does below.
    EXPECT_FLOAT_EQ(ring->GetThickness(), 8.0f);

    // Empty: an active ring hides; refilled it shows at its share, never
    // thinner than 1.
    icon->SetShieldLevel(-0.1f);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_EQ(icon->GetIconFlags() & HUDVehicleIcon::kShieldActive, 0u);
    icon->SetShieldLevel(0.5f);
    EXPECT_TRUE(ring->IsVisible());
    EXPECT_FLOAT_EQ(ring->GetThickness(), 4.0f);
    // 0.01 * 8 would be 0.08, so the floor of 1 applies.
    icon->SetShieldLevel(0.01f);
    EXPECT_FLOAT_EQ(ring->GetThickness(), 1.0f);

    // Suppressed: hidden and the flash stops; active and not suppressed again
    // shows it.
    icon->SetShieldSuppressed(true);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_FALSE(icon->IsShieldFlashing());
    // Suppressing doesn't clear the active state, so lifting it brings the ring back without a new
    // level.
    icon->SetShieldSuppressed(false);
    EXPECT_TRUE(ring->IsVisible());
    icon->SetShieldActive(false);
    EXPECT_FALSE(ring->IsVisible());

    // A new vehicle resets the ring of the old one.
    icon->SetShieldActive(true);
    icon->SetShieldLevel(0.1f);
    ASSERT_TRUE(icon->IsShieldFlashing());
    // The flash of the old vehicle has to end with the change, or its effector would go on
    // altering the ring's opacity under the new one.
    ASSERT_TRUE(icon->SetVehicle(MakeVehicle("buggy", 53)));
    EXPECT_FALSE(icon->IsShieldFlashing());
    EXPECT_EQ(manager->GetRunningEffectorCount(), 0u);
    EXPECT_FLOAT_EQ(ring->GetOpacity(), 0.8f);
}

TEST_F(HUDVehicleIconTest, ASeatButtonShowsAnotherOccupantAndHidesThePlayer) {
    Vehicle* buggy = MakeVehicle("buggy", 54);
    Avatar* gunner = MakeActiveAvatar(55);
    Avatar* player = MakeActiveAvatar(56);
    ASSERT_TRUE(buggy && gunner && player);
    gunner->SetName(u"Rook");
    ASSERT_TRUE(icon->SetVehicle(buggy));
    UIWidget* button = Find("SeatGunner", UITypeId::Button);
    UIWidget* other = Find("SeatCargo", UITypeId::Button);
    ASSERT_TRUE(button && other);

    // The second argument is the avatar that counts as the player. The gunner's seat is still
    // empty here, which hides its button.
    icon->UpdateSeatButtons(buggy, player);
    EXPECT_FALSE(button->IsVisible());
    Seat(buggy, gunner, "gunner");
    icon->UpdateSeatButtons(buggy, player);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetTooltip(), u"Rook");
    // The player in that seat: hidden.
    icon->UpdateSeatButtons(buggy, gunner);
    // The gunner was passed as the player this time: his own seat gets no button, and the name in
    // its tooltip is cleared as well.
    EXPECT_FALSE(button->IsVisible());
    EXPECT_EQ(button->GetTooltip(), u"");
    // A button naming neither a seat nor a bay keeps its visibility.
    other->SetVisible(true);
    icon->UpdateSeatButtons(buggy, player);
    // Made visible beforehand, so an update that hid buttons it can't match would be noticed.
    EXPECT_TRUE(other->IsVisible());
}

TEST_F(HUDVehicleIconTest, RotationsOfTurretsAndTheNeedle) {
    // 16384 heading units make a full turn, and the picture turns against the heading: 1 - heading
    // / 16384. So 4096 gives 0.75 and -4096 gives 1.25; the result isn't wrapped into 0 to 1.
    const struct {
        int32_t heading;
        float rotation;
    } turrets[] = {{0, 1.0f}, {4096, 0.75f}, {8192, 0.5f}, {-4096, 1.25f}};
    for (const auto& c : turrets) {
        EXPECT_FLOAT_EQ(HUDVehicleIcon::TurretRotation(c.heading), c.rotation) << c.heading;
    }
    // The needle shows player minus vehicle as a part of a turn, with whole turns dropped and the
    // sign kept: 16484 - 100 is one turn and gives 0, 20480 is one and a quarter and gives 0.25,
    // and 0 - 4096 gives -0.25.
    const struct {
        int32_t player, vehicle;
        float rotation;
    } needles[] = {
        {4096, 0, 0.25f}, {16384 + 100, 100, 0.0f}, {0, 4096, -0.25f}, {20480, 0, 0.25f}};
    for (const auto& c : needles) {
        EXPECT_FLOAT_EQ(HUDVehicleIcon::NeedleRotation(c.player, c.vehicle), c.rotation)
            << c.player << " " << c.vehicle;
    }
}

TEST_F(HUDVehicleIconTest, AFramesLightsFollowItsComponentDamage) {
    // The static cast holds because the walker_ar record has the type "framevehicle".
    auto* frame = static_cast<FrameVehicle*>(MakeVehicle("walker_ar", 57));
    ASSERT_NE(frame, nullptr);
    // The picture goes by the type name without its "_ar" ending.
    EXPECT_EQ(HUDVehicleIcon::GetHudIconName(*frame), "walker");
    // Both damages have severity 1, yet the sensors light turns yellow and the shield generator's
    // red: the damage type decides between the two colours, not the severity.
    frame->SetComponentDamage(17, 1, 1.0f, false);
    frame->SetComponentDamage(22, 1, 1.0f, false);
    // Flight-pack damage does not take on a frame without a pack, and the
    // pack's light hides.
    frame->SetComponentDamage(5, 1, 1.0f, false);
    ASSERT_TRUE(frame->IsComponentDamaged(17));
    // The damage was done before the frame is shown, so SetVehicle itself must read it and colour
    // the lights; no frame step runs here.
    ASSERT_TRUE(icon->SetVehicle(frame));
    const UIColor green(0, 255, 0, 255), yellow(255, 255, 0, 255), red(255, 0, 0, 255);
    EXPECT_EQ(Find("Sensors", UITypeId::Image)->GetColor(), yellow);
    EXPECT_EQ(Find("MovementServos", UITypeId::Image)->GetColor(), green);
    EXPECT_EQ(Find("ShieldGenerator", UITypeId::Image)->GetColor(), red);
    EXPECT_FALSE(Find("FlightPack", UITypeId::Image)->IsVisible());
    // No arm weapons: their lights keep the markup's colour.
    EXPECT_EQ(Find("LeftWeapon", UITypeId::Button)->GetColor(), UIColor(255, 255, 255, 255));
    // A frame's ring is visible in its markup: active from the start.
    EXPECT_NE(icon->GetIconFlags() & HUDVehicleIcon::kShieldActive, 0u);
    // The state setters: any state other than 0 and 1 is red.
    const struct {
        int32_t state;
        UIColor colour;
    } states[] = {{0, green}, {1, yellow}, {2, red}, {7, red}, {-1, red}};
    for (const auto& c : states) {
        // True picks the left arm. The setters colour their lights even though this frame carries
        // no arm weapons.
        icon->SetArmWeaponState(true, c.state);
        icon->SetGunnerWeaponState(c.state);
        EXPECT_EQ(Find("LeftWeapon", UITypeId::Button)->GetColor(), c.colour) << c.state;
        EXPECT_EQ(Find("GunnerA", UITypeId::Button)->GetColor(), c.colour) << c.state;
    }
}

TEST_F(HUDVehicleIconTest, TheDialTakesTheUsersColoursAndTheToggleIsSaved) {
    HUDVehicleDirectionIndicator* dial = icon->GetDirectionIndicator();
    ASSERT_TRUE(dial && dial->mPage && dial->mNeedle);
    // Colour 13 goes to the ring and 12 to its inner radius. The dial takes both when it is shown,
    // so they are set before SetShown.
    ASSERT_TRUE(ColorManager::Instance().SetColor(13, UIColor(1, 2, 3, 4)));
    ASSERT_TRUE(ColorManager::Instance().SetColor(12, UIColor(5, 6, 7, 8)));
    // Turned away from 0 first, so that the reset by SetShown(true) can be seen.
    dial->mNeedle->SetRotation(0.4f);
    dial->SetShown(true);
    EXPECT_TRUE(dial->mPage->IsVisible());
    EXPECT_EQ(dial->mNeedle->GetRotation(), 0.0f);
    auto* ring =
        static_cast<UIEllipse*>(dial->mPage->GetObjectFromPathTyped("Dial", UITypeId::Ellipse));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->GetColor(), UIColor(1, 2, 3, 4));
    EXPECT_EQ(ring->GetInnerRadiusColor(), UIColor(5, 6, 7, 8));
    EXPECT_TRUE(ring->IsInnerRadiusColorSet());
    // Hiding touches neither colours nor the needle.
    ASSERT_TRUE(ColorManager::Instance().SetColor(13, UIColor(9, 9, 9, 9)));
    dial->mNeedle->SetRotation(0.3f);
    // If hiding did the work of showing, the ring would take on (9, 9, 9, 9) and the needle would
    // go back to 0.
    dial->SetShown(false);
    EXPECT_FALSE(dial->mPage->IsVisible());
    EXPECT_EQ(ring->GetColor(), UIColor(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(dial->mNeedle->GetRotation(), 0.3f);

    // The user's switch: off hides the dial and is written at once.
    ASSERT_TRUE(icon->SetVehicle(MakeVehicle("buggy", 58)));
    ASSERT_TRUE(dial->mPage->IsVisible());
    // The window as a whole isn't persistent, and still the switch must reach the layout file,
    // which the second window below proves.
    ASSERT_FALSE(icon->IsPersistent());
    hud->ToggleVehicleIcons();
    EXPECT_FALSE(dial->mPage->IsVisible());
    // A window of the same name reads the switch back from the layout file.
    {
        HUDVehicleIcon again(hud->Context());
        ASSERT_TRUE(again.AttachWidget(AddPage("VehicleIconsAgain", UIRect(0, 0, 50, 50))));
        // The switch is on in a fresh window, so finding it off after LoadLayout means that the
        // file was read.
        EXPECT_NE(again.GetIconFlags() & HUDVehicleIcon::kShowDirectionIndicator, 0u);
        // The saved switch is found by the window's name, so the name has to be set before
        // loading.
        again.SetName(icon->GetName());
        (void)again.LoadLayout();
        EXPECT_EQ(again.GetIconFlags() & HUDVehicleIcon::kShowDirectionIndicator, 0u);
    }
    // Switching back on shows the dial at once, without a new SetVehicle.
    icon->ToggleDirectionIndicator();
    EXPECT_TRUE(dial->mPage->IsVisible());
}

TEST_F(HUDVehicleIconTest, AnIndicatorWithoutANeedleOnlyShowsAndHides) {
    // This page has a ring but no needle. It still attaches, but SetShown then leaves the ring's
    // colour alone and changes just the visibility.
    UIPage* page = AddPage("BareDial", UIRect(0, 0, 40, 40));
    UIRef<UIEllipse> ring = MakeUIRef<UIEllipse>();
    ring->SetName("Ring");
    ring->SetColor(UIColor(10, 20, 30, 40));
    ASSERT_TRUE(page->AddChild(ring.Get()));
    HUDVehicleDirectionIndicator dial(ColorManager::Instance());
    EXPECT_TRUE(dial.AttachPage(page));
    EXPECT_EQ(dial.mNeedle, nullptr);
    dial.SetShown(true);
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(ring->GetColor(), UIColor(10, 20, 30, 40));
    dial.SetShown(false);
    EXPECT_FALSE(page->IsVisible());

    HUDVehicleDirectionIndicator none(ColorManager::Instance());
    // Even a null page counts as attached, so the result doesn't tell whether there is a page;
    // mPage does.
    EXPECT_TRUE(none.AttachPage(nullptr));
    none.SetShown(true);  // nothing to show
    EXPECT_EQ(none.mPage, nullptr);
}

TEST_F(HUDVehicleIconTest, TheFrameStepFollowsThePlayersVehicle) {
    Avatar* player = MakePlayer(60);
    Vehicle* buggy = MakeVehicle("buggy", 61);
    ASSERT_TRUE(player && buggy);
    hud->SetPlayerObject(player);
    hud->UpdateGameFrame(0.01f);
    EXPECT_FALSE(icon->IsWidgetVisible());

    // 50 of 200 health fills the bar to 0.25. The needle reaches the same number by another way:
    // (4096 - 0) / 16384.
    buggy->SetHealth(50.0f);
    player->SetOrientation(0, 0, 4096);
    buggy->SetOrientation(0, 0, 0);
    // SetVehicle isn't called in this test: the frame step finds the vehicle the player sits in
    // and builds the picture itself.
    Seat(buggy, player, "driver");
    hud->UpdateGameFrame(0.01f);
    ASSERT_NE(icon->GetIconPage(), nullptr);
    EXPECT_TRUE(icon->IsWidgetVisible());
    auto* bar = static_cast<UIProgressbar*>(Find("progress", UITypeId::Progressbar));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f);
    EXPECT_FLOAT_EQ(icon->GetDirectionIndicator()->mNeedle->GetRotation(), 0.25f);

    // A maximum of 0 shows no health rather than a division by 0.
    EXPECT_EQ(HUD::HealthFraction(10.0f, 0.0f), 0.0f);
    EXPECT_EQ(HUD::HealthFraction(30.0f, 60.0f), 0.5f);

    // Out of the vehicle: the icon hides.
    buggy->RemoveChild(player);
    hud->UpdateGameFrame(0.01f);
    // The picture is dropped and not just hidden, so Find can't be used again until a vehicle is
    // back.
    EXPECT_EQ(icon->GetIconPage(), nullptr);
    EXPECT_FALSE(icon->IsWidgetVisible());
}

// The rows of the detailed damage display as "type location severity
// colour | location text | value text".
std::vector<std::string> Rows(const HUDVehicleStatus& status) {
    // The rows come in the order of the data source, so comparing the whole list also checks the
    // sorting. A missing property is reported by name and the reading goes on.
    std::vector<std::string> rows;
    UIObjectList children;
    status.GetDamageSource()->GetChildren(children);
    for (UIBaseObject* row : children) {
        std::string line;
        for (const char* name :
             {"type", "location", "severity", "color", "DamageLocation", "DamageValue"}) {
            std::string value;
            EXPECT_TRUE(row->GetPropertyNarrow(name, value)) << name;
            // No separator goes before the first part, the type, because the line is still empty
            // then.
            line += (line.empty() ? "" : "|") + value;
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(HUDVehicleIconTest, ThePercentTextIsTheShortestDecimalWithItsSign) {
    // The text is (factor - 1) * 100 with six significant digits: 1.333333 gives +33.3333, and
    // 1.1, which a float can't hold exactly, still gives +10. Very small and very large results
    // take the exponent form: the float nearest to 1.0000001 lies about 1.19209e-07 above 1, hence
    // +1.19209e-05, and 10000 * 100 gives +1e+06. No change is a plain 0 without a sign.
    const struct {
        float factor;
        const char16_t* text;
    } cases[] = {{1.25f, u"+25"},
                 {0.5f, u"-50"},
                 {1.0f, u"0"},
                 {1.1f, u"+10"},
                 {0.0f, u"-100"},
                 {2.5f, u"+150"},
                 {1.333333f, u"+33.3333"},
                 {1.0000001f, u"+1.19209e-05"},
                 {10001.0f, u"+1e+06"}};
    for (const auto& c : cases) {
        EXPECT_EQ(HUDVehicleStatus::FormatPercent(c.factor), c.text) << c.factor;
    }
}

TEST_F(HUDVehicleIconTest, TheDamageListKeepsOneRowPerEffectSortedBySeverityThenType) {
    auto* status = hud->GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    ASSERT_NE(status, nullptr);
    ASSERT_NE(status->GetDamageSource(), nullptr);
    // The arguments are type, location, severity and factor. The entries arrive unsorted, so the
    // order checked below can't simply be that of the calls.
    status->AddDamageEntry(21, -4, 2, 1.25f);
    status->AddDamageEntry(13, -5, 5, 0.5f);
    status->AddDamageEntry(22, -3, 5, 1.0f);
    status->AddDamageEntry(2, -7, 7, 1.0f);
    status->AddDamageEntry(28, 2, 1, 1.0f);
    // The same type and location again: one row, the newer severity.
    status->AddDamageEntry(21, -4, 6, 1.25f);
    // The highest severity comes first: 7, 6, 5, 5, 1. The two fives stand by type, 13 before 22.
    // Type 21 came in with severity 2 and is second because the repeated call raised it to 6.
    EXPECT_EQ(Rows(*status), (std::vector<std::string>{
                                 "2|-7|7|#FFFF00|Frame|Frame destroyed",
                                 "21|-4|6|#FFFF00|Sensors|Range +25%",
                                 "13|-5|5|#FFFF00|Movement servos|Strafe speed -50%",
                                 "22|-3|5|#FF0000|Shield generator|Destroyed",
                                 "28|2|1|#FF0000|Gunner weapon|Destroyed",
                             }));
    status->RemoveDamageEntry(13, -5);
    status->RemoveDamageEntry(13, -4);  // no such row
    // Type and location must both match: (13, -5) takes one of the five rows and (13, -4) takes
    // none.
    EXPECT_EQ(Rows(*status).size(), 4u);
    for (int32_t type : {5, 7, 22, 23, 28, 30}) {
        EXPECT_EQ(std::u16string(HUDVehicleStatus::RowColor(type)), u"#FF0000") << type;
    }
    // Yellow goes even to a type as far out as 99, so an unknown type still gets a colour.
    for (int32_t type : {0, 3, 24, 29, 35, 99}) {
        EXPECT_EQ(std::u16string(HUDVehicleStatus::RowColor(type)), u"#FFFF00") << type;
    }
    // A location without a key gives a fixed word, not null.
    EXPECT_STREQ(HUDVehicleStatus::LocationKey(3), "invalid");
    status->ClearDamageList();
    EXPECT_TRUE(Rows(*status).empty());
}

TEST_F(HUDVehicleIconTest, TheDamageDisplayDocksBesideTheIconAndDragsItAlong) {
    auto* status = hud->GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    ASSERT_TRUE(status && status->GetDamageListPage() && icon->GetWidget());
    UIWidget* page = status->GetWidget();
    UIPage* list = status->GetDamageListPage();
    // The expected places below count on this 8 from the markup, so a changed markup stops the
    // test here.
    ASSERT_EQ(list->GetLocation().x, 8);
    // At the right edge the list opens to the icon's left.
    icon->GetWidget()->SetLocation(UIPoint(904, 560));
    status->OnShow(page);
    // This comes to (632, 536). The list moves from 8 to 0 inside the page when it opens on this
    // side.
    EXPECT_EQ(page->GetLocation(), UIPoint(904 + 8 - 280 - 8, 560 - 24));
    EXPECT_EQ(list->GetLocation(), UIPoint(0, 0));
    // Room on the right: beside the icon, the list where the markup has it.
    icon->GetWidget()->SetLocation(UIPoint(300, 400));
    status->OnShow(page);
    // The page starts 8 left of the icon and 24 above it: 300 - 8 and 400 - 24. The list has to
    // return from 0 to 8, because the docking before moved it.
    EXPECT_EQ(page->GetLocation(), UIPoint(292, 376));
    EXPECT_EQ(list->GetLocation(), UIPoint(8, 0));

    // Dragged, the icon follows at (+8, +24).
    status->OnMoveStart();
    page->SetLocation(UIPoint(100, 200));
    // The message carries no position: the icon is placed from where the page now stands, 100 + 8
    // and 200 + 24.
    UIMessage move;
    move.kind = UIMessage::MouseMove;
    (void)status->OnMessage(page, move);
    EXPECT_EQ(icon->GetWidget()->GetLocation(), UIPoint(108, 224));
    // Once the drag has ended the same message must leave the icon where it is, although the page
    // has moved on to (10, 20).
    status->OnMoveEnd();
    page->SetLocation(UIPoint(10, 20));
    (void)status->OnMessage(page, move);
    EXPECT_EQ(icon->GetWidget()->GetLocation(), UIPoint(108, 224));
}

TEST_F(HUDVehicleIconTest, TheFrameStepFillsTheDamageListAndTheIconOpensItOnlyForAFrame) {
    Avatar* player = MakePlayer(62);
    auto* frame = static_cast<FrameVehicle*>(MakeVehicle("walker_ar", 63));
    Vehicle* buggy = MakeVehicle("buggy", 64);
    ASSERT_TRUE(player && frame && buggy);
    auto* status = hud->GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    ASSERT_NE(status, nullptr);
    hud->SetPlayerObject(player);

    Seat(buggy, player, "driver");
    hud->UpdateGameFrame(0.01f);
    // The buggy is no frame, so hovering over its icon opens nothing, though the display window
    // exists.
    icon->OnHoverIn(icon->GetWidget());
    EXPECT_FALSE(status->IsWidgetVisible());
    buggy->RemoveChild(player);

    // Damage done before the player gets in must be listed as well.
    frame->SetComponentDamage(21, 3, 1.25f, false);
    frame->AddChild(player, 0);
    ASSERT_EQ(player->GetParent(), frame);
    hud->UpdateGameFrame(0.01f);
    // The frame was told just type, severity and factor; the location -4 and the texts follow from
    // the type, and 1.25 becomes +25%.
    EXPECT_EQ(Rows(*status), std::vector<std::string>{"21|-4|3|#FFFF00|Sensors|Range +25%"});
    // Done while the list is already filled: the next frame step has to notice the change and add
    // a second row.
    frame->SetComponentDamage(23, 5, 1.0f, false);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(Rows(*status).size(), 2u);
    icon->OnHoverIn(icon->GetWidget());
    EXPECT_TRUE(status->IsWidgetVisible());
    // The display shuts when the pointer leaves the display itself.
    status->OnHoverOut(status->GetWidget());
    EXPECT_FALSE(status->IsWidgetVisible());
    // The vehicle status key opens and shuts it.
    hud->ToggleDetailedDamageDisplay();
    EXPECT_TRUE(status->IsWidgetVisible());
    hud->ToggleDetailedDamageDisplay();
    EXPECT_FALSE(status->IsWidgetVisible());
}

}  // namespace
