#include "samplecontent/SampleContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>

#include "animwriter/AnimWriter.h"
#include "dbcompiler/DbCompiler.h"
#include "ddstool/DdsTool.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "meshchunkwriter/MeshChunkWriter.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "packwriter/PackWriter.h"
#include "soundwriter/SoundWriter.h"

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
                           "add_property game_properties type game\n"
                           "add_property game_properties award_completed_sound "
                           "award_completed.wav\n"
                           "add_property game_properties award_qualified_sound "
                           "award_qualified.wav\n"
                           // The appeal pages live under the reserved ".invalid"
                           // domain: the sample opens nothing real.
                           "add_property game_properties appeal_url "
                           "https://appeal.korvane.invalid/appeal\n"
                           "add_property game_properties appeal_url_rus "
                           "https://appeal.korvane.invalid/appeal_rus\n"
                           "add_property game_properties vaxo_appeal_url "
                           "https://appeal.korvane.invalid/account\n"
                           "add_property game_properties vaxo_appeal_url_rus "
                           "https://appeal.korvane.invalid/account_rus\n");
    // The beacon's client keys are read into its client record when the
    // session's object manager builds it at zone entry.
    const std::string beacon = std::string("add_property ") + kBeaconType + " ";
    compiler.AddRecordText(kBeaconType, std::string("add_resource ") + kBeaconType + "\n" + beacon +
                                            "type generic\n" + beacon +
                                            "displayname @sample_beacon\n" + beacon +
                                            "ambient_sound_volume 0.5\n" + beacon +
                                            "soundkey_ping beacon_ping.wav 0.6 40\n");
    AddObjectRecords(compiler);
    AddZoneMapRecords(compiler);
    AddShifterRecord(compiler);
    AddFlailRecords(compiler);
    AddGunBuggyRecords(compiler);
    return compiler.BuildFile();
}

std::vector<uint8_t> BuildMaterials() {
    DbCompiler compiler("mat_begin");
    // The map's and the objects' vertices carry their light in their colours
    // and have no normals: lit by the world's lights they would take no
    // diffuse light, and a material without a record reflects no ambient, so
    // they would show black.  Every material they name draws unlit; the
    // objects' list comes from their meshes, so no mesh is left out.  The
    // buggy's paints take its body's material's place on the same vertices
    // (its swap packages), so they draw unlit as well.
    std::vector<std::string> prelit = {kGroundMaterial, kWaterMaterial, kSkyMaterial};
    for (const std::string& material : ObjectMeshMaterials()) {
        prelit.push_back(material);
    }
    for (const std::string& paint : BuggyPaintMaterials()) {
        prelit.push_back(paint);
    }
    // The billboard's own picture takes its face's place the same way.
    prelit.push_back(kBillboardBaseMaterial);
    for (const std::string& material : prelit) {
        compiler.AddRecordText(
            material, "mat_begin " + material + "\nmat_state " + kPrelitState + "\nmat_end\n");
    }
    for (const std::string& name : UiMaterialNames()) {
        compiler.AddRecordText(name, "mat_begin " + name + "\nmat_end\n");
    }
    return compiler.BuildFile();
}

std::vector<uint8_t> BuildRenderStates() {
    DbCompiler compiler("rsc_begin");
    compiler.AddRecordText(
        kPrelitState, std::string("rsc_begin ") + kPrelitState + "\nrsc_nolighting\nrsc_end\n");
    return compiler.BuildFile();
}

std::vector<uint8_t> BuildStageSetups() {
    DbCompiler compiler("sc_begin");
    // A material's first texture times its vertex colour.  No "disableN"
    // records: a material whose own setup is missing falls back to those,
    // and the UI's "user_interface" setup is not in this database.
    compiler.AddRecordText("default0",
                           "sc_begin default0\nsc_colorop modulate\nsc_colorarg1 texture\n"
                           "sc_colorarg2 diffuse\nsc_alphaop modulate\nsc_alphaarg1 texture\n"
                           "sc_alphaarg2 diffuse\nsc_texcoordindex uv1\nsc_addressu wrap\n"
                           "sc_addressv wrap\nsc_magfilter linear\nsc_minfilter linear\n"
                           "sc_mipfilter linear\nsc_end\n");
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
    std::vector<std::string> names = {"ui_null", kCursorMaterial, kRifleIconMaterial,
                                      kMaleHeadsMaterial, kFemaleHeadsMaterial};
    for (int k = 1; k <= kCachedFontMaterials; ++k) {
        names.push_back("cachedfont" + std::to_string(k) + "_mat");
    }
    for (const UiPicture& picture : UiPictures()) {
        names.push_back(picture.material);
    }
    return names;
}

