// The gun buggy of the sample world: the buggy's body, wheels and driver's
// seat, and on its back a turret whose gun the gunner in the second seat
// turns with his view and fires.
#include <array>
#include <string>

#include "dbcompiler/DbCompiler.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// The turret ring sits on the roof behind the middle; the gun's cradle
// rides the pitch bone half a metre over it and the gun hangs from its front.
constexpr float kTurretX = -0.6f;
constexpr float kRoof = 1.35f;
constexpr float kCradleHeight = 0.45f;
constexpr float kGunReach = 0.3f;
constexpr const char* kYawBone = "turret_yaw";
constexpr const char* kPitchBone = "turret_pitch";
constexpr const char* kGunBone = "turret_gun";

std::string Renamed(const std::string& name) {
    const std::string from = kVehicleType;
    return name.compare(0, from.size(), from) == 0 ? kGunBuggyType + name.substr(from.size())
                                                   : name;
}

MeshFileMesh BoxMesh(const std::string& name, const std::array<float, 3>& lo,
                     const std::array<float, 3>& hi, uint32_t argb) {
    MeshFileSection section;
    section.material = kGunBuggyType;
    section.vertexFormat = 1;
    section.bounds = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    AppendSolidBox(section, lo, hi, argb);
    MeshFileMesh mesh;
    mesh.name = name;
    mesh.bounds = section.bounds;
    mesh.sections.push_back(std::move(section));
    return mesh;
}

}  // namespace

std::vector<SampleRecord> GunBuggyRecords() {
    std::vector<std::pair<std::string, std::string>> vehicle = BuggyRecordKeys();
    for (auto& [key, value] : vehicle) {
        if (key == "meshsequence") {
            value = kGunBuggyType;
        }
    }
    // The gunner stands in the back behind the turret, which turns 90
    // degrees a second within 150 degrees to either side, 30 up and 15
    // down; his view keeps to the same arcs and the turret holds his mouse
    // to its turn.  He climbs in by a door on the right.
    const std::vector<std::pair<std::string, std::string>> gunner = {
        {"mountpoint2_name", "gunner"},
        {"mountpoint2_isgunner", "true"},
        {"mountpoint2_weaponmountpointindexes", "1"},
        {"mountpoint2_viewpoint", "-1.6 0 2.6"},
        {"mountpoint2_lookleftlimit", "150"},
        {"mountpoint2_lookrightlimit", "150"},
        {"mountpoint2_lookuplimit", "30"},
        {"mountpoint2_lookdownlimit", "15"},
        {"weaponpoint1_name", "turret"},
        {"weaponpoint1_yawbone", kYawBone},
        {"weaponpoint1_pitchbone", kPitchBone},
        {"weaponpoint1_AttachBones", kGunBone},
        {"weaponpoint1_trackingspeed", "90"},
        {"weaponpoint1_limitmouseinput", "true"},
        {"weaponpoint1_leftaof", "150"},
        {"weaponpoint1_rightaof", "150"},
        {"weaponpoint1_upaof", "30"},
        {"weaponpoint1_downaof", "15"},
        {"mountzone2_name", "gunner_door"},
        {"mountzone2_mountpointindexes", "2"},
        {"mountzone2_location", "0 -2 0"}};
    vehicle.insert(vehicle.end(), gunner.begin(), gunner.end());
    return {
        {kGunBuggyType, vehicle},
        // The rifle's rounds, 100 to a belt, six a second.
        {kGunBuggyGunType,
         {{"type", "weapon"},
          {"meshsequence", kGunBuggyGunType},
          {"weaponattachbonenames", "Bip01"},
          {"firemode0_ammo_types", kAmmoType},
          {"firemode0_ammo_max", std::to_string(kGunBuggyRounds)},
          {"firemode0_refiretime", "160"},
          {"firemode0_reloadtime", "3"},
          {"clientfiremode0_fire_sound", "rifle_shot.wav 1.0 200"},
          {"clientfiremode0_dryfire_sound", "rifle_click.wav 0.5 20"}}},
    };
}

