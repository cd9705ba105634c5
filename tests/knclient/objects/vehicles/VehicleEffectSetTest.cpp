// The vehicle's table of named running effects in its effect package.
#include <string>
#include <vector>

#include "VehicleTestSupport.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"

using vehtest::kFadeIn;
using vehtest::kFadeOut;
using vehtest::kTrigger;
using vehtest::Request;
using V = VehicleEffectSet;

namespace {

// The set and the base fixture's queue are both new for each test. Initialize hands the queue to
// the set, and starting or stopping a group leaves requests there, which Take() reads back and
// clears.
class VehicleEffectSetTest : public vehtest::VehicleFixture {
protected:
    VehicleEffectSet set;
};

TEST_F(VehicleEffectSetTest, TwoOfFourDirtSpraysStartAndStopOnceEach) {
    // A key's index is its row in the package, so spray_dirt1 is 0 and spray_dirt3 is 1. Variants
    // count from 0 but the keys from 1: variant 2 asks for spray_dirt3 and gets index 1, while
    // variant 1 has no row and gives -1.
    const auto package = MakePackage("veh_dirt", Looping({"spray_dirt1", "spray_dirt3"}));
    set.Initialize(package, &queue);
    EXPECT_TRUE(set.IsEffectAvailable(V::kSprayDirt));
    // In this word the spray group's available bit is 0x1 and its running bit 0x100, hence 0x101
    // once it has been started.
    EXPECT_EQ(set.GetWordB(), 0x1u);
    EXPECT_EQ(set.GetEffectIndex(V::kSprayDirt, 0), 0);
    EXPECT_EQ(set.GetEffectIndex(V::kSprayDirt, 1), -1);
    EXPECT_EQ(set.GetEffectIndex(V::kSprayDirt, 2), 1);
    // Variant 4 is past the group's four variants and gives the same -1 as one the package lacks.
    EXPECT_EQ(set.GetEffectIndex(V::kSprayDirt, 4), -1);

    set.StartEffect(V::kSprayDirt, 0.5f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 0, 0.5f, ""}, {kFadeIn, 1, 0.5f, ""}}));
    EXPECT_TRUE(set.IsEffectRunning(V::kSprayDirt));
    EXPECT_EQ(set.GetWordB(), 0x101u);
    // The running bit is already set, so a second start queues nothing and the fades are not begun
    // over.
    set.StartEffect(V::kSprayDirt, 0.5f);
    EXPECT_TRUE(Take().empty());

    EXPECT_TRUE(set.StopEffect(V::kSprayDirt, 0.25f));
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 0, 0.25f, ""}, {kFadeOut, 1, 0.25f, ""}}));
    // The result tells whether a running group was stopped, so a repeated stop returns false and
    // queues nothing.
    EXPECT_FALSE(set.StopEffect(V::kSprayDirt, 0.25f));
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(set.IsEffectRunning(V::kSprayDirt));
}

TEST_F(VehicleEffectSetTest, AVariantThatEndsMakesItsGroupUnavailableAndSeatsNeedEndingEffects) {
    const auto package = MakePackage("veh_mixed", {{"glow1", kLoop},
                                                   {"glow2", kOnce},
                                                   {"driver_mount1", kLoop},
                                                   {"driver_dismount1", kOnce},
                                                   {"driver_dismount2", kOnce}});
    set.Initialize(package, &queue);
    // A group that is started and stopped needs variants that loop. glow2 ends by itself, and that
    // one variant rules out the whole group although glow1 loops.
    EXPECT_FALSE(set.IsEffectAvailable(V::kGlow));
    set.StartEffect(V::kGlow, 0.1f);
    EXPECT_FALSE(set.IsEffectRunning(V::kGlow));
    EXPECT_FALSE(set.IsSeatEffectAvailable(0x1)) << "a looping seat effect never ends";
    EXPECT_TRUE(set.IsSeatEffectAvailable(0x2));
    EXPECT_EQ(set.GetSeatWord(), 0x2u);
    // Starting an unavailable seat group must be silent; the empty queue below covers this call
    // and the kGlow start above.
    set.StartSeatEffect(0x1, 0.1f);
    EXPECT_TRUE(Take().empty());
    // Seat groups have no running state: every call starts them again.
    set.StartSeatEffect(0x2, 0.1f);
    set.StartSeatEffect(0x2, 0.1f);
    // Two dismount variants times two calls make four requests.
    EXPECT_EQ(Requests().size(), 4u);
}

