/*
 * Runs lines of the phys_ script language through the factory and checks the definitions, current
 * selection and trace text they leave. A line acts on what earlier lines selected: phys_model
 * picks the model, a shape or joint line adds a primitive and selects it, and property lines
 * change that primitive. Material lines follow a selection of their own, a pair of contact
 * parameters. The last two tests call the number readers directly, without a factory.
 */
#include <cfloat>
#include <string>

#include "core/text/ArgList.h"
#include "knclient/physics/PhysicsFactoryFixture.h"
#include "knclient/physics/PhysicsScriptReaders.h"

namespace {

using PhysicsLanguageTest = PhysicsFactoryFixture;

TEST_F(PhysicsLanguageTest, WrongCountsWriteTheUsageTextExactlyAndChangeNothing) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m");
    struct Case {
        const char* line;
        const char* usage;  // null: nothing reported
    };
    // Texts are compared to the character, including the newline some end with and others lack.
    // The two box lines stand one argument below and one above the range allowed, 5 to 11. The
    // last three lines are ignored without a report.
    const Case cases[] = {
        {"phys_box b 1 2 3",
         "usage: phys_box name mass width height depth [x] [y] [z] [u] [v] [w]\n"},
        {"phys_box b 1 2 3 4 5 6 7 8 9 10 11",
         "usage: phys_box name mass width height depth [x] [y] [z] [u] [v] [w]\n"},
        {"phys_tri_info", "usage: phys_tri_info <name_of_mesh>"},
        {"phys_tri_num_tris", "usage: phys_tri_num_verts <#>"},
        {"phys_tri_vert_info 1 2 3",
         "usage: phys_tri_vert <pt1.x pt1.y pt1.z> <pt2.x pt2.y pt2.z> <pt3.x pt3.y pt3.z>"},
        {"phys_use_skeleton_xfrm", "usage: PHYS_USE_SKELETON_XFRM true/false\n"},
        {"phys_hinge_stiffness 1 2 3",
         "usage: phys_hinge_lower_stiffness stiffness [upper_stiffness]\n"},
        {"phys_hinge_limits", "usage: phys_hinge_lower_limit limit [upper_limit]\n"},
        {"phys_springwheel_suspension_travel", "usage: phys_carwheel_suspension_travel travel\n"},
        {"phys_cone_axis 1 2 3", "usage: phys_cone_axis x y z u v w"},
        {"phys_skeletal_limit_soft_cone 1", "usage: phys_skeletal_limit_soft_cone value\n"},
        {"phys_material_interaction", "usage: phys_material_interaction material1 material2\n"},
        {"phys_model_collides_with_terrain",
         "usage: phys_model_collides_with_terrain [true | false ]"},
        {"phys_sphylinder s 1 2", nullptr},
        {"phys_skeletal_limit_hard_cone 1", nullptr},
        {"phys_default_constraint_orient 1 2", nullptr},
    };
    for (const Case& c : cases) {
        traces.clear();
        Run(c.line);
        if (c.usage == nullptr) {
            EXPECT_TRUE(traces.empty()) << c.line;
        } else {
            ASSERT_EQ(traces.size(), 1u) << c.line;
            EXPECT_EQ(traces[0], c.usage) << c.line;
        }
    }
    EXPECT_TRUE(factory.FindModelDef("m")->Primitives().empty());
}

