/*
 * Puts MeshState and PortalSystemState through their operations on items made at run time, with a
 * recording maker supplying the actions. A state passes an operation on to its action, which some
 * operations make on demand, and the maker's shared call list then shows which states were reached
 * and in what order. The wide scopes travel through owner.states, so a test that rebuilds the
 * portal state and then uses such a scope must point the owner at the new one. Two things are
 * shared beyond a single state: the global frame counter, which the fixture puts back, and the
 * action pool, which one test sets up for itself.
 */
#include "game_engine/mesh/MeshState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MeshItemTestSupport.h"
#include "core/memory/MyMem.h"
#include "core/memory/MyPool.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {
namespace {

// Items of groups 5, 5 and 6 and one object item of group 6, made at run
// time, bound to one placement whose actions record what reaches them.
class MeshStateTest : public test::MeshSystemFixture, public ::testing::Test {
protected:
    MeshStateTest() {
        Write("tri", test::QueryableSystem("tri"));
        Serve();
        links.factory = &Factory();
        const int32_t angles[3] = {0, 0, 0};
        const int32_t groups[4] = {5, 5, 6, 6};
        // Items 0 and 1 share group 5, while item 2 shares group 6 with the object item 3, so a
        // group scope started from item 2 has to cross from the item states to the object states.
        // The recorded calls name the items "tri_0" to "tri_3".
        for (int i = 0; i < 4; ++i) {
            items[i].CreateRuntime("tri", i, i, groups[i], {float(i), 2, 3}, angles, false, &links);
            items[i].flags = 0;  // loaded items, not listed ones
        }
        binder.items = {&items[0], &items[1], &items[2]};
        binder.objects = {&items[3]};
        // Item i stands at x = i within the placement, which puts it at x = 10 + i in the world.
        // The sequence and nearest-state tests count on these numbers.
        owner.world.SetTranslation({10, 0, 0});
        states = std::make_unique<PortalSystemState>(binder, &owner, lightLinks);
        owner.states = states.get();
    }
    // The frame counter is a global that the visibility test overwrites. Without this line its
    // last value would carry over into tests that run later in the same process.
    ~MeshStateTest() override { gRenderFrameCount = savedFrame; }

    // Dereferences without a check, so i must be 0, 1 or 2; GetItemState answers null outside that
    // range.
    MeshState& Item(int i) { return *states->GetItemState(i); }
    // One list for all actions of the maker, growing through the whole test. Clear it right before
    // the calls whose record is compared.
    std::vector<std::string>& Calls() { return maker.shared.calls; }
    // Built on first use, which lets a test add its "light3d" records before the factory exists.
    // Later calls return the same factory, so setups found by the test and by the portal state can
    // be compared by pointer.
    LightFactory& Lights() {
        if (lights == nullptr) {
            lights = std::make_unique<LightFactory>(core.get());
        }
        return *lights;
    }

