// The sample soldiers: a blocky body per empire, sex and suit (the light
// suit the built-in world dresses its characters in, the standard issue of
// character creation) on a skeleton carrying the bones the client hangs the
// head, the rank pieces and the award mesh from, and the heads of those suits
// by head number, each on a bone "head" that sits on the body's
// "bip01_head".  The empire shows in the suit's colour.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "meshchunkwriter/MeshFileWriter.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

using SoldierBox = std::pair<std::array<float, 3>, std::array<float, 3>>;

struct SoldierEmpire {
    const char* code;   // "au"
    const char* upper;  // "AU", the heads' prefix
    uint32_t colour;    // the suit's main colour
    uint32_t trim;      // the chest plate's
};
constexpr SoldierEmpire kSoldierEmpires[3] = {{"au", "AU", 0xFFA83232u, 0xFFD86A4Au},
                                              {"ol", "OL", 0xFF3250B4u, 0xFF6A8AE0u},
                                              {"zu", "ZU", 0xFF7E3AA6u, 0xFFB070D8u}};
constexpr uint32_t kTrousers = 0xFF34383Cu;
constexpr uint32_t kBoots = 0xFF202020u;
constexpr uint32_t kStandardIssue = 0xFF6E7268u;
constexpr uint32_t kSkin = 0xFFD2A07Au;
constexpr uint32_t kEyes = 0xFF1A1A1Au;
constexpr uint32_t kHair = 0xFF4A3020u;
constexpr int kSoldierHeads = 5;
// The skins the head grid offers: eleven rows for men, ten for women.
constexpr int kMaleSkins = 11;
constexpr int kFemaleSkins = 10;

MeshFileMesh SoldierMesh(const std::string& name, const std::string& material,
                         const std::vector<std::pair<SoldierBox, uint32_t>>& boxes) {
    MeshFileSection section;
    section.material = material;
    section.vertexFormat = 1;
    section.bounds = {1e9f, 1e9f, 1e9f, -1e9f, -1e9f, -1e9f};
    for (const auto& [box, colour] : boxes) {
        // Drawn facing +x, stored facing -y: the client turns a soldier's
        // model a quarter turn onto his heading.
        const auto& [lo, hi] = box;
        AppendSolidBox(section, {lo[1], -hi[0], lo[2]}, {hi[1], -lo[0], hi[2]}, colour);
    }
    MeshFileMesh mesh;
    mesh.name = name;
    mesh.bounds = section.bounds;
    mesh.sections.push_back(std::move(section));
    return mesh;
}

MeshFileBone SoldierBone(const char* name, int32_t parent, float x, float y, float z) {
    MeshFileBone bone;
    bone.name = name;
    bone.parent = parent;
    bone.position = {y, -x, z};  // as the boxes: facing -y
    return bone;
}

// A soldier's body model on the soldiers' skeleton.
MeshFile SoldierSkeletonFile(const std::string& name, MeshFileMesh body,
                             const std::array<float, 6>& bounds);

// The body is drawn facing +x (stored facing -y), its feet on the origin; a woman's suit is a
// little narrower.  Places are in the model's space.
MeshFile SoldierBodyFile(const std::string& name, uint32_t colour, uint32_t trim, bool female) {
    const float w = female ? 0.9f : 1.0f;
    const std::vector<std::pair<SoldierBox, uint32_t>> boxes = {
        {{{-0.1f, 0.04f * w, 0.12f}, {0.1f, 0.2f * w, 0.95f}}, kTrousers},
        {{{-0.1f, -0.2f * w, 0.12f}, {0.1f, -0.04f * w, 0.95f}}, kTrousers},
        {{{-0.11f, 0.03f * w, 0.0f}, {0.2f, 0.21f * w, 0.12f}}, kBoots},
        {{{-0.11f, -0.21f * w, 0.0f}, {0.2f, -0.03f * w, 0.12f}}, kBoots},
        {{{-0.14f, -0.24f * w, 0.95f}, {0.14f, 0.24f * w, 1.5f}}, colour},
        {{{0.14f, -0.16f * w, 1.1f}, {0.17f, 0.16f * w, 1.45f}}, trim},
        {{{-0.06f, 0.24f * w, 0.9f}, {0.06f, 0.34f * w, 1.46f}}, colour},
        {{{-0.06f, -0.34f * w, 0.9f}, {0.06f, -0.24f * w, 1.46f}}, colour},
        {{{-0.05f, -0.05f, 1.5f}, {0.05f, 0.05f, 1.56f}}, kSkin},
    };
    return SoldierSkeletonFile(name, SoldierMesh(name + "_body", name, boxes),
                               {-0.34f, -0.2f, 0.0f, 0.34f, 0.14f, 1.85f});
}