TEST_F(PhysicsLanguageTest, BoxAtAPositionAndItsBounds) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m\nphys_box b 10 2 4 6 1 2 3 90 0 0\nphys_end_info");
    PhysicsModelDef* m = factory.FindModelDef("m");
    PhysicsPrimitiveDef* b = m->FindPrimitive("b");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->box);
    // The given position is the box's centre: 1 2 3 less half of 2 4 6 gives the minimum 0 0 0.
    // The last three numbers, 90 0 0, leave the orientation at zero.
    EXPECT_EQ(b->box->minimum, (PhysVec3{0, 0, 0}));
    EXPECT_EQ(b->box->maximum, (PhysVec3{2, 4, 6}));
    EXPECT_EQ(b->orientation, (PhysVec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(b->mass, 10);
    PhysVec3 lo, hi;
    EXPECT_FLOAT_EQ(m->GetBounds(lo, hi), 6.0f);
    EXPECT_EQ(lo, (PhysVec3{0, 0, 0}));
    EXPECT_EQ(hi, (PhysVec3{2, 4, 6}));
    // Five arguments: at the origin.
    Run("phys_box c 1 2 2 2");
    // m is still the selected model after phys_end_info, so the box joins it.
    EXPECT_EQ(m->FindPrimitive("c")->box->minimum, (PhysVec3{-1, -1, -1}));
}

TEST_F(PhysicsLanguageTest, TurnedBoxWidensTheBoundsTurned) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m\nphys_box b 10 2 4 6 1 2 3\nphys_orientation 0 0 4096\nphys_end_info");
    PhysVec3 lo, hi;
    const float radius = factory.FindModelDef("m")->GetBounds(lo, hi);
    // The box turns about its own centre 1 2 3. A quarter turn about z swaps the half sizes 1 and
    // 2, so x runs from 1 - 2 to 1 + 2 and y from 2 - 1 to 2 + 1, while z is unchanged.
    EXPECT_NEAR(lo.x, -1, 1e-3);
    EXPECT_NEAR(lo.y, 1, 1e-3);
    EXPECT_NEAR(lo.z, 0, 1e-3);
    EXPECT_NEAR(hi.x, 3, 1e-3);
    EXPECT_NEAR(hi.y, 3, 1e-3);
    EXPECT_NEAR(hi.z, 6, 1e-3);
    EXPECT_FLOAT_EQ(radius, 6);
}

TEST_F(PhysicsLanguageTest, NewModelHasEmptyBoundsAndJointsMergeNothing) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m");
    PhysVec3 lo, hi;
    EXPECT_EQ(factory.FindModelDef("m")->GetBounds(lo, hi), 0.0f);
    // Empty bounds are inverted, low at the largest float and high at its negative, so the first
    // point merged replaces both.
    EXPECT_EQ(lo.x, 3.4028235e38f);
    EXPECT_EQ(hi.x, -3.4028235e38f);
    Run("phys_hinge h a b\nphys_end_info");
    EXPECT_EQ(factory.FindModelDef("m")->GetBounds(lo, hi), 0.0f);
    EXPECT_TRUE(factory.GetExcludeDimensions());
    Run("phys_sphere s 1 1");
    EXPECT_FALSE(factory.GetExcludeDimensions());
}

TEST_F(PhysicsLanguageTest, OrientationInTurnUnits) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m\nphys_box b 1 1 1 1\nphys_orientation 4096 0 -8192");
    const PhysVec3 o = factory.GetCurrentPrimitive()->orientation;
    // Pi is taken as 3.14159, so 4096 units give 1.570795. The closer 1.5707964 is about eleven
    // float steps away, outside the four that EXPECT_FLOAT_EQ allows, so a more precise constant
    // fails here.
    EXPECT_FLOAT_EQ(o.x, 1.570795f);
    EXPECT_FLOAT_EQ(o.y, 0);
    EXPECT_FLOAT_EQ(o.z, -3.14159f);
    Run("phys_orientation 4096.9 0 0");
    EXPECT_FLOAT_EQ(factory.GetCurrentPrimitive()->orientation.x, 1.570795f);
}