    // Read by the member initializer, before the constructor body or a test can change the
    // counter.
    uint32_t savedFrame = gRenderFrameCount;
    test::RecordingActionMaker maker;
    MeshItem items[4];
    test::TestBinder binder;
    test::TestOwner owner;
    std::unique_ptr<LightFactory> lights;
    InteriorLightLinks lightLinks;
    // Keep this the last member: members are destroyed in reverse order, so the portal state goes
    // before the binder, the owner, the lights and the items it was given.
    std::unique_ptr<PortalSystemState> states;
};

TEST_F(MeshStateTest, NewStatesTakeDecreasingGuidsAndTheirHandle) {
    // Peeking does not use the number up: a takes next itself and b takes next - 1.
    const int32_t next = MeshState::PeekNextGuid();
    MeshState a, b;
    EXPECT_EQ(a.GetGuid(), next);
    EXPECT_EQ(b.GetGuid(), next - 1);
    EXPECT_EQ(a.GetFlags(), MeshState::kUntouched);
    EXPECT_EQ(a.SetGuid(77), 77);
    const E3DHandle handle = a.GetHandle();
    ASSERT_FALSE(handle.IsNull());
    // The record points back at its state and carries a tag for the kind of object, so a holder
    // can check both before using the pointer.
    EXPECT_EQ(handle.record->object, &a);
    EXPECT_EQ(handle.record->tag, HandleTag::MeshState);
    a.Release();
    // A stale handle shows in one of two ways: the record no longer has an object, or it was given
    // a new generation that differs from the one kept in the handle. Testing the object alone
    // would not be enough for a reused record.
    EXPECT_TRUE(handle.record->object == nullptr || handle.record->generation != handle.generation);
}

// The age of the last drawing decides: frames 100, 101 and 102 give ages 0, 1 and 2 and count as
// visible, 103 gives 3 and does not.
TEST_F(MeshStateTest, IsVisibleForTheDrawnFrameAndTheTwoAfter) {
    MeshState& s = Item(0);
    s.MarkDrawn(100);
    for (const auto& [frame, visible] : std::vector<std::pair<uint32_t, bool>>{
             {100, true}, {101, true}, {102, true}, {103, false}, {200, false}}) {
        gRenderFrameCount = frame;
        EXPECT_EQ(s.IsVisible(), visible) << frame;
    }
}

// Open, Close and SetTfactor make the action when there is none. The others need an action that
// already exists and answer false without one; scopes 10 and 11 are among the cases, and no state
// of the fixture has an action yet that could answer for them.
TEST_F(MeshStateTest, OnlySomeOperationsMakeTheAction) {
    struct Case {
        const char* name;
        std::function<bool(MeshState&)> op;
        bool makes;
    };
    const std::vector<Case> cases = {
        {"FadeInKey", [](MeshState& s) { return s.FadeInKey("k", 1, 9); }, false},
        {"FadeOutKey", [](MeshState& s) { return s.FadeOutKey("k", 1, 11); }, false},
        {"ToggleKey", [](MeshState& s) { return s.ToggleKey("k", 1, 10); }, false},
        {"SetAlpha", [](MeshState& s) { return s.SetAlpha(1, 2, 3, 4); }, false},
        {"TriggerAnimation", [](MeshState& s) { return s.TriggerAnimation("a", 9); }, false},
        {"PlayKey", [](MeshState& s) { return s.PlayKey(9, "k"); }, false},
        {"Open", [](MeshState& s) { return s.Open(0); }, true},
        {"Close", [](MeshState& s) { return s.Close(0); }, true},
        {"SetTfactor", [](MeshState& s) { return s.SetTfactor(0xff00ff00); }, true},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, since an action made by one operation would let the
        // following ones succeed.
        MeshState s;
        s.Attach(&items[0], &owner);
        EXPECT_EQ(c.op(s), c.makes) << c.name;
        EXPECT_EQ(s.GetAction() != nullptr, c.makes) << c.name;
        EXPECT_EQ((s.GetFlags() & MeshState::kOwnsAction) != 0, c.makes) << c.name;
    }
    MeshState opened;
    opened.Attach(&items[0], &owner);
    ASSERT_TRUE(opened.Open(0));
    EXPECT_EQ(opened.GetFlags() & MeshState::kUntouched, 0u);
    // The loop above has already made and given back actions, so the check is against the count at
    // this point and not against zero.
    const int destroyed = maker.shared.destroyed;
    opened.Release();
    EXPECT_EQ(opened.GetAction(), nullptr);
    EXPECT_EQ(maker.shared.destroyed, destroyed + 1);
}

// Scope 9 reaches only the state itself, 10 the states of its group and 11 the whole placement.
// Started from item 0 of group 5, that is one, two and four calls.
TEST_F(MeshStateTest, ScopesReachTheirStates) {
    // Each state needs its action first: TriggerAnimation does not make one, and a state without
    // an action would leave no call in the list.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Item(i).Open(0));
    }
    ASSERT_TRUE(states->GetObjectState(0)->Open(0));
    struct Case {
        int32_t scope;
        std::vector<std::string> reached;
    };
    // The object state first, then the item states.
    const std::vector<Case> cases = {
        {9, {"tri_0 TriggerAnimation wave"}},
        {10, {"tri_0 TriggerAnimation wave", "tri_1 TriggerAnimation wave"}},
        {11,
         {"tri_3 TriggerAnimation wave", "tri_0 TriggerAnimation wave",
          "tri_1 TriggerAnimation wave", "tri_2 TriggerAnimation wave"}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        EXPECT_TRUE(Item(0).TriggerAnimation("wave", c.scope)) << c.scope;
        EXPECT_EQ(Calls(), c.reached) << c.scope;
    }
    Calls().clear();
    // Item 2 and the object item 3 are the two members of group 6, and the object state again
    // comes first.
    EXPECT_TRUE(Item(2).FadeInKey("glow", 1, MeshState::kScopeGroup));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"tri_3 FadeInKey glow", "tri_2 FadeInKey glow"}));

    // Without a placement state the wide scopes answer false.
    owner.states = nullptr;
    EXPECT_FALSE(Item(0).StopAnimation("wave", MeshState::kScopeOwner));
    // The self scope works on the state's own action and does not look at owner.states.
    EXPECT_TRUE(Item(0).StopAnimation("wave", MeshState::kScopeSelf));
}

