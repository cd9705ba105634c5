// The sample content's battle frame as the sample content tool writes it:
// its legs stand on the two foot bones its record names and its leg clips
// step them, so the frame the program builds binds its state animations
// and measures its walk from its feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ClientVehicleTestSupport.h"
#include "core/Services.h"
#include "core/text/CommandParser.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/world/RayTraceTask.h"
#include "knclient/game/objects/ClientClassChoice.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/objects/vehicles/frame/ClientFrameVehicle.h"
#include "knclient/objects/vehicles/frame/StrideTracker.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleWeaponMountPoint.h"
#include "knclient/world/FrameHitDetectionManager.h"
#include "samplecontent/SampleContent.h"
#include "support/ObjectTestFixture.h"
#include "testpeer/ScriptObjectMaker.h"

namespace {

// The frame and its arm gun each get a record built from the sample content's own key lists, added
// after the ordinary vehicle records. The tests make objects by these two type names, so a key
// changed in the sample content reaches them without any edit here.
std::vector<gametest::ObjectRecord> SampleFrameRecords() {
    std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
    gametest::ObjectRecord::second_type keys;
    for (const auto& [key, value] : samplecontent::FrameRecordKeys()) {
        keys.push_back({key, value});
    }
    records.push_back({samplecontent::kFrameType, keys});
    gametest::ObjectRecord::second_type gun;
    for (const auto& [key, value] : samplecontent::FrameArmGunRecordKeys()) {
        gun.push_back({key, value});
    }
    records.push_back({samplecontent::kFrameArmGunType, gun});
    return records;
}

// Sets up what the frame needs before a test makes one: its records and meshes, the client class
// that its type constructs, and the leg clips with their animation package. The constructor
// handles the first three and SetUp the clips, so a test body can call MakeVehicle straight away.
class SampleFrameLegsTest : public vehicletest::ClientVehicleFixture {
protected:
    SampleFrameLegsTest()
        : ClientVehicleFixture(SampleFrameRecords(), {samplecontent::FrameMeshFile(),
                                                      samplecontent::FrameArmGunMeshFile()}) {
        // The tests cast what MakeVehicle returns to ClientFrameVehicle, so this class id has to
        // construct that type before the first frame is made.
        ClientObjectRegistry::Instance().Register(
            static_cast<int32_t>(ClientClassId::FrameVehicle),
            &ClientObjectRegistry::ConstructInPlace<ClientFrameVehicle>);
    }
    // The tool's leg clips in a pack and its package, as start-up reads them.
    void SetUp() override {
        // The links are filled before the factory is built from them. The content root is the
        // temporary folder the pack is written to, and OpenPack then names that pack without its
        // extension: frames.ubr is opened as "frames".
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        ASSERT_TRUE(animwriter::WriteAnimationPack(folder.Join("frames.ubr"),
                                                   samplecontent::BuildFrameAnimations()));
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("frames"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        std::istringstream lines(samplecontent::FramePackageText());
        std::string line;
        // Each line of the package text becomes one HandleToken call, with the line's first word
        // included among the tokens. A line must hold at least one word, because held[0] is read
        // to choose the id.
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::vector<std::string> held;
            for (std::string word; words >> word;) {
                held.push_back(word);
            }
            // The pointers are taken only once held is complete. Taking them while words are still
            // being added could leave them dangling, since a growing vector moves its strings.
            // They stay good for the call below because held lives until the end of the loop pass.
            std::vector<const char*> tokens;
            for (const std::string& word : held) {
                tokens.push_back(word.c_str());
            }
            // The first word picks the token id: ap_begin gives 0, ap_add gives 1 and any other
            // word gives 3.
            const int id = held[0] == "ap_begin" ? 0 : held[0] == "ap_add" ? 1 : 3;
            packages.HandleToken(id, static_cast<int>(tokens.size()), tokens.data());
        }
    }
    void TearDown() override {
        manager->Reset();
        manager->ProcessFrame();
        // The frames' animation systems live in their meshes until the
        // engine goes, after this fixture's members: their clips stay.
        static auto* kept = new std::vector<std::unique_ptr<engine3d::AnimationFactory>>();
        // The vector is created once and never deleted, so every test adds its factory to the same
        // one and no destructor frees the clips at exit either.
        kept->push_back(std::move(animations));
    }

