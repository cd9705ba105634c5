/*
 * Builds and tears down a client-object session for tests and counts what is done to the objects
 * in it. The constructor resets the static counters and hooks, starts the engine once the meshes
 * are written, fills the object database and lets the game create its manager, which is then
 * handed the fixture's queue. A test that calls RegisterCounting gets counting objects for that
 * class id, and their calls add to counters shared by all instances. The destructor ends the game
 * first and then empties the registry, which outlives the fixture.
 */
#include "knclient/game/ClientObjectTestSupport.h"

#include "knclient/game/objects/ClientObjectRegistry.h"

namespace clientobjtest {

CountingClientObject::Counts CountingClientObject::counts;
bool CountingClientObject::failInitialize = false;
bool CountingClientObject::alwaysTicked = true;
std::function<void(CountingClientObject&)> CountingClientObject::onRender;

CountingClientObject::CountingClientObject(GameObject* object, ClientGameObjectProperties* record)
    : ClientGameObject(object, record) {
    ++counts.constructed;
}

CountingClientObject::~CountingClientObject() {
    mPhysics = nullptr;
    ++counts.destroyed;
}

bool CountingClientObject::Initialize() {
    // Counted before the failure check, so a refused Initialize is counted too.
    ++counts.initialized;
    if (failInitialize) {
        return false;
    }
    return ClientGameObject::Initialize();
}

bool CountingClientObject::Update(float dt) {
    ++counts.updates;
    return ClientGameObject::Update(dt);
}

void CountingClientObject::Render(const ClientRenderContext& context) {
    ++counts.renders;
    if (onRender) {
        onRender(*this);
    }
    ClientGameObject::Render(context);
}

void CountingClientObject::SetPhysicsPresent(bool on) {
    // Never dereferenced: the base only asks whether there is an instance,
    // and the fixture installs no physics factory.
    static char stand_in;
    mPhysics = on ? reinterpret_cast<Physics_C*>(&stand_in) : nullptr;
}

void RegisterCounting(int32_t clientClassId) {
    ClientObjectRegistry::Instance().Register(
        clientClassId, &ClientObjectRegistry::ConstructInPlace<CountingClientObject>);
}

ClientObjectFixture::ClientObjectFixture(std::vector<gametest::ObjectRecord> records,
                                         const std::vector<MeshFile>& models) {
    CountingClientObject::counts = {};
    CountingClientObject::failInitialize = false;
    CountingClientObject::alwaysTicked = true;
    CountingClientObject::onRender = nullptr;
    WriteModel(Rigid("crate_mesh"));
    WriteModel(Rigid("tank_mesh"));
    for (const MeshFile& model : models) {
        WriteModel(model);
    }
    Start();
    objects.Initialize();
    // The records were taken by value, so adding the crate leaves the caller's list unchanged.
    records.push_back({"crate", {{"type", "generic"}, {"meshsequence", "crate_mesh"}}});
    objects.AddRecords(records);
    EXPECT_TRUE(game->CreateObjectManager());
    manager = game->GetOwnedObjectManager();
    manager->GetServices().queue = &queue;
}

ClientObjectFixture::~ClientObjectFixture() {
    // The objects go while the engine and the queue are still there.
    if (manager != nullptr) {
        manager->GetServices().queue = nullptr;
    }
    game->SetObjectManager(&objects);
    game.reset();
    // Only ids 0 to 99 are cleared, so a test must register its classes within that range or they
    // carry over into the next test.
    for (int32_t id = 0; id < 100; ++id) {
        ClientObjectRegistry::Instance().Unregister(id);
    }
    ClientObjectRegistry::Instance().RegisterArmor(nullptr);
    CountingClientObject::onRender = nullptr;
}

GameObject* ClientObjectFixture::Make(const std::string& type, uint16_t guid,
                                      const Vector3d& position) {
    GameObject* object = manager->CreateGameObject(StringRef(type.c_str()), guid, 0);
    if (object != nullptr) {
        object->SetPosition(position);
    }
    return object;
}

}  // namespace clientobjtest
