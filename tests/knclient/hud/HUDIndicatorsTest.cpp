// The HUD's status lights and damage arcs on the sample markup: the lights
// follow the player's avatar, its crouch, its seat, its detected state and
// the server's air-radar actions; the arcs follow the hits the game session
// reports, with their merging, colours, sizes, fading and re-use.
#include <cmath>

#include <gtest/gtest.h>

#include "core/GameClock.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knclient/hud/status/HUDIcon.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/support/HUDVehicleSeats.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIImage.h"

namespace hudtest {
namespace {

// Drives five HUD lights and the damage arcs through the calls the game itself would make, then
// reads the resulting widget state. The fixture registers object records first, because the tests
// create avatars and vehicles by record name. The two halves run on different time: lights fade by
// effector steps, which Tick makes directly, while arcs age by the game clock and change only when
// UpdateGameFrame runs after the clock has moved. HUDDamageTest derives from this fixture, so its
// player and arc list are set up on top of the same records.
class HUDIndicatorsTest : public HUDFixture {
protected:
    // The HUD's slots of the five lights.
    enum Slot : size_t { kRadar = 0, kMosquito = 1, kCrouch = 2, kBombNo = 3, kBombOk = 4 };

    // The record names matter as much as their contents, since the crouch light picks its picture
    // from the frame's type name. The three frames share one record body. The buggy has the same
    // driver mount but is a plain vehicle, so it serves as the counter-example that can be boarded
    // and yet must not be watched.
    HUDIndicatorsTest() {
        objects.Initialize();
        const objtest::TestObjectDatabase::Keys frame = {{"type", "framevehicle"},
                                                         {"maxhealth", "100"},
                                                         {"mountpoint1_name", "driver"},
                                                         {"mountpoint1_isdriver", "true"}};
        objects.AddRecords({gametest::AvatarRecord(),
                            {"aphelion_flight", frame},
                            {"colossus_heavy", frame},
                            {"walker_ar", frame},
                            {"buggy",
                             {{"type", "vehicle"},
                              {"mountpoint1_name", "driver"},
                              {"mountpoint1_isdriver", "true"}}}});
        game->GetTimedEvents()->Update(clock.Now());
    }
    HUDIcon* Icon(Slot slot) const { return hud->GetIcon(slot); }
    // The downcast relies on the kCrouch slot holding a HUDIconCrouch; the slot order in the enum
    // must match the HUD's own.
    HUDIconCrouch* Crouch() const { return static_cast<HUDIconCrouch*>(Icon(kCrouch)); }
    Vehicle* MakeVehicle(const char* type, uint16_t guid) {
        return hudtest::MakeActiveVehicle(objects, type, guid);
    }
    // Boards through the mount point called "driver", so any vehicle record used here needs a
    // mount point of that name.
    void Seat(Vehicle* vehicle, Avatar* avatar) { hudtest::SeatAvatar(vehicle, avatar, "driver"); }
    // UI ticks of the effectors (sixty a second).
    static void Tick(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            UIManager::GetInstance()->StepEffectors();
        }
    }
    static float Opacity(const HUDIcon* icon) { return icon->GetIndicator()->GetOpacity(); }
    // Which images of the icon are visible, as a string of 0 and 1.
    static std::string Visible(const HUDIcon* icon) {
        std::string out;
        for (size_t i = 0; i < icon->GetIconCount(); ++i) {
            out += icon->GetIcon(i) != nullptr && icon->GetIcon(i)->IsVisible() ? '1' : '0';
        }
        return out;
    }
};

TEST_F(HUDIndicatorsTest, TheLightsFindTheirPagesAndImagesAndFadeInOneSecond) {
    const struct {
        Slot slot;
        const char16_t* page;
        size_t images;
    } rows[] = {{kRadar, u"RadarIndicator", 1},
                {kMosquito, u"MosquitoIndicator", 1},
                {kCrouch, u"CrouchIndicator", 4},
                {kBombNo, u"BombNOIndicator", 1},
                {kBombOk, u"BombOKIndicator", 1}};
    for (const auto& row : rows) {
        HUDIcon* icon = Icon(row.slot);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetIndicatorName(), row.page);
        ASSERT_NE(icon->GetIndicator(), nullptr) << row.slot;
        ASSERT_EQ(icon->GetIconCount(), row.images);
        for (size_t i = 0; i < row.images; ++i) {
            ASSERT_NE(icon->GetIcon(i), nullptr) << row.slot << " " << i;
            EXPECT_EQ(icon->GetIcon(i)->GetColor().a, 255);
        }
        EXPECT_FALSE(icon->GetIndicator()->IsVisible());
    }
    HUDIcon* radar = Icon(kRadar);
    radar->Show();
    EXPECT_TRUE(radar->IsShown());
    EXPECT_FLOAT_EQ(Opacity(radar), 1.0f);
    radar->FadeOut();
    EXPECT_TRUE(radar->IsFading());
    EXPECT_FLOAT_EQ(radar->GetFadeLevel(), 0.5f);
    // Half of the sixty steps of a one-second fade, hence an opacity near 0.5; the tolerance
    // allows for a step of difference at the start.
    Tick(30);
    EXPECT_NEAR(Opacity(radar), 0.5f, 0.02f);
    EXPECT_TRUE(radar->GetIndicator()->IsVisible());
    // 61 steps in all, one more than the fade needs, so the check for exactly zero does not depend
    // on which step is the last.
    Tick(31);
    EXPECT_FLOAT_EQ(Opacity(radar), 0.0f);
    // Show ends a fade at full strength; SetShown(false) hides at once.
    radar->FadeOut();
    Tick(10);
    // The fade is cut off after 10 of its steps. The 10 steps that follow would lower the opacity
    // again if the effector were still running, so a steady 1.0 shows that it was stopped and not
    // merely reset.
    radar->SetShown(true);
    Tick(10);
    EXPECT_FLOAT_EQ(Opacity(radar), 1.0f);
    EXPECT_FALSE(radar->IsFading());
    radar->SetShown(false);
    EXPECT_FALSE(radar->GetIndicator()->IsVisible());
    EXPECT_FALSE(radar->IsFading());
}

