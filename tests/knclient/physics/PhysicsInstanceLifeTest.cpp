/*
 * Follows instances through their life: activation, deactivation, land model, waking, rest and
 * release. Activation puts the parts into the kit's space, makes a terrain model and lists the
 * instance with the factory; deactivation undoes these steps but keeps the parts, so the cycle can
 * be repeated. Other tests call the triangle callbacks directly or step the kit's universe to see
 * where bodies come to rest. Counts of models and part records show whether everything borrowed is
 * given back.
 */
#include <map>

#include "knclient/physics/ModelUserData.h"
#include "knclient/physics/PhysicsInstanceFixture.h"
#include "samplecontent/SampleContent.h"

namespace {

using PhysicsInstanceLifeTest = PhysicsInstanceFixture;

// Three parts; only a and b may touch each other.  c does not collide with
// terrain.
const char* const kThree =
    "phys_model apc\nphys_box root 10 1 1 1\n"
    "phys_sphere a 1 0.25 2 0 0\nphys_sphere b 1 0.25 -2 0 0\n"
    "phys_sphere c 1 0.25 0 2 0\nphys_model_collides_with_terrain false\n"
    "phys_enable_coll a b\n";

TEST_F(PhysicsInstanceLifeTest, ActivationFiltersSelfCollisionToTheEnabledPairs) {
    PhysicsFactory_C& factory = Models(kThree);
    Physics_C* instance = Make("apc");
    instance->ActivateModel();
    ASSERT_TRUE(instance->IsActive());
    physkit::Universe& u = *factory.GetUniverse();
    // Looks the model up anew on each use, so the same names serve before and after deactivation.
    auto model = [&](const char* name) { return Part(instance, name)->model; };
    EXPECT_TRUE(u.IsPairEnabled(model("a"), model("b")));
    EXPECT_FALSE(u.IsPairEnabled(model("a"), model("c")));
    EXPECT_FALSE(u.IsPairEnabled(model("root"), model("b")));
    ASSERT_NE(instance->GetTerrainModel(), nullptr);
    // The instance's terrain model follows each part's own setting: a may touch it, while c, whose
    // text turns terrain off, may not.
    EXPECT_TRUE(u.IsPairEnabled(model("a"), instance->GetTerrainModel()));
    EXPECT_FALSE(u.IsPairEnabled(model("c"), instance->GetTerrainModel()));
    EXPECT_TRUE(model("a")->IsInSpace());
    EXPECT_EQ(factory.ActiveInstances().size(), 1u);
    // Again, or when it may not: nothing changes.
    instance->ActivateModel();
    EXPECT_EQ(factory.ActiveInstances().size(), 1u);
    // With canDeactivate false, Deactivate returns without effect and without an error, so a
    // caller that needs the result has to ask IsActive.
    instance->canDeactivate = false;
    instance->Deactivate();
    EXPECT_TRUE(instance->IsActive());
    instance->canDeactivate = true;
    instance->Deactivate();
    EXPECT_FALSE(instance->IsActive());
    // Deactivation takes the models out of space and disables the bodies but does not destroy
    // them, which is why they can still be asked here. The terrain model is destroyed and made
    // anew by the next activation.
    EXPECT_FALSE(model("a")->IsInSpace());
    EXPECT_FALSE(model("a")->GetBody()->IsEnabled());
    EXPECT_EQ(instance->GetTerrainModel(), nullptr);
    EXPECT_TRUE(factory.ActiveInstances().empty());
    instance->canActivate = false;
    instance->ActivateModel();
    EXPECT_FALSE(instance->IsActive());
}

TEST_F(PhysicsInstanceLifeTest, ActivationWarpsToTheOwnerAndPlacesItsZone) {
    Models(kThree);
    Physics_C* instance = Make("apc");
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kVehicle);
    owner.hasShared = true;
    owner.sharedPosition = {5, 6, 7};
    owner.floats = true;
    owner.dragDepth = 3.5f;
    instance->SetOwner(&owner);
    instance->ActivateModel();
    EXPECT_EQ(V(instance->GetPrimaryBody()->GetPosition()), (Vector3d{5, 6, 7}));
    // Warping moves the whole model and keeps its layout: a is built 2 along x from the root, so
    // it lands at 5 + 2 = 7.
    EXPECT_EQ(V(Body(instance, "a")->GetPosition()), (Vector3d{7, 6, 7}));
    ASSERT_NE(instance->GetCollisionZone(), nullptr);
    EXPECT_EQ(owner.activations, 0) << "only soldiers and frames hear of it";
    EXPECT_TRUE(Traced(" Vehicle with name TestObject"));
}