TEST_F(MeshStateTest, InteriorLightingOnlyWithTheOwnerScope) {
    Record("light3d", "warm", "lc_begin warm\nlc_diffuse ffff0000\nlc_end\n");
    Record("light3d", "global_interior", "lc_begin global_interior\nlc_end\n");
    lightLinks.lights = &Lights();
    lightLinks.core = core.get();
    // The fixture built its portal state before the light links were filled in, so a new one is
    // made from the completed links. The assignment destroys the old one, which is why
    // owner.states is set again right after it.
    states = std::make_unique<PortalSystemState>(binder, &owner, lightLinks);
    owner.states = states.get();
    // Lighting belongs to the placement as a whole. A narrower scope is refused and starts no
    // fade, so the light flags stay 0.
    EXPECT_FALSE(Item(0).SetInteriorLighting("warm", 1, MeshState::kScopeSelf));
    EXPECT_FALSE(Item(0).SetInteriorLighting("warm", 1, MeshState::kScopeGroup));
    EXPECT_EQ(states->GetLightFlags(), 0u);
    EXPECT_TRUE(Item(0).SetInteriorLighting("warm", 1, MeshState::kScopeOwner));
    EXPECT_EQ(states->GetLightFlags(), PortalSystemState::kFadeForward);
    // No lighting was in effect before, so the fade starts from "global_interior".
    EXPECT_STREQ(states->GetPreviousSetup()->name.c_str(), "global_interior");
}