TEST_F(PhysicsLanguageTest, SwitchesReadExactWordsOrIntegers) {
    PhysicsFactory_C& factory = Build();
    Run("phys_model m\nphys_box b 1 1 1 1");
    PhysicsPrimitiveDef* p = factory.GetCurrentPrimitive();
    struct Case {
        const char* word;
        bool on;
    };
    // The word must match exactly or the text must be a nonzero integer: 7 is on, while yes and
    // TRUE are off.
    for (const Case& c : {Case{"yes", false}, Case{"1", true}, Case{"7", true}, Case{"true", true},
                          Case{"false", false}, Case{"0", false}, Case{"TRUE", false}}) {
        Run(std::string("phys_model_collides_with_objects ") + c.word);
        EXPECT_EQ(p->HasFlag(PhysicsPrimitiveDef::kCollidesWithObjects), c.on) << c.word;
    }
    // This switch takes the word alone: 1 leaves it off, unlike the switch above.
    Run("phys_use_skeleton_xfrm 1");
    EXPECT_FALSE(p->HasFlag(PhysicsPrimitiveDef::kUseSkeletonXfrm));
    Run("phys_use_skeleton_xfrm true");
    EXPECT_TRUE(p->HasFlag(PhysicsPrimitiveDef::kUseSkeletonXfrm));
}

TEST_F(PhysicsLanguageTest, HingeLimitsAndStiffness) {
    PhysicsFactory_C& factory = Build();
    // One value gives limits of equal size on both sides, two give lower and upper as written. The
    // expected products below repeat the conversion, 3.14159 times a float 1/180, to match its
    // rounding.
    Run("phys_model m\nphys_hinge h a b\nphys_hinge_limits 30");
    HingeConstraintDef& hinge = *factory.GetCurrentPrimitive()->hinge;
    EXPECT_FLOAT_EQ(hinge.lowerLimit, -0.52359837f);
    EXPECT_FLOAT_EQ(hinge.upperLimit, 0.52359837f);
    Run("phys_hinge_limits -10 45");
    EXPECT_FLOAT_EQ(hinge.lowerLimit, -10 * 3.14159f * 0.0055555557f);
    EXPECT_FLOAT_EQ(hinge.upperLimit, 45 * 3.14159f * 0.0055555557f);
    Run("phys_hinge_stiffness 500");
    EXPECT_EQ(hinge.lowerStiffness, 500);
    EXPECT_EQ(hinge.upperStiffness, 500);
    EXPECT_EQ(hinge.axisAngles, (std::array<int32_t, 3>{0, 0, 1}));
    Run("phys_hinge_axis 10.7 -3.9 4096");
    // Axis values are cut toward zero and kept in turn units: -3.9 becomes -3, where rounding down
    // would give -4.
    EXPECT_EQ(hinge.axisAngles, (std::array<int32_t, 3>{10, -3, 4096}));
}

TEST_F(PhysicsLanguageTest, MaterialInteractionsSelectPairs) {
    PhysicsFactory_C& factory = Build();
    physkit::Universe& u = *factory.GetUniverse();
    Run("phys_material_interaction rubber");
    // Index 0 is the partner when a line names just one material, so the first named material gets
    // 1.
    const int32_t rubber = factory.FindMaterialIndex("rubber");
    EXPECT_EQ(rubber, 1);
    EXPECT_EQ(factory.GetCurrentMaterialInteraction(), u.GetContactParams(rubber, 0));
    Run("phys_material_interaction rubber+metal");
    const int32_t metal = factory.FindMaterialIndex("metal");
    EXPECT_EQ(metal, 2);
    EXPECT_EQ(factory.GetCurrentMaterialInteraction(), u.GetContactParams(rubber, metal));
    Run("phys_material_friction 0.5");
    EXPECT_EQ(u.GetContactParams(1, 2)->friction1, 0.5f);
    EXPECT_EQ(u.GetContactParams(1, 2)->friction2, 0.5f);
    Run("phys_material_friction 0.25 0.75");
    EXPECT_EQ(u.GetContactParams(1, 2)->friction1, 0.25f);
    EXPECT_EQ(u.GetContactParams(1, 2)->friction2, 0.75f);
    traces.clear();
    Run("phys_material_dimensions 3");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0],
              "PhysicsFactory_C::SetMaterialDimensions(3): Dimensions must be 0, 1 or 2.\n");
    // The type still has two directions, so the 3 was refused before anything was stored.
    EXPECT_EQ(u.GetContactParams(1, 2)->type, physkit::ContactType::kTwoDirections);
    Run("phys_material_dimensions 1\nphys_material_restitution -2");
    EXPECT_EQ(u.GetContactParams(1, 2)->type, physkit::ContactType::kOneDirection);
    EXPECT_EQ(u.GetContactParams(1, 2)->restitution, 0.0f);

    // At 300 characters the name would not fit a 256-byte buffer; if it were cut, the lookup by
    // the whole name would fail.
    const std::string longName(300, 'q');
    Run("phys_material_interaction " + longName + "+metal");
    EXPECT_EQ(factory.FindMaterialIndex(InternName(longName.c_str())), 3);
    std::vector<StringRef> names;
    EXPECT_EQ(factory.GetMaterialNames(names), 3);
}

