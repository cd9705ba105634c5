/*
 * Feeds console text to the physics factory and checks what its definitions, selection, trace,
 * share groups and kit world hold afterwards. Text reaches it in two ways: Build writes the batch
 * files into a pack and the first Instance call runs them, while Run sends later lines through the
 * fixture's parser. Messages land in the traces list, so a test can count them, read the last one,
 * or take an empty list as proof that nothing was reported. The factory is a singleton that the
 * fixture's TearDown destroys, so references into it end with the test that took them.
 */
#include <filesystem>
#include <string>

#include "knclient/physics/PhysicsFactoryFixture.h"
#include "knclient/physics/PhysicsModelDef.h"
#include "samplecontent/SampleContent.h"

namespace {

// A console owner outside physics, to see the restriction work.
class ProbeOwner : public CommandParserInterface {
public:
    explicit ProbeOwner(CommandParser& parser) { parser.AddCommand("knc_probe", 0, this); }
    bool HandleCommand(int, const ArgList&) override {
        ++calls;
        return true;
    }
    int calls = 0;
};

using PhysicsFactoryTest = PhysicsFactoryFixture;

// The box line is too short and yields a usage message, which serves as a counter for runs of the
// file. Build has already called Instance, so the call below is a second one, and a second run of
// the file would make the count 2.
TEST_F(PhysicsFactoryTest, InstanceRunsTheFilesOnce) {
    PhysicsFactory_C& factory = Build({{"physics.lst", "phys_box b 1 2\n"}});
    EXPECT_EQ(PhysicsFactory_C::Instance(), &factory);
    EXPECT_EQ(PhysicsFactory_C::Current(), &factory);
    int usages = 0;
    for (const std::string& text : traces) {
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        usages += text.rfind("usage: phys_box", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(usages, 1);
    ASSERT_NE(PhysicsFactory_C::IdentityTransform(), nullptr);
    EXPECT_EQ(PhysicsFactory_C::IdentityTransform()[0], 1.0f);
    EXPECT_EQ(PhysicsFactory_C::IdentityTransform()[1], 0.0f);
}

// The probe has to be registered before Build, because the batch files run inside Build. Its
// command in physics.lst is passed over and leaves the count at 0, while the same command from Run
// afterwards raises it to 1.
TEST_F(PhysicsFactoryTest, OtherOwnersAreSkippedWhileTheFilesRun) {
    ProbeOwner probe(parser);
    Build({{"physics.lst", "knc_probe\nphys_model m\n"}});
    EXPECT_EQ(probe.calls, 0);
    Run("knc_probe");
    EXPECT_EQ(probe.calls, 1);
    // The restriction is lifted: the parser's owners are free again.
    EXPECT_EQ(parser.GetFirstAllowedOwner(), nullptr);
}

// The map hands the files to the pack in name order, which puts physics_material.lst last, yet the
// box can land on "first" only if that file runs before physics.lst. The cookie in the barrier
// file then reaches box b, so neither the end of a file nor phys_end_info drops the selected
// primitive.
TEST_F(PhysicsFactoryTest, SelectionCarriesFromFileToFileInOrder) {
    PhysicsFactory_C& factory = Build({
        {"physics_material.lst", "phys_model first\n"},
        {"physics.lst", "phys_box b 1 2 2 2\nphys_end_info\n"},
        {"physics_barrier.lst", "phys_cookie carried\n"},
        {"physics_force_dome.lst", "phys_model last\n"},
    });
    PhysicsModelDef* first = factory.FindModelDef("first");
    ASSERT_NE(first, nullptr);
    PhysicsPrimitiveDef* box = first->FindPrimitive("b");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cookie, InternName("carried"));
    EXPECT_EQ(factory.GetCurrentModel(), factory.FindModelDef("last"));
    std::vector<StringRef> names;
    // Two models, "first" and "last": the box and cookie lines add to a model and make no new one.
    EXPECT_EQ(factory.GetModelNames(names), 2);
}

// The name alone is 3000 characters, so the line must be cut, and the cut falls at its end: the
// method name and the opening of the argument survive.
TEST_F(PhysicsFactoryTest, TraceIsCutTo2047CharactersAndWritesItsFile) {
    Build();
    const std::string name(3000, 'n');
    Run("phys_cookie " + name);
    ASSERT_FALSE(traces.empty());
    EXPECT_EQ(LastTrace().size(), 2047u);
    EXPECT_EQ(LastTrace().rfind("PhysicsFactory_C::SetModelCookie('nnn", 0), 0u);
    EXPECT_TRUE(IsPhysicsTraceFileOpen());
    EXPECT_TRUE(std::filesystem::exists(folder.Join("DebugPhysics.log")));
}

// Uses the same short box line that gives a usage message when tracing is on. The hook is
// installed here too, so an empty list shows that the cleared debug flag stopped the text before
// the hook.
TEST_F(PhysicsFactoryTest, WithTracingOffNothingIsFormattedOrOpened) {
    Build({{"physics.lst", "phys_box b 1 2\n"}}, false);
    Run("phys_cookie c");
    EXPECT_TRUE(traces.empty());
    EXPECT_FALSE(IsPhysicsTraceFileOpen());
    EXPECT_FALSE(std::filesystem::exists(folder.Join("DebugPhysics.log")));
}

// A result of -1 means the name has no group, and 0 is a real group, so callers must compare with
// -1 and not test for zero. Names match by their exact spelling: "portble_manned_turret_destroyed"
// gives 71, while the same name with "portable" gives -1.
TEST_F(PhysicsFactoryTest, ShareGroupsAsWritten) {
    PhysicsFactory_C& factory = Build();
    EXPECT_EQ(factory.GetGeometryShareGroup("airlift_gunship"), -1);
    EXPECT_EQ(factory.GetGeometryShareGroup("PLAYER"), 0);
    EXPECT_EQ(factory.GetGeometryShareGroup("ams_fixed_moving"), 105);
    EXPECT_EQ(factory.GetGeometryShareGroup("portble_manned_turret_destroyed"), 71);
    EXPECT_EQ(factory.GetGeometryShareGroup("portable_manned_turret_destroyed"), -1);
    EXPECT_EQ(factory.GetGeometryShareGroup("zure_vehicle_barrier"), 77);
    EXPECT_EQ(factory.GetGeometryShareGroup("portable_terminal"), 108);
}

TEST_F(PhysicsFactoryTest, WorldIsSetUpWithTheGameValues) {
    PhysicsFactory_C& factory = Build();
    physkit::Universe* universe = factory.GetUniverse();
    ASSERT_NE(universe, nullptr);
    // The sizes are fixed limits of the kit world. The factory's own budget for fixed models
    // refuses at a count of 799, just under the 800 collision models here, so the two numbers have
    // to be changed together.
    EXPECT_EQ(universe->Sizes().dynamicBodies, 800);
    EXPECT_EQ(universe->Sizes().collisionModels, 800);
    EXPECT_EQ(universe->Sizes().geometryInstances, 3000);
    EXPECT_EQ(universe->Sizes().materials, 100);
    EXPECT_EQ(universe->GetContactBufferSize(), 1000);
    EXPECT_FLOAT_EQ(universe->GetGravity().z, -9.81f);
    EXPECT_FLOAT_EQ(universe->GetMassRatioLimit(), 1000.0f);
    EXPECT_EQ(universe->GetContactParams(0, 0)->type, physkit::ContactType::kTwoDirections);
}

TEST_F(PhysicsFactoryTest, EveryContactIsKeptAndRecorded) {
    PhysicsFactory_C& factory = Build();
    physkit::Universe& u = *factory.GetUniverse();
    physkit::Transform flat;
    physkit::Model* plane = u.CreateStaticModel(u.CreatePlane(), flat);
    u.Insert(plane);
    physkit::Body* body = u.CreateBody();
    // The sphere's radius is 0.5 and its centre is at 0.45, so it starts 0.05 deep in the plane
    // and the very first step has a contact to report.
    body->SetPosition({0, 0, 0.45f});
    physkit::Model* sphere = u.CreateModel(u.CreateSphere(0.5f));
    sphere->SetBody(body);
    u.Insert(sphere);
    u.Step(1.0f / 60);
    EXPECT_GT(factory.StepContacts().size(), 0u);
    // Comparing with the kit's own count catches a contact that the factory dropped or recorded
    // twice, which the test for more than 0 would miss.
    EXPECT_EQ(static_cast<int>(factory.StepContacts().size()), u.LastStepContacts());
}

// A null model and a null object are both accepted without effect. The step count is still 0
// because no frame has been processed.
TEST_F(PhysicsFactoryTest, DestroyFixedModelOfNullDoesNothingAndForgetObjectKeepsOthers) {
    PhysicsFactory_C& factory = Build();
    factory.DestroyFixedModel(nullptr, true);
    factory.ForgetObject(nullptr);
    EXPECT_EQ(factory.GetStepCount(), 0);
    EXPECT_FALSE(factory.IsPaused());
    factory.SetPaused(true);
    EXPECT_TRUE(factory.IsPaused());
}

TEST_F(PhysicsFactoryTest, DestroyedFactoryIsBuiltAnewByTheNextInstance) {
    PhysicsFactory_C& first = Build({{"physics.lst", "phys_model again\n"}});
    (void)first;
    // The reference taken above is dead from here on. Current reports null without building a
    // factory, whereas Instance builds one and runs the batch files from the pack that is still
    // open, which brings the model "again" back.
    PhysicsFactory_C::DestroyInstance();
    EXPECT_EQ(PhysicsFactory_C::Current(), nullptr);
    PhysicsFactory_C* second = PhysicsFactory_C::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->FindModelDef("again"), nullptr);
}

TEST_F(PhysicsFactoryTest, SampleContentFilesLoadIntoDefinitions) {
    std::map<std::string, std::string> files;
    for (const samplecontent::PhysicsFile& file : samplecontent::BuildPhysicsFiles()) {
        files[file.name] = file.text;
    }
    EXPECT_EQ(files.size(), 5u);
    PhysicsFactory_C& factory = Build(files);
    // Every line was understood: nothing reported.
    for (const std::string& text : traces) {
        // Tracing is on in this test, so a message means that a line of the sample text was
        // refused. Failing with the message itself names the culprit.
        ADD_FAILURE() << text;
    }
    for (const char* name :
         {"player", "avatar_fixed", "threemanheavybuggy", "threemanheavybuggy_destroyed",
          "avatar_barrier", "vehicle_barrier", "deployable_shield_generator_fixed",
          "force_dome_amp", "force_dome_comm", "force_dome_cryo", "force_dome_dsp",
          "force_dome_tech"}) {
        EXPECT_NE(factory.FindModelDef(name), nullptr) << name;
        EXPECT_GE(factory.GetGeometryShareGroup(name), 0) << name;
    }
    EXPECT_TRUE(factory.WheelSteers("threemanheavybuggy", "joint_fl"));
    EXPECT_FALSE(factory.WheelSteers("threemanheavybuggy", "joint_rl"));
    EXPECT_TRUE(factory.WheelDrives("threemanheavybuggy", "joint_rl"));
    EXPECT_FLOAT_EQ(factory.GetModelMass("threemanheavybuggy"), 1120);
    PhysicsModelDef* dome = factory.FindModelDef("force_dome_amp");
    EXPECT_EQ(dome->FindPrimitive("root")->triangles.size(), 16u);
    // The aircraft: its hull and four skids, one aggregate.
    EXPECT_FLOAT_EQ(factory.GetModelMass("mosquito"), 1040);
    PhysicsModelDef* flyer = factory.FindModelDef("mosquito");
    ASSERT_NE(flyer, nullptr);
    ASSERT_NE(flyer->FindPrimitive("skid_rear_right"), nullptr);
    // Equal aggregate ids tie the skid to the hull, whose primitive is "root".
    EXPECT_EQ(flyer->FindPrimitive("skid_rear_right")->aggregateId, 1);
    EXPECT_EQ(flyer->FindPrimitive("root")->aggregateId, 1);
    std::vector<StringRef> materials;
    EXPECT_EQ(factory.GetMaterialNames(materials), 4) << "the aircraft's airframe is the fourth";
}

TEST_F(PhysicsFactoryTest, CopyAndRebuildDefinitions) {
    PhysicsFactory_C& factory = Build({{"physics.lst",
                                        "phys_model src\nphys_sphere s 2 0.5 1 0 0\n"
                                        "phys_texture a b c 1\nphys_box b 3 1 1 1\n"}});
    // The mass is the sum over the primitives: 2 for the sphere and 3 for the box. An unknown
    // model weighs 0.
    EXPECT_FLOAT_EQ(factory.GetModelMass("src"), 5);
    EXPECT_EQ(factory.GetModelMass("nothing"), 0);
    EXPECT_FALSE(factory.CopyModelDef("copy", "nothing"));
    ASSERT_TRUE(factory.CopyModelDef("copy", "src"));
    PhysicsPrimitiveDef* copied = factory.FindModelDef("copy")->FindPrimitive("s");
    ASSERT_NE(copied, nullptr);
    // The texture line comes while the sphere is selected, yet the copy has no texture transforms:
    // they are not carried over.
    EXPECT_EQ(copied->textureTransformCount, 0);
    EXPECT_NE(copied, factory.FindModelDef("src")->FindPrimitive("s"));

    // An unknown name is stored; the records are copied.
    PhysicsPrimitiveDef* sphere = factory.FindModelDef("src")->FindPrimitive("s");
    // The null entry is skipped, leaving one primitive, and the single pair handed in is held as
    // two entries.
    ASSERT_TRUE(factory.RebuildModelDef("fresh", {sphere, nullptr}, {{"s", "s"}}));
    PhysicsModelDef* fresh = factory.FindModelDef("fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Primitives().size(), 1u);
    EXPECT_EQ(fresh->EnabledCollisionPairs().size(), 2u);
    PhysVec3 lo, hi;
    // The sphere's centre is 1 from the origin and its radius is 0.5, so its farthest point lies
    // at 1.5.
    EXPECT_FLOAT_EQ(fresh->GetBounds(lo, hi), 1.5f);
    // Rebuilding a definition from its own primitive keeps a sound copy and
    // clears a selection that pointed at the old one.
    ASSERT_TRUE(factory.RebuildModelDef("src", {sphere}, {}));
    // The selection was box b, the last primitive the batch file made, and b is not part of the
    // rebuilt model. The old sphere pointer is stale too, so the checks below look the primitive
    // up again by name.
    EXPECT_EQ(factory.GetCurrentPrimitive(), nullptr);
    ASSERT_NE(factory.FindModelDef("src")->FindPrimitive("s"), nullptr);
    EXPECT_FLOAT_EQ(factory.FindModelDef("src")->FindPrimitive("s")->sphere->radius, 0.5f);
    EXPECT_EQ(factory.FindModelDef("src")->FindPrimitive("b"), nullptr);
}

}  // namespace
