// The sample map's placed objects: the beacon (a yellow post) and beside it a
// high-explosive mine
// that fades out towards its render range, an ammunition box, a door and a
// small ground vehicle and a hover vehicle, each a mesh of its own, an
// outpost building with two walls, a warpgate, and the "barrier" type the client makes
// its barriers of.  The door is the map's own
// object: its item in the map mesh's portal system.
#include <strings.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "dbcompiler/DbCompiler.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleTransport.h"

namespace samplecontent {

namespace {

// A closed prism of `sides` sides: radius r, height h, one colour, both
// windings (no culling rule hides it).
MeshFileSection Prism(const char* material, int sides, float r, float h, uint32_t argb) {
    MeshFileSection section;
    section.material = material;
    section.vertexFormat = 1;
    for (int k = 0; k < sides; ++k) {
        const float a = 6.2831853f * float(k) / float(sides) + 0.7853982f;
        const float x = r * std::cos(a), y = r * std::sin(a);
        AppendLitVertex(section.vertices, x, y, 0.0f, argb, 0, 0);
        AppendLitVertex(section.vertices, x, y, h, argb, 0, 1);
    }
    AppendLitVertex(section.vertices, 0, 0, h, argb, 0.5f, 0.5f);
    section.vertexCount = uint32_t(sides * 2 + 1);
    const auto top = static_cast<uint16_t>(sides * 2);
    for (int k = 0; k < sides; ++k) {
        const auto a = static_cast<uint16_t>(k * 2),
                   b = static_cast<uint16_t>(((k + 1) % sides) * 2);
        for (uint16_t index :
             {a, b, uint16_t(b + 1), a, uint16_t(b + 1), uint16_t(a + 1), a, uint16_t(a + 1),
              uint16_t(b + 1), a, uint16_t(b + 1), b, uint16_t(a + 1), uint16_t(b + 1), top,
              uint16_t(a + 1), top, uint16_t(b + 1)}) {
            section.indices.push_back(index);
        }
    }
    section.bounds = {-r, -r, 0.0f, r, r, h};
    return section;
}

// Appends a closed box from corner lo to corner hi to the section, one
// colour, both windings; the section's bounds grow to hold it.
void AppendBox(MeshFileSection& section, const std::array<float, 3>& lo,
               const std::array<float, 3>& hi, uint32_t argb) {
    const float corners[8][3] = {
        {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
        {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    for (const auto& c : corners) {
        AppendLitVertex(section.vertices, c[0], c[1], c[2], argb, 0, c[2] > lo[2] ? 1.0f : 0.0f);
    }
    const auto base = static_cast<uint16_t>(section.vertexCount);
    section.vertexCount += 8;
    static constexpr uint16_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                              {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kFaces) {
        for (uint16_t index :
             {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]}) {
            section.indices.push_back(static_cast<uint16_t>(base + index));
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        section.bounds[axis] = std::min(section.bounds[axis], lo[axis]);
        section.bounds[axis + 3] = std::max(section.bounds[axis + 3], hi[axis]);
    }
}

// A closed box of width w (x), depth d (y) and height h standing on its
// origin, one colour, both windings.
MeshFileSection Slab(const char* material, float w, float d, float h, uint32_t argb) {
    MeshFileSection section;
    section.material = material;
    section.vertexFormat = 1;
    section.bounds = {0, 0, 0, 0, 0, 0};
    AppendBox(section, {-w / 2, -d / 2, 0.0f}, {w / 2, d / 2, h}, argb);
    return section;
}

// A carried flag: a grey pole with a red cloth at its top, held out along x.
MeshFileSection FlagSection(const char* material) {
    MeshFileSection section = Prism(material, 6, 0.06f, 2.4f, 0xFF9A9A9Au);
    AppendBox(section, {0.06f, -0.03f, 1.6f}, {1.0f, 0.03f, 2.35f}, 0xFFC02828u);
    return section;
}

// One mesh on a two-bone skeleton, as the client's mesh sequences want.
MeshFile ObjectMeshFile(const char* name, MeshFileSection section) {
    MeshFileMesh mesh;
    mesh.name = std::string(name) + "_body";
    mesh.bounds = section.bounds;
    mesh.sections.push_back(std::move(section));
    MeshFile file;
    file.name = name;
    file.flags |= MeshFile::kSkeletons;
    file.bounds = mesh.bounds;
    file.meshes.push_back(std::move(mesh));
    MeshFileSkeleton skeleton;
    skeleton.name = "Bip01";
    MeshFileBone root;
    root.name = "Bip01";
    root.parent = -1;
    MeshFileBone body;
    body.name = "Bip01_Body";
    skeleton.bones = {root, body};
    skeleton.skins = {{std::string(name) + "_body", 1}};
    file.skeletons.push_back(std::move(skeleton));
    return file;
}

// The billboard: a sand-coloured panel and, on its east side, the face an
// advertisement is swapped onto.
MeshFile BillboardMeshFile() {
    MeshFile file =
        ObjectMeshFile(kBillboardType, Slab(kBillboardType, 0.3f, 8.0f, 5.0f, 0xFFC8B070u));
    MeshFileSection face;
    face.material = kBillboardFaceMaterial;
    face.vertexFormat = 1;
    face.bounds = {0, 0, 0, 0, 0, 0};
    AppendBox(face, {0.15f, -3.8f, 0.7f}, {0.2f, 3.8f, 4.8f}, 0xFFFFFFFFu);
    MeshFileMesh& mesh = file.meshes.front();
    for (int axis = 0; axis < 3; ++axis) {
        mesh.bounds[axis] = std::min(mesh.bounds[axis], face.bounds[axis]);
        mesh.bounds[axis + 3] = std::max(mesh.bounds[axis + 3], face.bounds[axis + 3]);
    }
    mesh.sections.push_back(std::move(face));
    file.bounds = mesh.bounds;
    return file;
}

// A closed box between two corners, one colour, both windings.
MeshFileSection BuggyBox(const char* material, const float lo[3], const float hi[3],
                         uint32_t argb) {
    MeshFileSection section;
    section.material = material;
    section.vertexFormat = 1;
    const float corners[8][3] = {
        {lo[0], lo[1], lo[2]}, {hi[0], lo[1], lo[2]}, {hi[0], hi[1], lo[2]}, {lo[0], hi[1], lo[2]},
        {lo[0], lo[1], hi[2]}, {hi[0], lo[1], hi[2]}, {hi[0], hi[1], hi[2]}, {lo[0], hi[1], hi[2]}};
    for (const auto& c : corners) {
        AppendLitVertex(section.vertices, c[0], c[1], c[2], argb, 0, c[2] > lo[2] ? 1.0f : 0.0f);
    }
    section.vertexCount = 8;
    static constexpr uint16_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                              {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kFaces) {
        for (uint16_t index :
             {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]}) {
            section.indices.push_back(index);
        }
    }
    section.bounds = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    return section;
}

// A wheel: a closed drum of radius r and width w round an axle along y
// through (x, y, z), its tread in two alternating colours so its spin
// shows, both windings.
MeshFileSection BuggyWheelDrum(const char* material, float x, float y, float z, float r, float w,
                               uint32_t dark, uint32_t light) {
    constexpr int kSides = 12;
    MeshFileSection section;
    section.material = material;
    section.vertexFormat = 1;
    uint16_t count = 0;
    auto vertex = [&](float vx, float vz, float side, uint32_t argb) {
        AppendLitVertex(section.vertices, x + vx, y + side, z + vz, argb, 0, 0);
        return count++;
    };
    auto both = [&](uint16_t a, uint16_t b, uint16_t c) {
        for (uint16_t index : {a, b, c, a, c, b}) {
            section.indices.push_back(index);
        }
    };
    for (int k = 0; k < kSides; ++k) {
        const float a0 = 6.2831853f * float(k) / float(kSides);
        const float a1 = 6.2831853f * float(k + 1) / float(kSides);
        const uint32_t argb = k % 2 == 0 ? dark : light;
        const float x0 = r * std::cos(a0), z0 = r * std::sin(a0);
        const float x1 = r * std::cos(a1), z1 = r * std::sin(a1);
        // The tread's strip, then a slice of each side.
        const uint16_t p = vertex(x0, z0, -w / 2, argb), q = vertex(x1, z1, -w / 2, argb),
                       u = vertex(x1, z1, w / 2, argb), v = vertex(x0, z0, w / 2, argb);
        both(p, q, u);
        both(p, u, v);
        const uint16_t left = vertex(0, 0, -w / 2, dark), right = vertex(0, 0, w / 2, dark);
        both(left, p, q);
        both(right, v, u);
    }
    section.vertexCount = count;
    section.bounds = {x - r, y - w / 2, z - r, x + r, y + w / 2, z + r};
    return section;
}

void AddRecord(DbCompiler& compiler, const std::string& name,
               std::initializer_list<std::pair<const char*, const char*>> keys) {
    std::string text = "add_resource " + name + "\n";
    for (const auto& [key, value] : keys) {
        text += "add_property " + name + " " + key + " " + value + "\n";
    }
    compiler.AddRecordText(name, text);
}

}  // namespace

void AddObjectRecords(DbCompiler& compiler) {
    AddRecord(compiler, kMineType,
              {{"type", "he_mine"},
               {"meshsequence", kMineType},
               {"render_range", "120"},
               {"effect_detonate", "he_mine_explode"},
               {"soundkey_deployed", "mine_deploy.wav 0.7 20"}});
    AddRecord(compiler, kAmmoType,
              {{"type", "ammunition"},
               {"meshsequence", kAmmoType},
               {"projectile", kProjectileType},
               {"icon_width", "2"},
               {"icon_height", "2"},
               {"stack_size_max", "100"},
               {"can_pickup", "true"}});
    // The bullet has no mesh of its own: its tracer effect draws it.
    AddRecord(compiler, kProjectileType,
              {{"type", "projectile"},
               {"meshsequence", "none"},
               {"initial_velocity", "300"},
               {"lifespan", "2"},
               {"hasgravity", "false"},
               {"projectile_effect", "sample_tracer"},
               {"hiteffect", "sample_bullet_hit"},
               {"sound", "bullet_whizz.wav"},
               {"sound_range", "12"}});
    AddRecord(compiler, kDoorType,
              {{"type", "door"},
               {"meshsequence", kDoorType},
               {"player_open_door_radius", "4"},
               {"player_open_door_height", "3"}});
    AddRecord(compiler, "barrier", {{"type", "barrier"}});
    AddRecord(compiler, kOutpostType,
              {{"type", "building"},
               {"meshsequence", kOutpostType},
               {"soi_radius", "12"},
               {"barrier1", "0 5 0"},
               {"physicsbarrier1", "avatar_barrier"},
               {"barrier2", "5 0 0"},
               {"anglebarrier2", "90"},
               {"physicsbarrier2", "avatar_barrier"}});
    AddRecord(compiler, kWarpgateType,
              {{"type", "warpgate"},
               {"meshsequence", kWarpgateType},
               {"wrp_barrier_radius", "15"},
               {"wrp_barrier_offset", "0 0 0"}});
    {
        std::string text = std::string("add_resource ") + kTrainingHallType + "\n";
        for (const auto& [key, value] : TrainingHallRecordKeys()) {
            text +=
                std::string("add_property ") + kTrainingHallType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kTrainingHallType, text);
    }
    // The hall's console: a terminal that sells nothing, whose use the
    // world answers.
    AddRecord(compiler, kTrainingConsoleType,
              {{"type", "order_terminal"},
               {"meshsequence", kTrainingConsoleType},
               {"mesh_sequence_override", "true"},
               {"useradius", "5"},
               {"radius", "2"}});
    AddRecord(compiler, kLandingPadType,
              {{"type", "vehicle_landing_pad"},
               {"meshsequence", kLandingPadMaterial},
               {"landing_rect", kLandingPadRect}});
    AddRecord(compiler, kFacilityType,
              {{"type", "building"},
               {"basetype", "tech_plant"},
               {"meshsequence", kOutpostType},
               {"soi_radius", "80"}});
    AddRecord(compiler, kForceDomeType,
              {{"type", "forcedome"},
               {"meshsequence", kWarpgateType},
               {"effect_prefix", "fd_"},
               {"tech_name", "tech"},
               {"activate_suffix", "_activate"},
               {"active_suffix", "_active"},
               {"deactivate_suffix", "_deactivate"},
               {"tech_generator_offset", "0 10 0"}});
    AddRecord(compiler, kDomeGeneratorType,
              {{"type", "forcedomegenerator"},
               {"meshsequence", kDomeGeneratorType},
               {"num_barriers", "1"},
               {"barrier_names", "vehicle_barrier"},
               {"barrier_uses_bone_for_pos", "null"},
               {"barrier_start_posns", "0 0 -6"},
               {"barrier_end_posns", "0 0 0"},
               {"barrier_start_dim", "1 1 1"},
               {"barrier_end_dim", "1 1 1"}});
    // A facility makes its two module terminals when it is created.
    AddRecord(compiler, "recharge_terminal_weapon_module",
              {{"type", "recharge_terminal"}, {"meshsequence", "none"}});
    AddRecord(compiler, "medical_terminal_healing_module",
              {{"type", "medical_terminal"}, {"meshsequence", "none"}});
    AddRecord(compiler, kBillboardType,
              {{"type", "billboard"},
               {"meshsequence", kBillboardType},
               {"offset_center", "0.2 0 2.75"},
               {"offset_top_left", "0.2 3.8 4.8"},
               {"offset_bottom_right", "0.2 -3.8 0.7"}});
    // The overhead map's shield generator window reads the record of the
    // deployable shield generator (health, shield, ammunition and radar maxima).
    // Made from the console ("ic_create deployable_shield_generator 1030 1010 sur
    // 9004") it draws its own mesh, stands on a fixed box and raises an 8 m
    // shield.
    AddRecord(compiler, "deployable_shield_generator",
              {{"type", "shield_generator"},
               {"meshsequence", kAmmoType},
               {"mesh_sequence_override", "true"},
               {"physics", "deployable_shield_generator_fixed"},
               // Its name floats over it for whoever stands near.
               {"namevisiblebynamedisplaymanager", "true"},
               {"shield_radius", "8"},
               {"maxhealth", "2000"},
               {"shield_maxhealth", "1000"},
               {"maxammocharge", "1000"},
               {"maxradarcharge", "1000"}});
    // Made from the console ("ic_create sample_sensor_shield 1027 1021 sur 9001").
    AddRecord(compiler, "sample_sensor_shield",
              {{"type", "sensor_shield"}, {"meshsequence", kAmmoType}});
    for (const char* type : {kCaptureFlagType, kBallType}) {
        std::string text = std::string("add_resource ") + type + "\n";
        for (const auto& [key, value] : CarriedObjectRecordKeys(type)) {
            text += std::string("add_property ") + type + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(type, text);
    }
    for (const char* type : HandObjectTypes()) {
        std::string text = std::string("add_resource ") + type + "\n";
        for (const auto& [key, value] : HandObjectRecordKeys(type)) {
            text += std::string("add_property ") + type + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(type, text);
    }
    AddRecord(compiler, "sample_radiation_cloud",
              {{"type", "radiation_cloud"}, {"meshsequence", "none"}, {"cloud_effect", "null"}});
    // Made from the console too ("ic_create sample_teleport_pad 1027 1021 sur 9002",
    // "ic_create sample_bot 1030 1021 sur 9003"); without a world server the
    // bot dresses itself and holds the sample rifle once made.
    AddRecord(compiler, "sample_teleport_pad",
              {{"type", "teleport_pad"}, {"meshsequence", kAmmoType}});
    AddRecord(compiler, "sample_bot",
              {{"type", "avatar_bot"},
               {"meshsequence", "none"},
               {"bot_armor", "light"},
               {"bot_weapon", kWeaponType}});
    AddRecord(compiler, kWeaponType,
              {{"type", "weapon"},
               {"meshsequence", kAmmoType},
               {"animationtype", "rifle"},
               {"size_class", "medium"},
               {"icon_width", "2"},
               {"icon_height", "3"},
               {"fitsinbackholster", "true"},
               {"can_pickup", "true"},
               {"firemode0_ammo_types", kAmmoType},
               // A magazine of 30 rounds, eight a second while the trigger
               // is held, reloaded in two seconds.
               {"firemode0_ammo_max", "30"},
               {"firemode0_refiretime", "125"},
               {"firemode0_reloadtime", "2"},
               {"clientfiremode0_fire_sound", "rifle_shot.wav 0.8 150"},
               {"clientfiremode0_dryfire_sound", "rifle_click.wav 0.5 20"}});
    {
        std::string text = std::string("add_resource ") + kVehicleType + "\n";
        for (const auto& [key, value] : BuggyRecordKeys()) {
            text += std::string("add_property ") + kVehicleType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kVehicleType, text);
    }
    // A flat hull that hovers: strafes at 36 km/h, sinks 1 m for boarding
    // and bobs 10 cm while idle.
    AddRecord(compiler, kHoverType,
              {{"type", "hovervehicle"},
               {"meshsequence", kHoverType},
               {"mass", "900"},
               {"maxforward", "72"},
               {"maxreverse", "18"},
               {"strafespeed", "36"},
               {"strafefractionatmaxspeed", "0.5"},
               {"hover_animzoffset", "-1.0"},
               {"hover_animzoffsettime", "0.5"},
               {"hover_oscillationheight_m", "0.1"},
               {"hover_oscillationfrequence_dps", "90"},
               {"mountpoint1_name", "driver"},
               {"mountpoint1_isdriver", "true"},
               // Above the hull (its origin is its underside).
               {"mountpoint1_viewpoint", "0 0 1.6"}});
    {
        std::string text = std::string("add_resource ") + kFlightType + "\n";
        for (const auto& [key, value] : FlyerRecordKeys()) {
            text += std::string("add_property ") + kFlightType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kFlightType, text);
    }
    {
        std::string text = std::string("add_resource ") + kTiltingFlightType + "\n";
        for (const auto& [key, value] : TiltingFlyerRecordKeys()) {
            text +=
                std::string("add_property ") + kTiltingFlightType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kTiltingFlightType, text);
    }
    {
        std::string text = std::string("add_resource ") + kTransportType + "\n";
        for (const auto& [key, value] : TransportRecordKeys()) {
            text += std::string("add_property ") + kTransportType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kTransportType, text);
    }
    {
        std::string text = std::string("add_resource ") + kTurretType + "\n";
        for (const auto& [key, value] : TurretRecordKeys()) {
            text += std::string("add_property ") + kTurretType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kTurretType, text);
    }
    // Terminals draw their placement's mesh, so they need no model here.
    const std::string forsaleWeapon = std::string("forsale_") + kWeaponType;
    const std::string forsaleAmmo = std::string("forsale_") + kAmmoType;
    // The equipment terminal stands where the soldier sees it, with a body
    // the crosshair's ray finds, as the vehicle terminal's.
    AddRecord(compiler, kTerminalType,
              {{"type", "order_terminal"},
               {forsaleWeapon.c_str(), "ordertype_weapon"},
               {forsaleAmmo.c_str(), "ordertype_ammo"},
               {"meshsequence", kTerminalType},
               {"mesh_sequence_override", "true"},
               {"radius", "2"}});
    AddRecord(compiler, kCaptureTerminalType,
              {{"type", "capture_terminal"}, {"capture_time_seconds", "900"}});
    AddRecord(compiler, kMedicalTerminalType,
              {{"type", "medical_terminal"},
               {"meshsequence", kMedicalTerminalType},
               {"mesh_sequence_override", "true"},
               {"useradius", "5"},
               {"soundkey_activate", "medical_on.wav 0.8 30"},
               {"soundkey_active", "medical_hum.wav 0.5 30"},
               {"soundkey_deactivate", "medical_off.wav 0.8 30"}});
    // The repair terminal expands while it serves and makes its recharge
    // companion, which stands and turns with it.
    AddRecord(compiler, kRepairTerminalType,
              {{"type", "repair_terminal"},
               {"meshsequence", kRepairTerminalType},
               {"mesh_sequence_override", "true"},
               {"useradius", "5"},
               {"can_repair_avatar_armor", "true"},
               {"can_repair_ground_vehicles", "true"},
               {"has_aggregate_recharge_terminal", "true"},
               {"soundkey_activate", "medical_on.wav 0.8 30"},
               {"soundkey_active", "medical_hum.wav 0.5 30"},
               {"soundkey_deactivate", "medical_off.wav 0.8 30"}});
    AddRecord(compiler, "ground_vehicle_recharge_terminal",
              {{"type", "recharge_terminal"}, {"meshsequence", "none"}});
    // The pain terminal hurts only inside its damage radius; the rest of its
    // room hears its warning hum.
    AddRecord(compiler, kPainTerminalType,
              {{"type", "pain_terminal"},
               {"meshsequence", kPainTerminalType},
               {"mesh_sequence_override", "true"},
               {"pain_terminal_emits_low_level_damage", "true"},
               {"damage_radius_type_pain_terminal", "true"},
               {"damage_radius", "5"},
               {"useradius", "5"},
               {"ambient_sound", "pain_warning.wav"},
               {"soundkey_damage", "pain_damage.wav 0.8 30"}});
    // The locker is used as a terminal is, with a body the crosshair's ray
    // finds; its container holds what the world puts in its grid.
    AddRecord(compiler, kLockerType,
              {{"type", "locker"},
               {"meshsequence", kLockerType},
               {"mesh_sequence_override", "true"},
               {"useradius", "5"},
               {"radius", "2"}});
    AddRecord(compiler, kLockerContainerType,
              {{"type", "locker_container"}, {"meshsequence", "none"}});
    AddRecord(compiler, kMainTerminalType,
              {{"type", "main_terminal"},
               {"meshsequence", kMainTerminalType},
               {"mesh_sequence_override", "true"},
               {"useradius", "5"},
               {"radius", "2"}});
    AddRecord(compiler, kSpawnTubeType,
              {{"type", "respawn_tube"}, {"meshsequence", kSpawnTubeType}, {"radius", "1"}});
    const std::string forsaleBuggy = std::string("forsale_") + kVehicleType;
    const std::string forsaleFrame = std::string("forsale_") + kFrameType;
    // The vehicle terminal stands on its own beside its pad, with a body of
    // its own a soldier sees and aims at (its radius holds the body, so the
    // crosshair's ray finds it).
    AddRecord(compiler, kVehicleTerminalType,
              {{"type", "vehicle_terminal"},
               {forsaleBuggy.c_str(), "ordertype_vehicle"},
               {"meshsequence", kVehicleTerminalType},
               {"mesh_sequence_override", "true"},
               {"radius", "2"}});
    {
        std::string text = std::string("add_resource ") + kFrameArmGunType + "\n";
        for (const auto& [key, value] : FrameArmGunRecordKeys()) {
            text +=
                std::string("add_property ") + kFrameArmGunType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kFrameArmGunType, text);
    }
    AddRecord(compiler, kFrameTerminalType,
              {{"type", "bfm_terminal"},
               {forsaleFrame.c_str(), "ordertype_chassis"},
               {"meshsequence", kFrameTerminalType},
               {"mesh_sequence_override", "true"},
               {"radius", "2"}});
    AddRecord(compiler, kCreationPadType,
              {{"type", "vehicle_creation_pad"},
               {"vehiclecreationzoffset", "1.0"},
               {"vehiclecreationzorientoffset", "90"},
               {"vehiclecreationxoffset", "2"}});
    {
        std::string text = std::string("add_resource ") + kFrameType + "\n";
        for (const auto& [key, value] : FrameRecordKeys()) {
            text += std::string("add_property ") + kFrameType + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(kFrameType, text);
    }
    // Soldiers' names float over them for the name display.
    AddRecord(compiler, kSoldierType,
              {{"type", "avatar"},
               {"maxhealth", "100"},
               {"meshsequence", "none"},
               {"usesphysics", "true"},
               {"namevisiblebynamedisplaymanager", "true"},
               {"soundkey_zipline_mount", "zipline_mount.wav 1 30"},
               {"soundkey_zipline_dismount", "zipline_dismount.wav 1 30"},
               {"soundkey_teleport_depart", "teleport_depart.wav 1 30"},
               {"soundkey_teleport_arrive", "teleport_arrive.wav 1 30"}});
    // Heavy like his suit; drawn by it, as the light soldiers are by theirs.
    AddRecord(compiler, kHeavySoldierType,
              {{"type", "avatar"},
               {"maxhealth", "100"},
               {"meshsequence", "none"},
               {"usesphysics", "true"},
               {"namevisiblebynamedisplaymanager", "true"},
               {"radius", "1.6"},
               {"targetpos_offset", "0 0 0.85"}});
    // The soldier the built-in peer's characters are made of; no model of
    // its own either (without the key the client looks for a mesh "avatar"):
    // his suit's model is his body.  The character screens frame him by his
    // radius round his middle.
    AddRecord(compiler, "avatar",
              {{"type", "avatar"},
               {"meshsequence", "none"},
               // His body stands on the ground and walks through the physics.
               {"usesphysics", "true"},
               {"namevisiblebynamedisplaymanager", "true"},
               // The arrows turn him at 20 degrees a second.
               {"turn_rate", "20"},
               {"radius", "1.6"},
               {"targetpos_offset", "0 0 0.85"},
               {"soundkey_zipline_mount", "zipline_mount.wav 1 30"},
               {"soundkey_zipline_dismount", "zipline_dismount.wav 1 30"},
               {"soundkey_teleport_depart", "teleport_depart.wav 1 30"},
               {"soundkey_teleport_arrive", "teleport_arrive.wav 1 30"}});
    // The light suit of each empire and sex ("olflite" and the rest): a
    // nine-by-six backpack, both hip holsters and the right back one, where
    // the built-in world puts the soldier's rifle.
    for (const char* empire : {"au", "ol", "zu"}) {
        for (const char* sex : {"m", "f"}) {
            AddRecord(compiler, std::string(empire) + sex + "lite",
                      {{"type", "armor"},
                       {"armortype", "lite_armor"},
                       {"inventory_x_dim", "9"},
                       {"inventory_y_dim", "6"},
                       {"hasrighthipholster", "true"},
                       {"haslefthipholster", "true"},
                       {"hasrightbackholster", "true"},
                       {"hasleftbackholster", "false"},
                       {"max_integrity", "50"},
                       // Heard as the jets start and stop.
                       {"sound_activate", "soldier_jets_on.wav 0.6 30"},
                       {"sound_deactivate", "soldier_jets_off.wav 0.6 30"}});
            // The standard issue the character creation's preview soldier
            // wears: without its record he has no body to draw.
            AddRecord(compiler, std::string(empire) + sex + "si",
                      {{"type", "armor"},
                       {"armortype", "standard_issue_armor"},
                       {"inventory_x_dim", "6"},
                       {"inventory_y_dim", "6"},
                       {"max_integrity", "25"}});
        }
    }
    // The heavy suit of each empire, worn by both sexes.  The OL suit's
    // ability is its shield, the AU suit's the capacitor.
    for (const char* empire : {"au", "ol", "zu"}) {
        const bool capacitor = std::string(empire) == "au";
        AddRecord(compiler, std::string(empire) + "hev",
                  {{"type", "armor"},
                   {"armortype", "heavy"},
                   {"inventory_x_dim", "12"},
                   {"inventory_y_dim", "9"},
                   {"can_anchor", "true"},
                   {"anchor_delay", "1.5"},
                   {"max_integrity", "100"},
                   {"capacitor_max", "100"},
                   {capacitor ? "has_overdrive" : "has_shield", "true"}});
    }
    AddShuttlePadRecords(compiler);
}

std::vector<std::pair<std::string, std::string>> TrainingHallRecordKeys() {
    return {{"type", "building"},
            {"basetype", "virtual_training"},
            {"meshsequence", kTrainingHallType}};
}

std::vector<std::pair<std::string, std::string>> CarriedObjectRecordKeys(const std::string& type) {
    // Both are picked up by walking up to them; the console makes more
    // ("ic_create sample_capture_flag 1027 1021 sur 9002").
    const bool flag = type == kCaptureFlagType;
    if (!flag && type != kBallType) {
        return {};
    }
    std::vector<std::pair<std::string, std::string>> keys = {
        {"type", flag ? "capture_flag" : "ball"},
        {"meshsequence", type},
        {"auto_pickup", "true"},
        {"useradius", "1.5"},
        {"rotate_z", "true"},
        // The carrier's centre message when he picks it up.
        {"pickup_message", flag ? "@CaptureFlagPickedUp" : "@BallPickedUp"}};
    if (flag) {
        // A flag that turns on the spot and may not be carried into a
        // facility's sphere of influence.
        keys.emplace_back("ball_type", "capture_flag");
        keys.emplace_back("cant_enter_soi", "true");
        keys.emplace_back("rotate_period", "4000");
    } else {
        keys.emplace_back("rotate_period", "3000");
    }
    return keys;
}

std::vector<const char*> HandObjectTypes() {
    return {kHandGrenadeType, kDesignatorType,   kSiphonType,       kModuleType,
            kGrenadeAmmoType, kGrenadeShellType, kSiphonChargeType, kGuidedLauncherType,
            kGuidedAmmoType,  kGuidedMissileType};
}

namespace {

// What the hand weapons load and fire.
std::vector<std::pair<std::string, std::string>> HandAmmunitionRecordKeys(const std::string& type) {
    if (type == kGrenadeAmmoType) {
        return {{"type", "ammunition"},
                {"meshsequence", kAmmoType},
                {"projectile", kGrenadeShellType},
                {"stack_size_max", "3"},
                {"can_pickup", "true"}};
    }
    if (type == kGrenadeShellType) {
        // Thrown at the grenade's speed; it bursts where it lands.
        return {{"type", "projectile"},
                {"grenade_projectile", "true"},
                {"hasgravity", "true"},
                {"lifespan", "4"},
                {"hiteffect", "sample_bullet_hit"}};
    }
    if (type == kSiphonChargeType) {
        // The NTU the siphon holds: a load, not a shot.
        return {{"type", "ammunition"}, {"meshsequence", kAmmoType}, {"stack_size_max", "100"}};
    }
    if (type == kGuidedAmmoType) {
        return {{"type", "ammunition"},
                {"meshsequence", kAmmoType},
                {"projectile", kGuidedMissileType},
                {"stack_size_max", "5"},
                {"can_pickup", "true"}};
    }
    if (type == kGuidedMissileType) {
        // 30 units a second for 8 s, turning up to 2,000 units (44 degrees)
        // a second each way.
        return {{"type", "projectile"},
                {"hasgravity", "false"},
                {"initial_velocity", "30"},
                {"lifespan", "8"},
                {"player_guided", "true"},
                {"player_guided_player_view", "true"},
                {"player_guided_turn_rate_yaw", "2000"},
                {"player_guided_turn_rate_pitch", "2000"},
                {"projectile_effect", "sample_tracer"},
                {"hiteffect", "sample_bullet_hit"}};
    }
    return {};
}

}  // namespace

std::vector<std::pair<std::string, std::string>> HandObjectRecordKeys(const std::string& type) {
    // They borrow the ammunition box's model.
    if (type == kHandGrenadeType) {
        return {{"type", "hand_grenade"},
                {"meshsequence", kAmmoType},
                {"can_pickup", "true"},
                {"firemode0_ammo_types", kGrenadeAmmoType},
                {"grenade_minimum_velocity", "10"},
                {"grenade_maximum_velocity", "25"},
                {"grenade_full_throw_duration", "1500"}};
    }
    if (type == kGuidedLauncherType) {
        return {{"type", "weapon"},
                {"meshsequence", kAmmoType},
                {"animationtype", "rifle"},
                {"can_pickup", "true"},
                {"firemode0_ammo_types", kGuidedAmmoType}};
    }
    if (type == kDesignatorType) {
        return {{"type", "lazer"},
                {"meshsequence", kAmmoType},
                {"can_pickup", "true"},
                {"lazer_acquisition_time", "3000"}};
    }
    if (type == kSiphonType) {
        return {{"type", "ntu_siphon"},
                {"meshsequence", kAmmoType},
                {"can_pickup", "true"},
                {"firemode0_ammo_types", kSiphonChargeType},
                {"firemode0_ammo_max", "100"}};
    }
    if (type == kModuleType) {
        return {{"type", "zure_module_class"},
                {"meshsequence", kAmmoType},
                {"ball_type", "zure_module"},
                {"sound_drop_range", "20"},
                {"sound_drop_volume", "0.8"}};
    }
    return HandAmmunitionRecordKeys(type);
}

MeshFile CarriedObjectMeshFile(const std::string& type) {
    if (type == kCaptureFlagType) {
        return ObjectMeshFile(kCaptureFlagType, FlagSection(kCaptureFlagType));
    }
    // A blue drum a hand high.
    return ObjectMeshFile(kBallType, Prism(kBallType, 10, 0.35f, 0.6f, 0xFF3060D0u));
}

std::vector<std::pair<std::string, std::string>> BuggyRecordKeys() {
    // A box body on four wheels, facing +x: 36 km/h forward, 18 back, the
    // front wheels turning up to 30 degrees at a stand.  The driver gets in
    // and out by a door at the back, where he stands after.
    std::vector<std::pair<std::string, std::string>> keys = {
        {"type", "vehicle"},
        {"meshsequence", kVehicleType},
        {"physics", kBuggyPhysicsModel},
        {"maxhealth", "1000"},
        {"mass", "1200"},
        // Round its body and wheels.
        {"radius", "2.5"},
        {"maxforward", "36"},
        {"maxreverse", "18"},
        {"maxwheelwhenstopped", "30"},
        {"maxwheelatfullspeed", "15"},
        {"secondstomaxwheel", "0.5"},
        {"secondstofullthrottle", "1.5"},
        {"secondstofullreversethrottle", "1"},
        {"throttletorque", "2000"},
        {"idletorque", "200"},
        {"braketorque", "4000"},
        // H sounds it.
        {"soundkey_horn", "buggy_horn.wav 1.0 60"},
        // Destroyed, it becomes a wreck of its own mesh and body.
        {"destroyedmeshsequence", kBuggyWreckType},
        {"destroyedphysics", kBuggyWreckPhysicsModel},
        {"mountpoint1_name", "driver"},
        {"mountpoint1_isdriver", "true"},
        // The driver's eye: above the
        // body's roof, behind its middle
        // (the mesh's origin is where the
        // wheels touch the ground).
        {"mountpoint1_viewpoint", "-0.4 0 2"},
        {"hasattachedmountzones", "true"},
        {"mountzone1_name", "driver_door"},
        {"mountzone1_mountpointindexes", "1"},
        {"mountzone1_location", "-2 0 0"}};
    // One wheel record per corner: its physics joint and body (the front
    // pair steers, the rear pair drives and brakes) and its mesh bone.
    int number = 1;
    for (const BuggyWheel& wheel : kBuggyWheels) {
        const std::string n = "wheel" + std::to_string(number++) + "_";
        const std::string corner = wheel.corner;
        keys.emplace_back(n + "constraint", "joint_" + corner);
        keys.emplace_back(n + "model", "wheel_" + corner);
        keys.emplace_back(n + "bonename", "wheel_" + corner);
        keys.emplace_back(n + "radius", FormatBuggyLength(kBuggyWheelRadius));
    }
    return keys;
}

std::vector<std::pair<std::string, std::string>> FlyerRecordKeys() {
    // A light aircraft: 180 km/h, climbs and descends at 7.5 m/s up to its
    // ceiling 200 m over the plateau (the ceiling is a height above the
    // map's zero, not above the ground), turns at 60° a second, lands below
    // 15 m on its four skids and carries an afterburner.
    std::string skids;
    for (const FlyerSkid& skid : kFlyerSkids) {
        skids += (skids.empty() ? "" : " ") + FormatBuggyLength(skid.x) + " " +
                 FormatBuggyLength(skid.y) + " 0";
    }
    return {{"type", "flightvehicle"},
            {"meshsequence", kFlightType},
            {"physics", kFlyerPhysicsModel},
            {"maxhealth", "1000"},
            {"mass", "1000"},
            {"flightmaxspeed", "180"},
            {"maxyawspeed", "60"},
            {"minyawspeed", "30"},
            {"flightcanelevate", "true"},
            {"flighthasafterburners", "true"},
            {"flightmaxheight", "300"},
            // The stick's travel: the nose pitches up to 30 degrees slow and
            // 20 at full speed, and the mouse's sideways travel is measured
            // against the latter.
            {"flightmaxpitchatminspeed", "30"},
            {"flightmaxpitchatmaxspeed", "20"},
            {"flight_skid_positions", skids},
            {"flightleftenginebonename", kFlyerBones[0].name},
            {"flightrightenginebonename", kFlyerBones[1].name},
            {"flightskidabonename", kFlyerBones[2].name},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            // Above the fuselage (its origin is its skids' soles).
            {"mountpoint1_viewpoint", "0 0 2.3"},
            // Round its hull, so the crosshair's ray finds it.
            {"radius", "3.5"},
            // The pilot boards behind its tail.
            {"hasattachedmountzones", "true"},
            {"mountzone1_name", "pilot_door"},
            {"mountzone1_mountpointindexes", "1"},
            {"mountzone1_location", "-4 0 0"}};
}

std::vector<std::pair<std::string, std::string>> TiltingFlyerRecordKeys() {
    std::vector<std::pair<std::string, std::string>> keys = FlyerRecordKeys();
    for (auto& [key, value] : keys) {
        if (key == "meshsequence") {
            value = kTiltingFlightType;
        }
    }
    keys.emplace_back("flighttailbonename", kTiltingFlyerTailBone.name);
    return keys;
}

std::vector<std::pair<std::string, std::string>> TransportRecordKeys() {
    std::vector<std::pair<std::string, std::string>> keys = FlyerRecordKeys();
    for (auto& [key, value] : keys) {
        if (key == "meshsequence") {
            value = kTransportType;
        }
    }
    const std::string bay = "cargomountpoint" + std::to_string(kTransportBayNumber) + "_";
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"name", kTransportBayDoor.name},
                                                          {"rotatebone", kTransportBayDoor.name},
                                                          {"startangle", "0"},
                                                          {"endangle", "-80"},
                                                          {"openrate", "40"},
                                                          {"closerate", "40"}}) {
        keys.emplace_back(bay + key, value);
    }
    // The box a carried vehicle rides in, under the hull.
    keys.emplace_back("flight_cargo_offset", "0 0 -1");
    keys.emplace_back("flight_cargo_dimensions", "5 3 2");
    return keys;
}

std::vector<std::pair<std::string, std::string>> TurretRecordKeys() {
    // Turns at 90 degrees a second while it seeks, 45 while it fires; takes
    // half a second to charge, fires for a second and a half, one round in
    // 200 ms, then rests three seconds.
    return {{"type", "vehicle"},
            {"meshsequence", kTurretType},
            {"maxhealth", "800"},
            // Round its post, so the crosshair's ray finds it.
            {"radius", "1.5"},
            {"autofire_targeting_range", FormatBuggyLength(kTurretRange)},
            {"autofire_turnrate", "90"},
            {"autofire_turnrate_shooting", "45"},
            {"autofire_charge_duration", "500"},
            {"autofire_orientation_duration", "400"},
            {"autofire_shooting_duration", "1500"},
            {"autofire_shooting_rate", "200"},
            {"autofire_damage_duration", "3000"},
            {"autofire_accuracy", "0.8"},
            // Its gun head turns on the post's yaw and pitch bones.
            {"weaponpoint1_yawbone", "sentry_yaw"},
            {"weaponpoint1_pitchbone", "sentry_pitch"},
            {"weaponpoint1_trackingspeed", "90"}};
}

MeshFile TurretMeshFile() {
    // A dark olive post a little taller than a soldier, and on it a gun
    // head that rides the pitch bone on the yaw bone at the post's top.
    MeshFile file = ObjectMeshFile(kTurretType, Prism(kTurretType, 8, 0.7f, 2.2f, 0xFF4A5230u));
    MeshFileSkeleton& skeleton = file.skeletons.front();
    const auto yawIndex = static_cast<int32_t>(skeleton.bones.size());
    MeshFileBone yaw;
    yaw.name = "sentry_yaw";
    yaw.parent = 0;
    yaw.position = {0.0f, 0.0f, 2.45f};
    skeleton.bones.push_back(yaw);
    MeshFileBone pitch;
    pitch.name = "sentry_pitch";
    pitch.parent = yawIndex;
    const auto pitchIndex = static_cast<int32_t>(skeleton.bones.size());
    skeleton.bones.push_back(pitch);
    const std::string mesh = std::string(kTurretType) + "_head";
    skeleton.skins.push_back({mesh, pitchIndex});
    MeshFileMesh head;
    head.name = mesh;
    const float lo[3] = {-0.4f, -0.3f, 2.2f}, hi[3] = {1.6f, 0.3f, 2.7f};
    head.sections.push_back(BuggyBox(kTurretType, lo, hi, 0xFF2E3320u));
    head.bounds = head.sections.front().bounds;
    file.meshes.push_back(std::move(head));
    file.bounds = {-0.7f, -0.7f, 0.0f, 1.6f, 0.7f, 2.7f};
    return file;
}

MeshFile BuggyMeshFile() {
    MeshFile file = ObjectMeshFile(kVehicleType, [] {
        // The body rides on the wheels: bonnet to tail along x.
        const float lo[3] = {-1.9f, -0.85f, 0.6f}, hi[3] = {1.9f, 0.85f, 1.35f};
        return BuggyBox(kVehicleType, lo, hi, 0xFF2F5A3Cu);
    }());
    MeshFileSkeleton& skeleton = file.skeletons.front();
    for (const BuggyWheel& wheel : kBuggyWheels) {
        const std::string bone = std::string("wheel_") + wheel.corner;
        const std::string mesh = std::string(kVehicleType) + "_" + bone;
        MeshFileBone hub;
        hub.name = bone;
        hub.parent = 1;  // on the body
        hub.position = {wheel.x, wheel.y, kBuggyWheelRadius};
        skeleton.skins.push_back({mesh, static_cast<int32_t>(skeleton.bones.size())});
        skeleton.bones.push_back(hub);
        MeshFileMesh drum;
        drum.name = mesh;
        drum.sections.push_back(BuggyWheelDrum(kVehicleType, wheel.x, wheel.y, kBuggyWheelRadius,
                                               kBuggyWheelRadius, 0.35f, 0xFF1A1A1Au, 0xFF8A8A80u));
        drum.bounds = drum.sections.front().bounds;
        file.meshes.push_back(std::move(drum));
    }
    file.bounds = {-1.9f, -1.3f, 0.0f, 1.9f, 1.3f, 1.35f};
    return file;
}

MeshFile BuggyWreckMeshFile() {
    // The body sunk onto the ground, charred; the wheels are gone.
    const float lo[3] = {-1.9f, -0.85f, 0.0f}, hi[3] = {1.9f, 0.85f, 0.7f};
    MeshFile file = ObjectMeshFile(kBuggyWreckType, BuggyBox(kBuggyWreckType, lo, hi, 0xFF2A2622u));
    file.bounds = {-1.9f, -0.85f, 0.0f, 1.9f, 0.85f, 0.7f};
    return file;
}

std::vector<std::pair<std::string, std::string>> FrameRecordKeys() {
    // Walks at 18 km/h, runs at 10 m/s once its autorun engages, strafes
    // at 12 km/h and flies on its flight pack; its walk is measured from
    // its two feet (the leg clips, SampleFrame.cpp).
    return {{"type", "framevehicle"},
            {"meshsequence", kFrameType},
            {"physics", "strider"},
            {"maxhealth", "3000"},
            {"has_flight_pack", "true"},
            {"movement_run_forwards_speed", "10"},
            {"movement_run_backwards_speed", "4"},
            {"movement_strafe_speed", "12"},
            {"mountpoint1_name", "pilot"},
            {"mountpoint1_isdriver", "true"},
            {"mountpoint1_weaponmountpointindexes", "1 2"},
            {"mountpoint2_name", "gunner"},
            // The arms: 90 degrees a second, wider outward than across the
            // hull.
            {"weaponpoint1_pitchbone", kFrameArms[0].pitchBone},
            {"weaponpoint1_yawbone", kFrameArms[0].yawBone},
            {"weaponpoint1_AttachBones", kFrameArms[0].handBone},
            {"weaponpoint1_trackingspeed", "90"},
            {"weaponpoint1_leftaof", "60"},
            {"weaponpoint1_rightaof", "30"},
            {"weaponpoint1_upaof", "40"},
            {"weaponpoint1_downaof", "30"},
            {"weaponpoint2_pitchbone", kFrameArms[1].pitchBone},
            {"weaponpoint2_yawbone", kFrameArms[1].yawBone},
            {"weaponpoint2_AttachBones", kFrameArms[1].handBone},
            {"weaponpoint2_trackingspeed", "90"},
            {"weaponpoint2_leftaof", "30"},
            {"weaponpoint2_rightaof", "60"},
            {"weaponpoint2_upaof", "40"},
            {"weaponpoint2_downaof", "30"},
            {"flight_pack_mesh_name", kFramePackType},
            {"child_effect_mesh_seq_names", kFramePackType},
            {"left_foot_bone_name", kFrameFootBones[0].bone},
            {"right_foot_bone_name", kFrameFootBones[1].bone},
            {"movement_use_bipedal_when_walking", "true"},
            // Shots meet its hit spheres (SampleFrame.cpp); its bounding
            // sphere reaches round its shield.
            {"hit_detection_info", kFrameType},
            {"radius", "6.5"},
            // The pilot climbs in from behind.
            {"hasattachedmountzones", "true"},
            {"mountzone1_name", "pilot_hatch"},
            {"mountzone1_mountpointindexes", "1"},
            {"mountzone1_location", "-2.5 0 0"}};
}

MeshFile FrameMeshFile() {
    // The hull rides two units up, on the legs.
    MeshFile file = ObjectMeshFile(kFrameType, [] {
        const float lo[3] = {-1.5f, -1.5f, 2.0f}, hi[3] = {1.5f, 1.5f, 5.0f};
        return BuggyBox(kFrameType, lo, hi, 0xFF5A5F66u);
    }());
    MeshFileSkeleton& skeleton = file.skeletons.front();
    for (const FrameFoot& foot : kFrameFootBones) {
        const std::string mesh = std::string(kFrameType) + "_" + foot.bone;
        MeshFileBone bone;
        bone.name = foot.bone;
        bone.parent = 0;  // on the root: the legs swing under the hull
        bone.position = {0.0f, foot.y, 0.0f};
        skeleton.skins.push_back({mesh, static_cast<int32_t>(skeleton.bones.size())});
        skeleton.bones.push_back(bone);
        MeshFileMesh leg;
        leg.name = mesh;
        const float lo[3] = {-0.4f, foot.y - 0.4f, 0.0f}, hi[3] = {0.4f, foot.y + 0.4f, 2.0f};
        leg.sections.push_back(BuggyBox(kFrameType, lo, hi, 0xFF3E4248u));
        leg.bounds = leg.sections.front().bounds;
        file.meshes.push_back(std::move(leg));
    }
    // The arms at the shoulders: yaw bone on the root, pitch bone on it,
    // the hand at the arm's end; the arm's box rides the pitch bone.
    for (const FrameArm& arm : kFrameArms) {
        const auto yawIndex = static_cast<int32_t>(skeleton.bones.size());
        MeshFileBone yaw;
        yaw.name = arm.yawBone;
        yaw.parent = 0;
        yaw.position = {0.0f, arm.y, kFrameShoulderHeight};
        skeleton.bones.push_back(yaw);
        MeshFileBone pitch;
        pitch.name = arm.pitchBone;
        pitch.parent = yawIndex;
        const auto pitchIndex = static_cast<int32_t>(skeleton.bones.size());
        skeleton.bones.push_back(pitch);
        MeshFileBone hand;
        hand.name = arm.handBone;
        hand.parent = pitchIndex;
        hand.position = {kFrameArmLength, 0.0f, 0.0f};
        skeleton.bones.push_back(hand);
        const std::string mesh = std::string(kFrameType) + "_" + arm.pitchBone;
        skeleton.skins.push_back({mesh, pitchIndex});
        MeshFileMesh box;
        box.name = mesh;
        const float lo[3] = {-0.3f, arm.y - 0.3f, kFrameShoulderHeight - 0.3f};
        const float hi[3] = {kFrameArmLength, arm.y + 0.3f, kFrameShoulderHeight + 0.3f};
        box.sections.push_back(BuggyBox(kFrameType, lo, hi, 0xFF4A5058u));
        box.bounds = box.sections.front().bounds;
        file.meshes.push_back(std::move(box));
    }
    file.bounds = {-1.5f, -2.2f, 0.0f, kFrameArmLength, 2.2f, 5.0f};
    return file;
}

std::vector<std::pair<std::string, std::string>> FrameArmGunRecordKeys() {
    return {{"type", "weapon"},
            {"meshsequence", kFrameArmGunType},
            {"weaponattachbonenames", "Bip01"},
            // The cannon runs hot: it sheds a unit of heat each 40 ms, down to
            // 10 while the frame has power, else to nothing.
            {"heat_min", "0"},
            {"heat_powered_min", "10"},
            {"heat_max", "100"},
            {"heat_cooldown_time", "40"}};
}

MeshFile FrameArmGunMeshFile() {
    // A barrel reaching forward from the hand.
    const float lo[3] = {0.0f, -0.15f, -0.15f}, hi[3] = {1.6f, 0.15f, 0.15f};
    return ObjectMeshFile(kFrameArmGunType, BuggyBox(kFrameArmGunType, lo, hi, 0xFF23272Cu));
}

MeshFile VehiclePadMeshFile() {
    // The bay floor vehicles are built on: ten units square, a hand high.
    return ObjectMeshFile(kCreationPadType,
                          Slab(kCreationPadType, 10.0f, 10.0f, 0.3f, 0xFF3A7A9Au));
}

// The overhead map's interstellar page draws each continent's planet as a
// mesh of its own: ten continents, three home planets and six caverns, each
// a many-sided drum in its group's colours, small enough to sit in front
// of the page's model view.
static void AddPlanetMeshFiles(std::vector<MeshFile>& files) {
    static const char* const kContinents[] = {
        "planet_z_a", "planet_z_b", "planet_z_c", "planet_z_d", "planet_z_e",
        "planet_z_f", "planet_z_g", "planet_z_h", "planet_z_i", "planet_z_j"};
    static const char* const kHomes[] = {"planet_home_a", "planet_home_b", "planet_home_c"};
    static const char* const kCaverns[] = {"planet_c_a", "planet_c_b", "planet_c_c",
                                           "planet_c_d", "planet_c_e", "planet_c_f"};
    static constexpr uint32_t kHomeColours[] = {0xFFC03030u, 0xFF3040C0u, 0xFFA030C0u};
    for (size_t i = 0; i < std::size(kContinents); ++i) {
        const auto shade = static_cast<uint32_t>(0x40 + 0x10 * i);
        files.push_back(ObjectMeshFile(
            kContinents[i], Prism(kContinents[i], 16, 0.8f, 1.0f, 0xFF208020u | (shade << 16))));
    }
    for (size_t i = 0; i < std::size(kHomes); ++i) {
        files.push_back(
            ObjectMeshFile(kHomes[i], Prism(kHomes[i], 16, 0.8f, 1.0f, kHomeColours[i])));
    }
    for (const char* cavern : kCaverns) {
        files.push_back(ObjectMeshFile(cavern, Prism(cavern, 16, 0.8f, 1.0f, 0xFF20A0A0u)));
    }
}

namespace {

// The aircraft's hull on its four dark skid feet, as its physics model has
// them.
MeshFile FlyerHullMeshFile(const char* name, uint32_t colour) {
    MeshFileSection section;
    section.material = kFlightType;
    section.vertexFormat = 1;
    section.bounds = {0, 0, 0, 0, 0, 0};
    const float x = kFlyerHull[0] / 2, y = kFlyerHull[1] / 2;
    AppendBox(section, {-x, -y, kFlyerSkidHeight}, {x, y, kFlyerSkidHeight + kFlyerHull[2]},
              colour);
    for (const FlyerSkid& skid : kFlyerSkids) {
        AppendBox(section, {skid.x - 0.2f, skid.y - 0.2f, 0.0f},
                  {skid.x + 0.2f, skid.y + 0.2f, kFlyerSkidHeight}, 0xFF2A2A2Au);
    }
    return ObjectMeshFile(name, std::move(section));
}

void AddFlyerBone(MeshFile& file, const FlyerBone& part) {
    MeshFileBone bone;
    bone.name = part.name;
    bone.parent = 1;  // on the body
    bone.position = {part.x, part.y, part.z};
    file.skeletons.front().bones.push_back(bone);
}

}  // namespace

MeshFile FlyerMeshFile() {
    MeshFile file = FlyerHullMeshFile(kFlightType, 0xFF7A6A3Cu);
    // The engine nacelles hang at the hull's sides and the landing gear
    // under its middle: bones the aircraft turns and slides by its flight.
    for (const FlyerBone& part : kFlyerBones) {
        AddFlyerBone(file, part);
    }
    return file;
}

MeshFile TiltingFlyerMeshFile() {
    MeshFile file = FlyerHullMeshFile(kTiltingFlightType, 0xFF4A6A4Au);
    for (const FlyerBone& part : kFlyerBones) {
        AddFlyerBone(file, part);
    }
    AddFlyerBone(file, kTiltingFlyerTailBone);
    return file;
}

MeshFile TransportMeshFile() {
    MeshFile file = FlyerHullMeshFile(kTransportType, 0xFF5A5A6Eu);
    for (const FlyerBone& part : kFlyerBones) {
        AddFlyerBone(file, part);
    }
    // The bay door: a plate under the hull's middle on its hinge bone.
    MeshFileSkeleton& skeleton = file.skeletons.front();
    const auto door = static_cast<int32_t>(skeleton.bones.size());
    AddFlyerBone(file, kTransportBayDoor);
    MeshFileBone edge;
    edge.name = kTransportBayEdge.name;
    edge.parent = door;
    edge.position = {kTransportBayEdge.x, kTransportBayEdge.y, kTransportBayEdge.z};
    skeleton.bones.push_back(edge);
    const std::string mesh = std::string(kTransportType) + "_" + kTransportBayDoor.name;
    skeleton.skins.push_back({mesh, door});
    MeshFileMesh plate;
    plate.name = mesh;
    const float lo[3] = {kTransportBayDoor.x + kTransportBayEdge.x, -1.2f, kFlyerSkidHeight - 0.1f};
    const float hi[3] = {kTransportBayDoor.x, 1.2f, kFlyerSkidHeight};
    plate.sections.push_back(BuggyBox(kFlightType, lo, hi, 0xFF30303Au));
    plate.bounds = plate.sections.front().bounds;
    file.meshes.push_back(std::move(plate));
    return file;
}

MeshFile ShuttleMeshFile() {
    return ObjectMeshFile(kShuttleType, Slab(kShuttleType, 7.0f, 16.0f, 4.0f, 0xFFE8E8ECu));
}

std::vector<MeshFile> ObjectMeshFiles() {
    std::vector<MeshFile> files = {
        VehiclePadMeshFile(),
        ObjectMeshFile(kMineType, Prism(kMineType, 8, 0.6f, 0.25f, 0xFF8C1F1Fu)),
        ObjectMeshFile(kAmmoType, Prism(kAmmoType, 4, 0.5f, 0.6f, 0xFF4F5A2Eu)),
        ObjectMeshFile(kDoorType, Slab(kDoorType, 2.4f, 0.3f, 3.2f, 0xFF6E4A2Au)),
        BuggyMeshFile(),
        BuggyWreckMeshFile(),
        ObjectMeshFile(kHoverType, Slab(kHoverType, 2.6f, 4.2f, 0.8f, 0xFF3C4E7Au)),
        FlyerMeshFile(),
        TiltingFlyerMeshFile(),
        TransportMeshFile(),
        TurretMeshFile(),
        FrameMeshFile(),
        FrameArmGunMeshFile(),
        GunBuggyMeshFile(),
        GunBuggyGunMeshFile(),
        ObjectMeshFile(kFramePackType, Slab(kFramePackType, 2.0f, 0.8f, 1.6f, 0xFF3A3F46u)),
        ObjectMeshFile(kOutpostType, Slab(kOutpostType, 10.0f, 10.0f, 0.3f, 0xFF8A8A8Au)),
        ObjectMeshFile(kWarpgateType, Prism(kWarpgateType, 12, 8.0f, 0.2f, 0xFF40A0E0u)),
        ObjectMeshFile(kTrainingHallType, Slab(kTrainingHallType, 10.0f, 10.0f, 0.2f, 0xFF7A4AB0u)),
        ObjectMeshFile(kTrainingConsoleType,
                       Slab(kTrainingConsoleType, 1.0f, 0.6f, 1.6f, 0xFFC080F0u)),
        ObjectMeshFile(kLandingPadMaterial,
                       Slab(kLandingPadMaterial, 8.0f, 8.0f, 0.2f, 0xFFD0B040u)),
        ObjectMeshFile(kDomeGeneratorType, Prism(kDomeGeneratorType, 6, 0.8f, 3.0f, 0xFF303848u)),
        ObjectMeshFile(kVehicleTerminalType,
                       Slab(kVehicleTerminalType, 1.2f, 0.8f, 2.4f, 0xFF2A8A9Au)),
        ObjectMeshFile(kTerminalType, Slab(kTerminalType, 1.2f, 0.8f, 2.4f, 0xFF3A8A3Au)),
        ObjectMeshFile(kFrameTerminalType, Slab(kFrameTerminalType, 1.2f, 0.8f, 2.4f, 0xFF9A6A2Au)),
        ObjectMeshFile(kMedicalTerminalType,
                       Slab(kMedicalTerminalType, 1.0f, 0.6f, 2.0f, 0xFFE8E8E8u)),
        ObjectMeshFile(kRepairTerminalType,
                       Slab(kRepairTerminalType, 1.4f, 1.0f, 2.2f, 0xFFD08A20u)),
        ObjectMeshFile(kPainTerminalType, Slab(kPainTerminalType, 0.8f, 0.8f, 1.6f, 0xFF9A1E1Eu)),
        ObjectMeshFile(kMainTerminalType, Slab(kMainTerminalType, 1.2f, 0.6f, 2.2f, 0xFF2050C0u)),
        ObjectMeshFile(kSpawnTubeType, Prism(kSpawnTubeType, 8, 0.6f, 2.6f, 0xFF34404Cu)),
        ObjectMeshFile(kLockerType, Slab(kLockerType, 1.0f, 0.7f, 2.2f, 0xFF7C8490u)),
        BillboardMeshFile(),
        CarriedObjectMeshFile(kCaptureFlagType),
        CarriedObjectMeshFile(kBallType),
        // The beacon's record names no mesh sequence, so the client looks
        // for a mesh of its type's name: a yellow post.
        ObjectMeshFile(kBeaconType, Prism(kBeaconType, 6, 0.25f, 2.5f, 0xFFE0C040u)),
        // The shuttle's hangar pad (a dark square the map places) and the
        // shuttle's white hull, which its clips lift off the pad.
        ObjectMeshFile(kShuttlePadType, Slab(kShuttlePadType, 24.0f, 24.0f, 0.6f, 0xFF474C55u)),
        ShuttleMeshFile(),
    };
    AddPlanetMeshFiles(files);
    return files;
}

std::vector<SampleFile> BuildObjectMeshes() {
    std::vector<SampleFile> files;
    for (const MeshFile& file : ObjectMeshFiles()) {
        files.push_back({file.name + ".msh", BuildMeshFile(file)});
    }
    return files;
}

std::vector<std::string> ObjectMeshMaterials() {
    std::vector<MeshFile> files = ObjectMeshFiles();
    files.push_back(ShifterMeshFile());
    for (MeshFile& soldier : SoldierMeshFiles()) {
        files.push_back(std::move(soldier));
    }
    for (MeshFile& heavy : HeavySoldierMeshFiles()) {
        files.push_back(std::move(heavy));
    }
    std::vector<std::string> materials = SoldierSkinMaterials();
    for (const MeshFile& file : files) {
        for (const MeshFileMesh& mesh : file.meshes) {
            for (const MeshFileSection& section : mesh.sections) {
                if (std::find(materials.begin(), materials.end(), section.material) ==
                    materials.end()) {
                    materials.push_back(section.material);
                }
            }
        }
    }
    return materials;
}

std::vector<MapItem> MapItems() {
    // The door, then the pads, the billboard and the buildings: their client
    // objects show the map's mesh states.  The tech plant wears the
    // outpost's platform; the training hall comes last.
    return {
        {kDoorType, kDoorType, kDoorPlace[0], kDoorPlace[1], 1.5f, 3.2f},
        {kCreationPadType, kCreationPadType, kCreationPadPlace[0], kCreationPadPlace[1], 5.0f,
         0.3f},
        {kLandingPadType, kLandingPadMaterial, kLandingPadPlace[0], kLandingPadPlace[1], 4.0f,
         0.2f},
        {kShuttlePadType, kShuttlePadType, kShuttlePadPlace[0], kShuttlePadPlace[1], 12.0f, 0.6f},
        {kBillboardType, kBillboardType, kBillboardPlace[0], kBillboardPlace[1], 4.0f, 5.0f},
        {kOutpostType, kOutpostType, kOutpostPlace[0], kOutpostPlace[1], 5.0f, 0.3f},
        {kFacilityType, kOutpostType, kFacilityPlace[0], kFacilityPlace[1], 5.0f, 0.3f},
        {kWarpgateType, kWarpgateType, kWarpgatePlace[0], kWarpgatePlace[1], 8.0f, 0.2f},
        {kTrainingHallType, kTrainingHallType, kTrainingHallPlace[0], kTrainingHallPlace[1], 5.0f,
         0.2f},
    };
}

uint16_t MapItemGuid(const std::string& type) {
    // The loader's order: type names without regard to case (each type is
    // placed once).  The guids come from the run the client's own objects
    // take theirs from: a facility, made, makes its weapon and its healing
    // module terminals, which take the two guids after its own.
    constexpr uint16_t kFacilityModuleTerminals = 2;
    std::vector<std::string> types;
    for (const MapItem& item : MapItems()) {
        types.emplace_back(item.type);
    }
    std::sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    uint16_t guid = 1;
    for (const std::string& placed : types) {
        if (placed == type) {
            return guid;
        }
        guid += placed == kFacilityType ? 1 + kFacilityModuleTerminals : 1;
    }
    return 0;
}

void AddMapDoor(MeshFile& file) {
    const std::vector<MapItem> items = MapItems();
    PortalFile portals;
    portals.name = file.name;
    portals.bounds = file.bounds;
    // One leaf round all of them, with room to spare: each item's own box
    // comes from its mesh.
    PortalFileTreeNode leaf;
    leaf.box = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const MapItem& placed : items) {
        const float z = GroundHeight(placed.x, placed.y);
        PortalFileItem item;
        item.name = placed.type;
        item.meshSystem = placed.mesh;
        item.group = 14;  // outdoors
        // Each item is drawn with its own state: the one its object holds.
        item.stateIndex = static_cast<int32_t>(portals.items.size());
        // Its mesh's own materials: nothing swapped.
        item.materials = {static_cast<int32_t>(portals.names.size())};
        portals.names.push_back(placed.mesh);
        if (std::string(placed.type) == kBillboardType) {
            item.materials.push_back(static_cast<int32_t>(portals.names.size()));
            portals.names.push_back(kBillboardFaceMaterial);
        }
        item.matrix[12] = placed.x, item.matrix[13] = placed.y, item.matrix[14] = z;
        leaf.items.push_back(static_cast<uint16_t>(portals.items.size()));
        portals.outsideList.push_back(static_cast<int32_t>(portals.items.size()));
        portals.items.push_back(item);
        const float reach = placed.half + 0.5f;
        leaf.box[0] = std::min(leaf.box[0], placed.x - reach);
        leaf.box[1] = std::min(leaf.box[1], placed.y - reach);
        leaf.box[2] = std::min(leaf.box[2], z - 1.0f);
        leaf.box[3] = std::max(leaf.box[3], placed.x + reach);
        leaf.box[4] = std::max(leaf.box[4], placed.y + reach);
        leaf.box[5] = std::max(leaf.box[5], z + placed.height + 1.0f);
    }
    PortalFileTree all;
    all.name = file.name;
    all.nodes = {leaf};
    portals.allItemsTree = all;
    // Outside, the items are drawn with the map's exterior.
    PortalFileTree outside = all;
    outside.name = file.name + "_o";
    portals.outsideTree = outside;
    file.flags |= MeshFile::kPortals;
    file.portals = std::move(portals);
}

void AddObjectPlacements(mapcontentswriter::MapContentsWriter& writer) {
    for (const ObjectPlace& place : ObjectPlaces()) {
        writer.AddObject(place.type, 1024.0f + place.x, 1024.0f + place.y,
                         100.0f + GroundHeight(place.x, place.y));
    }
}

std::vector<ObjectPlace> ObjectPlaces() {
    return {{kMineType, 6.0f, 2.0f},
            {kAmmoType, 4.0f, -3.0f},
            {kSoldierType, 2.0f, 5.0f},
            {kWeaponType, 3.0f, -5.0f},
            {kVehicleType, -6.0f, 2.0f},
            {kHoverType, -6.0f, -4.0f},
            {kFlightType, -14.0f, -4.0f},
            {kFrameType, -14.0f, 6.0f},
            {kTerminalType, 12.0f, 4.0f},
            {kCaptureTerminalType, 12.0f, -4.0f},
            {kMedicalTerminalType, 14.0f, 0.0f},
            {kVehicleTerminalType, 16.0f, 8.0f},
            {kFrameTerminalType, 16.0f, 12.0f},
            {kForceDomeType, kFacilityPlace[0], kFacilityPlace[1]},
            // West of where the player arrives (1024, 1014), in his view.
            {kCaptureFlagType, -5.0f, -6.0f},
            {kBallType, -3.0f, -7.0f},
            // Last, so that the objects before keep the guids the world
            // gives them in this order.
            {kRepairTerminalType, 6.0f, -16.0f}};
}

}  // namespace samplecontent
