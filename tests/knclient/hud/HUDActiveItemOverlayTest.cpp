// The active item strip on the sample HUD markup: it follows the player's
// avatar, picks its display mode from the avatar's seat, lays its pages and
// boxes out over the screen's width, snaps to an edge, keeps its switches in
// the layout file, blinks its mail alert, and reads the vehicle's speed.
#include "knclient/hud/status/HUDActiveItemOverlay.h"

#include <gtest/gtest.h>

#include "core/files/IniFile.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/status/ActiveItemSlot.h"
#include "knclient/hud/status/HUDVehicleIcon.h"
#include "knclient/hud/status/HUDVehicleStatus.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/HUDVehicleSeats.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {

using Overlay = HUDActiveItemOverlay;

// Builds the sample HUD through its base class, adds the records the tests share, and keeps the
// strip in items. A test that needs further weapons or vehicles adds its own records at its start.
class HUDActiveItemOverlayTest : public hudtest::HUDFixture {
protected:
    // The record store is initialised before any record goes in. The vehicles differ in what the
    // strip reads: buggy has a top speed and a passenger seat without weapons, stalled has a top
    // speed of zero, and walker_ar gives its driver weapon points 1 and 2 and its gunner point 3.
    // The driver seats of droppod and orbital_shuttle are written alike, yet the seat test expects
    // mode 5 for one and mode 0 for the other.
    HUDActiveItemOverlayTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            {"buggy",
                             {{"type", "vehicle"},
                              {"maxhealth", "200"},
                              {"maxforward", "72"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint2_name", "passenger"}}},
                            {"stalled",
                             {{"type", "vehicle"},
                              {"maxforward", "0"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"droppod",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}},
                            {"walker_ar",
                             {{"type", "framevehicle"},
                              {"maxhealth", "100"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint1_weaponmountpointindexes", "1 2"},
                              {"mountpoint2_name", "gunner"},
                              {"mountpoint2_weaponmountpointindexes", "3"},
                              {"weaponpoint1_name", "left"},
                              {"weaponpoint2_name", "right"},
                              {"weaponpoint3_name", "gun"}}},
                            {"cannon", {{"type", "weapon"}}},
                            {"orbital_shuttle",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"},
                              {"mountpoint2_name", "passenger"}}}});
        items = hud->GetWindowAs<Overlay>(HUDRole::kActiveItems);
        hudPage->SetVisible(true);
        // Runs the timed events due at the clock's present time before the test body begins, so a
        // test that advances the clock later counts from this point.
        game->GetTimedEvents()->Update(clock.Now());
    }
    Vehicle* MakeVehicle(const char* type, uint16_t guid) {
        return hudtest::MakeActiveVehicle(objects, type, guid);
    }
    // The seat is named by its mountpoint name from the vehicle's record, such as "driver" or
    // "passenger", not by its index.
    void Seat(Vehicle* vehicle, Avatar* avatar, const char* seat) {
        hudtest::SeatAvatar(vehicle, avatar, seat);
    }
    // Paths start at the strip's own page and use dots between levels. The cast is unchecked, so
    // callers that need a special widget type put a dynamic_cast around the result; a null result
    // passes through as null.
    UIWidget* Find(const char* path) const {
        return static_cast<UIWidget*>(items->GetPage()->GetObjectFromPath(path));
    }
    // True proves that the widget exists and is visible. False covers both a hidden widget and a
    // path that leads nowhere, which is why a test that expects a widget hidden gains from showing
    // it at some other point.
    bool Shown(const char* path) const {
        const UIWidget* widget = Find(path);
        return widget != nullptr && widget->IsVisible();
    }
    // Makes a new reader on each call, so a check compares against the file as it stands then and
    // not against values held from an earlier read.
    IniFile Layout() const { return IniFile(folder.Path() + "/user_ui.lst"); }
    // Sets the root's size and then runs the strip's layout step directly, so that the boxes can
    // be checked on the next line without a HUD frame in between.
    void Resize(int32_t width, int32_t height) {
        root->SetSize(UIPoint(width, height));
        items->OnLayoutRefresh();
    }
    std::u16string Text(const char* path) const {
        const auto* text = dynamic_cast<const UIText*>(Find(path));
        return text != nullptr ? text->GetLocalText() : u"<none>";
    }

    // Borrowed from the HUD, which is asked for it in the constructor; the fixture doesn't delete
    // it.
    Overlay* items = nullptr;
};

TEST_F(HUDActiveItemOverlayTest, FollowsThePlayerAndShowsTheBoxesOfHisArmour) {
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->GetPage(), nullptr);
    // The strip shows from its attach on.
    EXPECT_TRUE(items->IsWidgetVisible());
    // The cast from the counter needs the slot names to run from 0 without gaps up to kSlotCount.
    // The null check is an ASSERT because the line after it uses the slot.
    for (int32_t slot = 0; slot < Overlay::kSlotCount; ++slot) {
        ASSERT_NE(items->GetSlot(static_cast<Overlay::SlotName>(slot)), nullptr);
        EXPECT_NE(items->GetSlot(static_cast<Overlay::SlotName>(slot))->GetPage(), nullptr) << slot;
    }
    EXPECT_TRUE(items->HasFlag(HUDWindow::kWholeScreenBounds));
    EXPECT_TRUE(items->HasFlag(HUDWindow::kActivateOnHover));
    EXPECT_FALSE(items->HasFlag(HUDWindow::kHideOnCancelKey));

