// The battle frame's upkeep around its steps: the filter of its own traces,
// the leading foot of a far frame, what it animates without being drawn,
// full detail while the player rides it, the flight's speed limits and the
// height taken after a climb, and what it takes along when it goes.
#include <algorithm>
#include <cmath>

#include "ClientFrameVehicleTestSupport.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "knclient/game/objects/ClientObjectFlags.h"

namespace frameupkeeptest {

using frametest::ScriptedFrame;

// A frame whose root and feet, view and map are scripted, and which counts
// the animation steps it takes.
class UpkeepFrame : public ScriptedFrame {
public:
    using ScriptedFrame::ScriptedFrame;
    // Only bone 0 counts as found. The root position is still written for another index, but the
    // false return tells the caller not to use it.
    bool GetLegBonePos(int32_t bone, Vector3d& out) const override {
        out = root;
        return bone == 0;
    }
    bool GetLegBoneQuat(int32_t bone, Quaternion& out) const override {
        out = turn;
        return bone == 0;
    }
    // Both feet are always reported as found, so a test's result depends on where it puts them and
    // not on the mesh. Index 0 is the left foot and index 1 the right.
    bool GetFootPositions(Vector3d& left, Vector3d& right) const override {
        left = feet[0];
        right = feet[1];
        return true;
    }
    bool IsThirdPersonView() const override { return thirdPerson; }
    bool IsMapViewShowing() const override { return mapView; }
    // Keeps the step and then passes it on, so the real animation still advances while the test
    // counts.
    void AdvanceAnimation(float step) override {
        steps.push_back(step);
        ScriptedFrame::AdvanceAnimation(step);
    }
    Vector3d root;
    Quaternion turn;
    std::array<Vector3d, 2> feet{};
    bool thirdPerson = true;
    bool mapView = false;
    std::vector<float> steps;
};

class ClientFrameUpkeepTest : public frametest::ClientFrameVehicleTest {
protected:
    // The base constructor has already registered ScriptedFrame under this class id. This body
    // runs after it, so the later registration is the one in place before a test makes its first
    // frame.
    ClientFrameUpkeepTest() {
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<UpkeepFrame>);
    }
    // Gives null both when the frame could not be made and when it was built as another class, so
    // the tests assert the result before using it.
    UpkeepFrame* Upkept(const std::string& type, uint16_t guid, bool driven) {
        ScriptedFrame* frame = driven ? MakeDriven(type, guid) : MakeFrame(type, guid);
        return dynamic_cast<UpkeepFrame*>(frame);
    }
};