TEST_F(MeshStateTest, LightingFadesBlendAndEndOnTheNewSetup) {
    Record("light3d", "warm", "lc_begin warm\nlc_diffuse ffff0000\nlc_end\n");
    Record("light3d", "global_interior", "lc_begin global_interior\nlc_end\n");
    lightLinks.lights = &Lights();
    lightLinks.core = core.get();
    MeshRender queue(core.get());
    lightLinks.queue = &queue;
    states = std::make_unique<PortalSystemState>(binder, &owner, lightLinks);
    // Fetched from the same factory the portal state uses, so that the later comparisons can be
    // made on the pointer.
    LightSetup* warm = Lights().FindLight("warm", false);
    ASSERT_NE(warm, nullptr);

    // Duration 0: the next update settles on the new setup.
    ASSERT_TRUE(states->SetInteriorLighting("warm", 0));
    // SetInteriorLighting only starts the change; UpdateLighting carries it out, here dropping the
    // previous setup and the fade flags as well.
    ASSERT_TRUE(states->UpdateLighting());
    EXPECT_EQ(states->GetCurrentLighting(), warm);
    EXPECT_EQ(states->GetLightFlags(), 0u);
    EXPECT_EQ(states->GetPreviousSetup(), nullptr);

    // The same name again starts a fade from it to itself, ending on it.
    ASSERT_TRUE(states->SetInteriorLighting("warm", 2));
    // The fade lasts 2 and this frame takes 1.0, so the first update lands halfway, on a blend.
    // The second frame brings the total to 2.0 and ends the fade on the setup itself.
    core->SetFrameTime(1.0f);
    ASSERT_TRUE(states->UpdateLighting());
    EXPECT_NE(states->GetCurrentLighting(), warm);  // the blend record
    // The blend record is named "null", which tells it apart from a setup read from a record.
    EXPECT_STREQ(states->GetCurrentLighting()->name.c_str(), "null");
    core->SetFrameTime(1.0f);
    ASSERT_TRUE(states->UpdateLighting());
    EXPECT_EQ(states->GetCurrentLighting(), warm);

    // An unknown name falls back to "global_interior".
    ASSERT_TRUE(states->SetInteriorLighting("nosuch", 0));
    ASSERT_TRUE(states->UpdateLighting());
    EXPECT_STREQ(states->GetCurrentLighting()->name.c_str(), "global_interior");
    // The queue is a local and ends with this body, whereas the portal state is a fixture member
    // and would outlive it.
    states.reset();  // before the queue it installed its lighting in
}

// Neither "nosuch" nor the fallback "global_interior" has a record here, so there is nothing to
// fade to: the request and the update both answer false.
TEST_F(MeshStateTest, LightingWithoutAnySetupLeavesNothingInEffect) {
    lightLinks.lights = &Lights();
    states = std::make_unique<PortalSystemState>(binder, &owner, lightLinks);
    EXPECT_FALSE(states->SetInteriorLighting("nosuch", 0));
    EXPECT_FALSE(states->UpdateLighting());
    EXPECT_EQ(states->GetCurrentLighting(), nullptr);
}

TEST_F(MeshStateTest, AlternateSequenceSitsLowerAndHigher) {
    // Only the address matters: it serves as a distinct pointer to compare with, and the test does
    // not read a sequence through it.
    static char token;
    maker.shared.sequence = reinterpret_cast<MeshSequence*>(&token);
    // Set before Attach, after which the state carries kHasSequence.
    items[1].flags |= MeshItem::kAnimated;
    MeshState plain, alternate;
    plain.Attach(&items[1], &owner);  // position (1, 2, 3), placement at x = 10
    EXPECT_NE(plain.GetFlags() & MeshState::kHasSequence, 0u);
    ASSERT_EQ(plain.GetSequence(true), maker.shared.sequence);
    // Placement and item add up: 10 + 1 = 11 in x, with y and z coming from the item alone.
    EXPECT_FLOAT_EQ(maker.shared.placedAt.x, 11.0f);
    EXPECT_FLOAT_EQ(maker.shared.placedAt.y, 2.0f);
    EXPECT_FLOAT_EQ(maker.shared.placedAt.z, 3.0f);

    alternate.Attach(&items[1], &owner);
    alternate.SetFlags(MeshState::kAlternate);
    ASSERT_EQ(alternate.GetSequence(true), maker.shared.sequence);
    EXPECT_FLOAT_EQ(maker.shared.placedAt.x, 11.0f);
    // The alternate sequence is placed at y = 1.92 and z = 3.19 instead of 2 and 3; x does not
    // change.
    EXPECT_FLOAT_EQ(maker.shared.placedAt.y, 2.0f - 0.08f);
    EXPECT_FLOAT_EQ(maker.shared.placedAt.z, 3.0f + 0.19f);
    EXPECT_EQ(Calls().back(), "tri_1 GetAlternateSequence tri");
    // With the sequence obtained by the call above, passing false returns it as well.
    EXPECT_EQ(alternate.GetSequence(false), maker.shared.sequence);
}