// The heavy suit of each empire (both sexes wear the same one): broader and
// taller than the light suit, with shoulder guards and a helmet, on the light
// suit's skeleton so its clips and attach bones serve it.
MeshFile HeavyBodyFile(const std::string& name, uint32_t colour, uint32_t trim) {
    const std::vector<std::pair<SoldierBox, uint32_t>> boxes = {
        {{{-0.14f, 0.05f, 0.14f}, {0.14f, 0.27f, 0.95f}}, colour},
        {{{-0.14f, -0.27f, 0.14f}, {0.14f, -0.05f, 0.95f}}, colour},
        {{{-0.15f, 0.04f, 0.0f}, {0.26f, 0.28f, 0.14f}}, kBoots},
        {{{-0.15f, -0.28f, 0.0f}, {0.26f, -0.04f, 0.14f}}, kBoots},
        {{{-0.2f, -0.32f, 0.95f}, {0.2f, 0.32f, 1.62f}}, colour},
        {{{0.2f, -0.22f, 1.05f}, {0.25f, 0.22f, 1.5f}}, trim},
        {{{-0.1f, 0.32f, 0.8f}, {0.1f, 0.48f, 1.58f}}, colour},
        {{{-0.1f, -0.48f, 0.8f}, {0.1f, -0.32f, 1.58f}}, colour},
        {{{-0.14f, 0.3f, 1.5f}, {0.14f, 0.52f, 1.68f}}, trim},
        {{{-0.14f, -0.52f, 1.5f}, {0.14f, -0.3f, 1.68f}}, trim},
        {{{-0.13f, -0.13f, 1.62f}, {0.15f, 0.13f, 1.92f}}, trim},
    };
    return SoldierSkeletonFile(name, SoldierMesh(name + "_body", name, boxes),
                               {-0.52f, -0.3f, 0.0f, 0.52f, 0.26f, 1.92f});
}

// A mesh without bones: the OL heavy suit's shield, a shell around the
// suit that the client hangs from its feet and fades, and the coffins the
// released dead become, lying along the ground in the empire's colour.
MeshFile RigidSoldierFile(const std::string& name, const std::string& material,
                          const std::vector<std::pair<SoldierBox, uint32_t>>& boxes) {
    MeshFile file;
    file.name = name;
    file.meshes.push_back(SoldierMesh(name + "_mesh", material, boxes));
    file.bounds = file.meshes.back().bounds;
    return file;
}

MeshFile SoldierSkeletonFile(const std::string& name, MeshFileMesh body,
                             const std::array<float, 6>& bounds) {
    MeshFile file;
    file.name = name;
    file.flags |= MeshFile::kSkeletons;
    file.meshes.push_back(std::move(body));
    file.bounds = bounds;
    MeshFileSkeleton skeleton;
    skeleton.name = "Bip01";
    skeleton.bones = {
        SoldierBone("Bip01", -1, 0.0f, 0.0f, 0.95f),
        SoldierBone("bip01_spine1", 0, 0.0f, 0.0f, 0.3f),
        SoldierBone("bip01_head", 1, 0.0f, 0.0f, 0.31f),
        SoldierBone("Bip01_R_Toe0", 0, 0.15f, -0.12f, -0.9f),
        SoldierBone("Bip01_L_Toe0", 0, 0.15f, 0.12f, -0.9f),
        SoldierBone("bip01_l_calf", 0, 0.0f, 0.12f, -0.5f),
        SoldierBone("bip01_r_calf", 0, 0.0f, -0.12f, -0.5f),
        SoldierBone("bip01_l_upperarm", 1, 0.0f, 0.29f, 0.15f),
        SoldierBone("bip01_l_forearm", 7, 0.0f, 0.0f, -0.3f),
        SoldierBone("bip01_r_forearm", 1, 0.0f, -0.29f, -0.15f),
        SoldierBone("bip01_footsteps", 0, 0.0f, 0.0f, -0.95f),
        SoldierBone("hp_hand_right", 9, 0.0f, 0.0f, -0.2f),
    };
    skeleton.skins = {{name + "_body", 0}};
    file.skeletons.push_back(std::move(skeleton));
    return file;
}