TEST_F(HUDIndicatorsTest, WithoutItsPageALightDoesNothing) {
    // This icon stands apart from the HUD's own five, so it has no indicator widget at all: both
    // attach calls fail, and Show, FadeOut and Hide must each cope with that.
    HUDIconRadar icon(hud->Context().uiManager);
    UIRef<UIPage> bare = MakeUIRef<UIPage>();
    EXPECT_FALSE(icon.AttachToPage(bare.Get()));
    EXPECT_FALSE(icon.AttachToPage(nullptr));
    icon.Show();
    icon.FadeOut();
    icon.Hide();
    EXPECT_FALSE(icon.IsFading());
    EXPECT_FALSE(icon.IsShown());
    // Nor does it hear the avatar.
    MakePlayer(7);
    EXPECT_EQ(icon.GetPlayer(), nullptr);
}

TEST_F(HUDIndicatorsTest, TheCrouchLightFollowsTheSoldierAndTheFramesPicture) {
    Avatar* avatar = MakePlayer(7);
    HUDIconCrouch* crouch = Crouch();
    ASSERT_EQ(crouch->GetPlayer(), avatar);
    // Gaining an avatar starts a fade even though no crouch was shown before.
    EXPECT_TRUE(crouch->IsFading());
    avatar->RaiseActionFlag();
    EXPECT_TRUE(crouch->IsShown());
    EXPECT_EQ(Visible(crouch), "1000");
    avatar->ClearActionFlag();
    EXPECT_TRUE(crouch->IsFading());

    // In a frame whose type starts "aphelion" a crouch of the frame shows
    // its picture alone; getting out fades and selects the soldier's again.
    const struct {
        const char* type;
        const char* visible;
        int32_t image;
    } frames[] = {{"aphelion_flight", "0100", HUDIconCrouch::kAphelion},
                  {"colossus_heavy", "0010", HUDIconCrouch::kColossus},
                  {"walker_ar", "0001", HUDIconCrouch::kPeregrine}};
    // Each frame needs its own guid: the loop uses 20, 21 and 22, clear of the player's 7 and the
    // buggy's 40.
    uint16_t guid = 20;
    for (const auto& row : frames) {
        auto* frame = static_cast<FrameVehicle*>(MakeVehicle(row.type, guid++));
        ASSERT_NE(frame, nullptr);
        Seat(frame, avatar);
        EXPECT_EQ(crouch->GetWatchedFrame(), frame) << row.type;
        EXPECT_EQ(crouch->GetSelectedIcon(), row.image);
        frame->SetFrameFlag(true);
        EXPECT_TRUE(crouch->IsShown()) << row.type;
        EXPECT_EQ(Visible(crouch), row.visible);
        frame->SetFrameFlag(false);
        EXPECT_TRUE(crouch->IsFading());
        // Raised again so that the frame is still crouching when the avatar leaves. The fade
        // checked below can then come only from getting out, not from the flag being cleared.
        frame->SetFrameFlag(true);
        frame->RemoveChild(avatar);
        EXPECT_EQ(crouch->GetWatchedFrame(), nullptr);
        EXPECT_TRUE(crouch->IsFading()) << row.type;
        EXPECT_EQ(crouch->GetSelectedIcon(), HUDIconCrouch::kCrouch);
    }
    // A vehicle that is no frame is not watched.
    Vehicle* buggy = MakeVehicle("buggy", 40);
    Seat(buggy, avatar);
    EXPECT_EQ(crouch->GetWatchedFrame(), nullptr);
    EXPECT_EQ(HUDIconCrouch::ImageForFrameType(""), HUDIconCrouch::kPeregrine);
}

