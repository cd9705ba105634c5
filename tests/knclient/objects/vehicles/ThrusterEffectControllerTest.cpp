// A flying battle frame's thruster jets.
#include <vector>

#include "VehicleTestSupport.h"
#include "knclient/objects/vehicles/flight/ThrusterEffectController.h"

using vehtest::kFadeIn;
using vehtest::kFadeOut;
using vehtest::Request;
using T = ThrusterEffectController;

namespace {

class ThrusterEffectControllerTest : public vehtest::VehicleFixture {
protected:
    ThrusterEffectControllerTest() {
        // Rows: 0 idle, 1 upwardthrust1, 2 rightsideflame4, 3 warmup.
        package = MakePackage("veh_jets",
                              Looping({"idle", "upwardthrust1", "rightsideflame4", "warmup"}));
        // Attaching looks nothing up. Each test calls BindEffects itself, so the first one can
        // still see the indices at -1.
        jets.Attach(package, &queue);
    }

    engine3d::E3DHandle package;
    ThrusterEffectController jets;
};

TEST_F(ThrusterEffectControllerTest, BindingFindsTheNamesAndFadesTheIdleInOnce) {
    EXPECT_EQ(jets.GetIdleIndex(), -1) << "nothing is looked up before binding";
    jets.BindEffects();
    jets.BindEffects();
    // The second bind finds the idle effect's bit already on, so just one fade is queued.
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 0, 0.1f, ""}}));
    EXPECT_EQ(jets.GetThrustIndex(0), 1);
    // Flames are numbered four to a direction. The right side is group 4 and names count from 1,
    // so rightsideflame4 is 4 * 4 + 3 = 19.
    EXPECT_EQ(jets.GetFlameIndex(4 * 4 + 3), 2);
    EXPECT_EQ(jets.GetWarmupIndex(), 3);
    EXPECT_EQ(jets.GetThrustIndex(1), -1);
    EXPECT_TRUE(jets.IsOn(T::kIdleBit));
}

TEST_F(ThrusterEffectControllerTest, EachJetSwitchesOnceAndMissingEffectsStillKeepTheirState) {
    jets.BindEffects();
    Take();
    jets.SetUpwardThrust(0, true);
    jets.SetUpwardThrust(0, true);
    jets.SetRightSideFlame(3, true);
    jets.SetWarmup(true);
    EXPECT_EQ(Take(), (std::vector<Request>{
                          {kFadeIn, 1, 0.1f, ""}, {kFadeIn, 2, 0.1f, ""}, {kFadeIn, 3, 0.1f, ""}}));
    // The flag bits of each direction and kind.
    EXPECT_TRUE(jets.IsOn(0));
    // Flame bits start at 20, after the thrust bits: flame 19 has bit 20 + 19 = 39.
    EXPECT_TRUE(jets.IsOn(39));
    EXPECT_TRUE(jets.IsOn(T::kWarmupBit));

    jets.SetForwardFlame(2, true);  // no effect in the package
    // Forward is flame group 1, so jet 2 has bit 20 + 4 + 2 = 26. The bit follows the request even
    // where the looked-up index is -1 and no fade can be queued.
    EXPECT_TRUE(jets.IsOn(20 + 4 + 2));
    EXPECT_TRUE(Take().empty());
    jets.SetForwardFlame(2, false);
    EXPECT_FALSE(jets.IsOn(20 + 4 + 2));
    EXPECT_TRUE(Take().empty());

    jets.SetUpwardThrust(0, false);
    jets.SetUpwardThrust(0, false);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.1f, ""}}));
}

TEST_F(ThrusterEffectControllerTest, JetNumbersOutsideZeroToThreeAreIgnored) {
    jets.BindEffects();
    // Taken after binding, so the idle bit is part of it. Comparing the whole word also catches a
    // stray bit in a neighbouring group: with groups four bits apart, left flame 4 would land on
    // the next direction's jet 0.
    const uint64_t before = jets.GetOnFlags();
    for (int32_t jet : {-1, 4, 100}) {
        jets.SetUpwardThrust(jet, true);
        jets.SetLeftSideFlame(jet, true);
        jets.SetReverseThrust(jet, true);
    }
    EXPECT_EQ(jets.GetOnFlags(), before);
}

// The package goes back at the frame's flush, and the fades queued for it in
// the same frame never reach it; without a queue it goes back at once.
TEST_F(ThrusterEffectControllerTest, ReleaseGivesThePackageBackCancellingThisFramesFades) {
    jets.BindEffects();
    jets.Release();
    // The controller drops its handle at once, although the engine keeps the package until the
    // flush. The fixture's own copy of the handle is what the FadeIn below tries.
    EXPECT_TRUE(jets.GetPackage().IsNull());
    ASSERT_EQ(queue.GetReleaseCount(), 1u);
    EXPECT_EQ(queue.GetCommandCount(), 1u) << "the idle fade waits for the flush";
    queue.Flush(Engine());
    EXPECT_FALSE(Engine().FadeIn(package, 0, 0.1f)) << "the engine no longer knows the package";
    // With the handle already null, a second release must not queue the package again.
    jets.Release();
    EXPECT_EQ(queue.GetReleaseCount(), 0u);

    const engine3d::E3DHandle alone = MakePackage("veh_jets_alone", Looping({"idle"}));
    ThrusterEffectController unqueued;
    // A null queue is allowed. Release then has no flush to wait for and goes straight to the
    // engine.
    unqueued.Attach(alone, nullptr);
    unqueued.Release();
    EXPECT_TRUE(unqueued.GetPackage().IsNull());
    EXPECT_FALSE(Engine().FadeIn(alone, 0, 0.1f)) << "the engine no longer knows the package";
}

}  // namespace
