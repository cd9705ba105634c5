// The HUD's own per-frame work: the gunner visor it owns and lays out, the
// views and dialogs that closed and wait for the next game frame, and the
// lines of the debug statistics panel.
#include <cmath>
#include <string>

#include "core/engine3d/CommandParser.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/hud/HUDCrosshairLink.h"
#include "knclient/hud/HUDFrameDrawer.h"
#include "knclient/hud/HUDGameHudHost.h"
#include "knclient/hud/status/GunnerVisor.h"
#include "knclient/hud/status/HUDEngineStatistics.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/weapons/Projectile.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace hudtest {
namespace {

using HUDVisorTest = HUDFixture;

TEST_F(HUDVisorTest, TheHudOwnsTheVisorAndItsLayoutRebuildsIt) {
    GunnerVisor* visor = hud->GetGunnerVisor();
    ASSERT_NE(visor, nullptr);
    // The frame draws the HUD's visor.
    EXPECT_EQ(hud->GetCrosshairLink().GetGunnerVisor(), visor);
    ASSERT_TRUE(visor->HasGeometry());
    EXPECT_FLOAT_EQ(visor->GetScopeRadius(), 340.0f);
    EXPECT_FLOAT_EQ(visor->GetBandWidth(), 40.0f);
    EXPECT_EQ(visor->MakeScopeMaskQuads().size(), 96u);

    root->SetSize(UIPoint(1600, 1200));
    hud->Refresh(1600, 1200);
    EXPECT_EQ(hud->GetGunnerVisor(), visor);
    EXPECT_FLOAT_EQ(visor->GetScopeRadius(), 531.25f);
    EXPECT_FLOAT_EQ(visor->GetBandWidth(), 62.5f);

    // Detached, the visor covers no page any more.
    hud->DetachPage();
    ASSERT_NE(hud->GetGunnerVisor(), nullptr);
    EXPECT_FALSE(hud->GetGunnerVisor()->HasGeometry());
}

TEST_F(HUDVisorTest, AVisorWithoutAPageBuildsNothing) {
    HUD other;
    EXPECT_EQ(other.GetGunnerVisor(), nullptr);
    other.AttachPage(nullptr);
    ASSERT_NE(other.GetGunnerVisor(), nullptr);
    EXPECT_FALSE(other.GetGunnerVisor()->HasGeometry());
    other.UpdateLayout();
    EXPECT_FALSE(other.GetGunnerVisor()->HasGeometry());
}

// A player whose zoom and guided missile the tests set.
class SteeringPlayer : public HUDFramePlayer {
public:
    float GetZoom(GameObject&) override { return zoom; }
    bool IsSteeringGuidedMissile(GameObject&) override { return guided; }
    float zoom = 1.0f;
    bool guided = false;
};

// The view the frame prepares for the camera step: the base field of view
// (1 radian without an engine) divided by the zoom, 1.8 times that while a
// guided missile is steered, none while the player is no avatar.
TEST_F(HUDVisorTest, TheViewsFieldOfViewFollowsZoomAndGuidedMissile) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
    HUDFrameDrawer drawer(*ui);
    SteeringPlayer player;
    drawer.SetPlayer(&player);
    KorvaneUIFrameDrawer::WorldPass pass;
    drawer.PrepareView(pass);
    EXPECT_EQ(pass.fieldOfView, 0.0f);
    (void)MakePlayer(10);
    const struct {
        float zoom;
        bool guided;
        float fieldOfView;
    } cases[] = {{1.0f, false, 1.0f},
                 {2.0f, false, 0.5f},
                 {1.0f, true, 1.8f},
                 {0.0f, false, 1.0f},
                 {NAN, false, 1.0f}};
    for (const auto& c : cases) {
        player.zoom = c.zoom;
        player.guided = c.guided;
        drawer.PrepareView(pass);
        EXPECT_FLOAT_EQ(pass.fieldOfView, c.fieldOfView) << c.zoom;
        EXPECT_EQ(pass.guidedMissile, c.guided) << c.zoom;
    }
    game->SetPlayerObject(nullptr, 0, 0);
}