TEST_F(PhysicsLanguageTest, MaterialTableRefusesTheHundredthIndex) {
    PhysicsFactory_C& factory = Build();
    for (int i = 1; i <= 99; ++i) {
        Run("phys_material_interaction m" + std::to_string(i));
    }
    EXPECT_EQ(factory.FindMaterialIndex("m99"), 99);
    // A refused material must not disturb the selection. It stays on m99, so the softness line
    // below finds a pair and reports nothing.
    physkit::ContactParams* before = factory.GetCurrentMaterialInteraction();
    Run("phys_material_interaction one_too_many");
    EXPECT_EQ(factory.FindMaterialIndex("one_too_many"), -1);
    EXPECT_EQ(factory.GetCurrentMaterialInteraction(), before);
    traces.clear();
    Run("phys_material_softness 0.1");
    EXPECT_TRUE(traces.empty());
}

TEST_F(PhysicsLanguageTest, NoSelectionTextsName) {
    Build();
    struct Case {
        const char* line;
        const char* text;
    };
    // No line selects anything, so one case cannot hide the next one's report. The texts also pin
    // the number formats: two decimals for the offset, six for friction, and 1 for the word true.
    const Case cases[] = {
        {"phys_box b 1 1 1 1", "PhysicsFactory_C::AddBox('b'): No physics model selected.\n"},
        {"phys_carwheel w c x",
         "PhysicsFactory_C::AddCarWheelConstraint('w', 'c', 'x'): No physics model selected.\n"},
        {"phys_tri_vert_info 0 0 0 1 0 0 0 1 0",
         "PhysicsFactory_C::AddTriangleToReferenceTriangleSoup(): No physics model selected.\n"},
        {"phys_com_offset 1 2 3",
         "PhysicsFactory_C::SetCenterOfMassOffset(1.00, 2.00, 3.00): No physics primitive "
         "selected.\n"},
        {"phys_bonewrite spine x",
         "PhysicsFactory_C::AddBoneWriteAxis('spine', 'x'): No physics primitive selected.\n"},
        {"phys_use_skeleton_xfrm true",
         "PhysicsFactory_C::SetUseSkeletonXfrm( 1 ): No physics primitive selected.\n"},
        {"phys_aggregate 4", "PhysicsFactory_C::AddAggregate('4'): No physics model selected.\n"},
        {"phys_carwheel_steers 1",
         "PhysicsFactory_C::SetSuspensionSteers(1): No physics primitive selected.\n"},
        {"phys_material_friction 1 2",
         "PhysicsFactory_C::SetMaterialFriction(1.000000 2.000000): No material interaction "
         "selected.\n"},
        {"phys_skeletal_limit_hard_cone 1 2",
         "PhysicsFactory_C::SetSkeletalHardConeLimits(1.00, 2.00): No physics primitive "
         "selected.\n"},
    };
    for (const Case& c : cases) {
        traces.clear();
        Run(c.line);
        ASSERT_EQ(traces.size(), 1u) << c.line;
        EXPECT_EQ(traces[0], c.text) << c.line;
    }
    // The hinge and sphylinder builders never reported a missing model.
    traces.clear();
    Run("phys_hinge h a b\nphys_sphylinder s 1 1 1");
    EXPECT_TRUE(traces.empty());
}

