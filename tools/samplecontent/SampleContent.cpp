#include "samplecontent/SampleContent.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "dbcompiler/DbCompiler.h"
#include "ddstool/DdsTool.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "packwriter/PackWriter.h"

namespace samplecontent {

namespace {

// Two greens, so the first frame is never one flat colour.
constexpr uint32_t kDarkGround = 0xFF2E6B34u;
constexpr uint32_t kLightGround = 0xFF63A35Au;

std::string MeshFileName() {
    return std::string(kMapName) + ".msh";
}

std::string ContentsFileName() {
    return std::string("contents_") + kMapName + ".mpo";
}

}  // namespace

std::vector<uint8_t> BuildGameObjects() {
    DbCompiler compiler("add_resource");
    compiler.AddRecordText("game_properties",
                           "add_resource game_properties\n"
                           "add_property game_properties type game\n");
    // The beacon's client keys are read into its client record when the
    // session's object manager builds it at zone entry.
    const std::string beacon = std::string("add_property ") + kBeaconType + " ";
    compiler.AddRecordText(kBeaconType, std::string("add_resource ") + kBeaconType + "\n" + beacon +
                                            "type generic\n" + beacon +
                                            "displayname @sample_beacon\n" + beacon +
                                            "ambient_sound_volume 0.5\n" + beacon +
                                            "soundkey_ping beacon_ping.wav 0.6 40\n");
    return compiler.BuildFile();
}

std::vector<uint8_t> BuildMaterials() {
    DbCompiler compiler("mat_begin");
    compiler.AddRecordText(kGroundMaterial,
                           std::string("mat_begin ") + kGroundMaterial + "\nmat_end\n");
    for (const std::string& name : UiMaterialNames()) {
        compiler.AddRecordText(name, "mat_begin " + name + "\nmat_end\n");
    }
    return compiler.BuildFile();
}

std::vector<uint8_t> BuildLightSetups() {
    DbCompiler compiler("lc_begin");
    // The object views' lights: a white key light from the viewer's upper
    // left for characters, a warmer one from the side for planets.
    compiler.AddRecordText("character_view",
                           "lc_begin character_view\nlc_type directional\n"
                           "lc_diffuse FFFFFFFF\nlc_ambient FF606060\n"
                           "lc_direction 0 -30 -45\nlc_end\n");
    compiler.AddRecordText("planet_view",
                           "lc_begin planet_view\nlc_type directional\n"
                           "lc_diffuse FFFFF0E0\nlc_ambient FF202020\n"
                           "lc_direction 0 0 -80\nlc_end\n");
    return compiler.BuildFile();
}

std::vector<std::string> UiMaterialNames() {
    std::vector<std::string> names = {"ui_null"};
    for (int k = 1; k <= kCachedFontMaterials; ++k) {
        names.push_back("cachedfont" + std::to_string(k) + "_mat");
    }
    for (const UiPicture& picture : UiPictures()) {
        names.push_back(picture.material);
    }
    return names;
}

std::vector<UiPicture> UiPictures() {
    return {{"ui_weather_cloud_layer_01", 0xFFC04040}, {"ui_weather_cloud_layer_02", 0xFF40C040},
            {"ui_weather_cloud_layer_03", 0xFF4040C0}, {"ui_weather_cloud_layer_04", 0xFFC0C040},
            {"ui_weather_cloud_layer_05", 0xFFC040C0}, {"ui_weather_cloud_layer_06", 0xFF40C0C0},
            {"ui_weather_cloud_layer_07", 0xFF808080}, {"ui_weather_cloud_layer_08", 0xFFE0A060},
            {"ui_weather_range", 0xFFFFFFFF},          {"ui_weather_direction_arrow", 0xFFFFFFFF}};
}

std::vector<uint8_t> FlatTexture(uint32_t argb) {
    constexpr uint32_t kSide = 8;
    std::vector<uint8_t> texels;
    texels.reserve(kSide * kSide * 4);
    for (uint32_t k = 0; k < kSide * kSide; ++k) {
        // Blue, green, red, alpha: the file's byte order.
        texels.push_back(static_cast<uint8_t>(argb));
        texels.push_back(static_cast<uint8_t>(argb >> 8));
        texels.push_back(static_cast<uint8_t>(argb >> 16));
        texels.push_back(static_cast<uint8_t>(argb >> 24));
    }
    return ddstool::BuildArgbDds(kSide, kSide, texels);
}

// The ground material's texture: plain white, so the ground shows the
// vertex colours of its cells.
std::vector<uint8_t> BuildGroundTexture() {
    constexpr uint32_t kSide = 8;
    return ddstool::BuildArgbDds(kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 0xFF));
}

