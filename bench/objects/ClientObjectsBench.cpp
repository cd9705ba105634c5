// The client objects' frame costs over an engine on the recording device:
// the active-list walk of 500 objects (each drawn through its Render) and
// a radius search that finds 400 doors through their sphere packs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RangeSearchManager.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/RecordingEngine.h"

namespace {

// One engine and one manager for every benchmark: a second engine would
// register the engine's console commands again.
struct Scene {
    // The generic class's clock pool holds 512 observers, one per object
    // (the doors' pool is larger).
    static constexpr int kObjects = 500;

    Scene() {
        const std::filesystem::path& folder = rig.folder;
        std::filesystem::create_directories(folder / "game_objects");
        std::ofstream(folder / "game_objects" / "game_objects_crate.lst")
            << "add_resource crate\n"
               "add_property crate type generic\n"
               "add_property crate meshsequence none\n"
               "add_resource panel\n"
               "add_property panel type door\n"
               "add_property panel meshsequence none\n";
        AsciiDatabaseReader::SetLooseText(true);
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), folder.string()));
        rig.StartEngine();
        engine = rig.engine.get();
        manager = std::make_unique<ClientGameObjectManager>(nullptr, nullptr);
        (void)manager->Initialize();
        // The first 400 on a 20 x 20 grid one unit apart, all within 14 units
        // of its centre; the other 100 on a grid a kilometre away.  The near
        // ones are doors: generic objects have no search category, so the
        // engine's search never holds them.
        for (int i = 0; i < kObjects; ++i) {
            GameObject* object = manager->CreateGameObject(StringRef(i < 400 ? "panel" : "crate"),
                                                           static_cast<uint16_t>(i + 1), 0);
            if (object == nullptr) {
                continue;
            }
            const float away = i < 400 ? 0.0f : 1000.0f;
            object->SetPosition(Vector3d(away + float(i % 20), float(i / 20), 0.0f));
            clients.push_back(ClientGameObject::Of(object));
        }
        // The search walks the engine's tree of the universe's sphere packs,
        // which the engine rebuilds once a second as the frames go by; the
        // bench has no frames, so the manager's packs are made the
        // universe's and the tree is rebuilt once here.
        (void)engine->SetUniverse("bench", manager->GetSpherePackFactory(), {}, {}, {});
        engine->GetRangeSearch().RequestRebuild();
        (void)engine->UpdateSearchAndPhysics(0.0f);
    }
    ~Scene() {
        manager.reset();
        rig.StopEngine();
        PropertiesManager::DestroyGameObjectsDatabase();
    }
    CommandParser console;
    benchsupport::RecordingEngine rig{"korvane_client_objects_bench"};
    engine3d::Engine3d* engine = nullptr;
    std::unique_ptr<ClientGameObjectManager> manager;
    std::vector<ClientGameObject*> clients;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_ActiveWalk(benchmark::State& state) {
    Scene& scene = TheScene();
    for (ClientGameObject* client : scene.clients) {
        (void)scene.manager->Activate(client);
    }
    for (auto _ : state) {
        scene.manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
    }
    state.counters["active"] = scene.manager->GetActiveList()->activeCount;
    state.SetItemsProcessed(state.iterations() * scene.manager->GetActiveList()->activeCount);
}
BENCHMARK(BM_ActiveWalk);

void BM_RadiusSearch(benchmark::State& state) {
    Scene& scene = TheScene();
    std::vector<ClientGameObject*> found;
    for (auto _ : state) {
        found.clear();
        (void)scene.manager->FindObjectsInRadius(Vector3d(9.5f, 9.5f, 0.0f), 14.0f, found,
                                                 0xFFFFFFFFu);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
    if (found.size() != 400u) {
        state.SkipWithError("the search did not find the 400 objects within reach");
    }
}
BENCHMARK(BM_RadiusSearch);

}  // namespace

BENCHMARK_MAIN();
