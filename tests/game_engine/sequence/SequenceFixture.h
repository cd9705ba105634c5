/*
 * Gives engine tests a complete engine on a recording device, together with tiny models whose bone
 * positions are easy to work out by hand. A test first writes models with WriteModel(), then calls
 * Start(), which lists the content folder, builds the engine and fetches the sequence factory.
 * After that it can feed packages and curves to the engine and read back what was logged. The
 * asset database is one shared instance per process, so the fixture creates it and takes it down
 * around each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../RenderTestSupport.h"
#include "core/files/DataBaseManager.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/AttachmentRuleFactory.h"
#include "game_engine/resources/LODCurveFactory.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "meshchunkwriter/MeshFileWriter.h"
#include "support/AssetTestFolder.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// Swap packages by model and name, recording each request.
class TableSwaps : public SwapPackageSource {
public:
    // The key is model and name joined by a slash, so ("soldier", "winter") looks up
    // "soldier/winter". Requests that find nothing are recorded too. The returned pointer refers
    // into the map and holds as long as that entry stays.
    const std::vector<SwapPackageEntry>* FindSwapPackage(StringRef model, StringRef name) override {
        asked.push_back(std::string(model.c_str()) + "/" + name.c_str());
        // Uses find() because operator[] would add an empty package for an unknown key and turn
        // the miss into a hit.
        auto it = packages.find(asked.back());
        return it != packages.end() ? &it->second : nullptr;
    }
    std::map<std::string, std::vector<SwapPackageEntry>> packages;
    std::vector<std::string> asked;
};

// An application whose frames do nothing: tests drive the engine themselves.
class IdleRenderApp : public E3D_RenderApp {
public:
    bool Startup(int) override { return true; }
    void Shutdown() override {}
    bool Frame() override { return true; }
    void OnDeviceRestored() override {}
};

// A whole engine on a recording device, with models written by our mesh
// writer into its content folder.
class SequenceFixture : public ::testing::Test {
protected:
    using App = IdleRenderApp;

    // Opens the database already here, so code that needs it can run in a test before Start().
    SequenceFixture() {
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        DataBaseManager::GetInstance().AddPath("Models");
    }
    ~SequenceFixture() override {
        // The engine goes first, while the database and the objects it was given still exist. Left
        // to member order, swaps would be destroyed before the engine, because it is declared
        // after it.
        engine.reset();
        DataBaseManager::DestroyInstance();
    }

    // Writes the models first: the engine reads them on demand.
    void Start() {
        // The asset database lists the content as it stands now.
        DataBaseManager::CreateInstance(content.Path()).allowLooseReads = true;
        // The flag and the path are set on the instance just created, so both steps of the
        // constructor are repeated.
        DataBaseManager::GetInstance().AddPath("Models");
        engine =
            std::make_unique<Engine3d>(files, std::array<int32_t, 6>{64, 256, 256, 32, 32, 8},
                                       nullptr, EngineFolders{writable.Path(), content.Path()});
        device = MakeRecordingDevice(d3d);
        PlaceOnScreen(engine->GetRenderCore(), device.get());
        engine->SetRenderApp(&app);
        // A fatal assertion leaves only Start(), not the test that called it. If Initialize()
        // fails, the test goes on with factory still null.
        ASSERT_TRUE(engine->Initialize());
        factory = engine->GetMeshSequenceFactory();
        ASSERT_NE(factory, nullptr);
        factory->SetSwapPackageSource(&swaps);
    }

    void WriteModel(const MeshFile& file) {
        // The name inside the model also names the file: "soldier" becomes Models/soldier.msh,
        // which is how the engine later finds it by name.
        content.Write("Models/" + file.name + ".msh", BuildMeshFile(file));
    }

    // Index list, vertex count and loop all stand for the same three vertices and have to change
    // together.
    static MeshFileMesh OneTriangle(const std::string& name, const std::string& material) {
        MeshFileMesh mesh;
        mesh.name = name;
        MeshFileSection s;
        s.material = material;
        s.vertexFormat = 1;
        s.indices = {0, 1, 2};
        s.vertexCount = 3;
        for (int i = 0; i < 3; ++i) {
            AppendLitVertex(s.vertices, float(i), 1, 2, 0xFF00FF00u, 0, 0);
        }
        mesh.sections.push_back(std::move(s));
        return mesh;
    }

    // The height is relative to the parent bone. A parent of -1 marks a root.
    static MeshFileBone Bone(const std::string& name, int32_t parent, float z = 0) {
        MeshFileBone b;
        b.name = name;
        b.parent = parent;
        b.position = {0, 0, z};
        return b;
    }

    // A rigid model: skeleton "Bip01" of three bones (root, spine one unit
    // up, head one more), a mesh on the spine; with a second level, a
    // skeleton "bip0101" of two bones and its own mesh.
    static MeshFile Rigid(const std::string& name, bool secondLevel = false) {
        MeshFile f;
        f.name = name;
        f.flags |= MeshFile::kSkeletons;
        f.meshes.push_back(OneTriangle(name + "_body", "plain"));
        MeshFileSkeleton s;
        s.name = "Bip01";
        s.bones = {Bone("Bip01", -1), Bone("Bip01_Spine", 0, 1), Bone("Bip01_Head", 1, 1)};
        // Ties the mesh to bone 1, the spine. The number is an index into the bone list above.
        s.skins = {{name + "_body", 1}};
        f.skeletons.push_back(s);
        if (secondLevel) {
            f.meshes.push_back(OneTriangle(name + "_far", "plain"));
            MeshFileSkeleton far;
            far.name = "bip0101";
            far.bones = {Bone("Bip0101", -1), Bone("Bip01_Spine01", 0, 1)};
            far.skins = {{name + "_far", 1}};
            f.skeletons.push_back(far);
        }
        return f;
    }

    // Goes straight to the factory and returns the object itself, without a handle or the engine's
    // handle checks.
    MeshSequence* Make(const char* name) { return factory->CreateMeshSequence(InternName(name)); }
    // Reads the whole file anew on each call, so lines written since the last call are included.
    // If the file does not exist yet, the result is empty.
    std::vector<std::string> LogLines() const {
        std::ifstream in(writable.Join("engine3d.txt"));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            out.push_back(line);
        }
        return out;
    }
    // An animation package the sequences can bind systems to.
    void Package(const char* name) {
        const char* begin[] = {"ap_begin", name};
        // The factory is fed as a parser would do it: a token number, a word count and the words,
        // with 0 to open a package and 3 to close it.
        engine->GetAnimationPackageFactory()->HandleToken(0, 2, begin);
        const char* end[] = {"ap_end"};
        engine->GetAnimationPackageFactory()->HandleToken(3, 1, end);
    }
    // The list is taken by value because the keyword is put in front of it. Two thresholds
    // therefore reach the factory as three words.
    void Curve(const char* name, std::vector<const char*> thresholds) {
        const char* begin[] = {"lod_begin", name};
        engine->GetLODCurveFactory()->HandleToken(0, 2, begin);
        thresholds.insert(thresholds.begin(), "lod_curve");
        engine->GetLODCurveFactory()->HandleToken(1, int(thresholds.size()), thresholds.data());
    }

    AssetTestFolder content;
    TempFolder writable;
    AssetFileServices files;
    dev::RecordingDirect3D d3d;
    std::unique_ptr<dev::Device> device;
    App app;
    std::unique_ptr<Engine3d> engine;
    MeshSequenceFactory* factory = nullptr;
    TableSwaps swaps;
};

}  // namespace engine3d::test
