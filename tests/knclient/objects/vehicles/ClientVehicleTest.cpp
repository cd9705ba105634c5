// The client vehicle's object, notifications and frame: what the manager
// makes for a vehicle, the kind code, the impact thresholds, the cloaked
// turret, the notification table, the eye pose and free motion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ClientVehicleTestSupport.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/vehicles/behavior/NetworkVehicleBehavior.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {

using vehicletest::ClientVehicleFixture;

class ClientVehicleTest : public ClientVehicleFixture {};

// A type whose record forbids its occupants to toggle an external view.
class ClientVehicleExternalViewTest : public ClientVehicleFixture {
protected:
    ClientVehicleExternalViewTest() : ClientVehicleFixture(Records()) {}
    // Static because the constructor calls it to build the argument for the base class, at a time
    // when no member of this object exists yet.
    static std::vector<gametest::ObjectRecord> Records() {
        std::vector<gametest::ObjectRecord> records = vehicletest::VehicleRecords();
        records.push_back(
            {"closed_buggy", {{"type", "vehicle"}, {"allows_toggling_of_third_person", "false"}}});
        return records;
    }
};

// Looks at the vehicle as creation leaves it, before any frame or notification has run: its kind,
// its starting flags, the behaviour that moves it and the effect names it has picked up. A change
// to the setup order shows here first.
TEST_F(ClientVehicleTest, AVehicleTheServerAnnouncesGetsItsClientVehicle) {
    ClientVehicle* buggy = MakeVehicle("buggy", 40);
    ASSERT_NE(buggy, nullptr);
    EXPECT_EQ(buggy->GetKind(), ClientVehicle::kUnknownKind) << "\"buggy\" is no known type";
    EXPECT_FALSE(buggy->HasEngineSound()) << "the type names no engine sound";
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(12));
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(30));
    EXPECT_TRUE(buggy->GetStateBits().Test(13));
    EXPECT_EQ(buggy->GetDestroyedProperties(), nullptr) << "no \"buggy_destroyed\" type";
    // Moved by the server until this client takes it over.
    EXPECT_NE(dynamic_cast<NetworkVehicleBehavior*>(buggy->GetBehavior()), nullptr);
    EXPECT_EQ(buggy->GetDropLanding().GetBailoutIdleEffect(),
              InternName("bailout_vehicle_idle_effect"));
    EXPECT_EQ(buggy->GetDropLanding().GetBailoutLandingEffect(),
              InternName("bailout_vehicle_landing_effect"));
}

TEST_F(ClientVehicleTest, OnlyATypeThatNamesAnEngineSoundGetsTheEngineSound) {
    // The sound service must be in place before the vehicles are made. Otherwise the tank could
    // have no engine sound for want of a service, and the comparison with the buggy would say
    // nothing about their types.
    manager->GetServices().sound = &SoundSystem::GetInstance();
    ClientVehicle* tank = MakeVehicle("tank", 59);
    ClientVehicle* buggy = MakeVehicle("buggy", 60);
    ASSERT_TRUE(tank && buggy);
    EXPECT_TRUE(tank->HasEngineSound());
    EXPECT_FALSE(buggy->HasEngineSound());
    manager->GetServices().sound = nullptr;
}

TEST_F(ClientVehicleTest, KindCodesComeFromTheTypeNameWhateverItsCase) {
    // The name is matched without regard to case, and several names may share one code, as the two
    // with 23 do. 53 is the answer for any name that is not known, the empty one included.
    const struct {
        const char* name;
        int32_t kind;
    } rows[] = {{"AMS", 0},
                {"ams", 0},
                {"Manned_Turret", 9},
                {"implant_terminal_mech", 23},
                {"implant_swap_terminal", 23},
                {"spitfire_cloaked", 38},
                {"tank_traps", 39},
                {"peregrine_gunner", 52},
                {"buggy", 53},
                {"", 53}};
    for (const auto& row : rows) {
        EXPECT_EQ(ClientVehicle::KindOf(InternName(row.name)), row.kind) << row.name;
    }
    // The null name is a value of its own and not an entry of the table, and it must be looked up
    // without harm, giving the same unknown code.
    EXPECT_EQ(ClientVehicle::KindOf(StringRef::NullName()), 53);
}

