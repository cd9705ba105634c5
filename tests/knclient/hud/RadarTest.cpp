/*
 * Checks the radar in two ways: through a live Radar object, for zooming, range, saved settings
 * and blips, and through the free functions IsHidden and ChooseHeading, which are fed plain facts
 * and return a decision. The zoom tests share a fixture that wires an observer to the radar's
 * object manager, so a step can be judged by both its range and its notifications. The other Radar
 * tests build one from a client context alone. The stealth tests describe an object, the player's
 * coverage and a list of shields, and check whether the object is hidden.
 */
#include "knclient/hud/radar/Radar.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/files/IniFile.h"
#include "knclient/ui/support/ClientContextFixture.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "support/EmptyObjectManager.h"
#include "support/TempFolder.h"

namespace {

// Hears the radar's zoom notifications.
class CodeLog : public GameObjectObserver {
public:
    // Copies the code out and keeps every arrival in order, repeats included, so a test can tell
    // one notification from two and from none.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        codes.push_back(message->mCode);
    }
    std::vector<uint32_t> codes;
};

class RadarZoomTest : public ::testing::Test {
protected:
    RadarZoomTest() {
        // Registration takes one code at a time, so the same log is added twice. The checks are
        // EXPECT because a fatal ASSERT returns from its function and cannot be used in a
        // constructor.
        for (uint32_t code : {Radar::kCodeZoomIn, Radar::kCodeZoomOut}) {
            EXPECT_TRUE(objects.AddCodeObserver(&log, code));
        }
        radar.SetObjectManager(&objects);
    }
    ~RadarZoomTest() override {
        // The destructor body runs while the members still exist. The log is destroyed before the
        // object manager, so it has to be taken off the manager's observers here.
        for (uint32_t code : {Radar::kCodeZoomIn, Radar::kCodeZoomOut}) {
            objects.RemoveCodeObserver(&log, code);
        }
    }
    testsupport::EmptyObjectManager objects;
    CodeLog log;
    // Declared before the radar, whose initializer reads the context. Members are built in this
    // order and destroyed in reverse, so the radar goes first.
    ClientContextParts parts;
    Radar radar{parts.context};
};

TEST_F(RadarZoomTest, StepsBroadcastAndStopAtTheEndsUnlessWrapped) {
    EXPECT_EQ(radar.GetRangeIndex(), 2);
    EXPECT_EQ(radar.GetRange(), 200.0f);
    // 200 m: the cull radius is the cap, not the square's corner (283).
    EXPECT_EQ(radar.GetCullRadius(), 200.0f);
    // A new radar already stands on the widest step, so zooming out without wrapping must change
    // nothing and send nothing.
    radar.ZoomOut(false);
    EXPECT_EQ(radar.GetRangeIndex(), 2);
    EXPECT_TRUE(log.codes.empty());

    const struct {
        bool in;
        bool wrap;
        int32_t index;
        float range;
        std::vector<uint32_t> codes;
    } steps[] = {
        {true, false, 1, 100.0f, {290}},
        {true, false, 0, 50.0f, {290}},
        {true, false, 0, 50.0f, {}},
        {true, true, 2, 200.0f, {}},  // wrapped round without a notification
        {false, true, 0, 50.0f, {}},
        {false, false, 1, 100.0f, {291}},
    };
    // The rows build on each other: each starts at the index the previous one left. From 2 the
    // index runs 1, 0, 0, 2, 0, 1, so reordering or dropping a row changes what the later ones
    // should expect.
    for (const auto& s : steps) {
        log.codes.clear();
        s.in ? radar.ZoomIn(s.wrap) : radar.ZoomOut(s.wrap);
        EXPECT_EQ(radar.GetRangeIndex(), s.index);
        EXPECT_EQ(radar.GetRange(), s.range);
        // Zooming moves the shown and the wanted range together, with no StepRange call needed in
        // between.
        EXPECT_EQ(radar.GetTargetRange(), s.range);
        EXPECT_EQ(log.codes, s.codes) << s.index;
    }
    // The last row left the radar at 100 m, where the corner is 100 times the square root of 2,
    // about 141.42, and so below the 200 m cap.
    EXPECT_FLOAT_EQ(radar.GetCullRadius(), 141.42136f);
    EXPECT_FLOAT_EQ(radar.GetCullRadiusSquared(), radar.GetCullRadius() * radar.GetCullRadius());
    EXPECT_EQ(radar.GetRangeText(), "100m");
    // The key actions: one step up and down in range.
    radar.IncreaseRange();
    EXPECT_EQ(radar.GetRange(), 200.0f);
    radar.DecreaseRange();
    EXPECT_EQ(radar.GetRange(), 100.0f);
}

