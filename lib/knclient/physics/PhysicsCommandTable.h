/*
 * Holds the physics script commands as one macro list and expands it twice, into an enum of
 * command ids and a table of rows. Because both come from the same list in the same order, a
 * command's enum value is also its index in the table. Code that reads a script can match a word
 * against the names, check the token count against the row's bounds and then branch on the id. The
 * list mentions usage constants defined further down, which works because names in a macro body
 * are looked up only where it is expanded.
 */
#pragma once
#include <cstdint>

// The 87 phys_ commands: one row each with its id, name, the argument counts
// it accepts (tokens after the command word) and the usage text a wrong count
// reports (null: a wrong count reports nothing).  The texts are the
// program's own, odd ones included.
constexpr int kAnyCount = 1000;

// The bounds follow the optional arguments: phys_box needs name, mass, width, height and depth,
// which makes 5, and may add x, y, z, u, v and w, which makes 11. phys_bonewrite takes a bone and
// one to six axes, hence 2 to 7. Every line except the last must end in a backslash. No // comment
// may stand inside the list, because the backslashes join the lines and the comment would swallow
// the rows after it.
#define PHYS_COMMANDS(X)                                                                          \
    X(Model, "phys_model", 1, 1, "usage: phys_model name\n")                                      \
    X(TriInfo, "phys_tri_info", 1, 1, "usage: phys_tri_info <name_of_mesh>")                      \
    X(TriNumTris, "phys_tri_num_tris", 1, 1, "usage: phys_tri_num_verts <#>")                     \
    X(TriVertInfo, "phys_tri_vert_info", 9, 9,                                                    \
      "usage: phys_tri_vert <pt1.x pt1.y pt1.z> <pt2.x pt2.y pt2.z> <pt3.x pt3.y pt3.z>")         \
    X(TriEnd, "phys_tri_end", 0, 0, nullptr)                                                      \
    X(Box, "phys_box", 5, 11,                                                                     \
      "usage: phys_box name mass width height depth [x] [y] [z] [u] [v] [w]\n")                   \
    X(Sphere, "phys_sphere", 3, 9,                                                                \
      "usage: phys_sphere name mass radius [x] [y] [z] [u] [v] [w]\n")                            \
    X(Cylinder, "phys_cylinder", 4, 10,                                                           \
      "usage: phys_cylinder name mass radius height [x] [y] [z] [u] [v] [w]\n")                   \
    X(Sphylinder, "phys_sphylinder", 4, 10, nullptr)                                              \
    X(DynamicsOnly, "phys_dynamics_only", 5, 5,                                                   \
      "usage: phys_dynamics_only name mass [x] [y] [z]\n")                                        \
    X(EndInfo, "phys_end_info", 0, kAnyCount, nullptr)                                            \
    X(Cookie, "phys_cookie", 1, 1, "usage: phys_cookie name\n")                                   \
    X(ComOffset, "phys_com_offset", 3, 3, "usage: phys_com_offset x y z\n")                       \
    X(BoneWrite, "phys_bonewrite", 2, 7,                                                          \
      "usage: phys_bonewrite bone axis [axis] [axis] [axis] [axis] [axis]\n")                     \
    X(Orientation, "phys_orientation", 3, 3,                                                      \
      "usage: phys_orientation [xangle] [yangle] [zangle]\n")                                     \
    X(DriverBone, "phys_driverbone", 1, 1, "usage: phys_driverbone bone\n")                       \
    X(Texture, "phys_texture", 4, 4, "usage: phys_texture material axis texcoord factor\n")       \
    X(CollisionBoneOffset, "phys_collisionboneoffset", 3, 3,                                      \
      "usage: phys_collisionboneoffset x y z\n")                                                  \
    X(OffsetLowLimit, "phys_offset_lowlimit", 3, 3, "usage: phys_offset_lowlimit x y z\n")        \
    X(OffsetHighLimit, "phys_offset_highlimit", 3, 3, "usage: phys_offset_highlimit x y z\n")     \
    X(BodyPosition, "phys_body_position", 3, 3, "usage: phys_body_position x y z\n")              \
    X(Material, "phys_material", 1, 1, "usage: phys_material name\n")                             \
    X(Aggregate, "phys_aggregate", 1, 1, "usage: phys_aggregate id\n")                            \
    X(CollidesWithObjects, "phys_model_collides_with_objects", 1, 1,                              \
      "usage: phys_model_collides_with_objects [true | false ]")                                  \
    X(CollidesWithTerrain, "phys_model_collides_with_terrain", 1, 1,                              \
      "usage: phys_model_collides_with_terrain [true | false ]")                                  \
    X(FrictionlessWithTerrain, "phys_model_frictionless_with_terrain", 1, 1, nullptr)             \
    X(UseSkeletonXfrm, "phys_use_skeleton_xfrm", 1, 1,                                            \
      "usage: PHYS_USE_SKELETON_XFRM true/false\n")                                               \
    X(SharesGeometry, "phys_shares_geometry", 1, 1, "usage: phys_shares_geometry [true/false]")   \
    X(RaytraceExcludeDimensions, "phys_raytrace_excludedimensions", 1, 1,                         \
      "usage: phys_raytrace_excludedimensions [true | false ]")                                   \
    X(EnableColl, "phys_enable_coll", 2, 2, "usage: phys_enable_coll name1 name2")                \
    X(DefaultConstraintOrient, "phys_default_constraint_orient", 3, 3, nullptr)                   \
    X(CallbackType, "phys_callback_type", 0, kAnyCount, nullptr)                                  \
    X(CarWheel, "phys_carwheel", 3, 3, "usage: phys_carwheel name chassisbody wheelbody\n")       \
    X(PrismaticWheel, "phys_prismaticwheel", 3, 3,                                                \
      "usage: phys_prismaticwheel name chassisbody wheelbody\n")                                  \
    X(SpringWheel, "phys_springwheel", 3, 3,                                                      \
      "usage: phys_springwheel name chassisbody wheelbody\n")                                     \
    X(Rpro, "phys_rpro", 3, 3, "usage: phys_rpro name parentbody childbody\n")                    \
    X(Cone, "phys_cone", 3, 3, "usage: phys_cone name parentbody childbody\n")                    \
    X(BallSocket, "phys_ballsocket", 3, 3, "usage: phys_ballsocket name parentbody childbody\n")  \
    X(Hinge, "phys_hinge", 3, 3, "usage: phys_hinge name parentbody childbody\n")                 \
    X(Skeletal, "phys_skeletal", 3, 3, "usage: phys_skeletal name parentbody childbody\n")        \
    X(CarWheelChassisHeight, "phys_carwheel_suspension_chassisheight", 1, 1, kUsageHeight)        \
    X(CarWheelTravel, "phys_carwheel_suspension_travel", 1, 1, kUsageTravel)                      \
    X(CarWheelDamping, "phys_carwheel_suspension_damping", 1, 1, kUsageDamping)                   \
    X(CarWheelZtoS, "phys_carwheel_suspension_ztos", 1, 1, kUsageZtoS)                            \
    X(CarWheelSoftness, "phys_carwheel_suspension_softness", 1, 1, kUsageSoftness)                \
    X(PrismaticChassisHeight, "phys_prismaticwheel_suspension_chassisheight", 1, 1, kUsageHeight) \
    X(PrismaticTravel, "phys_prismaticwheel_suspension_travel", 1, 1, kUsageTravel)               \
    X(PrismaticDamping, "phys_prismaticwheel_suspension_damping", 1, 1, kUsageDamping)            \
    X(PrismaticZtoS, "phys_prismaticwheel_suspension_ztos", 1, 1, kUsageZtoS)                     \
    X(PrismaticSoftness, "phys_prismaticwheel_suspension_softness", 1, 1, kUsageSoftness)         \
    X(SpringChassisHeight, "phys_springwheel_suspension_chassisheight", 1, 1, kUsageHeight)       \
    X(SpringTravel, "phys_springwheel_suspension_travel", 1, 1, kUsageTravel)                     \
    X(SpringDamping, "phys_springwheel_suspension_damping", 1, 1, kUsageDamping)                  \
    X(SpringZtoS, "phys_springwheel_suspension_ztos", 1, 1, kUsageZtoS)                           \
    X(SpringSoftness, "phys_springwheel_suspension_softness", 1, 1, kUsageSoftness)               \
    X(CarWheelSteers, "phys_carwheel_steers", 1, 1, "usage: phys_carwheel_steers steers\n")       \
    X(CarWheelDrives, "phys_carwheel_drives", 1, 1, "usage: phys_carwheel_drives drives\n")       \
    X(CarWheelBrakes, "phys_carwheel_brakes", 1, 1, "usage: phys_carwheel_brakes brakes\n")       \
    X(RproLinearStrength, "phys_rpro_linearstrength", 3, 3,                                       \
      "usage: phys_rpro_linearstrength x y z\n")                                                  \
    X(RproAngularStrength, "phys_rpro_angularstrength", 3, 3,                                     \
      "usage: phys_rpro_angularstrength x y z\n")                                                 \
    X(ConeAxis, "phys_cone_axis", 6, 6, "usage: phys_cone_axis x y z u v w")                      \
    X(ConeHalfAngle, "phys_cone_half_angle", 1, 1, "usage: phys_cone_half_angle angle")           \
    X(ConeStiffness, "phys_cone_stiffness", 1, 1, "usage: phys_cone_stiffness stiffness")         \
    X(ConeDamping, "phys_cone_damping", 1, 1, "usage: phys_cone_damping damping")                 \
    X(BallSocketPosOffset, "phys_ballsocket_pos_offset", 3, 3,                                    \
      "usage: phys_ballsocket_pos_offset x y z\n")                                                \
    X(HingeAxis, "phys_hinge_axis", 3, 3, "usage: phys_hinge_axis x y z\n")                       \
    X(HingeStiffness, "phys_hinge_stiffness", 1, 2,                                               \
      "usage: phys_hinge_lower_stiffness stiffness [upper_stiffness]\n")                          \
    X(HingeLimits, "phys_hinge_limits", 1, 2,                                                     \
      "usage: phys_hinge_lower_limit limit [upper_limit]\n")                                      \
    X(HingePosOffset, "phys_hinge_pos_offset", 3, 3, "usage: phys_hinge_pos_offset x y z\n")      \
    X(SkeletalPosOffset, "phys_skeletal_pos_offset", 3, 3, nullptr)                               \
    X(SkeletalAxis, "phys_skeletal_axis", 3, kAnyCount, "usage: phys_skeletal_axis x y z")        \
    X(SkeletalHardTwist, "phys_skeletal_limit_hard_twist", 1, 1,                                  \
      "usage: phys_skeletal_limit_hard_twist twist\n")                                            \
    X(SkeletalHardCone, "phys_skeletal_limit_hard_cone", 2, 2, nullptr)                           \
    X(SkeletalSoftTwist, "phys_skeletal_limit_soft_twist", 1, 1,                                  \
      "usage: phys_skeletal_limit_soft_twist twist\n")                                            \
    X(SkeletalSoftCone, "phys_skeletal_limit_soft_cone", 2, 2,                                    \
      "usage: phys_skeletal_limit_soft_cone value\n")                                             \
    X(SkeletalSoftConeStiffness, "phys_skeletal_limit_soft_cone_stiffness", 1, 1,                 \
      "usage: phys_skeletal_limit_soft_cone_stiffness stiffness\n")                               \
    X(SkeletalSoftConeDamping, "phys_skeletal_limit_soft_cone_damping", 1, 1,                     \
      "usage: phys_skeletal_limit_soft_cone_damping damping\n")                                   \
    X(SkeletalSoftTwistStiffness, "phys_skeletal_limit_soft_twist_stiffness", 1, 1,               \
      "usage: phys_skeletal_limit_soft_twist_stiffness stiffness [upper_stiffness]\n")            \
    X(SkeletalSoftTwistDamping, "phys_skeletal_limit_soft_twist_damping", 1, 1,                   \
      "usage: phys_skeletal_limit_soft_twist_damping damping\n")                                  \
    X(MaterialInteraction, "phys_material_interaction", 1, 2,                                     \
      "usage: phys_material_interaction material1 material2\n")                                   \
    X(MaterialDimensions, "phys_material_dimensions", 1, 1,                                       \
      "usage: phys_material_dimensions dimensions\n")                                             \
    X(MaterialFriction, "phys_material_friction", 1, 2,                                           \
      "usage: phys_material_friction value [value2]\n")                                           \
    X(MaterialSoftness, "phys_material_softness", 1, 1,                                           \
      "usage: phys_material_softness softness\n")                                                 \
    X(MaterialAdhesion, "phys_material_adhesion", 1, 1,                                           \
      "usage: phys_material_adhesion adhesion\n")                                                 \
    X(MaterialRestitution, "phys_material_restitution", 1, 1,                                     \
      "usage: phys_material_restitution restitution\n")                                           \
    X(MaterialPrimarySlip, "phys_material_primaryslip", 1, 1,                                     \
      "usage: phys_material_primaryslip slip\n")                                                  \
    X(MaterialSecondarySlip, "phys_material_secondaryslip", 1, 1,                                 \
      "usage: phys_material_secondaryslip slip\n")

