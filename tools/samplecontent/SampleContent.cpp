#include "samplecontent/SampleContent.h"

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
    return compiler.BuildFile();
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

PackWriter StartupPack() {
    PackWriter pack;
    pack.AddFile("game_objects.adb", BuildGameObjects());
    pack.AddFile("materials.adb", BuildMaterials());
    pack.AddFile(MeshFileName(), BuildMapMesh());
    pack.AddFile(ContentsFileName(), BuildMapContents());
    pack.AddFile("distribution.lst", BuildGroundCoverDistribution());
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
