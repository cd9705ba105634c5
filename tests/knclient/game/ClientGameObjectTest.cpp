// The client object over the session's manager and a headless engine: its
// fresh state, clock categories, meshes, alpha, visibility and drawing.
#include "knclient/game/objects/ClientGameObject.h"

#include <array>
#include <cmath>

#include "core/files/DataBaseManager.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "surfacewriter/SurfaceWriter.h"

using clientobjtest::ClientObjectFixture;
using clientobjtest::CountingClientObject;

namespace {

// Reads the alpha the engine's mesh really has, to set against what the client object says it
// applied. The handle must be live and belong to a mesh sequence, because its record is followed
// without a check.
int32_t SequenceAlpha(engine3d::E3DHandle handle) {
    auto* sequence = static_cast<engine3d::MeshSequence*>(handle.record->object);
    return sequence->GetAlpha();
}

// Adds its own types to those of the base fixture, which already supplies "crate". The Crate
// helper covers the usual case of one client object, either fresh or already drawn once.
class ClientGameObjectTest : public ClientObjectFixture {
protected:
    ClientGameObjectTest()
        : ClientObjectFixture({
              {"nomesh", {{"type", "generic"}, {"meshsequence", "none"}}},
              {"lost", {{"type", "generic"}, {"meshsequence", "no_such_mesh"}}},
              {"helper", {{"type", "generic"}, {"xp_active", "true"}, {"xp_event", "seen_it"}}},
              {"mine",
               {{"type", "generic"},
                {"meshsequence", "crate_mesh"},
                {"isadeployableobject", "true"}}},
              // Aimed at a point one unit ahead of its head bone.
              {"post",
               {{"type", "generic"},
                {"meshsequence", "crate_mesh"},
                {"targetpos_bone", "Bip01_Head"},
                {"targetpos_offset", "1 0 0"}}},
          }) {}

    // The client object of a fresh crate, drawn once when `drawn`.
    ClientGameObject* Crate(uint16_t guid, bool drawn) {
        // A helper that returns a value cannot use ASSERT, which returns without one. A failure is
        // therefore recorded here and null may come back, which is why callers assert on the
        // result again.
        ClientGameObject* client = Client(Make("crate", guid));
        EXPECT_NE(client, nullptr);
        if (client != nullptr && drawn) {
            // The first draw changes how alpha behaves: until it has happened, SetAlpha stores the
            // value without passing it to the mesh.
            client->Render(ClientRenderContext{});
        }
        return client;
    }
};

TEST_F(ClientGameObjectTest, AFreshObjectHasFullAlphaUnitFactorsAndItsThreeBits) {
    ClientGameObject* client = Crate(10, false);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->GetAlpha(), 255u);
    EXPECT_FLOAT_EQ(client->GetAlphaScale(), 1.0f);
    EXPECT_FLOAT_EQ(client->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(client->GetAlphaScale2(), 1.0f);
    EXPECT_EQ(client->GetTargetBone(), -1);
    EXPECT_FLOAT_EQ(client->GetCountdown(), -1.0f);
    // Bits 31 and 33 lie on either side of a 32-bit boundary, so the set must keep flags that do
    // not fit in a single 32-bit word.
    for (uint32_t bit : {0u, 31u, 33u}) {
        EXPECT_TRUE(client->TestFlag(bit)) << bit;
    }
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kDrawn));
    // The shared object knows its client half through both links.
    EXPECT_EQ(client->GetGameObject()->GetFirstObserver(), client);
    EXPECT_EQ(client->GetMeshSequenceCount(), 1u);
}

// Setting and testing are both range checked, with 39 already too high for Set. Each death test
// runs its statement in a child process, so the flags of this process are not touched.
TEST_F(ClientGameObjectTest, ABitOutsideTheSetIsFatal) {
    ClientObjectFlags flags;
    EXPECT_DEATH(flags.Set(39), "out of range");
    EXPECT_DEATH((void)flags.Test(40), "out of range");
}