// The three wheel kinds share one handler per suspension value and report
// the car wheel's usage text.
inline constexpr const char* kUsageHeight =
    "usage: phys_carwheel_suspension_chassisheight height\n";
// Three rows use this text, so a wrong count for phys_springwheel_suspension_travel prints the
// name phys_carwheel_suspension_travel.
inline constexpr const char* kUsageTravel = "usage: phys_carwheel_suspension_travel travel\n";
// A string literal lives as long as the program, so a table row can keep the bare pointer and
// nothing has to free it.
inline constexpr const char* kUsageDamping = "usage: phys_carwheel_suspension_damping damping\n";
// The const covers the characters and constexpr covers the pointer itself, which is what lets the
// constexpr table below use it.
inline constexpr const char* kUsageZtoS = "usage: phys_carwheel_suspension_ztos ztos\n";
// These constants must come before kPhysCommands, the first place where the usage names become
// real code. The enum expansion throws the usage argument away and doesn't need them.
inline constexpr const char* kUsageSoftness = "usage: phys_carwheel_suspension_softness softness\n";

// Values count up from 0 in list order: kModel is 0, kTriInfo 1, kBox 5 and kMaterialSecondarySlip
// 86. Inserting a row anywhere but at the end renumbers the commands behind it, so a number kept
// outside this enum would then mean another command. Two rows with the same id fail to compile as
// a repeated enumerator, but two rows with the same command word go unnoticed.
enum class PhysCommand : int32_t {
// Keeps the first argument and drops the other four. The ## operator glues the k in front, so
// X(Box, ...) becomes kBox and a comma; the id must therefore be a bare identifier. The macro is
// undefined again right after its use, so it doesn't leak into files that include this header.
#define PHYS_COMMAND_ID(id, name, minimum, maximum, usage) k##id,
    // The expansion ends in a comma, so kCount can follow directly. It has to stay last: its value
    // is then the number of commands, one more than the highest id, and it has no row of its own.
    PHYS_COMMANDS(PHYS_COMMAND_ID)
#undef PHYS_COMMAND_ID
        kCount
};