TEST_F(PhysicsLanguageTest, WheelValuesGoToWhicheverWheelThePrimitiveHas) {
    PhysicsFactory_C& factory = Build();
    // The travel line names a spring wheel but the selected primitive is a car wheel, and its
    // travel is the one set.
    Run("phys_model car\nphys_carwheel w chassis wheel\nphys_springwheel_suspension_travel 0.3");
    PhysicsPrimitiveDef* car = factory.GetCurrentPrimitive();
    EXPECT_FLOAT_EQ(car->carWheel->travel, 0.3f);
    EXPECT_FLOAT_EQ(car->carWheel->chassisHeight, 0.5f);
    Run("phys_carwheel_steers 1\nphys_carwheel_drives true\nphys_carwheel_brakes 0");
    EXPECT_TRUE(factory.WheelSteers("car", "w"));
    EXPECT_TRUE(factory.WheelDrives("car", "w"));
    EXPECT_FALSE(factory.WheelBrakes("car", "w"));

    Run("phys_prismaticwheel p chassis wheel");
    traces.clear();
    // A prismatic wheel refuses the setting yet answers true when asked whether it steers; the
    // spring wheel below answers the same without any setting.
    Run("phys_carwheel_steers 1");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0],
              "PhysicsFactory_C::SetSuspensionSteers(1): Selected physics primitive is not a car "
              "wheel constraint.\n");
    EXPECT_TRUE(factory.WheelSteers("car", "p"));

    Run("phys_springwheel s chassis wheel\nphys_box body 1 1 1 1");
    EXPECT_TRUE(factory.WheelSteers("car", "s"));
    EXPECT_FALSE(factory.WheelSteers("car", "body"));
    EXPECT_FALSE(factory.WheelSteers("car", "missing"));
    traces.clear();
    Run("phys_springwheel_suspension_travel 0.3");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(
        traces[0],
        "PhysicsFactory_C::SetSuspensionTravel(0.30): Selected physics primitive is not a car "
        "wheel constraint.\n");
}

