// The driven frame's leg joints: bone tables from the configured names,
// the joints found by name in the physics instance, and the motor targets
// each step hands them, checked against rotations composed by hand.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClientFrameVehicleTestSupport.h"
#include "knclient/physics/ModelPart.h"

namespace framelegstest {

using frametest::ScriptedFrame;

// A rotation of the degrees about one axis (0 x, 1 y, 2 z).
Quaternion Turn(int axis, float degrees) {
    // A quaternion holds half the rotation angle, so the factor is pi/360 and not pi/180. For 90
    // degrees, half is about 0.785 and both the axis part and w come to about 0.707.
    const float half = degrees * 3.14159265f / 360.0f;
    Quaternion q;
    (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(half);
    q.w = std::cos(half);
    return q;
}

// The first operand is taken by value because Multiply works in place; the caller's rotation stays
// as it was.
Quaternion Times(Quaternion a, const Quaternion& b) {
    a.Multiply(b);
    return a;
}

// Four bones: 0 pelvis (the root), 1 thigh, 2 calf, 3 foot; a name it
// lacks is -1, and "ghost"/"phantom" name bones past the skeleton.
struct Skeleton {
    // "toe" is left out on purpose and resolves to -1. "ghost" and "phantom" do resolve, to 7 and
    // 9, although there are only four bones, so they get past the name lookup and are caught
    // later.
    std::map<std::string, int32_t> index{{"pelvis", 0}, {"thigh", 1}, {"calf", 2},
                                         {"foot", 3},   {"ghost", 7}, {"phantom", 9}};
    // One entry for each bone. The length of this vector is the bone count that LegFrame reports,
    // so it must stay in step with positions.
    std::vector<Quaternion> rotations = std::vector<Quaternion>(4);
    std::vector<Vector3d> positions{
        {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
};

// Answers the leg's bone queries from a test skeleton instead of a mesh. Until a skeleton is
// attached each query falls back to ScriptedFrame, which matters because the registry constructs
// the frame before the test can hand one over.
class LegFrame : public ScriptedFrame {
public:
    using ScriptedFrame::ScriptedFrame;
    int32_t GetLegBoneCount() const override {
        return skeleton != nullptr ? static_cast<int32_t>(skeleton->rotations.size())
                                   : ScriptedFrame::GetLegBoneCount();
    }
    int32_t FindLegBone(StringRef name) const override {
        if (skeleton == nullptr) {
            return ScriptedFrame::FindLegBone(name);
        }
        const auto it = skeleton->index.find(name.c_str());
        return it != skeleton->index.end() ? it->second : -1;
    }
    bool GetLegBoneQuat(int32_t bone, Quaternion& out) const override {
        if (skeleton == nullptr) {
            return ScriptedFrame::GetLegBoneQuat(bone, out);
        }
        // at() throws on a bad index instead of reading past the end, so the code under test has
        // to check a bone against GetLegBoneCount() before asking for its pose.
        out = skeleton->rotations.at(static_cast<size_t>(bone));
        return true;
    }
    bool GetLegBonePos(int32_t bone, Vector3d& out) const override {
        if (skeleton == nullptr) {
            return ScriptedFrame::GetLegBonePos(bone, out);
        }
        out = skeleton->positions.at(static_cast<size_t>(bone));
        return true;
    }
    // Borrowed from the fixture, which must destroy its objects before the skeleton goes.
    Skeleton* skeleton = nullptr;
};

// The joints of the instance by name, and every drive handed to them.
class JointPhysics : public frametest::StepPhysics {
public:
    // One record type for both hinge calls: aroundPivot is false for DriveHinge and true for
    // SetHingeAngle. Only the first fills relax and only the second fills pivot and heading.
    // Angles count 16384 to the full turn, so 4096 is 90 degrees.
    struct Drive {
        std::string joint;
        int32_t angle;
        float force;
        bool aroundPivot;
        bool axisFlag;
        bool relax;
        Vector3d pivot;
        int32_t heading;
    };
    ModelPart* FindPartByName(StringRef name) override {
        const auto it = joints.find(name.c_str());
        return it != joints.end() ? it->second.get() : nullptr;
    }
    void DriveHinge(ModelPart* part, int32_t angle, float force, bool, int32_t axis,
                    bool brake) override {
        // The axis number is reduced to a flag: false for the first axis, as the knee uses, and
        // true for the others, as the ankle uses.
        drives.push_back({NameOf(part), angle, force, false, axis != 0, brake, {}, 0});
    }
    void SetHingeAngle(ModelPart* part, int32_t angle, float force, int32_t heading,
                       const Vector3d& pivot, bool aboutY) override {
        drives.push_back({NameOf(part), angle, force, true, aboutY, false, pivot, heading});
    }
    void EnableHingeMotor(ModelPart* part, bool on) override {
        // Only switching on is recorded, so the size of enabled counts how many motors a step
        // turned on.
        if (on) {
            enabled.push_back(NameOf(part));
        }
    }
    void GetPartRPROPosition(ModelPart* part, Vector3d& out, int32_t side) override {
        // Only side 1 has an offset; the other side gives a zero vector. Code that asked for the
        // wrong side would miss the -0.5 expected for the hip.
        out = part != nullptr && side == 1 ? rproOffset : Vector3d();
    }
    void SetModelRPRO(ModelPart* part, const Vector3d& position, int32_t, bool place) override {
        rproPositions.push_back({NameOf(part), position, place});
    }
    void SetPartRPROOrientation(ModelPart* part, const int32_t angles[3], bool turn) override {
        rproAngles.push_back({NameOf(part), {angles[0], angles[1], angles[2]}, turn});
    }
    // Searches by address to turn a handle back into its joint's name. A null handle gives
    // "(none)" and a part that is not in the map gives "?", so a bad handle shows up in a failure
    // message.
    std::string NameOf(const ModelPart* part) const {
        for (const auto& [name, joint] : joints) {
            if (joint.get() == part) {
                return name;
            }
        }
        return part == nullptr ? "(none)" : "?";
    }
    // Returns the earliest drive of the joint, so a test that takes several steps must clear
    // drives between them or it will see the old one. The pointer goes into the vector and is
    // invalid once drives is cleared or grows.
    const Drive* DriveOf(const std::string& joint) const {
        for (const Drive& d : drives) {
            if (d.joint == joint) {
                return &d;
            }
        }
        return nullptr;
    }
    // Each part has its own allocation, so handles to other joints stay valid as more are added.
    // Adding a name again destroys the old part.
    void AddJoint(const std::string& name) { joints[name] = std::make_unique<ModelPart>(); }

    struct Place {
        std::string joint;
        Vector3d position;
        bool first;
    };
    struct Orient {
        std::string joint;
        std::array<int32_t, 3> angles;
        bool first;
    };
    std::map<std::string, std::unique_ptr<ModelPart>> joints;
    std::vector<Drive> drives;
    std::vector<std::string> enabled;
    std::vector<Place> rproPositions;
    std::vector<Orient> rproAngles;
    Vector3d rproOffset{0.0f, 0.0f, 0.5f};
};

// Joint 0 the knee (two bones, about x), 1 the hip (relative pose to the
// pelvis), 2 the ankle (three bones, about y, aimed 10° low, 5000 strong),
// 3 a joint of a bone the mesh lacks, 4 one whose name lists differ.
const std::vector<gametest::ObjectRecord>& LegRecords() {
    // Built once, on first use, as the shared frame records with three more types appended.
    static const std::vector<gametest::ObjectRecord> records = [] {
        std::vector<gametest::ObjectRecord> r = frametest::FrameRecords();
        // Bone lists pair by position: the ankle's "thigh calf foot" against "pelvis thigh calf"
        // gives thigh with pelvis, calf with thigh and foot with calf. Only the ankle sets an
        // angle and a motor power, leaving the other joints on the defaults.
        r.push_back({"legged",
                     {{"type", "framevehicle"},
                      {"meshsequence", "tank_mesh"},
                      {"has_flight_pack", "true"},
                      {"water_check_necessary", "false"},
                      {"physics_constraint_name0", "knee"},
                      {"physics_mesh_seq_bone_name0", "calf"},
                      {"physics_parent_mesh_seq_bone_name0", "thigh"},
                      {"physics_constraints_axis_type0", "x"},
                      {"physics_constraint_type0", "hinge"},
                      {"physics_constraint_name1", "hip"},
                      {"physics_mesh_seq_bone_name1", "thigh"},
                      {"physics_parent_mesh_seq_bone_name1", "pelvis"},
                      {"physics_constraints_axis_type1", "y"},
                      {"physics_constraint_type1", "rpro"},
                      {"physics_constraint_name2", "ankle"},
                      {"physics_mesh_seq_bone_name2", "thigh calf foot"},
                      {"physics_parent_mesh_seq_bone_name2", "pelvis thigh calf"},
                      {"physics_constraints_axis_type2", "y"},
                      {"physics_default_angle2", "10"},
                      {"physics_motor_power2", "5000"},
                      {"physics_constraint_name3", "toe"},
                      {"physics_mesh_seq_bone_name3", "toe"},
                      {"physics_parent_mesh_seq_bone_name3", "foot"},
                      {"physics_constraints_axis_type3", "x"},
                      {"physics_constraint_name4", "heel"},
                      {"physics_mesh_seq_bone_name4", "foot calf"},
                      {"physics_parent_mesh_seq_bone_name4", "calf"},
                      {"physics_constraints_axis_type4", "x"}}});
        // The child bone is the one out of range here: "ghost" is 7 in a skeleton of four. The
        // parent is valid, so only the child's check can fail.
        r.push_back({"broken_knee",
                     {{"type", "framevehicle"},
                      {"meshsequence", "tank_mesh"},
                      {"water_check_necessary", "false"},
                      {"physics_constraint_name0", "knee"},
                      {"physics_mesh_seq_bone_name0", "ghost"},
                      {"physics_parent_mesh_seq_bone_name0", "thigh"},
                      {"physics_constraints_axis_type0", "x"}}});
        // The reverse of the record above: the child is valid and the parent "phantom", index 9,
        // is out of range.
        r.push_back({"broken_hip",
                     {{"type", "framevehicle"},
                      {"meshsequence", "tank_mesh"},
                      {"water_check_necessary", "false"},
                      {"physics_constraint_name0", "knee"},
                      {"physics_mesh_seq_bone_name0", "calf"},
                      {"physics_parent_mesh_seq_bone_name0", "phantom"},
                      {"physics_constraints_axis_type0", "x"}}});
        return r;
    }();
    return records;
}

// Holds the joint physics and the skeleton that frames made through Legged point to. Tests change
// the pose in the shared skeleton, then run a drive step and read what the physics recorded.
class ClientFrameLegsTest : public frametest::ClientFrameVehicleTest {
protected:
    // The objects go before the test's bodies they hold.
    ~ClientFrameLegsTest() override { DestroyObjects(); }
    ClientFrameLegsTest() {
        objects.AddRecords(LegRecords());
        // From here on the registry builds a LegFrame for a frame vehicle; the static_cast in
        // Legged relies on that.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<LegFrame>);
        // Every joint named in the records gets a part, even "toe" and "heel" whose bones do not
        // pair up, so each of the five has a handle to drive.
        for (const char* name : {"knee", "hip", "ankle", "toe", "heel"}) {
            joints.AddJoint(name);
        }
    }
    // A driven frame on the joint physics whose tables were built on the
    // skeleton's rest pose: the calf turned 30° about z from the thigh.
    LegFrame* Legged(uint16_t guid, const std::string& type = "legged") {
        auto* frame = static_cast<LegFrame*>(MakeFrame(type, guid));
        if (frame == nullptr) {
            return nullptr;
        }
        // The order matters. Physics and skeleton must be attached before the tables and handles
        // are built from them, and the rest pose must be set before BuildConstraintBoneTables,
        // which takes the rest rotations from the current pose.
        frame->UsePhysics(&joints);
        frame->skeleton = &skeleton;
        skeleton.rotations[2] = Turn(2, 30.0f);
        frame->GetLegs().BuildConstraintBoneTables();
        frame->GetLegs().ResolveConstraintHandles();
        // With this flag cleared, the first step drives the joints as a later step would. The test
        // of the placing step sets it again itself.
        frame->FrameBits().Clear(ClientFrameVehicle::kPhysicsBuilt);
        return frame;
    }
    // The walk's pose: the thigh turned 10° about z, the knee bent 20°
    // about x on top of the rest pose, the foot 90° off the shin, the
    // pelvis 0.2 m behind the hip.
    void Stride() {
        // The pelvis keeps its default rotation, so this 10 degrees is also the thigh's turn
        // relative to it, the value the hip is expected to get.
        skeleton.rotations[1] = Turn(2, 10.0f);
        // Relative to the thigh this is 20 degrees about x followed by the 30 degree rest turn.
        // Taking the rest turn out leaves the bend alone, 20 / 360 * 16384 = about 910 units.
        skeleton.rotations[2] = Times(Times(Turn(2, 10.0f), Turn(0, 20.0f)), Turn(2, 30.0f));
        skeleton.positions[0] = {-0.2f, 0.0f, 2.0f};
        // With the thigh at (0, 0, 2) and the calf at (0, 0, 1), the foot at (1, 0, 1) puts one
        // bone straight up and the other sideways, a right angle at the calf.
        skeleton.positions[3] = {1.0f, 0.0f, 1.0f};
    }

    JointPhysics joints;
    Skeleton skeleton;
};

TEST_F(ClientFrameLegsTest, TheTablesPairTheNamedBonesAndFindTheJoints) {
    LegFrame* frame = Legged(9500);
    ASSERT_NE(frame, nullptr);
    const auto& children = frame->GetLegs().GetConstraintChildBones();
    const auto& parents = frame->GetLegs().GetConstraintParentBones();
    // All five configured joints keep a slot, including the two with unusable bones, so a joint's
    // number indexes each table alike.
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0], std::vector<int32_t>({2}));
    EXPECT_EQ(parents[0], std::vector<int32_t>({1}));
    EXPECT_EQ(children[2], std::vector<int32_t>({1, 2, 3}));
    EXPECT_EQ(parents[2], std::vector<int32_t>({0, 1, 2}));
    // The missing bone stays in the list as -1 and is not dropped, so child and parent entries
    // still line up.
    EXPECT_EQ(children[3], std::vector<int32_t>({-1})) << "a bone the mesh lacks";
    EXPECT_TRUE(children[4].empty()) << "name lists of different lengths pair nothing";
    // The knee's rest rotation undoes the calf's 30° about z.
    const Quaternion rest = frame->GetLegs().GetConstraintRestRotations()[0][0];
    // The components are compared one by one, so the sign of the quaternion counts too, although q
    // and -q describe the same rotation.
    const Quaternion expected = Turn(2, -30.0f);
    EXPECT_NEAR(rest.x, expected.x, 1e-5f);
    EXPECT_NEAR(rest.y, expected.y, 1e-5f);
    EXPECT_NEAR(rest.z, expected.z, 1e-5f);
    EXPECT_NEAR(rest.w, expected.w, 1e-5f);
    ASSERT_EQ(frame->GetLegs().GetConstraintHandles().size(), 5u);
    EXPECT_EQ(joints.NameOf(frame->GetLegs().GetConstraintHandles()[1]), "hip");
    EXPECT_EQ(frame->GetLegs().GetMotorPower(2), 5000.0f);
    // Joint 0 has no configured power and gets the default of 100000. Index 40 is far past the
    // five joints and gets the same default.
    EXPECT_EQ(frame->GetLegs().GetMotorPower(0), 100000.0f);
    EXPECT_EQ(frame->GetLegs().GetMotorPower(40), 100000.0f);
    // A new instance finds its joints again; the old ones are forgotten.
    frame->DestroyPhysics();
    EXPECT_TRUE(frame->GetLegs().GetConstraintHandles().empty());
}

// Traces one walking step through all five joints: a two-bone hinge, a three-bone hinge, a
// relative pose and the two joints that have no usable angle.
TEST_F(ClientFrameLegsTest, WalkingDrivesEachJointTowardTheAnimatedAngle) {
    LegFrame* frame = Legged(9510);
    ASSERT_NE(frame, nullptr);
    Stride();
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
    frame->DrivePhysicsConstraints(0.016f);
    // Knee: the 20° bend about x, driven as its negative on the first axis.
    const JointPhysics::Drive* knee = joints.DriveOf("knee");
    ASSERT_NE(knee, nullptr);
    // The 910 units of bend arrive negated. The tolerance of one unit, about 0.02 degrees, covers
    // rounding to whole units.
    EXPECT_NEAR(knee->angle, -910, 1);
    EXPECT_FALSE(knee->axisFlag);
    EXPECT_FALSE(knee->aroundPivot);
    EXPECT_EQ(knee->force, 100000.0f);
    // Ankle: 90° between thigh and foot at the calf, less 10° (455 units).
    const JointPhysics::Drive* ankle = joints.DriveOf("ankle");
    ASSERT_NE(ankle, nullptr);
    // The right angle is 4096 units, the configured 10 degrees take off 455, and the remaining
    // 3641 is negated.
    EXPECT_EQ(ankle->angle, -(4096 - 455));
    EXPECT_TRUE(ankle->axisFlag);
    EXPECT_EQ(ankle->force, 5000.0f);
    // The relative-pose hip gets the thigh's pose beside the slack hinge drive.
    ASSERT_EQ(joints.rproAngles.size(), 1u);
    // The hip's 10 degrees about z come to 10 / 360 * 16384 = about 455 units in the third angle.
    EXPECT_NEAR(joints.rproAngles[0].angles[2], 455, 1);
    EXPECT_EQ(joints.rproAngles[0].angles[0], 0);
    ASSERT_EQ(joints.rproPositions.size(), 1u);
    // Thigh x less pelvis x is 0 - (-0.2) = 0.2. Both bones are at height 2, so z is 0 less the
    // joint's own offset of 0.5.
    EXPECT_NEAR(joints.rproPositions[0].position.x, 0.2f, 1e-5f);
    EXPECT_NEAR(joints.rproPositions[0].position.z, -0.5f, 1e-5f) << "less the joint's offset";
    EXPECT_EQ(joints.DriveOf("hip")->angle, 0);
    // A joint of a missing bone and one without bones are driven to 0.
    EXPECT_EQ(joints.DriveOf("toe")->angle, 0);
    EXPECT_EQ(joints.DriveOf("heel")->angle, 0);
    // Motors are switched on for the joints driven to 0 as well, so those are held at 0 and not
    // left loose.
    EXPECT_EQ(joints.enabled.size(), 5u);
}

// Uses the same bent pose as the walking test, so the zero angles come from the frame's state and
// not from a straight skeleton.
TEST_F(ClientFrameLegsTest, StandingHoldsTheHingesStraightButPosesTheHip) {
    LegFrame* frame = Legged(9520);
    ASSERT_NE(frame, nullptr);
    Stride();
    for (int32_t state : {ClientFrameVehicle::kStateIdle, ClientFrameVehicle::kStateStrafeLeft,
                          ClientFrameVehicle::kStateStrafeRight}) {
        // The recorder only appends. Without clearing, the count of one pose below would fail on
        // the second state.
        joints.drives.clear();
        joints.rproAngles.clear();
        frame->GetDrive().SetFrameState(state);
        frame->DrivePhysicsConstraints(0.016f);
        for (const JointPhysics::Drive& d : joints.drives) {
            EXPECT_EQ(d.angle, 0) << d.joint << " in state " << state;
        }
        EXPECT_EQ(joints.rproAngles.size(), 1u) << state;
    }
}

TEST_F(ClientFrameLegsTest, TheFirstDrivePlacesAroundThePivotLaterOnesDrive) {
    LegFrame* frame = Legged(9530);
    ASSERT_NE(frame, nullptr);
    Stride();
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
    // Marks the physics instance as newly built, the state that Legged clears. The next step must
    // then set the joints in place around their pivots.
    frame->FrameBits().Set(ClientFrameVehicle::kPhysicsBuilt);
    frame->DrivePhysicsConstraints(0.016f);
    const JointPhysics::Drive* first = joints.DriveOf("knee");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->aroundPivot);
    EXPECT_EQ(first->pivot.z, 1.0f) << "at the calf";
    EXPECT_TRUE(joints.rproAngles.back().first);
    // The step clears the flag itself, so placing happens once for each built instance.
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kPhysicsBuilt));
    joints.drives.clear();
    frame->DrivePhysicsConstraints(0.016f);
    EXPECT_FALSE(joints.DriveOf("knee")->aroundPivot);
    // rproAngles was not cleared, so back() picks the second step's entry and not the placing one.
    EXPECT_FALSE(joints.rproAngles.back().first);
}