std::vector<UiPicture> UiPictures() {
    return {{"ui_weather_cloud_layer_01", 0xFFC04040},
            {"ui_weather_cloud_layer_02", 0xFF40C040},
            {"ui_weather_cloud_layer_03", 0xFF4040C0},
            {"ui_weather_cloud_layer_04", 0xFFC0C040},
            {"ui_weather_cloud_layer_05", 0xFFC040C0},
            {"ui_weather_cloud_layer_06", 0xFF40C0C0},
            {"ui_weather_cloud_layer_07", 0xFF808080},
            {"ui_weather_cloud_layer_08", 0xFFE0A060},
            {"ui_weather_range", 0xFFFFFFFF},
            {"ui_weather_direction_arrow", 0xFFFFFFFF},
            // The front end's flat placeholder pictures: the splash logos and
            // the loading screen's map pictures and stage icons.
            {"ui_splash_publisher", 0xFFE0B040},
            {"ui_splash_rating", 0xFFF0F0F0},
            {"ui_splash_notice", 0xFFC03030},
            {"ui_splash_partner", 0xFF30A060},
            {"ui_loading_orbital0", 0xFFB03030},
            {"ui_loading_orbital1", 0xFF3050B0},
            {"ui_loading_orbital2", 0xFF40A040},
            {"ui_loading_sample", 0xFF608048},
            {"ui_loading_icon", 0xFFE0E0E0},
            {"ui_loading_track", 0xFF404040},
            {"ui_loading_fill", 0xFF40C0E0},
            // The HUD's bars: white, so each bar's own colours show.
            {"ui_hud_bar", 0xFFFFFFFF},
            {"ui_login_panel", 0xFF283868},
            {"ui_login_logo", 0xFFE0B040},
            {"ui_zone_map04", 0xFF507050},
            // A list's selected row (the server list, the characters).
            {"ui_list_selected", 0xFF3C5C94},
            // The rule between an item grid's cells.
            {"ui_grid_rule", 0xFF2C4C84},
            // A check box's box, cleared and checked.
            {"ui_check_off", 0xFF506080},
            {"ui_check_on", 0xFFE0B040},
            // A tab not chosen (the chosen one has the selection's colour).
            {"ui_tab_off", 0xFF34425A},
            // The empire logos of the HUD, each a colour of its own.
            {"ui_hud_logo_au", 0xFFE02020},
            {"ui_hud_logo_ol", 0xFF2040E0},
            {"ui_hud_logo_zu", 0xFF20C020},
            {"ui_hud_logo_neutral", 0xFFA0A0A0},
            // The chat font's kill-line pictures: the sample rifle's and the
            // one of a death without a weapon.
            {"ui_glyph_sample_rifle", 0xFFE8E8E8},
            {"ui_glyph_suicide", 0xFFE04040},
            // The grief indicator's weapons lock and its four small empire
            // logos.
            {"grief_weapons_lock_icon", 0xFFFFB000},
            {"small_au_logo", 0xFFE02020},
            {"small_ol_logo", 0xFF2040E0},
            {"small_zu_logo", 0xFF20C020},
            {"small_bo_logo", 0xFF202020},
            // The guided missile's screen overlay and the gunner visor's mask.
            // The options window's slider thumbs and tracks.
            // Outfit logos: two shared by every empire, and one drawn for
            // each empire of its own.
            {"oi_decal01", 0xFFC0A060},
            {"oi_decal02", 0xFF60A0C0},
            {"oi_decal03_au", 0xFFE06060},
            {"oi_decal03_ol", 0xFF6060E0},
            {"oi_decal03_zu", 0xFF60E060},
            {"ui_options_slider", 0xFFD0D8E0},
            {"ui_options_track", 0xFF506070},
            {"rocketmotion", 0xC8000A0A},
            {"apc_sponson_visor", 0xFF000000},
            // The overhead map's placeholder icon, and Ithran's background
            // tiles: the whole map at once and the finer level's 4 x 4.
            {"ui_map_icon", 0xFFFFFFFF},
            {"ui_map04g", kMapTileColour},
            {"ui_map04c_00_00", kMapTileColour},
            {"ui_map04c_00_01", kMapTileColour},
            {"ui_map04c_00_02", kMapTileColour},
            {"ui_map04c_00_03", kMapTileColour},
            {"ui_map04c_01_00", kMapTileColour},
            {"ui_map04c_01_01", kMapTileColour},
            {"ui_map04c_01_02", kMapTileColour},
            {"ui_map04c_01_03", kMapTileColour},
            {"ui_map04c_02_00", kMapTileColour},
            {"ui_map04c_02_01", kMapTileColour},
            {"ui_map04c_02_02", kMapTileColour},
            {"ui_map04c_02_03", kMapTileColour},
            {"ui_map04c_03_00", kMapTileColour},
            {"ui_map04c_03_01", kMapTileColour},
            {"ui_map04c_03_02", kMapTileColour},
            {"ui_map04c_03_03", kMapTileColour},
            // The mail pane's envelope.
            {"ui_mail_icon", 0xFFE0D0A0},
            // The key card's seat icons: driver, gunner, passenger and a
            // carried vehicle, each a colour of its own.
            {"ui_seat_driver", 0xFFE0C040},
            {"ui_seat_gunner", 0xFFE06040},
            {"ui_seat_passenger", 0xFF60A0E0},
            {"ui_seat_vehicle", 0xFF60C060}};
}