TEST_F(ClientGameObjectTest, ClockCategoriesFollowTheClassAndTheVehicleKind) {
    // The first four records share the type "vehicle" and differ in name alone, so their different
    // categories must come from the record name. "jeep" has no special name and shows the ordinary
    // vehicle category, 10.
    objects.AddRecords({
        {"manned_turret", {{"type", "vehicle"}}},
        {"spitfire_cloaked", {{"type", "vehicle"}}},
        {"implant_terminal_mech", {{"type", "vehicle"}}},
        {"jeep", {{"type", "vehicle"}}},
        {"shell", {{"type", "projectile"}}},
        {"ballot", {{"type", "ball"}}},
    });
    struct Row {
        const char* type;
        int32_t category;
    } rows[] = {{"manned_turret", 14},
                {"spitfire_cloaked", 15},
                {"implant_terminal_mech", 13},
                {"jeep", 10},
                {"shell", 2},
                {"ballot", 1},
                {"crate", 1}};
    uint16_t guid = 20;
    // Each object takes the next guid from 20 up, so no row replaces the object of an earlier one.
    for (const Row& row : rows) {
        GameObject* object = Make(row.type, guid++);
        ASSERT_NE(object, nullptr) << row.type;
        EXPECT_EQ(ClientGameObject::ClockCategoryOf(*object), row.category) << row.type;
    }
}

// The applied alpha is the requested one after snapping near the ends, scaling by the opacity and
// raising to the minimum. Both the client's own figure and the mesh are checked, so a value that
// is computed but not handed on would show.
TEST_F(ClientGameObjectTest, SetAlphaAppliesThresholdsFactorsAndTheMinimum) {
    ClientGameObject* client = Crate(10, true);
    ASSERT_NE(client, nullptr);
    const engine3d::E3DHandle mesh = client->GetMeshSequence(0);
    // SequenceAlpha follows the handle without a check, so a null one has to end the test here.
    ASSERT_FALSE(mesh.IsNull());
    // In order: 3 is close enough to zero to become 0, 252 close enough to full to become 255, 128
    // at half opacity gives 64, 0 is lifted to the minimum of 40, and 300 is held at 255.
    struct Row {
        uint32_t alpha;
        float opacity;
        uint16_t minimum;
        int32_t applied;
    } rows[] = {{3, 1.0f, 0, 0},
                {252, 1.0f, 0, 255},
                {128, 0.5f, 0, 64},
                {0, 1.0f, 40, 40},
                {300, 1.0f, 0, 255}};
    for (const Row& row : rows) {
        // The rows share one client, so each sets the minimum and the opacity again before
        // SetAlpha uses them. Otherwise the half opacity of the third row would carry over into
        // the fourth.
        client->SetMinAlpha(row.minimum);
        client->SetOpacity(row.opacity);
        client->SetAlpha(row.alpha, 0, 2, 1, true);
        EXPECT_EQ(client->GetAppliedAlpha(), row.applied) << row.alpha;
        EXPECT_EQ(SequenceAlpha(mesh), row.applied) << row.alpha;
    }
}

TEST_F(ClientGameObjectTest, BeforeTheFirstDrawAlphaWaitsForTheUpdate) {
    ClientGameObject* client = Crate(10, false);
    ASSERT_NE(client, nullptr);
    const engine3d::E3DHandle mesh = client->GetMeshSequence(0);
    // The mesh's starting alpha is read, not assumed, because the test is about it staying
    // unchanged.
    const int32_t before = SequenceAlpha(mesh);
    // The undrawn object remembers 100 as its alpha while the mesh keeps its old value.
    client->SetAlpha(100, 0, 2, 1, false);
    EXPECT_EQ(client->GetAlpha(), 100u);
    EXPECT_EQ(SequenceAlpha(mesh), before);
    // Once drawn, the dirty alpha reaches the mesh.
    client->SetFlag(ClientObjectFlags::kAlphaDirty, true);
    // Drawing with the dirty flag set is what carries the stored 100 over to the mesh.
    client->Render(ClientRenderContext{});
    EXPECT_EQ(SequenceAlpha(mesh), 100);
}