TEST_F(HUDIndicatorsTest, AnAvatarChangeAlwaysEndsInAFadingLight) {
    Avatar* first = MakePlayer(7);
    first->RaiseActionFlag();
    ASSERT_TRUE(Crouch()->IsShown());
    auto* second = static_cast<Avatar*>(objects.Create("avatar", 8));
    // The second avatar is already crouching when it becomes the player's, yet its light must end
    // up fading: the change does not pick up a crouch in progress.
    second->RaiseActionFlag();
    game->SetPlayerObject(second, 0, 0);
    for (Slot slot : {kRadar, kMosquito, kCrouch, kBombNo, kBombOk}) {
        EXPECT_TRUE(Icon(slot)->IsFading()) << slot;
        EXPECT_EQ(Icon(slot)->GetPlayer(), second) << slot;
    }
    EXPECT_EQ(Crouch()->GetSelectedIcon(), HUDIconCrouch::kCrouch);
    // The old avatar is heard no more, the new one is.
    EXPECT_EQ(Subscriptions(*Crouch(), first, Avatar_CrouchStarted), 0);
    EXPECT_EQ(Subscriptions(*Crouch(), second, Avatar_CrouchStarted), 1);
    // The flag has been up since before the change, so it is cleared first; raising it then counts
    // as a new crouch, which the light does hear.
    second->ClearActionFlag();
    second->RaiseActionFlag();
    EXPECT_TRUE(Crouch()->IsShown());
}

TEST_F(HUDIndicatorsTest, TheAirRadarLightFollowsTheServerAndGoesDeafOnceMounted) {
    Avatar* avatar = MakePlayer(7);
    HUDIcon* mosquito = Icon(kMosquito);
    HUDGameHudHost& host = hud->GetGameHudHost();
    host.Radar().SetStatusIcon(true);
    EXPECT_TRUE(mosquito->IsShown());
    host.Radar().SetStatusIcon(false);
    EXPECT_TRUE(mosquito->IsFading());
    // A second way to the same light: a state of 3 shows it, as the radar host's true does.
    hud->SetMosquitoIconState(3);
    EXPECT_TRUE(mosquito->IsShown());

    // Boarding does two things to this light: it starts the fade and drops its subscriptions on
    // the avatar, which the loop below checks code by code.
    Seat(MakeVehicle("buggy", 30), avatar);
    EXPECT_TRUE(mosquito->IsFading());
    for (uint32_t code : {GameObject_ParentChanged, GameObject_Destroyed, GameObject_Deleting,
                          GameObject_StateChanged}) {
        EXPECT_EQ(Subscriptions(*mosquito, avatar, code), 0) << code;
    }
    // Deaf: the avatar's destruction no longer fades a light shown since.
    host.Radar().SetStatusIcon(true);
    Notify(avatar, GameObject_Destroyed);
    EXPECT_TRUE(mosquito->IsShown());
    // The next avatar change listens again.
    game->SetPlayerObject(avatar, 0, 0);
    EXPECT_EQ(Subscriptions(*mosquito, avatar, GameObject_ParentChanged), 1);
}

