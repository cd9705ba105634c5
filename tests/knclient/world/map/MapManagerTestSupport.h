#pragma once
// A whole engine on the recording device with a map's content made by our
// writers: tile and object meshes, the map's pack holding its contents file,
// and the command lists beside them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../../game_engine/world/WorldFacadeFixture.h"
#include "../../../knshare/ZoneDataTestSupport.h"
#include "core/text/CommandParser.h"
#include "game_engine/world/LeafNodeInfo.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/MapManagerInterface.h"
#include "knclient/world/map/TiledMapHelper.h"
#include "knshare/zones/MapContents.h"
#include "mapcontentswriter/MapContentsWriter.h"
#include "packwriter/PackWriter.h"

namespace maptest {

// A contents file with the water level and header word the tests expect;
// each test adds its own lists and placements.
inline mapcontentswriter::MapContentsWriter NewContents() {
    mapcontentswriter::MapContentsWriter contents;
    contents.waterLevel = 12.5f;
    contents.headerValue = 7;
    return contents;
}

// What the engine front hears.
class RecordingFront : public MapManagerInterface {
public:
    struct Dome {
        int32_t guid;
        Vector3d position;
        int32_t kind;
        float zScale;
    };
    void NotifyMapLoadStage(int32_t stage) override { stages.push_back(stage); }
    void NotifyDomePlaced(int32_t guid, const Vector3d& position, int32_t kind,
                          float zScale) override {
        domes.push_back({guid, position, kind, zScale});
    }
    std::vector<int32_t> stages;
    std::vector<Dome> domes;
};

// Every leaf of a tree, read back through the engine's traversal.
class LeafCollector : public engine3d::E3D_LeafNodeInterface {
public:
    explicit LeafCollector(engine3d::Engine3d& engine) : engine_(engine) {}
    void OnLeafNode(engine3d::E3DHandle leaf) override {
        engine3d::LeafNodeInfo info;
        if (engine_.GetLeafNodeInfo(leaf, info)) {
            leaves.push_back(info);
        }
    }
    std::vector<engine3d::LeafNodeInfo> leaves;

private:
    engine3d::Engine3d& engine_;
};

class MapManagerFixture : public engine3d::test::WorldFacadeFixture {
protected:
    MapManagerFixture() {
        if (CommandParser::GetGlobal() == nullptr) {
            parser = std::make_unique<CommandParser>();
        }
    }
    ~MapManagerFixture() override {
        manager.reset();
        engine.reset();
    }

    // A mesh of one triangle under the name.
    void WriteMesh(const std::string& name, std::vector<uint8_t> userData = {}) {
        MeshFile f;
        f.name = name;
        f.meshes.push_back(OneTriangle(name + "_m", "plain"));
        if (!userData.empty()) {
            f.flags |= MeshFile::kUserData;
            f.userData = std::move(userData);
        }
        WriteModel(f);
    }
    // The map's pack "<map>.pak" holding its contents file.
    void WriteMapPack(const std::string& map,
                      const mapcontentswriter::MapContentsWriter& contents) {
        PackWriter pack;
        ASSERT_TRUE(pack.AddFile("contents_" + map + ".mpo", contents.Build()));
        ASSERT_TRUE(pack.Write(content / (map + ".pak")));
    }
    // Starts the engine over the content written so far, then the manager.
    void StartManager(bool useUberMesh = false, bool noTextures = true) {
        Start();
        manager = std::make_unique<MapManager>(noTextures, useUberMesh, 0u);
        manager->SetScriptFolder(writable.Path());
    }
    // Steps until the load ends; the progress of every step.
    std::vector<int32_t> Finish() {
        std::vector<int32_t> reported;
        int32_t progress = -1;
        for (int guard = 0; guard < 1000 && manager->LoadStep(progress, &front); ++guard) {
            reported.push_back(progress);
        }
        return reported;
    }
    std::vector<engine3d::LeafNodeInfo> Leaves(engine3d::E3DHandle tree) {
        LeafCollector collector(*engine);
        (void)engine->TraverseQuadTree(tree, collector);
        return collector.leaves;
    }
    std::vector<engine3d::LeafNodeInfo> LeavesNamed(engine3d::E3DHandle tree,
                                                    const std::string& name) {
        std::vector<engine3d::LeafNodeInfo> out;
        for (const auto& leaf : Leaves(tree)) {
            if (name == leaf.meshSystemName.c_str()) {
                out.push_back(leaf);
            }
        }
        return out;
    }
    bool IsCached(const char* mesh) {
        bool loadedNow = false;
        return !engine->LoadMeshSystem(InternName(mesh), loadedNow).IsNull() && !loadedNow;
    }

    zonetest::CapturedLog log;
    std::unique_ptr<CommandParser> parser;
    RecordingFront front;
    std::unique_ptr<MapManager> manager;
};

}  // namespace maptest