// Covers the two states that change the force: a jump replaces it for every joint, and flight
// scales each joint's own power.
TEST_F(ClientFrameLegsTest, JumpingRelaxesEveryJointAndFlyingDoublesTheForce) {
    LegFrame* frame = Legged(9540);
    ASSERT_NE(frame, nullptr);
    Stride();
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateJump);
    frame->DrivePhysicsConstraints(0.016f);
    ASSERT_EQ(joints.drives.size(), 5u);
    for (const JointPhysics::Drive& d : joints.drives) {
        EXPECT_EQ(d.angle, 0) << d.joint;
        // The jump's 10000 applies to every joint, even the ankle with its configured 5000, so the
        // motor power is not used here.
        EXPECT_EQ(d.force, 10000.0f) << d.joint;
        EXPECT_TRUE(d.relax) << d.joint;
    }
    EXPECT_TRUE(joints.rproAngles.empty());
    EXPECT_EQ(joints.enabled.size(), 5u);

    // DriveOf returns the first match, so the jump's drives must go before the flight forces are
    // read.
    joints.drives.clear();
    frame->GetFrameVehicle()->SetFlightStatus(true);
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
    frame->DrivePhysicsConstraints(0.016f);
    EXPECT_EQ(joints.DriveOf("knee")->force, 200000.0f);
    // Twice the ankle's configured 5000. That it equals the jump force is a coincidence; the
    // knee's 200000 tells the two cases apart.
    EXPECT_EQ(joints.DriveOf("ankle")->force, 10000.0f);
}

