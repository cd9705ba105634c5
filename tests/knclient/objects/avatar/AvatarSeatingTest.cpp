// The soldier in a vehicle seat: the seat animation names bound on the
// vehicle's package (real clips of our animation writer), the session's
// mount and dismount reaching the seating through the parent change,
// animated and instant entries, the placement outside with its scripted
// obstruction ray, the readiness wait of the help mode, the bail request and
// the camera modes and grip animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AvatarTestSupport.h"
#include "AvatarUpstreamSupport.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/AnimationTestSupport.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "support/ObjectTestFixture.h"

namespace {

using engine3d::E3DHandle;

constexpr uint32_t kExitRayMask = 0x100007;

// The seat animations of the test package: each name plays one of two clips,
// a short one (1 s) and a long one (2 s).
const std::vector<std::string> kShortNames = {
    "gunner",           "gunner_mount",       "gunnera_mount",         "gunnerb_mount",
    "gunner_mounta",    "gunner_mountb",      "gunner_dismount",       "gunner_turn",
    "gunner_bail_base", "gunner_bump",        "gunner_pain",           "z_gunner",
    "z_gunner_mount",   "driverb_mount",      "driverb_turn",          "Driver",
    "Driver_bump",      "gunner_AUhev_mount", "gunner_AUhev_dismount", "AUgunner",
    "rear_hatch_mount", "rear_hatch",         "rear_hatch_dismount"};
const std::vector<std::string> kLongNames = {"z_gunner_dismount"};

std::vector<gametest::ObjectRecord> SeatingRecords() {
    std::vector<gametest::ObjectRecord> records =
        avatartest::AvatarRecords({{"meshsequence", "crate_mesh"}});
    const std::vector<std::pair<std::string, std::string>> jeep = {
        {"type", "vehicle"},
        {"meshsequence", "tank_mesh"},
        {"animationpackage", "seat_anims"},
        {"heavymountstring", "hev"},
        {"hasattachedmountzones", "true"},
        {"maxhealth", "100"},
        {"mountpoint1_name", "driverb"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint2_name", "gunner"},
        {"mountpoint2_num_mount_anims", "3"},
        {"mountpoint2_defaultlookorientation", "10 20 30"},
        {"mountpoint2_sound_mount", "door_close.wav"},
        {"mountpoint3_name", "passenger"},
        {"mountzone1_mountpointindexes", "1 2"},
        {"mountzone1_location", "3 0 0"},
        {"mountzone2_name", "rear_hatch"},
        {"mountzone2_mountpointindexes", "3"},
        {"mountzone2_location", "-3 0 0"}};
    records.push_back({"seatjeep", jeep});
    auto unisex = jeep;
    unisex.push_back({"unisex_anims", "true"});
    records.push_back({"unijeep", unisex});
    // Seats that aim by their bone: the driver's (seat 0) alone, the
    // gunner's (1) less the head's yaw; the passenger's (2) aims normally.
    auto aiming = jeep;
    aiming.push_back({"mountpoint1_viewpointtype", "viewpoint_use_bone_rot_only"});
    aiming.push_back({"mountpoint2_viewpointtype", "viewpoint_use_bone_rot_minus_head_yaw"});
    records.push_back({"aimjeep", aiming});
    // The gunner's seat fades the soldier out as he enters (rate 2 a
    // second) and in as he leaves; the driver's seat does neither.
    auto fading = jeep;
    fading.push_back({"mountpoint2_fade_mounter_out", "true"});
    fading.push_back({"mountpoint2_fade_dismounter_in", "true"});
    fading.push_back({"mountpoint2_fade_rate", "2"});
    records.push_back({"fadejeep", fading});
    // A seat that fades him out and not back in.
    auto hiding = jeep;
    hiding.push_back({"mountpoint2_fade_mounter_out", "true"});
    hiding.push_back({"mountpoint2_fade_rate", "2"});
    records.push_back({"hidejeep", hiding});
    // An aircraft whose pilot gets out by a door 3 east of its middle.
    records.push_back({"seatjet",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "100"},
                        {"hasattachedmountzones", "true"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountzone1_name", "pilot_door"},
                        {"mountzone1_mountpointindexes", "1"},
                        {"mountzone1_location", "3 0 0"}}});
    // A battle frame whose pilot climbs down 3 east of its middle.
    records.push_back({"seatframe",
                       {{"type", "framevehicle"},
                        {"maxhealth", "100"},
                        {"hasattachedmountzones", "true"},
                        {"mountpoint1_name", "pilot"},
                        {"mountpoint1_isdriver", "true"},
                        {"mountzone1_name", "pilot_door"},
                        {"mountzone1_mountpointindexes", "1"},
                        {"mountzone1_location", "3 0 0"}}});
    // The gunner's turret turns him with it (half a turn a second).
    auto swivel = jeep;
    swivel.push_back({"mountpoint2_weaponmountpointindexes", "1"});
    swivel.push_back({"weaponpoint1_trackingspeed", "180"});
    swivel.push_back({"weaponpoint1_rotateavatarwithpoint", "true"});
    records.push_back({"swiveljeep", swivel});
    records.push_back({"swivel_gun", {{"type", "weapon"}, {"meshsequence", "crate_mesh"}}});
    // No attached mount zones: the soldier is placed outside at once.
    records.push_back({"flatbed",
                       {{"type", "vehicle"},
                        {"maxhealth", "100"},
                        {"mountpoint1_name", "driver"},
                        {"mountpoint1_isdriver", "true"}}});
    // Hover vehicles sink a metre in half a second for their riders when
    // they draw two meshes and take a boarding time.
    const std::vector<std::pair<std::string, std::string>> skimmer = {
        {"type", "hovervehicle"},
        {"animationpackage", "seat_anims"},
        {"maxhealth", "100"},
        {"maxforward", "72"},  // 20 m/s, 30 m/s with the strafe speed
        {"strafespeed", "36"},
        {"hover_animzoffset", "-1.0"},
        {"hover_animzoffsettime", "0.5"},
        {"hasattachedmountzones", "true"},
        {"mountpoint1_name", "driverb"},
        {"mountpoint1_isdriver", "true"},
        {"mountpoint2_name", "gunner"},
        {"mountpoint2_mountdismountradius", "7"},
        {"mountzone1_mountpointindexes", "1 2"},
        {"mountzone1_location", "3 0 0"}};
    records.push_back({"seatskimmer", skimmer});
    auto oneMesh = skimmer;
    oneMesh.push_back({"hover_requiresmultmeshseq", "false"});
    records.push_back({"flatskimmer", oneMesh});
    auto noTime = skimmer;
    noTime.push_back({"hover_animzoffsettime", "0"});
    records.push_back({"quickskimmer", noTime});
    // Carriers of a jeep in their hold: a dropship whose tenth seat leaves
    // by the ramp of its tenth mount zone, 6 behind its middle, and another
    // aircraft with the same hold.
    std::vector<std::pair<std::string, std::string>> carrier = {{"type", "flightvehicle"},
                                                                {"maxhealth", "100"},
                                                                {"hasattachedmountzones", "true"},
                                                                {"cargomountpoint1_name", "bay"}};
    for (int n = 1; n <= 10; ++n) {
        const std::string point = "mountpoint" + std::to_string(n) + "_";
        const std::string zone = "mountzone" + std::to_string(n) + "_";
        carrier.push_back({point + "name", n == 10 ? "hold" : "seat" + std::to_string(n)});
        carrier.push_back({zone + "mountpointindexes", std::to_string(n)});
        carrier.push_back({zone + "location", n == 10 ? "0 -6 0" : "0 0 5"});
    }
    carrier.push_back({"mountzone10_name", "rear_ramp"});
    records.push_back({"dropship", carrier});
    // The shuttle whose boarding field takes soldiers in by its one door.
    records.push_back({"orbital_shuttle",
                       {{"type", "flightvehicle"},
                        {"maxhealth", "100"},
                        {"mountpoint1_name", "passenger"},
                        {"mountzone1_mountpointindexes", "1"},
                        {"mountzone1_location", "3 0 0"}}});
    records.push_back({"fury", carrier});
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const gametest::ObjectRecord& r) { return r.first == "jeep"; }),
                  records.end());
    return records;
}