    TempFolder folder;
    // Built from folder, so it has to stay declared after it; members are made in this order and
    // destroyed in reverse.
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(SampleFrameLegsTest, TheFrameStandsOnTheFootBonesItsRecordNames) {
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 90));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetStrideTracker(), nullptr) << "the walk step measures strides";
    // Each foot stands 0.9 units beside the root.
    EXPECT_NEAR(frame->GetStrideTracker()->GetReachSquared(), 0.81f, 1e-3f);
    // With a foot 0.9 out on either side of the root, the squared reach is 0.9 * 0.9 = 0.81 and
    // the feet are 1.8 apart. Equal heights show that the frame stands level.
    Vector3d left, right;
    ASSERT_TRUE(frame->GetFootPositions(left, right));
    EXPECT_NEAR((left - right).Length(), 1.8f, 1e-3f);
    EXPECT_NEAR(left.z, right.z, 1e-4f);
}

TEST_F(SampleFrameLegsTest, ItsWalkingClipMovesThePlantedFootAtTheWalkingSpeed) {
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 91));
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->GetAnimationSystem().IsNull());
    EXPECT_TRUE(frame->SetUpAnimations()) << "the six walking clips are there";
    ASSERT_TRUE(frame->PlayStateAnimation(ClientFrameVehicle::kStateWalkForward, 1.0f));
    const engine3d::E3DHandle mesh = frame->GetMeshSequence(0);
    // The test measures with a tracker of its own on the same mesh and foot bones, so its readings
    // do not depend on what the frame's own tracker has already seen.
    StrideTracker tracker(mesh, frame->BoneOf(samplecontent::kFrameFootBones[0].bone),
                          frame->BoneOf(samplecontent::kFrameFootBones[1].bone));
    tracker.ComputeReach();
    constexpr float kStep = 1.0f / 60.0f;
    // The first step's reading is thrown away: it gives the tracker a foot position to measure the
    // next step from, and leaves the sum with only the steps counted below.
    bool down[2] = {false, false};
    (void)Engine().ProcessAnims(mesh, kStep);
    (void)tracker.Measure(true, kStep, down[0], down[1]);
    // Two strides, one planted foot after the other.
    float sum = 0.0f;
    int planted[2] = {0, 0};
    // 116 steps of 1/60 s are about 1.93 s of the clip. Measure returns a speed rather than a
    // distance, so the sum is divided by the number of steps and not by the time; 5 m/s * 3.6
    // gives the 18 km/h.
    constexpr int kSteps = 116;
    for (int i = 0; i < kSteps; ++i) {
        (void)Engine().ProcessAnims(mesh, kStep);
        sum += tracker.Measure(true, kStep, down[0], down[1]);
        planted[0] += down[0] ? 1 : 0;
        planted[1] += down[1] ? 1 : 0;
    }
    EXPECT_NEAR(sum / kSteps, 5.0f, 0.5f) << "18 km/h";
    // Both feet have to be planted for a fair share of the 116 steps. A mean speed carried by one
    // foot alone would pass the check above but fail here.
    EXPECT_GT(planted[0], 20);
    EXPECT_GT(planted[1], 20);
}