TEST_F(ClientVehicleTest, FallHeightsBecomeImpactThresholdsAndAMissingHeightNeverTriggers) {
    // The expected number equals the mass times the speed after the fall, times 60. For 5 m the
    // speed is sqrt(2 * 9.81 * 5) = 9.9045, and 9.9045 * 1000 * 60 is about 594272.7.
    EXPECT_NEAR(ClientVehicle::CollisionHeightThreshold(5.0f, 1000.0f), 594272.7f, 0.5f);
    EXPECT_EQ(ClientVehicle::CollisionHeightThreshold(0.0f, 1000.0f), 0.0f);
    // The root of a negative height would be NaN. Infinity is used instead, since no finite impact
    // can reach it and it compares and sorts like any other number.
    const float missing = ClientVehicle::CollisionHeightThreshold(-1.0f, 1000.0f);
    EXPECT_FALSE(std::isnan(missing));
    EXPECT_EQ(missing, std::numeric_limits<float>::infinity());

    // The record's own table: entry 1 is 5 m, entry 2 is absent (-1).
    ClientVehicle* buggy = MakeVehicle("buggy", 41);
    ASSERT_NE(buggy, nullptr);
    // The index counts from 0 while the record's entries count from 1, so index 0 is the entry of
    // 5 m and index 1 the absent one.
    EXPECT_NEAR(buggy->GetCollisionHeightSpeed(0), 594272.7f, 0.5f);
    EXPECT_EQ(buggy->GetCollisionHeightSpeed(1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(buggy->GetCollisionHeightDamage(1), -1.0f) << "kept: it counts as no damage";
    // The index is checked: one beyond the table throws instead of reading past its end.
    EXPECT_THROW((void)buggy->GetCollisionHeightSpeed(5), std::out_of_range);
}

TEST_F(ClientVehicleTest, TurretsAndTankTrapsAreImmobileAndOthersAreNot) {
    ClientVehicle* traps = MakeVehicle("tank_traps", 42);
    ClientVehicle* turret = MakeVehicle("spitfire_cloaked", 43);
    ClientVehicle* buggy = MakeVehicle("buggy", 44);
    ASSERT_TRUE(traps && turret && buggy);
    // Read straight after creation, so the type alone decides and no frame is needed to settle it.
    EXPECT_TRUE(traps->GetStateBits().Test(ClientVehicle::kImmobile));
    EXPECT_TRUE(turret->GetStateBits().Test(ClientVehicle::kImmobile));
    EXPECT_FALSE(buggy->GetStateBits().Test(ClientVehicle::kImmobile));
}

// Creation and cloaking are two steps. The handler exists from the start but is disabled, and the
// first animation event enables it, marks the shared object as cloaked and queues the sound. Code
// that finds a handler must not take the turret for cloaked.
TEST_F(ClientVehicleTest, TheCloakedTurretGetsItsHandlerAtOnceButCloaksOnItsFirstAnimationEvent) {
    ClientVehicle* turret = MakeVehicle("spitfire_cloaked", 45, Vector3d(3, 4, 5));
    ClientVehicle* buggy = MakeVehicle("buggy", 46);
    ASSERT_TRUE(turret && buggy);
    EXPECT_EQ(buggy->GetCloakHandler(), nullptr) << "a buggy cannot cloak";
    CloakHandler* handler = turret->GetCloakHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->IsEnabled());
    EXPECT_FALSE(turret->GetGameObject()->IsCloaked());
    // Empties the queue so that sounds from making the vehicles do not count towards the one
    // expected below.
    queue.Reset();

    turret->OnAnimationEvent(0);
    EXPECT_TRUE(handler->IsEnabled());
    EXPECT_TRUE(turret->GetGameObject()->IsCloaked());
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(queue.GetSound(0).name, InternName("turret_cloak.wav"));

    // Cloaked already: a second event queues nothing more.
    turret->OnAnimationEvent(0);
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

// A cloaking gun that is not being built cloaks on its first frame; one
// being built waits for its animation event.  The vehicle's cloak opacity
// is its handler's in 0..255, and 0 without a handler.
TEST_F(ClientVehicleTest, ACloakingGunNotBeingBuiltCloaksOnItsFirstFrame) {
    ClientVehicle* ready = MakeVehicle("spitfire_cloaked", 47);
    ClientVehicle* building = MakeVehicle("spitfire_cloaked", 48);
    ClientVehicle* buggy = MakeVehicle("buggy", 49);
    ASSERT_TRUE(ready && building && buggy);
    ASSERT_TRUE(ready->GetCloakHandler() && building->GetCloakHandler());
    // 255 is fully visible. The buggy's 0 means that it has no handler, not that it is invisible,
    // so the value must be read together with the handler.
    EXPECT_EQ(ready->GetCloakOpacity(), 255u);
    EXPECT_EQ(buggy->GetCloakOpacity(), 0u);
    // This flag marks the second turret as being built. It has to be set before the first frame,
    // because that frame is where a turret without it cloaks by itself.
    building->GetGameObject()->SetConstructed(true);
    (void)ready->Update(0.0f);
    (void)building->Update(0.0f);
    EXPECT_TRUE(ready->GetCloakHandler()->IsEnabled());
    EXPECT_TRUE(ready->GetGameObject()->IsCloaked());
    EXPECT_FALSE(building->GetCloakHandler()->IsEnabled());
    EXPECT_FALSE(building->GetGameObject()->IsCloaked());
}

TEST_F(ClientVehicleTest, ACloakedTurretSoundsItsCloakAgainOnceItsUseHoldRunsOut) {
    ClientVehicle* turret = MakeVehicle("spitfire_cloaked", 56);
    ASSERT_NE(turret, nullptr);
    CloakHandler* handler = turret->GetCloakHandler();
    ASSERT_NE(handler, nullptr);
    // Cloaks the turret and runs one frame so that the handler reports it as cloaked. The queue is
    // emptied afterwards, which leaves only the repeated sound to be counted.
    turret->OnAnimationEvent(0);
    (void)turret->Update(0.1f);
    ASSERT_TRUE(handler->IsCloaked());
    queue.Reset();

    // Firing holds the use penalty; when the hold and its tail have passed,
    // the turret tells it is cloaking again, once.
    handler->StartUseHold(0.5f, false);
    (void)turret->Update(0.1f);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "still held";
    // 600 ms outlasts the hold of 0.5 s. How many frames the tail takes is left open, up to ten,
    // and the loop stops at the first sound, so the count of 1 is exact.
    Advance(600);
    for (int i = 0; i < 10 && queue.GetSoundCount() == 0; ++i) {
        (void)turret->Update(0.1f);
    }
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(queue.GetSound(0).name, InternName("turret_cloak.wav"));
    // Five more frames catch a sound that would repeat on each frame once the hold is over.
    for (int i = 0; i < 5; ++i) {
        (void)turret->Update(0.1f);
    }
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

TEST_F(ClientVehicleTest, ACloakedTurretsGunFiringHoldsTheCloakThenItSoundsOnce) {
    ClientVehicle* turret = MakeVehicle("spitfire_cloaked", 57);
    ASSERT_NE(turret, nullptr);
    turret->OnAnimationEvent(0);
    (void)turret->Update(0.1f);
    ASSERT_TRUE(turret->GetCloakHandler()->IsCloaked());
    // Its gun comes into a slot; the handler listens for its shots.
    GameObject* gun = Make("cannon", 58);
    ASSERT_NE(gun, nullptr);
    // The message is delivered by hand, without making the gun a child of the turret. The
    // notification alone has to make the handler listen to the gun.
    GameObjectChildAddedMessage added(turret->GetGameObject(), gun, 0u);
    turret->GetGameObject()->Deliver(added);
    queue.Reset();
    // The shot is announced by the gun and not by the turret, so it reaches the handler only
    // through the listening set up above.
    Weapon::FireMessage shot(gun, 1.0f);
    gun->Deliver(shot);
    (void)turret->Update(0.1f);
    EXPECT_EQ(queue.GetSoundCount(), 0u) << "held while the shot's hold runs";
    // The clock is not advanced here: the frames alone run out the hold. The limit of 100 frames
    // at 0.1 s, 10 s in all, keeps a hold that never ends from hanging the test.
    for (int i = 0; i < 100 && queue.GetSoundCount() == 0; ++i) {
        (void)turret->Update(0.1f);
    }
    ASSERT_EQ(queue.GetSoundCount(), 1u);
    EXPECT_EQ(queue.GetSound(0).name, InternName("turret_cloak.wav"));
    for (int i = 0; i < 5; ++i) {
        (void)turret->Update(0.1f);
    }
    EXPECT_EQ(queue.GetSoundCount(), 1u);
}

// --- notifications -----------------------------------------------------------------

TEST_F(ClientVehicleTest, ACloakChangeOfAnInactiveVehicleChangesNothing) {
    ClientVehicle* turret = MakeVehicle("spitfire_cloaked", 47);
    ASSERT_NE(turret, nullptr);
    GameObject& shared = *turret->GetGameObject();
    // The vehicle is made inactive before its cloak flag changes, so nothing can have reacted to
    // the change before the message is delivered.
    shared.SetActive(false);
    shared.SetCloakFlag();
    // The object really is cloaked, so if the emitter stays off, the inactive state is the reason
    // and not a missing cloak.
    ASSERT_TRUE(shared.IsCloaked());
    GameObjectMessage cloak(GameObject_CloakChanged, &shared);
    turret->Notify(&cloak);
    EXPECT_FALSE(turret->GetStateBits().Test(ClientVehicle::kCloakEmitter));

    shared.SetActive(true);
    turret->Notify(&cloak);
    EXPECT_TRUE(turret->GetStateBits().Test(ClientVehicle::kCloakEmitter))
        << "an active turret plays its cloak sound";
}

// The answer depends on two things: the camera, and whether the record of the player's seat has
// the vehicle drawn around its occupant. It is worked out when the camera mode message arrives, so
// each change of seat or view below is followed by a Notify.
TEST_F(ClientVehicleTest, TheCameraModeDecidesWhetherThePlayerLooksOutFromInside) {
    ClientVehicle* buggy = MakeVehicle("buggy", 48);
    Avatar* player = MakeSoldier(20);
    ASSERT_TRUE(buggy && player);
    game->SetPlayerObject(player, 0, 0);
    ASSERT_TRUE(Seat(player, buggy, 1));
    bool third = false;
    // The query is static and shared by all vehicles, and this one refers to a local variable. It
    // must be cleared at the end of the test, or later notifications would call into a variable
    // that is gone.
    ClientVehicle::SetThirdPersonQuery([&third] { return third; });
    GameObjectMessage mode(Game_CameraModeChanged, nullptr);

    buggy->Notify(&mode);
    // The gunner seat's record asks to draw the vehicle around its occupant
    // in first person (the record default), so the vehicle still shows.
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kLooksOutFromInside));

    // The player leaves his seat before he takes the driver's, so that the vehicle finds him in
    // one seat only.
    ASSERT_TRUE(player->SetParent(nullptr, 0));
    ASSERT_TRUE(Seat(player, buggy, 0));
    buggy->Notify(&mode);
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kLooksOutFromInside))
        << "the driver's seat hides the vehicle from inside";
    third = true;
    buggy->Notify(&mode);
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kLooksOutFromInside))
        << "third person: the vehicle is drawn";
    ClientVehicle::SetThirdPersonQuery(nullptr);
}