void AddGunBuggyRecords(DbCompiler& compiler) {
    for (const auto& [type, keys] : GunBuggyRecords()) {
        std::string text = "add_resource " + type + "\n";
        for (const auto& [key, value] : keys) {
            text += "add_property " + type + " " + key + " " + value + "\n";
        }
        compiler.AddRecordText(type, text);
    }
}

MeshFile GunBuggyMeshFile() {
    // The buggy's own mesh under the gun buggy's names.
    MeshFile file = BuggyMeshFile();
    file.name = kGunBuggyType;
    for (MeshFileMesh& mesh : file.meshes) {
        mesh.name = Renamed(mesh.name);
        for (MeshFileSection& section : mesh.sections) {
            section.material = Renamed(section.material);
        }
    }
    MeshFileSkeleton& skeleton = file.skeletons.front();
    for (MeshFileSkin& skin : skeleton.skins) {
        skin.name = Renamed(skin.name);
    }
    // The ring on the yaw bone, the cradle on the pitch bone over it and the
    // gun's bone at the cradle's front.
    const auto yawIndex = static_cast<int32_t>(skeleton.bones.size());
    MeshFileBone yaw;
    yaw.name = kYawBone;
    yaw.parent = 1;
    yaw.position = {kTurretX, 0.0f, kRoof};
    skeleton.bones.push_back(yaw);
    const auto pitchIndex = static_cast<int32_t>(skeleton.bones.size());
    MeshFileBone pitch;
    pitch.name = kPitchBone;
    pitch.parent = yawIndex;
    pitch.position = {0.0f, 0.0f, kCradleHeight};
    skeleton.bones.push_back(pitch);
    MeshFileBone gun;
    gun.name = kGunBone;
    gun.parent = pitchIndex;
    gun.position = {kGunReach, 0.0f, 0.0f};
    skeleton.bones.push_back(gun);
    const std::string ring = std::string(kGunBuggyType) + "_" + kYawBone;
    skeleton.skins.push_back({ring, yawIndex});
    file.meshes.push_back(BoxMesh(ring, {kTurretX - 0.5f, -0.5f, kRoof},
                                  {kTurretX + 0.5f, 0.5f, kRoof + 0.25f}, 0xFF3A3A30u));
    const std::string cradle = std::string(kGunBuggyType) + "_" + kPitchBone;
    skeleton.skins.push_back({cradle, pitchIndex});
    const float z = kRoof + kCradleHeight;
    file.meshes.push_back(BoxMesh(cradle, {kTurretX - 0.35f, -0.3f, z - 0.2f},
                                  {kTurretX + kGunReach, 0.3f, z + 0.2f}, 0xFF4A4A3Eu));
    file.bounds[5] = z + 0.2f;
    return file;
}

MeshFile GunBuggyGunMeshFile() {
    // A long dark barrel reaching forward from the cradle.
    MeshFile file;
    file.name = kGunBuggyGunType;
    file.flags |= MeshFile::kSkeletons;
    file.meshes.push_back(BoxMesh(std::string(kGunBuggyGunType) + "_body", {0.0f, -0.08f, -0.08f},
                                  {1.8f, 0.08f, 0.08f}, 0xFF202020u));
    file.meshes.front().sections.front().material = kGunBuggyGunType;
    file.bounds = file.meshes.front().bounds;
    MeshFileSkeleton skeleton;
    skeleton.name = "Bip01";
    MeshFileBone root;
    root.name = "Bip01";
    root.parent = -1;
    MeshFileBone body;
    body.name = "Bip01_Body";
    skeleton.bones = {root, body};
    skeleton.skins = {{std::string(kGunBuggyGunType) + "_body", 1}};
    file.skeletons.push_back(std::move(skeleton));
    return file;
}

}  // namespace samplecontent