// Only the exit ray is answered from the script; every other trace misses.
class ExitRays : public objtest::ScriptedEngine {
public:
    bool RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                  uint32_t collisionMask, E3D_RayTraceCallback* filter,
                  RayTraceHit& result) override {
        if (collisionMask == kExitRayMask) {
            return ScriptedEngine::RayTrace(start, end, ignoreId, collisionMask, filter, result);
        }
        immediate.push_back({start, end, filter, nullptr, ignoreId, 0, collisionMask});
        return false;
    }
};

class AvatarSeatingTest : public mapobjtest::MapObjectFixture {
protected:
    // A soldier in armour wears his suit's model: the light and heavy suits'
    // models are the crate's rigid body, as the soldier's own record names.
    // The hover vehicle draws its two meshes, each named after its type.
    AvatarSeatingTest()
        : MapObjectFixture(SeatingRecords(),
                           {Rigid("aumlite"), Rigid("auhev"), Rigid("seatskimmer")}) {
        random.Seed(7);
        AvatarSounds::SetRandom(&random);
        mHelpWas = ClientSettings::Get().IsFlagSet(ClientAvatar::kUseHelpFlag);
        (void)ClientSettings::Get().ClearFlags(ClientAvatar::kUseHelpFlag);
        links.files = &files;
        links.contentRoot = folder.Path();
        links.writableFolder = folder.Path();
        animwriter::WriteAnimationPack(folder.Join("seats.ubr"),
                                       {Clip("short_clip", 1.0f), Clip("long_clip", 2.0f)});
        animations = std::make_unique<engine3d::AnimationFactory>(links);
        animations->OpenPack(InternName("seats"), 0);
        engine3d::AnimationPackageFactory& packages = *Engine().GetAnimationPackageFactory();
        const char* begin[] = {"ap_begin", "seat_anims"};
        packages.HandleToken(0, 2, begin);
        for (const auto* list : {&kShortNames, &kLongNames}) {
            const char* clip = list == &kShortNames ? "short_clip" : "long_clip";
            for (const std::string& name : *list) {
                const char* add[] = {"ap_add", clip,        name.c_str(), "false",
                                     "0",      "play_once", "0.5"};
                packages.HandleToken(1, 7, add);
            }
        }
        const char* end[] = {"ap_end"};
        packages.HandleToken(3, 1, end);
        // The dropship's own package: its hold's way out.
        const char* ship[] = {"ap_begin", "dropship"};
        packages.HandleToken(0, 2, ship);
        const char* ramp[] = {"ap_add",    "short_clip", "rear_ramp_dismount", "false", "0",
                              "play_once", "0.5"};
        packages.HandleToken(1, 7, ramp);
        packages.HandleToken(3, 1, end);
        // Past the animation rate limit's start-up window.
        Engine().GetRenderCore().SetFrameTime(1.0f);
        manager->SetEngine(&rays);
    }
    ~AvatarSeatingTest() override {
        manager->SetEngine(nullptr);
        // The engine's instances hold clips of the animation cache.
        manager->Reset();
        manager->ProcessFrame();
        // Released seat sets wait in the frame's queue, which no frame
        // flushes here: the engine goes before the clips it plays.
        engine3d::test::SequenceFixture::engine.reset();
        (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, mHelpWas);
        AvatarSounds::SetRandom(nullptr);
    }

    static animwriter::PackAnimation Clip(const std::string& name, float seconds) {
        animwriter::PackAnimation a = engine3d::test::OneBone(name, 0, "Bip01_Spine");
        a.duration = seconds;
        for (float& time : a.tracks[0].positionKeys->times) {
            time *= seconds;
        }
        return a;
    }

    ClientAvatar* Soldier(uint16_t guid, const Vector3d& at, int32_t sex = 1, int32_t exosuit = 0) {
        auto* shared = static_cast<Avatar*>(Make("avatar", guid, at));
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetSex(sex);
        shared->SetEmpire(0);
        shared->SetExosuit(exosuit == 1 ? 0 : 1, 0);
        shared->SetExosuit(exosuit, 0);
        return dynamic_cast<ClientAvatar*>(Client(shared));
    }
    ClientVehicle* Vehicle(const std::string& type, uint16_t guid, const Vector3d& at) {
        GameObject* shared = Make(type, guid, at);
        EXPECT_NE(shared, nullptr) << type;
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        return dynamic_cast<ClientVehicle*>(Client(shared));
    }
    static engine3d::AnimationSystem* System(E3DHandle handle) {
        return handle.IsNull() ? nullptr
                               : static_cast<engine3d::AnimationSystem*>(handle.record->object);
    }
    // The name a slot of the soldier's seat set plays (empty when none);
    // names compare without regard to case, as the engine's do.
    std::string SlotName(ClientAvatar& soldier, int32_t slot) {
        engine3d::AnimationSystem* system = System(soldier.Seat().GetMountAnimation());
        if (system == nullptr) {
            return std::string();
        }
        // The seat's idle runs once he sits; the slot asked for replaces it.
        system->ReleaseAllInfluence(true);
        system->DropQueuedTransitions();
        if (!system->TriggerAnimation(slot, 1.0f, nullptr) ||
            system->GetOneShotOption() == nullptr) {
            return std::string();
        }
        const StringRef name = system->GetOneShotOption()->alias;
        system->ReleaseAllInfluence(true);
        return name.c_str();
    }
    static bool SameName(const std::string& a, const std::string& b) {
        return InternName(a.c_str()) == InternName(b.c_str());
    }
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    CRandom random;
    ExitRays rays;
    bool mHelpWas = false;
    TempFolder folder;
    engine3d::test::FolderFiles files{folder};
    engine3d::AnimationFactoryLinks links;
    std::unique_ptr<engine3d::AnimationFactory> animations;
};

TEST_F(AvatarSeatingTest, TheSeatSetBindsItsNamesBySexUnisexHeavySuitSeatAndZone) {
    const struct {
        const char* vehicle;
        int32_t sex;
        int32_t exosuit;
        uint32_t seat;
        int32_t slot;
        const char* name;
    } rows[] = {
        {"seatjeep", 1, 0, 1, 0, "gunner"},
        {"seatjeep", 1, 0, 1, 3, "gunner_dismount"},
        {"seatjeep", 1, 0, 1, 1, "gunner_turn"},
        {"seatjeep", 1, 0, 1, 4, "gunner_bail_base"},
        {"seatjeep", 1, 0, 1, 5, "gunner_bump"},
        {"seatjeep", 1, 0, 1, 6, "gunner_pain"},
        {"seatjeep", 2, 0, 1, 0, "z_gunner"},
        {"seatjeep", 2, 0, 1, 3, "z_gunner_dismount"},
        {"unijeep", 2, 0, 1, 0, "gunner"},
        {"unijeep", 2, 0, 1, 3, "gunner_dismount"},
        // "driverb" idles as "Driver" and keeps its own mount and turn names.
        {"seatjeep", 1, 0, 0, 0, "Driver"},
        {"seatjeep", 1, 0, 0, 5, "Driver_bump"},
        {"seatjeep", 1, 0, 0, 2, "driverb_mount"},
        {"seatjeep", 1, 0, 0, 1, "driverb_turn"},
        // The heavy suit: the empire code and the vehicle's heavy string.
        {"seatjeep", 1, 2, 1, 3, "gunner_AUhev_dismount"},
        {"seatjeep", 1, 2, 1, 0, "AUgunner"},
        // A named mount zone names the passenger seat's animations.
        {"seatjeep", 1, 0, 2, 2, "rear_hatch_mount"},
        {"seatjeep", 1, 0, 2, 0, "rear_hatch"},
    };
    uint16_t guid = 100;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.vehicle) + " slot " + std::to_string(row.slot) + " " +
                     row.name);
        ClientVehicle* vehicle = Vehicle(row.vehicle, guid++, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(guid++, Vector3d(53, 50, 0), row.sex, row.exosuit);
        ASSERT_TRUE(vehicle && soldier);
        game->Mounting().MountVehicle(soldier->GetGameObject()->GetGuid(),
                                      vehicle->GetGameObject()->GetGuid(), row.seat);
        ASSERT_EQ(soldier->GetGameObject()->GetParent(), vehicle->GetGameObject());
        ASSERT_FALSE(soldier->Seat().GetMountAnimation().IsNull());
        EXPECT_PRED2(SameName, SlotName(*soldier, row.slot), row.name);
    }
    // The zone index names the zone; the seat's own name leaves it at -1.
    ClientVehicle* vehicle = Vehicle("seatjeep", 90, Vector3d(50, 50, 0));
    ClientAvatar* rear = Soldier(91, Vector3d(47, 50, 0));
    ClientAvatar* front = Soldier(92, Vector3d(53, 50, 0));
    game->Mounting().MountVehicle(91, 90, 2);
    game->Mounting().MountVehicle(92, 90, 0);
    EXPECT_EQ(rear->Seat().GetSeatZoneIndex(), 1);
    EXPECT_EQ(rear->Seat().GetSeatAnimationName(), InternName("rear_hatch"));
    EXPECT_EQ(front->Seat().GetSeatZoneIndex(), -1);
    EXPECT_EQ(front->Seat().GetSeatAnimationName(), InternName("driverb"));
    (void)vehicle;
}

