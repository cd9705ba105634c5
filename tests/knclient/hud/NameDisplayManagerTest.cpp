/*
 * Scripts the world around a NameDisplayManager and checks the list of tags that each draw leaves
 * behind. The manager owns the scripted source, while the fixture keeps a plain pointer to it so
 * that a test can change facts between draws. A test fills in an object's facts, calls Draw with
 * the player and a mode, and then filters GetDrawnTags by kind. Update moves the manager's time
 * on, which drives the emote blink and the training zone check, so the order of Draw and Update
 * matters where both are used.
 */
#include "knclient/hud/radar/NameDisplayManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "core/text/StringRef.h"
#include "game_engine/FacadeFixture.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIImageFrame.h"

namespace {

// The game as a test scripts it: the objects near the player with their
// facts, the zone and the clock.
class ScriptedTags : public NameTagSource {
public:
    // Appends in the map's pointer order, so the order of tags from different objects is not fixed
    // from run to run.
    void GetNearby(std::vector<GameObject*>& out) override {
        for (auto& [object, facts] : objects) {
            out.push_back(object);
        }
    }
    // Overwrites every field of the result, so nothing is carried over from another object. The
    // lookup throws for an object not in the map; GetNearby hands out only its keys.
    bool Describe(GameObject& object, GameObject&, NameTagFacts& out) override {
        out = objects.at(&object);
        return true;
    }
    int32_t GetZone() override { return zone; }
    bool IsTrainingZone() override { return training; }
    bool HasTargetingImplant() override { return targeting; }
    uint32_t Now() override { return now; }
    void SetReticuleUnderCrosshair(bool on) override { crosshair = on; }

    // A map keeps its entries in place on insertion, so a facts reference from Add stays good
    // while a test adds further objects.
    std::map<GameObject*, NameTagFacts> objects;
    int32_t zone = 1;
    bool training = false;
    bool targeting = false;
    uint32_t now = 5000;
    // Starts true so that the first draw without a reticule has to switch it off visibly.
    bool crosshair = true;
};

using TagKind = NameDisplayManager::DrawnTag::Kind;

// The manager over a whole engine (camera at the origin looking down +z)
// and a UI whose root holds the overhead font and the support icons.
class NameDisplayManagerTest : public engine3d::test::FacadeFixture {
protected:
    // The UI and its pages stand before the manager starts: a manager started without a UI accepts
    // no reticules, as a later test shows.
    void SetUp() override {
        FacadeFixture::SetUp();
        UIManager::GetInstance()->SetScreenSize(1024, 768);
        ui = std::make_unique<KorvaneUI>(1, nullptr);
        root->SetName("Root");
        root->SetSize(UIPoint(1024, 768));
        UIPage* fonts = AddPage("Fonts");
        UIRef<UITextStyle> font = MakeUIRef<UITextStyle>();
        font->SetName("OverheadFont");
        font->SetLeading(16);
        // Covers the 95 printable ASCII characters, 32 to 126, at one fixed advance. The line
        // break in two-line tags has no glyph here.
        for (char16_t code = u' '; code <= u'~'; ++code) {
            UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
            glyph->SetCode(code);
            glyph->SetAdvance(10);
            ASSERT_TRUE(font->AddChild(glyph.Get()));
        }
        ASSERT_TRUE(fonts->AddChild(font.Get()));
        icons = AddPage("SupportIcons");
        for (const char* name : {"medical", "hack", "armor_repair", "equipment_repair", "ace",
                                 "uplink_device", "lazer_reticule"}) {
            AddIcon(name);
        }
        ui->AttachPage(root.Get());
        auto made = std::make_unique<ScriptedTags>();
        // Taken before the move, since the unique pointer is empty afterwards. It is valid only as
        // long as the manager lives.
        tags = made.get();
        names = std::make_unique<NameDisplayManager>(std::move(made), FacadeFixture::engine.get(),
                                                     folder.Path());
        ASSERT_TRUE(names->Start());
    }
    // Goes in reverse order of use: the manager first, then the UI, and the shared UIManager
    // instance last.
    void TearDown() override {
        names.reset();
        ui.reset();
        UIManager::DestroyInstance();
    }
    // The returned pointer owns nothing; the page lives on as a child of root. A function with a
    // result cannot use ASSERT_TRUE, hence the EXPECT_TRUE.
    UIPage* AddPage(const char* name) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        EXPECT_TRUE(root->AddChild(page.Get()));
        return page.Get();
    }
    void AddIcon(const char* name) {
        UIRef<UIImageStyle> style = MakeUIRef<UIImageStyle>();
        style->SetName(name);
        UIRef<UIImageFrame> frame = MakeUIRef<UIImageFrame>();
        frame->SetSourceRect(UIRect(0, 0, 16, 16));
        ASSERT_TRUE(style->AddChild(frame.Get()));
        ASSERT_TRUE(icons->AddChild(style.Get()));
    }
    // A nearby object with a name, in view 10 units ahead.
    NameTagFacts& Add(GameObject& object, bool friendly, float level) {
        // Reuses the entry if the object was added before. Only the fields below are set again;
        // others, such as the threshold or squad, keep what an earlier pass of a loop gave them.
        NameTagFacts& facts = tags->objects[&object];
        facts.eligible = true;
        facts.avatar = true;
        facts.friendly = friendly;
        facts.name = u"Someone";
        facts.detectionLevel = level;
        facts.health = 50.0f;
        facts.maxHealth = 100.0f;
        facts.head = Vector3d(0.0f, 0.0f, 10.0f);
        return facts;
    }
    // Returns copies, so a result kept by a test is unaffected by the next Draw.
    std::vector<NameDisplayManager::DrawnTag> Drawn(TagKind kind) const {
        std::vector<NameDisplayManager::DrawnTag> out;
        for (const auto& tag : names->GetDrawnTags()) {
            if (tag.kind == kind) {
                out.push_back(tag);
            }
        }
        return out;
    }