TEST_F(VehicleEffectSetTest, OneShotsTriggerOnlyWhenThePackageHasThem) {
    // The package has neither one-shot key, so the starts below must not queue a trigger for an
    // effect that is not there.
    set.Initialize(MakePackage("veh_plain", Looping({"tail1"})), &queue);
    set.StartEffect(V::kExplosion, 0.0f);
    set.StartEffect(V::kWaterSplashdown, 0.0f);
    EXPECT_TRUE(Take().empty());

    set.Initialize(MakePackage("veh_boom", {{"explosion", kOnce}, {"water_splashdown", kOnce}}),
                   &queue);
    set.StartEffect(V::kExplosion, 0.0f);
    set.StartEffect(V::kWaterSplashdown, 0.0f);
    // One-shots are asked for by key rather than by index. Requests() reports -1 for kinds below
    // kFadeIn, whose index it does not read.
    EXPECT_EQ(Take(), (std::vector<Request>{{kTrigger, -1, 0.0f, "explosion"},
                                            {kTrigger, -1, 0.0f, "water_splashdown"}}));
    // A triggered one-shot sets no running state, so there is nothing for StopEffect to stop and
    // it returns false.
    EXPECT_FALSE(set.IsEffectRunning(V::kExplosion));
    EXPECT_FALSE(set.StopEffect(V::kExplosion, 0.0f));
}

TEST_F(VehicleEffectSetTest, SeatAnimationsMatchWithOrWithoutTheZPrefixOnly) {
    set.Initialize(MakePackage("veh_seats", {{"driver_mount1", kOnce},
                                             {"driver_mount3", kOnce},
                                             {"passengerc_dismount4", kOnce}}),
                   &queue);
    // The mount group has variants 1 and 3, so a match gives two requests despite the gap. One
    // leading z_ is dropped and case is ignored; what is left must equal the whole group name, so
    // an extra letter, a second z_ or a bare prefix matches nothing.
    const struct {
        const char* name;
        size_t requests;
    } rows[] = {
        {"z_driver_mount", 2},
        {"driver_mount", 2},
        {"driver_mounta", 0},
        {"z_", 0},
        {"dr", 0},
        {nullptr, 0},
        {"Z_PASSENGERC_DISMOUNT", 1},
        {"z_z_driver_mount", 0},
    };
    for (const auto& row : rows) {
        set.OnSeatAnimation(row.name, 0.3f);
        EXPECT_EQ(Take().size(), row.requests) << (row.name != nullptr ? row.name : "(null)");
    }
    // A name past the copy's length is cut, never read beyond.
    const std::string longName = "z_" + std::string(300, 'x');
    set.OnSeatAnimation(longName.c_str(), 0.3f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(VehicleEffectSetTest, StopEffectsExceptKeepsTheMaskedGroupsAndStopsTheRestInOrder) {
    // One variant per group, so each stop is one request whose index names
    // the group.
    const auto package =
        MakePackage("veh_many", Looping({"headlight1", "tail1", "smoke1", "spray_water_r2",
                                         "afterburn1", "thrust2b", "cloak", "force_field"}));
    set.Initialize(package, &queue);
    for (uint32_t id : {V::kHeadlight, V::kTail, V::kSmoke, V::kSprayWaterReverse, V::kAfterburner,
                        V::kThrust2, V::kCloak, V::kForceField}) {
        EXPECT_TRUE(set.IsEffectAvailable(id)) << std::hex << id;
        set.StartEffect(id, 0.1f);
    }
    EXPECT_EQ(Take().size(), 8u);
    // The stops come in the set's own order, not in the order of starting or of the package rows,
    // so the indices run 7, 6, 2, 3, 5, 4. The fade time of 0.2 is the set's own too; the starts
    // used 0.1.
    set.StopEffectsExcept(V::kTail | V::kHeadlight);
    // Force field, cloak, smoke, the reverse water spray, thrust 2, afterburner.
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 7, 0.2f, ""},
                                            {kFadeOut, 6, 0.2f, ""},
                                            {kFadeOut, 2, 0.2f, ""},
                                            {kFadeOut, 3, 0.2f, ""},
                                            {kFadeOut, 5, 0.2f, ""},
                                            {kFadeOut, 4, 0.2f, ""}}));
    EXPECT_TRUE(set.IsEffectRunning(V::kTail));
    EXPECT_TRUE(set.IsEffectRunning(V::kHeadlight));
    // The two groups kept by the mask are still marked running, so they are what remains to be
    // stopped here.
    set.StopAllEffects();
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.2f, ""}, {kFadeOut, 0, 0.2f, ""}}));
    // The single cloak effect answers for every variant.
    EXPECT_EQ(set.GetEffectIndex(V::kCloak, 3), 6);
    // Variants 0 to 3 share the one cloak row, but the variant's range is still checked first.
    EXPECT_EQ(set.GetEffectIndex(V::kCloak, 4), -1);
}