// The half opacity is set, not multiplied in, so two calls leave 0.5 and not 0.25. While
// translucent the field id is held at -1 and the 7 is dropped: switching translucency off gives 0,
// not the id asked for in between.
TEST_F(ClientGameObjectTest, TranslucencyTwiceKeepsHalfOpacityAndLocksTheFieldId) {
    ClientGameObject* client = Crate(10, true);
    ASSERT_NE(client, nullptr);
    client->SetTranslucent(true);
    client->SetTranslucent(true);
    EXPECT_FLOAT_EQ(client->GetOpacity(), 0.5f);
    EXPECT_EQ(client->GetForceFieldId(), -1);
    client->SetForceFieldId(7);
    EXPECT_EQ(client->GetForceFieldId(), -1);
    client->SetTranslucent(false);
    EXPECT_FLOAT_EQ(client->GetOpacity(), 1.0f);
    EXPECT_EQ(client->GetForceFieldId(), 0);
}

// Opacity moves by 1.5 per second in either direction and stops at the ends. From 1.0, a step of
// 0.2 s takes off 0.3 and leaves 0.7. A full second would take off 1.5, so it stops at 0. Shown
// again for 0.4 s, the object climbs back to 0.6.
TEST_F(ClientGameObjectTest, AnObjectHiddenByAFieldFadesAtOneAndAHalfPerSecond) {
    ClientGameObject* client = Crate(10, true);
    ASSERT_NE(client, nullptr);
    bool hidden = true;
    // The callback holds a reference to the local variable, so the test can switch the answer
    // between steps. It has to be taken out of the manager before that variable goes out of scope.
    manager->GetServices().hiddenByField = [&hidden](const ClientGameObject&) { return hidden; };
    client->UpdateOpacityFade(0.2f);
    EXPECT_NEAR(client->GetOpacity(), 0.7f, 1e-5f);
    EXPECT_TRUE(client->TestFlag(ClientObjectFlags::kAlphaDirty));
    client->UpdateOpacityFade(1.0f);
    EXPECT_FLOAT_EQ(client->GetOpacity(), 0.0f);
    hidden = false;
    client->UpdateOpacityFade(0.4f);
    EXPECT_NEAR(client->GetOpacity(), 0.6f, 1e-5f);
    manager->GetServices().hiddenByField = nullptr;
}

// The clock runs in milliseconds and the step in seconds. After a long gap the time since the last
// draw replaces the frame's own dt, up to a limit: 100000 ms would be 100 s and is cut to 60,
// while 10000 ms passes as 10 s.
TEST_F(ClientGameObjectTest, AnObjectNotDrawnForLongCatchesUpAtMostSixtySeconds) {
    ClientGameObject* client = Crate(10, true);
    ASSERT_NE(client, nullptr);
    ClientRenderContext context;
    context.dt = 0.02f;
    clock.Advance(100000);
    client->Render(context);
    EXPECT_FLOAT_EQ(client->GetLastDrawStep(), 60.0f);
    // The draw stamps the current time, and the next gap is measured from there. Without the stamp
    // the second draw would see 110 s and be cut to 60 again, instead of giving 10.
    EXPECT_EQ(client->GetLastTouched(), clock.Now());
    clock.Advance(10000);
    client->Render(context);
    EXPECT_FLOAT_EQ(client->GetLastDrawStep(), 10.0f);
    // A recent draw keeps the frame's own step.
    clock.Advance(20);
    // After a gap of 20 ms the step is the context's dt of 0.02 again.
    client->Render(context);
    EXPECT_FLOAT_EQ(client->GetLastDrawStep(), 0.02f);
}

// The name "none" counts as having no mesh names and builds nothing. A name the engine cannot find
// also leaves no sequence, but the object is still created and the log names the mesh, the guid
// and the type.
TEST_F(ClientGameObjectTest, MeshNamesNoneBuildNothingAndAMissingMeshIsLogged) {
    ClientGameObject* none = Client(Make("nomesh", 11));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetMeshSequenceCount(), 0u);
    EXPECT_FALSE(none->HasMeshNames());
    ClientGameObject* lost = Client(Make("lost", 12));
    ASSERT_NE(lost, nullptr) << "Initialize still succeeds";
    EXPECT_EQ(lost->GetMeshSequenceCount(), 0u);
    EXPECT_TRUE(logs.log->Has(
        "Could not initialize mesh sequence no_such_mesh for object 12 of type lost"));
}

