/*
 * Checks how the HUD shows actions and damage: the colour, label, place and fill of the action
 * progress bar, then pain and hit sounds, the damage flash, status bars, widget colouring and bomb
 * icons. Progress enters by direct calls on the HUD, through its session receiver and through a
 * repair message received by the game, and in each case the result is read from the same bar,
 * label and view. That state carries over from one table row to the next, so the loops set a known
 * label before each call. Sound tests move the clock ahead before the first hit, because hits too
 * close together are silent. A test that gives the game another HUD or world puts the fixture's
 * own back at its end.
 */
#include <cmath>
#include <limits>

#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/HUDSessionReceiver.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDIcon.h"
#include "knclient/hud/status/HUDStatusOverlay.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/messages/HitMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

// The world host with a frame queue, which takes the vehicle hit sounds.
class QueueWorld : public gametest::RecordingWorld {
public:
    // The vehicle test reads its sounds back from this queue, where they stay in the order they
    // were asked for.
    DeferredCommandQueue* GetFrameQueue() override { return &queue; }
    DeferredCommandQueue queue;
};

class HUDProgressTest : public HUDFixture {
protected:
    // The player is an avatar of the test records.
    HUDProgressTest() {
        // The manager is initialised before it is given records; single tests add further types on
        // top of the avatar.
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord()});
    }
    // The bar's colour, or one of its colour properties.
    UIColor BarColour(const char* property = "BarBackgroundColor") const {
        // With no argument this is the colour the bar shows now; with a name it is the colour the
        // markup gives for one type. Comparing the two keeps colour values out of the tests. A
        // missing property fails here by name, but the test goes on with a default colour.
        UIColor colour;
        EXPECT_TRUE(hud->GetProgressBar()->GetPropertyColor(property, colour)) << property;
        return colour;
    }
    // Compares red, green and blue only; a different alpha still counts as the same colour.
    static bool Same(const UIColor& a, const UIColor& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    }
    std::u16string Label() const { return hud->GetProgressLabel()->GetLocalText(); }
    UIPage* View() const { return hud->GetProgressView(); }
};

// Null and empty labels differ: null expects the text from before the call to stay, while the
// empty one of type 7 expects it to be cleared.
struct StyleCase {
    int32_t type;
    const char* colour;     // null: the bar keeps its colour
    const char16_t* label;  // null: the label keeps what it showed
};

TEST_F(HUDProgressTest, EachTypeTakesItsColourAndLabel) {
    ASSERT_NE(hud->GetProgressBar(), nullptr);
    ASSERT_NE(hud->GetProgressLabel(), nullptr);
    const StyleCase cases[] = {
        {HUD::kProgressHack, "ColorHack", nullptr},
        {HUD::kProgressRepair, "ColorRepair", u"Repairing..."},
        {HUD::kProgressHeal, "ColorHeal", u"Healing..."},
        {HUD::kProgressRevive, "ColorRevive", nullptr},
        {HUD::kProgressUpgradeShield, "ColorUpgrade", u"Upgrading shield..."},
        {HUD::kProgressUpgrade, "ColorUpgrade", nullptr},
        {7, nullptr, u""},
    };
    for (const StyleCase& c : cases) {
        // A known text in the label lets a row with a null label tell a kept text from a cleared
        // one.
        hud->SetActionProgressLabel(u"before");
        // Read before the call, as type 7 must leave whatever colour the row before it has set.
        const UIColor before = BarColour();
        hud->ShowActionProgressBar(true, c.type);
        EXPECT_TRUE(View()->IsVisible()) << c.type;
        EXPECT_TRUE(Same(BarColour(), c.colour != nullptr ? BarColour(c.colour) : before))
            << c.type;
        EXPECT_EQ(Label(), c.label != nullptr ? std::u16string(c.label) : u"before") << c.type;
    }
    hud->ShowActionProgressBar(false, HUD::kProgressRepair);
    EXPECT_FALSE(View()->IsVisible());
}