TEST_F(ClientFrameUpkeepTest, TheFramesOwnTracesPassThroughDroppedItemsOnly) {
    UpkeepFrame* frame = Upkept("strider", 61, false);
    GameObject* gun = Make("armgun", 62);
    UpkeepFrame* other = Upkept("strider", 63, false);
    ASSERT_TRUE(frame != nullptr && gun != nullptr && other != nullptr);
    // What the engine's immediate trace asks of its filter.
    ::E3D_RayTraceCallback& filter = *frame;
    // The gun made above has guid 62 and is turned down by its plain id and by 0x10000 + 62, whose
    // low 16 bits are also 62. The other frame (63), an id for which this test makes no object
    // (900), 0 and -3 are all accepted as hits.
    const struct {
        uint32_t id;
        bool accepted;
    } rows[] = {{0u, true},   {static_cast<uint32_t>(-3), true},
                {62u, false}, {0x10000u + 62u, false},
                {63u, true},  {900u, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(filter.FilterTaggedHit(row.id, Vector3d(), nullptr), row.accepted) << row.id;
    }
    // However fast it goes, its speed-dependent arcs stand at full reach.
    other->GetGameObject()->SetVelocity(Vector3d(40.0f, 0.0f, 0.0f));
    // 40 m/s is four times this type's forward run speed of 10, yet the ratio is exactly 1.
    EXPECT_EQ(other->GetSpeedRatio(), 1.0f);
}

TEST_F(ClientFrameUpkeepTest, AFarFramesLeadingFootIsTheOneAheadAlongItsGait) {
    UpkeepFrame* frame = Upkept("strider", 64, false);
    ASSERT_NE(frame, nullptr);
    frame->root = Vector3d(10.0f, 0.0f, 2.0f);
    // The root faces +y (a quarter turn about z).
    frame->turn.z = std::sin(0.7853982f);
    // A quaternion holds the half angle: 0.7853982 is pi/4, so z = sin and w = cos of it give a
    // turn of pi/2.
    frame->turn.w = std::cos(0.7853982f);
    const struct {
        int32_t state;
        // The right foot's y; the left foot gets the negated value, so one is always ahead of the
        // root and the other behind. In the contact value, bit 1 is the left foot and bit 2 the
        // right. Walking back with the right foot at -1 gives 2, because the gait then runs
        // towards -y and the right foot leads.
        float rightY;
        uint32_t contact;
    } rows[] = {
        {ClientFrameVehicle::kStateWalkForward, 1.0f, 2u},
        {ClientFrameVehicle::kStateRunForward, -1.0f, 1u},
        {ClientFrameVehicle::kStateWalkBack, -1.0f, 2u},
        {ClientFrameVehicle::kStateRunBack, 1.0f, 1u},
        {ClientFrameVehicle::kStateIdle, 1.0f, 0u},
    };
    for (const auto& row : rows) {
        frame->GetDrive().SetFrameState(row.state);
        frame->feet = {Vector3d(10.0f, -row.rightY, 0.0f), Vector3d(10.0f, row.rightY, 0.0f)};
        // Starting with both feet down makes each row prove a change: one bit must go, and when
        // idle both must.
        frame->GetDrive().SetFootContact(3u);
        frame->UpdateFootContactSide();
        EXPECT_EQ(frame->GetDrive().GetFootContact(), row.contact)
            << row.state << " " << row.rightY;
    }
    // Near the player (or driven here) the physics and traces tell the feet.
    frame->GetDrive().SetFrameState(ClientFrameVehicle::kStateWalkForward);
    // With this bit set the same call must leave the contact alone, so the 3 put in beforehand has
    // to survive although the walking state alone would pick one foot.
    frame->FrameBits().Set(ClientFrameVehicle::kNearOrLocal);
    frame->GetDrive().SetFootContact(3u);
    frame->UpdateFootContactSide();
    EXPECT_EQ(frame->GetDrive().GetFootContact(), 3u);
}

TEST_F(ClientFrameUpkeepTest, AnimationsAdvanceWhereTheDrawPassLeavesTheFrameOut) {
    UpkeepFrame* driven = Upkept("strider", 65, true);
    UpkeepFrame* parked = Upkept("strider", 66, false);
    ASSERT_TRUE(driven != nullptr && parked != nullptr);
    const struct {
        UpkeepFrame* frame;
        bool thirdPerson, fromInside, drawn, mapView, animates;
    } rows[] = {
        {driven, true, false, true, false, false},  {driven, false, true, true, false, true},
        {driven, false, false, true, false, false},  // the seat shows the frame
        {driven, true, false, true, true, true},    {parked, true, false, true, false, false},
        {parked, true, false, false, false, true},  {parked, true, false, true, true, true},
    };
    // Each row sets all four conditions afresh, since the two frames are shared between rows. The
    // map view makes either frame animate even when it counts as drawn. Otherwise the driven frame
    // does so when looked out of from inside in first person, and the parked one when it is not
    // drawn.
    for (const auto& row : rows) {
        UpkeepFrame& f = *row.frame;
        f.thirdPerson = row.thirdPerson;
        f.mapView = row.mapView;
        f.SetKey(ClientVehicle::kLooksOutFromInside, row.fromInside);
        f.SetFlag(ClientObjectFlags::kDrawn, row.drawn);
        EXPECT_EQ(f.GetSteps().AnimatesWithoutDrawing(), row.animates)
            << (row.frame == driven) << row.thirdPerson << row.fromInside << row.drawn
            << row.mapView;
    }
    // The frame's own update takes the step.
    driven->steps.clear();
    // The driven frame keeps what its last row set, so the map view is still on here along with
    // the view from inside.
    driven->thirdPerson = false;
    driven->SetKey(ClientVehicle::kLooksOutFromInside, true);
    (void)driven->Update(0.05f);
    // Comparing the whole list checks two things: the update advanced the animation exactly once,
    // and by the same 0.05 seconds it was given.
    EXPECT_EQ(driven->steps, std::vector<float>{0.05f});
}

TEST_F(ClientFrameUpkeepTest, ThePlayerAboardGetsTheBodyInFullDetail) {
    UpkeepFrame* frame = Upkept("strider", 67, false);
    GameObject* avatar = Make("avatar", 68);
    ASSERT_TRUE(frame != nullptr && avatar != nullptr);
    avatar->SetActive(true);
    // Looks the sequence up anew on each call; a handle that does not resolve counts as not in
    // full detail.
    const auto fullDetail = [&] {
        auto* sequence = engine3d::Validate::Get<engine3d::MeshSequence>(frame->GetMeshSequence(0),
                                                                         "ClientFrameUpkeepTest");
        return sequence != nullptr && sequence->HasFlag(engine3d::MeshSequence::kFullResolution);
    };
    // The avatar becomes the player's object before it boards, so the frame can tell that the
    // child it receives is the player.
    game->SetPlayerObject(avatar, 0, 0);
    frame->GetGameObject()->AddChild(avatar, 0);
    // Boarding only marks the refresh. The next update changes the mesh sequence's flag and clears
    // the mark, so the detail must be checked after Update, on leaving as well.
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kFullResRefresh));
    (void)frame->Update(0.016f);
    EXPECT_TRUE(fullDetail());
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kFullResRefresh));
    frame->GetGameObject()->RemoveChild(avatar);
    (void)frame->Update(0.016f);
    EXPECT_FALSE(fullDetail());
}

