/*
 * Turns descriptions of meshes, skeletons and reference poses into complete chunk files.
 * BuildMeshFile fixes the chunk order, makes each payload with the record writers or the helpers
 * here, and adds it through a MeshChunkWriter that refers to a local ChunkWriter, whose Build
 * gives the final bytes. A section's vertices must be filled beforehand, which AppendVertex and
 * AppendLitVertex do.
 */
#include "meshchunkwriter/MeshFileWriter.h"

#include "meshchunkwriter/MeshRecordWriter.h"

namespace {

MeshChunkPayload Section(const MeshFileSection& s) {
    MeshChunkPayload p;
    WriteSectionHeader(p, s);
    for (uint16_t i : s.indices) {
        p.U8(uint8_t(i)).U8(uint8_t(i >> 8));
    }
    return p;
}

}  // namespace

// Skins sit directly after the bones of their own skeleton, so withSkins changes the layout of the
// whole payload and has to agree with the chunk's version. BuildMeshFile passes true only for
// minor version 1.
MeshChunkPayload BuildSkeletons(const std::vector<MeshFileSkeleton>& skeletons, bool withSkins) {
    MeshChunkPayload p;
    p.U32(uint32_t(skeletons.size()));
    for (const MeshFileSkeleton& s : skeletons) {
        WriteSkeletonBones(p, s);
        if (withSkins) {
            WriteSkeletonSkins(p, s);
        }
    }
    return p;
}

std::vector<uint8_t> BuildMeshFile(const MeshFile& file) {
    ChunkWriter writer;
    MeshChunkWriter mesh(writer);
    const bool all = file.writeEveryChunk;
    MeshChunkPayload header;
    header.Text(file.name).U32(file.flags);
    WriteMeshBox(header, file.bounds);
    // A declared count wins over the real one, so the header can announce a number that differs
    // from the mesh chunks that follow.
    header.U32(file.declaredMeshCount.value_or(uint32_t(file.meshes.size())));
    mesh.AddChunk("meshsystem", std::move(header), file.major, file.minor);
    for (const MeshFileMesh& m : file.meshes) {
        MeshChunkPayload p;
        WriteMeshRecord(p, m);
        mesh.AddChunk("mesh", std::move(p));
    }
    // Presence alone decides here, as for boxTree below; neither the flags nor writeEveryChunk is
    // looked at.
    if (file.portals) {
        mesh.AddChunk("portal_system", BuildPortalSystem(*file.portals), file.portals->major,
                      file.portals->minor);
    }
    // The flag decides, not the content: with kContours set, an empty list still gets its chunk,
    // while with the default flags 0x2000 the test 0x2000 & 0x4 is 0 and contours are left out.
    if (all || (file.flags & MeshFile::kContours) != 0) {
        MeshChunkPayload p;
        WriteContours(p, file.contours);
        mesh.AddChunk("contours", std::move(p));
    }
    if (all || (file.flags & MeshFile::kUserData) != 0) {
        MeshChunkPayload p;
        p.U32(uint32_t(file.userData.size()));
        for (uint8_t b : file.userData) {
            p.U8(b);
        }
        mesh.AddChunk("USER_DATA", std::move(p));
    }
    if (all || (file.flags & MeshFile::kSkeletons) != 0) {
        mesh.AddChunk("skeletons", BuildSkeletons(file.skeletons, file.skeletonMinor == 1), 2,
                      file.skeletonMinor);
    }
    // A second pass, because the sections come after all mesh records. Each pool directly follows
    // its section: two meshes of one section each end in meshsection, vertexpool, meshsection,
    // vertexpool.
    for (const MeshFileMesh& m : file.meshes) {
        for (const MeshFileSection& s : m.sections) {
            mesh.AddChunk("meshsection", Section(s));
            if (s.writePool) {
                mesh.AddVertexPool(s.vertexCount, s.vertices.Bytes(), s.poolMajor, s.poolMinor);
            }
        }
    }
    if (file.boxTree) {
        // AddChunk empties the payload it is given, so it gets a copy and the caller's tree can be
        // written again.
        MeshChunkPayload copy = *file.boxTree;
        mesh.AddChunk("mesh_bsp", std::move(copy));
    }
    return writer.Build();
}

// The list sizes are not checked against n; for n = 2 each list has to hold 4 values.
std::vector<uint8_t> BuildReferencePoseFile(const std::string& text, uint32_t n,
                                            const std::vector<int32_t>& first,
                                            const std::vector<int32_t>& second) {
    ChunkWriter writer;
    MeshChunkPayload p;
    p.Text(text).U32(n);
    for (int32_t v : first) {
        p.I32(v);
    }
    for (int32_t v : second) {
        p.I32(v);
    }
    MeshChunkWriter(writer).AddChunk("refpose", std::move(p));
    return writer.Build();
}

void AppendVertex(MeshChunkPayload& out, uint32_t format, const std::vector<float>& fields,
                  uint8_t bone0, uint8_t bone1, float weight) {
    for (float f : fields) {
        out.F32(f);
    }
    // Only these formats get the six extra bytes, so eight floats take 38 bytes instead of 32; for
    // others the bone and weight arguments are ignored.
    if (format == 5 || format == 14) {
        out.U8(bone0).U8(bone1).F32(weight);
    }
}

void AppendLitVertex(MeshChunkPayload& out, float x, float y, float z, uint32_t colour, float u,
                     float v) {
    out.Floats({x, y, z}).U32(colour).Floats({u, v});
}

MeshFile FlatPlate() {
    MeshFile plate;
    plate.name = "plate";
    MeshFileMesh mesh;
    mesh.name = "plate_body";
    MeshFileSection s;
    s.material = "plain";
    s.vertexFormat = 1;
    s.indices = {0, 1, 2};
    s.vertexCount = 3;
    AppendLitVertex(s.vertices, -2, -2, 0, 0xFFFFFFFFu, 0, 0);
    AppendLitVertex(s.vertices, 2, -2, 0, 0xFFFFFFFFu, 1, 0);
    AppendLitVertex(s.vertices, 0, 2, 0, 0xFFFFFFFFu, 0, 1);
    // The section is moved away here, so its vertices and indices must be complete by now.
    mesh.sections.push_back(std::move(s));
    plate.meshes.push_back(std::move(mesh));
    return plate;
}