std::vector<uint8_t> FlatTexture(uint32_t argb) {
    constexpr uint32_t kSide = 8;
    std::vector<uint8_t> texels;
    texels.reserve(kSide * kSide * 4);
    for (uint32_t k = 0; k < kSide * kSide; ++k) {
        // Red, green, blue, alpha: the writer puts them in the file's order.
        texels.push_back(static_cast<uint8_t>(argb >> 16));
        texels.push_back(static_cast<uint8_t>(argb >> 8));
        texels.push_back(static_cast<uint8_t>(argb));
        texels.push_back(static_cast<uint8_t>(argb >> 24));
    }
    return ddstool::BuildMippedArgbDds(kSide, kSide, texels);
}

namespace {

// A light shape with a black rim on a transparent square: the texels whose
// centres the outline holds (even-odd rule), a rim texel where a neighbour
// is outside.
std::vector<uint8_t> BuildOutlinedPicture(uint32_t side,
                                          std::span<const std::array<float, 2>> outline,
                                          uint8_t light) {
    const auto inside = [outline](int x, int y) {
        if (x < 0 || y < 0) {
            return false;
        }
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        bool in = false;
        const size_t n = outline.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = outline[i][0], yi = outline[i][1];
            const float xj = outline[j][0], yj = outline[j][1];
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) {
                in = !in;
            }
        }
        return in;
    };
    std::vector<uint8_t> rgba(size_t(side) * side * 4, 0);
    for (int y = 0; y < int(side); ++y) {
        for (int x = 0; x < int(side); ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool rim =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            uint8_t* p = &rgba[(size_t(y) * side + size_t(x)) * 4];
            p[0] = p[1] = p[2] = rim ? 0x00 : light;
            p[3] = 0xFF;
        }
    }
    return ddstool::BuildMippedArgbDds(side, side, rgba);
}

}  // namespace

std::vector<uint8_t> BuildCursorTexture() {
    // The arrow's outline, tip at (0, 0), in texels; white inside a black
    // rim, so it shows on light and dark pages.
    static constexpr std::array<float, 2> kArrow[] = {{0, 0},   {0, 21}, {5, 16}, {9, 25},
                                                      {12, 24}, {8, 15}, {15, 15}};
    return BuildOutlinedPicture(kCursorSide, kArrow, 0xFF);
}

std::vector<uint8_t> BuildRifleIcon() {
    // Muzzle to the right: the stock, the body with its magazine and grip,
    // the barrel.
    static constexpr std::array<float, 2> kRifle[] = {
        {1, 11},  {9, 11},  {11, 12}, {24, 12}, {24, 11}, {31, 11}, {31, 15}, {20, 15},
        {19, 21}, {15, 21}, {15, 16}, {13, 16}, {12, 20}, {8, 20},  {9, 16},  {1, 17}};
    return BuildOutlinedPicture(kItemIconSide, kRifle, 0xE0);
}

namespace {

// A small linear congruential generator: the textures' noise is the same on
// every run.
uint32_t NextNoise(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFF;
}

// A square texture of grey noise between `low` and 255 over a base colour.
std::vector<uint8_t> NoiseTexture(uint32_t side, uint32_t seed, int low, uint32_t tint) {
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    uint32_t state = seed;
    for (size_t i = 0; i < size_t(side) * side; ++i) {
        const int level = low + int(NextNoise(state) % uint32_t(256 - low));
        rgba[i * 4 + 0] = uint8_t(((tint >> 16) & 0xFF) * level / 255);
        rgba[i * 4 + 1] = uint8_t(((tint >> 8) & 0xFF) * level / 255);
        rgba[i * 4 + 2] = uint8_t((tint & 0xFF) * level / 255);
        rgba[i * 4 + 3] = 0xFF;
    }
    return rgba;
}

float Bump(float x, float y, float cx, float cy, float radius) {
    const float dx = x - cx, dy = y - cy;
    return std::exp(-(dx * dx + dy * dy) / (2.0f * radius * radius));
}

float SmoothStep(float low, float high, float value) {
    const float t = std::clamp((value - low) / (high - low), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * t) << shift;
    }
    return out;
}

// Ground colours by height: the plateau's dark green, the slopes' light
// green, bare rock on the tops and a sandy shore round the lake.
constexpr uint32_t kRock = 0xFF8A7F6Au;
constexpr uint32_t kShore = 0xFFB9A66Eu;
constexpr uint32_t kWater = 0xFF2A5C9Au;
constexpr uint32_t kHorizon = 0xFFB8D4EEu;
constexpr uint32_t kZenith = 0xFF3C6FB4u;

uint32_t GroundColour(float height, float plateau) {
    if (height < kWaterLevel + 3.0f) {
        return kShore;
    }
    if (height > 70.0f) {
        return Mix(kLightGround, kRock, SmoothStep(70.0f, 95.0f, height));
    }
    return plateau < 0.5f ? kDarkGround : kLightGround;
}

void AppendQuadIndices(MeshFileSection& section, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    for (uint16_t index : {a, b, c, a, c, d}) {
        section.indices.push_back(index);
    }
}

