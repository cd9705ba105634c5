#pragma once
// The smallest model that animates: one lit triangle skinned to a three-bone
// skeleton named "Bip01", written by our mesh writer.  Benches that step or
// draw skeletal sequences share it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "meshchunkwriter/MeshFileWriter.h"

namespace benchsupport {

inline MeshFileBone SkeletonBone(const char* name, int32_t parent, float z) {
    MeshFileBone b;
    b.name = name;
    b.parent = parent;
    b.position = {0, 0, z};
    return b;
}

// The model `name` whose mesh `body` is skinned to the bones given.
inline MeshFile SkinnedTriangleModel(const std::string& name, const std::string& body,
                                     std::vector<MeshFileBone> bones) {
    MeshFile f;
    f.name = name;
    f.flags |= MeshFile::kSkeletons;
    MeshFileMesh mesh;
    mesh.name = body;
    MeshFileSection s;
    s.material = "plain";
    s.vertexFormat = 1;
    s.indices = {0, 1, 2};
    s.vertexCount = 3;
    for (int i = 0; i < 3; ++i) {
        AppendLitVertex(s.vertices, float(i), 1, 2, 0xFF00FF00u, 0, 0);
    }
    mesh.sections.push_back(std::move(s));
    f.meshes.push_back(std::move(mesh));
    MeshFileSkeleton k;
    k.name = "Bip01";
    k.bones = std::move(bones);
    k.skins = {{body, 1}};
    f.skeletons.push_back(k);
    return f;
}

// Writes the model as "<name>.msh" into the folder; false when it cannot.
inline bool WriteModel(const std::filesystem::path& folder, const MeshFile& model) {
    const std::vector<uint8_t> bytes = BuildMeshFile(model);
    FILE* out = std::fopen((folder / (model.name + ".msh")).c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace benchsupport