    TempFolder folder;
    std::unique_ptr<KorvaneUI> ui;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIPage* icons = nullptr;
    ScriptedTags* tags = nullptr;
    std::unique_ptr<NameDisplayManager> names;
    GameObject player{nullptr, InternName("avatar"), 1};
    GameObject other{nullptr, InternName("avatar"), 2};
};

// Takes z as height. A step of (3, 4, 5) is 5 across and 5 up, which gives 45 degrees; a target
// below gives a negative angle.
double ElevationDegrees(const Vector3d& from, const Vector3d& to) {
    const Vector3d d = to - from;
    return std::atan2(d.z, std::hypot(d.x, d.y)) * 180.0 / 3.14159265358979323846;
}

// CycleMode reports true only on the step that wraps, from 2 back to 0.
TEST(NameDisplayModes, CycleAndSetKeepTheModeInRange) {
    SessionNameDisplay display;
    const struct {
        int32_t from;
        bool wrapped;
        int32_t to;
    } cycles[] = {{0, false, 1}, {1, false, 2}, {2, true, 0}};
    for (const auto& c : cycles) {
        display.SetMode(c.from);
        EXPECT_EQ(display.CycleMode(), c.wrapped) << c.from;
        EXPECT_EQ(display.GetMode(), c.to) << c.from;
    }
    for (int32_t bad : {3, -1, 1000}) {
        // Leaves 0 first, so that the 0 read below can only come from the refused value.
        display.SetMode(1);
        display.SetMode(bad);
        EXPECT_EQ(display.GetMode(), 0) << bad;
    }
}

TEST_F(NameDisplayManagerTest, ModeTwoDrawsOnlyReticulesAndNothingWithout) {
    // A friend who would be named in mode 0, so the empty list is due to the mode and not to a
    // lack of objects.
    Add(other, true, 3.0f);
    names->Draw(player, 2);
    EXPECT_TRUE(names->GetDrawnTags().empty());
    EXPECT_FALSE(tags->crosshair);
    // Straight ahead: the reticule lies near the screen centre.
    names->AddReticule(Vector3d(0.0f, 0.0f, 0.0f), Vector3d(0.0f, 0.5f, 500.0f), 1000.0f, 0.1f);
    // Height is z, so this shot goes 0.5 across and 500 up, almost exactly along the camera's
    // view.
    ASSERT_TRUE(names->HasReticules());
    names->Draw(player, 2);
    ASSERT_EQ(names->GetDrawnTags().size(), 1u);
    EXPECT_EQ(names->GetDrawnTags()[0].kind, TagKind::kReticule);
    EXPECT_TRUE(names->GetDrawnTags()[0].nearCentre);
    EXPECT_EQ(names->GetDrawnTags()[0].colour, UIColor(255, 255, 0, 255));
    EXPECT_TRUE(tags->crosshair);
    // The other modes draw the names as well.
    names->Draw(player, 0);
    EXPECT_EQ(Drawn(TagKind::kName).size(), 1u);
    EXPECT_EQ(Drawn(TagKind::kReticule).size(), 1u);
    // One AddReticule has served two draws: reticules stay until they are cleared.
    names->ClearReticules();
    EXPECT_FALSE(names->HasReticules());
}