MeshFileSection GroundSection() {
    const float half = kGroundCells * kCellSize / 2;
    constexpr int kSteps = kGroundCells * 2;
    const float step = kCellSize / 2;
    MeshFileSection ground;
    ground.material = kGroundMaterial;
    ground.vertexFormat = 1;
    float low = 0, high = 0;
    for (int row = 0; row <= kSteps; ++row) {
        for (int column = 0; column <= kSteps; ++column) {
            const float x = -half + float(column) * step;
            const float y = -half + float(row) * step;
            const float z = GroundHeight(x, y);
            low = std::min(low, z);
            high = std::max(high, z);
            const float plateau =
                SmoothStep(kPlateauRadius, kPlateauRadius + 100.0f, std::sqrt(x * x + y * y));
            AppendLitVertex(ground.vertices, x, y, z, GroundColour(z, plateau), x / 64.0f,
                            y / 64.0f);
        }
    }
    ground.vertexCount = uint32_t((kSteps + 1) * (kSteps + 1));
    for (int row = 0; row < kSteps; ++row) {
        for (int column = 0; column < kSteps; ++column) {
            const auto first = static_cast<uint16_t>(row * (kSteps + 1) + column);
            AppendQuadIndices(ground, first, uint16_t(first + 1), uint16_t(first + kSteps + 2),
                              uint16_t(first + kSteps + 1));
        }
    }
    ground.bounds = {-half, -half, low, half, half, high};
    return ground;
}

MeshFileSection WaterSection() {
    MeshFileSection water;
    water.material = kWaterMaterial;
    water.vertexFormat = 1;
    // The mesh's second section.
    water.sectionIndex = 1;
    const float x0 = kLakeCentre[0] - kLakeRadius, x1 = kLakeCentre[0] + kLakeRadius;
    const float y0 = kLakeCentre[1] - kLakeRadius, y1 = kLakeCentre[1] + kLakeRadius;
    AppendLitVertex(water.vertices, x0, y0, kWaterLevel, kWater, 0, 0);
    AppendLitVertex(water.vertices, x1, y0, kWaterLevel, kWater, 4, 0);
    AppendLitVertex(water.vertices, x1, y1, kWaterLevel, kWater, 4, 4);
    AppendLitVertex(water.vertices, x0, y1, kWaterLevel, kWater, 0, 4);
    water.vertexCount = 4;
    AppendQuadIndices(water, 0, 1, 2, 3);
    water.bounds = {x0, y0, kWaterLevel, x1, y1, kWaterLevel};
    return water;
}

// A hemisphere seen from inside, its colour from the horizon to the zenith;
// both windings, so no culling rule hides it.
MeshFileSection SkySection() {
    constexpr int kRings = 8, kSegments = 24;
    MeshFileSection sky;
    sky.material = kSkyMaterial;
    sky.vertexFormat = 1;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float elevation = -0.08f + 1.65f * float(ring) / kRings;
        for (int segment = 0; segment <= kSegments; ++segment) {
            const float azimuth = 6.2831853f * float(segment) / kSegments;
            const float flat = kSkyRadius * std::cos(std::min(elevation, 1.5707964f));
            AppendLitVertex(sky.vertices, flat * std::cos(azimuth), flat * std::sin(azimuth),
                            kSkyRadius * std::sin(elevation),
                            Mix(kHorizon, kZenith, float(ring) / kRings),
                            float(segment) / kSegments, float(ring) / kRings);
        }
    }
    sky.vertexCount = uint32_t((kRings + 1) * (kSegments + 1));
    for (int ring = 0; ring < kRings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const auto a = static_cast<uint16_t>(ring * (kSegments + 1) + segment);
            const auto b = uint16_t(a + 1), c = uint16_t(a + kSegments + 2),
                       d = uint16_t(a + kSegments + 1);
            AppendQuadIndices(sky, a, b, c, d);
            AppendQuadIndices(sky, a, d, c, b);
        }
    }
    sky.bounds = {-kSkyRadius, -kSkyRadius, -0.08f * kSkyRadius,
                  kSkyRadius,  kSkyRadius,  kSkyRadius};
    return sky;
}

}  // namespace

float GroundHeight(float x, float y) {
    const float away =
        SmoothStep(kPlateauRadius, kPlateauRadius + 100.0f, std::sqrt(x * x + y * y));
    const float hills = 24.0f * std::sin(x / 97.0f + 0.5f) * std::cos(y / 83.0f) + 24.0f +
                        85.0f * Bump(x, y, 300.0f, 330.0f, 110.0f) +
                        95.0f * Bump(x, y, -330.0f, 300.0f, 120.0f) +
                        60.0f * Bump(x, y, -380.0f, -150.0f, 100.0f);
    const float basin = -75.0f * Bump(x, y, kLakeCentre[0], kLakeCentre[1], kLakeRadius * 0.6f);
    return away * (hills + basin);
}

