/*
 * Steps effects through Update with fixed time slices and checks what each frame does: timing,
 * colours, sizes, spawned children, timed actions and alpha. Make compiles a script block and
 * creates one effect from it at the origin; the factory then drives it and calls RecordingDrawer
 * for the layers it draws. Drawn values are copied into a list, so a test can compare frames after
 * the effect has moved on or ended. Time advances only by the seconds passed to Update, which
 * makes the ages exact sums of those steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineScriptFixture.h"
#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectLayer.h"

namespace engine3d {
namespace {

// The layers drawn, as the drawing would see them.
class RecordingDrawer : public EffectFrameHooks {
public:
    struct Drawn {
        std::string effect;
        uint32_t colour;
        float size;
        float width;
    };
    void DrawLayer(Effect& effect, EffectLayerRecord& layer) override {
        // Copies the values at the moment of drawing, because size and width are pointers to
        // values that later frames change. A layer without one of them is recorded as -1.
        drawn.push_back({effect.name.c_str(), layer.colour,
                         layer.size != nullptr ? *layer.size : -1,
                         layer.width != nullptr ? *layer.width : -1});
    }
    std::vector<Drawn> drawn;
};

class RecordingReceiver : public EffectActionReceiver {
public:
    void OnEffectEvent(int32_t event, StringRef name, Effector*, const float (&values)[3],
                       uint32_t target, StringRef) override {
        // Keeps only the first of the three values; the effector and the last string are dropped.
        events.push_back({event, name, values[0], target});
    }
    struct Event {
        int32_t event;
        StringRef name;
        float value;
        uint32_t target;
    };
    std::vector<Event> events;
};

constexpr int32_t kStill[3] = {0, 0, 0};

class EffectUpdateTest : public ::testing::Test, public test::EngineScriptFixture {
protected:
    EffectUpdateTest() {
        // Reseeds the shared generator before every test so that random choices don't depend on
        // which tests ran earlier.
        RandomFractionGenerator() = CRandom(1);
        factory.SetFrameHooks(&drawer);
    }
    // Returns null if the effect isn't created. Compiling the same name again, as the loop test
    // does, is allowed.
    Effect* Make(const std::string& name, const std::string& lines) {
        Script("ef_begin " + name + "\n" + lines + "\nef_end");
        return factory.CreateEffect(factory.FindEffector(InternName(name.c_str())), Vector3d(),
                                    kStill, nullptr, 0, nullptr, false, 0);
    }
    uint32_t Live() const {
        return factory.GetTierList(0).GetUsedCount() + factory.GetTierList(1).GetUsedCount() +
               factory.GetTierList(2).GetUsedCount();
    }

    // Declared before factory so that the hooks it points to are destroyed after it.
    RecordingDrawer drawer;
    EffectFactory factory;
};

TEST_F(EffectUpdateTest, LifespanStartDelayAndEnd) {
    ASSERT_NE(Make("brief", "ef_lifespan 1\nef_layer"), nullptr);
    for (int i = 0; i < 3; ++i) {
        // Checked before each step. The age passes the lifespan of 1 in the second Update (1.2),
        // yet the effect stays live until the third, and all three draw.
        EXPECT_EQ(Live(), 1u) << i;
        factory.Update(Vector3d(), 0.6f);
    }
    EXPECT_EQ(drawer.drawn.size(), 3u);
    EXPECT_EQ(Live(), 0u);

    drawer.drawn.clear();
    Effect* late = Make("late", "ef_startdelay 2\nef_layer");
    for (int i = 0; i < 3; ++i) {
        factory.Update(Vector3d(), 0.5f);
    }
    EXPECT_TRUE(drawer.drawn.empty());
    EXPECT_EQ(late->age, 1.5f);
    // The Update that completes the delay resets the age and already draws the layer; the three
    // before it drew nothing.
    factory.Update(Vector3d(), 0.5f);
    EXPECT_EQ(late->age, 0.0f);  // 2 s passed: the clock restarts
    EXPECT_EQ(drawer.drawn.size(), 1u);
}

TEST_F(EffectUpdateTest, ColourRampsBlendTowardEachStep) {
    Make("ramp", "ef_color_ramp1 ffff0000 1\nef_color_ramp2 ff0000ff 2\nef_layer");
    factory.Update(Vector3d(), 1.5f);
    ASSERT_EQ(drawer.drawn.size(), 1u);
    // A quarter of red gives 0x40 and three quarters of blue give 0xC0, with alpha still full.
    EXPECT_EQ(drawer.drawn[0].colour, 0xFF4000C0u);  // red three quarters of the way to blue
    factory.Update(Vector3d(), 0.5f);
    EXPECT_EQ(drawer.drawn[1].colour, 0xFF0000FFu);
    factory.Update(Vector3d(), 3.0f);
    // At 5 s the ramp is long past its last step and holds that colour.
    EXPECT_EQ(drawer.drawn[2].colour, 0xFF0000FFu);

    // A looping group of 5 s shows at 6 s what it showed at 1 s.
    const std::string loop =
        "ef_color ffffffff\nef_color_ramp_loop\nef_color_ramp1 ffff0000 1\n"
        "ef_color_ramp2 ff0000ff 2\nef_color_ramp_fixup\nef_layer";
    factory.KillAllEffects();
    factory.ReloadEffectors();
    Effect* a = Make("loop", loop);
    Effect* b = Make("loop", loop);
    drawer.drawn.clear();
    // Puts b one whole loop ahead of a, so after the next second they stand at 6 and 1. They are
    // compared with each other, which keeps the test independent of the exact blend.
    b->age = 5.0f;
    factory.Update(Vector3d(), 1.0f);
    ASSERT_EQ(drawer.drawn.size(), 2u);
    EXPECT_EQ(a->age, 1.0f);
    EXPECT_EQ(b->age, 6.0f);
    EXPECT_EQ(drawer.drawn[0].colour, drawer.drawn[1].colour);
}

TEST_F(EffectUpdateTest, SizesAndWidthsChangeInTheStream) {
    Make("clamped", "ef_clamp_ok\nef_initial_width 1:0<1:2>\nef_width_change 10\nef_layer");
    factory.Update(Vector3d(), 0.5f);
    factory.Update(Vector3d(), 0.5f);
    ASSERT_EQ(drawer.drawn.size(), 2u);
    // Growing by 10 a second from 1, the width would be 11 after these two steps; the upper bound
    // holds it at 2.
    EXPECT_EQ(drawer.drawn[1].width, 2.0f);

    factory.KillAllEffects();
    factory.ReloadEffectors();
    drawer.drawn.clear();
    Make("shrinking", "ef_size 1\nef_size_change -1\nef_layer");
    factory.Update(Vector3d(), 0.5f);  // 0.5
    // The size would fall from 0.5 to -0.5. The layer isn't drawn in this frame, and the further
    // Update below shows that it doesn't come back.
    factory.Update(Vector3d(), 1.0f);  // below 0: gone
    ASSERT_EQ(drawer.drawn.size(), 1u);
    EXPECT_EQ(drawer.drawn[0].size, 0.5f);
    factory.Update(Vector3d(), 1.0f);
    EXPECT_EQ(drawer.drawn.size(), 1u);
}

TEST_F(EffectUpdateTest, EmittersSpawnAtMostOneChildPerUpdate) {
    // The long lifespan keeps every child alive through the loop, so a rise in the live count
    // equals the number spawned.
    Script("ef_begin kid\nef_lifespan 100\nef_end");
    Make("fountain", "ef_emitter kid 0.1\nef_layer");
    uint32_t before = Live();
    int spawned = 0;
    for (int i = 0; i < 10; ++i) {
        factory.Update(Vector3d(), 0.1f);
        const uint32_t now = Live();
        // The difference is unsigned: if an effect ended, it would wrap to a huge number and fail
        // here too.
        EXPECT_LE(now - before, 1u) << i;
        spawned += int(now - before);
        before = now;
    }
    EXPECT_EQ(spawned, 10);
}

TEST_F(EffectUpdateTest, ChildrenOfPlainParentsThatNeverEndAreTerminated) {
    Script("ef_begin endless\nef_layer\nef_end\nef_begin short\nef_lifespan 5\nef_end");
    Effect* plain = Make("plain", "ef_effect short");
    factory.Update(Vector3d(), 0.1f);
    // The latest effect sits at the head of its tier's used list, which is how the tests reach
    // children they hold no pointer to.
    Effect* child = factory.GetTierList(Effector::EffectsMedium).GetUsedHead()->effect;
    EXPECT_EQ(child->parentSerial, plain->serial);
    EXPECT_FALSE(child->HasState(EffectState::Terminate));

    EffectLayerRecord layer;
    // Spawns directly, without waiting for a script step. The infinite child is created but
    // terminated at once, because plain lacks ef_terminate_children; the finite child above was
    // left alone.
    plain->SpawnChild(layer, factory.FindEffector(InternName("endless")));
    Effect* endless = factory.GetTierList(Effector::EffectsHigh).GetUsedHead()->effect;
    EXPECT_EQ(endless->name, InternName("endless"));
    EXPECT_TRUE(endless->HasState(EffectState::Terminate));
    EXPECT_FALSE(plain->HasMode(EffectMode::Spawning));

    // A parent that terminates its children keeps them and counts them as its own.
    Effect* owner = Make("owner", "ef_terminate_children\nef_effect endless");
    // Read after owner exists and before the Update that spawns its child, so owner itself is part
    // of the baseline.
    const int freeBefore = factory.GetStatistics().freeInfinite;
    factory.Update(Vector3d(), 0.1f);
    EXPECT_EQ(factory.GetStatistics().ownedInfinite, 1);
    EXPECT_EQ(factory.GetStatistics().freeInfinite, freeBefore - 1);
    owner->Terminate();
    // Two updates, so that the termination can pass from owner to its child and the child can
    // leave the count.
    factory.Update(Vector3d(), 0.1f);
    factory.Update(Vector3d(), 0.1f);
    EXPECT_EQ(factory.GetStatistics().ownedInfinite, 0);
}

TEST_F(EffectUpdateTest, TimedActionsFireOnce) {
    RecordingReceiver receiver;
    Effect* door = Make("door", "ef_effect_on lamp 1 5 room\nef_spin_up 2\nef_layer");
    // Set before the first Update so that the first spin event is received as well.
    door->actionReceiver = &receiver;
    for (int i = 0; i < 6; ++i) {
        factory.Update(Vector3d(), 0.3f);
    }
    int actions = 0;
    for (const auto& e : receiver.events) {
        if (e.event == kEffectOn) {
            ++actions;
            EXPECT_EQ(e.name, InternName("lamp"));
            EXPECT_EQ(e.value, 5.0f);
            EXPECT_EQ(e.target, 10u);
        }
    }
    // Six steps of 0.3 s reach 1.8 s and cross the 1 s mark once, in the fourth step. The later
    // steps must not fire the action again.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(receiver.events.size(), 7u);  // six spin events and the action
    // The spin value is the age divided by the spin-up time of 2 s: 0.3 / 2 = 0.15.
    EXPECT_FLOAT_EQ(receiver.events[0].value, 0.3f * 0.5f);
}

TEST_F(EffectUpdateTest, FadesAndDistanceSetTheAlpha) {
    Effect* fading = Make("fading", "ef_layer");
    factory.Update(Vector3d(), 0.1f);
    fading->FadeOut(1.0f, true);
    factory.Update(Vector3d(), 0.5f);
    // Half of a one-second fade leaves 255 / 2 = 127.5, hence the tolerance of 1.
    EXPECT_NEAR(fading->alpha, 128, 1);
    factory.Update(Vector3d(), 0.6f);
    EXPECT_TRUE(fading->HasState(EffectState::Hidden | EffectState::Terminate));
    // Finishing the fade only marks the effect; this further Update takes it out of the lists.
    factory.Update(Vector3d(), 0.1f);
    EXPECT_EQ(Live(), 0u);

    Effect* far = Make("far", "ef_fade_distance 10 20\nef_layer");
    factory.Update(Vector3d(15, 0, 0), 0.1f);
    // The effect stays at the origin and the viewpoint moves. At 15, midway between 10 and 20,
    // half the alpha remains, rounded up to 128.
    EXPECT_EQ(far->alpha, 128);
    factory.Update(Vector3d(25, 0, 0), 0.1f);
    // Beyond the outer distance a live effect turns fully transparent but continues to exist,
    // whereas a new one would be refused there.
    EXPECT_EQ(far->alpha, 0);
}

}  // namespace
}  // namespace engine3d
