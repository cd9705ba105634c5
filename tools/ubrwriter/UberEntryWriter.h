#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meshchunkwriter/MeshFileWriter.h"
#include "meshchunkwriter/PortalChunkWriter.h"
#include "ubrwriter/UberFileWriter.h"

// A mesh system as one entry of a combined file: its records in the main
// stream, its section indices in the bulk stream and its vertices as
// position indices and records of the shared streams.

struct UberVertex {
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> normal{0, 0, 1};
    float u = 0, v = 0, u2 = 0, v2 = 0;
    uint32_t colour = 0;
    uint8_t bone0 = 0, bone1 = 0;
    float weight = 0;
    // Records written as given instead of from the fields above.
    std::optional<std::vector<uint32_t>> rawRecords;
};

struct UberSection {
    std::string material = "plain";
    uint32_t flags = 0x40;
    uint32_t sectionIndex = 0;
    uint32_t meshIndex = 1;
    uint32_t meshKind = 14;
    uint32_t vertexFormat = 4;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    std::vector<uint16_t> indices;
    std::vector<UberVertex> vertices;
    std::optional<uint32_t> declaredVertexCount;  // else vertices.size()
};

struct UberMeshRecord {
    std::string name = "mesh";
    std::string owner = "owner";
    uint32_t kind = 14;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    uint32_t nextSectionIndex = 0;
    uint32_t meshIndex = 1;
    std::optional<uint32_t> declaredSectionCount;  // else sections.size()
    std::vector<UberSection> sections;
};

struct UberMeshSystem {
    static constexpr uint32_t kPortals = 0x1, kContours = 0x4, kSkeletons = 0x8, kUserData = 0x20,
                              kNoBoxTree = 0x2000, kRecentred = 0x4000;

    std::string name = "model";
    uint32_t flags = kNoBoxTree;
    std::array<float, 6> bounds{0, 0, 0, 1, 1, 1};
    float originX = 0, originY = 0;
    std::vector<UberMeshRecord> meshes;
    // With kPortals: the portal system's copy (presence word 0 without one).
    std::optional<PortalFile> portals;
    std::vector<std::vector<std::array<float, 3>>> contours;
    std::vector<uint8_t> userData;
    std::vector<MeshFileSkeleton> skeletons;
    bool skeletonSkins = true;
};

// Records per vertex of a format: 2, 2, 1, 0, 4, 3 for formats 1 to 6, 3 for
// 14, else 0.
int UberRecordsPerVertex(uint32_t format);
// Appends the mesh system as the writer's next entry.
UberFileEntry& AddMeshSystem(UberFileWriter& writer, const UberMeshSystem& system);
// A one-mesh, one-section system: a triangle of three vertices of the format.
UberMeshSystem OneTriangleSystem(const std::string& name, uint32_t format = 4);