    Avatar* player = MakePlayer(10);
    player->SetExosuit(1, 0);
    // Checked before Refresh is called, so the strip has to learn of the new avatar from the
    // change of player itself. Refresh then works out the mode and the boxes from the armour.
    EXPECT_EQ(items->GetAvatar(), player);
    EXPECT_EQ(hud->GetPlayerObject(), player);
    items->Refresh();
    EXPECT_EQ(items->GetMode(), 1);
    EXPECT_TRUE(items->HasState(Overlay::SlotsShown));
    EXPECT_TRUE(Shown("InventoryPage"));
    EXPECT_TRUE(Shown("Control"));
    EXPECT_FALSE(Shown("Vehicle"));

    // Medium armour on a 1024-wide screen: four holsters and the knife, laid
    // out in the box order whatever order they were refreshed in.
    const char* order[] = {"Slot1", "Slot2", "Slot3", "Slot4", "SlotKnife"};
    // Starts below zero so that a first box standing at x = 0 still passes the strict comparison.
    // Each box must then lie to the right of the one before it, which also rules out two boxes on
    // one spot.
    int32_t x = -1;
    for (const char* name : order) {
        const std::string path = std::string("InventoryPage.") + name;
        ASSERT_TRUE(Shown(path.c_str())) << name;
        EXPECT_GT(Find(path.c_str())->GetLocation().x, x) << name;
        x = Find(path.c_str())->GetLocation().x;
    }
    EXPECT_FALSE(Shown("InventoryPage.SlotVehicle"));

    // Narrower, the knife box goes; wider again it comes back.
    Resize(800, 600);
    // At 800 wide only the knife box gives way; Slot4, its left neighbour, stays. Both checks are
    // needed to show that the boxes are dropped from the end of the row and not hidden together.
    EXPECT_FALSE(Shown("InventoryPage.SlotKnife"));
    EXPECT_TRUE(Shown("InventoryPage.Slot4"));
    Resize(1024, 768);
    EXPECT_TRUE(Shown("InventoryPage.SlotKnife"));

    // Heavy armour: one box and mode 2; the player leaving the game
    // (another player object) is followed too.
    player->SetExosuit(2, 0);
    // The armour was changed on the avatar alone, so the mode is worked out again here before it
    // is checked.
    items->UpdateDisplayMode();
    EXPECT_EQ(items->GetMode(), 2);
    EXPECT_TRUE(Shown("InventoryPage.Slot1"));
    EXPECT_FALSE(Shown("InventoryPage.Slot2"));
    // Clearing the player must reach the strip without a refresh, otherwise it would go on holding
    // an avatar that is no longer the player.
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_EQ(items->GetAvatar(), nullptr);
}

// Each case seats a fresh player and compares the mode with what is visible: the boxes, the
// vehicle page and the icon switch. No case here expects boxes; the seat that has them, a frame's
// driver, is covered by the frame pilot test.
TEST_F(HUDActiveItemOverlayTest, TheSeatDecidesTheMode) {
    struct Case {
        const char* vehicle;
        const char* seat;
        int32_t mode;
        bool slots;
    };
    const Case cases[] = {
        {"buggy", "driver", 3, false},
        // A passenger seat without weapon mounts: no boxes at all.
        {"buggy", "passenger", 5, false},
        // The drop pod's driver only rides it.
        {"droppod", "driver", 5, false},
        {"orbital_shuttle", "driver", 0, false},
        {"orbital_shuttle", "passenger", 0, false},
    };
    // Each case uses two numbers, one for the avatar and one for the vehicle, so the five cases
    // run from 100 to 109 and no two objects share one.
    uint16_t guid = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vehicle) + " " + c.seat);
        Avatar* player = MakePlayer(guid++);
        Vehicle* vehicle = MakeVehicle(c.vehicle, guid++);
        Seat(vehicle, player, c.seat);
        items->UpdateDisplayMode();
        EXPECT_EQ(items->GetMode(), c.mode);
        EXPECT_EQ(items->HasState(Overlay::SlotsShown), c.slots);
        EXPECT_EQ(Shown("InventoryPage"), c.slots);
        // The vehicle page belongs to mode 3 alone, while the icon switch shows from mode 3 up. In
        // mode 5, as for the buggy's passenger, the switch is therefore visible and the vehicle
        // page isn't.
        EXPECT_EQ(Shown("Vehicle"), c.mode == 3);
        EXPECT_EQ(Shown("Main.ToggleVehicleIcon"), c.mode >= 3);
        // Takes the avatar out again so that the next case doesn't start while an earlier avatar
        // still sits in a vehicle.
        vehicle->RemoveChild(player);
    }
}

// Death freezes the question of boxes: a dead avatar keeps them if they were shown and doesn't
// regain them if they weren't. The two halves differ only in what was shown at the moment of
// death.
TEST_F(HUDActiveItemOverlayTest, ADeadAvatarKeepsTheBoxesItHad) {
    Avatar* player = MakePlayer(10);
    items->UpdateDisplayMode();
    ASSERT_EQ(items->GetMode(), 1);
    player->SetHealth(0.0f);
    items->UpdateDisplayMode();
    EXPECT_EQ(items->GetMode(), 1);
    EXPECT_TRUE(items->HasState(Overlay::SlotsShown));

    // Seated (the boxes go), then dead: nothing comes back.
    player->SetHealth(100.0f);
    Vehicle* vehicle = MakeVehicle("buggy", 20);
    // The passenger seat carries no weapons, so it is a simple way to get SlotsShown cleared while
    // the avatar is still alive.
    Seat(vehicle, player, "passenger");
    items->UpdateDisplayMode();
    ASSERT_FALSE(items->HasState(Overlay::SlotsShown));
    player->SetHealth(0.0f);
    // Unseated after death, the avatar stands on foot again, where a living one would get mode 1
    // and its boxes, as at the top of this test. Being dead it gets mode 0. The parent check below
    // makes sure the result isn't due to the seat.
    vehicle->RemoveChild(player);
    ASSERT_EQ(player->GetParent(), nullptr);
    items->UpdateDisplayMode();
    EXPECT_EQ(items->GetMode(), 0);
    EXPECT_FALSE(Shown("InventoryPage"));
}