TEST_F(PhysicsLanguageTest, TriangleSoupsAndWhatFollowsTheirEnd) {
    PhysicsFactory_C& factory = Build();
    // phys_tri_info makes a model of the given name with a primitive called root, which gathers
    // the triangles.
    Run("phys_tri_info soup\nphys_tri_num_tris 2\n"
        "phys_tri_vert_info 0 0 0 1 0 0 0 1 0\nphys_tri_vert_info 1 0 0 1 1 0 0 1 0\n"
        "phys_tri_end");
    PhysicsPrimitiveDef* root = factory.FindModelDef("soup")->FindPrimitive("root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->triangles.size(), 2u);
    EXPECT_EQ(factory.GetCurrentModel(), nullptr);
    // phys_tri_end drops the model but keeps the primitive: the cookie still reaches root, while a
    // box, which needs a model, is refused.
    Run("phys_cookie after");
    EXPECT_EQ(root->cookie, InternName("after"));
    traces.clear();
    Run("phys_box b 1 1 1 1");
    EXPECT_EQ(LastTrace(), "PhysicsFactory_C::AddBox('b'): No physics model selected.\n");
    // With an argument the end line is ignored.
    Run("phys_model soup\nphys_tri_end now");
    EXPECT_EQ(factory.GetCurrentModel(), factory.FindModelDef("soup"));
}

TEST_F(PhysicsLanguageTest, PrimitivePropertiesAndTheFourthTextureTransform) {
    PhysicsFactory_C& factory = Build();
    // Axis letters are read in either case, and the second x adds nothing. The unknown q is
    // reported, and x and Y still take effect.
    Run("phys_model m\nphys_sphere s 2 0.5 1 2 3\nphys_bonewrite spine x Y x q");
    PhysicsPrimitiveDef* s = factory.GetCurrentPrimitive();
    EXPECT_EQ(s->boneWrite[0].size(), 1u);
    EXPECT_EQ(s->boneWrite[1].size(), 1u);
    EXPECT_EQ(LastTrace(),
              "PhysicsFactory_C::AddBoneWriteAxis('spine', 'q'): The axis 'q' does not exist.\n");
    Run("phys_texture a b c 1\nphys_texture a b c 2\nphys_texture a b c 3");
    traces.clear();
    // Three transforms fit. The fourth is reported and dropped, and must not overwrite the third,
    // whose factor stays 3.
    Run("phys_texture a b c 4");
    EXPECT_EQ(s->textureTransformCount, 3);
    EXPECT_EQ(s->textureTransforms[2].factor, 3.0f);
    EXPECT_EQ(traces.size(), 1u);
    Run("phys_aggregate 0x10\nphys_shares_geometry false\nphys_enable_coll a b");
    // 0x10 is read as decimal and stops at the x, hence 0.
    EXPECT_EQ(s->aggregateId, 0);
    EXPECT_FALSE(s->HasFlag(PhysicsPrimitiveDef::kSharesGeometry));
    EXPECT_EQ(factory.FindModelDef("m")->EnabledCollisionPairs().size(), 2u);
    // Same name again: the second replaces the first.
    Run("phys_box s 1 1 1 1");
    // Looked up afresh, since s points to the definition that was replaced.
    ASSERT_TRUE(factory.FindModelDef("m")->FindPrimitive("s")->box);
    EXPECT_EQ(factory.FindModelDef("m")->Primitives().size(), 1u);
}

TEST(PhysicsScriptReaders, NumbersAreDecimalOnly) {
    struct Case {
        const char* text;
        float value;
    };
    // strtof would accept 0x10, inf and nan, so these cases fail if it is used on the raw text.
    // Reading skips leading blanks and stops at the first character that does not fit, as in
    // -2.5e1x = -25; overflow is held at the largest float.
    for (const Case& c :
         {Case{"0x10", 0}, Case{"inf", 0}, Case{"nan", 0}, Case{"  -2.5e1x", -25}, Case{".5", 0.5f},
          Case{"abc", 0}, Case{"1e999", FLT_MAX}, Case{"-1e999", -FLT_MAX}, Case{"3.", 3}}) {
        EXPECT_EQ(ReadPhysNumber(c.text), c.value) << c.text;
    }
    EXPECT_EQ(ReadPhysInteger("0x10"), 0);
    EXPECT_EQ(ReadPhysInteger(" -42z"), -42);
    // Overflow is held at the largest 32-bit integer instead of wrapping.
    EXPECT_EQ(ReadPhysInteger("99999999999"), 2147483647);
    EXPECT_FLOAT_EQ(ReadDegrees("30"), 0.52359837f);
}

TEST(PhysicsScriptReaders, OptionalRealsReadTheSixthOnlyAtTheExactCount) {
    float out[6];
    // The 6 counts the command word: token 6 is the first optional number, here 5, after the name,
    // mass and three sizes. Missing numbers come back as 0, and reusing out shows that they are
    // written. With one token too many the sixth is 0, though the fifth is still read.
    ReadOptionalReals(6, ArgList("phys_box b 1 2 3 4 5 6 7 8 9 10"), out);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[5], 10);
    ReadOptionalReals(6, ArgList("phys_box b 1 2 3 4 5 6 7 8 9 10 11"), out);
    EXPECT_EQ(out[4], 9);
    EXPECT_EQ(out[5], 0);
    ReadOptionalReals(6, ArgList("phys_box b 1 2 3 4 5"), out);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 0);
}

}  // namespace
