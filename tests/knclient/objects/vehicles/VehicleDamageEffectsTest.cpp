// The four flickering damage levels of a vehicle.
#include <vector>

#include "VehicleTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/objects/vehicles/effects/VehicleDamageEffects.h"

using vehtest::kFadeIn;
using vehtest::kFadeOut;
using vehtest::Request;

namespace {

class VehicleDamageEffectsTest : public vehtest::VehicleFixture {
protected:
    VehicleDamageEffectsTest() : effects(&random) {}

    // Rows 0.. in this order: damage1a..d, damage2a, damage2c, damage3a
    // (ends by itself), damage4a.
    engine3d::E3DHandle Standard() {
        // The position in this list is the index that the slots and the queued requests report, so
        // reordering the rows would change the numbers expected in the tests.
        return MakePackage("veh_damage", {{"damage1a", kLoop},
                                          {"damage1b", kLoop},
                                          {"damage1c", kLoop},
                                          {"damage1d", kLoop},
                                          {"damage2a", kLoop},
                                          {"damage2c", kLoop},
                                          {"damage3a", kOnce},
                                          {"damage4a", kLoop}});
    }

    // The fixed seed makes the flicker's choices repeatable. It is declared before the effects,
    // which keep its address, so it is built before them and destroyed after them.
    CRandom random{7};
    VehicleDamageEffects effects;
};

TEST_F(VehicleDamageEffectsTest, LevelsTakeTheirLoopingVariantsAndLeaveGaps) {
    effects.Build(Standard(), &queue);
    EXPECT_EQ(effects.GetFlags(), 0x2Fu);
    // The slots follow the letters a to d, and -1 marks one without a looping effect. Level 2 has
    // a and c but not b or d, hence 4, -1, 5, -1; level 8 has a single slot.
    const struct {
        int32_t levelId;
        std::vector<int32_t> indexes;
    } rows[] = {
        {1, {0, 1, 2, 3}},
        {2, {4, -1, 5, -1}},
        {4, {-1, -1, -1, -1}},  // damage3a ends by itself
        {8, {7}},
    };
    for (const auto& row : rows) {
        const VehicleDamageEffectLevel* level = effects.GetLevel(row.levelId);
        ASSERT_NE(level, nullptr) << row.levelId;
        std::vector<int32_t> got;
        for (int32_t v = 0; v < level->GetCount(); ++v) {
            got.push_back(level->GetSlot(v).index);
        }
        EXPECT_EQ(got, row.indexes) << row.levelId;
        EXPECT_EQ(level->GetOnDuration(), 1.0f);
    }
    // Ids that name no level do nothing.
    for (int32_t id : {0, 3, 5, 16, -1}) {
        EXPECT_EQ(effects.GetLevel(id), nullptr) << id;
        // The valid ids are the single values 1, 2, 4 and 8, so 3 and 5 are not taken as
        // combinations of levels.
        effects.TurnOn(id, 0, 1.0f);
        effects.StartFlicker(id, 1.0f, 0.0f);
    }
    effects.Update(5.0f, true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(VehicleDamageEffectsTest, TurnOnLightsAVariantForItsDurationThenTheUpdateFadesIt) {
    const auto package = MakePackage("veh_damage_b", Looping({"damage2a", "damage2b"}));
    effects.Build(package, &queue);
    effects.TurnOn(2, 1, 3.0f);
    EXPECT_TRUE(effects.GetLevel(2)->GetSlot(1).lit);
    EXPECT_EQ(effects.GetLevel(2)->GetOnDuration(), 3.0f);
    // TurnOn shows the variant directly and queues nothing, whereas running out of time goes
    // through the queue as a fade.
    EXPECT_TRUE(Shown(package, 1)) << "lit at once through the engine";
    EXPECT_TRUE(Take().empty());
    effects.Update(2.5f, true);
    EXPECT_TRUE(Take().empty());
    // 2.5 + 0.5 reaches the 3 s exactly, and that is already enough to fade. The variant counts as
    // unlit from the request on, not from the end of the fade.
    effects.Update(0.5f, true);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.0f, ""}}));
    EXPECT_FALSE(effects.GetLevel(2)->GetSlot(1).lit);
    // A variant the package lacks is never lit.
    effects.Build(Standard(), &queue);
    // Variant 1 is the b slot, which the standard package lacks on this level.
    effects.TurnOn(2, 1, 3.0f);
    EXPECT_FALSE(effects.GetLevel(2)->GetSlot(1).lit);
    effects.Update(5.0f, true);
    EXPECT_TRUE(Take().empty());
}

TEST_F(VehicleDamageEffectsTest, ALatchedVariantOutlastsTheFlickerUntilTurnedOff) {
    const auto package = Standard();
    effects.Build(package, &queue);
    effects.TurnOnLatched(1, 0);
    effects.StartFlicker(1, 0.5f, 0.0f);
    // Forty steps of half a second are 20 s and as many flicker intervals, far beyond the level's
    // one second on-duration, so an unlatched variant would have gone out.
    for (int i = 0; i < 40; ++i) {
        effects.Update(0.5f, true);
        ASSERT_TRUE(effects.GetLevel(1)->GetSlot(0).lit) << i;
    }
    for (const Request& r : Take()) {
        EXPECT_NE(r.index, 0) << "the flicker never touches the latched variant";
    }
    // TurnOff ends the latch as well as the light, and hides the effect at once.
    effects.TurnOff(1, 0);
    EXPECT_FALSE(effects.GetLevel(1)->GetSlot(0).lit);
    EXPECT_FALSE(effects.GetLevel(1)->GetSlot(0).latched);
    EXPECT_FALSE(Shown(package, 0));
}

