// One frame of 200 remote soldiers: each moves by its network behaviour
// towards where its last state message predicts, picks its base animation
// and steps its cloak and fade, over an engine on the recording device.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/GameClock.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectRegistry.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/objects/ClientObjects.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/RecordingEngine.h"

namespace {

// One engine and one manager for every benchmark: a second engine would
// register the engine's console commands again.
struct Scene {
    static constexpr int kObjects = 200;

    Scene() {
        const std::filesystem::path& folder = rig.folder;
        std::filesystem::create_directories(folder / "game_objects");
        std::ofstream(folder / "game_objects" / "game_objects_avatar.lst")
            << "add_resource avatar\n"
               "add_property avatar type avatar\n"
               "add_property avatar maxhealth 100\n";
        AsciiDatabaseReader::SetLooseText(true);
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), folder.string()));
        rig.StartEngine();
        engine = rig.engine.get();
        manager = std::make_unique<ClientGameObjectManager>(nullptr, nullptr);
        (void)manager->Initialize();
        RegisterClientObjects(ClientObjectRegistry::Instance());
        // Soldiers on a 20 x 10 grid, each told once where it runs to.
        GameClock::Get()->Update();
        for (int i = 0; i < kObjects; ++i) {
            auto* avatar = static_cast<Avatar*>(
                manager->CreateGameObject(StringRef("avatar"), static_cast<uint16_t>(i + 1), 0));
            if (avatar == nullptr) {
                continue;
            }
            avatar->SetActive(true);
            avatar->SetSex(1);
            const Vector3d at(float(i % 20) * 3.0f, float(i / 20) * 3.0f, 0.0f);
            avatar->SetPosition(at);
            auto* client = dynamic_cast<ClientAvatar*>(ClientGameObject::Of(avatar));
            if (client == nullptr) {
                continue;
            }
            client->DropLocalBehavior();
            PlayerStateMessage message;
            message.mPosition[0] = at.x + 2.0f;
            message.mPosition[1] = at.y;
            message.mVelocity[0] = 4.0f;
            message.mHeading = static_cast<uint32_t>(i * 64);
            client->GetBehavior()->ProcessStatePacket(&message);
            clients.push_back(client);
        }
    }
    ~Scene() {
        manager.reset();
        rig.StopEngine();
        PropertiesManager::DestroyGameObjectsDatabase();
    }
    CommandParser console;
    benchsupport::RecordingEngine rig{"korvane_avatar_frame_bench"};
    engine3d::Engine3d* engine = nullptr;
    std::unique_ptr<ClientGameObjectManager> manager;
    std::vector<ClientAvatar*> clients;
};

// Made on first use and destroyed by main before the process's statics go:
// the manager's teardown logs, and the log's per-thread buffer is gone by
// the time function-local statics are destroyed.
std::unique_ptr<Scene> gScene;

Scene& TheScene() {
    if (!gScene) {
        gScene = std::make_unique<Scene>();
    }
    return *gScene;
}

void BM_RemoteAvatarFrame(benchmark::State& state) {
    Scene& scene = TheScene();
    constexpr float kFrame = 1.0f / 60.0f;
    for (auto _ : state) {
        for (ClientAvatar* avatar : scene.clients) {
            (void)avatar->Update(kFrame);
        }
    }
    state.counters["avatars"] = static_cast<double>(scene.clients.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.clients.size()));
}
BENCHMARK(BM_RemoteAvatarFrame);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene.reset();
    return 0;
}
