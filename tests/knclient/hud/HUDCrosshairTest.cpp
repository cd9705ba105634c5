/*
 * Checks how a HUD crosshair turns a weapon's cone of fire into the places, sizes, colours and
 * visibility of the twenty pieces on its page. The fixture builds a real widget tree and arms an
 * avatar with a rifle. A layout then runs in a fixed order: the field of view is set,
 * UpdateConeOfFire turns the cone into a pixel radius, and Layout places the pieces by it. Colour,
 * hit colour and deploy state are stored on the crosshair between layouts. The special crosshairs
 * come from MakeHUDCrosshair by name and are run against the same page, so only their layout rules
 * differ.
 */
#include "knclient/hud/status/HUDCrosshair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "knclient/game/KorvaneGameTestSupport.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIEllipse.h"
#include "ui/widgets/UIRectangle.h"

namespace {

// A lobbing fire mode at a fixed elevation.
class LobbingWeapons : public HUDCrosshairWeapons {
public:
    // The units are written whatever the answer is; the return value alone tells whether a lob
    // angle applies.
    bool GetLobAngle(Weapon&, int32_t& units) const override {
        units = lobUnits;
        return lob;
    }
    bool lob = false;
    // Counted in 16384 units to the turn, so 455 is 455 / 16384 * 360, about 10 degrees.
    int32_t lobUnits = 0;
};

// A 1024 x 768 screen page holding a 64 x 64 crosshair page whose twenty
// pieces are 8 x 6 rectangles ("COF" an ellipse unless told otherwise); a
// rifle whose cone of fire the tests set.
class HUDCrosshairTest : public ::testing::Test, protected gametest::GameParts {
protected:
    HUDCrosshairTest() {
        screen = MakeUIRef<UIPage>();
        screen->SetName("hud");
        // Both expected numbers and pixel scale rest on this size: a 64 x 64 page centres at (1024
        // - 64) / 2 = 480 and (768 - 64) / 2 = 352, and the cone's radius is its angle in radians
        // times the height of 768.
        screen->SetSize(UIPoint(1024, 768));
        page = AddCrosshairPage("DefaultCrosshair", true);
        objects.Initialize();
        // The records have to be in place before the avatar and the rifle are made below, since
        // objects are created by these type names.
        objects.AddRecords({gametest::AvatarRecord(),
                            gametest::JeepRecord(),
                            {"rifle", {{"type", "weapon"}}},
                            {"clip", {{"type", "ammunition"}}}});
        player = MakeActiveAvatar(10);
        weapon = gametest::ArmHolder(objects, *player, "rifle", 11);
    }

    // Returns a borrowed pointer: the local reference ends with the function, and the page lives
    // on as a child of the screen. A second call adds another page beside the first and leaves the
    // fixture's `page` as it was.
    UIPage* AddCrosshairPage(const char* name, bool ellipse, bool withPieces = true) {
        UIRef<UIPage> made = MakeUIRef<UIPage>();
        made->SetName(name);
        made->SetSize(UIPoint(64, 64));
        if (withPieces) {
            for (const char* piece : HUDCrosshair::kPieceNames) {
                UIRef<UIWidget> widget;
                // The widget type of "COF" picks the behaviour under test: an ellipse stays hidden
                // until there is a hit colour, a rectangle is drawn as a small dot.
                if (ellipse && std::string(piece) == "COF") {
                    widget = MakeUIRef<UIEllipse>();
                } else {
                    widget = MakeUIRef<UIRectangle>();
                }
                widget->SetName(piece);
                widget->SetSize(UIPoint(8, 6));
                // EXPECT and not ASSERT, because a fatal assertion returns without a value and so
                // cannot stand in a function that returns a pointer.
                EXPECT_TRUE(made->AddChild(widget.Get()));
            }
        }
        EXPECT_TRUE(screen->AddChild(made.Get()));
        return made.Get();
    }

    // Searches whatever `page` points at now, so a test that reassigns `page` redirects these
    // lookups as well. The cast is unchecked: the name must be that of a widget on the page.
    UIWidget* Piece(const char* name) const {
        return static_cast<UIWidget*>(page->GetObjectFromPath(name));
    }

    // The crosshair laid out for a cone in degrees at the field of view.
    void LayOut(HUDCrosshair& crosshair, float coneDegrees, float fieldOfView = 1.0f) {
        // The field of view goes in before the cone update, which uses it for the radius; the
        // layout comes last because it places the pieces by that radius. The last two zeros are
        // the aim offset, so the page stays at its base position.
        crosshair.SetFieldOfView(fieldOfView);
        weapon->SetConeOfFire(coneDegrees);
        crosshair.UpdateConeOfFire(weapon, 0.0f, 0.0f, 0.0f, 0.0f);
        crosshair.Layout();
    }