// Without the client avatar's answer the frame flies with a shot the player's
// soldier guides while it lives and its type sees from it.
TEST_F(HUDVisorTest, TheSharedSoldierTellsTheFrameOfTheSeeingShotHeGuides) {
    objects.Initialize();
    objects.AddRecords({gametest::AvatarRecord(),
                        {"seeing_missile",
                         {{"type", "projectile"},
                          {"player_guided", "true"},
                          {"player_guided_player_view", "true"}}},
                        {"blind_missile", {{"type", "projectile"}, {"player_guided", "true"}}}});
    HUDFrameDrawer drawer(*ui);
    HUDFramePlayer shared;
    Avatar* avatar = MakePlayer(10);
    ASSERT_NE(avatar, nullptr);
    auto* seeing = static_cast<Projectile*>(objects.Create("seeing_missile", 20));
    auto* blind = static_cast<Projectile*>(objects.Create("blind_missile", 21));
    ASSERT_NE(seeing, nullptr);
    ASSERT_NE(blind, nullptr);
    KorvaneUIFrameDrawer::WorldPass pass;
    drawer.PrepareView(pass);
    EXPECT_FALSE(pass.guidedMissile);
    avatar->SetGuidedObject(blind);
    EXPECT_FALSE(shared.IsSteeringGuidedMissile(*avatar)) << "its type does not see";
    avatar->SetGuidedObject(seeing);
    EXPECT_TRUE(shared.IsSteeringGuidedMissile(*avatar));
    drawer.PrepareView(pass);
    EXPECT_TRUE(pass.guidedMissile);
    EXPECT_FLOAT_EQ(pass.fieldOfView, 1.8f);
    // A finished shot is seen from no more.
    seeing->AssignProjectileFlag(Projectile::kFlagFinished, true);
    EXPECT_FALSE(shared.IsSteeringGuidedMissile(*avatar));
    avatar->ClearGuidedObject();
    game->SetPlayerObject(nullptr, 0, 0);
}

// Views made by the HUD's factory on pages of their own; each records its
// deletion in `destroyed`.
class HUDClosedViewsTest : public HUDFixture {
protected:
    HUDClosedViewsTest() {
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(), gametest::JeepRecord()});
        hud->ObjectViews().SetViewFactory([this](GameObject* object, int32_t mode) {
            const std::string name = "View" + std::to_string(++made);
            return std::make_unique<TestView>(
                mode, object, AddPage(name.c_str(), UIRect(0, 0, 200, 100)), &destroyed);
        });
    }
    int made = 0;
    int destroyed = 0;
};

TEST_F(HUDClosedViewsTest, AClosedViewWaitsForTheNextGameFrame) {
    GameObject* jeep = objects.Create("jeep", 10);
    auto* view = static_cast<TestView*>(hud->OpenObjectView(jeep, HUDView::kModeTerminal));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(hud->CloseView(view));
    // A second close finds nothing open: no second OnClose, no second queue.
    EXPECT_FALSE(hud->CloseView(view));
    EXPECT_EQ(view->closes, 1);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 1u);
    EXPECT_EQ(destroyed, 0);

    // Before the frame the same object and mode take the queued view back.
    EXPECT_EQ(hud->OpenObjectView(jeep, HUDView::kModeTerminal), view);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 0u);
    EXPECT_EQ(made, 1);

    // Another mode queues the old view and makes a new one.
    auto* inventory = static_cast<TestView*>(hud->OpenObjectView(jeep, HUDView::kModeInventory));
    ASSERT_NE(inventory, nullptr);
    EXPECT_NE(inventory, view);
    EXPECT_EQ(view->closes, 2);
    EXPECT_EQ(hud->GetOpenViewCount(), 1u);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 1u);
    EXPECT_EQ(destroyed, 0);

    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 0u);
    EXPECT_TRUE(hud->IsViewOpen(inventory));
}