TEST_F(ClientFrameUpkeepTest, TheGriefLockCapsTheFlightSpeedAndTheClimbIsMeasuredAtItsTop) {
    UpkeepFrame* frame = Upkept("strider", 69, true);
    ASSERT_NE(frame, nullptr);
    // The property is in km/h and the velocities are in m/s: 36 km/h would give about 10.
    const float top = frame->GetFrameProperties()->movementFlightMaxSpeed * 0.27778f;
    frame->GetVehicleFlags().Set(ClientVehicle::kDriveForward);
    Vector3d c;
    frame->UpdateFlightVelocity(0.1f, Vector3d(top, 0.0f, 0.0f), c);
    EXPECT_NEAR(c.x, 0.0f, 0.001f) << "no faster than the top speed";
    frame->FrameBits().Set(ClientFrameVehicle::kEquipLocked);
    frame->UpdateFlightVelocity(0.1f, Vector3d(top, 0.0f, 0.0f), c);
    // The result is a velocity change, not a speed. Under the lock the limit is a tenth of the top
    // speed, so a top of 20 m/s gives 2 - 20 = -18, taken in a single step.
    EXPECT_NEAR(c.x, top * 0.1f - top, 0.001f) << "the grief lock's share of it";
    frame->FrameBits().Clear(ClientFrameVehicle::kEquipLocked);
    frame->GetVehicleFlags().Clear(ClientVehicle::kDriveForward);

    // The thrust let go while still climbing: the height waits for the top.
    GameObject& shared = *frame->GetGameObject();
    // A step with the thrust held comes first, because it marks the climb that the later steps
    // bring to an end.
    frame->FrameBits().Set(ClientFrameVehicle::kThrustHeld);
    frame->UpdateFlightVelocity(0.1f, Vector3d(), c);
    frame->FrameBits().Clear(ClientFrameVehicle::kThrustHeld);
    // 7 is a marker value, set after the thrust step so that any later measurement shows up as a
    // change from it.
    frame->GetDrive().SetHeightAboveGround(7.0f);
    shared.SetVelocity(Vector3d(0.0f, 0.0f, 3.0f));
    frame->UpdateFlightVelocity(0.1f, Vector3d(0.0f, 0.0f, 3.0f), c);
    EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kThrustLifted));
    EXPECT_EQ(frame->GetDrive().GetHeightAboveGround(), 7.0f);
    // A climb of 0.05 m/s is slow enough to count as the top, while 3 m/s was not. The velocity is
    // given to both the shared object and the call, so the two agree.
    shared.SetVelocity(Vector3d(0.0f, 0.0f, 0.05f));
    frame->UpdateFlightVelocity(0.1f, Vector3d(0.0f, 0.0f, 0.05f), c);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kThrustLifted));
    // Only the fact of a new measurement is checked, not the height it found.
    EXPECT_NE(frame->GetDrive().GetHeightAboveGround(), 7.0f);
}

TEST_F(ClientFrameUpkeepTest, AFrameDrivenElsewhereEndsItsClimbAtTheTopWithoutMeasuring) {
    UpkeepFrame* frame = Upkept("strider", 71, false);
    ASSERT_NE(frame, nullptr);
    GameObject& shared = *frame->GetGameObject();
    Vector3d c;
    frame->FrameBits().Set(ClientFrameVehicle::kThrustHeld);
    frame->UpdateRemoteFlightVelocity(0.1f, Vector3d(), c);
    // The checks below mean something only if the held thrust really marked the climb, so the test
    // stops here if it did not.
    ASSERT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kThrustLifted));
    frame->FrameBits().Clear(ClientFrameVehicle::kThrustHeld);
    frame->GetDrive().SetHeightAboveGround(7.0f);
    // Still climbing, then falling fast: the climb has not topped out.
    for (const float vz : {3.0f, -2.0f}) {
        // Falling at 2 m/s keeps the mark just as climbing does: the top is recognised by a
        // vertical speed near zero, not by its change of sign.
        shared.SetVelocity(Vector3d(0.0f, 0.0f, vz));
        frame->UpdateRemoteFlightVelocity(0.1f, Vector3d(0.0f, 0.0f, vz), c);
        EXPECT_TRUE(frame->GetFrameBits().Test(ClientFrameVehicle::kThrustLifted)) << vz;
    }
    shared.SetVelocity(Vector3d(0.0f, 0.0f, 0.05f));
    frame->UpdateRemoteFlightVelocity(0.1f, Vector3d(0.0f, 0.0f, 0.05f), c);
    EXPECT_FALSE(frame->GetFrameBits().Test(ClientFrameVehicle::kThrustLifted));
    EXPECT_EQ(frame->GetDrive().GetHeightAboveGround(), 7.0f) << "nothing measured";
}

}  // namespace frameupkeeptest