TEST_F(SampleFrameLegsTest, ShotsMeetTheHitSpheresOfItsHullAndLegs) {
    // The tool's hit list, read as start-up reads its file.
    std::optional<CommandParser> parser;
    // A parser is made only when there is no global one yet. It is held in the optional outside
    // this block, so it lasts for the whole test, and the lines below dereference the global
    // parser without a check.
    if (CommandParser::GetGlobal() == nullptr) {
        parser.emplace();
    }
    FrameHitDetectionManager hits;
    ScopedService<FrameHitDetectionManager> scope(&hits);
    // The spheres do not come from this name but from the sample text executed next. Both steps
    // come before the frame is made, so the list is complete when the frame looks for its set.
    hits.LoadDatabase("no_such_file.lst");
    {
        // The restriction ends with this block, before the frame is made.
        CommandParser::OwnerRestriction only(*CommandParser::GetGlobal(), &hits);
        ASSERT_TRUE(
            CommandParser::GetGlobal()->ExecuteBatchData(samplecontent::FrameHitDetectionText()));
    }
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 92));
    ASSERT_NE(frame, nullptr);
    const ClientFrameVehicle::HitSphereSet* set = frame->GetHitSphereSets().GetHitSpheres();
    ASSERT_NE(set, nullptr) << "the record names the list's type";
    ASSERT_NE(set->shieldSphere, nullptr);
    ASSERT_EQ(set->spheres.size(), 5u);
    // Every sphere sits on a bone of the mesh, inside the shield, and the
    // shield inside the frame's bounding sphere, which the traces walk.
    const Vector3d origin = frame->GetGameObject()->GetPosition();
    Vector3d shield;
    ASSERT_TRUE(frame->GetHitSphereCentre(*set->shieldSphere, frame->GetMeshSequence(0), shield));
    // A sphere lies wholly inside another when the distance between the centres plus the inner
    // radius is less than the outer radius. With centres 1 apart, an inner radius of 2 needs an
    // outer radius above 3.
    EXPECT_LT((shield - origin).Length() + set->shieldSphere->radius,
              frame->GetGameObject()->GetRadius());
    for (const auto& sphere : set->spheres) {
        Vector3d centre;
        ASSERT_TRUE(frame->GetHitSphereCentre(*sphere, frame->GetMeshSequence(0), centre))
            << sphere->name.c_str();
        EXPECT_LT((centre - shield).Length() + sphere->radius, set->shieldSphere->radius + 1e-4f)
            << sphere->name.c_str();
    }
    // Level shots at the hull's and the left leg's height meet their
    // spheres; one over the top of the hull meets nothing.
    const struct {
        // Offsets from the frame's position; a null name means that the shot has to miss.
        float y, z;
        const char* struck;
    } shots[] = {{0.0f, 4.0f, "hull_high"}, {0.9f, 1.0f, "leg_left"}, {0.0f, 5.9f, nullptr}};
    for (const auto& shot : shots) {
        // Each shot runs along x from 20 in front of the frame to 20 behind it, so the end point,
        // the direction and the length of 40 passed below all describe the same line.
        const Vector3d from = origin + Vector3d(20.0f, shot.y, shot.z);
        engine3d::RayTraceTask task;
        task.Begin(from, from - Vector3d(40.0f, 0.0f, 0.0f), 0);
        // Starts out true so that the check after the trace proves RayTrace cleared it, for the
        // shot that misses as well as for the hits.
        bool bare = true;
        const bool hit =
            frame->RayTrace(task, from, Vector3d(-1.0f, 0.0f, 0.0f), 40.0f, 0, 0, bare);
        EXPECT_FALSE(bare);
        EXPECT_EQ(hit, shot.struck != nullptr) << shot.z;
        if (hit) {
            // The trace leaves the struck sphere's id in wordC, which is looked up in the set to
            // get a name to compare. It is read only after a hit.
            const auto named =
                std::find_if(set->spheres.begin(), set->spheres.end(),
                             [&](const auto& sphere) { return sphere->id == task.wordC; });
            ASSERT_NE(named, set->spheres.end());
            EXPECT_STREQ((*named)->name.c_str(), shot.struck);
        }
    }
}