// A head around its bone "head" (the origin): drawn looking along +x; a
// woman's hair falls to the back of the neck.  Heads differ in the eyes'
// height so the grid's choices show.
MeshFile SoldierHeadFile(const std::string& name, const std::string& material, bool female,
                         int head) {
    const float eyes = 0.13f + 0.01f * static_cast<float>(head);
    std::vector<std::pair<SoldierBox, uint32_t>> boxes = {
        {{{-0.11f, -0.1f, 0.0f}, {0.11f, 0.1f, 0.27f}}, kSkin},
        {{{0.11f, -0.07f, eyes}, {0.12f, 0.07f, eyes + 0.03f}}, kEyes},
        {{{-0.12f, -0.11f, 0.22f}, {0.1f, 0.11f, 0.29f}}, kHair},
    };
    if (female) {
        boxes.push_back({{{-0.14f, -0.11f, 0.02f}, {-0.08f, 0.11f, 0.27f}}, kHair});
    }
    MeshFile file;
    file.name = name;
    file.flags |= MeshFile::kSkeletons;
    file.meshes.push_back(SoldierMesh(name + "_mesh", material, boxes));
    file.bounds = {-0.11f, -0.12f, 0.0f, 0.11f, 0.14f, 0.29f};
    MeshFileSkeleton skeleton;
    skeleton.name = "head";
    skeleton.bones = {SoldierBone("head", -1, 0.0f, 0.0f, 0.0f)};
    skeleton.skins = {{name + "_mesh", 0}};
    file.skeletons.push_back(std::move(skeleton));
    return file;
}

}  // namespace

std::vector<MeshFile> SoldierMeshFiles() {
    std::vector<MeshFile> files;
    for (const SoldierEmpire& empire : kSoldierEmpires) {
        for (const bool female : {false, true}) {
            const std::string sex = female ? "f" : "m";
            const std::string prefix = std::string(empire.code) + sex;
            files.push_back(SoldierBodyFile(prefix + "lite", empire.colour, empire.trim, female));
            files.push_back(SoldierBodyFile(prefix + "si", kStandardIssue, empire.colour, female));
            for (int head = 0; head < kSoldierHeads; ++head) {
                const std::string letter(1, static_cast<char>('a' + head));
                files.push_back(
                    SoldierHeadFile(std::string(empire.upper) + "lite_" + sex + "_head_" + letter,
                                    female ? "femaleheada" : "maleheada", female, head));
                // The heavy suit leaves the head bare: the same heads under
                // the heavy suit's names.
                files.push_back(
                    SoldierHeadFile(std::string(empire.upper) + "hev_" + sex + "_head_" + letter,
                                    female ? "femaleheada" : "maleheada", female, head));
            }
        }
    }
    // The standard issue's heads are the same for every empire; a woman's
    // head under a hat has its own model.
    for (int head = 0; head < kSoldierHeads; ++head) {
        const std::string letter(1, static_cast<char>('a' + head));
        files.push_back(SoldierHeadFile("male_head_" + letter, "maleheada", false, head));
        files.push_back(SoldierHeadFile("female_head_" + letter, "femaleheada", true, head));
        files.push_back(SoldierHeadFile("female_headhat_" + letter, "femaleheada", true, head));
    }
    return files;
}

std::vector<MeshFile> HeavySoldierMeshFiles() {
    std::vector<MeshFile> files;
    for (const SoldierEmpire& empire : kSoldierEmpires) {
        files.push_back(
            HeavyBodyFile(std::string(empire.code) + "hev", empire.colour, empire.trim));
        // A long low box with a lighter lid.
        files.push_back(RigidSoldierFile(
            std::string("coffin_") + empire.code, std::string("coffin_") + empire.code,
            {{{{-0.95f, -0.32f, 0.0f}, {0.95f, 0.32f, 0.4f}}, empire.colour},
             {{{-0.9f, -0.28f, 0.4f}, {0.9f, 0.28f, 0.46f}}, empire.trim}}));
    }
    // Around the suit from the feet up, in the OL trim colour; the client
    // keeps it transparent and raises it with the ability.
    files.push_back(
        RigidSoldierFile("olhev_shield", "olhev_shield",
                         {{{{-0.45f, -0.7f, 0.0f}, {0.45f, 0.7f, 2.1f}}, 0xFF6A8AE0u}}));
    return files;
}

std::vector<std::string> SoldierSkinMaterials() {
    std::vector<std::string> names;
    for (int skin = 0; skin < kMaleSkins; ++skin) {
        names.push_back(std::string("malehead") + static_cast<char>('a' + skin));
    }
    for (int skin = 0; skin < kFemaleSkins; ++skin) {
        names.push_back(std::string("femalehead") + static_cast<char>('a' + skin));
    }
    return names;
}

}  // namespace samplecontent