// Meshes normally wait in the frame queue for their release. When the queue refuses them they must
// be released on the spot, or they would stay alive with nobody left to free them.
TEST_F(ClientGameObjectTest, MeshesLetGoWhileTheFrameQueueIsFullAreReleasedAtOnce) {
    ClientGameObject* crate = Crate(14, true);
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->GetMeshSequenceCount(), 1u);
    const engine3d::E3DHandle mesh = crate->GetMeshSequence(0);
    // Counted before the queue is filled and the meshes are destroyed, so that a drop of exactly
    // one can be put down to the crate's single mesh.
    const size_t live = Engine().GetMeshSequenceFactory()->GetLiveCount();
    // Empty handles fill the queue until it reports that it takes no more.
    while (queue.QueueRelease({})) {
    }
    crate->DestroyMeshes();
    // The count has to fall before the queue is reset or the scene ends, which shows that the
    // release did not wait for either.
    EXPECT_EQ(Engine().GetMeshSequenceFactory()->GetLiveCount(), live - 1);
    queue.Reset();
    (void)Engine().EndScene();
    EXPECT_FALSE(mesh.IsLive());
}

// The target point is the named bone's position plus the offset turned with
// the bone: a post turned a quarter round aims a unit to its side.
TEST_F(ClientGameObjectTest, TheTargetOffsetTurnsWithItsBone) {
    GameObject* post = Make("post", 13, Vector3d(10, 20, 0));
    ClientGameObject* client = Client(post);
    ASSERT_NE(client, nullptr);
    ASSERT_EQ(client->GetMeshSequenceCount(), 1u);
    // With 16384 units to a turn, 4096 is a quarter and 8192 a half. The offset (1, 0, 0)
    // therefore points to the side in the second row and backwards in the third.
    const struct {
        int32_t yaw;
        Vector3d aim;  // the offset as turned with the bone (y: either side)
    } rows[] = {{0, {1, 0, 0}}, {4096, {0, 1, 0}}, {8192, {-1, 0, 0}}};
    for (const auto& row : rows) {
        client->SetOrientation(std::array<int32_t, 3>{0, 0, row.yaw});
        client->UpdateTargetPosition();
        Vector3d head;
        // The head's position is read again for each yaw, because the bone itself may move as the
        // object turns. Subtracting it leaves the turned offset alone.
        ASSERT_TRUE(Engine().GetBonePos(
            client->GetMeshSequence(0),
            Engine().GetBoneIndex(client->GetMeshSequence(0), StringRef("Bip01_Head")), head));
        // The shared object's centroid carries the target point once UpdateTargetPosition has run.
        const Vector3d aim = post->GetCentroid() - head;
        EXPECT_NEAR(aim.Length(), 1.0f, 1e-3f) << row.yaw;
        EXPECT_NEAR(aim.x, row.aim.x, 1e-3f) << row.yaw;
        // The sign of y is left open, so a quarter turn may put the point on either side. The sign
        // of x is checked, so a half turn has to reverse the offset.
        EXPECT_NEAR(std::fabs(aim.y), std::fabs(row.aim.y), 1e-3f) << row.yaw;
        EXPECT_NEAR(aim.z, 0.0f, 1e-3f) << row.yaw;
    }
}

// The marker of an xp-active type is not set at creation but by a timed event 250 ms later. That
// event asks the service whether the avatar still lacks the event named in the record, and sets
// the flag on a "no".
TEST_F(ClientGameObjectTest, AnXpActiveTypeSchedulesItsMarkerAfterAQuarterSecond) {
    GameObject* helper = Make("helper", 13);
    ASSERT_NE(helper, nullptr);
    EXPECT_FALSE(helper->TestFlag(GameObject::kFlag26));
    // Types that are not xp-active are marked at once.
    EXPECT_TRUE(Make("crate", 14)->TestFlag(GameObject::kFlag26));
    // The avatar has met the event: the first firing marks the object and
    // stops the marker for good.
    int asked = 0;
    // Answers that the avatar does not lack the event, and counts the questions. The reference to
    // the local counter is why the callback is cleared at the end.
    manager->GetServices().lacksFirstTimeEvent = [&asked](const GameObject&, StringRef) {
        ++asked;
        return false;
    };
    objects.AddRecords({gametest::AvatarRecord()});
    GameObject* avatar = Make("avatar", 15);
    ASSERT_NE(avatar, nullptr);
    // The player is set before the clock moves, so there is an avatar to ask about when the marker
    // first fires.
    game->SetPlayerObject(avatar, 0, 0);
    // One millisecond short of the quarter second nothing may fire. The next single millisecond
    // makes it 250 and brings the first question.
    clock.Advance(249);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(asked, 0);
    clock.Advance(1);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(helper->TestFlag(GameObject::kFlag26));
    // Another second would be enough for four more firings at the same interval, so an unchanged
    // count shows that the event has ended.
    clock.Advance(1000);
    game->GetTimedEvents()->Update(clock.Now());
    EXPECT_EQ(asked, 1);
    manager->GetServices().lacksFirstTimeEvent = nullptr;
}