std::vector<uint8_t> BuildMapMesh() {
    const float half = kGroundCells * kCellSize / 2;
    MeshFileSection ground;
    ground.material = kGroundMaterial;
    ground.vertexFormat = 1;
    ground.bounds = {-half, -half, 0, half, half, 0};
    for (int row = 0; row < kGroundCells; ++row) {
        for (int column = 0; column < kGroundCells; ++column) {
            const uint32_t colour = (row + column) % 2 == 0 ? kDarkGround : kLightGround;
            const float x0 = -half + float(column) * kCellSize;
            const float y0 = -half + float(row) * kCellSize;
            const auto first = static_cast<uint16_t>(ground.vertexCount);
            AppendLitVertex(ground.vertices, x0, y0, 0, colour, 0, 0);
            AppendLitVertex(ground.vertices, x0 + kCellSize, y0, 0, colour, 1, 0);
            AppendLitVertex(ground.vertices, x0 + kCellSize, y0 + kCellSize, 0, colour, 1, 1);
            AppendLitVertex(ground.vertices, x0, y0 + kCellSize, 0, colour, 0, 1);
            ground.vertexCount += 4;
            for (uint16_t corner : {0, 1, 2, 0, 2, 3}) {
                ground.indices.push_back(static_cast<uint16_t>(first + corner));
            }
        }
    }
    MeshFileMesh mesh;
    mesh.name = std::string(kMapName) + "_ground";
    mesh.bounds = ground.bounds;
    mesh.sections.push_back(std::move(ground));
    MeshFile file;
    file.name = kMapName;
    file.bounds = mesh.bounds;
    file.meshes.push_back(std::move(mesh));
    return BuildMeshFile(file);
}

std::vector<uint8_t> BuildMapContents() {
    mapcontentswriter::MapContentsWriter writer;
    writer.AddObject(kBeaconType, 1024, 1024, 100);
    return writer.Build();
}

// The ground cover's distribution: what grows on the sample surfaces.
std::vector<uint8_t> BuildGroundCoverDistribution() {
    const std::string text =
        "# Ground cover by terrain surface\n"
        "df_begin jungle_grass\n"
        "df_flora sample_tuft 3\n"
        "df_flora sample_fern 1\n"
        "df_mesh sample_rock 1\n"
        "df_end\n";
    return {text.begin(), text.end()};
}

namespace {

// One force dome: a ring of walls around the facility as a triangle soup
// (two triangles a wall, eight walls), radius and height per dome.
std::string ForceDomeSoup(const char* name, float radius, float height) {
    constexpr int kWalls = 8;
    std::string text = std::string("phys_tri_info ") + name + "\n";
    text += "phys_tri_num_tris " + std::to_string(kWalls * 2) + "\n";
    auto point = [radius](int i, float z) {
        const double angle = 6.283185307179586 * i / kWalls;
        char buffer[96];
        std::snprintf(buffer, sizeof(buffer), "%.3f %.3f %.3f", radius * std::cos(angle),
                      radius * std::sin(angle), static_cast<double>(z));
        return std::string(buffer);
    };
    for (int i = 0; i < kWalls; ++i) {
        const std::string a = point(i, 0), b = point(i + 1, 0);
        const std::string c = point(i + 1, height), d = point(i, height);
        text += "phys_tri_vert_info " + a + " " + b + " " + c + "\n";
        text += "phys_tri_vert_info " + a + " " + c + " " + d + "\n";
    }
    text += "phys_tri_end\n";
    return text;
}

}  // namespace