TEST(RadarRange, TheShownRangeMovesTwoMetresAFrameOntoTheWantedOne) {
    ClientContextParts parts;
    Radar radar(parts.context);
    // With false only the wanted range changes; the shown one waits for StepRange.
    radar.SetRange(195.0f, false);
    EXPECT_EQ(radar.GetRange(), 200.0f);
    EXPECT_EQ(radar.GetTargetRange(), 195.0f);
    std::vector<float> shown;
    for (int frame = 0; frame < 4; ++frame) {
        radar.StepRange();
        shown.push_back(radar.GetRange());
    }
    // From 200 two full steps give 198 and 196. The last metre is less than a step, so the range
    // lands on 195 instead of passing to 194, and then rests there.
    EXPECT_EQ(shown, (std::vector<float>{198.0f, 196.0f, 195.0f, 195.0f}));
    EXPECT_EQ(radar.GetRangeText(), "195m");
    // Below the cap the cull radius is the square's corner.
    radar.SetRange(100.0f, true);
    EXPECT_FLOAT_EQ(radar.GetCullRadius(), 141.42136f);
    // Asking for the shown range again stops a move away from it.
    radar.SetRange(150.0f, false);
    radar.SetRange(100.0f, false);
    EXPECT_EQ(radar.GetTargetRange(), 100.0f);
    // Had the wanted range stayed at 150, this step would have shown 102.
    radar.StepRange();
    EXPECT_EQ(radar.GetRange(), 100.0f);
}