TEST_F(HUDClosedViewsTest, AViewClosedByItsOwnNoticeLivesUntilTheFrame) {
    GameObject* jeep = objects.Create("jeep", 10);
    auto* view = static_cast<TestView*>(hud->OpenObjectView(jeep, HUDView::kModeTerminal));
    ASSERT_NE(view, nullptr);
    // The view's own handler closes it and goes on using itself.
    Notify(jeep, HUDView::kCodeDestroyed);
    EXPECT_EQ(view->closes, 1);
    EXPECT_EQ(view->GetObject(), nullptr);
    EXPECT_EQ(destroyed, 0);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HUDClosedViewsTest, ClosingAllQueuesTradeViewsToo) {
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* partner = objects.Create("avatar", 12);
    ASSERT_NE(hud->OpenObjectView(jeep, HUDView::kModeTerminal), nullptr);
    ASSERT_NE(hud->OpenObjectView(partner, HUDView::kModeTrade), nullptr);
    hud->CloseAllObjectViews();
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 2u);
    EXPECT_EQ(destroyed, 0);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(destroyed, 2);

    // Closed on its own, a trade view goes at once.
    TestView* trade = static_cast<TestView*>(hud->OpenObjectView(partner, HUDView::kModeTrade));
    ASSERT_NE(trade, nullptr);
    EXPECT_TRUE(hud->CloseView(trade));
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 0u);
}

TEST_F(HUDClosedViewsTest, AQueuedViewIsFoundAndTakenBackUntilTheFrameDeletesIt) {
    GameObject* jeep = objects.Create("jeep", 10);
    GameObject* other = objects.Create("jeep", 11);
    auto* view = static_cast<TestView*>(hud->OpenObjectView(jeep, HUDView::kModeTerminal));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(hud->HasObjectView(jeep));
    EXPECT_EQ(hud->FindObjectView(jeep), view);
    EXPECT_FALSE(hud->HasObjectView(other));
    EXPECT_EQ(hud->FindObjectView(other), nullptr);
    // The hub asks the same of the object the player uses.
    EXPECT_TRUE(hud->GetGameHudHost().Windows().HasOpenObjectView(*jeep));
    EXPECT_FALSE(hud->GetGameHudHost().Windows().HasOpenObjectView(*other));
    EXPECT_EQ(hud->FindObjectView(nullptr), nullptr);

    // Queued, the view still belongs to the object; found, it is registered
    // as open again without a second close or a show.
    (void)hud->CloseView(view);
    EXPECT_EQ(hud->GetOpenViewCount(), 0u);
    EXPECT_TRUE(hud->HasObjectView(jeep));
    EXPECT_EQ(hud->FindObjectView(jeep), view);
    EXPECT_TRUE(hud->IsViewOpen(view));
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 0u);
    EXPECT_EQ(view->closes, 1);
    EXPECT_FALSE(view->IsWidgetVisible());

    // Queued again, a view of another mode sends it back to the queue
    // without a third close.
    (void)hud->CloseView(view);
    EXPECT_EQ(view->closes, 2);
    auto* inventory = static_cast<TestView*>(hud->OpenObjectView(jeep, HUDView::kModeInventory));
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(view->closes, 2);
    EXPECT_FALSE(hud->IsViewOpen(view));
    EXPECT_EQ(hud->ObjectViews().GetClosedViewCount(), 1u);
    EXPECT_EQ(hud->FindObjectView(jeep), inventory);

    // Once the frame deleted the queued views, nothing is left of them.
    (void)hud->CloseView(inventory);
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(hud->HasObjectView(jeep));
    EXPECT_EQ(hud->FindObjectView(jeep), nullptr);
}

class HUDDeadDialogsTest : public HUDFixture {
protected:
    HUDDeadDialogsTest() { HUDDialog::ResetShownCount(); }
    ~HUDDeadDialogsTest() override { HUDDialog::ResetShownCount(); }
};