TEST_F(AvatarSeatingTest, ThreeMountVariantsBindNoLetterAOrBAndTheSeatKeepsTheDraw) {
    std::set<std::string> seen;
    for (uint16_t i = 0; i < 12 && seen.size() < 3; ++i) {
        ClientVehicle* vehicle =
            Vehicle("seatjeep", static_cast<uint16_t>(200 + 2 * i), Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(static_cast<uint16_t>(201 + 2 * i), Vector3d(53, 50, 0));
        ASSERT_TRUE(vehicle && soldier);
        game->Mounting().MountVehicle(soldier->GetGameObject()->GetGuid(),
                                      vehicle->GetGameObject()->GetGuid(), 1);
        const std::string name = SlotName(*soldier, 2);
        auto* seat = ClientVehicleAvatarMountPoint::Of(vehicle->GetVehicle()->GetMountPoint(1));
        ASSERT_NE(seat, nullptr);
        const std::string letters[] = {"", "a", "b"};
        const int32_t variant = seat->GetMountVariant();
        ASSERT_GE(variant, 0);
        ASSERT_LE(variant, 2);
        EXPECT_PRED2(SameName, name, "gunner_mount" + letters[variant]);
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 3u) << "the seeded draws reach all three variants";
}

TEST_F(AvatarSeatingTest, AnInViewSoldierAnimatesHisEntryAndSitsWhenTheMountClipEnds) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 300, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(301, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kDrawn, true);
    queue.Reset();
    game->Mounting().MountVehicle(301, 300, 1);

    auto& bits = soldier->GetStateBits();
    EXPECT_TRUE(bits.Test(ClientAvatar::kBitSeatEntryAnimating));
    EXPECT_FALSE(bits.Test(ClientAvatar::kBitSeated));
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatEntering);
    // The seat's look and mount sound.
    const auto& view = soldier->GetAvatar()->GetViewOrientation();
    EXPECT_EQ(view[0] != 0 || view[1] != 0 || view[2] != 0, true);
    ASSERT_GE(queue.GetSoundCount(), 1u);
    EXPECT_EQ(queue.GetSound(0).name, InternName("door_close.wav"));
    // The vehicle plays its own side of the entry.
    engine3d::AnimationSystem* own = System(vehicle->GetAnimationSystem());
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetOneShotOption(), nullptr);
    EXPECT_EQ(std::string(own->GetOneShotOption()->alias.c_str()).rfind("gunner_mount", 0), 0u);

    Advance(999);
    EXPECT_FALSE(bits.Test(ClientAvatar::kBitSeated)) << "the 1 s clip still runs";
    Advance(1);
    EXPECT_TRUE(bits.Test(ClientAvatar::kBitSeated));
    EXPECT_FALSE(bits.Test(ClientAvatar::kBitSeatEntryAnimating));
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), -1);
}

TEST_F(AvatarSeatingTest, AnEntryIsInstantOutOfViewWithoutAnEntryPointOrWithoutABody) {
    // A remote soldier nobody sees, in a vehicle nobody sees.
    ClientVehicle* vehicle = Vehicle("seatjeep", 310, Vector3d(50, 50, 0));
    ClientAvatar* unseen = Soldier(311, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && unseen);
    game->Mounting().MountVehicle(311, 310, 1);
    EXPECT_TRUE(unseen->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_FALSE(unseen->GetStateBits().Test(ClientAvatar::kBitSeatEntryAnimating));

    // In view, but entering from (-1, -1, -1): no entry point, no animation.
    ClientAvatar* nowhere = Soldier(312, Vector3d(53, 52, 0));
    ASSERT_NE(nowhere, nullptr);
    nowhere->SetFlag(ClientGameObject::Flag::kDrawn, true);
    nowhere->Seat().SetSeatEntryPoint(Vector3d(-1, -1, -1));
    nowhere->DropNetworkBehavior();  // a local behaviour keeps its entry point
    game->Mounting().MountVehicle(312, 310, 0);
    EXPECT_TRUE(nowhere->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_FALSE(nowhere->GetStateBits().Test(ClientAvatar::kBitSeatEntryAnimating));
}

TEST_F(AvatarSeatingTest,
       LeavingPlacesTheSoldierAtTheExitPointUnlessSomethingOtherThanTheHullBlocks) {
    const struct {
        const char* what;
        std::vector<RayTraceHit> candidates;
        bool atVehicle;
    } rows[] = {
        {"nothing in the way", {}, false},
        {"only the vehicle's own hull",
         {objtest::ScriptedEngine::MakeHit(Vector3d(49, 50, 1), Vector3d(-1, 0, 0), 320)},
         false},
        {"a wall behind the hull",
         {objtest::ScriptedEngine::MakeHit(Vector3d(49, 50, 1), Vector3d(-1, 0, 0), 320),
          objtest::ScriptedEngine::MakeHit(Vector3d(48, 50, 1), Vector3d(1, 0, 0), 0)},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClientVehicle* vehicle = Vehicle("seatjeep", 320, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(321, Vector3d(47, 50, 0));
        ASSERT_TRUE(vehicle && soldier);
        // The passenger gets in by the named rear hatch, which is his way out.
        game->Mounting().MountVehicle(321, 320, 2);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        ASSERT_EQ(soldier->Seat().GetSeatZoneIndex(), 1);
        Vector3d exit;
        ASSERT_TRUE(vehicle->GetVehicle()->GetMountZonePosition(1, exit, false));
        ASSERT_NE(exit.x, 50.0f);
        rays.immediate.clear();
        rays.answers.clear();
        rays.ScriptRayTrace(row.candidates);
        game->Mounting().DismountVehicle(321, false);

        EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
        const Vector3d& at = soldier->GetGameObject()->GetPosition();
        const Vector3d expected = row.atVehicle ? Vector3d(50, 50, 0) : exit;
        EXPECT_FLOAT_EQ(at.x, expected.x);
        EXPECT_FLOAT_EQ(at.y, expected.y);
        // One exit ray, from the hull, with the vehicle's own guid excluded.
        size_t exitRays = 0;
        for (const objtest::TracedRay& ray : rays.immediate) {
            if (ray.collisionMask == kExitRayMask) {
                ++exitRays;
                EXPECT_EQ(ray.ignoreId, 320u);
            }
        }
        EXPECT_EQ(exitRays, 1u);
        EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        EXPECT_EQ(soldier->Body().GetBaseAnimation(), 117);
        EXPECT_EQ(soldier->Seat().GetSeatZoneIndex(), -1);
        EXPECT_TRUE(soldier->Seat().GetMountAnimation().IsNull());
        manager->DestroyGameObject(vehicle->GetGameObject(), true);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        NextFrame();
    }
}

TEST_F(AvatarSeatingTest, AnInViewDismountAnimatesThenPlacesAndAVehicleWithoutZonesPlacesAtOnce) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 330, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(331, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    game->Mounting().MountVehicle(331, 330, 1);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    // An exit is seen when the vehicle is drawn (or the soldier is the player).
    vehicle->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().DismountVehicle(331, false);
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitExitRunning));
    auto* seat = ClientVehicleAvatarMountPoint::Of(vehicle->GetVehicle()->GetMountPoint(1));
    ASSERT_NE(seat, nullptr);
    EXPECT_FALSE(seat->IsSeatReady()) << "the vehicle's dismount animation runs";
    Advance(1000);
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), -1);
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitExitRunning));
    EXPECT_EQ(soldier->Body().GetBaseAnimation(), 117);
    // Out of the seat, neither controls the other, and both go quietly.
    EXPECT_EQ(vehicle->GetGameObject()->GetController(), nullptr);
    EXPECT_EQ(soldier->GetGameObject()->GetController(), nullptr);

    // No attached mount zones: out at once, nothing played by the vehicle.
    ClientVehicle* flatbed = Vehicle("flatbed", 332, Vector3d(70, 50, 0));
    ClientAvatar* driver = Soldier(333, Vector3d(72, 50, 0));
    ASSERT_TRUE(flatbed && driver);
    game->Mounting().MountVehicle(333, 332, 0);
    flatbed->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().DismountVehicle(333, false);
    EXPECT_EQ(driver->Body().GetFullBodyAnimation(), -1);
    EXPECT_FALSE(driver->GetStateBits().Test(ClientAvatar::kBitExitRunning));
    EXPECT_EQ(driver->GetGameObject()->GetParent(), nullptr);
    manager->Reset();
    manager->ProcessFrame();
    EXPECT_EQ(logs.log->CountContaining("Loop formed"), 0);
}

