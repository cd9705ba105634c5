#include "knclient/hud/HUDFrameDrawer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "game_engine/Engine3d.h"
#include "game_engine/FacadeFixture.h"
#include "game_engine/MyThunk.h"
#include "game_engine/render/RenderCore.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/view/ViewForward.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIRectangle.h"

namespace {

TEST(HUDFrameDrawerMath, MountAnglesWrapIntoHalfTurns) {
    const struct {
        int32_t units;
        float degrees;
    } cases[] = {
        {0, 0.0f},     {4096, 90.0f},   {8192, 180.0f}, {8193, -179.978027f}, {-8193, 179.978027f},
        {16384, 0.0f}, {-4096, -90.0f}, {20480, 90.0f}, {1, 0.02197265625f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(HUDFrameDrawer::MountAngleDegrees(c.units), c.degrees, 1e-4f) << c.units;
    }
}

TEST(HUDFrameDrawerMath, WeaponRayIsItsRangeUpTo300) {
    const struct {
        float range;
        float length;
    } cases[] = {{0.0f, 300.0f}, {-5.0f, 300.0f},  {NAN, 300.0f},
                 {50.0f, 50.0f}, {300.0f, 300.0f}, {1000.0f, 300.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(HUDFrameDrawer::WeaponRayLength(c.range), c.length) << c.range;
    }
}

TEST(HUDFrameDrawerMath, AimLineBehindTheCameraReaches2048Pixels) {
    float x = 0;
    float y = 0;
    ASSERT_TRUE(HUDFrameDrawer::AimLineEnd(512, 384, 600, 300, true, x, y));
    EXPECT_EQ(x, 600.0f);
    EXPECT_EQ(y, 300.0f);
    ASSERT_TRUE(HUDFrameDrawer::AimLineEnd(512, 384, 515, 388, false, x, y));
    EXPECT_FLOAT_EQ(x, 512.0f + 0.6f * 2048.0f);
    EXPECT_FLOAT_EQ(y, 384.0f + 0.8f * 2048.0f);
    // Straight behind: it projects onto the centre and gives no direction.
    EXPECT_FALSE(HUDFrameDrawer::AimLineEnd(512, 384, 512, 384, false, x, y));
}

// A player whose weapon, muzzle and aim-line target the tests set.
class ScriptedPlayer : public HUDFramePlayer {
public:
    Weapon* GetHeldWeapon(GameObject&) override { return held; }
    float GetTolerance(Weapon&) override { return tolerance; }
    bool GetMuzzleRay(Weapon&, Vector3d& from, std::array<int32_t, 3>& angles) override {
        from = start;
        angles = aim;
        return true;
    }
    std::string GetCrosshairName(Weapon&) override { return "RifleCrosshair"; }
    Weapon* held = nullptr;
    float tolerance = 0.0f;
    Vector3d start;
    std::array<int32_t, 3> aim{};
};

// The drawer on a whole engine (a 1024 x 768 recording device, the camera
// at the origin looking down +z), over a HUD page with the crosshair pages.
class HUDFrameDrawerTest : public engine3d::test::FacadeFixture {
protected:
    void SetUp() override {
        FacadeFixture::SetUp();
        UIManager::GetInstance()->SetScreenSize(1024, 768);
        ui = std::make_unique<KorvaneUI>(1, nullptr);
        hud = MakeUIRef<UIPage>();
        hud->SetName("hud");
        hud->SetSize(UIPoint(1024, 768));
        crosshairPage = AddPage("DefaultCrosshair", 64);
        unarmed = AddPage("UnarmedCrosshair", 16);
        UIRef<UIRectangle> reticle = MakeUIRef<UIRectangle>();
        reticle->SetName("Reticle");
        reticle->SetSize(UIPoint(8, 8));
        ASSERT_TRUE(crosshairPage->AddChild(reticle.Get()));
        drawer = std::make_unique<HUDFrameDrawer>(*ui);
        drawer->SetEngine(FacadeFixture::engine.get());
        drawer->AttachPage(hud.Get());
        drawer->SetPlayer(&player);
        parts = std::make_unique<gametest::GameParts>();
        parts->objects.Initialize();
        parts->objects.AddRecords({gametest::AvatarRecord(),
                                   gametest::JeepRecord(),
                                   {"rifle", {{"type", "weapon"}}},
                                   {"clip", {{"type", "ammunition"}}}});
        avatar = parts->MakeActiveAvatar(10);
        weapon = gametest::ArmHolder(parts->objects, *avatar, "rifle", 11);
        // The muzzle looks down the camera's axis.
        for (int32_t pitch : {4096, -4096, 0}) {
            player.aim = {0, pitch, 0};
            if (ViewForward(player.aim).z > 0.99f) {
                break;
            }
        }
        ASSERT_GT(ViewForward(player.aim).z, 0.99f);
    }
    void TearDown() override {
        drawer.reset();
        ui.reset();
        parts.reset();
        UIManager::DestroyInstance();
    }
    UIPage* AddPage(const char* name, int32_t side) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetSize(UIPoint(side, side));
        page->SetVisible(false);
        EXPECT_TRUE(hud->AddChild(page.Get()));
        return page.Get();
    }
    engine3d::TriList& ListOf(const char* material) {
        return FacadeFixture::engine->GetScreenPipeline().ListOf(
            *FacadeFixture::engine->GetMaterialFactory().LocateMaterial(InternName(material)));
    }

    std::unique_ptr<gametest::GameParts> parts;
    std::unique_ptr<KorvaneUI> ui;
    UIRef<UIPage> hud;
    UIPage* crosshairPage = nullptr;
    UIPage* unarmed = nullptr;
    std::unique_ptr<HUDFrameDrawer> drawer;
    ScriptedPlayer player;
    Avatar* avatar = nullptr;
    Weapon* weapon = nullptr;
};

TEST_F(HUDFrameDrawerTest, CrosshairSitsAtTheProjectedAimPoint) {
    // Empty hands: the unarmed crosshair in first person.
    drawer->UpdateCrosshairs(*avatar);
    EXPECT_TRUE(unarmed->IsVisible());
    // A weapon aiming down the view's axis: its crosshair at the centre.
    player.held = weapon;
    weapon->SetConeOfFire(5.0f);
    drawer->UpdateCrosshairs(*avatar);
    EXPECT_FALSE(unarmed->IsVisible());
    EXPECT_TRUE(crosshairPage->IsVisible());
    EXPECT_NEAR(crosshairPage->GetLocation().x, 480, 1);
    EXPECT_NEAR(crosshairPage->GetLocation().y, 352, 1);
    // The aim point off to the side moves the page with it.
    player.start = Vector3d(2.0f, 0.0f, 0.0f);
    drawer->UpdateCrosshairs(*avatar);
    EXPECT_TRUE(crosshairPage->IsVisible());
    // The page moves by the aim point's offset from the screen centre.
    engine3d::ScreenPoint projected;
    bool inFront = false;
    const Vector3d aimPoint = player.start + ViewForward(player.aim) * weapon->GetRange();
    (void)FacadeFixture::engine->WorldToScreenAny(&aimPoint, &projected, inFront);
    ASSERT_TRUE(inFront);
    ASSERT_GT(std::fabs(projected.x - 512.0f), 50.0f);
    EXPECT_NEAR(crosshairPage->GetLocation().x, 480.0f + (projected.x - 512.0f), 1.0f);
    EXPECT_NEAR(crosshairPage->GetLocation().y, 352, 1);
    // A hit nearer than the tolerance hides it; so does an aim point behind.
    player.start = Vector3d();
    player.tolerance = 400.0f;
    drawer->UpdateCrosshairs(*avatar);
    EXPECT_FALSE(crosshairPage->IsVisible());
    player.tolerance = 0.0f;
    player.aim[1] = -player.aim[1];
    drawer->UpdateCrosshairs(*avatar);
    EXPECT_FALSE(crosshairPage->IsVisible());
}

TEST_F(HUDFrameDrawerTest, AimLineIsAOnePixelBlackQuad) {
    engine3d::TriList& list = ListOf("ui_null");
    const int32_t before = list.GetVertexCount();
    drawer->DrawAimLine(Vector3d(5.0f, 0.0f, 10.0f));
    ASSERT_EQ(list.GetVertexCount(), before + 4);
    const engine3d::ScreenVertex* v = list.GetVertices() + before;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].colour, 0xFF000000u);
        EXPECT_FLOAT_EQ(v[i].z, 0.1f);
    }
    // From the centre, one pixel across.
    EXPECT_NEAR((v[0].x + v[3].x) / 2, 512.0f, 0.01f);
    EXPECT_NEAR((v[0].y + v[3].y) / 2, 384.0f, 0.01f);
    EXPECT_NEAR(std::hypot(v[0].x - v[3].x, v[0].y - v[3].y), 1.0f, 1e-3f);
    // Behind the camera it runs 2048 pixels.
    drawer->DrawAimLine(Vector3d(5.0f, 0.0f, -10.0f));
    ASSERT_EQ(list.GetVertexCount(), before + 8);
    v = list.GetVertices() + before + 4;
    EXPECT_NEAR(std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), 2048.0f, 0.5f);
    // Straight behind: nothing.
    drawer->DrawAimLine(Vector3d(0.0f, 0.0f, -10.0f));
    EXPECT_EQ(list.GetVertexCount(), before + 8);
}