// An aggregate without constructors: the braces in PHYS_COMMAND_ROW fill the fields strictly by
// position. A change of field order here has to be made in that macro too, and swapping the two
// int bounds would compile unnoticed.
struct PhysCommandRow {
    // Equal to the row's own index, so code that has an id can reach its row without searching.
    PhysCommand id;
    // The whole command word, phys_ prefix included. Comparing it with == would compare addresses,
    // so matching needs a string comparison.
    const char* name;
    // Least number of tokens after the command word. It is 0 for phys_tri_end, phys_end_info and
    // phys_callback_type, which may stand alone.
    int minimum;
    // Greatest number of tokens, equal to minimum where the count is fixed, as with 3 and 3 for
    // phys_hinge. Where kAnyCount stands here, as for phys_skeletal_axis, only the minimum matters
    // in practice.
    int maximum;
    // Null for some rows, such as phys_sphylinder, so test it before printing. Some texts end in a
    // newline and others don't, so a printer can't count on one.
    const char* usage;
};

// This second expansion keeps all five arguments, so X(Box, ...) becomes the row at index 5 with
// kBox, "phys_box", 5, 11 and its text. The array takes its size from the rows. They stand in list
// order, not sorted by name, so a binary search on the command word would fail. As a constexpr
// object the table is ready before any start-up code runs.
inline constexpr PhysCommandRow kPhysCommands[] = {
#define PHYS_COMMAND_ROW(id, name, minimum, maximum, usage) \
    {PhysCommand::k##id, name, minimum, maximum, usage},
    PHYS_COMMANDS(PHYS_COMMAND_ROW)
#undef PHYS_COMMAND_ROW
};

// Adding or losing a row stops the build until this number is changed with it. Only the count is
// compared: swapping two rows still passes although it changes their ids. PhysCommand is a scoped
// enum, hence the cast.
static_assert(static_cast<int>(PhysCommand::kCount) == 87, "the language has 87 commands");