// A soldier leaving a jeep in a dropship's hold walks out down its ramp
// while the dropship stands or hovers low; high up, or from another carrier,
// he falls free at the hold's exit.
TEST_F(AvatarSeatingTest, OutOfADropshipsHoldTheSoldierWalksDownItsRampUnlessHeFalls) {
    const struct {
        const char* carrier;
        uint8_t status;
        bool walks;
    } rows[] = {
        {"dropship", 0, true}, {"dropship", 4, true}, {"dropship", 7, false}, {"fury", 0, false}};
    uint16_t guid = 360;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.carrier) + " " + std::to_string(row.status));
        ClientVehicle* ship = Vehicle(row.carrier, guid, Vector3d(50, 50, 0));
        ClientVehicle* jeep = Vehicle("seatjeep", guid + 1, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(guid + 2, Vector3d(53, 50, 0));
        ASSERT_TRUE(ship && jeep && soldier);
        auto* flight = dynamic_cast<FlightVehicle*>(ship->GetVehicle());
        ASSERT_NE(flight, nullptr);
        flight->AddChild(jeep->GetGameObject(), 0);
        ASSERT_EQ(jeep->GetGameObject()->GetParent(), flight);
        game->Mounting().MountVehicle(guid + 2, guid + 1, 1);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        flight->SetFlightStatus(row.status);
        ship->SetFlag(ClientGameObject::Flag::kDrawn, true);
        jeep->SetFlag(ClientGameObject::Flag::kDrawn, true);
        Vector3d ramp;
        ASSERT_TRUE(flight->GetMountZonePosition(9, ramp, false));
        game->Mounting().DismountVehicle(guid + 2, false);

        EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
        EXPECT_EQ(soldier->GetStateBits().Test(ClientAvatar::kBitBailing37), !row.walks);
        if (row.walks) {
            // Down the ramp on the dropship's own clip, then out at its foot.
            EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
            EXPECT_TRUE(SameName(SlotName(*soldier, 3), "rear_ramp_dismount"));
            EXPECT_FLOAT_EQ(soldier->Seat().GetSeatExitPoint().y, ramp.y);
            Advance(1000);
            EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), -1);
            EXPECT_FLOAT_EQ(soldier->GetGameObject()->GetPosition().y, ramp.y);
        } else {
            EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kBailIdle);
        }
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        manager->DestroyGameObject(jeep->GetGameObject(), true);
        manager->DestroyGameObject(ship->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// The player's item strip closes his seat's panels as he is put out at the
// bail point; another soldier's bail leaves the player's HUD alone.
TEST_F(AvatarSeatingTest, ThePlayersBailClosesTheSeatPanelsOfHisItemStrip) {
    const struct {
        bool player;
        int closes;
    } rows[] = {{true, 1}, {false, 0}};
    uint16_t guid = 420;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.player);
        hud.activeItemCloses = 0;
        ClientVehicle* vehicle = Vehicle("seatjeep", guid, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(guid + 1, Vector3d(53, 50, 0));
        ASSERT_TRUE(vehicle && soldier);
        soldier->SetFlag(ClientGameObject::Flag::kPlayerObject, row.player);
        soldier->PlaceAtBailPoint(*vehicle, nullptr);
        EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kBailIdle);
        EXPECT_EQ(hud.activeItemCloses, row.closes);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        manager->DestroyGameObject(vehicle->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// While he climbs out (already off the seat) the camera circles the vehicle
// he leaves, the nearest one to the exit point, at eye height above it.
TEST_F(AvatarSeatingTest, TheDismountCameraCirclesTheNearestVehicleToTheExitPoint) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 440, Vector3d(50, 50, 2));
    ClientAvatar* soldier = Soldier(441, Vector3d(53, 50, 2));
    ASSERT_TRUE(vehicle && soldier);
    // The passenger's seat, whose rear hatch is his way out.
    game->Mounting().MountVehicle(441, 440, 2);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    vehicle->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().DismountVehicle(441, false);
    ASSERT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    Vector3d at;
    std::array<int32_t, 3> turn{};
    ASSERT_TRUE(soldier->GetViewPose(at, turn));
    EXPECT_FLOAT_EQ(at.z, 2.0f + 1.6f) << "the jeep's height plus the eye";
    EXPECT_EQ(soldier->FindNearestMountable(), vehicle->GetGameObject());
    // Out and far from every vehicle there is none to circle.
    Advance(1000);
    soldier->GetGameObject()->SetPosition(Vector3d(500, 500, 0));
    EXPECT_EQ(soldier->FindNearestMountable(), nullptr);
}