TEST_F(HUDDeadDialogsTest, AReleasedDialogIsDeletedAtTheNextGameFrame) {
    HUDDialog* dialog = hud->CreateDialog(false);
    ASSERT_NE(dialog, nullptr);
    UIRef<UIWidget> page(dialog->GetPage());
    ASSERT_EQ(page->GetParent(), hudPage);
    (void)dialog->SetVisible(true);
    // OK hides the dialog from inside its own handler, which releases it.
    dialog->OnButtonPressed(dialog->GetOKButton());
    EXPECT_EQ(hud->GetDialogCount(), 1u);
    // Before the frame the same kind is taken again.
    EXPECT_EQ(hud->CreateDialog(false), dialog);
    (void)dialog->SetVisible(true);
    dialog->Hide();
    HUDDialog* kept = hud->CreateDialog(true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(hud->GetDialogCount(), 2u);

    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(hud->GetDialogCount(), 1u);
    EXPECT_EQ(page->GetParent(), nullptr);
    EXPECT_EQ(kept->GetPage()->GetParent(), hudPage);
    // The next one is made afresh.
    HUDDialog* fresh = hud->CreateDialog(false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetPage(), page.Get());
}

TEST_F(HUDDeadDialogsTest, TheMessageDialogIsForgottenWhenItIsDeleted) {
    hud->ShowMessageDialog("@OK");
    HUDDialog* dialog = hud->GetMessageDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Hide();
    hud->UpdateGameFrame(0.01f);
    EXPECT_EQ(hud->GetMessageDialog(), nullptr);
    EXPECT_EQ(hud->GetDialogCount(), 0u);
}

// --- the debug statistics panel -------------------------------------------------------

class ScriptedResistances : public HUDResistanceSource {
public:
    bool GetResistances(GameObject& frame, std::vector<Entry>& ownOut,
                        std::vector<Part>& partsOut) override {
        asked = &frame;
        ownOut = own;
        partsOut = parts;
        return record;
    }
    bool record = true;
    std::vector<Entry> own;
    std::vector<Part> parts;
    GameObject* asked = nullptr;
};

// The HUD attached with the performance window switched on, so that its
// panel exists; the client settings' words restored afterwards.
class HUDDebugLinesTest : public DetachedHUDFixture {
protected:
    HUDDebugLinesTest() {
        HUDPerformance::SetSwitchedOn(true);
        hud->AttachPage(hudPage);
        HUDPerformance::SetSwitchedOn(false);
        objects.Initialize();
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::JeepRecord(),
                            {"frame",
                             {{"type", "framevehicle"},
                              {"mountpoint1_name", "pilot"},
                              {"mountpoint1_isdriver", "true"}}}});
    }
    ~HUDDebugLinesTest() override {
        ClientSettings::Get().systemFlags = savedSystem;
        ClientSettings::Get().displayFlags = savedDisplay;
    }
    std::u16string Lines() { return hud->GetDebugText()->GetLocalText(); }

    uint32_t savedSystem = ClientSettings::Get().systemFlags;
    uint32_t savedDisplay = ClientSettings::Get().displayFlags;
};

TEST_F(HUDDebugLinesTest, ResistanceLinesListTheFrameAndItsParts) {
    ASSERT_NE(hud->GetDebugText(), nullptr);
    ClientSettings& settings = ClientSettings::Get();
    settings.displayFlags |= HUD::kSettingNoEngineStatistics;
    settings.systemFlags |= HUD::kSettingResistanceLines;
    ScriptedResistances source;
    source.own = {{"direct", 0.25f, true}, {"splash", 0.5f, false}};
    source.parts = {{"Left arm", {{"direct", 1.0f, true}}}, {"Hull", {}}};
    hud->SetResistanceSource(&source);
    Avatar* avatar = MakeActiveAvatar(11);
    hud->SetPlayerObject(avatar);

    // On foot: nothing.
    hud->Update(10);
    EXPECT_EQ(Lines(), u"");
    GameObject* frame = objects.Create("frame", 12);
    ASSERT_NE(frame, nullptr);
    frame->AddChild(avatar, 0);
    hud->Update(20);
    EXPECT_EQ(source.asked, frame);
    EXPECT_EQ(Lines(),
              u"\\#FFFFFFdirect (25%)\n\\#FFFFFFsplash (50%!)\n\\#FFFFFFLeft arm: direct (100%)\n");

    // Switched off, or a frame without a record: nothing.
    settings.systemFlags &= ~HUD::kSettingResistanceLines;
    hud->Update(30);
    EXPECT_EQ(Lines(), u"");
    settings.systemFlags |= HUD::kSettingResistanceLines;
    source.record = false;
    hud->Update(40);
    EXPECT_EQ(Lines(), u"");
    frame->RemoveChild(avatar);
    hud->SetResistanceSource(nullptr);
}

