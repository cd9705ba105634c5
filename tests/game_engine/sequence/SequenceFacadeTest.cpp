/*
 * Drives a whole engine through its handle-based calls and checks both the value that comes back
 * and the text that reaches the log file. A test writes its models to the content folder, calls
 * Start(), makes instances by name and then passes their handles to the engine. Where a handle
 * hides the state of interest, the test casts handle.record->object to the concrete type and looks
 * at it directly. Log checks take the line count before a call and compare only what was added
 * after it. Angles are integers with 16384 units to a full turn, so 4096 is a quarter and 8192 a
 * half.
 */
#include <cmath>
#include <functional>

#include "SequenceFixture.h"
#include "animwriter/AnimWriter.h"
#include "game_engine/E3D_MeshCallback.h"
#include "game_engine/Engine3dAliases.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshSection.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/render/VertexKinds.h"
#include "game_engine/render/WireTrianglePool.h"

namespace engine3d::test {
namespace {

// Adds short forms for making instances and for reading the log in steps. Instance() and the log
// helpers work on the engine and folder of the base class, so Instance() needs Start() to have
// run.
class SequenceFacadeTest : public SequenceFixture {
protected:
    // The warning state belongs to Validate and not to the engine, so a new engine per test does
    // not renew it. It is reset here so that a test's expected lines do not depend on which tests
    // ran earlier in the process.
    SequenceFacadeTest() { Validate::ResetOnceOnlyWarning(); }
    // A refused name shows up as a null handle and not as a test failure, so callers that need the
    // instance have to check it.
    E3DHandle Instance(const char* model) { return engine->CreateMeshSequence(InternName(model)); }
    size_t LinesNow() const { return LogLines().size(); }
    // Rereads the log and returns the tail from the given index. The index is clamped to the size,
    // so a log of 3 lines asked from 5 gives an empty list instead of an iterator past the end.
    std::vector<std::string> LinesSince(size_t from) const {
        std::vector<std::string> all = LogLines();
        return {all.begin() + std::ptrdiff_t(std::min(from, all.size())), all.end()};
    }
};

TEST_F(SequenceFacadeTest, NullMeshSystemAndUnknownNames) {
    WriteModel(Rigid("soldier"));
    Start();
    Vector3d low, high;
    // Taken after Start(), so lines logged while the engine came up do not count.
    const size_t before = LinesNow();
    EXPECT_FALSE(engine->GetMeshSystemBound({}, low, high));
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{"Validate::Get: Null MeshSystem Pointer Passed to "
                                        "GetMeshSystemBound"}));
    EXPECT_FALSE(aliases::UnloadMeshSystem(*engine, InternName("never_loaded")));
    // Starts as true so that the false below proves the call wrote it even though it returned no
    // system.
    bool loaded = true;
    EXPECT_TRUE(engine->LoadMeshSystem(InternName("null"), loaded).IsNull());
    EXPECT_FALSE(loaded);
    const E3DHandle system = engine->LoadMeshSystem(InternName("soldier"), loaded);
    ASSERT_FALSE(system.IsNull());
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(engine->GetMeshSystemBound(system, low, high));
    EXPECT_EQ(high.x, 1.0f);
    // Indices follow the order of the bones in Rigid(): root 0, spine 1, head 2. Searching by
    // model name answers -1 for an unknown bone.
    EXPECT_EQ(aliases::FindBoneIndex(*engine, InternName("soldier"), InternName("Bip01_Head")), 2);
    EXPECT_EQ(aliases::FindBoneIndex(*engine, InternName("soldier"), InternName("tail")), -1);
    EXPECT_TRUE(aliases::UnloadMeshSystem(*engine, InternName("soldier")));
    // A name from outside that would leave the content folder is refused.
    EXPECT_TRUE(Instance("../soldier").IsNull());
    EXPECT_TRUE(Instance("ghost").IsNull());
    // Neither refused name may leave a half-made instance behind in the factory.
    EXPECT_EQ(factory->GetLiveCount(), 0u);
}