TEST_F(PhysicsInstanceLifeTest, AvatarsActivateWithoutLandPartsAndGroundPartsOff) {
    Models(
        "phys_model avatar\nphys_box root 80 0.5 0.5 1.8\n"
        "phys_sphere foot 1 0.1 0 0 -1\nphys_cookie feetland\n"
        "phys_rpro footjoint root foot\nphys_cookie feetland\n");
    Physics_C* instance = Make("avatar");
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kAvatar);
    instance->SetOwner(&owner);
    instance->ActivateLandModel(true);
    // The land model may be made while the instance is still inactive; it consists of four parts.
    EXPECT_EQ(instance->GetLandParts().size(), 4u);
    instance->ActivateModel();
    // For an avatar, activation drops the land model, so pointers to land parts must not be kept
    // across it.
    EXPECT_TRUE(instance->GetLandParts().empty());
    EXPECT_EQ(owner.activations, 1);
    EXPECT_TRUE(Traced("\nAvatar with name Tester"));
    // Taken out and put back: the feet stay out of the simulation.
    instance->Deactivate();
    instance->ActivateModel();
    EXPECT_EQ(owner.activations, 2);
    EXPECT_TRUE(instance->GetPrimaryBody()->IsEnabled());
    // The foot and its joint both carry the feetland cookie and stay disabled after every
    // activation, while the root body runs as usual.
    EXPECT_FALSE(Body(instance, "foot")->IsEnabled());
    EXPECT_FALSE(Part(instance, "footjoint")->rproJoint->IsEnabled());
}

TEST_F(PhysicsInstanceLifeTest, LandModelIsMadeOnceAndGivesBackFourParts) {
    Models(kThree);
    Physics_C* instance = Make("apc");
    instance->ActivateModel();
    // Counted after activation, so the difference below is due to the land model alone.
    const size_t before = PartsInUse();
    instance->ActivateLandModel(true);
    ASSERT_EQ(PartsInUse(), before + 4);
    ModelPart* first = instance->GetLandParts()[0];
    EXPECT_EQ(first->name, InternName("feetland1"));
    EXPECT_EQ(instance->FindPartByName(InternName("feetland1")), nullptr)
        << "the name finder sees the parts and their members, not the land parts";
    EXPECT_EQ(instance->FindPartByCookie(first->cookie), nullptr);
    // The lookup by model does cover the land parts, unlike those by name and cookie, so a part
    // can be found from a kit model even when it is a land part.
    EXPECT_EQ(instance->FindPartByModel(first->model), first);
    EXPECT_EQ(instance->GetLandParts()[1]->name, InternName("feetland2"));
    EXPECT_EQ(instance->GetLandParts()[3]->name, InternName("feetlandrpro2"));
    instance->GetPrimaryBody()->SetPosition({0, 0, 5});
    instance->ActivateLandModel(true);
    EXPECT_EQ(PartsInUse(), before + 4);
    EXPECT_EQ(instance->GetLandParts()[0], first);
    // The second call makes nothing new but moves the existing parts to the body's new place: the
    // land part sits 0.75 below it, 5 - 0.75 = 4.25.
    EXPECT_FLOAT_EQ(instance->GetLandParts()[1]->model->GetBody()->GetPosition().z, 4.25f);
    physkit::Universe& u = *PhysicsFactory_C::Instance()->GetUniverse();
    // A land part must not collide with the instance it belongs to, or the two would push each
    // other apart.
    EXPECT_FALSE(u.IsPairEnabled(Part(instance, "a")->model, first->model));
    // Inactive, the land parts rest too; activating the land model wakes them.
    instance->Deactivate();
    // The steps show that nothing in the simulation enables the resting bodies and joint again by
    // itself.
    for (int i = 0; i < 10; ++i) {
        u.Step(Physics_C::kTimeStep);
    }
    EXPECT_FALSE(first->model->GetBody()->IsEnabled());
    EXPECT_FALSE(instance->GetPrimaryBody()->IsEnabled());
    EXPECT_FALSE(instance->GetLandParts()[2]->rproJoint->IsEnabled());
    instance->ActivateModel();
    instance->ActivateLandModel(false);
    EXPECT_TRUE(first->model->GetBody()->IsEnabled());
    EXPECT_TRUE(instance->GetLandParts()[2]->rproJoint->IsEnabled());
    instance->DestroyLandModel();
    EXPECT_EQ(PartsInUse(), before);
    EXPECT_TRUE(instance->GetLandParts().empty());
}