// Without a stand-in, the session's camera answers: the driver looks out from
// inside in first person, and the vehicle is drawn around him from behind or
// from a free camera.
TEST_F(ClientVehicleTest, TheSessionsCameraDecidesWhetherTheDriverLooksOutFromInside) {
    ClientVehicle* buggy = MakeVehicle("buggy", 49);
    Avatar* player = MakeSoldier(21);
    ASSERT_TRUE(buggy && player);
    game->SetPlayerObject(player, 0, 0);
    ASSERT_TRUE(Seat(player, buggy, 0));
    CameraManager camera;
    // A local camera, so the session must let go of it before the test ends.
    game->SetCameraManager(&camera);
    GameObjectMessage mode(Game_CameraModeChanged, nullptr);
    // First person comes both first and last: the flag has to be raised again after it was
    // dropped, not only lowered.
    const struct {
        int32_t mode;
        bool inside;
    } rows[] = {{CameraManager::kFirstPerson, true},
                {CameraManager::kOrbit, false},
                {CameraManager::kFree, false},
                {CameraManager::kFirstPerson, true}};
    for (const auto& row : rows) {
        (void)camera.SetMode(row.mode);
        // The test passes the message on itself, since it is the notification that makes the
        // vehicle look at the camera again.
        buggy->Notify(&mode);
        EXPECT_EQ(buggy->GetVehicleFlags().Test(ClientVehicle::kLooksOutFromInside), row.inside)
            << "camera mode " << row.mode;
    }
    game->SetCameraManager(nullptr);
}