TEST_F(HUDIndicatorsTest, TheDetectedLightHearsOnlyItsStateKind) {
    Avatar* avatar = MakePlayer(7);
    HUDIcon* radar = Icon(kRadar);
    // A fading light still counts as visible, so it is hidden outright first. Otherwise the check
    // after the unrelated state 3 could not tell an ignored state from a leftover fade.
    radar->Hide();
    (void)avatar->GetStates().AddDummyState(3);
    EXPECT_FALSE(radar->GetIndicator()->IsVisible());
    (void)avatar->GetStates().AddDummyState(HUDIconRadar::kDetectedState);
    EXPECT_TRUE(radar->IsShown());
    // Removing the unrelated state must not fade the light while the detected state is still
    // present.
    avatar->GetStates().RemoveState(3);
    EXPECT_TRUE(radar->IsShown());
    avatar->GetStates().RemoveState(HUDIconRadar::kDetectedState);
    EXPECT_TRUE(radar->IsFading());
}

TEST_F(HUDIndicatorsTest, TheBombLightsFadeWhenTheAvatarChangesSeat) {
    Avatar* avatar = MakePlayer(7);
    // With both arguments true only the OK light shows. The other one must be invisible at once,
    // which a fade would not give.
    hud->SetBombIcons(true, true);
    EXPECT_TRUE(Icon(kBombOk)->IsShown());
    EXPECT_FALSE(Icon(kBombNo)->GetIndicator()->IsVisible());
    Seat(MakeVehicle("buggy", 30), avatar);
    EXPECT_TRUE(Icon(kBombOk)->IsFading());
    // Its going away ends the watch.
    Icon(kBombOk)->Show();
    game->SetPlayerObject(nullptr, 0, 0);
    EXPECT_EQ(Icon(kBombOk)->GetPlayer(), nullptr);
}

// --- the damage arcs ----------------------------------------------------------

class HUDDamageTest : public HUDIndicatorsTest {
protected:
    // The base constructor has already added the avatar record that MakePlayer needs. A player
    // must exist before the first hit, because arcs made without one are left unconfigured.
    HUDDamageTest() {
        player = MakePlayer(7);
        arcs = hud->GetDamageIndicator();
    }
    void Advance(uint32_t milliseconds) { clock.Advance(milliseconds); }
    // A hit through the game session's seam.
    void Hit(uint16_t source, int32_t angle, float amount, bool hint = false) {
        // The order changes here: Hit takes the angle before the amount, while ShowDamageMarker
        // takes the amount first.
        hud->GetGameHudHost().Combat().ShowDamageMarker(source, amount, angle, hint ? 1 : 0);
    }
    // The index is a position in the arc list, where new arcs are appended until the list is full.
    // at() throws on a bad index, so a missing arc fails the test instead of reading past the end.
    const DamageArc& Arc(size_t i) const { return arcs->GetArcs().at(i); }
    Avatar* player = nullptr;
    HUDDamage* arcs = nullptr;
};