// Boarding the shuttle through its field, the player puts his weapon away
// and the body's animations run to their end at once.
TEST_F(AvatarSeatingTest, TheShuttleFieldPutsTheWeaponAwayAndRunsTheBodysAnimationsOut) {
    ClientVehicle* shuttle = Vehicle("orbital_shuttle", 450, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(451, Vector3d(53, 50, 0));
    ASSERT_TRUE(shuttle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kPlayerObject, true);
    GameObject* gun = Make("swivel_gun", 452);
    ASSERT_NE(gun, nullptr);
    soldier->GetAvatar()->AddChild(gun, 0);
    soldier->GetAvatar()->SetHeldObject(gun);
    // A one-second clip runs on the soldier's body.
    const E3DHandle body = soldier->GetMeshSequence(0);
    ASSERT_FALSE(body.IsNull());
    const E3DHandle clips = Engine().CreateAnimationSystem(body, InternName("seat_anims"));
    ASSERT_FALSE(clips.IsNull());
    ASSERT_TRUE(Engine().ReserveAnimIndex(clips, 1, nullptr));
    ASSERT_TRUE(Engine().AnimId(clips, 0, InternName("gunner")));
    ASSERT_TRUE(Engine().TriggerAnimation(clips, 0, 1.0f, E3DHandle()));
    ASSERT_NE(System(clips)->GetOneShot(), nullptr);
    EXPECT_TRUE(soldier->OnAvatarStaticContact(Vector3d(53, 50, 0), Vector3d(0, 0, 1), 4, 0.0f));
    EXPECT_EQ(soldier->GetAvatar()->GetHeldObject(), nullptr);
    EXPECT_EQ(System(clips)->GetOneShot(), nullptr) << "run on by a minute";
}

TEST_F(AvatarSeatingTest, TheHelpModeWaitsForReadinessWithItsBarAndEndsAtTwoSeconds) {
    (void)ClientSettings::Get().SetFlags(ClientAvatar::kUseHelpFlag, true);
    ClientVehicle* vehicle = Vehicle("seatjeep", 340, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(341, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kPlayerObject, true);
    game->Mounting().MountVehicle(341, 340, 1);
    // The help mode binds only the idle and the turn, and sits at once.
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_EQ(SlotName(*soldier, 2), "");
    ASSERT_NE(soldier->Seat().GetMountReadiness(), nullptr);
    EXPECT_TRUE(soldier->Seat().GetMountReadiness()->mounting);

    // The wait holds the player's actions: the use key asks for nothing yet.
    soldier->Controls().HandleObjectAction(33);
    EXPECT_EQ(soldier->Controls().GetLastRefusedAction(), -1);
    soldier->UpdateMountReadiness(1.0f);
    ASSERT_FALSE(hud.progress.empty());
    EXPECT_EQ(hud.progress.back(), 50);
    EXPECT_EQ(hud.texts.back(), "@VehicleMountAwaitingReadiness");
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitInteraction));
    soldier->UpdateMountReadiness(1.0f);
    EXPECT_EQ(soldier->Seat().GetMountReadiness(), nullptr);
    ASSERT_FALSE(hud.bar.empty());
    EXPECT_FALSE(hud.bar.back()) << "the bar goes at 2.0 s";
    EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitMountReadiness));
    soldier->Controls().HandleObjectAction(33);
    EXPECT_EQ(soldier->Controls().GetLastRefusedAction(), 33)
        << "after the wait the use key asks to leave";
    soldier->Condition().SetBusyUntil(0);
    soldier->GetGameObject()->AssignFlag(GameObject::kFlagBusy, false);

    // A vehicle that goes ends the wait at once.
    game->Mounting().DismountVehicle(341, false);
    ASSERT_NE(soldier->Seat().GetMountReadiness(), nullptr);
    EXPECT_FALSE(soldier->Seat().GetMountReadiness()->mounting);
    manager->DestroyGameObject(vehicle->GetGameObject(), true);
    NextFrame();
    soldier->UpdateMountReadiness(0.1f);
    EXPECT_EQ(soldier->Seat().GetMountReadiness(), nullptr);
}

TEST_F(AvatarSeatingTest, KeyMapSetsAndGripAnimationsFollowTheSoldiersPlace) {
    ClientAvatar* heavy = Soldier(350, Vector3d(10, 10, 0), 1, ClientAvatar::kHeavyExosuit);
    ASSERT_NE(heavy, nullptr);
    heavy->SetFlag(ClientGameObject::Flag::kPlayerObject, true);
    heavy->RebuildKeyMapStack(false);
    EXPECT_EQ(heavy->GetActiveKeyMapSets(), (std::vector<int32_t>{3, 4, 2, 0}));
    heavy->RebuildKeyMapStack(true);
    EXPECT_EQ(heavy->GetActiveKeyMapSets(), (std::vector<int32_t>{1, 0}));
    heavy->RebuildKeyMapStack(false);
    ClientVehicle* vehicle = Vehicle("seatjeep", 351, Vector3d(50, 50, 0));
    ASSERT_NE(vehicle, nullptr);
    game->Mounting().MountVehicle(350, 351, 1);
    EXPECT_EQ(heavy->GetActiveKeyMapSets(), (std::vector<int32_t>{3, 4, 2, 0}))
        << "the player's entry animates; the sets change once he sits";
    Advance(1000);
    EXPECT_TRUE(heavy->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_EQ(heavy->GetActiveKeyMapSets(), (std::vector<int32_t>{6, 5, 2, 0}));

    const struct {
        int32_t grip;
        int32_t expected;
    } grips[] = {{0, 119}, {2, 158}, {1, 188}};
    for (const auto& row : grips) {
        EXPECT_EQ(AvatarSeat::GripAnimation(row.grip, 1, 1), row.expected) << row.grip;
    }
    EXPECT_EQ(heavy->Seat().GetGripAnimation(1, 1), 119) << "empty hands";
}

TEST_F(AvatarSeatingTest, TiltedVehiclesAreThoseLeaningMoreThanFortyFiveDegrees) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 360, Vector3d(50, 50, 0));
    ASSERT_NE(vehicle, nullptr);
    const struct {
        int32_t pitch, roll, yaw;
        bool tilted;
    } rows[] = {{0, 0, 5000, false}, {2000, 0, 0, false}, {2100, 0, 0, true}, {0, 8192, 0, true}};
    for (const auto& row : rows) {
        vehicle->GetGameObject()->SetOrientation(row.pitch, row.roll, row.yaw);
        EXPECT_EQ(ClientAvatar::IsTiltedOver(vehicle), row.tilted)
            << row.pitch << " " << row.roll << " " << row.yaw;
    }
    EXPECT_FALSE(ClientAvatar::IsTiltedOver(nullptr));
}

TEST_F(AvatarSeatingTest, SeatedTheViewAnglesPassAsTheSeatAimsAndTheMountCameraOrbits) {
    CameraManager camera;
    game->SetCameraManager(&camera);
    const struct {
        uint32_t seat;
        int32_t mode;
        std::array<int32_t, 3> view;  // what of the view (0, 300, 400) counts
    } rows[] = {
        {0, CameraManager::kFirstPerson, {0, 0, 0}},
        {1, CameraManager::kFirstPerson, {0, 300, 0}},
        {2, CameraManager::kFirstPerson, {0, 300, 400}},
        // The driver's orbit behind the vehicle takes no view angles.
        {2, CameraManager::kOrbitDriver, {0, 0, 0}},
    };
    uint16_t guid = 360;
    for (const auto& row : rows) {
        ClientVehicle* vehicle = Vehicle("aimjeep", guid++, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(guid++, Vector3d(53, 50, 0));
        ASSERT_TRUE(vehicle && soldier);
        game->Mounting().MountVehicle(soldier->GetGameObject()->GetGuid(),
                                      vehicle->GetGameObject()->GetGuid(), row.seat);
        ASSERT_EQ(soldier->GetGameObject()->GetParent(), vehicle->GetGameObject()) << row.seat;
        soldier->GetAvatar()->SetViewOrientation(0, 300, 400);
        (void)camera.SetMode(row.mode);
        Vector3d eye;
        std::array<int32_t, 3> seatAngles{};
        vehicle->GetChildEyePose(soldier, eye, seatAngles);
        Vector3d position;
        std::array<int32_t, 3> angles{};
        EXPECT_FALSE(soldier->Motion().GetWorldPose(position, angles));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(angles[i], seatAngles[i] + row.view[i]) << row.seat << " " << row.mode;
        }
        EXPECT_NEAR((position - eye).Length(), 0.0f, 1e-4f) << "the seat's eye";

        // A cargo dismount asked for: the mount camera circles the vehicle
        // at the seat's sector and radius, at eye height.
        soldier->GetStateBits().Set(ClientAvatar::kBitCargoDismountWanted);
        EXPECT_TRUE(soldier->Motion().GetWorldPose(position, angles));
        Vector3d expected = vehicle->GetGameObject()->GetPosition();
        const std::array<int32_t, 3>& o = vehicle->GetGameObject()->GetOrientation();
        CameraAngles turned{o[0], o[1], o[2]};
        CameraManager::GetOrbitPoint(
            expected, turned,
            std::clamp(static_cast<int32_t>(soldier->Seat().GetMountSector()), 0, 7),
            soldier->Seat().GetMountRadius());
        EXPECT_NEAR(position.x, expected.x, 1e-4f);
        EXPECT_NEAR(position.y, expected.y, 1e-4f);
        EXPECT_NEAR(position.z, expected.z + 1.6f, 1e-4f);
        EXPECT_EQ(angles[2], turned.yaw);
        soldier->GetStateBits().Clear(ClientAvatar::kBitCargoDismountWanted);
        soldier->GetGameObject()->RemoveFromParent();
    }
    game->SetCameraManager(nullptr);
}