TEST_F(VehicleDamageEffectsTest, TheFlickerCarriesALongFramesOvershootIntoTheNextInterval) {
    effects.Build(Standard(), &queue);
    effects.StartFlicker(1, 2.0f, 0.0f);
    // With 0 as the last argument the next time is exactly the interval given, which the sums
    // below rely on.
    EXPECT_EQ(effects.GetLevel(1)->GetNextFlickerTime(), 2.0f);
    effects.Update(2.5f, true);
    // 2.5 - 2.0 leaves 0.5 on the clock instead of starting again from zero.
    EXPECT_FLOAT_EQ(effects.GetLevel(1)->GetFlickerClock(), 0.5f);
    const std::vector<Request> first = Take();
    // All four variants of level 1 exist, so whichever is chosen gives one request.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, kFadeIn);
    // 1.5 s later the carried half second completes the next interval.
    effects.Update(1.25f, true);
    // The clock is at 0.5 + 1.25 = 1.75, short of the interval. The queue may already hold the
    // first variant's fade-out, so the check compares sizes; the last 0.25 completes the 2 s.
    const size_t before = Requests().size();
    effects.Update(0.25f, true);
    EXPECT_FLOAT_EQ(effects.GetLevel(1)->GetFlickerClock(), 0.0f);
    EXPECT_GT(Requests().size(), before);
    effects.StopFlicker(1);
    EXPECT_FALSE(effects.GetLevel(1)->IsFlickering());
    EXPECT_EQ(effects.GetLevel(1)->GetNextFlickerTime(), 0.0f);
}

TEST_F(VehicleDamageEffectsTest, TheFlickerChoosesAmongEveryVariantAndSkipsTheEmptyOnes) {
    effects.Build(Standard(), &queue);
    effects.StartFlicker(2, 1.0f, 0.0f);
    // Lit variants go out after the level's one second on-duration, so each
    // step lights at most the one chosen variant.
    int fadeIns = 0;
    for (int i = 0; i < 64; ++i) {
        effects.Update(1.0f, true);
        for (const Request& r : Take()) {
            if (r.kind == kFadeIn) {
                ++fadeIns;
                EXPECT_TRUE(r.index == 4 || r.index == 5) << r;
            }
        }
    }
    // Two of the four slots are empty, so an even choice would light something in about 32 of the
    // 64 steps. The wide bounds keep the test from depending on the exact random sequence.
    EXPECT_GT(fadeIns, 8);
    EXPECT_LT(fadeIns, 64) << "choices of the empty slots light nothing";
}

TEST_F(VehicleDamageEffectsTest, HidingFadesEachLitVariantOnceAndShowingRestoresThem) {
    effects.Build(Standard(), &queue);
    effects.TurnOn(1, 1, 10.0f);
    effects.TurnOnLatched(8, 0);
    // The second argument says whether the effects are visible. It is false twice in a row, to
    // show that the fades are requested on the change and not again while hidden.
    effects.Update(0.1f, false);
    effects.Update(0.1f, false);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeOut, 1, 0.0f, ""}, {kFadeOut, 7, 0.0f, ""}}));
    // The variant stays marked as lit while hidden, which is how the later update knows what to
    // bring back.
    EXPECT_TRUE(effects.GetLevel(1)->GetSlot(1).lit);
    EXPECT_NE(effects.GetFlags() & VehicleDamageEffects::kFlagHidden, 0u);
    effects.Update(0.1f, true);
    EXPECT_EQ(Take(), (std::vector<Request>{{kFadeIn, 1, 0.0f, ""}, {kFadeIn, 7, 0.0f, ""}}));
    EXPECT_EQ(effects.GetFlags() & VehicleDamageEffects::kFlagHidden, 0u);
}

TEST_F(VehicleDamageEffectsTest, StopAllTurnsOffEveryLitVariantLatchedOnesToo) {
    const auto package = Standard();
    effects.Build(package, &queue);
    effects.TurnOn(1, 3, 100.0f);
    effects.TurnOn(2, 0, 100.0f);
    effects.TurnOnLatched(8, 0);
    // This level has no usable variant in the package, yet its flicker still counts as running, so
    // StopAll has to end it too.
    effects.StartFlicker(4, 1.0f, 0.5f);
    effects.StopAll();
    for (int32_t id : {1, 2, 4, 8}) {
        const VehicleDamageEffectLevel* level = effects.GetLevel(id);
        EXPECT_FALSE(level->IsFlickering()) << id;
        for (int32_t v = 0; v < level->GetCount(); ++v) {
            EXPECT_FALSE(level->GetSlot(v).lit) << id << "/" << v;
        }
    }
    // The indexes belong to the three variants lit above: 1d, 2a and 4a. They are gone from the
    // engine without another update.
    for (int32_t index : {3, 4, 7}) {
        EXPECT_FALSE(Shown(package, index)) << index;
    }
}

TEST_F(VehicleDamageEffectsTest, WithoutAPackageNothingIsBuilt) {
    effects.Build(Standard(), &queue);
    // Building over an existing set with an empty handle has to drop the old levels, not keep
    // them.
    effects.Build(engine3d::E3DHandle(), &queue);
    EXPECT_EQ(effects.GetFlags(), 0u);
    effects.TurnOn(1, 0, 1.0f);
    // Both visibility states are run, since hiding and showing would queue fades if a variant were
    // left over.
    effects.Update(1.0f, false);
    effects.Update(1.0f, true);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