TEST_F(PhysicsInstanceLifeTest, ModelCountSurvivesCyclesAndReleaseGivesEverythingBack) {
    struct Case {
        const char* model;
        const char* text;
    };
    const Case cases[] = {
        {"apc", kThree},
        {"player", "phys_model player\nphys_box root 80 1 1 2\nphys_sphere s 1 0.2 0 0 1\n"},
        {"ams",
         "phys_model ams\nphys_box hull 10 1 1 1\nphys_aggregate 1\n"
         "phys_box root 10 1 1 1 0 0 1\nphys_aggregate 1\nphys_sphere w 1 0.3 1 0 0\n"
         "phys_rpro j root w\n"},
    };
    for (const Case& c : cases) {
        PhysicsFactory_C& factory = Models(c.text);
        // Taken after the factory is built, so whatever models the factory itself holds do not
        // count against the instance.
        const int32_t start = factory.GetModelCount();
        const size_t parts = PartsInUse();
        Physics_C* instance = Make(c.model);
        instance->ActivateModel();
        const int32_t active = factory.GetModelCount();
        EXPECT_GT(active, start) << c.model;
        // A model left behind by each round would leave the count ten too high, far easier to see
        // than after a single round.
        for (int i = 0; i < 10; ++i) {
            instance->Deactivate();
            instance->ActivateModel();
        }
        EXPECT_EQ(factory.GetModelCount(), active) << c.model;
        // The land model is still there at release, so the release has to give back its four
        // records together with the ordinary parts.
        instance->ActivateLandModel(true);
        factory.ReleasePhysics(instance);
        EXPECT_EQ(factory.GetModelCount(), start) << c.model;
        EXPECT_EQ(PartsInUse(), parts) << c.model;
        EXPECT_EQ(factory.InstanceCount(), 0u);
        // Each case builds a factory of its own, so the last one is taken down here. The framework
        // calls TearDown once more at the end, so it has to bear a call with nothing left to do.
        TearDown();
    }
}

TEST_F(PhysicsInstanceLifeTest, TerrainCallbackCopiesWhatIsThere) {
    Models(kThree);
    Physics_C* instance = Make("apc");
    std::vector<physkit::Triangle> triangles(37);
    for (size_t i = 0; i < triangles.size(); ++i) {
        // Each triangle carries its own index, so the check on entry 36 proves that the last one
        // was copied to its right place.
        triangles[i].user = static_cast<int32_t>(i);
    }
    instance->SetTerrainTriangles(triangles.data(), 37);
    instance->ActivateModel();
    physkit::TriangleQuery query;
    // The callback gets no instance as an argument; it finds it through the user data of the model
    // named in the query.
    query.listModel = instance->GetTerrainModel();
    std::vector<physkit::Triangle> out(1000);
    EXPECT_EQ(Physics_C::TerrainTriangleCallback(query, out.data(), 1000, nullptr), 37);
    EXPECT_EQ(out[36].user, 36);
    // The result is the smaller of what is there and what fits: 37 triangles into room for 10
    // gives 10.
    EXPECT_EQ(Physics_C::TerrainTriangleCallback(query, out.data(), 10, nullptr), 10);
    ModelUserData none;
    physkit::Universe& u = *PhysicsFactory_C::Instance()->GetUniverse();
    physkit::Geometry* list = u.CreateTriangleList({0, 0, 0}, {1, 1, 1}, 10, nullptr, nullptr);
    physkit::Model* model = u.CreateStaticModel(list, physkit::Transform{});
    model->SetUserData(&none);
    query.listModel = model;
    // User data that names no instance gives 0 triangles and not a crash.
    EXPECT_EQ(Physics_C::TerrainTriangleCallback(query, out.data(), 1000, nullptr), 0);
    // The model uses the geometry, so it goes first.
    u.DestroyModel(model);
    (void)u.DestroyGeometry(list);
}