TEST_F(HUDDamageTest, QuickHitsFromOneSideMergeAndTheArcStillDiesTwoSecondsAfterTheFirst) {
    ASSERT_NE(arcs, nullptr);
    Hit(5, 1000, 10.0f);
    Advance(150);
    Hit(5, 1300, 10.0f);
    Advance(150);
    Hit(5, 800, 10.0f);
    // The hits come at 0, 150 and 300 ms from angles at most 500 units apart, so all three join
    // one arc and their amounts add up to 30.
    ASSERT_EQ(arcs->GetArcs().size(), 1u);
    EXPECT_FLOAT_EQ(Arc(0).mAmount, 30.0f);
    UIEllipse* ellipse = Arc(0).mEllipse;
    EXPECT_EQ(ellipse->GetParent(), hudPage);
    // The arc reaches amount / 720 to either side of its middle, here 30 / 720 each way.
    EXPECT_NEAR(ellipse->GetArcEnd(), 30.0f / 720.0f, 1e-6f);
    EXPECT_NEAR(ellipse->GetArcBegin(), -30.0f / 720.0f, 1e-6f);
    // Counted while the arc's widget is on the page, which is why the count must be one lower once
    // the arc has died.
    const int32_t children = hudPage->GetChildCount();
    Advance(1700);  // 2,000 ms after the first hit
    hud->UpdateGameFrame(0.016f);
    EXPECT_EQ(arcs->GetArcs().size(), 1u);
    // At exactly 2000 ms the arc still lives; the next millisecond ends it. The merged hits at 150
    // and 300 ms did not extend its life.
    Advance(1);
    hud->UpdateGameFrame(0.016f);
    EXPECT_TRUE(arcs->GetArcs().empty());
    // Its widget left the page (which owned it).
    EXPECT_EQ(hudPage->GetChildCount(), children - 1);
}

TEST_F(HUDDamageTest, TheFlashFollowsTheUsersOptionAndOnlyADirectionAddsAnArc) {
    ASSERT_NE(arcs, nullptr);
    UIWidget* flash = hud->GetDamageFeedback();
    ASSERT_NE(flash, nullptr);
    Settings& settings = Settings::GetInstance();
    // Settings is a shared instance, so the user's value is kept and put back after the last case.
    const bool saved = settings.GetBool("game showDamageIndicator");
    const struct {
        bool option;
        bool direction;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + " " + std::to_string(c.direction));
        // The arcs of the case before have died.
        Advance(2500);
        hud->UpdateGameFrame(0.016f);
        ASSERT_TRUE(arcs->GetArcs().empty());
        // Cleared so that any opacity seen afterwards comes from this case's hit. The option
        // decides the flash alone; an arc appears with a direction even when the option is off.
        flash->SetOpacity(0.0f);
        ASSERT_TRUE(settings.SetBool("game showDamageIndicator", c.option));
        if (c.direction) {
            Hit(5, 1000, 20.0f);
        } else {
            hud->GetGameHudHost().Combat().ShowDamageFlash(20.0f);
        }
        EXPECT_EQ(flash->GetOpacity() > 0.0f, c.option);
        EXPECT_EQ(arcs->GetArcs().size(), c.direction ? 1u : 0u);
    }
    (void)settings.SetBool("game showDamageIndicator", saved);
}

