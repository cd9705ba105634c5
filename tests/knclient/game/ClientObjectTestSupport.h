#pragma once
// The client-object fixture: the object test database, the session's own
// manager with its client objects, a headless engine on the recording device
// with meshes written by our mesh writer, an injected clock, a deferred
// queue and a counting client class registered for chosen classes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../game_engine/sequence/SequenceFixture.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/KorvaneGameTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"

namespace clientobjtest {

// Counts what the manager and the walk do with it; a test may make its
// Initialize fail or hook its Render.
class CountingClientObject : public ClientGameObject {
public:
    CountingClientObject(GameObject* object, ClientGameObjectProperties* record);
    ~CountingClientObject() override;

    bool Initialize() override;
    bool IsAlwaysTicked() const override { return alwaysTicked; }
    bool Update(float dt) override;
    void Render(const ClientRenderContext& context) override;
    void OnPropertiesReloaded() override { ++counts.reloads; }

    // Stands in for a physics instance where only its presence matters.
    void SetPhysicsPresent(bool on);

    struct Counts {
        int constructed = 0;
        int destroyed = 0;
        int initialized = 0;
        int updates = 0;
        int renders = 0;
        int reloads = 0;
    };
    static Counts counts;
    static bool failInitialize;
    static bool alwaysTicked;
    static std::function<void(CountingClientObject&)> onRender;
};

// The client class id the fixture registers the counting class under.
void RegisterCounting(int32_t clientClassId);

class ClientObjectFixture : public engine3d::test::SequenceFixture, protected gametest::GameParts {
protected:
    // Writes the meshes "crate_mesh" and "tank_mesh" and the further models
    // given, starts the engine and makes the session's manager over the
    // records given (a "crate" of the generic class is always there).
    explicit ClientObjectFixture(std::vector<gametest::ObjectRecord> records = {},
                                 const std::vector<MeshFile>& models = {});
    ~ClientObjectFixture() override;

    // Creates an object through the session's manager.
    GameObject* Make(const std::string& type, uint16_t guid, const Vector3d& position = Vector3d());
    static ClientGameObject* Client(GameObject* object) { return ClientGameObject::Of(object); }
    // The whole engine (the session parts name their recorder "engine" too).
    engine3d::Engine3d& Engine() { return *SequenceFixture::engine; }
    // Ends the frame: objects destroyed this frame are deleted.
    void NextFrame() { manager->ProcessFrame(); }
    // Every object goes now: a fixture whose own parts the objects use (a
    // test's physics body) calls it before those parts go.
    void DestroyObjects() {
        if (manager != nullptr) {
            manager->Reset();
        }
    }

    ClientGameObjectManager* manager = nullptr;
    DeferredCommandQueue queue;
};

}  // namespace clientobjtest