// The force dome's side of a barrier: a fixed list of triangles.
class DomeTriangles : public BarrierTriangleSource {
public:
    int32_t GetTriangleCount() override { return static_cast<int32_t>(triangles.size()); }
    const physkit::Triangle* GetTriangles() override { return triangles.data(); }
    std::vector<physkit::Triangle> triangles = std::vector<physkit::Triangle>(37);
};

TEST_F(PhysicsInstanceLifeTest, BarrierCallbackCopiesTheDomesTriangles) {
    Models(kThree);
    DomeTriangles dome;
    dome.triangles[36].user = 99;
    ModelUserData data;
    // The source is set on the model's user data, and the callback reads it at each call, so
    // clearing it below takes effect at once.
    data.triangleSource = &dome;
    physkit::Universe& u = *PhysicsFactory_C::Instance()->GetUniverse();
    physkit::Geometry* list = u.CreateTriangleList({0, 0, 0}, {1, 1, 1}, 300, nullptr, nullptr);
    physkit::Model* model = u.CreateStaticModel(list, physkit::Transform{});
    model->SetUserData(&data);
    physkit::TriangleQuery query;
    query.listModel = model;
    std::vector<physkit::Triangle> out(1000);
    EXPECT_EQ(Physics_C::BarrierTriangleCallback(query, out.data(), 1000, nullptr), 37);
    EXPECT_EQ(out[36].user, 99);
    data.triangleSource = nullptr;
    // A barrier without a source has no triangles, which is an answer of 0 and no error.
    EXPECT_EQ(Physics_C::BarrierTriangleCallback(query, out.data(), 1000, nullptr), 0);
    u.DestroyModel(model);
    (void)u.DestroyGeometry(list);
}

TEST_F(PhysicsInstanceLifeTest, TerrainModelTouchesOnlyItsOwnInstance) {
    PhysicsFactory_C& factory =
        Models("phys_model apc\nphys_sphere root 1 0.5\nphys_model ams\nphys_sphere root 1 0.5\n");
    // A floor of two triangles at z = 0 under both.
    std::vector<physkit::Triangle> floor(2);
    floor[0] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, 0};
    floor[1] = {{-50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, 0};
    RecordingOwner& ownerA = Owner();
    RecordingOwner& ownerB = Owner();
    ownerA.hasShared = ownerB.hasShared = true;
    // The spheres have radius 0.5 and stand 5 apart, so they never touch, and both start over the
    // floor, which reaches from -50 to 50.
    ownerA.sharedPosition = {0, 0, 2};
    ownerB.sharedPosition = {5, 0, 2};
    Physics_C* a = Make("apc");
    Physics_C* b = Make("ams");
    a->SetOwner(&ownerA);
    b->SetOwner(&ownerB);
    // Only a is given the floor. If b could touch a's terrain model it would come to rest as well,
    // since the floor also lies under it.
    a->SetTerrainTriangles(floor.data(), 2);
    a->ActivateModel();
    b->ActivateModel();
    physkit::Universe& u = *factory.GetUniverse();
    EXPECT_FALSE(u.IsPairEnabled(b->GetRootPart()->model, a->GetTerrainModel()));
    EXPECT_FALSE(u.IsPairEnabled(a->GetRootPart()->model, b->GetTerrainModel()));
    EXPECT_TRUE(u.IsPairEnabled(a->GetRootPart()->model, a->GetTerrainModel()));
    for (int i = 0; i < 120; ++i) {
        u.Step(Physics_C::kTimeStep);
    }
    // A sphere of radius 0.5 at rest on z = 0 has its centre at 0.5.
    EXPECT_NEAR(a->GetPrimaryBody()->GetPosition().z, 0.5f, 0.05f) << "rests on its floor";
    EXPECT_LT(b->GetPrimaryBody()->GetPosition().z, -1.0f) << "falls through a's floor";
}