// Needs no fixture because the angle is worked out from three points alone.
TEST(ClientFrameLegsAngle, ThreeBoneAngles) {
    struct Case {
        const char* what;
        // The angle is measured at p1, between the directions to p0 and p2. Opposite directions
        // give 8192, half a turn, and equal directions give 0. A bone without length has no
        // direction and also gives 0.
        Vector3d p0, p1, p2;
        int32_t units;
    } cases[] = {
        {"a right angle", {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 4096},
        {"straight bones", {0, 0, 1}, {0, 0, 0}, {0, 0, -1}, 8192},
        {"nearly straight, cosine past -1", {0, 0, 3}, {0, 0, 0}, {0, 1e-4f, -7}, 8191},
        {"folded back", {0, 0, 1}, {0, 0, 0}, {0, 0, 2}, 0},
        {"a bone of no length", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const int32_t units = FrameLegs::ThreeBoneAngle(c.p0, c.p1, c.p2);
        EXPECT_NEAR(units, c.units, 1) << c.what;
    }
}

using ClientFrameLegsDeathTest = ClientFrameLegsTest;

// The frame must be built without trouble even with an out-of-range bone; the process ends only
// when a step drives the joint. The two codes tell a bad child bone from a bad parent.
TEST_F(ClientFrameLegsDeathTest, ABoneBeyondTheSkeletonEndsTheClient) {
    // In this style the child process runs the test binary again from the start up to the death
    // statement, instead of only forking, which avoids trouble with threads already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* type;
        const char* code;
    } cases[] = {{"broken_knee", "REF102800"}, {"broken_hip", "REF102801"}};
    uint16_t guid = 9550;
    for (const Case& c : cases) {
        LegFrame* frame = Legged(guid++, c.type);
        ASSERT_NE(frame, nullptr);
        frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
        // The statement runs in a child process, so the parent goes on to the next case. The code
        // is matched as a pattern against the child's error output, so dying for another reason
        // fails the test.
        EXPECT_DEATH(frame->DrivePhysicsConstraints(0.016f), c.code) << c.type;
    }
}

}  // namespace framelegstest