TEST(RadarLayout, OnlyATableRangeIsTakenFromTheLayout) {
    TempFolder folder;
    const IniFile file(folder.Join("user_ui.lst"));
    const struct {
        const char* distance;
        // 100 and 50 pick their own steps. 150 lies between two steps and is not rounded to the
        // nearer entry or read as a range; like "abc" and "-100" it leaves index 2, where a new
        // radar starts.
        int32_t index;
    } cases[] = {{"150", 2}, {"100", 1}, {"50", 0}, {"abc", 2}, {"-100", 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(file.WriteString("Radar", "distance", c.distance));
        ClientContextParts parts;
        // Each case needs a new radar. After "50" a reused one would stand at index 0, and "abc"
        // could no longer show that the starting index is kept.
        Radar radar(parts.context);
        ASSERT_TRUE(radar.LoadWindowSettings("Radar", file));
        EXPECT_EQ(radar.GetRangeIndex(), c.index) << c.distance;
        EXPECT_EQ(radar.GetRange(), Radar::kSteps[c.index]) << c.distance;
    }
    // The user's options (steps 0, 1 and 2 by default) win over the
    // layout's ranges; the ring comes from the section.
    ClientContextParts parts;
    Radar radar(parts.context);
    ASSERT_TRUE(file.WriteFloat("Radar", "inside_range", 40.0));
    ASSERT_TRUE(file.WriteBool("Radar", "squad_exp_range_ring", false));
    ASSERT_TRUE(radar.LoadWindowSettings("Radar", file));
    // The 40 written to the section does not come through: step 0 gives 50, step 1 gives 100 and
    // step 2 gives 200.
    EXPECT_EQ(radar.GetRanges().indoorRange, 50.0f);
    EXPECT_EQ(radar.GetRanges().courtyardRange, 100.0f);
    EXPECT_EQ(radar.GetRanges().outdoorRange, 200.0f);
    EXPECT_FALSE(radar.IsSquadRingShown());
    radar.SetRange(50.0f, true);
    ASSERT_TRUE(radar.SaveWindowSettings("Radar", file));
    // Each default passed to these reads differs from the expected value, so a key that was never
    // saved fails the test. Saving also replaces the 40 in inside_range with the 50 in use.
    EXPECT_EQ(file.ReadFloat("Radar", "distance", 0.0), 50.0);
    EXPECT_EQ(file.ReadInt("Radar", "mode", -1), 0);
    EXPECT_EQ(file.ReadFloat("Radar", "inside_range", 0.0), 50.0);
    EXPECT_FALSE(file.ReadBool("Radar", "squad_exp_range_ring", true));
}

// The top speed of 20 puts the half-speed limit of the cloaking cases at 10.
RadarObjectFacts VehicleFacts(int32_t empire, bool cloaked, float speed) {
    RadarObjectFacts v;
    v.classId = ObjectClassId::Vehicle;
    v.vehicleKind = 1;
    v.empire = empire;
    v.cloaked = cloaked;
    v.speed = speed;
    v.maxForwardSpeed = 20.0f;
    return v;
}

TEST(RadarStealth, CloakedVehiclesShowByEmpireSpeedAndCover) {
    RadarCoverage none;
    none.empire = 1;
    // Copied from the bare coverage so that the player's empire stays 1 in each variant.
    RadarCoverage radarSoi = none;
    radarSoi.inFacilitySoi = true;
    radarSoi.facilityRadar = true;
    RadarCoverage soiOnly = none;
    soiOnly.inFacilitySoi = true;
    RadarObjectFacts revealed = VehicleFacts(2, true, 0.0f);
    revealed.revealed = true;
    const struct {
        const char* what;
        RadarObjectFacts object;
        RadarCoverage coverage;
        bool hidden;
    } cases[] = {
        {"own cloaked, no cover", VehicleFacts(1, true, 0.0f), none, false},
        {"own cloaked, moving", VehicleFacts(1, true, 50.0f), none, false},
        {"hostile cloaked, no cover", VehicleFacts(2, true, 50.0f), none, true},
        {"hostile uncloaked, no cover", VehicleFacts(2, false, 0.0f), none, true},
        {"hostile uncloaked, radar cover", VehicleFacts(2, false, 0.0f), radarSoi, false},
        {"above half speed", VehicleFacts(2, true, 10.5f), radarSoi, false},
        {"reversing above half", VehicleFacts(2, true, -10.5f), radarSoi, false},
        {"exactly half: stealth test", VehicleFacts(2, true, 10.0f), radarSoi, true},
        {"SOI without radar: test", VehicleFacts(2, true, 15.0f), soiOnly, true},
        {"revealed at half", revealed, radarSoi, false},
    };
    // Own vehicles show even without cover, while a hostile one needs radar cover even when
    // uncloaked. Under that cover a cloaked one shows once its speed, forwards or backwards,
    // exceeds 10; at exactly 10 it stays hidden. At 15 without facility radar it is hidden too, so
    // speed alone is not enough.
    for (const auto& c : cases) {
        EXPECT_EQ(radar::IsHidden(c.object, c.coverage, {}), c.hidden) << c.what;
    }
}

TEST(RadarStealth, GeneratorRadarShowsAvatarsOfTheSameGenerator) {
    RadarCoverage covered;
    covered.empire = 1;
    covered.generatorRadar = true;
    covered.coveringGenerator = 40;
    RadarObjectFacts avatar;
    avatar.classId = ObjectClassId::Avatar;
    avatar.empire = 2;
    avatar.coveringGenerator = 40;
    avatar.hasGeneratorRadar = true;
    const struct {
        const char* what;
        uint16_t generator;
        bool hasRadar;
        bool state80;
        bool flag100;
        bool hidden;
    } cases[] = {
        {"same generator", 40, true, false, false, false},
        {"another generator with radar", 41, true, false, false, true},
        {"another generator without radar", 41, false, false, false, false},
        {"state bit 0x80 set", 40, true, true, false, true},
        {"client flag 0x100 set", 40, true, false, true, true},
    };
    // One avatar serves all rows, so each row sets all four varying fields and nothing carries
    // over. Under generator 41 the avatar is hidden when it has generator radar and shown when it
    // has not.
    for (const auto& c : cases) {
        avatar.coveringGenerator = c.generator;
        avatar.hasGeneratorRadar = c.hasRadar;
        avatar.avatarState80 = c.state80;
        avatar.clientFlag100 = c.flag100;
        EXPECT_EQ(radar::IsHidden(avatar, covered, {}), c.hidden) << c.what;
    }
}

TEST(RadarStealth, BallCarriersAlwaysShowAndOwnShieldsHideEnemies) {
    RadarCoverage coverage;
    coverage.empire = 1;
    RadarObjectFacts carrier;
    carrier.classId = ObjectClassId::Avatar;
    carrier.empire = 2;
    carrier.carriesBall = true;
    // A shield of empire 2 at the origin with radius 30. The carrier stands inside it and has no
    // radar cover, yet still shows.
    const std::vector<RadarSensorShield> shields = {{0.0f, 0.0f, 30.0f, 2}};
    EXPECT_FALSE(radar::IsHidden(carrier, coverage, shields));
    RadarObjectFacts enemy;
    enemy.classId = ObjectClassId::Avatar;
    enemy.empire = 2;
    // Being revealed makes the enemy visible without cover, so the shield is the one thing that
    // can hide him below.
    enemy.revealed = true;
    enemy.x = 10.0f;
    EXPECT_FALSE(radar::IsHidden(enemy, coverage, {}));
    EXPECT_TRUE(radar::IsHidden(enemy, coverage, shields));
    // Another empire's shield does not hide it; outside the radius neither.
    EXPECT_FALSE(radar::IsHidden(enemy, coverage, {{0.0f, 0.0f, 30.0f, 3}}));
    // Exactly on the radius counts as outside: at distance 30 a shield of radius 30 no longer
    // hides him.
    enemy.x = 30.0f;
    EXPECT_FALSE(radar::IsHidden(enemy, coverage, shields));
    // A projectile without stealth always shows; with it, the test decides.
    RadarObjectFacts shot;
    shot.classId = ObjectClassId::Projectile;
    shot.empire = 1;
    shot.radarStealthLevel = 0;
    EXPECT_FALSE(radar::IsHidden(shot, coverage, shields));
    shot.radarStealthLevel = 2;
    EXPECT_TRUE(radar::IsHidden(shot, coverage, {}));
    // The mark on the projectile is not enough by itself; it shows only once the player also has
    // the revealing implant.
    shot.implantReveal = true;
    EXPECT_TRUE(radar::IsHidden(shot, coverage, {}));
    coverage.playerHasRevealImplant = true;
    EXPECT_FALSE(radar::IsHidden(shot, coverage, {}));
}

TEST(RadarBlips, JammingKeepsTheLastAlertAndShowsNothing) {
    ClientContextParts parts;
    Radar radar(parts.context);
    RadarCoverage coverage;
    coverage.empire = 1;
    RadarObjectFacts carrier;
    carrier.classId = ObjectClassId::Avatar;
    carrier.empire = 2;
    carrier.carriesBall = true;
    RadarObjectFacts friendBlip;
    friendBlip.classId = ObjectClassId::Avatar;
    friendBlip.empire = 1;
    // The three flags are, in order, blinded, jammed and the player carrying a ball himself.
    radar.PlaceBlips({carrier, friendBlip}, coverage, {}, false, false, false);
    ASSERT_EQ(radar.GetBlips().size(), 2u);
    EXPECT_TRUE(radar.GetBlips()[0].capturePulse);
    EXPECT_TRUE(radar.GetBlips()[0].enemy);
    EXPECT_FALSE(radar.GetBlips()[1].enemy);
    EXPECT_TRUE(radar.GetRadarAlert());
    // Jammed: no blip, the alert of the last clear frame.
    radar.PlaceBlips({friendBlip}, coverage, {}, false, true, false);
    EXPECT_TRUE(radar.GetBlips().empty());
    // The friend alone raises no alert, as the next clear frame shows, so this one can only be
    // left over from the carrier.
    EXPECT_TRUE(radar.GetRadarAlert());
    radar.PlaceBlips({friendBlip}, coverage, {}, false, false, false);
    EXPECT_EQ(radar.GetBlips().size(), 1u);
    EXPECT_FALSE(radar.GetRadarAlert());
    // Jamming after a quiet frame keeps the alert off, so jamming does not raise it by itself.
    radar.PlaceBlips({friendBlip}, coverage, {}, false, true, false);
    EXPECT_FALSE(radar.GetRadarAlert());
    // Blinded: no blip, and the alert is raised.
    radar.PlaceBlips({friendBlip}, coverage, {}, true, false, false);
    EXPECT_TRUE(radar.GetBlips().empty());
    EXPECT_TRUE(radar.GetRadarAlert());
    // The player's own ball raises it too; the pool caps the blips.
    radar.PlaceBlips(std::vector<RadarObjectFacts>(300, friendBlip), coverage, {}, false, false,
                     true);
    // The equality needs more objects than the pool holds; a pool enlarged beyond 300 would need a
    // longer input list here.
    EXPECT_EQ(radar.GetBlips().size(), Radar::kBlipPool);
    EXPECT_TRUE(radar.GetRadarAlert());
}

TEST(RadarHeading, TheVehicleTurnsTheRadarByItsKindAndSeat) {
    const struct {
        bool inVehicle;
        int32_t kind;
        int32_t deploy;
        bool usableSeat;
        int32_t heading;
    } cases[] = {
        {false, 7, 0, false, 100}, {true, 7, 0, true, 900},  {true, 14, 0, true, 900},
        {true, 24, 2, false, 100}, {true, 24, 1, true, 900}, {true, 3, 0, true, 100},
        {true, 3, 0, false, 900},
    };
    // The headings 900 and 100 differ so that the result tells which argument was chosen. On foot
    // it is 100. Kind 24 depends on the deploy value, giving 100 at 2 and 900 at 1, and kind 3 on
    // the seat, giving 100 when it is usable and 900 when not.
    for (const auto& c : cases) {
        EXPECT_EQ(radar::ChooseHeading(c.inVehicle, c.kind, c.deploy, c.usableSeat, 900, 100),
                  c.heading)
            << c.kind;
    }
}

}  // namespace