TEST_F(PhysicsInstanceLifeTest, CollisionsWithAnotherInstance) {
    Models(kThree);
    Physics_C* a = Make("apc");
    Physics_C* b = Make("apc");
    physkit::Universe& u = *PhysicsFactory_C::Instance()->GetUniverse();
    // First b cannot be activated: the call then traces a message, changes nothing and leaves a
    // inactive too. Neither has an owner, so the message names them "(none)".
    b->canActivate = false;
    traces.clear();
    a->DisableCollisionsWith(b);
    EXPECT_TRUE(
        Traced("\nWanted to disable Collisions With obj (none) and (none), but (none) is "
               "not active\n"));
    EXPECT_FALSE(a->IsActive());
    b->canActivate = true;
    // Pairs can be switched only between active instances, so the call activates both first.
    a->DisableCollisionsWith(b);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(u.IsPairEnabled(Part(a, "a")->model, Part(b, "c")->model));
    a->EnableCollisionsWith(b);
    EXPECT_TRUE(u.IsPairEnabled(Part(a, "a")->model, Part(b, "c")->model));
    a->ExcludeCollisionsWith(b, true);
    EXPECT_FALSE(u.IsPairEnabled(Part(a, "root")->model, Part(b, "root")->model));
    // Excluding also remembers the other instance, besides switching off the pairs, and turning it
    // off forgets it again.
    EXPECT_EQ(a->GetExcludedInstance(), b);
    a->ExcludeCollisionsWith(b, false);
    EXPECT_EQ(a->GetExcludedInstance(), nullptr);
}

TEST_F(PhysicsInstanceLifeTest, WakeReachesVehiclesEveryLastStepOthersWhenPending) {
    Models(kThree);
    Physics_C* instance = Make("apc");
    RecordingOwner& vehicle = Owner(PhysicsOwner::Kind::kVehicle);
    instance->SetOwner(&vehicle);
    instance->ActivateModel();
    instance->NotifyOwnerAwake(false, 0);
    EXPECT_TRUE(vehicle.wakes.empty());
    // The first argument says whether this is the last step. A vehicle is told on that step even
    // with no wake pending, and the pair it gets is the pending flag and the number of the step.
    instance->NotifyOwnerAwake(true, 2);
    ASSERT_EQ(vehicle.wakes.size(), 1u);
    EXPECT_EQ(vehicle.wakes[0], std::make_pair(false, 2));
    RecordingOwner& crate = Owner();
    instance->SetOwner(&crate);
    instance->NotifyOwnerAwake(true, 2);
    EXPECT_TRUE(crate.wakes.empty());
    instance->SetWakePending(true);
    // For other owners the pending flag decides: the crate heard nothing on a last step without
    // it, and now hears on a step that is not the last.
    instance->NotifyOwnerAwake(false, 1);
    ASSERT_EQ(crate.wakes.size(), 1u);
    EXPECT_EQ(crate.wakes[0], std::make_pair(true, 1));
    EXPECT_FALSE(instance->IsWakePending()) << "cleared once the primary body is enabled";
    instance->SetOwner(nullptr);
}