// The ground's texture: grass-like noise; the vertex colours tint it.
std::vector<uint8_t> BuildGroundTexture() {
    constexpr uint32_t kSide = 64;
    return ddstool::BuildMippedArgbDds(kSide, kSide, NoiseTexture(kSide, 7, 170, 0xFFFFFF));
}

std::vector<uint8_t> BuildWaterTexture() {
    constexpr uint32_t kSide = 32;
    return ddstool::BuildMippedArgbDds(kSide, kSide, NoiseTexture(kSide, 11, 200, 0xFFFFFF));
}

std::vector<uint8_t> BuildSkyTexture() {
    constexpr uint32_t kSide = 8;
    return ddstool::BuildMippedArgbDds(kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 0xFF));
}

std::vector<uint8_t> BuildMapMesh() {
    // The portal system's exterior is the mesh of the map's own name.
    MeshFileMesh ground;
    ground.name = kMapName;
    ground.sections.push_back(GroundSection());
    ground.sections.push_back(WaterSection());
    ground.bounds = ground.sections[0].bounds;
    MeshFile file;
    file.name = kMapName;
    file.bounds = ground.bounds;
    file.meshes.push_back(std::move(ground));
    AddMapDoor(file);
    file.flags &= ~MeshFile::kNoBoxTree;
    file.boxTree = BuildGroundBoxTree();
    return BuildMeshFile(file);
}

std::vector<uint8_t> BuildSkyMesh() {
    MeshFileMesh sky;
    sky.name = kSkyName;
    sky.sections.push_back(SkySection());
    sky.bounds = sky.sections[0].bounds;
    MeshFile file;
    file.name = kSkyName;
    file.bounds = sky.bounds;
    file.meshes.push_back(std::move(sky));
    return BuildMeshFile(file);
}

std::vector<uint8_t> BuildMapContents() {
    mapcontentswriter::MapContentsWriter writer;
    writer.AddObject(kBeaconType, 1024, 1024, 100);
    AddObjectPlacements(writer);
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

// The buggy: a box body with its centre of mass low, and a wheel at each
// corner on a car-wheel joint that writes its pose to the wheel's bone.
// The front pair steers; the rear pair drives and brakes.
std::string BuggyPhysicsText() {
    // The wreck: the body alone, low on the ground.
    std::string text = std::string("# A buggy's wreck.\nphys_model ") + kBuggyWreckPhysicsModel +
                       "\nphys_box root 1000 4 2 0.7 0 0 0.35\nphys_cookie root\n"
                       "phys_material metal\nphys_end_info\n";
    text += "# A four-wheeled buggy.\n";
    text += std::string("phys_model ") + kBuggyPhysicsModel + "\n";
    text +=
        "phys_box root 1000 4 2 0.8 0 0 1.0\n"
        "phys_cookie root\n"
        "phys_material metal\n"
        "phys_com_offset 0 0 -0.3\n"
        "phys_end_info\n";
    static constexpr const char* kDirt[] = {"front_left", "front_right", "rear_left", "rear_right"};
    const std::string radius = FormatBuggyLength(kBuggyWheelRadius);
    for (size_t i = 0; i < std::size(kBuggyWheels); ++i) {
        const BuggyWheel& wheel = kBuggyWheels[i];
        const std::string part = std::string("wheel_") + wheel.corner;
        text += "phys_sphere " + part + " 30 " + radius + " " + FormatBuggyLength(wheel.x) + " " +
                FormatBuggyLength(wheel.y) + " " + radius + "\n";
        text += std::string("phys_cookie dirt_") + kDirt[i] + "\n";
        text += "phys_material rubber\n";
        text += "phys_bonewrite " + part + " x u\n";
        text += "phys_end_info\n";
    }
    for (const BuggyWheel& wheel : kBuggyWheels) {
        const bool front = wheel.x > 0.0f;
        text += std::string("phys_carwheel joint_") + wheel.corner + " root wheel_" + wheel.corner +
                "\n";
        text += front ? "phys_carwheel_steers true\n"
                      : "phys_carwheel_drives true\nphys_carwheel_brakes true\n";
        text += "phys_carwheel_suspension_travel 0.4\n";
    }
    return text;
}

}  // namespace

std::string FlyerPhysicsText() {
    // One body (aggregate 1): the hull the flight model pushes, on four
    // skid feet whose "dirt" cookies make them the parts that land.
    const std::string lift = FormatBuggyLength(kFlyerSkidHeight);
    std::string text = "# The light aircraft: its hull on four skids, one body.\n";
    text += std::string("phys_model ") + kFlyerPhysicsModel + "\n";
    text += "phys_box root 1000 " + FormatBuggyLength(kFlyerHull[0]) + " " +
            FormatBuggyLength(kFlyerHull[1]) + " " + FormatBuggyLength(kFlyerHull[2]) + " 0 0 " +
            FormatBuggyLength(kFlyerSkidHeight + kFlyerHull[2] / 2) + "\n";
    // The body touches the world in its hull's material (the first member's).
    text += "phys_cookie root\nphys_material airframe\nphys_aggregate 1\nphys_end_info\n";
    for (const FlyerSkid& skid : kFlyerSkids) {
        text += std::string("phys_box skid_") + skid.corner + " 10 0.4 0.4 " + lift + " " +
                FormatBuggyLength(skid.x) + " " + FormatBuggyLength(skid.y) + " " +
                FormatBuggyLength(kFlyerSkidHeight / 2) + "\n";
        text += std::string("phys_cookie dirt_skid_") + skid.corner + "\n";
        text += "phys_aggregate 1\nphys_end_info\n";
    }
    return text;
}