TEST_F(NameDisplayManagerTest, ReticulesAimAlongTheFlatterArc) {
    const Vector3d start(10.0f, 20.0f, 0.0f);
    names->AddReticule(start, Vector3d(510.0f, 20.0f, 0.0f), 100.0f, 9.8f);
    ASSERT_EQ(names->GetReticules().size(), 1u);
    const Vector3d aim = names->GetReticules()[0];
    // On level ground sin(2a) = 9.8 * 500 / 100², or 0.49, so 2a is 29.34 degrees and a is 14.67.
    // The steeper answer, 75.33, would also hit.
    EXPECT_NEAR(ElevationDegrees(start, aim), 14.67, 0.01);
    // The aim point lies as far from the start as the speed's number, 100, not at the target 500
    // away.
    EXPECT_NEAR((aim - start).Length(), 100.0f, 1e-3f);
    // Out of reach, a weapon of speed 0, no gravity: nothing more.
    names->AddReticule(start, Vector3d(5000.0f, 20.0f, 0.0f), 100.0f, 9.8f);
    names->AddReticule(start, Vector3d(510.0f, 20.0f, 0.0f), 0.0f, 9.8f);
    names->AddReticule(start, Vector3d(510.0f, 20.0f, 0.0f), 100.0f, 0.0f);
    // At speed 100 the level range ends at 100² / 9.8, about 1020, well short of 4990.
    EXPECT_EQ(names->GetReticules().size(), 1u);
    // Without the reticule's style there is nothing to draw it with.
    auto bare = std::make_unique<NameDisplayManager>(std::make_unique<ScriptedTags>(), nullptr,
                                                     folder.Path());
    // The UI goes before Start, which still succeeds: a missing style is no failure. The shot
    // below is the one accepted above, so only the style makes the difference.
    ui.reset();
    ASSERT_TRUE(bare->Start());
    bare->AddReticule(start, Vector3d(510.0f, 20.0f, 0.0f), 100.0f, 9.8f);
    EXPECT_FALSE(bare->HasReticules());
}