    // The one owning reference among these fields; the page is borrowed from this tree, and the
    // avatar and weapon are plain pointers the fixture does not free.
    UIRef<UIPage> screen;
    UIPage* page = nullptr;
    Avatar* player = nullptr;
    Weapon* weapon = nullptr;
};

TEST_F(HUDCrosshairTest, AttachCentresThePageAndReadsItsColours) {
    // Has to be set before the attach, which reads the colours. No other colour is named on the
    // page, so the remaining three show their defaults.
    ASSERT_TRUE(page->SetProperty("enemycolor", u"#102030"));
    HUDCrosshair crosshair;
    crosshair.AttachPage(page);
    ASSERT_TRUE(crosshair.IsAttached());
    EXPECT_EQ(crosshair.GetName(), "DefaultCrosshair");
    // The centre lies two pixels past the middle of the 64-pixel page. Pieces are placed around it
    // by half their size: the 8 x 6 reticle starts at 34 - 4 = 30 and 34 - 3 = 31.
    EXPECT_EQ(crosshair.GetCenter(), UIPoint(34, 34));
    EXPECT_EQ(crosshair.GetBasePosition(), UIPoint(480, 352));
    EXPECT_EQ(page->GetLocation(), UIPoint(480, 352));
    // The reticle's centre is the crosshair's.
    EXPECT_EQ(Piece("Reticle")->GetLocation(), UIPoint(30, 31));
    EXPECT_EQ(crosshair.GetEnemyColor(), UIColor(0x10, 0x20, 0x30, 255));
    EXPECT_EQ(crosshair.GetDefaultColor(), UIColor::White);
    EXPECT_EQ(crosshair.GetFriendlyColor(), UIColor::Green);
    EXPECT_EQ(crosshair.GetRangeColor(), UIColor::Yellow);
    // No count has been given yet, and a crosshair starts as out of ammo.
    EXPECT_TRUE(crosshair.IsOutOfAmmo());

    // A new screen size: the page is centred again.
    screen->SetSize(UIPoint(1600, 1200));
    // The position is worked out again from the screen's present size: (1600 - 64) / 2 = 768 and
    // (1200 - 64) / 2 = 568.
    crosshair.Recenter();
    EXPECT_EQ(page->GetLocation(), UIPoint(768, 568));
    crosshair.DetachPage();
    EXPECT_FALSE(crosshair.IsAttached());
    // The piece pointers must go with the page, or they would outlive the widgets they point at.
    EXPECT_EQ(crosshair.GetPiece(HUDCrosshair::kReticle), nullptr);
}

// Radius and corner distance of the cone, and whether the corners show.
TEST_F(HUDCrosshairTest, ConeOfFireSetsRadiusAndCorners) {
    // The radius is degrees * pi / 180 * 768 / field of view: 5 degrees give 67.02, and 134.04 at
    // a field of view of 0.5. The corner distance is the radius times about 0.7071, cut to a whole
    // number, so 67.02 gives 47.39 and then 47. A zero cone does not collapse to nothing but keeps
    // a radius of 3.33 and a distance of 3.
    const struct {
        float degrees;
        float fieldOfView;
        float radius;
        int32_t corner;
        bool cornersShown;
    } cases[] = {
        {0.0f, 1.0f, 3.33f, 3, false},
        {5.0f, 1.0f, 67.02f, 47, true},
        // 42.5 px: exactly the minimum corner distance of 30.
        {42.5f / 768.0f / 0.01745329238474369f, 1.0f, 42.5f, 30, true},
        {41.5f / 768.0f / 0.01745329238474369f, 1.0f, 41.5f, 29, false},
        // Zoomed in twice: twice the radius.
        {5.0f, 0.5f, 134.04f, 94, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The crosshair is new for each case but the page is shared, so Layout has to set the
        // corners' visibility both ways: the 41.5 case must hide what the 42.5 case has just
        // shown.
        HUDCrosshair crosshair;
        crosshair.AttachPage(page);
        LayOut(crosshair, c.degrees, c.fieldOfView);
        EXPECT_NEAR(crosshair.GetConeRadius(), c.radius, 0.01f);
        EXPECT_EQ(crosshair.GetCornerDistance(), c.corner);
        for (const char* corner :
             {"COF_TopLeft", "COF_Fade_TopRight", "COF_BottomLeft", "COF_Fade_BottomRight"}) {
            EXPECT_EQ(Piece(corner)->IsVisible(), c.cornersShown) << corner;
        }
        // The side pieces sit the radius away from the centre (34, 34).
        const int32_t r = static_cast<int32_t>(std::trunc(34.0f + c.radius + 1.0f));
        // For a radius of 67.02 the right piece starts at trunc(102.02) = 102. The left and top
        // pieces are also moved back by their own width of 8 or height of 6, so that their inner
        // edge faces the centre; the left one starts at trunc(-41.02) = -41.
        EXPECT_EQ(Piece("COF_Right")->GetLocation(), UIPoint(r, 31));
        EXPECT_EQ(Piece("COF_Left")->GetLocation().x,
                  static_cast<int32_t>(std::trunc(34.0f - c.radius - 8.0f)));
        EXPECT_EQ(Piece("COF_Top")->GetLocation(),
                  UIPoint(30, static_cast<int32_t>(std::trunc(34.0f - c.radius - 6.0f))));
        EXPECT_TRUE(Piece("COF_Bottom")->IsVisible());
        if (c.cornersShown) {
            const int32_t d = c.corner;
            // With d = 47 the top left corner starts at (-21, -19) and the bottom right one at
            // (81, 82); the extra pixel is in y only.
            EXPECT_EQ(Piece("COF_TopLeft")->GetLocation(), UIPoint(34 - 8 - d, 34 - 6 - d));
            EXPECT_EQ(Piece("COF_BottomRight")->GetLocation(), UIPoint(34 + d, 34 + d + 1));
        }
    }
}

TEST_F(HUDCrosshairTest, AimOffsetMovesThePageAndZeroFieldOfViewKeepsThePrevious) {
    HUDCrosshair crosshair;
    crosshair.AttachPage(page);
    crosshair.SetFieldOfView(0.5f);
    // The radius is divided by the field of view, so a zero would make it infinite and a negative
    // one would turn it inside out. NaN needs its own care, as it compares false with every number
    // and slips through a plain "less than or equal to zero" check.
    for (float bad : {0.0f, -1.0f, NAN}) {
        crosshair.SetFieldOfView(bad);
        EXPECT_EQ(crosshair.GetFieldOfView(), 0.5f);
    }
    weapon->SetConeOfFire(5.0f);
    // No Layout follows: this call alone sets the radius and moves the page. 480 - 20.7 = 459.3
    // becomes 459 and 352 + 10.9 = 362.9 becomes 362; truncating the offset first would give 460.
    crosshair.UpdateConeOfFire(weapon, 12.0f, -3.0f, -20.7f, 10.9f);
    EXPECT_NEAR(crosshair.GetConeRadius(), 134.04f, 0.01f);
    // The offset is added to the base, then truncated.
    EXPECT_EQ(page->GetLocation(), UIPoint(459, 362));
    // No weapon: nothing changes.
    crosshair.UpdateConeOfFire(nullptr, 0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_EQ(page->GetLocation(), UIPoint(459, 362));
}

TEST_F(HUDCrosshairTest, LobbingFireModeUsesItsElevation) {
    // Declared before the crosshair, which is handed only its address, so that it is destroyed
    // after it.
    LobbingWeapons lobbing;
    lobbing.lob = true;
    lobbing.lobUnits = 455;  // 10 degrees (16384 units a turn)
    HUDCrosshair crosshair;
    crosshair.SetWeapons(&lobbing);
    crosshair.AttachPage(page);
    LayOut(crosshair, 1.0f);
    // About 134.0 pixels. The weapon's own cone of one degree would give 13.4, so the lob angle
    // replaces the cone and is not added to it.
    EXPECT_NEAR(crosshair.GetConeRadius(), 455.0f / 16384.0f * 6.2831855f * 768.0f, 0.05f);
}

TEST_F(HUDCrosshairTest, HitColourTurnsTheEllipseIntoATranslucentDisc) {
    HUDCrosshair crosshair;
    crosshair.AttachPage(page);
    LayOut(crosshair, 5.0f);
    auto* cof = static_cast<UIEllipse*>(Piece("COF"));
    EXPECT_FALSE(cof->IsVisible());

    const UIColor hit(200, 40, 10, 255);
    crosshair.SetHitColor(hit);
    // The hit colour is only stored until a layout runs; the same goes for clearing it further
    // down.
    crosshair.Layout();
    EXPECT_TRUE(cof->IsVisible());
    // A square of side 3d = 141 centred on the centre.
    EXPECT_EQ(cof->GetSize(), UIPoint(141, 141));
    EXPECT_EQ(cof->GetLocation(), UIPoint(34 - 70, 34 - 70));
    EXPECT_EQ(cof->GetColor(), hit);
    EXPECT_EQ(cof->GetInnerRadiusColor(), hit);
    EXPECT_FLOAT_EQ(cof->GetOpacity(), 0.35f);
    std::u16string value;
    // A ring as thick as its whole side has no hole left, which is what makes the ellipse a filled
    // disc.
    ASSERT_TRUE(cof->GetProperty("Thickness", value));
    // The property comes back as UTF-16 text. A number is written in ASCII, so narrowing it unit
    // by unit loses nothing before the conversion.
    EXPECT_EQ(std::stof(std::string(value.begin(), value.end())), 141.0f);
    ASSERT_TRUE(cof->GetProperty("InnerRadiusOpacity", value));
    EXPECT_EQ(std::stof(std::string(value.begin(), value.end())), 0.0f);

    crosshair.ClearHitColor();
    crosshair.Layout();
    EXPECT_FALSE(cof->IsVisible());
    // With no hit colour set, the getter answers with the default colour.
    EXPECT_EQ(crosshair.GetHitColor(), crosshair.GetDefaultColor());
}

TEST_F(HUDCrosshairTest, PlainCofIsATwoPixelDotAndColourReachesEveryPiece) {
    // Reassigning the fixture's `page` makes LayOut's results and Piece refer to the new page,
    // whose "COF" is a rectangle.
    page = AddCrosshairPage("Plain", false);
    HUDCrosshair crosshair;
    crosshair.AttachPage(page);
    LayOut(crosshair, 0.0f);
    EXPECT_TRUE(Piece("COF")->IsVisible());
    EXPECT_EQ(Piece("COF")->GetLocation(), UIPoint(31, 31));
    EXPECT_EQ(Piece("COF")->GetSize(), UIPoint(2, 2));
    const UIColor colour(1, 2, 3, 255);
    crosshair.SetColor(colour);
    for (const char* name : HUDCrosshair::kPieceNames) {
        EXPECT_EQ(Piece(name)->GetColor(), colour) << name;
    }
}

TEST_F(HUDCrosshairTest, PageWithoutPiecesWorks) {
    // A page may lack any of the pieces. The calls below have no result to compare; reaching the
    // visibility checks without a null access is the test.
    UIPage* bare = AddCrosshairPage("Bare", false, false);
    HUDCrosshair crosshair;
    crosshair.AttachPage(bare);
    LayOut(crosshair, 5.0f);
    crosshair.SetColor(UIColor::Red);
    crosshair.SetHitColor(UIColor::Red);
    crosshair.Layout();
    crosshair.Hide();
    EXPECT_FALSE(bare->IsVisible());
    crosshair.Show();
    EXPECT_TRUE(bare->IsVisible());
    // Without a page nothing is touched.
    HUDCrosshair unbound;
    unbound.AttachPage(nullptr);
    LayOut(unbound, 5.0f);
    unbound.Show();
    EXPECT_FALSE(unbound.IsAttached());
}

// What each special crosshair shows of the twenty pieces.
TEST_F(HUDCrosshairTest, SpecialLayoutsShowTheirOwnPieces) {
    for (const char* name : {"AceCrosshair", "REKCrosshair", "ZureCrosshair", "SingleBombCrosshair",
                             "ClusterBombCrosshair"}) {
        SCOPED_TRACE(name);
        // Owns the crosshair, so the reference taken from it below is good only within this pass
        // of the loop.
        HUDCrosshairKind kind = MakeHUDCrosshair(name);
        ASSERT_NE(kind.crosshair, nullptr);
        HUDCrosshair& crosshair = *kind.crosshair;
        // Attached to the fixture's page, not to the one named in kind.page, so the pieces and
        // their sizes are the same for all five.
        crosshair.AttachPage(page);
        LayOut(crosshair, 5.0f);  // r 67.02, d 47
        // Lists the visible pieces in the order of kPieceNames, so one string comparison also
        // proves that the others are hidden.
        std::string shown;
        for (const char* piece : HUDCrosshair::kPieceNames) {
            if (Piece(piece)->IsVisible()) {
                shown += std::string(shown.empty() ? "" : " ") + piece;
            }
        }
        const std::string n = name;
        if (n == "AceCrosshair") {
            EXPECT_EQ(shown, "COF");
            EXPECT_EQ(Piece("COF")->GetLocation(), UIPoint(24, 24));
            EXPECT_EQ(Piece("COF")->GetSize(), UIPoint(19, 19));
            EXPECT_EQ(Piece("COF")->GetColor(), UIColor::Red);
            // Until deploying is allowed the crosshair is red; the new state reaches the pieces
            // through the next Layout.
            crosshair.SetDeployAllowed(true);
            crosshair.Layout();
            EXPECT_EQ(Piece("Reticle")->GetColor(), UIColor::Green);
        } else if (n == "REKCrosshair") {
            EXPECT_EQ(shown, "COF");
            EXPECT_EQ(Piece("COF")->GetLocation(), UIPoint(32, 32));
        } else if (n == "ZureCrosshair") {
            EXPECT_STREQ(kind.page, "PistolZureCrosshair");
            EXPECT_EQ(shown, "COF_Top COF_BottomLeft COF_BottomRight");
            EXPECT_EQ(Piece("COF_BottomLeft")->GetLocation(), UIPoint(34 - 8 - 47, 34 + 48));
            // trunc(34 - 67.02 - 6) rounds toward zero.
            EXPECT_EQ(Piece("COF_Top")->GetLocation(), UIPoint(30, -39));
        } else {
            EXPECT_EQ(shown, "Reticle");
            // Bomb crosshairs scale the reticle with the cone: three times the corner distance, 3
            // * 47 = 141, with half of it, 70, taken off the centre.
            EXPECT_EQ(Piece("Reticle")->GetSize(), UIPoint(141, 141));
            EXPECT_EQ(Piece("Reticle")->GetLocation(), UIPoint(34 - 70, 34 - 70));
        }
        // Every special crosshair keeps to the same twenty pieces.
        crosshair.DetachPage();
        // The special layouts hide and resize the shared pieces. They are put back so that the
        // next name starts from visible 8 x 6 pieces and its list shows only its own hiding.
        for (const char* piece : HUDCrosshair::kPieceNames) {
            Piece(piece)->SetVisible(true);
            Piece(piece)->SetSize(UIPoint(8, 6));
        }
    }
}

// "PistolZureCrosshair" is a page name and not a crosshair name: passed in as a name it falls back
// to the default page, like an unknown rifle, and does not give the Zure class.
TEST_F(HUDCrosshairTest, NamesPickClassAndPage) {
    const struct {
        const char* name;
        const char* page;
    } cases[] = {
        {"AceCrosshair", "DefaultCrosshair"},
        {"REKCrosshair", "DefaultCrosshair"},
        {"ZureCrosshair", "PistolZureCrosshair"},
        {"ClusterBombCrosshair", "ClusterBombCrosshair"},
        {"SingleBombCrosshair", "SingleBombCrosshair"},
        {"PistolZureCrosshair", "DefaultCrosshair"},
        {"AnyRifle", "DefaultCrosshair"},
    };
    for (const auto& c : cases) {
        HUDCrosshairKind kind = MakeHUDCrosshair(c.name);
        ASSERT_NE(kind.crosshair, nullptr);
        EXPECT_STREQ(kind.page, c.page) << c.name;
    }
    // The temporary that owns the crosshair lives to the end of the whole expression, so the raw
    // pointer is still good during the cast.
    EXPECT_NE(
        dynamic_cast<HUDPistolZureCrosshair*>(MakeHUDCrosshair("ZureCrosshair").crosshair.get()),
        nullptr);
    EXPECT_EQ(dynamic_cast<HUDPistolZureCrosshair*>(
                  MakeHUDCrosshair("PistolZureCrosshair").crosshair.get()),
              nullptr);
    EXPECT_NE(dynamic_cast<HUDAceCrosshair*>(MakeHUDCrosshair("AceCrosshair").crosshair.get()),
              nullptr);
}

TEST_F(HUDCrosshairTest, AmmoCount) {
    HUDCrosshair crosshair;
    crosshair.SetAmmoCount(30);
    EXPECT_FALSE(crosshair.IsOutOfAmmo());
    crosshair.SetAmmoCount(0);
    EXPECT_TRUE(crosshair.IsOutOfAmmo());
    // Only an exact zero means out of ammo; a negative count does not.
    crosshair.SetAmmoCount(-1);
    EXPECT_FALSE(crosshair.IsOutOfAmmo());
}

}  // namespace
