/*
 * Builds the surroundings the material tests share: a real material factory on a recording device,
 * with fake textures, render modes and files in place of the engine's services. The fixture
 * constructor points the global database root, the text mode flag and the log at a temp folder,
 * and the destructor puts the root and flags back. A test then writes its records, calls Make()
 * and works through the public factory pointer. Until Make() has run, the lights and materials
 * pointers are null.
 */
#pragma once
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "core/diagnostics/Output.h"
#include "core/engine3d/AsciiDatabase.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/materials/LightSetup.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/textures/TextureSource.h"
#include "platform/device/RecordingShaderRuntime.h"
#include "support/TempFolder.h"

namespace engine3d::test {

// Textures by name: every name listed exists; binding records the stage.
class TestTextures : public TextureSource {
public:
    struct Fake {
        std::string name;
    };
    std::map<std::string, std::unique_ptr<Fake>> known;
    std::vector<std::pair<std::string, int>> applied;

    // Adding a name again replaces its entry, so a pointer obtained earlier for that name is no
    // longer valid.
    void Add(const std::string& name) { known[name] = std::make_unique<Fake>(Fake{name}); }
    Texture* Of(const std::string& name) {
        auto it = known.find(name);
        // The result is the address of a Fake under another type. It may be compared or handed
        // back to ApplyTexture, but its fields must not be read as those of a Texture.
        return it != known.end() ? reinterpret_cast<Texture*>(it->second.get()) : nullptr;
    }
    Texture* LocateTexture(StringRef name) override { return Of(name.c_str()); }
    void ApplyTexture(Texture* t, platform::device::Device* device, int stage) override {
        applied.emplace_back(reinterpret_cast<Fake*>(t)->name, stage);
        if (device != nullptr) {
            // The fake has no device texture, so null is bound; the call still lands in the device
            // log, which lets tests see that a bind took place.
            device->SetTexture(uint32_t(stage), nullptr);
        }
    }
};

class ModeMeshList : public MeshRenderList {
public:
    int mode = 0;
    bool terrain = false;
    int GetRenderMode() const override { return mode; }
    void SetRenderMode(int m) override { mode = m; }
    bool GetTerrainPass() const override { return terrain; }
};

// Program texts by name; counts the reads.
class TestFiles : public E3D_FileServices {
public:
    std::map<std::string, std::string> files;
    int loads = 0;
    std::vector<uint8_t> LoadFile(StringRef name) override {
        // A read is counted before the lookup, so a request for a missing file counts too; it
        // returns no bytes.
        ++loads;
        auto it = files.find(name.c_str());
        if (it == files.end()) {
            return {};
        }
        return std::vector<uint8_t>(it->second.begin(), it->second.end());
    }
    bool FileExists(StringRef name) override { return files.count(name.c_str()) != 0; }
    std::string ResolveFileName(StringRef name) override { return name.c_str(); }
    // The function is declared not to return, so ending the process is the only simple way to keep
    // that promise here.
    [[noreturn]] void RaiseError(const char*, const char*, int) override { std::abort(); }
    bool LookupFileAlias(StringRef, std::string&) override { return false; }
    bool LocatePackedFile(StringRef, StringRef&, uint32_t&) override { return false; }
    float GetTime() override { return 0; }
};

// A material factory on a recording device, its databases as loose scripts
// in a temp folder (text mode), the engine log in that folder.
class MaterialFixture : public RenderCoreFixture {
public:
    MaterialFixture() {
        // The engine flags are shared by the whole process, so the old value is kept and restored
        // for the tests that follow.
        savedFlags_ = AsciiDatabase::GetEngineFlags();
        AsciiDatabase::SetEngineFlags(savedFlags_ | AsciiDatabase::kTextModeFlag);
        SetEngineDatabaseRoot(folder.Path());
        log_.Open(folder.Join("engine3d.txt"));
        // The setups every name-derived material refers to.
        for (const char* setup : {"default0", "disable1", "disable2", "disable3", "disable4",
                                  "stage0", "stage1", "stage0a", "stage0_outside", "hive_stage0",
                                  "hive_stage1", "map_clamp", "user_interface"}) {
            Record("stages", setup, std::string("sc_begin ") + setup + "\nsc_end\n");
        }
        // The render core's links and the factory built by Make() point at the same object, so one
        // change to modes reaches both.
        links.meshList = &modes;
    }
    ~MaterialFixture() {
        // The materials go before the lights they point to, and the log is closed while its folder
        // still exists.
        materials.reset();
        lights.reset();
        log_.Close();
        SetEngineDatabaseRoot("");
        AsciiDatabase::SetEngineFlags(savedFlags_);
    }

    // Writes the record script "<db>/<db>_<name>.lst".
    void Record(const std::string& db, const std::string& name, const std::string& text) {
        folder.Write(db + "/" + db + "_" + name + ".lst", text);
    }

    // Builds the factory (after the records are written, as databases open on
    // first need), its shaders compiled by runtime (by default the recording one).
    MaterialFactory& Make(platform::device::ShaderRuntime* runtime = nullptr) {
        // The lights are built first because the factory's links carry a plain pointer to them.
        lights = std::make_unique<LightFactory>(core.get());
        MaterialLinks l;
        l.core = core.get();
        l.meshList = &modes;
        l.textures = source != nullptr ? source : &textures;
        l.lights = lights.get();
        l.video = videoServices;
        l.contentRoot = folder.Path();
        l.shaders = runtime != nullptr ? runtime : &shaders;
        l.files = &files;
        materials = std::make_unique<MaterialFactory>(l);
        return *materials;
    }

    std::string LogText() {
        std::ifstream in(folder.Join("engine3d.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Members are destroyed in reverse order, so the folder, declared before the others here, is
    // the last of them to go.
    TempFolder folder;
    CommandParser parser;
    TestTextures textures;
    // Set before Make: a real texture source instead of the fake, a decoder.
    TextureSource* source = nullptr;
    VideoServices* videoServices = nullptr;
    ModeMeshList modes;
    TestFiles files;
    platform::device::RecordingShaderRuntime shaders;
    std::unique_ptr<LightFactory> lights;
    std::unique_ptr<MaterialFactory> materials;

private:
    EngineLogFile log_;
    uint32_t savedFlags_ = 0;
};

}  // namespace engine3d::test