// Attach reads the item's effect flags and makes an action only if one of them is set. With both
// set, the effect points come before the package.
TEST_F(MeshStateTest, AttachingStartsTheItemsEffectsThroughTheAction) {
    struct Case {
        uint32_t flags;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {MeshItem::kEffectPoints, {"tri_0 AttachEffectPackages"}},
        {MeshItem::kEffectPackage, {"tri_0 AttachEffectPackage tri"}},
        {MeshItem::kEffectPoints | MeshItem::kEffectPackage,
         {"tri_0 AttachEffectPackages", "tri_0 AttachEffectPackage tri"}},
    };
    for (const Case& c : cases) {
        items[0].flags = c.flags;
        Calls().clear();
        MeshState s;
        s.Attach(&items[0], &owner);
        EXPECT_EQ(Calls(), c.calls) << c.flags;
        EXPECT_EQ(s.GetAction() != nullptr, !c.calls.empty()) << c.flags;
    }
}

TEST_F(MeshStateTest, OpenDoorsLetSegmentsThrough) {
    // A miss in the second query has to come from the open door alone, so a new visit is started
    // before it just as before this one.
    MeshItem::NewVisit();
    RayTraceRequest closed;
    EXPECT_TRUE(Item(0).IsClosed());  // no action yet
    // The points are in the placement's own space, without its shift of 10 in x. Item 0 stands at
    // (0, 2, 3) there, so a line along z at (0.2, 2.2) passes through its triangle.
    EXPECT_TRUE(items[0].SegmentQuery(closed, {0.2f, 2.2f, 8}, {0.2f, 2.2f, -8}, states.get()));
    ASSERT_TRUE(Item(0).Open(0));
    EXPECT_FALSE(Item(0).IsClosed());
    MeshItem::NewVisit();
    RayTraceRequest open;
    EXPECT_FALSE(items[0].SegmentQuery(open, {0.2f, 2.2f, 8}, {0.2f, 2.2f, -8}, states.get()));
    ASSERT_TRUE(Item(0).Close(0));
    EXPECT_TRUE(Item(0).IsClosed());
}

// With three item states and one object state, index 3 and index 1 are the first ones past the
// end. Out of range means null, so callers have to check the result.
TEST_F(MeshStateTest, StateArraysAreBoundsChecked) {
    EXPECT_EQ(states->GetItemStateCount(), 3);
    EXPECT_EQ(states->GetObjectStateCount(), 1);
    for (int32_t i : {-1, 1, 1000}) {
        EXPECT_EQ(states->GetObjectState(i), nullptr) << i;
    }
    for (int32_t i : {-1, 3}) {
        EXPECT_EQ(states->GetItemState(i), nullptr) << i;
        EXPECT_EQ(states->GetListedState(i), nullptr) << i;
    }
    EXPECT_EQ(states->GetObjectState(0)->GetItem(), &items[3]);
}

// Item states are left out by the item's kNoQueries flag, listed states by their own kHidden flag.
// Item states come first, then the listed ones; the object state is not reported.
TEST_F(MeshStateTest, ForEachStateListsShownStatesOfQueryableItems) {
    struct Lister : E3D_MeshStateInterface {
        std::vector<void*> objects;
        void OnMeshState(E3DHandle h) override { objects.push_back(h.record->object); }
    };
    MeshItem placedA, placedB;
    const int32_t angles[3] = {0, 0, 0};
    placedA.CreateRuntime("tri", 8, 0, 5, {0, 0, 0}, angles, false, &links);
    placedB.CreateRuntime("tri", 9, 1, 5, {0, 0, 0}, angles, false, &links);
    // The portal state was built while this list was empty, yet it has states for both entries
    // once ForEachState has run.
    binder.listed = {&placedA, &placedB};
    items[1].flags |= MeshItem::kNoQueries;
    Item(2).SetFlags(MeshState::kHidden);  // hidden item states are listed
    Lister lister;
    states->ForEachState(lister);
    ASSERT_EQ(states->GetListedStateCount(), 2);
    // Hidden between the two passes, so the first one reports both listed states and the second
    // only the first of them.
    states->GetListedState(1)->SetFlags(MeshState::kHidden);
    Lister again;
    states->ForEachState(again);
    EXPECT_EQ(lister.objects, (std::vector<void*>{&Item(0), &Item(2), states->GetListedState(0),
                                                  states->GetListedState(1)}));
    EXPECT_EQ(again.objects, (std::vector<void*>{&Item(0), &Item(2), states->GetListedState(0)}));
}