// Zero and negative times are ignored and do not set the busy flag. A shorter time does not
// replace a longer one: after 5.0, a request for 2.0 changes nothing.
TEST_F(ClientGameObjectTest, BusyTimeOnlyRisesAndEndsWithinTheFrame) {
    ClientGameObject* client = Crate(10, false);
    ASSERT_NE(client, nullptr);
    GameObject* object = client->GetGameObject();
    client->SetBusyTime(0.0f);
    client->SetBusyTime(-1.0f);
    EXPECT_FALSE(object->TestFlag(GameObject::kFlagBusy));
    client->SetBusyTime(5.0f);
    client->SetBusyTime(2.0f);
    EXPECT_FLOAT_EQ(client->GetBusyTime(), 5.0f);
    // Without this the 0.05 below would lose to the 5.0 still stored, and the object would remain
    // busy long after the update.
    client->ClearBusyTime();
    client->SetBusyTime(0.05f);
    // A step of 0.1 s is longer than the 0.05 s left, so a single update has to take the flag
    // away.
    EXPECT_TRUE(object->TestFlag(GameObject::kFlagBusy));
    (void)client->Update(0.1f);
    EXPECT_FALSE(object->TestFlag(GameObject::kFlagBusy));
}

TEST_F(ClientGameObjectTest, EmpireColoursAndTheCentreHalfTheRadiusUp) {
    EXPECT_STREQ(ClientGameObject::GetEmpireColor(0), "#DE4E4E");
    EXPECT_STREQ(ClientGameObject::GetEmpireColor(3), "#FFFFFF");
    ClientGameObject* client = Crate(10, false);
    ASSERT_NE(client, nullptr);
    Vector3d centre;
    client->GetCenter(centre);
    // The crate stands at height 0, so the centre's z is half the radius and nothing more.
    EXPECT_FLOAT_EQ(centre.z, client->GetGameObject()->GetRadius() * 0.5f);
}

// Impulses add up until their sum goes past ten. Exactly 10.0 does not resolve and is kept, so the
// further 0.5 brings the sum to 10.5 and resolves it.
TEST_F(ClientGameObjectTest, ContactImpulsesResolvePastTenAndLandingFollowsTheSlope) {
    // Has to come before Make: the static_cast below is valid just because the crate's client half
    // is built as the registered class.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    auto* client = static_cast<CountingClientObject*>(Client(Make("crate", 16)));
    ASSERT_NE(client, nullptr);
    client->AddCollisionImpulse({0, 0, 10.0f}, {0, 0, 1}, {}, true);
    EXPECT_FALSE(client->ResolveCollisionImpulses());
    client->AddCollisionImpulse({0, 0, 0.5f}, {0, 0, 1}, {}, true);
    EXPECT_TRUE(client->ResolveCollisionImpulses());
    EXPECT_FLOAT_EQ(client->GetWorldNormal().z, 1.0f);
    // Landing needs a physics instance; the slope decides.
    EXPECT_FALSE(client->TestLanding({0, 0.7071f, 0.7071f}, 4096));
    // The normal leans 45 degrees from upright, which is 2048 units of 16384. A limit of 4096
    // accepts that slope and a limit of 2048 does not. The same call failed above, before physics
    // was present.
    client->SetPhysicsPresent(true);
    EXPECT_TRUE(client->TestLanding({0, 0.7071f, 0.7071f}, 4096));
    EXPECT_FALSE(client->TestLanding({0, 0.7071f, 0.7071f}, 2048));
    client->SetPhysicsPresent(false);
}