TEST_F(AvatarSeatingTest, APendingMountSeatsThePlayerThroughTheSessionAtTheNextUpdate) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 370, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(371, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kPlayerObject, true);
    game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
    soldier->Seat().RequestMount(370, 1);
    EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr) << "nothing before the update";
    (void)soldier->Update(0.016f);
    EXPECT_FALSE(soldier->Seat().HasPendingMount());
    EXPECT_EQ(soldier->GetGameObject()->GetParent(), vehicle->GetGameObject());
    soldier->GetGameObject()->RemoveFromParent();
    game->SetPlayerObject(nullptr, 0, 0);
}

TEST_F(AvatarSeatingTest, AFadingSeatFadesTheSoldierOutAsHeEntersAndInAsHeLeaves) {
    ClientVehicle* vehicle = Vehicle("fadejeep", 390, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(391, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().MountVehicle(391, 390, 1);
    ASSERT_NE(soldier->Seat().GetSeatFade(), nullptr);
    // The frame's update steps the fade: 2 a second, never below 0.
    (void)soldier->Update(0.25f);
    EXPECT_FLOAT_EQ(soldier->GetAlphaScale2(), 0.5f);
    (void)soldier->Update(0.75f);
    EXPECT_FLOAT_EQ(soldier->GetAlphaScale2(), 0.0f);
    Advance(2000);
    EXPECT_EQ(soldier->Seat().GetSeatFade(), nullptr) << "a fade-out ends with the entry";

    vehicle->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().DismountVehicle(391, false);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    ASSERT_NE(soldier->Seat().GetSeatFade(), nullptr);
    (void)soldier->Update(0.25f);
    EXPECT_FLOAT_EQ(soldier->GetAlphaScale2(), 0.5f);
    (void)soldier->Update(0.5f);
    EXPECT_FLOAT_EQ(soldier->GetAlphaScale2(), 1.0f);
    EXPECT_EQ(soldier->Seat().GetSeatFade(), nullptr) << "a finished fade-in drops its record";
}

TEST_F(AvatarSeatingTest, ASoldierFadedOutBySeatThatDoesNotFadeInIsWholeAsHeLeaves) {
    ClientVehicle* vehicle = Vehicle("hidejeep", 392, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(393, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    soldier->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().MountVehicle(393, 392, 1);
    (void)soldier->Update(1.0f);
    ASSERT_FLOAT_EQ(soldier->GetAlphaScale2(), 0.0f);
    Advance(2000);
    vehicle->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().DismountVehicle(393, false);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    EXPECT_EQ(soldier->Seat().GetSeatFade(), nullptr);
    EXPECT_FLOAT_EQ(soldier->GetAlphaScale2(), 1.0f) << "never left invisible";
}

TEST_F(AvatarSeatingTest, AHoverVehicleThatSinksForItsRidersSeatsThemOnlyOnceItHasSunk) {
    struct Case {
        const char* type;
        bool rides;
    };
    const Case cases[] = {{"seatskimmer", true},
                          {"flatskimmer", false},
                          {"quickskimmer", false},
                          {"seatjeep", false}};
    uint16_t guid = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const uint16_t vehicleGuid = guid++;
        const uint16_t soldierGuid = guid++;
        ClientVehicle* vehicle = Vehicle(c.type, vehicleGuid, Vector3d(guid * 10.0f, 50, 0));
        ClientAvatar* soldier = Soldier(soldierGuid, Vector3d(guid * 10.0f + 3, 50, 0));
        ASSERT_TRUE(vehicle && soldier);
        game->Mounting().MountVehicle(soldierGuid, vehicleGuid, 1);
        ASSERT_EQ(soldier->GetGameObject()->GetParent(), vehicle->GetGameObject());
        EXPECT_EQ(soldier->GetStateBits().Test(ClientAvatar::kBitSeated), !c.rides);
        EXPECT_EQ(soldier->Seat().GetRiddenVehicle(), c.rides ? vehicle : nullptr);
        if (!c.rides) {
            continue;
        }
        auto* hover = dynamic_cast<ClientHoverVehicle*>(vehicle);
        ASSERT_NE(hover, nullptr);
        EXPECT_TRUE(hover->HasPendingMounts());
        EXPECT_FLOAT_EQ(soldier->Seat().GetMountRadius(), 7.0f) << "the seat's orbit of the camera";
        // While he rides he uses nothing else.
        EXPECT_FALSE(soldier->UseObject(vehicle->GetGameObject()));
        hover->UpdateLowering(0.25f);
        EXPECT_FALSE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated)) << "half sunk";
        hover->UpdateLowering(0.25f);
        EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        EXPECT_EQ(soldier->Seat().GetSeatNumber(), 2);
        EXPECT_EQ(soldier->Seat().GetRiddenVehicle(), nullptr);
    }
}

TEST_F(AvatarSeatingTest, AHoverVehicleAtRestLetsItsRiderOutAtItsZoneOnceItHasSunk) {
    ClientVehicle* vehicle = Vehicle("seatskimmer", 420, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(421, Vector3d(58, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    auto* hover = dynamic_cast<ClientHoverVehicle*>(vehicle);
    ASSERT_NE(hover, nullptr);
    auto* seat = ClientVehicleAvatarMountPoint::Of(vehicle->GetVehicle()->GetMountPoint(1));
    ASSERT_NE(seat, nullptr);
    // In view, the entry animates once the body has sunk; the body stays
    // down while the seat's animation (1 s) runs, then rises.
    vehicle->SetFlag(ClientGameObject::Flag::kDrawn, true);
    game->Mounting().MountVehicle(421, 420, 1);
    hover->UpdateLowering(1.0f);
    EXPECT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeatEntryAnimating));
    EXPECT_TRUE(seat->TestSeatFlag(ClientVehicleAvatarMountPoint::kMountAnimating));
    hover->UpdateLowering(1.0f);
    EXPECT_FLOAT_EQ(hover->GetLoweringOffset(), -1.0f);
    Advance(1000);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    EXPECT_FALSE(seat->TestSeatFlag(ClientVehicleAvatarMountPoint::kMountAnimating))
        << "the event cleared its own seat";
    (void)soldier->Update(1.0f);  // no longer busy with his entry
    hover->UpdateLowering(1.0f);
    ASSERT_FLOAT_EQ(hover->GetLoweringOffset(), 0.0f) << "risen again";

    // Moving at 3 m/s, a tenth of its top speed: it still sinks for him,
    // and his exit waits for that.
    hover->SetCurrentSpeed(3.0f);
    game->Mounting().DismountVehicle(421, false);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    EXPECT_EQ(soldier->Seat().GetRiddenVehicle(), vehicle);
    EXPECT_TRUE(hover->HasPendingMounts());
    EXPECT_NE(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
    EXPECT_NEAR(soldier->GetGameObject()->GetPosition().x, 53.0f, 1e-4f) << "at the seat's zone";
    hover->UpdateLowering(0.5f);
    EXPECT_FALSE(hover->HasPendingMounts());
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
    EXPECT_EQ(soldier->Seat().GetRiddenVehicle(), nullptr);
    EXPECT_FALSE(seat->IsSeatReady()) << "the vehicle's dismount animation runs";
    EXPECT_TRUE(seat->TestSeatFlag(ClientVehicleAvatarMountPoint::kDismountAnimating));
    Advance(1000);
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), -1) << "out";
    EXPECT_TRUE(seat->IsSeatReady());
    EXPECT_FALSE(seat->TestSeatFlag(ClientVehicleAvatarMountPoint::kDismountAnimating));
    (void)soldier->Update(1.0f);

    // Faster than that he leaves as from any vehicle, at once: he falls out.
    hover->UpdateLowering(1.0f);
    game->Mounting().MountVehicle(421, 420, 1);
    hover->UpdateLowering(1.0f);
    Advance(1000);
    (void)soldier->Update(1.0f);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    hover->SetCurrentSpeed(3.5f);
    game->Mounting().DismountVehicle(421, false);
    EXPECT_EQ(soldier->Seat().GetRiddenVehicle(), nullptr);
    EXPECT_FALSE(hover->HasPendingMounts());
    EXPECT_EQ(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatBailing);
    EXPECT_TRUE(soldier->Seat().IsRecentlyLeftVehicle(vehicle->GetGameObject()));
}

// A frame lets its pilot climb down only while it kneels; standing, he
// falls from it.
TEST_F(AvatarSeatingTest, LeavingAStandingFrameFallsAndAKneelingOneLetsHimDown) {
    const struct {
        bool kneeling;
        bool falls;
    } rows[] = {{true, false}, {false, true}};
    uint16_t guid = 380;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kneeling);
        ClientVehicle* frame = Vehicle("seatframe", guid, Vector3d(50, 50, 0));
        ClientAvatar* soldier = Soldier(guid + 1, Vector3d(53, 50, 0));
        ASSERT_TRUE(frame && soldier);
        auto* shared = dynamic_cast<FrameVehicle*>(frame->GetVehicle());
        ASSERT_NE(shared, nullptr);
        shared->SetFrameFlag(true);
        game->Mounting().MountVehicle(guid + 1, guid, 0);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        shared->SetFrameFlag(row.kneeling);
        Vector3d door;
        ASSERT_TRUE(shared->GetMountZonePosition(0, door, false));
        game->Mounting().DismountVehicle(guid + 1, false);
        EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
        EXPECT_EQ(soldier->Seat().IsRecentlyLeftVehicle(frame->GetGameObject()), row.falls);
        EXPECT_FLOAT_EQ(soldier->Seat().GetSeatExitPoint().z, door.z + (row.falls ? 1.5f : 0.0f));
        manager->DestroyGameObject(frame->GetGameObject(), true);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// Killed in his seat he keeps it until the server lets the body go; then
// he lies dead where he left it, with no dismount of his own.
// Another player's soldier who gets out stays where the exit put him: his
// motion starts again from there, not from the last report before he got in
// (which, 27 m off at rest, would snap him back at the next step).
TEST_F(AvatarSeatingTest, AnotherPlayersSoldierStaysWhereTheExitPutHim) {
    ClientVehicle* jeep = Vehicle("seatjeep", 392, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(393, Vector3d(80, 50, 0));
    ASSERT_TRUE(jeep && soldier);
    soldier->DropLocalBehavior();
    auto* behavior = dynamic_cast<NetworkPlayerBehavior*>(soldier->GetBehavior());
    ASSERT_NE(behavior, nullptr);
    clock.Advance(1000);
    behavior->Snapshot();
    ASSERT_FLOAT_EQ(behavior->GetPacketPosition().x, 80.0f);
    game->Mounting().MountVehicle(393, 392, 1);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    game->Mounting().DismountVehicle(393, false);
    ASSERT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    const Vector3d placed = soldier->GetGameObject()->GetPosition();
    ASSERT_LT(placed.x, 60.0f);
    EXPECT_FLOAT_EQ(behavior->GetPacketPosition().x, placed.x);
    (void)behavior->Update(0.016f);
    EXPECT_FLOAT_EQ(soldier->GetGameObject()->GetPosition().x, placed.x);
    EXPECT_FLOAT_EQ(soldier->GetGameObject()->GetPosition().y, placed.y);
}

TEST_F(AvatarSeatingTest, ASoldierKilledInHisSeatLiesDeadAsHeLeavesIt) {
    ClientVehicle* jeep = Vehicle("seatjeep", 390, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(391, Vector3d(53, 50, 0));
    ASSERT_TRUE(jeep && soldier);
    game->Mounting().MountVehicle(391, 390, 1);
    ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
    soldier->GetGameObject()->SetHealth(0.0f);
    EXPECT_NE(soldier->Body().GetFullBodyAnimation(), ClientAvatar::kSeatDismounting);
    game->Mounting().DismountVehicle(391, false);
    EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
    const int32_t dead = soldier->Body().GetFullBodyAnimation();
    EXPECT_NE(dead, ClientAvatar::kSeatDismounting);
    EXPECT_NE(dead, ClientAvatar::kSeatBailing);
    EXPECT_GE(dead, 0) << "a death animation plays";
    EXPECT_EQ(soldier->Body().GetQueuedAnimation(), dead);
}

// Out of a parked aircraft he steps down at the door; out of one in the air
// (status 7) the way out is the door raised by 1.5 (his body's toe then
// sets the height he is placed at), and for a second his contacts pass
// through the aircraft he left.
TEST_F(AvatarSeatingTest, LeavingAnAircraftInTheAirFallsFromHigherAndIgnoresItForASecond) {
    const struct {
        uint8_t status;
        bool falls;
    } rows[] = {{0, false}, {7, true}};
    uint16_t guid = 400;
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        ClientVehicle* jet = Vehicle("seatjet", guid, Vector3d(50, 50, 20));
        ClientAvatar* soldier = Soldier(guid + 1, Vector3d(53, 50, 20));
        ASSERT_TRUE(jet && soldier);
        game->Mounting().MountVehicle(guid + 1, guid, 0);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        auto* flight = dynamic_cast<FlightVehicle*>(jet->GetVehicle());
        ASSERT_NE(flight, nullptr);
        flight->SetFlightStatus(row.status);
        Vector3d door;
        ASSERT_TRUE(jet->GetVehicle()->GetMountZonePosition(0, door, false));
        game->Mounting().DismountVehicle(guid + 1, false);

        EXPECT_EQ(soldier->GetGameObject()->GetParent(), nullptr);
        const Vector3d& at = soldier->GetGameObject()->GetPosition();
        EXPECT_FLOAT_EQ(at.x, door.x);
        EXPECT_FLOAT_EQ(at.y, door.y);
        EXPECT_FLOAT_EQ(soldier->Seat().GetSeatExitPoint().x, door.x);
        EXPECT_FLOAT_EQ(soldier->Seat().GetSeatExitPoint().z, door.z + (row.falls ? 1.5f : 0.0f));
        const GameObject* left = jet->GetGameObject();
        EXPECT_EQ(soldier->Seat().IsRecentlyLeftVehicle(left), row.falls);
        EXPECT_FALSE(soldier->Seat().IsRecentlyLeftVehicle(soldier->GetGameObject()));
        Advance(999);
        EXPECT_EQ(soldier->Seat().IsRecentlyLeftVehicle(left), row.falls);
        Advance(1);
        EXPECT_FALSE(soldier->Seat().IsRecentlyLeftVehicle(left));
        manager->DestroyGameObject(jet->GetGameObject(), true);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// A soldier killed aboard an aircraft that is off the ground goes down with
// it when his seat lets him go: hidden, and kept hidden when the aircraft is
// shown again.  Alive, in a parked aircraft or in a ground vehicle he is not.
TEST_F(AvatarSeatingTest, ASoldierKilledAboardAnAircraftInTheAirStaysHiddenAsHisSeatLetsGo) {
    const struct {
        const char* type;
        uint8_t status;
        bool dead;
        bool hidden;
    } rows[] = {{"seatjet", 7, true, true},
                {"seatjet", 0, true, false},
                {"seatjet", 7, false, false},
                {"seatjeep", 0, true, false}};
    uint16_t guid = 470;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.status) +
                     (row.dead ? " dead" : " alive"));
        ClientVehicle* vehicle = Vehicle(row.type, guid, Vector3d(50, 50, 20));
        ClientAvatar* soldier = Soldier(guid + 1, Vector3d(53, 50, 20));
        ASSERT_TRUE(vehicle && soldier);
        game->Mounting().MountVehicle(guid + 1, guid, 0);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        if (auto* flight = dynamic_cast<FlightVehicle*>(vehicle->GetVehicle())) {
            flight->SetFlightStatus(row.status);
        }
        vehicle->SetShown(true);
        ASSERT_TRUE(soldier->TestFlag(ClientGameObject::Flag::kVisible));
        if (row.dead) {
            soldier->GetGameObject()->SetHealth(0.0f);
        }
        soldier->StartSeatExit(vehicle->GetVehicle(), 0, false);
        EXPECT_EQ(soldier->TestFlag(ClientGameObject::Flag::kHiddenInContainer), row.hidden);
        EXPECT_EQ(soldier->TestFlag(ClientGameObject::Flag::kVisible), !row.hidden);
        vehicle->SetShown(true);
        EXPECT_EQ(soldier->TestFlag(ClientGameObject::Flag::kVisible), !row.hidden);
        manager->DestroyGameObject(vehicle->GetGameObject(), true);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// A pilot getting out of a parked aircraft tells the server where it stands
// before he asks to leave; in the air (status 7) he is refused and nothing
// goes out.
TEST_F(AvatarSeatingTest, LeavingAParkedAircraftReportsItsStateFirstAndInTheAirIsRefused) {
    const struct {
        uint8_t status;
        std::vector<std::string> sent;
        std::vector<std::string> notices;
    } rows[] = {{0, {"VehicleStateMessage", "DismountVehicleMsg"}, {}},
                {7, {}, {"@FlyingCannotDismount|2000"}}};
    avatartest::UpstreamCapture upstream{host};
    Advance(1000);
    uint16_t guid = 420;
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        ClientVehicle* jet = Vehicle("seatjet", guid, Vector3d(50, 50, 20));
        ClientAvatar* soldier = Soldier(guid + 1, Vector3d(53, 50, 20));
        ASSERT_TRUE(jet && soldier);
        game->Mounting().MountVehicle(guid + 1, guid, 0);
        ASSERT_TRUE(soldier->GetStateBits().Test(ClientAvatar::kBitSeated));
        soldier->GetFlags().Set(ClientObjectFlags::kPlayerObject);
        game->SetPlayerObject(soldier->GetGameObject(), 0, 0);
        auto* flight = dynamic_cast<FlightVehicle*>(jet->GetVehicle());
        ASSERT_NE(flight, nullptr);
        flight->SetFlightStatus(row.status);
        host.centerMessages.clear();
        const size_t before = upstream.All().size();
        game->SetHost(&upstream.host);
        game->SetStateBit(SessionFace::kBitOffline, false);
        EXPECT_EQ(soldier->RequestDismount(), row.sent.size() == 2);
        std::vector<std::string> names;
        for (size_t n = before; n < upstream.All().size(); ++n) {
            const std::string& line = upstream.All()[n];
            const std::string name = line.substr(0, line.find('('));
            if (name != "KeepAliveMessage") {
                names.push_back(name);
            }
        }
        EXPECT_EQ(names, row.sent) << ::testing::PrintToString(upstream.All());
        game->SetStateBit(SessionFace::kBitOffline, true);
        game->SetHost(&host);
        EXPECT_EQ(host.centerMessages, row.notices);
        game->SetPlayerObject(nullptr, 0, 0);
        manager->DestroyGameObject(jet->GetGameObject(), true);
        manager->DestroyGameObject(soldier->GetGameObject(), true);
        NextFrame();
        guid += 10;
    }
}

// A turret that turns its gunner with it poses him in his seat's turn
// clip ("gunner_turn", 1 s): a full turn of the clip is a full turn of the
// turret, played backwards as it turns left.
TEST_F(AvatarSeatingTest, ATurretThatTurnsItsGunnerPosesHimInHisSeatsTurnClip) {
    ClientVehicle* vehicle = Vehicle("swiveljeep", 400, Vector3d(50, 50, 0));
    ClientAvatar* soldier = Soldier(401, Vector3d(53, 50, 0));
    ASSERT_TRUE(vehicle && soldier);
    // The gun on the turret (child slot 3, after the three seats).
    GameObject* gun = Make("swivel_gun", 402);
    ASSERT_NE(gun, nullptr);
    vehicle->GetVehicle()->AddChild(gun, 3);
    ASSERT_EQ(gun->GetParent(), vehicle->GetGameObject());
    auto* gunner = static_cast<Avatar*>(soldier->GetGameObject());
    game->SetPlayerObject(gunner, 0, 0);
    game->Mounting().MountVehicle(401, 400, 1);
    ASSERT_EQ(gunner->GetParent(), vehicle->GetGameObject());
    // His entry (the 1 s mount clip) is over: he is no longer busy.
    Advance(1000);
    (void)soldier->Update(1.0f);
    ASSERT_FALSE(gunner->TestFlag(GameObject::kFlagBusy));
    engine3d::AnimationSystem* seat = System(soldier->Seat().GetMountAnimation());
    ASSERT_NE(seat, nullptr);
    ASSERT_EQ(seat->GetPosedTime(1), -1.0f);
    const struct {
        const char* aim;
        int32_t yaw;
        float dt;
        float posed;
    } rows[] = {
        {"straight ahead", 0, 0.1f, 1.0f},
        {"a quarter left", 4096, 1.0f, 0.75f},
        {"a quarter right", 16384 - 4096, 1.0f, 0.25f},
        // From a quarter right toward an eighth: 409 units in 0.05 s.
        {"on its way back", 16384 - 2048, 0.05f, 1.0f - (16384.0f - 4096 + 409) / 16384.0f},
    };
    for (const auto& row : rows) {
        gunner->SetViewOrientation(0, 0, row.yaw);
        vehicle->UpdateTurrets(row.dt);
        EXPECT_NEAR(seat->GetPosedTime(1), row.posed, 1e-3f) << row.aim;
    }
    // The body's own animations are not the seat's: nothing posed there.
    engine3d::AnimationSystem* body = System(soldier->Body().GetBodyAnimation());
    if (body != nullptr) {
        EXPECT_EQ(body->GetPosedTime(1), -1.0f);
    }
}

// A soldier enters a seat from the nearest mount zone that reaches it: the
// jeep's front zone (3 m ahead) serves the driver and the gunner, its rear
// hatch (3 m behind) the passenger; a seat no zone reaches has none.
TEST_F(AvatarSeatingTest, ASoldierEntersFromTheNearestZoneOfHisSeat) {
    ClientVehicle* vehicle = Vehicle("seatjeep", 410, Vector3d(50, 50, 0));
    ASSERT_NE(vehicle, nullptr);
    const struct {
        int32_t seat;
        Vector3d from;
        bool found;
        float x;
    } rows[] = {
        {0, Vector3d(40, 50, 0), true, 53.0f},
        {1, Vector3d(40, 50, 0), true, 53.0f},
        {2, Vector3d(60, 50, 0), true, 47.0f},
        {7, Vector3d(60, 50, 0), false, 0.0f},
    };
    for (const auto& row : rows) {
        Vector3d at(-1, -1, -1);
        EXPECT_EQ(vehicle->FindSeatZonePosition(row.from, row.seat, at), row.found) << row.seat;
        if (row.found) {
            EXPECT_NEAR(at.x, row.x, 1e-3f) << row.seat;
            EXPECT_NEAR(at.y, 50.0f, 1e-3f) << row.seat;
        }
    }
    // The soldier's entry is seen from there.
    ClientAvatar* soldier = Soldier(411, Vector3d(53, 52, 0));
    ASSERT_NE(soldier, nullptr);
    game->Mounting().MountVehicle(411, 410, 2);
    EXPECT_NEAR(soldier->Seat().GetSeatEntryPoint().x, 47.0f, 1e-3f);
    EXPECT_NEAR(soldier->Seat().GetSeatEntryPoint().y, 50.0f, 1e-3f);
}

}  // namespace