TEST_F(ClientVehicleTest, AnOwnerChangeMovesTheDecalSubscriptionToTheNewOwner) {
    ClientVehicle* buggy = MakeVehicle("buggy", 49);
    Avatar* first = MakeSoldier(21);
    Avatar* second = MakeSoldier(22);
    ASSERT_TRUE(buggy && first && second);
    // Tells whether the vehicle listens to this owner for the one attribute code in question.
    // Object and code must both match, since the vehicle holds other subscriptions too.
    auto watches = [&](const GameObject* owner) {
        for (const GameObjectSubscription& s : buggy->GetSubscriptions()) {
            if (s.object == owner && s.code == Avatar_Attribute42Changed) {
                return true;
            }
        }
        return false;
    };
    // A vehicle that had no owner brings a null previous owner, and the handler must cope with
    // having nothing to unsubscribe from.
    GameObjectOwnerChangedMessage fresh(buggy->GetGameObject(), nullptr, first);
    buggy->Notify(&fresh);
    EXPECT_TRUE(watches(first)) << "no previous owner: only the new one is watched";
    // Now the old subscription has to go as the new one comes. If it stayed, changes of the former
    // owner would still reach the vehicle.
    GameObjectOwnerChangedMessage moved(buggy->GetGameObject(), first, second);
    buggy->Notify(&moved);
    EXPECT_FALSE(watches(first));
    EXPECT_TRUE(watches(second));
}