// The height is checked with whole-number arithmetic. On a page 600 high, charging puts the top of
// the view at 450; hiding a view 100 high puts it at 300 - 50 = 250.
TEST_F(HUDProgressTest, ChargingMovesTheViewDownAndHidingItRecentres) {
    const int32_t x = View()->GetLocation().x;
    const int32_t parentHeight = hudPage->GetHeight();
    // An odd place to start from, so that both a move and the lack of one can be seen.
    View()->SetLocation(UIPoint(x, 10));
    hud->ShowActionProgressBar(true, HUD::kProgressChargeModule);
    EXPECT_EQ(View()->GetLocation(), UIPoint(x, parentHeight * 3 / 4));
    // The view is recentred because of the type given when hiding, although the bar was shown for
    // another one.
    hud->ShowActionProgressBar(false, HUD::kProgressLazer);
    EXPECT_EQ(View()->GetLocation(), UIPoint(x, parentHeight / 2 - View()->GetHeight() / 2));
    // Hiding another type leaves the place alone.
    View()->SetLocation(UIPoint(x, 10));
    // This type has no special place, so the view stays at 10.
    hud->ShowActionProgressBar(false, HUD::kProgressRepair);
    EXPECT_EQ(View()->GetLocation(), UIPoint(x, 10));
}