TEST_F(NameDisplayManagerTest, FriendsKeepTheirNamesWhileBarsFadeWithDetection) {
    // The opacities match level / 3: 1.5 gives 0.5 and 0.3 gives 0.1. An enemy exactly at the
    // threshold, 0.5 against 0.5, is not shown, so the level has to exceed it.
    const struct {
        bool friendly;
        float level;
        float threshold;
        bool shown;
        float opacity;
        float barOpacity;
        bool bars;
    } cases[] = {
        {true, 3.0f, 0.0f, true, 1.0f, 1.0f, true},
        {true, 1.5f, 0.5f, true, 1.0f, 0.5f, true},
        {true, 0.3f, 0.5f, true, 1.0f, 0.1f, false},   // named, but no bars
        {false, 1.5f, 0.5f, true, 0.5f, 0.5f, false},  // no targeting implant
        {false, 0.5f, 0.5f, false, 0.0f, 0.0f, false},
        {false, 0.0f, 0.0f, false, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        NameTagFacts& facts = Add(other, c.friendly, c.level);
        // Set on each pass because Add leaves it alone. The last row leaves 0, which the enemy
        // below relies on to be shown.
        facts.detectionThreshold = c.threshold;
        names->Draw(player, 0);
        const auto drawn = Drawn(TagKind::kName);
        ASSERT_EQ(drawn.size(), c.shown ? 1u : 0u) << c.level;
        if (c.shown) {
            EXPECT_FLOAT_EQ(drawn[0].opacity, c.opacity) << c.level;
            EXPECT_FLOAT_EQ(drawn[0].barOpacity, c.barOpacity) << c.level;
            EXPECT_EQ(drawn[0].bars, c.bars) << c.level;
            EXPECT_FLOAT_EQ(drawn[0].health, 0.5f);
        }
    }
    // An enemy's bars need the targeting implant and, for an avatar, a
    // targeting reply newer than the last request.
    NameTagFacts& enemy = Add(other, false, 3.0f);
    enemy.hasSecond = true;
    enemy.second = 30.0f;
    enemy.maxSecond = 60.0f;
    tags->targeting = true;
    names->Draw(player, 0);
    // The implant alone is not enough while the reply is stale.
    EXPECT_FALSE(Drawn(TagKind::kName)[0].bars);
    enemy.targetingReplyFresh = true;
    names->Draw(player, 0);
    ASSERT_TRUE(Drawn(TagKind::kName)[0].bars);
    EXPECT_TRUE(Drawn(TagKind::kName)[0].hasSecond);
    EXPECT_FLOAT_EQ(Drawn(TagKind::kName)[0].second, 0.5f);
}

TEST_F(NameDisplayManagerTest, ColoursFollowPlatoonSquadOwnershipAndSide) {
    // Side comes first: the last row is an enemy with every friendly mark set and is still red.
    // Among friends, a squad mate is orange with a platoon squad and yellow without one, and an
    // owned object shares that yellow.
    const struct {
        bool friendly;
        int32_t platoonSquad;
        bool inSquad;
        bool owned;
        UIColor colour;
    } cases[] = {
        {true, 1, false, false, {150, 64, 255, 255}},  // platoon mate in another squad
        {true, 2, true, false, {255, 130, 0, 255}},   {true, -1, true, false, {255, 220, 0, 255}},
        {true, -1, false, true, {255, 220, 0, 255}},  {true, -1, false, false, {64, 255, 64, 255}},
        {false, 1, true, true, {255, 64, 64, 255}},
    };
    for (const auto& c : cases) {
        NameTagFacts& facts = Add(other, c.friendly, 3.0f);
        facts.platoonSquad = c.platoonSquad;
        facts.inPlayerSquad = c.inSquad;
        facts.ownedByPlayer = c.owned;
        names->Draw(player, 0);
        ASSERT_EQ(Drawn(TagKind::kName).size(), 1u);
        EXPECT_EQ(Drawn(TagKind::kName)[0].colour, c.colour) << c.platoonSquad;
    }
    // Occupants take the passenger colours.
    NameTagFacts& jeep = Add(other, false, 3.0f);
    jeep.avatar = false;
    jeep.vehicle = true;
    jeep.passengers = {{u"driver", true, -1, false, true}, {u"gunner", false, -1, false, false}};
    names->Draw(player, 0);
    const auto passengers = Drawn(TagKind::kPassenger);
    ASSERT_EQ(passengers.size(), 2u);
    EXPECT_EQ(passengers[0].text, u"driver (LD)");
    EXPECT_EQ(passengers[0].colour, UIColor(112, 219, 133, 255));
    EXPECT_EQ(passengers[1].colour, UIColor(255, 119, 0, 255));
    // The difference is signed: the first occupant's line stands 0.15 above the second along z.
    EXPECT_NEAR(passengers[0].position.z - passengers[1].position.z, 0.15f, 1e-5f);
}

TEST_F(NameDisplayManagerTest, TagTextsCarryLinkDeadAndOutfitLines) {
    NameTagFacts& facts = Add(other, true, 3.0f);
    facts.outfit = u"Night Owls";
    facts.linkDead = true;
    // Mode 0 leaves the outfit out; mode 1 puts it on a second line.
    names->Draw(player, 0);
    EXPECT_EQ(Drawn(TagKind::kName)[0].text, u"Someone (LD)");
    names->Draw(player, 1);
    EXPECT_EQ(Drawn(TagKind::kName)[0].text, u"Someone (LD)\n[Night Owls]");
    facts.hiddenName = true;
    names->Draw(player, 1);
    EXPECT_TRUE(Drawn(TagKind::kName).empty());
    // Ineligible objects and the player's own avatar show nothing.
    facts.hiddenName = false;
    facts.eligible = false;
    // Two separate reasons for showing nothing: the other object is ineligible, while the player
    // is made eligible and is left out only for being the viewer.
    tags->objects[&player] = facts;
    tags->objects[&player].eligible = true;
    names->Draw(player, 1);
    EXPECT_TRUE(Drawn(TagKind::kName).empty());
}

TEST_F(NameDisplayManagerTest, AFreshEmoteBlinksEveryFifteenHundredthsOfASecond) {
    NameTagFacts& facts = Add(other, true, 3.0f);
    // The blink lasts while the clock is short of this time, here 6000 against 5000.
    facts.emoteTime = tags->now + 1000;
    std::vector<float> seen;
    for (int frame = 0; frame < 4; ++frame) {
        names->Draw(player, 0);
        seen.push_back(Drawn(TagKind::kName)[0].opacity);
        // A step of 0.16 just passes the 0.15 period, so each frame flips the name once. Drawing
        // before the update catches the visible phase first.
        names->Update(0.16f);
    }
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f, 1.0f, 0.0f}));
    // Once the time has passed the name stays.
    tags->now += 2000;
    // Two frames are needed: after four flips the blink is back in its visible phase, so the first
    // draw would give 1 even if it were still running.
    for (int frame = 0; frame < 2; ++frame) {
        names->Draw(player, 0);
        EXPECT_FLOAT_EQ(Drawn(TagKind::kName)[0].opacity, 1.0f);
        names->Update(0.16f);
    }
}

