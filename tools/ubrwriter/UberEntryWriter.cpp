/*
 * Flattens a mesh system description into one entry of an UberFileWriter. AddMeshSystem writes the
 * system header, mesh records, flag-selected blocks and section headers to the main stream in a
 * fixed order, then sends each section's indices to the bulk stream and its vertices to the
 * position index and record lists. Positions and texture coordinates go into pools that the writer
 * shares between entries, so the indices stored here depend on what was added earlier.
 * OneTriangleSystem builds a small input for it.
 */
#include "ubrwriter/UberEntryWriter.h"

#include "meshchunkwriter/MeshRecordWriter.h"

namespace {

void Records(UberFileWriter& writer, UberFileEntry& entry, uint32_t format, const UberVertex& v) {
    if (v.rawRecords) {
        entry.records.insert(entry.records.end(), v.rawRecords->begin(), v.rawRecords->end());
        return;
    }
    const uint32_t normal = UberFileWriter::PackNormal(v.normal[0], v.normal[1], v.normal[2]);
    // Runs before the format is looked at, so a vertex of format 4 still enters its pair in the
    // shared pool although it gets no record.
    const uint32_t uv = writer.AddUv(v.u, v.v);
    const uint32_t skin = UberFileWriter::SkinRecord(v.weight, v.bone0, v.bone1);
    std::vector<uint32_t> r;
    switch (format) {
        case 1:
            r = {v.colour, uv};
            break;
        case 2:
            r = {normal, uv};
            break;
        case 3:
            r = {uv};
            break;
        case 5:
            r = {normal, uv, writer.AddUv(v.u2, v.v2), skin};
            break;
        case 6:
            r = {normal, uv, writer.AddUv(v.u2, v.v2)};
            break;
        case 14:
            r = {normal, uv, skin};
            break;
        default:
            break;
    }
    entry.records.insert(entry.records.end(), r.begin(), r.end());
}

void Skeleton(UberStream& out, const MeshFileSkeleton& s, bool withSkins) {
    WriteSkeletonBones(out, s);
    // This word tells whether skins follow the bones, so it must agree with the branch below.
    out.U32(withSkins ? 1 : 0);
    if (withSkins) {
        WriteSkeletonSkins(out, s);
    }
}

}  // namespace

// Must stay in step with the switch in Records; vertices with rawRecords can add a different
// number.
int UberRecordsPerVertex(uint32_t format) {
    switch (format) {
        case 1:
        case 2:
            return 2;
        case 3:
            return 1;
        case 5:
            return 4;
        case 6:
        case 14:
            return 3;
        default:
            return 0;
    }
}

UberFileEntry& AddMeshSystem(UberFileWriter& writer, const UberMeshSystem& system) {
    UberFileEntry& entry = writer.AddEntry(system.name);
    UberStream& main = entry.main;
    main.U32(system.flags);
    WriteMeshBox(main, system.bounds);
    main.F32(system.originX).F32(system.originY).U32(uint32_t(system.meshes.size()));
    for (const UberMeshRecord& m : system.meshes) {
        WriteMeshRecord(main, m);
    }
    // The flag alone decides whether a block is written: data set without its flag is left out,
    // and a flag without portals still writes one zero word.
    if ((system.flags & UberMeshSystem::kPortals) != 0) {
        if (system.portals) {
            const std::vector<uint8_t> copy = BuildPortalSystem(*system.portals, true).Bytes();
            main.Raw(copy.data(), copy.size());
        } else {
            main.U32(0);
        }
    }
    if ((system.flags & UberMeshSystem::kContours) != 0) {
        WriteContours(main, system.contours);
    }
    if ((system.flags & UberMeshSystem::kUserData) != 0) {
        main.U32(uint32_t(system.userData.size()))
            .Raw(system.userData.data(), system.userData.size());
    }
    if ((system.flags & UberMeshSystem::kSkeletons) != 0) {
        main.U32(uint32_t(system.skeletons.size()));
        for (const MeshFileSkeleton& s : system.skeletons) {
            Skeleton(main, s, system.skeletonSkins);
        }
    }
    // A second pass over the meshes, so section headers come after all mesh records and optional
    // blocks.
    for (const UberMeshRecord& m : system.meshes) {
        for (const UberSection& s : m.sections) {
            WriteSectionHeader(main, s);
            const bool counted =
                (s.vertexFormat >= 1 && s.vertexFormat <= 6) || s.vertexFormat == 14;
            if (counted) {
                // A declared count changes only this word; the loop below still writes every
                // vertex held.
                main.U32(s.declaredVertexCount.value_or(uint32_t(s.vertices.size())));
            }
            for (uint16_t i : s.indices) {
                // Low byte first: index 0x0102 is stored as 02 01.
                entry.bulk.push_back(uint8_t(i));
                entry.bulk.push_back(uint8_t(i >> 8));
            }
            for (const UberVertex& v : s.vertices) {
                entry.positionIndices.push_back(
                    writer.AddPosition(v.position[0], v.position[1], v.position[2]));
                Records(writer, entry, s.vertexFormat, v);
            }
        }
    }
    return entry;
}

UberMeshSystem OneTriangleSystem(const std::string& name, uint32_t format) {
    UberMeshSystem system;
    system.name = name;
    UberMeshRecord mesh;
    mesh.name = name + "_mesh";
    mesh.owner = name;
    UberSection section;
    section.vertexFormat = format;
    section.indices = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        UberVertex v;
        // x runs 0, 1, 2 and u runs 0, 0.25, 0.5, so no two vertices share a pooled position or
        // texture coordinate.
        v.position = {float(i), 1, 2};
        v.u = float(i) / 4;
        v.v = 0.5f;
        v.colour = 0xFF00FF00u;
        section.vertices.push_back(v);
    }
    mesh.sections.push_back(std::move(section));
    system.meshes.push_back(std::move(mesh));
    return system;
}