TEST_F(PhysicsInstanceLifeTest, RestingAndMovedAsTheCallersAskThem) {
    Models(kThree);
    Physics_C* instance = Make("apc");
    RecordingOwner& owner = Owner();
    instance->SetOwner(&owner);
    EXPECT_TRUE(instance->IsAtRest()) << "inactive";
    instance->ActivateModel();
    EXPECT_FALSE(instance->IsAtRest());
    EXPECT_TRUE(instance->MovedInLastStep()) << "never synchronised";
    // Synchronising notes where the body is, and later questions about movement compare with that,
    // so before the first call the instance counts as moved.
    instance->SyncMeshToPhysics();
    EXPECT_FALSE(instance->MovedInLastStep());
    PhysicsFactory_C::Instance()->GetUniverse()->Step(Physics_C::kTimeStep);
    EXPECT_TRUE(instance->MovedInLastStep()) << "falling";
    instance->GetPrimaryBody()->Disable();
    // An active instance rests when its primary body is disabled, and Refresh enables the body
    // again.
    EXPECT_TRUE(instance->IsAtRest());
    instance->Refresh();
    EXPECT_TRUE(instance->IsPrimaryBodyEnabled());
}

TEST_F(PhysicsInstanceLifeTest, EmptyZonePoolLeavesTheInstanceWithoutZone) {
    Models(kThree);
    std::vector<ClientCollisionZone*> held;
    // Takes every zone until the pool answers null, so activation finds none left.
    while (ClientCollisionZone* zone = TakeCollisionZone()) {
        held.push_back(zone);
    }
    Physics_C* instance = Make("apc");
    instance->ActivateModel();
    EXPECT_TRUE(instance->IsActive());
    // Activation goes on without a zone, so code that uses GetCollisionZone has to allow for null
    // on an active instance.
    EXPECT_EQ(instance->GetCollisionZone(), nullptr);
    instance->Deactivate();
    for (ClientCollisionZone* zone : held) {
        ReturnCollisionZone(zone);
    }
}

TEST_F(PhysicsInstanceLifeTest, SampleBuggyAndSoldierBuildAndSettleOnTheirFloor) {
    std::map<std::string, std::string> files;
    for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
        files[file.name] = file.text;
    }
    PhysicsFactory_C& factory = Build(files);
    Physics_C* buggy = Make("threemanheavybuggy");
    Physics_C* soldier = Make("player");
    ASSERT_NE(buggy->GetRootPart(), nullptr);
    ASSERT_NE(soldier->GetRootPart(), nullptr);
    for (const char* joint : {"joint_fl", "joint_fr", "joint_rl", "joint_rr"}) {
        ASSERT_NE(Part(buggy, joint), nullptr) << joint;
        EXPECT_NE(Part(buggy, joint)->carWheelJoint, nullptr) << joint;
    }
    EXPECT_EQ(Part(buggy, "wheel_fl")->flags & ModelPart::kGroundContact,
              ModelPart::kGroundContact);
    RecordingOwner& owner = Owner(PhysicsOwner::Kind::kVehicle);
    owner.hasShared = true;
    // Starts the buggy slightly above the floor at z = 0, so that it has to settle on its
    // suspension and cannot just stay where it was put.
    owner.sharedPosition = {0, 0, 0.2f};
    buggy->SetOwner(&owner);
    std::vector<physkit::Triangle> floor(2);
    floor[0] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, 0};
    floor[1] = {{-50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, 0};
    buggy->SetTerrainTriangles(floor.data(), 2);
    buggy->ActivateModel();
    for (int i = 0; i < 180; ++i) {
        factory.GetUniverse()->Step(Physics_C::kTimeStep);
    }
    buggy->SyncMeshToPhysics();
    // The steps alone do not tell the owner anything; the single SyncMeshToPhysics after them
    // accounts for the one call.
    EXPECT_EQ(owner.positionCalls, 1);
    // The bounds are wide on purpose: they tell a buggy that stands from one that fell through or
    // was thrown up, without fixing its exact ride height.
    EXPECT_GT(owner.position.z, -0.5f) << "the wheels hold it on the floor";
    EXPECT_LT(owner.position.z, 1.5f);
    buggy->SetOwner(nullptr);
}

}  // namespace