TEST_F(HUDFrameDrawerTest, GuidedMissileOverlayIsOneFullScreenQuad) {
    drawer->DrawGuidedMissileOverlay(0.016f);
    EXPECT_EQ(recorder->Count("DrawIndexedPrimitiveUP"), 0u) << "no material, no overlay";
    (void)FacadeFixture::engine->GetMaterialFactory().LocateMaterial(InternName("rocketmotion"));
    recorder->ClearLog();
    // Under a hundredth of a second the picture keeps its corner.
    drawer->DrawGuidedMissileOverlay(0.005f);
    EXPECT_EQ(drawer->GetOverlayCorner(), 0);
    const auto draws = recorder->CallsOf("DrawIndexedPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[2], 4.0);  // four vertices, two triangles
    EXPECT_EQ(draws[0].args[3], 2.0);
    // More than a hundredth: a corner drawn at random, 0..3.
    for (int i = 0; i < 8; ++i) {
        drawer->DrawGuidedMissileOverlay(0.011f);
        EXPECT_GE(drawer->GetOverlayCorner(), 0);
        EXPECT_LE(drawer->GetOverlayCorner(), 3);
    }
    EXPECT_EQ(recorder->CallsOf("DrawIndexedPrimitiveUP").size(), 9u);
}

// The UI's drawing keeps the world pass's marks out and gives them back:
// the render-state flag is saved and only its lowest bit drawn with, the
// render core draws in 2D with the identity world transform, and the clip
// rectangles of the UI end with it.
TEST_F(HUDFrameDrawerTest, TheUIDrawsWithTheStateFlagsLowestBitAndGivesTheFlagBack) {
    engine3d::RenderCore& core = FacadeFixture::engine->GetRenderCore();
    const uint32_t capabilities = core.GetRenderContextFlags() & 0x600u;
    core.SetRenderContextFlags(engine3d::rcflag::kForcedMaterial | engine3d::rcflag::kLateList |
                               0x1u);
    const uint32_t before = core.GetRenderStateFlag();
    ASSERT_EQ(before & 0x121u, 0x121u);
    (void)core.SetViewport(0, 0, 99, 99);
    const Matrix moved = [] {
        Matrix m = engine3d::IdentityMatrix();
        m.m[3][0] = 40.0f;
        return m;
    }();
    core.SetWorldTransform(&moved, true);

    drawer->BeginUI(true);
    EXPECT_TRUE(core.IsDrawingUI());
    EXPECT_EQ(core.GetRenderStateFlag(), 0x1u);
    EXPECT_EQ(core.GetRenderContextFlags() & 0x600u, capabilities);
    EXPECT_EQ(core.GetForcedMaterial(), nullptr);
    EXPECT_EQ(core.GetWorldTransform(), &engine3d::IdentityMatrix());
    // The UI clips its pages.
    (void)core.SetViewport(10, 20, 50, 60);
    drawer->EndUI();

    EXPECT_FALSE(core.IsDrawingUI());
    EXPECT_EQ(core.GetRenderStateFlag(), before);
    EXPECT_EQ(core.GetRenderContextFlags() & 0x600u, capabilities);
    int left = 0, top = 0, right = 0, bottom = 0;
    core.GetViewport(left, top, right, bottom);
    EXPECT_EQ((std::array<int, 4>{left, top, right, bottom}), (std::array<int, 4>{0, 0, 99, 99}));
    // A second end finds no 2D drawing to finish.
    (void)core.SetViewport(0, 0, 1023, 767);
    drawer->EndUI();
    core.GetViewport(left, top, right, bottom);
    EXPECT_EQ(right, 1023);
    core.SetRenderStateFlag(0);
}

TEST_F(HUDFrameDrawerTest, VisorFollowsTheHudPage) {
    ASSERT_NE(drawer->GetVisor(), nullptr);
    EXPECT_FLOAT_EQ(drawer->GetVisor()->GetScopeRadius(), 340.0f);
    hud->SetSize(UIPoint(1600, 1200));
    drawer->UpdateLayout();
    EXPECT_FLOAT_EQ(drawer->GetVisor()->GetScopeRadius(), 531.25f);
    EXPECT_FLOAT_EQ(drawer->GetVisor()->GetBandWidth(), 62.5f);
}

}  // namespace