TEST_F(SequenceFacadeTest, BoneQuaternionsOfIdentityAndHalfTurn) {
    WriteModel(Rigid("soldier"));
    Start();
    const E3DHandle h = Instance("soldier");
    Quaternion q;
    // Nothing has turned the bone yet, so the identity (0, 0, 0, 1) is expected.
    ASSERT_TRUE(engine->GetBoneQuat(h, 1, q));
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.y, 0, 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_NEAR(q.w, 1, 1e-6f);
    // 8192 of 16384 units is 180 degrees. A quaternion holds the half angle, 90 degrees, so w =
    // cos 90 = 0 and z = sin 90 = 1 in size.
    const int32_t half[3] = {0, 0, 8192};
    ASSERT_TRUE(engine->SetRot(h, 1, half, 1));
    ASSERT_TRUE(engine->GetBoneQuat(h, 1, q));
    EXPECT_NEAR(q.w, 0, 1e-5f);
    // Compared without its sign because q and -q describe the same rotation.
    EXPECT_NEAR(std::fabs(q.z), 1, 1e-5f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
    // The checked operation and the unchecked twin agree.
    Quaternion fast;
    ASSERT_TRUE(engine->GetThunk()->FastGetBoneQuat(h, 1, fast));
    EXPECT_EQ(fast.z, q.z);
    // The skeleton has bones 0 to 2, so 3 is the first index past the end and -1 the first before
    // the start.
    EXPECT_FALSE(engine->GetBoneQuat(h, 3, q));
    EXPECT_FALSE(engine->GetBoneQuat(h, -1, q));
    Vector3d p;
    ASSERT_TRUE(aliases::GetBonePos(*engine, h, 2, p));
    // Bone positions are relative to the parent: the spine adds 1 and the head adds 1 more, which
    // puts the head at z = 2.
    EXPECT_NEAR(p.z, 2.0f, 1e-6f);
}

TEST_F(SequenceFacadeTest, ALocalRotationReadsBackWhatSetRotGaveWhileTheWorldOneAddsTheParent) {
    WriteModel(Rigid("soldier"));
    Start();
    const E3DHandle h = Instance("soldier");
    // Filled with 9 so that the zeros below can only come from the call.
    int32_t local[3] = {9, 9, 9};
    ASSERT_TRUE(engine->GetBoneLocalRot(h, 1, local));
    EXPECT_EQ((std::array<int32_t, 3>{local[0], local[1], local[2]}),
              (std::array<int32_t, 3>{0, 0, 0}));
    // Even angles: the half-angle tables lose the odd unit.
    const std::array<int32_t, 3> cases[] = {
        {0, 0, 4096}, {1000, 2000, 3000}, {0, -1200, -6000}, {-3000, 0, 8000}};
    for (const std::array<int32_t, 3>& angles : cases) {
        ASSERT_TRUE(engine->SetRot(h, 1, angles.data(), 1));
        ASSERT_TRUE(engine->GetBoneLocalRot(h, 1, local));
        for (size_t axis = 0; axis < 3; ++axis) {
            // The angles go through a quaternion and back, so one unit of rounding is allowed on
            // an axis.
            EXPECT_NEAR(local[axis], angles[axis], 1)
                << angles[0] << " " << angles[1] << " " << angles[2] << " axis " << axis;
        }
    }
    // The child of the turned bone keeps its own rotation; only its world
    // one carries the parent's turn.
    const int32_t quarter[3] = {0, 0, 4096};
    // Replaces the last rotation of the loop. Bone 1 is the parent of bone 2, so bone 2 reads 0
    // locally and 0 + 4096 = 4096 in the world.
    ASSERT_TRUE(engine->SetRot(h, 1, quarter, 1));
    int32_t world[3] = {};
    ASSERT_TRUE(engine->GetBoneLocalRot(h, 2, local));
    ASSERT_TRUE(engine->GetBoneRot(h, 2, world));
    EXPECT_EQ(local[2], 0);
    EXPECT_EQ(world[2], 4096);
    EXPECT_FALSE(engine->GetBoneLocalRot(h, 3, local));
    EXPECT_FALSE(engine->GetBoneLocalRot(h, -1, local));
}

TEST_F(SequenceFacadeTest, AttachedRootsAreRefusedAndARuleTurnsTheParentBone) {
    WriteModel(Rigid("soldier"));
    WriteModel(Rigid("rifle"));
    Start();
    // The rule's key joins parent model, parent bone, child model and child bone with plus signs.
    // It has to match the models and bones of the AttachSequence call below for the rule to apply.
    const char* begin[] = {"ar_begin", "soldier+Bip01_Spine+rifle+Bip01_Head"};
    engine->GetAttachmentRuleFactory().HandleToken(0, 2, begin);
    // Rule angles are read as hexadecimal: "1000" is 0x1000 = 4096 units, a quarter turn, and the
    // expected quaternion below is built from the same number.
    const char* rot[] = {"ar_rot", "1000", "0", "0"};
    engine->GetAttachmentRuleFactory().HandleToken(1, 4, rot);
    const E3DHandle parent = Instance("soldier");
    const E3DHandle child = Instance("rifle");
    ASSERT_TRUE(
        engine->AttachSequence(child, parent, InternName("Bip01_Spine"), InternName("Bip01_Head")));
    auto* soldier = static_cast<MeshSequence*>(parent.record->object);
    const MeshPose* spine = soldier->GetPose(1);
    // The rule overrides only the rotation of the spine, and this flag goes with it so that the
    // position still comes from the animation.
    EXPECT_NE(spine->flags & MeshPose::kKeepSampledPosition, 0u);
    const Quaternion quarter =
        MeshSequence::AnglesToQuaternion(std::array<int32_t, 3>{0x1000, 0, 0}.data());
    EXPECT_NEAR(spine->overrideRotation.x, quarter.x, 1e-6f);
    EXPECT_NEAR(spine->overrideRotation.w, quarter.w, 1e-6f);
    // The child's head sits on the parent's spine, and the attached form
    // moves the child along the spine's turned axes.
    Vector3d head, at;
    ASSERT_TRUE(engine->GetBonePos(child, 2, head));
    ASSERT_TRUE(engine->GetBonePos(parent, 1, at));
    EXPECT_NEAR(head.x, at.x, 1e-4f);
    EXPECT_NEAR(head.y, at.y, 1e-4f);
    EXPECT_NEAR(head.z, at.z, 1e-4f);
    // This form takes no bone index and shifts an attached child relative to the bone it hangs on.
    // The parent is attached to nothing, so the same call on it is refused.
    EXPECT_TRUE(engine->SetPos(child, {0, 0, 1}));
    EXPECT_FALSE(engine->SetPos(parent, {0, 0, 1}));
    // The offset (0, 0, 1) is given in the spine's axes. Turning it by the spine's world rotation
    // gives the shift expected in world space, which is added to the spine's position.
    const Vector3d up = soldier->GetBoneWorld(1)->RotateVector({0, 0, 1});
    ASSERT_TRUE(engine->GetBonePos(child, 2, head));
    EXPECT_NEAR(head.x, at.x + up.x, 1e-4f);
    EXPECT_NEAR(head.y, at.y + up.y, 1e-4f);
    EXPECT_NEAR(head.z, at.z + up.z, 1e-4f);
    EXPECT_NEAR(std::fabs(up.y), 1.0f, 1e-4f);  // a quarter turn about x
    // The root of an attached instance is its parent's to place.
    EXPECT_FALSE(engine->SetPos(child, 0, {1, 2, 3}));
    // Only bone 0 is locked by the attachment, so other bones of the child can still be placed.
    EXPECT_TRUE(engine->SetPos(child, 1, {1, 2, 3}));
    const int32_t angles[3] = {1, 2, 3};
    EXPECT_FALSE(engine->SetRot(child, 0, angles, 1));
    // Without a rule the parent bone keeps its animated rotation.
    const E3DHandle other = Instance("soldier");
    const E3DHandle hat = Instance("rifle");
    ASSERT_TRUE(engine->AttachSequence(hat, other, InternName("Bip01_Head"), InternName("Bip01")));
    // This pair has no rule, so attaching must leave no override flag on the head, bone 2.
    EXPECT_EQ(static_cast<MeshSequence*>(other.record->object)->GetPose(2)->flags, 0u);
    // Detaching gives the root back: the call that was refused for the attached child now
    // succeeds.
    EXPECT_TRUE(engine->DetachSequence(hat));
    EXPECT_TRUE(engine->SetPos(hat, 0, {1, 2, 3}));
}

TEST_F(SequenceFacadeTest, AnAttachedInstanceFollowsItsParentsMoveAtOnce) {
    WriteModel(Rigid("soldier"));
    WriteModel(Rigid("rifle"));
    Start();
    const E3DHandle parent = Instance("soldier");
    const E3DHandle child = Instance("rifle");
    // With no child bone named, the child's root goes to the parent's head. That makes one column
    // of 2 + 2 units from the parent's root to the child's head, so a parent at z = 30 gives 34.
    ASSERT_TRUE(engine->AttachSequence(child, parent, InternName("Bip01_Head")));
    const int32_t none[3] = {0, 0, 0};
    const int32_t aboutX[3] = {0x1000, 0, 0};
    // The third row turns the column from +z to -y: 20 - 4 = 16 in y, while z stays at 30. The
    // last row puts the parent at z = -4, which brings the child's head to exactly 0.
    struct Case {
        Vector3d position;
        const int32_t* angles;
        Vector3d head;  // the child's head: two units above the parent's head
    } cases[] = {
        {{10, 20, 30}, none, {10, 20, 34}},
        {{13, 20, 30}, none, {13, 20, 34}},
        // A quarter turn about x lays the column down.
        {{10, 20, 30}, aboutX, {10, 16, 30}},
        {{0, 0, -4}, none, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Only the child is asked: the parent's bones are never read first.
        ASSERT_TRUE(engine->SetPosRotOffset(parent, 0, c.position, c.angles, Vector3d()));
        Vector3d head;
        // Reading the child has to bring the parent's bones up to date first. If it used bones
        // cached from the previous row, the head would stay at the old place.
        ASSERT_TRUE(engine->GetBonePos(child, 2, head));
        EXPECT_NEAR(head.x, c.head.x, 1e-4f) << c.position.x;
        EXPECT_NEAR(head.y, c.head.y, 1e-4f) << c.position.x;
        EXPECT_NEAR(head.z, c.head.z, 1e-4f) << c.position.x;
    }
}

TEST_F(SequenceFacadeTest, APointBehindTheCameraCountsWithinEightUnits) {
    WriteModel(Rigid("soldier"));
    Start();
    // The camera sits at the origin looking down +z.
    EXPECT_TRUE(engine->IsInViewFrustum({0, 0, -5}, {0, 0, -6}));
    // Both points lie 20 units or more behind the camera, beyond the eight-unit margin that lets
    // the points at -5 and -6 count.
    EXPECT_FALSE(engine->IsInViewFrustum({0, 0, -20}, {0, 0, -21}));
    EXPECT_TRUE(engine->IsInViewFrustum({0, 0, 20}, {0, 0, 21}));
}

TEST_F(SequenceFacadeTest, FailureValuesOfRefusedHandles) {
    WriteModel(Rigid("soldier"));
    Start();
    // Failure values differ from call to call, so a caller cannot test them all in one way. Here
    // 100 is also what the live instance below reports.
    EXPECT_EQ(engine->GetCurrentLOD({}), 100);
    EXPECT_EQ(engine->GetAnimSpeedAdjustment({}), 1.0f);
    EXPECT_EQ(engine->GetParentOfBone({}, 1), -1);
    EXPECT_EQ(engine->GetSkeletonBoneCount({}), -1);
    // A null handle gives 0, which is also the index of the root bone, so this result alone does
    // not tell failure from success.
    EXPECT_EQ(engine->GetBoneIndex({}, InternName("Bip01")), 0);
    const E3DHandle h = Instance("soldier");
    EXPECT_EQ(engine->GetSkeletonBoneCount(h), 3);
    EXPECT_EQ(engine->GetCurrentLOD(h), 100);
    EXPECT_TRUE(engine->ReleaseMeshSequence(h));
    // Still valid until the frame ends.
    EXPECT_EQ(engine->SurfaceEffectAlphaChange(h, 10, 1, 0, 0, false), 255);
    (void)engine->EndScene();
    // The call answers 255 both before and after the frame ends. The log line is what shows that
    // the handle's record has been emptied by now.
    const size_t before = LinesNow();
    EXPECT_EQ(engine->SurfaceEffectAlphaChange(h, 10, 1, 0, 0, false), 255);
    EXPECT_EQ(LinesSince(before),
              (std::vector<std::string>{"Validate::Get: MeshSequence Pointer Has Empty Contents. "
                                        "SurfaceEffectAlphaChange."}));
    // The record is empty, so a second release is refused and frees nothing twice.
    EXPECT_FALSE(engine->ReleaseMeshSequence(h));
}

TEST_F(SequenceFacadeTest, SecondPassNeedsAKnownMaterialAndThereIsNoShadow) {
    WriteModel(Rigid("soldier"));
    Start();
    const E3DHandle h = Instance("soldier");
    auto* s = static_cast<MeshSequence*>(h.record->object);
    (void)engine->GetMaterialFactory().LocateMaterial(InternName("glow"));
    // Works because the lookup above has already made "glow" known to the factory. The next call
    // names a material that was never looked up and is refused.
    ASSERT_TRUE(engine->SetSecondPassMaterial(h, InternName("glow"), false));
    EXPECT_FALSE(engine->SetSecondPassMaterial(h, InternName("no_such_material"), false));
    ASSERT_NE(s->GetCustomMaterial(false)->color, nullptr);
    EXPECT_STREQ(s->GetCustomMaterial(false)->color->secondPass->name.c_str(), "glow");
    // The refused call must not have created the material as a side effect of looking for it.
    EXPECT_FALSE(engine->GetMaterialFactory().MaterialExists(InternName("no_such_material")));
    EXPECT_FALSE(engine->SetShadowState(h, true));
    EXPECT_FALSE(s->HasFlag(MeshSequence::kDrawShadow));
    EXPECT_TRUE(engine->SetLightModulation(h, 1, 1, 1));
    EXPECT_TRUE(engine->ClearLightModulation(h));
    EXPECT_TRUE(engine->SetFogState(h, false));
    // Switching fog off sets this bit in the material word; it does not clear one.
    EXPECT_NE(s->GetCustomMaterial(false)->meshWord & 0x10u, 0u);
    engine->SetRaytraceStatus(h, false);
    // The flag has the opposite sense of the argument: passing false for ray tracing sets it.
    EXPECT_TRUE(s->HasFlag(MeshSequence::kNoRaytrace));
    engine->CullMeshRendering(h, true);
    // The flag lands on the mesh system the instance is based on and not on the instance itself.
    EXPECT_NE(s->GetBase()->meshSystem->flags & msf::MSF_CULL_RENDERING, 0u);
}

// Each row refuses a null handle with its operation's text and answers its
// failure value.
TEST_F(SequenceFacadeTest, NullHandlesGiveEachOperationsFailureValue) {
    WriteModel(Rigid("soldier"));
    Start();
    Engine3d& e = *engine;
    Vector3d v;
    Quaternion q;
    // These outputs start at 1, as do size and second, because the rows below expect the refused
    // call to set them to 0.
    float x = 1, y = 1;
    uint32_t size = 1;
    int32_t angles[3] = {0, 0, 0};
    int32_t second = 1;
    E3D_MeshCallback walk;
    // The text is compared in full, and it does not always name the operation called: SetBoneScale
    // reports SetPosRot and SetAnimateOnDraw reports blah.
    struct Row {
        const char* line;
        std::function<bool()> refused;  // true when the failure value came back
    };
    const Row rows[] = {
        {"Null MeshSystem Pointer Passed to MapFixup",
         [&] { return !e.MapFixup({}, x, y) && x == 0 && y == 0; }},
        {"Null MeshSystem Pointer Passed to GetUserData",
         [&] { return e.GetUserData({}, size) == nullptr && size == 0; }},
        {"Null MeshSystem Pointer Passed to RenderMeshSystem",
         [&] { return !e.RenderMeshSystem({}, nullptr, v); }},
        {"Null MeshSystem Pointer Passed to ReleaseMeshSystem",
         [&] { return !e.ReleaseMeshSystem({}); }},
        {"Null MeshSystem Pointer Passed to PerformCallbacks",
         [&] { return !e.PerformCallbacks({}, walk); }},
        {"Null MeshSystem Pointer Passed to CollectMeshSystem",
         [&] { return !e.CollectMeshSystem({}); }},
        {"Null MeshSystem Pointer Passed to LocateMeshSystemPosition",
         [&] { return !e.LocateMeshSystemPosition({}, InternName("a"), v, angles); }},
        {"Null MeshSequence Pointer Passed to RenderSkeleton",
         [&] { return !e.RenderSkeleton({}, InternName("a")); }},
        {"Null MeshSequence Pointer Passed to AttachSequence: Parent",
         [&] { return !e.AttachSequence({}, {}, InternName("a")); }},
        {"Null MeshSequence Pointer Passed to GetBonePos", [&] { return !e.GetBonePos({}, 0, v); }},
        {"Null MeshSequence Pointer Passed to GetBoneRot",
         [&] { return !e.GetBoneRot({}, 0, angles); }},
        {"Null MeshSequence Pointer Passed to GetBoneLocalRot",
         [&] { return !e.GetBoneLocalRot({}, 0, angles); }},
        {"Null MeshSequence Pointer Passed to GetSkeletonBoneQuat",
         [&] { return !e.GetSkeletonBoneQuat({}, 0, q); }},
        {"Null MeshSequence Pointer Passed to SetPosRot",
         [&] { return !e.SetBoneScale({}, 1, 2, 2, 2); }},
        {"Null MeshSequence Pointer Passed to SetSkin",
         [&] { return e.SetSkin({}, InternName("s"), StringRef()) == 0; }},
        {"Null MeshSequence Pointer Passed to SetAlpha",
         [&] { return e.SetAlpha({}, 10, 0, 0, true) == 0; }},
        {"Null MeshSequence Pointer Passed to FadeOutDecals",
         [&] { return e.FadeOutDecals({}, 1) == 0; }},
        {"Null MeshSequence Pointer Passed to blah", [&] { return !e.SetAnimateOnDraw({}, true); }},
        {"Null MeshSequence Pointer Passed to CreateAnimationSystem",
         [&] { return e.CreateAnimationSystem({}, InternName("moves")).IsNull(); }},
        {"Null AnimationSystem Pointer Passed to TriggerAnimation",
         [&] { return !e.TriggerAnimation({}, InternName("walk"), 1, {}, second) && second == 0; }},
        {"Null AnimationSystem Pointer Passed to GetAnimationDuration",
         [&] { return e.GetAnimationDuration({}, 2) == 0.0f; }},
    };
    for (const Row& row : rows) {
        const size_t before = LinesNow();
        EXPECT_TRUE(row.refused()) << row.line;
        // Exactly one line is allowed for a call. AttachSequence with two null handles therefore
        // reports the parent and stays silent about the child.
        EXPECT_EQ(LinesSince(before),
                  std::vector<std::string>{std::string("Validate::Get: ") + row.line})
            << row.line;
    }
}

// Records the slots reported as finished, in order, so a test can tell both whether and for which
// slot the engine called back.
class Notices : public E3D_AnimationCallback {
public:
    void AnimationDone(int slot) override { done.push_back(slot); }
    void AnimationEvent(int, float) override {}
    std::vector<int> done;
};

TEST_F(SequenceFacadeTest, AnimationSettingsAndSlots) {
    WriteModel(Rigid("soldier"));
    Start();
    // The package is opened and closed with no animations in it, so the triggers below find
    // nothing to play.
    Package("moves");
    const E3DHandle h = Instance("soldier");
    auto* s = static_cast<MeshSequence*>(h.record->object);
    engine->SetAnimationLODBias(h, 20);
    // The bias is kept as a squared distance: 20 * 20 = 400.
    EXPECT_EQ(s->GetAnimationDistance(), 400.0f);
    engine->AdjustAnimationSpeed(h, 2.5f);
    EXPECT_EQ(engine->GetAnimSpeedAdjustment(h), 2.5f);
    engine->ResumeNormalAnimSpeed(h);
    EXPECT_EQ(engine->GetAnimSpeedAdjustment(h), 1.0f);
    EXPECT_EQ(Engine3d::GetLocomotionIndex(InternName("run")), 1);
    EXPECT_EQ(Engine3d::GetLocomotionIndex(InternName("land")), 2);
    EXPECT_EQ(Engine3d::GetLocomotionIndex(InternName("crawl")), -1);
    EXPECT_FALSE(engine->ProcessAnims(h, 0.1f));  // no animation system yet

    const E3DHandle system = engine->CreateAnimationSystem(h, InternName("moves"));
    ASSERT_FALSE(system.IsNull());
    EXPECT_TRUE(engine->ProcessAnims(h, 0.1f));
    // The engine is given the address of this local, and the fixture's engine outlives the test
    // body. The animation system is released below, before the local goes away.
    Notices notices;
    ASSERT_EQ(engine->ReserveAnimIndex(system, 3, &notices), 1);
    EXPECT_EQ(engine->TriggerAnimation(system, 3, 1.0f, E3DHandle{}), 0);
    EXPECT_TRUE(notices.done.empty());
    // The reservation was made with 3 but returned 1, and 1 is the number that reaches the
    // callback. Both triggers answer 0, yet this one reports slot 1 as done at once, so nobody is
    // left waiting for an animation that never starts.
    EXPECT_EQ(engine->TriggerAnimation(system, 1, 1.0f, E3DHandle{}), 0);
    EXPECT_EQ(notices.done, std::vector<int>{1});

    // The handle record empties with its system; a second release is refused.
    EXPECT_TRUE(engine->ReleaseAnimationSystem(system));
    EXPECT_FALSE(engine->ReleaseAnimationSystem(system));
    EXPECT_EQ(s->GetAnimationSystemCount(), 0u);
    // A handle of another kind is refused silently.
    const size_t before = LinesNow();
    EXPECT_FALSE(engine->ReleaseAnimationSystem(h));
    EXPECT_EQ(LinesSince(before).size(), 0u);
}

TEST_F(SequenceFacadeTest, TheEndingTriggerStartsItsAnimationInPlaceOfTheRunningOneShot) {
    WriteModel(Rigid("soldier"));
    std::vector<animwriter::PackAnimation> clips;
    for (const char* name : {"wave", "salute"}) {
        animwriter::PackAnimation a;
        a.name = name;
        a.duration = 1.0f;
        animwriter::PackTrack t;
        t.name = "Bip01";
        // Two keys, at 0 and 1 second, with three values each: the root moves from (0, 0, 0) to
        // (1, 0, 0).
        t.positionKeys = animwriter::MakeKeys(animwriter::kPosition, {0, 1}, {0, 0, 0, 1, 0, 0});
        a.tracks.push_back(t);
        clips.push_back(a);
    }
    // The pack has to be on disk before Start(), which lists the content folder anew.
    ASSERT_TRUE(animwriter::WriteAnimationPack(content.Path() + "/anims.ubr", clips));
    Start();
    ASSERT_TRUE(engine->OpenAnimationPack(InternName("anims"), 0));
    AnimationPackageFactory& packages = *engine->GetAnimationPackageFactory();
    const char* begin[] = {"ap_begin", "moves"};
    packages.HandleToken(0, 2, begin);
    for (const char* name : {"wave", "salute"}) {
        // One line of a package definition as separate words. The name is passed twice, so the
        // alias that triggers a clip equals the clip's own name.
        const char* add[] = {"ap_add", name, name, "false", "0", "play_once"};
        packages.HandleToken(1, 6, add);
    }
    const char* end[] = {"ap_end"};
    packages.HandleToken(3, 1, end);
    const E3DHandle system =
        engine->CreateAnimationSystem(Instance("soldier"), InternName("moves"));
    ASSERT_FALSE(system.IsNull());
    auto* player = static_cast<AnimationSystem*>(system.record->object);

    int32_t second = 0;
    ASSERT_TRUE(engine->TriggerAnimation(system, InternName("wave"), 1.0f, E3DHandle{}, second));
    ASSERT_NE(player->GetOneShot(), nullptr);
    // Kept to compare after the switch. It can still be read then because the replaced animation
    // lives on while it fades out.
    MeshControl* wave = player->GetOneShot();
    EXPECT_EQ(
        engine->TriggerAnimationEndingTransition(system, InternName("salute"), 1.0f, E3DHandle{}),
        1);
    // Nothing waits: the salute runs now, the wave fades out on its own.
    EXPECT_EQ(player->GetQueueLength(), 0u);
    ASSERT_NE(player->GetOneShotOption(), nullptr);
    EXPECT_EQ(player->GetOneShotOption()->alias, InternName("salute"));
    ASSERT_NE(player->GetOneShot(), nullptr);
    EXPECT_NE(player->GetOneShot(), wave);
    // No time has been processed since the trigger, so a newly started animation stands at 0.
    EXPECT_EQ(player->GetOneShot()->GetTime(), 0.0f);
    // An animation that fades out on its own no longer has an owner.
    EXPECT_EQ(wave->GetOwner(), nullptr);
    EXPECT_TRUE(engine->ReleaseAnimationSystem(system));
}

// Counts the triangles a mesh-system walk hands over.
struct TriangleCount : E3D_MeshCallback {
    // OnInstance runs once for a triangle and the count is not reset between walks, so each walk
    // to be checked needs a new object.
    int triangles = 0;
    void OnInstance(int32_t, StringRef, Material*, const void*, const void*, const void*) override {
        ++triangles;
    }
};

TEST_F(SequenceFacadeTest, MeshSystemsAreWalkedCollectedAndSearchedForPoints) {
    WriteModel(Rigid("soldier"));
    Start();
    bool loaded = false;
    const E3DHandle system = engine->LoadMeshSystem(InternName("soldier"), loaded);
    ASSERT_FALSE(system.IsNull());
    TriangleCount walk;
    EXPECT_TRUE(engine->PerformCallbacks(system, walk));
    // Rigid() holds one mesh with one section of three indices, which makes one triangle.
    EXPECT_EQ(walk.triangles, 1);
    EXPECT_TRUE(engine->CollectMeshSystem(system));
    Vector3d at;
    // Filled with 5 so that the 0 below proves the angles were written.
    int32_t angles[3] = {5, 5, 5};
    EXPECT_TRUE(engine->LocateMeshSystemPosition(system, InternName("Bip01_Head"), at, angles));
    EXPECT_EQ(angles[0], 0);
    EXPECT_FALSE(engine->LocateMeshSystemPosition(system, InternName("tail"), at, angles));
}

TEST_F(SequenceFacadeTest, SkeletonsAreDrawnAsThisFramesWireShapes) {
    WriteModel(Rigid("soldier"));
    Start();
    const E3DHandle soldier = Instance("soldier");
    // This instance is also made from the soldier model. Both have three bones, so the same sums
    // hold for both.
    const E3DHandle rifle = Instance("soldier");
    ASSERT_FALSE(soldier.IsNull());
    WireTrianglePool& wires = engine->GetRenderCore().GetWireTriangles();
    struct Case {
        const char* name;
        E3DHandle sequence;
        const char* bone;
        // Three bones: a cross each, a line to each parent, and the chosen
        // bone's three axes.
        int32_t triangles;
    };
    ASSERT_TRUE(engine->AttachSequence(rifle, soldier, InternName("Bip01_Head")));
    // Three crosses of 3 make 9, and only two bones have a parent, which adds 2. A known bone adds
    // 3 axes: 9 + 2 + 3 = 14. An unknown bone still draws the skeleton, with 11.
    const Case cases[] = {
        {"a chosen bone", soldier, "Bip01_Spine", 3 * 3 + 2 + 3},
        {"no such bone", soldier, "tail", 3 * 3 + 2},
        {"attached", rifle, "Bip01", 3 * 3 + 2 + 3},
    };
    for (const Case& c : cases) {
        // Shapes pile up in the pool during a frame, so a row checks only the difference it made.
        const int32_t before = wires.GetActiveCount();
        EXPECT_TRUE(engine->RenderSkeleton(c.sequence, InternName(c.bone))) << c.name;
        EXPECT_EQ(wires.GetActiveCount() - before, c.triangles) << c.name;
    }
    // Shapes of one frame: gone after it is drawn.
    engine->GetRenderCore().DrawWireTriangles(0.02f);
    EXPECT_EQ(wires.GetActiveCount(), 0);
}

// Materials are handed out as handles: the rows that take one validate it
// (after the instance or mesh system) and act on the material it names.
TEST_F(SequenceFacadeTest, MaterialHandlesBuildHideAndScrollMaterials) {
    WriteModel(Rigid("soldier"));
    Start();
    MyThunk& thunk = *engine->GetThunk();
    // No definition of "rock" is written beforehand: looking a name up is enough to make it known,
    // which MaterialExists then confirms.
    const E3DHandle rock = thunk.LocateMaterial(InternName("rock"));
    ASSERT_FALSE(rock.IsNull());
    EXPECT_TRUE(thunk.LocateMaterial(StringRef()).IsNull());
    EXPECT_TRUE(thunk.MaterialExists(InternName("rock")));
    EXPECT_FALSE(thunk.MaterialExists(InternName("never_named")));

    // A mesh system built in code from a quick triangle of the material.
    const E3DHandle built = engine->CreateEmptyMeshSystem(InternName("rubble"), false);
    ASSERT_FALSE(built.IsNull());
    UnlitVertex v[3] = {};
    for (int i = 0; i < 3; ++i) {
        // The corners are (0, 0), (1, 2) and (2, 4). They lie on one line, and the mesh system
        // still takes them as a triangle and counts it.
        v[i].x = float(i);
        v[i].y = float(2 * i);
    }
    const void* corners[3] = {&v[0], &v[1], &v[2]};
    ASSERT_TRUE(engine->AddQuickTri(built, rock, UnlitVertex::kFormat, corners));
    EXPECT_TRUE(engine->CollectMeshSystem(built));
    TriangleCount walk;
    ASSERT_TRUE(engine->PerformCallbacks(built, walk));
    EXPECT_EQ(walk.triangles, 1);
    auto* rubble = static_cast<MeshSystem*>(built.record->object);
    engine->RemoveMeshSectionsByMaterial(built, rock);
    // Removing by material hides the section but does not delete it: FindSection still finds it,
    // only no longer visible.
    EXPECT_FALSE(rubble->FindSection(1, 0)->IsVisible());

    const E3DHandle soldier = Instance("soldier");
    // The soldier's mesh uses "plain" and not "rock", so the 1 does not depend on the instance
    // showing that material.
    EXPECT_EQ(engine->SetSpeedRollUV(soldier, rock, 1, 2), 1);
    EXPECT_EQ(engine->SetSpeedRotateUV(soldier, rock, 3), 1);
    struct Row {
        const char* line;
        std::function<bool()> refused;
    };
    const Row rows[] = {
        {"Null Material Pointer Passed to SetSpeedRollUV",
         [&] { return engine->SetSpeedRollUV(soldier, {}, 1, 2) == 0; }},
        {"Null Material Pointer Passed to SetSpeedRotateUV",
         [&] { return engine->SetSpeedRotateUV(soldier, {}, 3) == 0; }},
        {"Null Material Pointer Passed to AddQuickTri",
         [&] { return !engine->AddQuickTri(built, {}, UnlitVertex::kFormat, corners); }},
        // A handle of another kind is refused as that kind.
        {"Material Pointer Invalid, bogus type field. AddQuickTri",
         [&] { return !engine->AddQuickTri(built, soldier, UnlitVertex::kFormat, corners); }},
    };
    for (const Row& row : rows) {
        const size_t before = LinesNow();
        EXPECT_TRUE(row.refused()) << row.line;
        const std::vector<std::string> lines = LinesSince(before);
        // Has to be fatal: with an empty list the next line would read lines[0] out of range.
        ASSERT_EQ(lines.size(), 1u) << row.line;
        // The rows hold only part of the text, so the line is searched and not compared whole.
        EXPECT_NE(lines[0].find(row.line), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace engine3d::test