std::string FormatBuggyLength(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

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
                     "# The aircraft sets down firmly on its skids: stiff, no bounce.\n"
                     "phys_material_interaction airframe+default\n"
                     "phys_material_friction 1.0\n"
                     "phys_material_softness 0.0001\n"
                     "phys_material_interaction flesh\n"
                     "phys_material_dimensions 1\n"
                     "phys_material_friction 0.6\n"});
    files.push_back({"physics.lst",
                     "# The soldier: one body (the root the instance moves by)\n"
                     "# from his feet to his shoulders.  It stands on the ground\n"
                     "# as his feet: their contacts tell him he is on the ground.\n"
                     "phys_model player\n"
                     "phys_cylinder root 90 0.4 1.8 0 0 0.9\n"
                     "phys_cookie feet\n"
                     "phys_material flesh\n"
                     "phys_end_info\n"
                     "phys_default_constraint_orient 2 2 0\n"
                     "phys_model avatar_fixed\n"
                     "phys_cylinder body 0 0.5 2.0 0 0 1.0\n"
                     "phys_end_info\n" +
                         BuggyPhysicsText() + FlyerPhysicsText() +
                         "# The battle frame: one upright box its walk and flight steps push.\n"
                         "phys_model strider\n"
                         "phys_box root 2000 3 3 5 0 0 2.5\n"
                         "phys_cookie root\n"
                         "phys_material metal\n"
                         "phys_end_info\n"});
    files.push_back({"physics_barrier.lst",
                     "phys_model avatar_barrier\n"
                     "phys_box wall 0 8 0.5 4 0 0 2\n"
                     "phys_model_collides_with_terrain false\n"
                     "phys_end_info\n"
                     "phys_model vehicle_barrier\n"
                     "phys_box wall 0 12 1 6 0 0 3\n"
                     "phys_model_collides_with_terrain false\n"
                     "phys_end_info\n"});
    files.push_back({"physics_fixed_misc.lst",
                     "# The deployed shield generator stands on one fixed box.\n"
                     "phys_model deployable_shield_generator_fixed\n"
                     "phys_box body 0 1 1 1 0 0 0.5\n"
                     "phys_model_collides_with_terrain false\n"
                     "phys_end_info\n"});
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
    pack.AddFile("missions.adb", BuildMissions());
    pack.AddFile("awards.adb", BuildAwards());
    pack.AddFile("timedhelp.adb", BuildTimedHelp());
    pack.AddFile("materials.adb", BuildMaterials());
    pack.AddFile("light3d.adb", BuildLightSetups());
    pack.AddFile("renderstate.adb", BuildRenderStates());
    pack.AddFile("stages.adb", BuildStageSetups());
    pack.AddFile(MeshFileName(), BuildMapMesh());
    pack.AddFile(std::string(kSkyName) + ".msh", BuildSkyMesh());
    pack.AddFile(ContentsFileName(), BuildMapContents());
    pack.AddFile("distribution.lst", BuildGroundCoverDistribution());
    {
        const std::string hits = FrameHitDetectionText();
        pack.AddFile("frame_hit_detection.lst", std::vector<uint8_t>(hits.begin(), hits.end()));
    }
    // A chat file to run with "/ sample_chat.txt": two commands and a line
    // said on the area channel.
    {
        const std::string chat = "/version\n/time\nHello from a chat file.\n";
        pack.AddFile(kChatFile, std::vector<uint8_t>(chat.begin(), chat.end()));
    }
    for (SampleFile& file : BuildObjectMeshes()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    {
        SampleFile shifter = BuildShifterMesh();
        pack.AddFile(shifter.name, std::move(shifter.bytes));
    }
    for (const MeshFile& soldier : SoldierMeshFiles()) {
        pack.AddFile(soldier.name + ".msh", BuildMeshFile(soldier));
    }
    for (const MeshFile& heavy : HeavySoldierMeshFiles()) {
        pack.AddFile(heavy.name + ".msh", BuildMeshFile(heavy));
    }
    pack.AddFile("apackage.adb", BuildAnimationPackages());
    for (SampleFile& file : BuildVehicleEffects()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildShifterSounds()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildShuttlePadSounds()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildZoneMapContents()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (PhysicsFile& file : BuildPhysicsFiles()) {
        pack.AddFile(file.name, std::vector<uint8_t>(file.text.begin(), file.text.end()));
    }
    for (SampleFile& file : BuildUiSources()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildWeatherFiles()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildKeyMapFiles()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    for (SampleFile& file : BuildVoiceMacroSounds()) {
        pack.AddFile(file.name, std::move(file.bytes));
    }
    // The HUD's hit sound in a vehicle: a short low knock.
    pack.AddFile(
        "vehicle_hit.wav",
        soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 120, 0.4f, 110), 22050, 16, 1));
    // The held countdown's warning: a short high tick.
    pack.AddFile(
        "clock_warn.wav",
        soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, 80, 0.4f, 1320), 22050, 16, 1));
    // The help popup's alert and the two award sounds: a short chime, a
    // higher and a lower tone.
    const struct {
        const char* name;
        uint32_t hertz;
        uint32_t milliseconds;
    } hud[] = {{"help_alert.wav", 990, 150},
               {"award_completed.wav", 880, 400},
               {"award_qualified.wav", 440, 300},
               // A friendly hit: a low buzz.
               {"player_hit_friendly_feedback.wav", 220, 250},
               // A new mail: a soft two-step chime's first note.
               {"mail_notify.wav", 660, 200},
               // An outfit benefit: a short high ping.
               {"ping.wav", 1250, 120},
               // The rabbit game: dropped (low), picked up (high) and reset
               // (a long middle tone).
               {"rabbit_drop.wav", 330, 200},
               {"rabbit_pickup.wav", 770, 200},
               {"rabbit_reset.wav", 550, 500},
               // The soldier: jets on (high) and off (low), the warp gate's
               // phase, an enabled implant, zip-line and teleport-line
               // mounts and dismounts.
               {"soldier_jets_on.wav", 880, 150},
               {"soldier_jets_off.wav", 440, 150},
               {"warpgate_phase.wav", 300, 400},
               {"implant_enabled.wav", 990, 120},
               {"zipline_mount.wav", 600, 150},
               {"zipline_dismount.wav", 400, 150},
               {"teleport_depart.wav", 1200, 300},
               {"teleport_arrive.wav", 800, 300},
               // The buggy's horn: a low half-second note.
               {"buggy_horn.wav", 350, 500}};
    for (const auto& tone : hud) {
        pack.AddFile(tone.name,
                     soundwriter::BuildWav(
                         soundwriter::MakeTone(22050, 16, 1, tone.milliseconds, 0.3f, tone.hertz),
                         22050, 16, 1));
    }
    // The medical terminal's start, hum and stop: a rising, a steady and a
    // falling pitch.
    const struct {
        const char* name;
        uint32_t hertz;
        uint32_t milliseconds;
    } medical[] = {{"medical_on.wav", 660, 250},
                   {"medical_hum.wav", 220, 1000},
                   {"medical_off.wav", 330, 250},
                   // The pain terminal's warning hum and its sting.
                   {"pain_warning.wav", 110, 1000},
                   {"pain_damage.wav", 880, 200}};
    for (const auto& tone : medical) {
        pack.AddFile(tone.name,
                     soundwriter::BuildWav(
                         soundwriter::MakeTone(22050, 16, 1, tone.milliseconds, 0.3f, tone.hertz),
                         22050, 16, 1));
    }
    // The viewers' and terminal screens' sounds: a corpse's search begins
    // with a short rising tone; the implant terminal hums while it is open.
    const struct {
        const char* name;
        uint32_t hertz;
        uint32_t milliseconds;
    } viewers[] = {{"player_looting_begin.wav", 520, 200},
                   {"implant_terminal_use.wav", 180, 1000},
                   // Carrying: an item taken up (a high click), put down (a
                   // lower one) and a refused move (a low buzz).
                   {"interface_item_select.wav", 1100, 60},
                   {"interface_item_drop.wav", 600, 60},
                   {"interface_feedback_error.wav", 150, 250}};
    for (const auto& tone : viewers) {
        pack.AddFile(tone.name,
                     soundwriter::BuildWav(
                         soundwriter::MakeTone(22050, 16, 1, tone.milliseconds, 0.3f, tone.hertz),
                         22050, 16, 1));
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
    const std::pair<const char*, std::vector<uint8_t>> textures[] = {
        {kGroundMaterial, BuildGroundTexture()},
        {kWaterMaterial, BuildWaterTexture()},
        {kSkyMaterial, BuildSkyTexture()},
        // The objects' colours are their vertices': white textures.
        {kMineType, FlatTexture(0xFFFFFFFFu)},
        {kAmmoType, FlatTexture(0xFFFFFFFFu)},
        {kDoorType, FlatTexture(0xFFFFFFFFu)},
        {kBeaconType, FlatTexture(0xFFFFFFFFu)},
        {kVehicleType, FlatTexture(0xFFFFFFFFu)},
        {kBuggyWreckType, FlatTexture(0xFFFFFFFFu)},
        // The buggy's paints tint its body (SampleVehicleEffects.cpp).
        {"sample_buggy_au", FlatTexture(0xFFFF9090u)},
        {"sample_buggy_ol", FlatTexture(0xFF9090FFu)},
        {"sample_buggy_zu", FlatTexture(0xFFE090FFu)},
        {"sample_buggy_gen", FlatTexture(0xFFC0C0C0u)},
        {"sample_buggy_blackops", FlatTexture(0xFF505050u)},
        // Their plainer forms, for the low-detail vehicle option.
        {"sample_buggy_au_low", FlatTexture(0xFFC08080u)},
        {"sample_buggy_ol_low", FlatTexture(0xFF8080C0u)},
        {"sample_buggy_zu_low", FlatTexture(0xFFB080C0u)},
        {"sample_buggy_gen_low", FlatTexture(0xFFA0A0A0u)},
        {"sample_buggy_blackops_low", FlatTexture(0xFF404040u)},
        {kShifterType, FlatTexture(0xFFFFFFFFu)},
        // The billboard's face until an advertisement comes: deep blue.
        {kBillboardBaseMaterial, FlatTexture(0xFF2058C8u)},
        // Untextured quads (the UI's plain fills, map overlays) draw with
        // this material: white, so the quad's own colour shows.
        {"ui_null", FlatTexture(0xFFFFFFFFu)},
        {kCursorMaterial, BuildCursorTexture()},
        {kRifleIconMaterial, BuildRifleIcon()},
        {kMaleHeadsMaterial, BuildHeadTexture(true)},
        {kFemaleHeadsMaterial, BuildHeadTexture(false)},
    };
    for (const auto& [material, bytes] : textures) {
        const std::string texture =
            (std::filesystem::path(folder) / (std::string(material) + ".dds")).string();
        if (!ddstool::WriteFile(texture, bytes)) {
            error = "can't write " + texture;
            return false;
        }
    }
    // Every other material an object mesh draws with takes its colours from
    // its vertices: a white texture of its own name, which a material's first
    // stage looks up, keeps them so.
    for (const std::string& material : ObjectMeshMaterials()) {
        const std::filesystem::path texture = std::filesystem::path(folder) / (material + ".dds");
        if (!std::filesystem::exists(texture, code) &&
            !ddstool::WriteFile(texture.string(), FlatTexture(0xFFFFFFFFu))) {
            error = "can't write " + texture.string();
            return false;
        }
    }
    if (!WriteVoiceBank(folder, error)) {
        return false;
    }
    // The animation clips are a loose pack beside the start-up pack, where
    // start-up opens them.
    const std::string clips = (std::filesystem::path(folder) / kAnimationPack).string();
    std::vector<animwriter::PackAnimation> packed = BuildShifterAnimations();
    for (animwriter::PackAnimation& clip : BuildShuttleAnimations()) {
        packed.push_back(std::move(clip));
    }
    for (animwriter::PackAnimation& clip : BuildFrameAnimations()) {
        packed.push_back(std::move(clip));
    }
    for (animwriter::PackAnimation& clip : BuildSoldierAnimations()) {
        packed.push_back(std::move(clip));
    }
    if (!animwriter::WriteAnimationPack(clips, packed)) {
        error = "can't write " + clips;
        return false;
    }
    // The news page's articles: a loose UTF-16 file of the working folder.
    const std::string news = (std::filesystem::path(folder) / kNewsFile).string();
    if (!ddstool::WriteFile(news, BuildNewsFile())) {
        error = "can't write " + news;
        return false;
    }
    const std::pair<const char*, std::string> scripts[] = {
        {kWorldScriptFile, BuildWorldScript()}, {kBusyWorldScriptFile, BuildBusyWorldScript()}};
    for (const auto& [name, script] : scripts) {
        const std::string scriptPath = (std::filesystem::path(folder) / name).string();
        if (!ddstool::WriteFile(scriptPath, std::vector<uint8_t>(script.begin(), script.end()))) {
            error = "can't write " + scriptPath;
            return false;
        }
    }
    return true;
}