TEST_F(SampleFrameLegsTest, ItsArmsHoldTheirGunsAndTurnWhereTheirMountsPoint) {
    using samplecontent::kFrameArms;
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 92));
    ASSERT_NE(frame, nullptr);
    Vehicle& shared = *frame->GetVehicle();
    std::vector<GameObject*> guns;
    for (size_t a = 0; a < 2; ++a) {
        GameObject* gun = Make(samplecontent::kFrameArmGunType, static_cast<uint16_t>(93 + a));
        ASSERT_NE(gun, nullptr);
        gun->SetActive(true);
        // The slot given to AddChild decides which weapon mount receives the gun, and the aim
        // angles set later go to these same mounts.
        shared.AddChild(gun, kFrameArms[a].slot);
        ASSERT_EQ(shared.GetWeaponMountPoint(static_cast<int32_t>(kFrameArms[a].slot))->GetWeapon(),
                  gun);
        guns.push_back(gun);
    }
    const engine3d::E3DHandle mesh = frame->GetMeshSequence(0);
    // Reads the bone afresh on each call, so the same lambda gives the hand at rest and again
    // after the arms have turned.
    const auto hand = [&](size_t a) {
        Vector3d at;
        EXPECT_TRUE(
            Engine().GetBonePos(mesh, frame->BoneOf(InternName(kFrameArms[a].handBone)), at));
        return at;
    };
    const float length = samplecontent::kFrameArmLength;
    const float shoulder = samplecontent::kFrameShoulderHeight;
    EXPECT_NEAR(hand(0).x, length, 1e-4f) << "the arms reach forward at rest";
    EXPECT_NEAR(hand(0).y, kFrameArms[0].y, 1e-4f);
    EXPECT_NEAR(hand(0).z, shoulder, 1e-4f);
    // The left arm turns 45 degrees outward, the right one 45 degrees down.
    shared.GetWeaponMountPoint(static_cast<int32_t>(kFrameArms[0].slot))->SetAimAngles(0, 0, 2048);
    // A full turn is 16384 angle units, so 2048 is 45 degrees. The last argument swings the left
    // arm sideways, while the middle one lowers the right arm.
    shared.GetWeaponMountPoint(static_cast<int32_t>(kFrameArms[1].slot))->SetAimAngles(0, 2048, 0);
    // Setting the angles only changes the mounts; the late clock carries them over to the arm
    // bones, so the hands are read after it.
    frame->OnLateClock(0);
    // At 45 degrees the arm's length splits evenly between two axes: a length of 2 would give
    // about 1.414 forward and 1.414 to the side or down. The third coordinate must keep its value
    // from rest.
    const float d = length * std::sqrt(0.5f);
    EXPECT_NEAR(hand(0).x, d, 1e-3f);
    EXPECT_NEAR(hand(0).y, kFrameArms[0].y + d, 1e-3f);
    EXPECT_NEAR(hand(0).z, shoulder, 1e-3f);
    EXPECT_NEAR(hand(1).x, d, 1e-3f);
    EXPECT_NEAR(hand(1).y, kFrameArms[1].y, 1e-3f);
    EXPECT_NEAR(hand(1).z, shoulder - d, 1e-3f);
    // Each gun hangs from its hand and goes with it.
    for (size_t a = 0; a < 2; ++a) {
        const ClientGameObject* gun = ClientGameObject::Of(guns[a]);
        ASSERT_NE(gun, nullptr);
        ASSERT_FALSE(gun->GetMeshSequence(0).IsNull());
        Vector3d root;
        // Bone 0 is the gun's root. It is compared with the hand after the turn, so a gun left at
        // the arm's resting place would fail.
        ASSERT_TRUE(Engine().GetBonePos(gun->GetMeshSequence(0), 0, root));
        EXPECT_NEAR((root - hand(a)).Length(), 0.0f, 1e-3f) << a;
    }
}

// The world script makes each arm gun by a model it hangs in the frame's
// slot for the writing only: the frame's mount is empty again afterwards,
// and the gun the world then sends takes the arm as any would.
TEST_F(SampleFrameLegsTest, TheWorldScriptsModelGunLeavesTheArmFreeForTheGunItSends) {
    using samplecontent::kFrameArms;
    auto* frame = dynamic_cast<ClientFrameVehicle*>(MakeVehicle(samplecontent::kFrameType, 120));
    ASSERT_NE(frame, nullptr);
    Vehicle& shared = *frame->GetVehicle();
    const int32_t slot = static_cast<int32_t>(kFrameArms[0].slot);
    testpeer::ScriptObjectMaker maker(*manager, 0x1001, 0x10FF);
    testpeer::ScriptObjectMaker::Made made;
    std::string error;
    // 120 is the id of the frame made above, so the model gun is hung in that frame's own slot.
    ASSERT_TRUE(maker.Make(samplecontent::kFrameArmGunType, Vector3d(), 0, made, error, 120,
                           kFrameArms[0].slot))
        << error;
    EXPECT_FALSE(made.packet.empty());
    EXPECT_EQ(shared.GetWeaponMountPoint(slot)->GetWeapon(), nullptr);
    // The real gun takes the id the maker handed out, as it would when the world sends it, and the
    // slot was just shown to be empty.
    GameObject* gun = Make(samplecontent::kFrameArmGunType, made.guid);
    ASSERT_NE(gun, nullptr);
    gun->SetActive(true);
    shared.AddChild(gun, kFrameArms[0].slot);
    EXPECT_EQ(shared.GetWeaponMountPoint(slot)->GetWeapon(), gun);
    const auto* mount = ClientVehicleWeaponMountPoint::Of(shared.GetWeaponMountPoint(slot));
    ASSERT_NE(mount, nullptr);
    // The mount must list exactly one bone for yaw and one for pitch, namely those the sample
    // names for this arm; a leftover or doubled entry would make the vectors differ.
    EXPECT_EQ(mount->yawBones,
              std::vector<int32_t>{frame->BoneOf(InternName(kFrameArms[0].yawBone))});
    EXPECT_EQ(mount->pitchBones,
              std::vector<int32_t>{frame->BoneOf(InternName(kFrameArms[0].pitchBone))});
}

}  // namespace