TEST_F(HUDDebugLinesTest, InAnotherVehicleThereAreNoResistanceLines) {
    ClientSettings::Get().systemFlags |= HUD::kSettingResistanceLines;
    ScriptedResistances source;
    source.own = {{"direct", 0.25f, true}};
    hud->SetResistanceSource(&source);
    Avatar* avatar = MakeActiveAvatar(11);
    hud->SetPlayerObject(avatar);
    GameObject* jeep = objects.Create("jeep", 12);
    jeep->AddChild(avatar, 0);
    hud->Update(10);
    EXPECT_EQ(source.asked, nullptr);
    jeep->RemoveChild(avatar);
    hud->SetResistanceSource(nullptr);
}

// The monitor's statistics as the panel lists them: nothing before the
// monitor profiles, then eleven lines, the busiest counters first.
TEST(HUDEngineStatisticsTest, ElevenLinesWhileTheMonitorProfiles) {
    engine3d::CommandParser parser;
    TempFolder folder;
    engine3d::RenderCore core;
    uint64_t cycles = 1000;
    engine3d::PerformanceMonitor::Links links;
    links.core = &core;
    links.counter = [&cycles] { return cycles; };
    engine3d::PerformanceMonitor monitor(folder.Path(), links);
    HUDEngineStatistics statistics;
    EXPECT_FALSE(statistics.Read(monitor)) << "statistics off before profiling";
    // Frames at 20 a second, below the monitor's threshold.
    for (uint32_t frame = 1; frame <= 7; ++frame) {
        cycles += 100000000;
        engine3d::gRenderFrameCount = frame;
        monitor.FrameHousekeeping();
    }
    engine3d::gRenderFrameCount = 0;
    for (const auto& [id, span] : {std::pair{7, 500}, std::pair{3, 900}}) {
        monitor.StartCounter(id);
        cycles += static_cast<uint64_t>(span);
        monitor.StopCounter(id);
    }
    ASSERT_TRUE(statistics.Read(monitor));
    EXPECT_EQ(statistics.lines[0].text, "Frame 7");
    EXPECT_EQ(statistics.lines[1].text, "Frame rate 20.0");
    EXPECT_EQ(statistics.lines[1].colour, 0xFF4040);
    EXPECT_EQ(statistics.lines[3].text, "Frame time 50.00 ms");
    EXPECT_EQ(statistics.lines[6].text, "Counter 3: 1 x, 900 cycles");
    EXPECT_EQ(statistics.lines[7].text, "Counter 7: 1 x, 500 cycles");
    EXPECT_EQ(statistics.lines[8].text, "");
    for (const HUDEngineStatistics::Line& line : statistics.lines) {
        EXPECT_LE(line.text.size(), HUDEngineStatistics::kLineLength);
    }
}

TEST(HUDResistanceLineTest, ThePercentageIsNeverNegativeOrUndefined) {
    const struct {
        const char* part;
        float resistance;
        bool flag;
        const char* line;
    } cases[] = {
        {"", 0.333f, true, "direct (33%)"},
        {"", 1.5f, false, "direct (150%!)"},
        {"", -0.5f, true, "direct (0%)"},
        {"", NAN, true, "direct (0%)"},
        {"", INFINITY, true, "direct (4000000000%)"},
        {"Leg", 0.1f, false, "Leg: direct (10%!)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HUD::FormatResistanceLine(c.part, {"direct", c.resistance, c.flag}), c.line)
            << c.resistance;
    }
}

}  // namespace
}  // namespace hudtest