TEST_F(ClientVehicleTest, CodesPastTheTableFallThroughAndPermissionCodesAskForARefresh) {
    ClientVehicle* buggy = MakeVehicle("buggy", 50);
    ASSERT_NE(buggy, nullptr);
    buggy->GetStateBits().Clear(ClientVehicle::kRefreshPending);
    // Both words of both flag sets are kept, so a late code that touched any bit in them would be
    // noticed, not just the refresh bit.
    const uint32_t flags0 = buggy->GetVehicleFlags().Word(0);
    const uint32_t flags1 = buggy->GetVehicleFlags().Word(1);
    const uint32_t bits0 = buggy->GetStateBits().Word(0);
    const uint32_t bits1 = buggy->GetStateBits().Word(1);
    for (uint32_t code : {232u, 240u, 1000u}) {
        GameObjectMessage late(code, buggy->GetGameObject());
        buggy->Notify(&late);
    }
    EXPECT_EQ(buggy->GetVehicleFlags().Word(0), flags0);
    EXPECT_EQ(buggy->GetVehicleFlags().Word(1), flags1);
    EXPECT_EQ(buggy->GetStateBits().Word(0), bits0);
    EXPECT_EQ(buggy->GetStateBits().Word(1), bits1);
    // These codes do nothing but ask for a refresh as far as is checked here. The bit stays up
    // once set, so it is cleared before each code, or the first would answer for the rest.
    for (uint32_t code : {183u, 184u, 185u, 186u, 187u, 230u}) {
        buggy->GetStateBits().Clear(ClientVehicle::kRefreshPending);
        GameObjectMessage permission(code, buggy->GetGameObject());
        buggy->Notify(&permission);
        EXPECT_TRUE(buggy->GetStateBits().Test(ClientVehicle::kRefreshPending)) << code;
    }
}