std::vector<PhysicsFile> BuildPhysicsFiles() {
    std::vector<PhysicsFile> files;
    files.push_back({"physics_material.lst",
                     "# Materials and how pairs of them touch.\n"
                     "phys_material_interaction default default\n"
                     "phys_material_dimensions 2\n"
                     "phys_material_friction 0.8\n"
                     "phys_material_interaction rubber+default\n"
                     "phys_material_friction 1.2 0.9\n"
                     "phys_material_softness 0.0001\n"
                     "phys_material_interaction metal metal\n"
                     "phys_material_friction 0.3\n"
                     "phys_material_restitution 0.2\n"
                     "phys_material_interaction rubber metal\n"
                     "phys_material_friction 0.9\n"
                     "phys_material_interaction flesh\n"
                     "phys_material_dimensions 1\n"
                     "phys_material_friction 0.6\n"});
    files.push_back({"physics.lst",
                     "# The soldier: a body (the root the instance moves by) with\n"
                     "# feet and a head.\n"
                     "phys_model player\n"
                     "phys_cylinder root 90 0.4 1.0 0 0 0.9\n"
                     "phys_cookie root\n"
                     "phys_material flesh\n"
                     "phys_end_info\n"
                     "phys_sphere feet 0 0.3 0 0 0.3\n"
                     "phys_cookie feetland\n"
                     "phys_end_info\n"
                     "phys_sphere head 0 0.25 0 0 1.7\n"
                     "phys_cookie head\n"
                     "phys_end_info\n"
                     "phys_enable_coll root head\n"
                     "phys_default_constraint_orient 2 2 0\n"
                     "phys_model avatar_fixed\n"
                     "phys_cylinder body 0 0.5 2.0 0 0 1.0\n"
                     "phys_end_info\n"
                     "# A four-wheeled buggy.\n"
                     "phys_model threemanheavybuggy\n"
                     "phys_box root 1000 4 2 0.8 0 0 1.0\n"
                     "phys_cookie root\n"
                     "phys_material metal\n"
                     "phys_com_offset 0 0 -0.3\n"
                     "phys_end_info\n"
                     "phys_sphere wheel_fl 30 0.45 1.5 1.1 0.45\n"
                     "phys_cookie dirt_front_left\n"
                     "phys_material rubber\n"
                     "phys_end_info\n"
                     "phys_sphere wheel_fr 30 0.45 1.5 -1.1 0.45\n"
                     "phys_cookie dirt_front_right\n"
                     "phys_material rubber\n"
                     "phys_end_info\n"
                     "phys_sphere wheel_rl 30 0.45 -1.5 1.1 0.45\n"
                     "phys_cookie dirt_rear_left\n"
                     "phys_material rubber\n"
                     "phys_end_info\n"
                     "phys_sphere wheel_rr 30 0.45 -1.5 -1.1 0.45\n"
                     "phys_cookie dirt_rear_right\n"
                     "phys_material rubber\n"
                     "phys_end_info\n"
                     "phys_carwheel joint_fl root wheel_fl\n"
                     "phys_carwheel_steers true\n"
                     "phys_carwheel_suspension_travel 0.4\n"
                     "phys_carwheel joint_fr root wheel_fr\n"
                     "phys_carwheel_steers true\n"
                     "phys_carwheel_suspension_travel 0.4\n"
                     "phys_carwheel joint_rl root wheel_rl\n"
                     "phys_carwheel_drives true\n"
                     "phys_carwheel_brakes true\n"
                     "phys_carwheel joint_rr root wheel_rr\n"
                     "phys_carwheel_drives true\n"
                     "phys_carwheel_brakes true\n"});
    files.push_back({"physics_barrier.lst",
                     "phys_model avatar_barrier\n"
                     "phys_box wall 0 8 0.5 4 0 0 2\n"
                     "phys_model_collides_with_terrain false\n"
                     "phys_end_info\n"
                     "phys_model vehicle_barrier\n"
                     "phys_box wall 0 12 1 6 0 0 3\n"
                     "phys_model_collides_with_terrain false\n"
                     "phys_end_info\n"});
    files.push_back(
        {"physics_fixed_misc.lst", "# Nothing placed needs more than the models above yet.\n"});
    std::string domes;
    domes += ForceDomeSoup("force_dome_amp", 60, 30);
    domes += ForceDomeSoup("force_dome_comm", 50, 25);
    domes += ForceDomeSoup("force_dome_cryo", 55, 28);
    domes += ForceDomeSoup("force_dome_dsp", 70, 35);
    domes += ForceDomeSoup("force_dome_tech", 65, 32);
    files.push_back({"physics_force_dome.lst", domes});
    return files;
}

namespace {

PackWriter StartupPack() {
    PackWriter pack;
    pack.AddFile("game_objects.adb", BuildGameObjects());
    pack.AddFile("materials.adb", BuildMaterials());
    pack.AddFile("light3d.adb", BuildLightSetups());
    pack.AddFile(MeshFileName(), BuildMapMesh());
    pack.AddFile(ContentsFileName(), BuildMapContents());
    pack.AddFile("distribution.lst", BuildGroundCoverDistribution());
    for (PhysicsFile& file : BuildPhysicsFiles()) {
        pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
    }
    for (SampleFile& file : BuildUiSources()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    return pack;
}

}  // namespace

bool WriteSampleContent(const std::string& folder, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) {
        error = "can't make " + folder + ": " + code.message();
        return false;
    }
    const std::string path = (std::filesystem::path(folder) / kStartupPack).string();
    if (!StartupPack().Write(path)) {
        error = "can't write " + path;
        return false;
    }
    // The UI's placeholder pictures: flat colours, one per weather material.
    for (const UiPicture& picture : UiPictures()) {
        const std::string file =
            (std::filesystem::path(folder) / (std::string(picture.material) + ".dds")).string();
        if (!ddstool::WriteFile(file, FlatTexture(picture.argb))) {
            error = "can't write " + file;
            return false;
        }
    }
    // Textures are looked up as loose files of the content folder.
    const std::string texture =
        (std::filesystem::path(folder) / (std::string(kGroundMaterial) + ".dds")).string();
    if (!ddstool::WriteFile(texture, BuildGroundTexture())) {
        error = "can't write " + texture;
        return false;
    }
    return true;
}

}  // namespace samplecontent