// Percentages from 0 to 100 become a fill from 0 to 1. NaN compares false with everything, so a
// clamp has to decide where it goes; here it must fill the bar, as infinity does.
TEST_F(HUDProgressTest, ProgressValuesAreClampedToTheBar) {
    const struct {
        float percent;
        float fill;
    } cases[] = {
        {0.0f, 0.0f},
        {40.0f, 0.4f},
        {100.0f, 1.0f},
        {150.0f, 1.0f},
        {-5.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& c : cases) {
        hud->SetActionProgressValue(c.percent);
        EXPECT_FLOAT_EQ(hud->GetProgressBar()->GetProgress(), c.fill) << c.percent;
    }
}

// The hub's landed repair bar reaches the HUD's bar through its host.
TEST_F(HUDProgressTest, HubRepairProgressReachesTheBar) {
    // Puts the HUD under test in place of the fixture's stand-by one, so the game's calls arrive
    // at the real bar.
    game->SetHud(hud->GetGameHud());
    MakePlayer(10);
    GameObject* crate = objects.Create("crate", 30);
    ASSERT_NE(crate, nullptr);
    // The inspected object is the one the message names, number 30.
    game->SetInspectedObject(crate);
    RepairMessage message;
    message.mObjectGuid = 30;
    message.mValue = 40;
    game->Receiver().OnReceive(message);
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_FLOAT_EQ(hud->GetProgressBar()->GetProgress(), 0.4f);
    EXPECT_EQ(Label(), u"Repairing...");
    EXPECT_TRUE(Same(BarColour(), BarColour("ColorRepair")));
    // The inspected object is cleared while this HUD is still attached, and then the fixture's own
    // returns. It needs the qualified name because hud alone means the HUD under test.
    game->SetInspectedObject(nullptr);
    game->SetHud(&this->GameParts::hud);
}

TEST_F(HUDProgressTest, SessionsReachTheBarThroughTheHudReceiver) {
    HUDSessionReceiver& receiver = hud->GetSessionReceiver();
    // The receiver takes whole percentages, so 75 fills the bar to 0.75.
    receiver.SetActionProgress(HUD::kProgressHeal, 75);
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_FLOAT_EQ(hud->GetProgressBar()->GetProgress(), 0.75f);
    receiver.SetActionProgressLabel(u"Healing Bob");
    EXPECT_EQ(Label(), u"Healing Bob");
    // A string key shows its localized text, directly or from the game.
    hud->SetActionProgressLabel(std::string_view("@RepairProgress"));
    EXPECT_EQ(Label(), u"Repairing...");
    hud->GetGameHudHost().Player().ShowActionText("@VehicleMountAwaitingReadiness");
    EXPECT_EQ(Label(), u"Waiting for the vehicle to be ready to board");
    receiver.ShowActionProgressBar(false, HUD::kProgressHeal);
    EXPECT_FALSE(View()->IsVisible());
    // Implant types run no bar.
    receiver.SetActionProgress(7, 50);
    // Here type 7 leaves the view hidden, whereas ShowActionProgressBar called directly with the
    // same number shows it. The view was hidden just above so that the difference can be seen.
    EXPECT_FALSE(View()->IsVisible());
}

// What is in the hand changes only the repair type: the applicator turns it into a heal, a rifle
// or an empty hand does not, and a revive keeps its own colour even with the applicator.
TEST_F(HUDProgressTest, ARepairWithAMedicalApplicatorInHandShowsAsAHeal) {
    objects.AddRecords({{"medapp", {{"type", "applicator"}}}, {"rifle", {{"type", "weapon"}}}});
    Avatar* player = MakePlayer(10);
    GameObject* medapp = objects.Create("medapp", 20);
    GameObject* rifle = objects.Create("rifle", 21);
    ASSERT_NE(medapp, nullptr);
    ASSERT_NE(rifle, nullptr);
    const struct {
        GameObject* held;
        int32_t type;
        const char* colour;
        const char16_t* label;
    } cases[] = {
        {nullptr, HUD::kProgressRepair, "ColorRepair", u"Repairing..."},
        {rifle, HUD::kProgressRepair, "ColorRepair", u"Repairing..."},
        {medapp, HUD::kProgressRepair, "ColorHeal", u"Healing..."},
        {medapp, HUD::kProgressRevive, "ColorRevive", u"before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        player->SetHeldObject(c.held);
        // Reviving sets no label, so its row expects to find this text again.
        hud->SetActionProgressLabel(u"before");
        hud->SetActionProgress(c.type, 50.0f);
        EXPECT_TRUE(View()->IsVisible());
        EXPECT_TRUE(Same(BarColour(), BarColour(c.colour)));
        EXPECT_EQ(Label(), c.label);
        EXPECT_FLOAT_EQ(hud->GetProgressBar()->GetProgress(), 0.5f);
    }
}

TEST_F(HUDProgressTest, PainSoundNeedsMoreThanFiveDamageOnFoot) {
    Avatar* player = MakePlayer(10);
    hud->SetPlayerObject(player);
    // Moves well past the sound interval, so the silence after the first hit can only come from
    // its damage. The limit itself, 5.0, is still quiet.
    clock.Advance(5000);
    hud->OnPlayerDamaged(5.0f);
    EXPECT_TRUE(clientObjects.painSounds.empty());
    hud->OnPlayerDamaged(5.5f);
    ASSERT_EQ(clientObjects.painSounds.size(), 1u);
    EXPECT_EQ(clientObjects.painSounds[0], player);
    // Within the grunt interval the next hit is quiet.
    clock.Advance(100);
    hud->OnPlayerDamaged(50.0f);
    EXPECT_EQ(clientObjects.painSounds.size(), 1u);
}

TEST_F(HUDProgressTest, VehicleHitsPlayOneSoundPerIntervalLouderWithDamage) {
    QueueWorld queueWorld;
    game->SetWorld(&queueWorld);
    Avatar* player = MakePlayer(10);
    GameObject* vehicle = objects.Create("crate", 31);
    ASSERT_NE(vehicle, nullptr);
    // Being the child of another object is what makes the player a passenger here; a plain crate
    // serves as the vehicle.
    vehicle->AddChild(player, 0);
    hud->SetPlayerObject(player);
    clock.Advance(5000);
    hud->OnPlayerDamaged(20.0f);
    // No time has passed since the hit before, so this one adds no sound.
    hud->OnPlayerDamaged(20.0f);
    ASSERT_EQ(queueWorld.queue.GetSoundCount(), 1u);
    const SoundRequest& first = queueWorld.queue.GetSound(0);
    EXPECT_STREQ(first.name.c_str(), "vehicle_hit.wav");
    EXPECT_FLOAT_EQ(first.range, 10.0f);
    // Damage above 10 raises the volume from 0.6 by 0.4 over the next 140: 20 damage gives 0.6 +
    // 10 * 0.4 / 140, about 0.629. From 150 on it stays at 1.0, which the hit of 400 below
    // confirms.
    EXPECT_NEAR(first.volume, 0.6f + 10.0f * 0.4f / 140.0f, 1e-6);
    // The pitch is held only to a range, not to one value.
    EXPECT_GE(first.pitch, 0.5f);
    EXPECT_LE(first.pitch, 1.49f);
    clock.Advance(1000);
    hud->OnPlayerDamaged(400.0f);
    ASSERT_EQ(queueWorld.queue.GetSoundCount(), 2u);
    EXPECT_FLOAT_EQ(queueWorld.queue.GetSound(1).volume, 1.0f);
    EXPECT_TRUE(clientObjects.painSounds.empty());
    // The local world is destroyed when the test body ends, so the game must be given the
    // fixture's world before that.
    vehicle->RemoveChild(player);
    game->SetWorld(&world);
}

TEST_F(HUDProgressTest, FeedbackRisesAndStartsItsFadeOnlyFromNothing) {
    UIWidget* flash = hud->GetDamageFeedback();
    ASSERT_NE(flash, nullptr);
    UIManager* manager = UIManager::GetInstance();
    // Other effectors may be running already, so the test counts from here.
    const size_t running = manager->GetRunningEffectorCount();
    hud->FlashDamageFeedback(10.0f);
    // From nothing: the floor plus the gain, and a fade begins.
    EXPECT_FLOAT_EQ(flash->GetOpacity(), 0.2f + 10.0f * 0.02f);
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_EQ(manager->GetRunningEffectorCount(), running + 1);
    hud->FlashDamageFeedback(100.0f);
    // The second hit would bring the opacity to 0.4 + 2.0, but it stops at 0.5. As the flash was
    // already visible, the running fade goes on and no second one is started.
    EXPECT_FLOAT_EQ(flash->GetOpacity(), 0.5f);
    EXPECT_EQ(manager->GetRunningEffectorCount(), running + 1);
}

TEST_F(HUDProgressTest, StatusBarsTakeThePlayersValues) {
    Avatar* player = MakePlayer(10);
    player->SetMaxHealth(100.0f);
    player->SetHealth(62.6f);
    hud->SetPlayerObject(player);
    auto* items = hud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    // Taken after the player is set, so that only the refresh made by the call below is counted.
    const int32_t refreshes = items->GetRefreshes();
    hud->RefreshStatusBars();
    auto* status = hud->GetWindowAs<HUDStatusOverlay>(HUDRole::kStatusOverlay);
    // 62.6 is cut to 62, not rounded to 63.
    EXPECT_EQ(status->GetValue(HUDStatusOverlay::kHealth), 62);
    EXPECT_EQ(status->GetMaximum(HUDStatusOverlay::kHealth), 100);
    EXPECT_EQ(status->GetValue(HUDStatusOverlay::kStamina),
              static_cast<int32_t>(player->GetStamina()));
    EXPECT_EQ(items->GetRefreshes(), refreshes + 1);
    // Slots are refreshed in whole groups of four; any remainder would mean a pass that stopped
    // midway.
    EXPECT_EQ(items->GetSlotRefreshes() % 4, 0);
}

TEST_F(HUDProgressTest, ColorizeRecoloursOnlyMarkedWidgetsDeep) {
    UIRef<UIPage> outer = MakeUIRef<UIPage>();
    UIRef<UIPage> inner = MakeUIRef<UIPage>();
    UIRef<UIText> marked = MakeUIRef<UIText>();
    UIRef<UIText> plain = MakeUIRef<UIText>();
    (void)marked->SetProperty("colorize", u"true");
    (void)plain->SetProperty("colorize", u"false");
    // The marked text lies two pages deep and the plain one directly in the outer page, so both
    // the descent and the skipping are tested.
    ASSERT_TRUE(inner->AddChild(marked.Get()));
    ASSERT_TRUE(outer->AddChild(inner.Get()));
    ASSERT_TRUE(outer->AddChild(plain.Get()));
    const UIColor before = plain->GetColor();
    HUD::ColorizeWidgets(outer.Get(), UIColor(10, 20, 30, 40));
    EXPECT_EQ(marked->GetColor().g, 20);
    // The alpha is taken over along with the colour.
    EXPECT_EQ(marked->GetColor().a, 40);
    EXPECT_EQ(plain->GetColor().g, before.g);
}

TEST_F(HUDProgressTest, BombIconsShowByAvailabilityAndArming) {
    HUDIcon* disabled = hud->GetIcon(3);
    HUDIcon* enabled = hud->GetIcon(4);
    ASSERT_NE(disabled, nullptr);
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(hud->GetIcon(5), nullptr);
    // The first argument is the availability and the second the arming. At most one of the two
    // icons shows, and without availability the arming makes no difference.
    hud->SetBombIcons(true, false);
    EXPECT_TRUE(disabled->IsShown());
    EXPECT_FALSE(enabled->IsShown());
    hud->SetBombIcons(true, true);
    EXPECT_FALSE(disabled->IsShown());
    EXPECT_TRUE(enabled->IsShown());
    hud->SetBombIcons(false, true);
    EXPECT_FALSE(disabled->IsShown());
    EXPECT_FALSE(enabled->IsShown());
}

}  // namespace
}  // namespace hudtest