// --- the eye pose and free motion ------------------------------------------------------

TEST_F(ClientVehicleTest, TheEyePoseIsWorkedOutOncePerFrame) {
    ClientVehicle* buggy = MakeVehicle("buggy", 51, Vector3d(10, 20, 30));
    ASSERT_NE(buggy, nullptr);
    Vector3d first;
    std::array<int32_t, 3> firstAngles{};
    // The first call of a frame works out the pose and keeps it, and a null occupant is allowed.
    // Moving the vehicle afterwards does not renew it. Update does, so a caller that needs the new
    // place must ask after the next frame.
    buggy->GetOccupantEyePose(nullptr, first, firstAngles);
    buggy->GetGameObject()->SetPosition(Vector3d(50, 50, 50));
    Vector3d second;
    std::array<int32_t, 3> secondAngles{};
    buggy->GetOccupantEyePose(buggy, second, secondAngles);
    EXPECT_EQ(second, first) << "the same frame: the cached pose, whoever asks";
    EXPECT_EQ(secondAngles, firstAngles);

    (void)buggy->Update(0.016f);
    buggy->GetOccupantEyePose(nullptr, second, secondAngles);
    EXPECT_EQ(second, Vector3d(50, 50, 50)) << "the next frame sees the move";
}

TEST_F(ClientVehicleTest, AGunnerOfARootHeightSeatSeesFromFiveAboveTheRoot) {
    ClientVehicle* buggy = MakeVehicle("buggy", 52, Vector3d(10, 20, 30));
    Avatar* gunner = MakeSoldier(23);
    ASSERT_TRUE(buggy && gunner);
    // A heading of 4096 is a quarter turn. With 0, a pose that ignored the vehicle's heading could
    // not be told from a correct one.
    buggy->GetGameObject()->SetOrientation(0, 0, 4096);
    ASSERT_TRUE(Seat(gunner, buggy, 1));
    Vector3d eye;
    std::array<int32_t, 3> angles{};
    buggy->GetOccupantEyePose(Client(gunner), eye, angles);
    // Bone 0 of mesh 0, or the vehicle itself without a mesh.
    Vector3d root = buggy->GetGameObject()->GetPosition();
    int32_t rootAngles[3] = {0, 0, 4096};
    if (engine3d::Engine3d* e = &Engine(); !buggy->GetMeshSequence(0).IsNull()) {
        ASSERT_TRUE(e->GetBonePos(buggy->GetMeshSequence(0), 0, root));
        ASSERT_TRUE(e->GetBoneRot(buggy->GetMeshSequence(0), 0, rootAngles));
    }
    // Only the height is raised, by 5. Pitch and roll are flat, so the gunner's view does not tilt
    // with the vehicle.
    EXPECT_FLOAT_EQ(eye.z, root.z + 5.0f);
    EXPECT_EQ(angles[0], 0);
    EXPECT_EQ(angles[1], 0);
    EXPECT_EQ(angles[2], rootAngles[2]) << "level, along the base heading";
}