TEST_F(HUDActiveItemOverlayTest, PagesSpreadOverTheWidthAndTheStripSitsBesideTheSquadList) {
    (void)MakePlayer(10);
    items->UpdateDisplayMode();
    // Five counted pages: the status window, the shortcut bar, the boxes,
    // the controls and the shield page.
    Find("VehicleShield")->SetVisible(true);
    // The 700 is the width the pages need and the 800 the width they may use. Five pages leave
    // four gaps, so the spare 100 gives 25 to each. The calls below use the same width of 800
    // whatever size the root has.
    const int32_t end = items->PositionPages(1, 700, 800);
    const UIWidget* shield = Find("VehicleShield");
    const UIWidget* boxes = Find("InventoryPage");
    EXPECT_EQ(shield->GetLocation().y, 5);
    // The status window's page stands at (12, 5); the gap is (800 - 700) / 4.
    EXPECT_EQ(shield->GetLocation().x, 200 + 25 + 12);
    const auto* shortcuts = hud->GetWindow(HUDRole::kShortcutPage)->GetWidget();
    // From left to right come the status window, the shield page, the shortcut bar, the boxes and
    // the controls, each one gap after the end of its neighbour. The returned value is the right
    // edge of the last page, the controls.
    EXPECT_EQ(shortcuts->GetLocation().x, shield->GetLocation().x + shield->GetWidth() + 25);
    EXPECT_EQ(boxes->GetLocation().x, shortcuts->GetLocation().x + shortcuts->GetWidth() + 25);
    EXPECT_EQ(end, boxes->GetLocation().x + boxes->GetWidth() + 25 + Find("Control")->GetWidth());
    // A strip wider than the screen moves nothing.
    EXPECT_EQ(items->PositionPages(1, 900, 800), 900);
    // With 900 needed and 800 to spare there is no positive gap to share out, so the needed width
    // comes back unchanged and the shield page keeps its x of 237 from the first call.
    EXPECT_EQ(shield->GetLocation().x, 200 + 25 + 12);

    auto* squads = hud->GetWindowAs<SquadList>(HUDRole::kSquadList);
    ASSERT_NE(squads, nullptr);
    // The list is made visible before the strip is placed, since the expected positions count its
    // height.
    squads->GetWidget()->SetVisible(true);
    const int32_t s = squads->GetWidgetHeight();
    const int32_t h = items->GetWidgetHeight();
    struct Case {
        bool barTop;
        bool squadsTop;
        int32_t y;
    };
    // The strip gives way to the squad list only when both hold the same edge: it then moves
    // inward by the list's height s, to s at the top or 768 - h - s at the bottom. On opposite
    // edges it sits flush, at 0 or at 768 - h.
    const Case cases[] = {
        {true, true, s}, {true, false, 0}, {false, true, 768 - h}, {false, false, 768 - h - s}};
    for (const Case& c : cases) {
        squads->SetDockedTop(c.squadsTop);
        // Dragged to the wanted half, the strip snaps to that edge.
        items->GetPage()->SetLocation(UIPoint(0, c.barTop ? 10 : 700));
        // The end of a move does all the work checked below: it picks the edge from where the
        // strip was dropped, places it beside the squad list and writes the choice to the layout
        // file. A y of 10 lies in the upper half of 768, a y of 700 in the lower.
        items->OnMoveEnd();
        EXPECT_EQ(items->IsDockedTop(), c.barTop);
        EXPECT_EQ(items->GetPage()->GetLocation().y, c.y) << c.barTop << c.squadsTop;
        // The default is the opposite of the expected value, so a key that was not written fails
        // the check instead of passing by luck. The read of "vehicleicon" in the next test works
        // the same way.
        EXPECT_EQ(Layout().ReadBool("ActiveItems", "bartop", !c.barTop), c.barTop);
    }
}

