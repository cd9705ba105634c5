#pragma once
// The sample content: "startup.pak" holding the compiled "game_objects" and
// "materials" databases, the UI sources (the string table), the mesh of the generic map "sample"
// and its contents file.  A name without the continent or underground prefix is a generic map of
// one mesh: the map manager places that mesh at (1024, 1024, 100) and needs no packs, terrain or
// flat files of its own.
#include <cstdint>
#include <string>
#include <vector>

namespace samplecontent {

inline constexpr const char* kMapName = "sample";
inline constexpr const char* kStartupPack = "startup.pak";
// The map's one game object (from its contents file).
inline constexpr const char* kBeaconType = "sample_beacon";
// The ground's material.
inline constexpr const char* kGroundMaterial = "sample_ground";
// The ground is a checkerboard of kGroundCells x kGroundCells squares of
// kCellSize units, centred on the mesh's origin.
inline constexpr int kGroundCells = 16;
inline constexpr float kCellSize = 64.0f;

// A file of the start-up pack as it stands.
struct SampleFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> BuildGameObjects();
// The UI sources of tools/samplecontent/ui (the string table "strings.str"
// among them), embedded when the build is configured.
std::vector<SampleFile> BuildUiSources();
std::vector<uint8_t> BuildMaterials();

// "light3d.adb": the object views' light setups "character_view" and
// "planet_view".
std::vector<uint8_t> BuildLightSetups();

// The UI's materials: "ui_null" (every untextured quad), the glyph cache's
// "cachedfont1_mat" ... "cachedfont1024_mat" and the weather overlay's.
inline constexpr int kCachedFontMaterials = 1024;
std::vector<std::string> UiMaterialNames();
// The UI's placeholder pictures: one flat colour per material, written as
// loose "<material>.dds" files.
struct UiPicture {
    const char* material;
    uint32_t argb;
};
std::vector<UiPicture> UiPictures();
// An 8 x 8 picture of one colour.
std::vector<uint8_t> FlatTexture(uint32_t argb);
std::vector<uint8_t> BuildMapMesh();
std::vector<uint8_t> BuildMapContents();
// "distribution.lst": the ground cover's choices for the surface
// "jungle_grass".
std::vector<uint8_t> BuildGroundCoverDistribution();

// The five physics batch files the physics factory runs at start, by name
// ("physics_material.lst" ... "physics_force_dome.lst"), in the phys_
// language: materials and their pairs, the soldier ("player", "avatar_fixed"),
// a four-wheeled buggy, the barriers and the force domes' triangle soups.
struct PhysicsFile {
    const char* name;
    std::string text;
};
std::vector<PhysicsFile> BuildPhysicsFiles();

// Writes every file into the folder (made when missing).  False, with the
// reason in `error`, when a file can't be written.
[[nodiscard]] bool WriteSampleContent(const std::string& folder, std::string& error);

}  // namespace samplecontent