TEST_F(ClientVehicleTest, AVehicleInAContainerOfAnotherKindSeesFromItsOwnPose) {
    ClientVehicle* buggy = MakeVehicle("buggy", 53, Vector3d(1, 2, 3));
    // The holder stands far off at (100, 100, 100), so an eye taken from the container by mistake
    // would be plain to see.
    Avatar* holder = MakeSoldier(24, Vector3d(100, 100, 100));
    ASSERT_TRUE(buggy && holder);
    if (!buggy->GetGameObject()->SetParent(holder, 0)) {
        GTEST_SKIP() << "a soldier does not take a vehicle as its child";
    }
    // Starting values that no correct answer gives, so an eye position left unwritten fails the
    // comparison.
    Vector3d eye(-7, -7, -7);
    std::array<int32_t, 3> angles{9, 9, 9};
    buggy->GetOccupantEyePose(nullptr, eye, angles);
    EXPECT_EQ(eye, buggy->GetGameObject()->GetPosition());
    // Takes the vehicle out of the soldier again, so that the fixture clears up two separate
    // objects.
    EXPECT_TRUE(buggy->GetGameObject()->SetParent(nullptr, 0));
}

TEST_F(ClientVehicleTest, AVehicleSeenFromInsideCountsAsDrawnWithoutBeingDrawn) {
    ClientVehicle* buggy = MakeVehicle("buggy", 57);
    ASSERT_NE(buggy, nullptr);
    buggy->GetVehicleFlags().Set(ClientVehicle::kLooksOutFromInside);
    // The two flags are set to the opposite of what a normal draw leaves. Afterwards the drawn
    // flag tells whether the vehicle was counted, and the alpha flag, which drawing clears,
    // whether it was really drawn.
    buggy->SetFlag(ClientObjectFlags::kDrawn, false);
    buggy->SetFlag(ClientObjectFlags::kAlphaDirty, true);
    buggy->SyncMeshToGameObject(ClientRenderContext());
    EXPECT_TRUE(buggy->TestFlag(ClientObjectFlags::kDrawn));
    EXPECT_TRUE(buggy->TestFlag(ClientObjectFlags::kAlphaDirty)) << "nothing was drawn";

    buggy->GetVehicleFlags().Clear(ClientVehicle::kLooksOutFromInside);
    // With the flag gone the same call takes the usual path and uses up the pending alpha change.
    buggy->SyncMeshToGameObject(ClientRenderContext());
    EXPECT_FALSE(buggy->TestFlag(ClientObjectFlags::kAlphaDirty)) << "drawn as usual";
}

TEST_F(ClientVehicleTest, TheSessionFindsTheRecordOfTheSeatAnOccupantSitsIn) {
    ClientVehicle* buggy = MakeVehicle("buggy", 58);
    Avatar* gunner = MakeSoldier(26);
    Avatar* walker = MakeSoldier(27);
    ASSERT_TRUE(buggy && gunner && walker);
    ASSERT_TRUE(Seat(gunner, buggy, 1));
    auto* vehicle = dynamic_cast<Vehicle*>(buggy->GetGameObject());
    ASSERT_NE(vehicle, nullptr);
    // The shared vehicle knows the seat only as a general mount point, and Of gives the client's
    // kind. It can answer null, hence the check before its record is used.
    auto* seat = ClientVehicleAvatarMountPoint::Of(vehicle->GetMountPointOfChild(gunner));
    ASSERT_NE(seat, nullptr);
    // Compares addresses: the session gets the seat's own record and not a copy, so the pointer is
    // good only as long as the seat exists.
    EXPECT_EQ(buggy->GetMountPointOf(*gunner), &seat->GetSessionRecord());
    EXPECT_EQ(buggy->GetMountPointOf(*walker), nullptr);
}