// The step itself writes the network rates over whatever the motion held: the acceleration of 5
// set here comes out as 320.
TEST_F(ClientGameObjectTest, ARemoteDrivenObjectStepsWithTheNetworkRates) {
    ClientGameObject* client = Crate(10, false);
    ASSERT_NE(client, nullptr);
    client->SetRemoteDriven(true);
    client->GetMotion().SetAcceleration(5.0f);
    client->StepMotion(MotionStep{0.1f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(client->GetMotion().GetAcceleration(), 320.0f);
    EXPECT_FLOAT_EQ(client->GetMotion().GetMinDeceleration(), 650.0f);
}

// Water is decided before the material, so a null handle is enough. The last argument chooses
// between the two water kinds, 2 and 7, and a null handle without water gives -1.
TEST_F(ClientGameObjectTest, SurfaceKindsOfWaterAndMaterials) {
    EXPECT_EQ(ClientGameObject::GetSurfaceKind({}, {}, true, true), 2);
    EXPECT_EQ(ClientGameObject::GetSurfaceKind({}, {}, true, false), 7);
    EXPECT_EQ(ClientGameObject::GetSurfaceKind({}, {}, false, false), -1);
}

TEST_F(ClientGameObjectTest, TerrainTakesTheKindOfTheSurfaceUnderThePoint) {
    // One block of the map "map07" from our surface writer: surface i + 1
    // lies in the cell at x = 2i, y = 0; everything else is the first name.
    const std::vector<std::string> names = {"dirt",      "jungle_grass", "lava_rock",
                                            "snowfield", "desert_dirt",  "cliff_rock"};
    std::vector<std::pair<int, uint32_t>> cells;
    for (size_t i = 0; i < names.size(); ++i) {
        // Surface numbers start at 1, so the name at index i is written as i + 1. The first cell
        // repeats the surface that fills the rest of the block.
        cells.push_back({int(i), SurfaceTexelWord(uint8_t(i + 1))});
    }
    const std::vector<uint8_t> list = BuildSurfaceNamesFile(names);
    const std::vector<uint8_t> block = BuildSurfaceBlock(0, 0, SurfaceTexelWord(1), cells);
    content.Write("surfaces/map07.srf", std::string(list.begin(), list.end()));
    content.Write("surfaces/" + SurfaceFactory::BlockFileName("map07", 0, 0),
                  std::string(block.begin(), block.end()));
    // Both files must be written and their folder known to the database before LoadForMap looks
    // for them.
    DataBaseManager::GetInstance().AddPath("surfaces");
    SurfaceFactory& surfaces = SurfaceFactory::Instance();
    surfaces.SetCoordinateMask(SurfaceFactory::kDefaultMask);
    surfaces.LoadForMap("map07");
    ASSERT_TRUE(surfaces.IsLoaded());
    // The surface factory is shared by the whole process. Unloading it in a destructor works even
    // when a later ASSERT leaves the test early, so this map does not stay loaded for the tests
    // that follow.
    struct Restore {
        ~Restore() { SurfaceFactory::Instance().Unload(); }
    } restore;

    engine3d::Material* material =
        Engine().GetMaterialFactory().LocateMaterial(InternName("plain"));
    ASSERT_NE(material, nullptr);
    const engine3d::E3DHandle ground = material->GetHandle();
    // Type 1 makes this a terrain material, and for that type the surface below the point decides
    // the kind.
    Engine().SetSurfaceType(ground, 1);
    // Dirt, grass, lava, snow, sand and rock under a terrain material.
    const int32_t terrain[] = {0, 1, 2, 6, 5, 4};
    for (size_t i = 0; i < names.size(); ++i) {
        // Cells are two units wide, so x = 2i + 0.5 falls well inside cell i. For i = 3 that is
        // 6.5, the snowfield.
        EXPECT_EQ(ClientGameObject::GetSurfaceKind(ground, {2.0f * float(i) + 0.5f, 0.5f, 0}, false,
                                                   false),
                  terrain[i])
            << names[i];
    }
    // Other materials answer by their own kind, whatever lies below.
    const std::pair<int32_t, int32_t> kinds[] = {{6, 4},  {37, 4}, {2, 3},
                                                 {36, 3}, {17, 1}, {0, -1}};
    for (const auto& [type, kind] : kinds) {
        Engine().SetSurfaceType(ground, type);
        // The point lies on the snowfield, which gave 6 under the terrain material. None of the
        // expected kinds is 6, so the ground cannot have been consulted.
        EXPECT_EQ(ClientGameObject::GetSurfaceKind(ground, {6.5f, 0.5f, 0}, false, false), kind)
            << type;
    }
    // Water comes first.
    EXPECT_EQ(ClientGameObject::GetSurfaceKind(ground, {6.5f, 0.5f, 0}, true, true), 2);
}

// Markers are made by a timed update, not while drawing, and just for objects within twenty units
// of the player's avatar. An object owned by the avatar gets the white circle in the colour from
// the settings; others keep the plain effect without colour modulation.
TEST_F(ClientGameObjectTest, RangeMarkersAppearWithinTwentyAndOwnOnesTakeTheSettingsColour) {
    // The markers are effects looked up by name, so both have to be defined before the first
    // update tries to make one.
    ASSERT_TRUE(
        Engine().ExecuteCommands("ef_begin ef_circle\nef_end\nef_begin ef_circle_white\nef_end\n"));
    objects.AddRecords({gametest::AvatarRecord()});
    GameObject* avatar = Make("avatar", 15);
    ASSERT_NE(avatar, nullptr);
    game->SetPlayerObject(avatar, 0, 0);
    // The avatar stands at the origin, so 19.9 and 20.1 fall just inside and just outside the
    // limit of twenty. The third object is well within it.
    GameObject* near = Make("mine", 20, Vector3d(19.9f, 0, 0));
    GameObject* far = Make("mine", 21, Vector3d(20.1f, 0, 0));
    GameObject* own = Make("mine", 22, Vector3d(0, 5, 0));
    ASSERT_TRUE(near != nullptr && far != nullptr && own != nullptr);
    // Ownership is set before the first update, which picks the effect when it makes the marker.
    own->SetOwner(avatar);
    for (GameObject* mine : {near, far, own}) {
        Client(mine)->Render(ClientRenderContext{});
    }
    // Gives null while the object has no marker yet, so the same helper serves both expectations.
    auto effect = [](GameObject* mine) -> const engine3d::Effect* {
        const engine3d::E3DHandle marker = Client(mine)->GetRangeMarker();
        return marker.IsNull() ? nullptr : static_cast<engine3d::Effect*>(marker.record->object);
    };
    auto tick = [this] {
        clock.Advance(500);
        game->GetTimedEvents()->Update(clock.Now());
    };
    hud.ownDeployableColour = 0x00112233;
    tick();
    ASSERT_NE(effect(near), nullptr);
    EXPECT_EQ(effect(far), nullptr);
    ASSERT_NE(effect(own), nullptr);
    EXPECT_STREQ(effect(own)->name.c_str(), "ef_circle_white");
    EXPECT_NE(effect(own)->stateFlags & engine3d::EffectState::ModulateColor, 0u);
    // The setting holds 0x00RRGGBB and the effect wants the red and blue bytes exchanged with full
    // alpha. 0x00112233 therefore becomes 0xFF332211, and 0x00AABBCC later becomes 0xFFCCBBAA.
    EXPECT_EQ(effect(own)->colourOverride, 0xFF332211u);
    EXPECT_EQ(effect(near)->stateFlags & engine3d::EffectState::ModulateColor, 0u);
    // Once made a marker stays at any distance; a new colour shows at the
    // next update.
    avatar->SetPosition(Vector3d(100, 0, 0));
    hud.ownDeployableColour = 0x00AABBCC;
    tick();
    // The avatar is now 80.1 units away, four times the distance at which a marker is made, and
    // the marker is still there.
    ASSERT_NE(effect(near), nullptr);
    ASSERT_NE(effect(own), nullptr);
    EXPECT_EQ(effect(own)->colourOverride, 0xFFCCBBAAu);
}

}  // namespace
