#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineScriptFixture.h"
#include "RenderTestSupport.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/mesh/MeshFaceCache.h"
#include "game_engine/mesh/MeshFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/resources/AddendumFactory.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "meshchunkwriter/MeshFileWriter.h"

namespace engine3d::test {

// A fatal error of the engine, thrown to the test instead of ending it.
struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// File services whose fatal error throws.
class ThrowingFiles : public E3D_FileServices {
public:
    std::vector<uint8_t> LoadFile(StringRef) override { return {}; }
    bool FileExists(StringRef) override { return false; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    [[noreturn]] void RaiseError(const char* text, const char*, int) override {
        throw FatalError(text);
    }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

// A mesh factory over the render core's buffers and the engine's small
// databases, reading ".msh" files that the tests write with our writer.
class MeshSystemFixture : public EngineScriptFixture, public RenderCoreFixture {
public:
    MeshSystemFixture() {
        links.files = &files;
        links.vertexBuffers = &core->GetVertexBufferManager();
        links.indexBuffers = &core->GetIndexBufferFactory();
        links.addenda = &addenda;
        links.curves = &curves;
        links.packages = &packages;
        links.faceCache = &faceCache;
    }

    // "<name>.msh" from the description, served from the next Serve() on.
    void Write(const std::string& name, const MeshFile& file) {
        Content(name + ".msh", BuildMeshFile(file));
    }
    MeshFactory& Factory() {
        if (factory == nullptr) {
            factory = std::make_unique<MeshFactory>(links);
        }
        return *factory;
    }

    // One mesh of one section: a triangle of the format's vertices.
    static MeshFile OneSection(const std::string& name, uint32_t format = 1) {
        MeshFile f;
        f.name = name;
        MeshFileMesh mesh;
        mesh.name = name + "_mesh";
        MeshFileSection s;
        s.material = "plain";
        s.vertexFormat = format;
        s.indices = {0, 1, 2};
        s.vertexCount = 3;
        for (int i = 0; i < 3; ++i) {
            if (format == 1) {
                AppendLitVertex(s.vertices, float(i), 1, 2, 0xFF00FF00u, 0, 0);
            } else {
                AppendVertex(s.vertices, format, {float(i), 1, 2});
            }
        }
        mesh.sections.push_back(std::move(s));
        f.meshes.push_back(std::move(mesh));
        return f;
    }

    ThrowingFiles files;
    AddendumFactory addenda;
    LODCurveFactory curves;
    AnimationPackageFactory packages;
    MeshFaceCache faceCache;
    MeshLinks links;
    std::unique_ptr<MeshFactory> factory;
};

}  // namespace engine3d::test