TEST_F(ClientVehicleTest, FreeMotionBelowATenthOfAMetreASecondStopsDead) {
    ClientVehicle* buggy = MakeVehicle("buggy", 54, Vector3d(0, 0, 10));
    ASSERT_NE(buggy, nullptr);
    // Clears whatever motion the vehicle was made with, so that the small velocity set next is all
    // it has.
    buggy->GetMotion().Stop();
    buggy->SetVelocityVector(Vector3d(0.05f, 0, 0));
    // 0.05 m/s is under the limit of 0.1. The step is only 0.001 s long, so gravity could add no
    // more than about 0.01 m/s and the vehicle stays below it. The velocity becomes exactly zero
    // and the height stays at 10.
    buggy->UpdateMotion(0.001f);
    Vector3d velocity;
    buggy->GetVelocityVector(velocity);
    EXPECT_EQ(velocity, Vector3d());
    EXPECT_EQ(buggy->GetGameObject()->GetPosition(), Vector3d(0, 0, 10));

    // Faster, it moves by its velocity (gravity pulls it down too).
    buggy->GetMotion().MoveInDirection(Vector3d(1, 0, 0), 5.0f);
    buggy->SetVelocityVector(Vector3d(5, 0, 0));
    // At 5 m/s a step of 0.1 s covers about half a metre. Only the direction is checked, not the
    // exact distance.
    buggy->UpdateMotion(0.1f);
    EXPECT_GT(buggy->GetGameObject()->GetPosition().x, 0.0f);
}

TEST_F(ClientVehicleTest, AStepWithoutWorldContactsSendsThePendingTerrainReportAndMarksIt) {
    ClientVehicle* buggy = MakeVehicle("buggy", 55);
    Avatar* player = MakeSoldier(25);
    ASSERT_TRUE(buggy && player);
    game->SetPlayerObject(player, 0, 0);
    // The player sits at the wheel, so the vehicle is the one whose terrain this client has to
    // report.
    ASSERT_TRUE(Seat(player, buggy, 0));
    buggy->GetVehicleFlags().Set(ClientVehicle::kInvalidTerrainPending);

    // The argument tells whether the step had contacts with the world. With contacts the report
    // stays pending and no mark is set.
    buggy->OnPhysicsSettled(true);
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact));
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));

    // Without contacts the vehicle is marked and the pending report is used up, so a further step
    // of this kind has none left to send.
    buggy->OnPhysicsSettled(false);
    EXPECT_TRUE(buggy->GetVehicleFlags().Test(ClientVehicle::kNoWorldContact));
    EXPECT_FALSE(buggy->GetVehicleFlags().Test(ClientVehicle::kInvalidTerrainPending));
}

// The type's flag decides (it is on unless a record clears it); the
// session's link answers for the shared vehicle, and an object that is no
// client vehicle forbids nothing.
TEST_F(ClientVehicleExternalViewTest, TheTypesFlagDecidesWhetherAnExternalViewMayBeToggled) {
    ClientVehicle* open = MakeVehicle("buggy", 70);
    ClientVehicle* closed = MakeVehicle("closed_buggy", 71);
    Avatar* soldier = MakeSoldier(72);
    ASSERT_TRUE(open && closed && soldier);
    EXPECT_TRUE(open->AllowsThirdPersonToggle());
    EXPECT_FALSE(closed->AllowsThirdPersonToggle());
    // The link is asked with shared objects and finds the client vehicle itself. For the soldier,
    // who has none, it still returns something that can be asked and that permits the view, so a
    // caller need not test the kind first.
    ClientObjectLink link;
    EXPECT_TRUE(link.VehicleOf(*open->GetGameObject()).AllowsExternalView());
    EXPECT_FALSE(link.VehicleOf(*closed->GetGameObject()).AllowsExternalView());
    EXPECT_TRUE(link.VehicleOf(*soldier).AllowsExternalView());
}

}  // namespace