TEST_F(HUDDamageTest, TheMergeRulesByAmountWindowSideAndSign) {
    // The second hit's amount picks the window: 10 gets 400 ms and 15 gets 250, and a gap equal to
    // the window is already too long. A merge adds the amounts, so 10 and then 15 after 249 ms
    // gives one arc of 25, while after 250 ms the first stays at 10 beside a new one. With 16384
    // angle units to a turn, the side limit between 681 and 682 is about 15 degrees.
    const struct {
        float first;
        uint32_t after;
        float second;
        int32_t angle;
        uint16_t source;
        bool hint;
        size_t arcs;
        float firstAmount;
    } rows[] = {
        {10, 399, 10, 0, 5, false, 1, 20},     // small hit: 400 ms window
        {10, 400, 10, 0, 5, false, 2, 10},     // the window has passed
        {10, 249, 15, 0, 5, false, 1, 25},     // exactly 15 uses 250 ms
        {10, 250, 15, 0, 5, false, 2, 10},     // ... and at 250 it is over
        {10, 100, 40, 0, 5, false, 1, 50},     // exactly 40 merges
        {10, 100, 50, 0, 5, false, 2, 10},     // 50 never merges
        {10, 100, 10, 681, 5, false, 1, 20},   // within the side
        {10, 100, 10, 682, 5, false, 2, 10},   // another side
        {10, 100, 10, -681, 5, false, 1, 20},  // either way
        {10, 100, 10, 0, 6, false, 2, 10},     // another source
        {10, 100, -10, 0, 5, false, 2, 10},    // a negative never joins a positive
        {10, 100, 20, 0, 5, true, 1, 10},      // a hint after a hit adds nothing
        {10, 100, 20, 682, 5, true, 2, 10},    // a hint from another side shows
    };
    uint16_t n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(n++);
        // Longer than any arc lives, so each row starts with an empty list and nothing left to
        // merge with.
        clock.Advance(5000);
        hud->UpdateGameFrame(0.016f);
        ASSERT_TRUE(arcs->GetArcs().empty());
        Hit(5, 0, row.first);
        Advance(row.after);
        Hit(row.source, row.angle, row.second, row.hint);
        ASSERT_EQ(arcs->GetArcs().size(), row.arcs);
        EXPECT_FLOAT_EQ(Arc(0).mAmount, row.firstAmount);
        if (row.arcs == 2) {
            // The sign is kept in mNegative and the amount is stored as its magnitude, so -10
            // becomes 10 with the flag set.
            EXPECT_FLOAT_EQ(Arc(1).mAmount, std::fabs(row.second));
            EXPECT_EQ(Arc(1).mNegative, row.second < 0);
        }
    }
}

TEST_F(HUDDamageTest, ColoursSizesAndTheRingStayCentred) {
    // Four different sources, so none of the hits merges and the arc indices follow the order of
    // the calls. A zero amount still makes a red arc, drawn at the minimum width.
    Hit(5, 0, 0.0f);
    Hit(6, 0, -12.0f);
    Hit(7, 4096, 20.0f, true);
    Hit(8, 0, 200.0f);
    ASSERT_EQ(arcs->GetArcs().size(), 4u);
    EXPECT_EQ(Arc(0).mEllipse->GetColor(), UIColor(255, 0, 0, 255));
    EXPECT_NEAR(Arc(0).mEllipse->GetArcEnd(), 5.0f / 720.0f, 1e-6f);  // at least 5
    EXPECT_EQ(Arc(1).mEllipse->GetColor(), UIColor(255, 255, 0, 255));
    EXPECT_FLOAT_EQ(Arc(1).mAmount, 12.0f);
    EXPECT_TRUE(Arc(1).mNegative);
    EXPECT_FLOAT_EQ(Arc(2).mAmount, 20.0f);                            // a hint alone
    EXPECT_NEAR(Arc(3).mEllipse->GetArcEnd(), 90.0f / 720.0f, 1e-6f);  // at most 90
    for (const DamageArc& arc : arcs->GetArcs()) {
        EXPECT_FLOAT_EQ(arc.mEllipse->GetThickness(), 8.0f);
    }
    // At birth 220 pixels at full opacity, centred on the 1024 x 768 page.
    UIEllipse* ellipse = Arc(0).mEllipse;
    EXPECT_EQ(ellipse->GetSize(), UIPoint(220, 220));
    EXPECT_FLOAT_EQ(ellipse->GetOpacity(), 1.0f);
    // (1024 - 220) / 2 = 402 and (768 - 220) / 2 = 274.
    EXPECT_EQ(ellipse->GetLocation(), UIPoint(402, 274));
    // Facing 0, a hit from angle 0: a quarter turn; from 4096: none.
    EXPECT_FLOAT_EQ(ellipse->GetRotation(), 0.25f);
    EXPECT_FLOAT_EQ(Arc(2).mEllipse->GetRotation(), 0.0f);
    // Half of the 2000 ms life: opacity is down to 0.5 and the ring has grown by 40 pixels. Its
    // corner moves to (1024 - 260) / 2 = 382 and (768 - 260) / 2 = 254, which keeps the centre in
    // place.
    Advance(1000);
    hud->UpdateGameFrame(0.016f);
    EXPECT_EQ(ellipse->GetSize(), UIPoint(260, 260));
    EXPECT_FLOAT_EQ(ellipse->GetOpacity(), 0.5f);
    EXPECT_EQ(ellipse->GetLocation(), UIPoint(382, 254));
    // The arc turns with the player.
    player->SetOrientation(0, 0, 8192);
    hud->UpdateGameFrame(0.016f);
    EXPECT_FLOAT_EQ(ellipse->GetRotation(), 0.75f);
}