TEST_F(NameDisplayManagerTest, EachZoneLoadsItsMarkersOnce) {
    // A line holds x, y, z, a hex colour and then the text, which may contain spaces. The colour
    // has no alpha; the marker gets 255.
    folder.Write("paintball_zone4.txt", "100.5 200 30 0xff0000 Base entrance\n");
    folder.Write("paintball_zone5.txt", "1 2 3 0x00ff00 Five\n");
    tags->zone = 4;
    names->Draw(player, 0);
    auto markers = Drawn(TagKind::kMarker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].text, u"Base entrance");
    EXPECT_EQ(markers[0].colour, UIColor(255, 0, 0, 255));
    EXPECT_EQ(markers[0].position, Vector3d(100.5f, 200.0f, 30.0f));
    // The same zone does not read its file again.
    folder.Write("paintball_zone4.txt", "");
    names->Draw(player, 0);
    EXPECT_EQ(Drawn(TagKind::kMarker).size(), 1u);
    tags->zone = 5;
    names->Draw(player, 0);
    // One marker, not two: the change of zone dropped those of zone 4.
    ASSERT_EQ(Drawn(TagKind::kMarker).size(), 1u);
    EXPECT_EQ(Drawn(TagKind::kMarker)[0].text, u"Five");
    // Back in zone 4 its file is read again.
    tags->zone = 4;
    names->Draw(player, 0);
    // The file was emptied meanwhile, so no markers means it was read anew and nothing was kept
    // from the first visit.
    EXPECT_TRUE(Drawn(TagKind::kMarker).empty());
    // Mode 2 shows no markers.
    names->AddZoneMarker(1, 2, 3, 0xFF, u"blue");
    // Zone 4's own list is empty by now; the marker added by hand is what mode 2 has to hide.
    names->Draw(player, 2);
    EXPECT_TRUE(names->GetDrawnTags().empty());
}

TEST_F(NameDisplayManagerTest, TheTrainingZoneIsCheckedOnceAfterAReset) {
    tags->training = true;
    names->Update(0.01f);
    EXPECT_TRUE(names->IsTrainingZone());
    tags->training = false;
    names->Update(0.01f);
    // The first Update after a reset settles the answer, and later ones do not ask the source
    // again.
    EXPECT_TRUE(names->IsTrainingZone());
    names->ResetZoneState();
    EXPECT_FALSE(names->IsTrainingZone());
    names->Update(0.01f);
    EXPECT_FALSE(names->IsTrainingZone());
    // In a training zone everybody shown has bars.
    tags->training = true;
    // Needed because the Update above has already used up the check with the answer false.
    names->ResetZoneState();
    names->Update(0.01f);
    // An enemy with neither implant nor fresh reply, who would have no bars elsewhere.
    Add(other, false, 1.0f);
    names->Draw(player, 0);
    EXPECT_TRUE(Drawn(TagKind::kName)[0].bars);
}

TEST_F(NameDisplayManagerTest, ANameOnScreenQueuesItsGlyphsAndBars) {
    Add(other, true, 3.0f);
    // Counted after setup, so only lines logged by the draw itself can raise it.
    const size_t before = LogLines().size();
    names->Draw(player, 0);
    // The tag's text and its two bar quads went to the engine and were
    // drawn by the manager's own flush.
    EXPECT_GT(LogLines().size(), before);
    ASSERT_TRUE(names->GetCanvas()->IsOnScreen());
}

}  // namespace
