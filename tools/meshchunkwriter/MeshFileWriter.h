#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meshchunkwriter/MeshChunkWriter.h"
#include "meshchunkwriter/PortalChunkWriter.h"

// Whole ".msh" mesh-system files and ".ref" reference-pose files, chunk by
// chunk in the order the loader finds them.

struct MeshFileSection {
    std::string material = "default";
    uint32_t flags = 0x40;
    uint32_t sectionIndex = 0;
    uint32_t meshIndex = 1;
    uint32_t meshKind = 14;
    uint32_t vertexFormat = 4;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::vector<uint16_t> indices;
    // The "vertexpool" chunk: the count and each vertex's fields as stored.
    bool writePool = true;
    uint8_t poolMajor = 1, poolMinor = 0;
    uint32_t vertexCount = 0;
    MeshChunkPayload vertices;
};

struct MeshFileMesh {
    std::string name = "mesh";
    std::string owner = "owner";
    uint32_t kind = 14;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    uint32_t nextSectionIndex = 0;
    uint32_t meshIndex = 1;
    std::optional<uint32_t> declaredSectionCount;  // else sections.size()
    std::vector<MeshFileSection> sections;
};

struct MeshFileBone {
    std::string name;
    int32_t parent = 0;
    int32_t flags = 0;
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 4> rotation{0, 0, 0, 1};
    std::array<float, 9> basis{2, 0, 0, 0, 2, 0, 0, 0, 2};
};

struct MeshFileSkin {
    std::string name;
    int32_t value = 0;
};

struct MeshFileSkeleton {
    std::string name;
    std::optional<uint32_t> declaredBoneCount;  // else bones.size()
    std::vector<MeshFileBone> bones;
    std::vector<MeshFileSkin> skins;  // written with the newer layout only
};

struct MeshFile {
    static constexpr uint32_t kPortals = 0x1, kContours = 0x4, kSkeletons = 0x8, kUserData = 0x20,
                              kCollision = 0x80, kNoBoxTree = 0x2000;

    std::string name = "model";
    uint32_t flags = kNoBoxTree;
    uint8_t major = 2, minor = 0;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::optional<uint32_t> declaredMeshCount;  // else meshes.size()
    std::vector<MeshFileMesh> meshes;
    std::vector<std::vector<std::array<float, 3>>> contours;
    std::vector<uint8_t> userData;
    // "skeletons", version 2.<skeletonMinor>; 2.1 carries skins.
    uint8_t skeletonMinor = 1;
    std::vector<MeshFileSkeleton> skeletons;
    // The "portal_system" chunk, written when present (after the meshes).
    std::optional<PortalFile> portals;
    // The "mesh_bsp" payload, written when present.
    std::optional<MeshChunkPayload> boxTree;
    // Chunks are written only for the flags that announce them, unless set.
    bool writeEveryChunk = false;
};

// The chunk file of a mesh system.
std::vector<uint8_t> BuildMeshFile(const MeshFile& file);
// The "skeletons" payload alone.
MeshChunkPayload BuildSkeletons(const std::vector<MeshFileSkeleton>& skeletons, bool withSkins);
// A ".ref" file: chunk "refpose" with a text, n and two n x n grids.
std::vector<uint8_t> BuildReferencePoseFile(const std::string& text, uint32_t n,
                                            const std::vector<int32_t>& first,
                                            const std::vector<int32_t>& second);
// One vertex of a format other than the lit one, its floats as given, then
// the deform kinds' two bone bytes and weight.
void AppendVertex(MeshChunkPayload& out, uint32_t format, const std::vector<float>& fields,
                  uint8_t bone0 = 0, uint8_t bone1 = 0, float weight = 0);
void AppendLitVertex(MeshChunkPayload& out, float x, float y, float z, uint32_t colour, float u,
                     float v);
// "plate": one triangle of "plain" lying flat at the origin, (-2, -2),
// (2, -2), (0, 2), without a skeleton.
MeshFile FlatPlate();