TEST_F(HUDDamageTest, TheTwelfthArcReusesTheOldestAndItsWidget) {
    // A source of its own for each hit prevents merging, and the 10 ms steps make the arc at index
    // 0 the single oldest.
    for (uint16_t source = 1; source <= HUDDamage::kMaxArcs; ++source) {
        Hit(source, 0, 10.0f);
        Advance(10);
    }
    ASSERT_EQ(arcs->GetArcs().size(), HUDDamage::kMaxArcs);
    UIEllipse* oldest = Arc(0).mEllipse;
    const int32_t children = hudPage->GetChildCount();
    Hit(99, 2000, 30.0f);
    ASSERT_EQ(arcs->GetArcs().size(), HUDDamage::kMaxArcs);
    // The new hit is written over the oldest entry in place, so it sits at index 0 and not at the
    // end. List order is therefore no longer age order once the list has been full.
    EXPECT_EQ(Arc(0).mSource, 99);
    EXPECT_EQ(Arc(0).mEllipse, oldest);
    EXPECT_EQ(Arc(0).mDirection, 2000);
    EXPECT_FLOAT_EQ(Arc(0).mAmount, 30.0f);
    EXPECT_EQ(hudPage->GetChildCount(), children);
}

TEST_F(HUDDamageTest, WithoutAPlayerObjectArcsAreMadeButNeitherConfiguredNorFaded) {
    Hit(5, 0, 10.0f);
    game->SetPlayerObject(nullptr, 0, 0);
    Hit(6, 0, 10.0f);
    ASSERT_EQ(arcs->GetArcs().size(), 2u);
    // A thickness of 0 shows that the second arc was never configured; a configured one has 8.
    EXPECT_FLOAT_EQ(Arc(1).mEllipse->GetThickness(), 0.0f);
    Advance(5000);
    hud->UpdateGameFrame(0.016f);
    ASSERT_EQ(arcs->GetArcs().size(), 2u);
    // The first arc was configured while there was a player, but 5000 ms later it is still at full
    // opacity, because the update leaves arcs alone without a player object.
    EXPECT_FLOAT_EQ(Arc(0).mEllipse->GetOpacity(), 1.0f);
    // Time went on counting meanwhile: with the player back, one update finds both arcs past their
    // 2000 ms and removes them.
    game->SetPlayerObject(player, 0, 0);
    hud->UpdateGameFrame(0.016f);
    EXPECT_TRUE(arcs->GetArcs().empty());
}

TEST_F(HUDDamageTest, LettingThePageGoTakesTheArcsOffIt) {
    // Taken before any hit, so it is the count to return to: detaching must remove both arc
    // widgets from the page as well as empty the list.
    const int32_t children = hudPage->GetChildCount();
    Hit(5, 0, 10.0f);
    Hit(6, 5000, 10.0f);
    ASSERT_EQ(hudPage->GetChildCount(), children + 2);
    hud->DetachPage();
    EXPECT_EQ(hudPage->GetChildCount(), children);
    EXPECT_TRUE(arcs->GetArcs().empty());
}

TEST_F(HUDDamageTest, AnIndicatorWithoutAPageTakesNoHit) {
    // With a null page there is nowhere to put an ellipse, so AddHit must leave the list empty and
    // Update must cope with having nothing to do.
    HUDDamage bare(nullptr, *GameClock::Get());
    bare.AddHit(5, 0, 10.0f, false);
    bare.Update();
    EXPECT_TRUE(bare.GetArcs().empty());
}

}  // namespace
}  // namespace hudtest