TEST_F(VehicleEffectSetTest, VariantsFadeOnTheirOwnAndAMissingOneMovesTheWholeGroup) {
    set.Initialize(MakePackage("veh_exhaust", Looping({"exhaust1", "exhaust2"})), &queue);
    // Fading one variant does not set the group's running bit.
    set.StartEffectVariant(V::kExhaust, 1, 0.4f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 1, 0.4f, ""}}));
    EXPECT_FALSE(set.IsEffectRunning(V::kExhaust));
    // The package has no exhaust4, so variant 3 falls back to starting the whole group. Index 1 is
    // faded in again because the group did not yet count as running.
    set.StartEffectVariant(V::kExhaust, 3, 0.4f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 0, 0.4f, ""}, {kFadeIn, 1, 0.4f, ""}}));
    EXPECT_TRUE(set.IsEffectRunning(V::kExhaust));
    // Stopping one variant leaves the group's running bit set, so a later StopEffect still has a
    // group to stop.
    set.StopEffectVariant(V::kExhaust, 0, 0.4f);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 0, 0.4f, ""}}));
    EXPECT_TRUE(set.IsEffectRunning(V::kExhaust));
}

TEST_F(VehicleEffectSetTest, ANullPackageLeavesEveryGroupUnavailable) {
    set.Initialize(MakePackage("veh_full", Looping({"tail1", "cloak"})), &queue);
    // Without this check the zero words below could come from a set that was never filled instead
    // of from the clearing.
    ASSERT_TRUE(set.IsEffectAvailable(V::kTail));
    // Initializing again with a null package must drop what the earlier package had set.
    set.Initialize(engine3d::E3DHandle(), &queue);
    EXPECT_EQ(set.GetWordA(), 0u);
    EXPECT_EQ(set.GetWordB(), 0u);
    EXPECT_EQ(set.GetSeatWord(), 0u);
    // Each group id is a single bit, so shifting from 1 up to kForceField visits the ids one at a
    // time.
    for (uint32_t id = 1; id <= V::kForceField; id <<= 1) {
        set.StartEffect(id, 0.1f);
        EXPECT_FALSE(set.IsEffectRunning(id));
        EXPECT_EQ(set.GetEffectIndex(id, 0), -1);
    }
    set.StartEffect(0x3, 0.1f);  // not one id
    set.OnSeatAnimation("driver_mount", 0.1f);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