TEST_F(HUDActiveItemOverlayTest, TheIconSwitchIsKeptAndTheMailAlertBlinks) {
    auto* toggle = dynamic_cast<UICheckbox*>(Find("Main.ToggleVehicleIcon"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsChecked());
    toggle->SetChecked(false);
    // The box's state is set first and the handler is then called by hand, because the handler
    // takes the new setting from the checkbox it is given.
    items->OnCheckboxPressed(toggle);
    EXPECT_FALSE(items->IsVehicleIconEnabled());
    EXPECT_FALSE(Layout().ReadBool("ActiveItems", "vehicleicon", true));
    // Switched off, a vehicle the player enters shows no icon window.
    Avatar* player = MakePlayer(10);
    Vehicle* vehicle = MakeVehicle("buggy", 11);
    Seat(vehicle, player, "driver");
    // One HUD frame is run so that the icon window has had its chance to appear for the driver;
    // only after that does its being hidden show that the switch is obeyed.
    hud->UpdateGameFrame(0.016f);
    auto* icon = hud->GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    EXPECT_FALSE(icon->IsWidgetVisible());
    items->UpdateDisplayMode();
    // The health bar moves into the strip.
    EXPECT_TRUE(Shown("Vehicle.StatusPage.Status"));

    ASSERT_FALSE(items->IsMailAlertShown());
    items->SetMailAlert(true);
    ASSERT_TRUE(items->IsMailAlertShown());
    auto* button = dynamic_cast<UIButton*>(Find("MailAlert.Button"));
    ASSERT_NE(button, nullptr);
    const UIColor white(255, 255, 255, 255);
    const UIColor red(255, 0, 0, 255);
    // One blink period passes per turn, and the timed events must be updated after the clock moves
    // or no tick would run. Odd ticks paint the button white and even ones red, so the four turns
    // go white, red, white, red.
    for (int32_t tick = 1; tick <= 4; ++tick) {
        clock.Advance(Overlay::kBlinkMilliseconds);
        game->GetTimedEvents()->Update(clock.Now());
        EXPECT_EQ(items->GetBlinkCount(), tick);
        EXPECT_EQ(button->GetColor(), tick % 2 != 0 ? white : red) << tick;
    }
    // The button opens the mail pane, which ends the alert and the blinking.
    items->OnButtonPressed(button);
    EXPECT_TRUE(hud->GetWindow(HUDRole::kMailPane)->IsWidgetVisible());
    EXPECT_FALSE(items->IsMailAlertShown());
    // Three more periods pass and the count still reads 4. This shows that the timer has stopped,
    // not merely that the button is hidden, and that ending the alert doesn't set the count back
    // to zero.
    clock.Advance(Overlay::kBlinkMilliseconds * 3);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(items->GetBlinkCount(), 4);
    // Mail that arrives while the pane is open raises no alert; closed, it does.
    EXPECT_TRUE(hud->ShowMailReceived(u"Brenn", u"Hello", u"text"));
    // The mail call returns true here as well as below, so its result doesn't tell whether an
    // alert was raised; the strip has to be asked.
    EXPECT_FALSE(items->IsMailAlertShown());
    (void)hud->GetWindow(HUDRole::kMailPane)->SetVisible(false);
    EXPECT_TRUE(hud->ShowMailReceived(u"Brenn", u"Again", u"text"));
    EXPECT_TRUE(items->IsMailAlertShown());
}

// Two inputs feed the readout. The velocity's length gives the speed text, while the signed
// forward speed from the client object gives the per cent and the direction. Both are set for each
// case, since neither is derived from the other here.
TEST_F(HUDActiveItemOverlayTest, TheSpeedometerReadsTheDriversVehicle) {
    Avatar* player = MakePlayer(10);
    Vehicle* buggy = MakeVehicle("buggy", 11);
    Vehicle* stalled = MakeVehicle("stalled", 12);
    struct Case {
        Vehicle* vehicle;
        // In metres a second. Times 3.6 and cut to a whole number it is the text: 10.5 gives 37.8
        // and reads 37, and 0.43 gives 1.548 and reads 1.
        float velocity;
        float forward;
        const char16_t* text;
        // The share of the top speed, cut toward zero and padded to three places before the sign:
        // 10.5 of 20 gives " 52%" and -2.3 of 20 gives "-11%". When a slow backward roll counts as
        // forward its minus goes too, so -0.43 reads "  2%".
        const char16_t* percent;
        bool reverse;
    };
    // The buggy's top speed is 72 km/h, 20 m/s (a hair over, as a float).
    const Case cases[] = {
        {buggy, 10.5f, 10.5f, u"37 KPH", u" 52%", false},
        {buggy, 2.3f, -2.3f, u"8 KPH", u"-11%", true},
        // Slower than half a metre a second backwards counts as forward.
        {buggy, 0.43f, -0.43f, u"1 KPH", u"  2%", false},
        // A vehicle without a top speed reads 0 per cent.
        {stalled, 5.5f, 5.5f, u"19 KPH", u"  0%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.velocity * 100));
        // The first three cases share the buggy, so the avatar changes seats only for the last
        // one. His parent can be cast to a vehicle without a check because Seat is the only thing
        // here that gives him one.
        if (player->GetParent() != c.vehicle) {
            if (player->GetParent() != nullptr) {
                static_cast<Vehicle*>(player->GetParent())->RemoveChild(player);
            }
            Seat(c.vehicle, player, "driver");
            items->UpdateDisplayMode();
            ASSERT_EQ(items->GetMode(), 3);
        }
        c.vehicle->SetVelocity(Vector3d(0.0f, c.velocity, 0.0f));
        VehicleReadout readout;
        readout.forwardSpeed = c.forward;
        // The entry is keyed by the vehicle and stands for its client object; it must be in place
        // before the frame below runs, as that is when it is read.
        clientObjects.readouts[c.vehicle] = readout;
        // The HUD's frame runs the readouts while the player sits in it.
        hud->UpdateGameFrame(0.016f);
        EXPECT_EQ(Text("Vehicle.Speedometer.Speed"), c.text);
        EXPECT_EQ(Find("Vehicle.Speedometer")->GetTooltip(), c.percent);
        EXPECT_EQ(Shown("Vehicle.Speedometer.ReverseIndicator"), c.reverse);
        EXPECT_EQ(Shown("Vehicle.Speedometer.ForwardIndicator"), !c.reverse);
    }
    // Without a client object the readout hides.
    clientObjects.readouts.clear();
    // Called directly, with the avatar still seated in the last vehicle, so the missing client
    // object is the only thing that has changed since the speed was shown.
    items->UpdateSpeedometer();
    EXPECT_FALSE(Shown("Vehicle.Speedometer.Speed"));
}

// The meter shows how hidden the soldier is, the reverse of how opaque he is drawn: 1 - opacity /
// 255. An opacity of 51 gives 0.8, 0 gives a full bar and 255 an empty one, which stays visible.
TEST_F(HUDActiveItemOverlayTest, TheStealthMeterFollowsTheCloaksFade) {
    // How opaque the client draws the soldier, as its cloak fades.
    struct FadingClients : gametest::RecordingClientObjects {
        int32_t GetOpacity(GameObject&) override { return opacity; }
        int32_t opacity = 255;
    } fading;
    // Put in place before the player is made, so that from the start the strip gets its opacity
    // from this object.
    game->SetClientObjects(&fading);
    Avatar* player = MakePlayer(10);
    auto* meter = dynamic_cast<UIProgressbar*>(Find("StealthPage.Progress"));
    ASSERT_NE(meter, nullptr);
    // One message serves all the steps. It carries only the kind of change and the avatar, so the
    // strip has to ask the client objects for the opacity each time the notice arrives.
    GameObjectMessage fade(GameObject_CloakFadeChanged, player);
    const struct {
        int32_t opacity;
        float progress;
    } steps[] = {{51, 0.8f}, {0, 1.0f}, {255, 0.0f}};
    for (const auto& step : steps) {
        fading.opacity = step.opacity;
        hud->NotifyObjectChanged(&fade);
        EXPECT_NEAR(meter->GetProgress(), step.progress, 1e-6f) << step.opacity;
        EXPECT_TRUE(meter->IsVisible());
    }
    // The replacement is a local of this test, so the fixture's own client objects go back in
    // before it is destroyed; the game would otherwise keep a pointer to a dead object.
    game->SetClientObjects(&clientObjects);
}

// Runs from the pilot's boxes through the shield page and the damage displays to the gunner's
// details. The later parts rely on the frame, the weapons and the seated pilot set up at the
// start.
TEST_F(HUDActiveItemOverlayTest, AFramePilotSeesBothArmsLitWhileEnabledAndTheFramesDamage) {
    Avatar* player = MakePlayer(10);
    auto* frame = dynamic_cast<FrameVehicle*>(MakeVehicle("walker_ar", 11));
    ASSERT_NE(frame, nullptr);
    Weapon* arms[3] = {};
    const char* mounts[3] = {"left", "right", "gun"};
    for (int32_t i = 0; i < 3; ++i) {
        arms[i] = dynamic_cast<Weapon*>(objects.Create("cannon", static_cast<uint16_t>(20 + i)));
        ASSERT_NE(arms[i], nullptr);
        // The weapon point's name from the record is turned into a slot index. The arm number
        // follows the order of the points, so left, right and gun must come back as arms 0, 1 and
        // 2, which the next line checks.
        frame->AddChild(arms[i], frame->GetSlotIndexByName(InternName(mounts[i])));
        ASSERT_EQ(frame->GetArmWeapon(i), arms[i]) << i;
    }
    // The arms are given different states before the refresh, so the two highlights can be told
    // apart: the box of the enabled arm is lit and the other is not.
    arms[0]->AssignState(Weapon::kStateEnabled, true);
    arms[1]->AssignState(Weapon::kStateEnabled, false);
    Seat(frame, player, "driver");
    items->Refresh();
    EXPECT_TRUE(items->IsPilotingFrame());
    EXPECT_EQ(items->GetMode(), 3);
    // A frame's driver has mode 3 like the buggy's, but he also keeps his boxes, because his seat
    // controls weapon points. They are the two frame boxes, and the single vehicle box stays
    // hidden.
    EXPECT_TRUE(items->HasState(Overlay::SlotsShown));
    EXPECT_TRUE(Shown("InventoryPage.SlotBFM1"));
    EXPECT_TRUE(Shown("InventoryPage.SlotBFM2"));
    EXPECT_FALSE(Shown("InventoryPage.SlotVehicle"));
    EXPECT_TRUE(Shown("InventoryPage.SlotBFM1.Highlight"));
    EXPECT_FALSE(Shown("InventoryPage.SlotBFM2.Highlight"));
    EXPECT_EQ(items->FindSlotForWeapon(arms[1]), items->GetSlot(Overlay::kSlotBFM2));
    EXPECT_EQ(items->FindSlotForWeapon(arms[0]), items->GetSlot(Overlay::kSlotBFM1));

    // The frame's shield page and its colour follow the shield switch.
    EXPECT_TRUE(items->HasState(Overlay::ShieldShown));
    EXPECT_TRUE(Shown("VehicleShield"));
    UIColor colour;
    const auto* bar = Find("VehicleShield.Status");
    frame->SetFlag7(false);
    // The switch alone must recolour the bar, as no refresh is called. Reading the property is an
    // ASSERT because a failed read could leave an older colour in the variable, and the comparison
    // would then test that.
    ASSERT_TRUE(bar->GetPropertyColor("BarBackgroundColor", colour));
    EXPECT_EQ(colour, Overlay::ShieldOffColor);
    frame->SetFlag7(true);
    ASSERT_TRUE(bar->GetPropertyColor("BarBackgroundColor", colour));
    EXPECT_EQ(colour, Overlay::ShieldOnColor);

    // A sensor hit reaches the icon's light and the damage list through
    // the HUD; the repair takes both back.
    auto* icon = hud->GetWindowAs<HUDVehicleIcon>(HUDRole::kVehicleIcons);
    ASSERT_NE(icon->GetIconPage(), nullptr);
    const auto* sensors = static_cast<UIWidget*>(icon->GetIconPage()->GetObjectFromPath("Sensors"));
    ASSERT_NE(sensors, nullptr);
    auto* status = hud->GetWindowAs<HUDVehicleStatus>(HUDRole::kDetailedDamageDisplay);
    // Damage to component 17 must turn the Sensors light yellow and add one entry to the damage
    // list. Clearing the same component turns the light green and empties the list, so the two
    // displays stay in step.
    frame->SetComponentDamage(17, 2, 0.5f, false);
    EXPECT_EQ(sensors->GetColor(), UIColor(255, 255, 0, 255));
    ASSERT_EQ(status->GetDamageSource()->GetChildCount(), 1);
    frame->ClearComponentDamage(17);
    EXPECT_EQ(sensors->GetColor(), UIColor(0, 255, 0, 255));
    EXPECT_EQ(status->GetDamageSource()->GetChildCount(), 0);

    // The gunner weapon's details name its gunner and its rounds.
    Avatar* gunner = MakeActiveAvatar(30);
    gunner->SetName(u"Brenn");
    // The name is found through the weapon's controller. The gunner isn't seated in the frame, and
    // the update calls below are given the pilot, from whom the gunner's weapon is reached.
    arms[2]->SetController(gunner);
    status->SetDetailsVisible(true);
    status->UpdateGunnerName(player);
    status->UpdateAmmoCount(player);
    status->UpdateAmmoReserve(player);
    EXPECT_EQ(static_cast<UIText*>(status->GetGunnerName())->GetLocalText(), u"Brenn");
    // The cannon's record sets no ammunition figures and no clip is added, so 1 and 0 are what
    // such a bare weapon reads.
    EXPECT_EQ(static_cast<UIText*>(status->GetGunnerAmmoCount())->GetLocalText(), u"1");
    EXPECT_EQ(static_cast<UIText*>(status->GetGunnerAmmoReserve())->GetLocalText(), u"0");
    // With no avatar the name must be emptied, or the last gunner's would stay on display.
    status->UpdateGunnerName(nullptr);
    EXPECT_EQ(static_cast<UIText*>(status->GetGunnerName())->GetLocalText(), u"");
}

// These helpers are static and work from their arguments alone, so no player or vehicle is needed.
TEST_F(HUDActiveItemOverlayTest, ReadoutFormulas) {
    struct Marker {
        float altitude;
        float range;
        int32_t y;
    };
    // An altimeter 100 high with a marker of 10.
    for (const Marker& m : {Marker{250.0f, 500.0f, 40}, Marker{600.0f, 500.0f, 0},
                            Marker{250.0f, 0.0f, 85}, Marker{-50.0f, 500.0f, 90}}) {
        // The marker has 100 - 10 = 90 to travel, and the results fit 90 * (1 - altitude / range)
        // less half the marker, held between 0 and 90. At 250 of 500 that is 45 - 5 = 40; 600 is
        // held at 0 and -50 at 90. A range of zero counts as no height and gives 90 - 5 = 85, with
        // no division.
        EXPECT_EQ(Overlay::AltimeterMarkerY(100, 10, m.altitude, m.range), m.y) << m.altitude;
    }
    struct Sound {
        uint32_t severity;
        const char* property;
    };
    // The table covers the ends of the bands: 1 to 3 are minor, 4 has its own sound, 5 and 6 are
    // major and 7 is destroyed. Below and above them there is no sound property.
    for (const Sound& s :
         {Sound{0, nullptr}, Sound{1, "component_damage_minor_sound"},
          Sound{3, "component_damage_minor_sound"}, Sound{4, "component_damage_sound"},
          Sound{5, "component_damage_major_sound"}, Sound{6, "component_damage_major_sound"},
          Sound{7, "component_destroyed_sound"}, Sound{8, nullptr}}) {
        const char* property = Overlay::DamageSoundProperty(s.severity);
        // A null pointer is turned into "none" before the comparison, since a std::string can't be
        // built from null. Comparing strings also avoids comparing the addresses of two literals.
        EXPECT_EQ(property == nullptr ? std::string("none") : std::string(property),
                  s.property == nullptr ? std::string("none") : std::string(s.property))
            << s.severity;
    }
    // Both results fit a space of 67 by 17 with the shape kept and fractions cut off. For 40 by 10
    // the width decides: 67 / 40 = 1.675 gives 67 by 16.75, so 16. For 20 by 20 the height
    // decides: 17 / 20 = 0.85 gives 17 by 17.
    EXPECT_EQ(ActiveItemSlot::IconSize(UIPoint(40, 10)), UIPoint(67, 16));
    EXPECT_EQ(ActiveItemSlot::IconSize(UIPoint(20, 20)), UIPoint(17, 17));
    // The hand suffix is dropped whatever its case, but only together with its underscore, so an
    // item called just "left" keeps its whole name.
    EXPECT_EQ(ActiveItemSlot::BaseItemName("Pistol_RIGHT"), "Pistol");
    EXPECT_EQ(ActiveItemSlot::BaseItemName("rifle_left"), "rifle");
    EXPECT_EQ(ActiveItemSlot::BaseItemName("left"), "left");
}

}  // namespace

namespace {

// The holster boxes of a soldier on foot: a weapon of six modes lights four
// lamps, the current one in its own colour; a knife has no count and a full
// bar; a wrecked weapon shows its "Destroyed" picture and a grey bar; a
// grenade's reserve counts the grenades of its class from the backpack on,
// not those in the other holsters.
TEST_F(HUDActiveItemOverlayTest, HolsterBoxesShowLampsCountsWreckAndGrenadeReserve) {
    objects.AddRecords({{"sixgun",
                         {{"type", "weapon"},
                          {"firemode0_ammo_max", "10"},
                          {"firemode1_ammo_max", "10"},
                          {"firemode2_ammo_max", "10"},
                          {"firemode3_ammo_max", "10"},
                          {"firemode4_ammo_max", "10"},
                          {"firemode5_ammo_max", "10"}}},
                        {"blade", {{"type", "weapon"}, {"melee", "true"}}},
                        {"grenade", {{"type", "hand_grenade"}}}});
    Avatar* player = MakePlayer(10);
    auto* gun = dynamic_cast<Weapon*>(objects.Create("sixgun", 20));
    GameObject* blade = objects.Create("blade", 21);
    ASSERT_TRUE(gun != nullptr && blade != nullptr);
    ASSERT_EQ(gun->GetFireModeCount(), 6u);
    // Mode 1 is chosen instead of the first mode, so a box that simply coloured lamp 0 as the
    // current one would fail.
    gun->SetFireMode(1);
    // Avatar slots count from 0 while the boxes are named from 1: slot 0 feeds Slot1 and slot 4
    // feeds the knife box.
    player->AddChild(gun, 0);
    player->AddChild(blade, 4);
    ActiveItemSlot* first = items->GetSlot(Overlay::kSlot1);
    ActiveItemSlot* knife = items->GetSlot(Overlay::kSlotKnife);
    ASSERT_TRUE(first != nullptr && knife != nullptr);
    first->Update(player);
    for (int32_t lamp = 0; lamp < ActiveItemSlot::kLamps; ++lamp) {
        ASSERT_NE(first->GetLamp(lamp), nullptr) << lamp;
        EXPECT_TRUE(first->GetLamp(lamp)->IsVisible()) << lamp;
        const UIColor want =
            lamp == 1 ? ActiveItemSlot::CurrentFireModeColor : ActiveItemSlot::OtherFireModeColor;
        const UIColor got = first->GetLamp(lamp)->GetColor();
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << lamp;
    }
    EXPECT_FALSE(first->GetDestroyed()->IsVisible());
    knife->Update(player);
    EXPECT_FALSE(knife->GetAmmoCount()->IsVisible());
    EXPECT_FALSE(knife->GetReserveAmmo()->IsVisible());
    EXPECT_FLOAT_EQ(knife->GetAmmoProgress()->GetProgress(), 1.0f);
    // Component 28 wrecks the weapon.
    gun->SetComponentDamage(28, 1, 1.0f, false);
    // The box is updated by hand because damage to a weapon carried on foot doesn't refresh it.
    // The mark was checked as hidden before, so it is this update that shows it.
    first->Update(player);
    EXPECT_TRUE(first->GetDestroyed()->IsVisible());
    // Grenades: the one in hand, one in another holster, two stacks packed.
    GameObject* held = objects.Create("grenade", 30);
    GameObject* holstered = objects.Create("grenade", 31);
    auto* packedA = dynamic_cast<InventoryObject*>(objects.Create("grenade", 32));
    auto* packedB = dynamic_cast<InventoryObject*>(objects.Create("grenade", 33));
    ASSERT_TRUE(held != nullptr && holstered != nullptr && packedA != nullptr &&
                packedB != nullptr);
    // The stacks get different sizes so the sum tells what was counted: 2 + 3 = 5. Counting the
    // grenades in slots 1 and 2 as well, or counting stacks instead of their contents, would give
    // another number.
    packedA->SetQuantity(2);
    packedB->SetQuantity(3);
    player->AddChild(held, 1);
    player->AddChild(holstered, 2);
    player->AddChild(packedA, 6);
    player->AddChild(packedB, 9);
    ActiveItemSlot* second = items->GetSlot(Overlay::kSlot2);
    ASSERT_NE(second, nullptr);
    second->Update(player);
    EXPECT_EQ(second->GetReserveAmmo()->GetLocalText(), u"5");
}

// A fire mode may hide the magazine count or the reserve; a mode the
// soldier lacks the certification for takes no lamp.
TEST_F(HUDActiveItemOverlayTest, FireModesHideTheirCountsAndUncertifiedOnesTakeNoLamp) {
    // The client's weapon records, with their client fire modes, as the game makes them.
    ASSERT_NE(PropertiesManager::Instance(), nullptr);
    // The record class is switched before the records are added, so that "hidegun" is made as a
    // client record and its clientfiremode settings are there for the box to read.
    PropertiesManager::Instance()->UseRecordClass<WeaponProperties, ClientWeaponProperties>();
    objects.AddRecords({{"hidegun",
                         {{"type", "weapon"},
                          {"firemode0_ammo_max", "10"},
                          {"firemode1_ammo_max", "10"},
                          {"firemode2_ammo_max", "10"},
                          {"firemode1_requirement_certification0", "anti_vehicular"},
                          {"clientfiremode0_hide_reserve_ammo", "true"},
                          {"clientfiremode2_hide_ammo", "true"}}}});
    Avatar* player = MakePlayer(10);
    auto* gun = dynamic_cast<Weapon*>(objects.Create("hidegun", 20));
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->GetFireModeCount(), 3u);
    player->AddChild(gun, 0);
    ActiveItemSlot* box = items->GetSlot(Overlay::kSlot1);
    ASSERT_NE(box, nullptr);
    struct Case {
        uint32_t mode;
        bool countShown;
        bool reserveShown;
        float progress;
    };
    // Mode 0 hides only the reserve, whereas mode 2, which hides its ammunition, shows neither
    // number. The bar is expected full in both. Mode 1 isn't selected, as the avatar lacks its
    // certification.
    const Case cases[] = {{0, true, false, 1.0f}, {2, false, false, 1.0f}};
    for (const Case& c : cases) {
        gun->SetFireMode(c.mode);
        box->Update(player);
        EXPECT_EQ(box->GetAmmoCount()->IsVisible(), c.countShown) << c.mode;
        EXPECT_EQ(box->GetReserveAmmo()->IsVisible(), c.reserveShown) << c.mode;
        EXPECT_FLOAT_EQ(box->GetAmmoProgress()->GetProgress(), c.progress) << c.mode;
        // Modes 0 and 2 light the first two lamps; mode 1 needs what he lacks.
        const bool lit[ActiveItemSlot::kLamps] = {true, true, false, false};
        for (int32_t lamp = 0; lamp < ActiveItemSlot::kLamps; ++lamp) {
            ASSERT_NE(box->GetLamp(lamp), nullptr);
            EXPECT_EQ(box->GetLamp(lamp)->IsVisible(), lit[lamp]) << c.mode << " lamp " << lamp;
        }
        // Lamps are handed out in order to the usable modes, so a lamp's number isn't always its
        // mode's: with mode 1 skipped, mode 2 is on lamp 1.
        const UIColor current = box->GetLamp(c.mode == 0 ? 0 : 1)->GetColor();
        EXPECT_EQ(current.r, ActiveItemSlot::CurrentFireModeColor.r) << c.mode;
        EXPECT_EQ(current.g, ActiveItemSlot::CurrentFireModeColor.g) << c.mode;
    }
}

// A holstered ancient weapon recharges: a growing magazine refreshes its
// whole box (the magazine count alone follows every weapon through the
// weapon's ammunition notice). The wreck mark, which only a whole refresh
// reads, shows which boxes were refreshed.
TEST_F(HUDActiveItemOverlayTest, AHolsteredAncientWeaponsBoxFollowsItsRecharge) {
    objects.AddRecords(
        {{"clip", {{"type", "ammunition"}}},
         {"relic", {{"type", "weapon"}, {"ancient_weapon", "true"}, {"firemode0_ammo_max", "10"}}},
         {"rifle", {{"type", "weapon"}, {"firemode0_ammo_max", "10"}}}});
    struct Case {
        const char* weapon;
        bool held;
        int32_t newQuantity;
        const char16_t* count;
        bool refreshed;
    };
    // Each clip starts at 4, so 7 is growth and 2 is a loss. The whole box is refreshed only in
    // the first case; each other case changes one condition of it: the direction, being in hand,
    // or the kind of weapon. The count must be right in all four.
    const Case cases[] = {
        {"relic", false, 7, u"7", true},
        {"relic", false, 2, u"2", false},
        {"relic", true, 7, u"7", false},
        {"rifle", false, 7, u"7", false},
    };
    uint16_t guid = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weapon) + (c.held ? " held " : " holstered ") +
                     std::to_string(c.newQuantity));
        Avatar* player = MakePlayer(guid++);
        auto* gun = dynamic_cast<Weapon*>(objects.Create(c.weapon, guid++));
        auto* clip = dynamic_cast<InventoryObject*>(objects.Create("clip", guid++));
        ASSERT_TRUE(gun != nullptr && clip != nullptr);
        // The starting quantity is set before the clip is loaded and the weapon is given to the
        // avatar, so the change tested further down is the only one made after the box has been
        // updated.
        clip->SetQuantity(4);
        gun->AddChild(clip, 0);
        // Holster 2 is the box "Slot2".
        player->AddChild(gun, 2);
        if (c.held) {
            player->SetHeldObject(gun);
        }
        ActiveItemSlot* box = items->GetSlot(Overlay::kSlot2);
        ASSERT_NE(box, nullptr);
        // The cases share one box, so this update puts it on the present, still whole weapon and
        // clears a wreck mark left by the case before.
        box->Update(player);
        // Wrecked on foot: no notice refreshes the box by itself.
        gun->SetComponentDamage(28, 1, 1.0f, false);
        ASSERT_FALSE(box->GetDestroyed()->IsVisible());
        // This is the one event under test. The weapon is already wrecked but the box hasn't read
        // that yet, so if the mark appears now, the change of quantity caused a whole refresh.
        clip->SetQuantity(c.newQuantity);
        EXPECT_EQ(box->GetAmmoCount()->GetLocalText(), c.count);
        EXPECT_EQ(box->GetDestroyed()->IsVisible(), c.refreshed);
    }
}