std::vector<std::string> VoiceTestSampleNames() {
    std::vector<std::string> names;
    for (const char* voice : {"VVW", "VVE", "VVB", "VVZ", "VVA"}) {
        names.push_back(std::string(voice) + "_male_01.wav");
    }
    return names;
}

bool WriteVoiceBank(const std::string& folder, std::string& error) {
    soundwriter::BankWriter bank;
    uint32_t frequency = 330;
    for (const std::string& name : VoiceTestSampleNames()) {
        bank.Add(name, soundwriter::MakeTone(22050, 16, 1, 300, 0.4f, frequency), 22050, 16);
        frequency += 55;
    }
    const std::string base = (std::filesystem::path(folder) / kVoiceBank).string();
    if (!bank.Write(base)) {
        error = "can't write " + base + ".wav and .idx";
        return false;
    }
    return true;
}

std::vector<uint8_t> BuildNewsFile() {
    const std::u16string text =
        u"\uFEFF<item><title>Welcome to the sample world</title><mm-dd-yy>03-14-26</mm-dd-yy>"
        u"<body>The sample continent is open: a plateau with hills and a lake.</body></item>\r\n"
        u"<item><title>Test weekend</title><mm-dd-yy>02-01-26</mm-dd-yy>"
        u"<body>Thanks to everyone who joined the first test weekend.</body></item>\r\n";
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<uint8_t>(c));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return bytes;
}

}  // namespace samplecontent