// The best distance is squared and works both ways: a state is taken only if it beats the value
// passed in. From x = 12.5, item 0 at 10 gives 6.25 and item 2 at 12 gives 0.25.
TEST_F(MeshStateTest, FindNearestStateTakesTheClosestOfTheName) {
    items[2].name = "tri_0";  // two items of the name, at x = 0 and x = 2
    int32_t id = 0;
    float best = 1e30f;
    Vector3d position;
    int32_t angles[3];
    MeshState* found = states->FindNearestState("tri_0", {12.5f, 2, 3}, id, best, position, angles);
    EXPECT_EQ(found, &Item(2));
    EXPECT_FLOAT_EQ(position.x, 12.0f);
    EXPECT_FLOAT_EQ(best, 0.25f);
    // Group 6 sits in the low ten bits with 3 above it: 6 + 3 * 1024 = 3078.
    EXPECT_EQ(id, 6 | (3 << 10));
    Item(2).SetFlags(MeshState::kHidden);
    // Must be reset: with 0.25 left over from the first search, item 0 at 6.25 would not be close
    // enough to be found.
    best = 1e30f;
    EXPECT_EQ(states->FindNearestState("tri_0", {12.5f, 2, 3}, id, best, position, angles),
              &Item(0));
}

// A maker whose actions claim more room than a pooled element holds.
struct WideActionMaker : test::RecordingActionMaker {
    size_t StorageSize() const override { return 256; }
};

TEST_F(MeshStateTest, ActionsTakeTheirStorageFromTheEnginePool) {
    // The pool lives as long as this local, so the states below sit in inner blocks and end before
    // it.
    MyMem mem(32000000);
    const int32_t before = mem.pools->meshAction.used;
    {
        MeshState s;
        s.Attach(&items[0], &owner);
        ASSERT_TRUE(s.Open(0));
        EXPECT_EQ(mem.pools->meshAction.used, before + 1);
        // Release returns the element at once. The second action, made by Close, goes back when
        // the state is destroyed at the end of the block.
        s.Release();
        EXPECT_EQ(mem.pools->meshAction.used, before);
        ASSERT_TRUE(s.Close(0));  // a released state may make its action again
        EXPECT_EQ(mem.pools->meshAction.used, before + 1);
    }
    EXPECT_EQ(mem.pools->meshAction.used, before);
    {
        // Constructing a second maker is enough for it to take over from the fixture's. It is
        // declared before the state, so it still exists when the state gives its action back.
        WideActionMaker wide;
        MeshState s;
        s.Attach(&items[0], &owner);
        ASSERT_TRUE(s.Open(0));
        EXPECT_EQ(wide.shared.made, 1);
        EXPECT_EQ(mem.pools->meshAction.used, before);  // from the heap instead
    }
}

// Only item 0 has an action, so exactly one more is destroyed. Afterwards the state array is empty
// and a handle taken earlier no longer matches its record.
TEST_F(MeshStateTest, ReleaseGivesBackActionsAndTellsThePortalSystem) {
    ASSERT_TRUE(Item(0).Open(0));
    const E3DHandle handle = Item(0).GetHandle();
    const int destroyed = maker.shared.destroyed;
    states->Release();
    EXPECT_EQ(maker.shared.destroyed, destroyed + 1);
    EXPECT_EQ(binder.released, 1);
    EXPECT_EQ(states->GetItemState(0), nullptr);
    EXPECT_TRUE(handle.record->object == nullptr || handle.record->generation != handle.generation);
}

}  // namespace
}  // namespace engine3d