// Two steps work together: the display mode decides whether the bar is shown, from the vehicle's
// record, and the HUD's frame fills it from the vehicle's charge. A charge of 50 with a maximum of
// 200 gives 0.25.
TEST_F(HUDActiveItemOverlayTest, TheVehicleCapacitorBarFollowsTheDriversVehicle) {
    objects.AddRecords({{"apc",
                         {{"type", "vehicle"},
                          {"vehicle_capacitor_max", "200"},
                          {"mountpoint1_name", "driver"},
                          {"mountpoint1_isdriver", "true"}}}});
    Avatar* player = MakePlayer(10);
    Vehicle* apc = MakeVehicle("apc", 11);
    Vehicle* buggy = MakeVehicle("buggy", 12);
    apc->SetAuxValue(50.0f);
    Seat(apc, player, "driver");
    items->UpdateDisplayMode();
    EXPECT_TRUE(items->HasState(Overlay::CapacitorShown));
    EXPECT_TRUE(Shown("Vehicle.StatusPage.VehicleCapacitorBar"));
    hud->UpdateGameFrame(0.016f);
    const auto* bar =
        dynamic_cast<const UIProgressbar*>(Find("Vehicle.StatusPage.VehicleCapacitorBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f);
    // A vehicle without a capacitor hides the bar.
    apc->RemoveChild(player);
    // The buggy's record names no capacitor maximum. Moving the same avatar over checks that the
    // bar shown for the first vehicle is taken away again, not just that it starts out hidden.
    Seat(buggy, player, "driver");
    items->UpdateDisplayMode();
    EXPECT_FALSE(items->HasState(Overlay::CapacitorShown));
    EXPECT_FALSE(Shown("Vehicle.StatusPage.VehicleCapacitorBar"));
    buggy->RemoveChild(player);
}

}  // namespace
