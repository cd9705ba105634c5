// The session's manager with its client halves: pooled pairs, the failure
// path, local objects, the active list, sphere packs and the searches.
#include <vector>

#include "knclient/game/ClientGameObject.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

using clientobjtest::ClientObjectFixture;
using clientobjtest::CountingClientObject;

namespace {

// Hears the in-view notices of one object.
class ViewWatcher : public GameObjectObserver {
public:
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == GameObject_VisibilityChanged) {
            heard.push_back(static_cast<VisibilityChangedMessage*>(message)->mVisible);
        }
    }
    std::vector<bool> heard;
};

class ClientObjectManagerTest : public ClientObjectFixture {
protected:
    ClientObjectManagerTest()
        : ClientObjectFixture({
              {"bare",
               {{"type", "generic"}, {"meshsequence", "none"}, {"getsspherepack", "false"}}},
              gametest::AvatarRecord(),
          }) {}

    int32_t ChunksInUse() const {
        const GameObjectPool::StaticPool* pool = manager->GetPool().GetPool(0);
        return pool != nullptr ? pool->mCount : 0;
    }
};

TEST_F(ClientObjectManagerTest, EveryObjectGetsItsClientHalfInTheSameBlock) {
    GameObject* crate = Make("crate", 40);
    ASSERT_NE(crate, nullptr);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(static_cast<void*>(client), GameObjectPool::ChunkOf(crate)->GetClientMemory());
    EXPECT_EQ(client->GetGameObject(), crate);
    // A class without a registered constructor is the base class; a
    // registered one is built in its place.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    GameObject* counted = Make("crate", 41);
    ASSERT_NE(counted, nullptr);
    EXPECT_NE(dynamic_cast<CountingClientObject*>(Client(counted)), nullptr);
    EXPECT_EQ(CountingClientObject::counts.initialized, 1);
    // Always ticked: registered with the clock observers in its category.
    EXPECT_TRUE(Client(counted)->TestFlag(ClientObjectFlags::kClockRegistered));
    EXPECT_NE(Client(counted)->registration, nullptr);
    EXPECT_EQ(Client(counted)->registration->category, 1);
}

TEST_F(ClientObjectManagerTest, AFailedInitializeUndoesBothHalvesAndFreesTheBlockOnce) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    const int32_t before = ChunksInUse();
    CountingClientObject::failInitialize = true;
    EXPECT_EQ(Make("crate", 42), nullptr);
    EXPECT_EQ(CountingClientObject::counts.constructed, 1);
    EXPECT_EQ(CountingClientObject::counts.destroyed, 1);
    NextFrame();
    EXPECT_EQ(manager->GetObject(42), nullptr);
    EXPECT_EQ(ChunksInUse(), before);
    // A type without a record makes nothing and keeps nothing.
    EXPECT_EQ(Make("nothing", 43), nullptr);
    NextFrame();
    EXPECT_EQ(ChunksInUse(), before);
}

TEST_F(ClientObjectManagerTest, DestroyingAPairRunsTheClientDestructorOnce) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    GameObject* crate = Make("crate", 44);
    ASSERT_NE(crate, nullptr);
    manager->DestroyGameObject(crate, true);
    EXPECT_EQ(CountingClientObject::counts.destroyed, 0);
    NextFrame();
    EXPECT_EQ(CountingClientObject::counts.destroyed, 1);
    manager->DestroyGameObject(nullptr, true);
}

TEST_F(ClientObjectManagerTest, LocalObjectsOnlyOfflineAndUnderGuidZeroWhenNoneIsFree) {
    host.worldConnected = true;
    EXPECT_EQ(manager->CreateGameObjectAt(StringRef("crate"), Vector3d(1, 2, 3), 0, 0, 0), nullptr);
    host.worldConnected = false;
    GameObject* placed =
        manager->CreateGameObjectAt(StringRef("crate"), Vector3d(1, 2, 3), 0, 0, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed->GetGuid(), 0);
    EXPECT_TRUE(placed->TestFlag(GameObject::kFlagActive));
    while (manager->AllocateLocalGuid() != 0) {
    }
    GameObject* unnamed =
        manager->CreateGameObjectAt(StringRef("crate"), Vector3d(4, 5, 6), 0, 0, 0);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetGuid(), 0);
}

TEST_F(ClientObjectManagerTest, AfterResetTheRecordsStayAndANewChunkStarts) {
    GameObject* crate = Make("crate", 45);
    ASSERT_NE(crate, nullptr);
    GameObjectProperties* record = crate->GetProperties();
    ASSERT_NE(record, nullptr);
    manager->Reset();
    EXPECT_EQ(manager->GetPool().GetPoolCount(), 0);
    crate = Make("crate", 45);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->GetProperties(), record);
    EXPECT_EQ(static_cast<GameObjectProperties*>(Client(crate)->GetProperties()), record);
    EXPECT_EQ(manager->GetPool().GetPoolCount(), 1);
}

TEST_F(ClientObjectManagerTest, TheThousandAndFirstActiveObjectWaitsForAFreeNode) {
    // Untouched by the clock: the generic category holds 512.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    CountingClientObject::alwaysTicked = false;
    std::vector<ClientGameObject*> clients;
    for (uint16_t guid = 1000; guid < 2001; ++guid) {
        GameObject* object = Make("bare", guid);
        ASSERT_NE(object, nullptr);
        clients.push_back(Client(object));
    }
    for (size_t i = 0; i < 1000; ++i) {
        ASSERT_TRUE(manager->Activate(clients[i]));
    }
    EXPECT_FALSE(manager->Activate(clients[1000]));
    EXPECT_EQ(manager->GetActiveList()->freeCount, 0);
    manager->Deactivate(clients[3]);
    EXPECT_TRUE(manager->Activate(clients[1000]));
    EXPECT_EQ(manager->GetActiveList()->activeCount, 1000);
}

TEST_F(ClientObjectManagerTest, LeavingDuringOwnRenderBreaksNothingAndNothingIsDrawnTwice) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    std::vector<ClientGameObject*> clients;
    // Without sphere packs the engine reports no visibility change of its own.
    for (uint16_t guid = 50; guid < 55; ++guid) {
        clients.push_back(Client(Make("bare", guid)));
        ASSERT_TRUE(manager->Activate(clients.back()));
    }
    ClientGameObjectManager* objectManager = manager;
    CountingClientObject::onRender = [objectManager](CountingClientObject& client) {
        // Every even object leaves the list while it draws.
        if (client.GetGameObject()->GetGuid() % 2 == 0) {
            objectManager->Deactivate(&client);
        }
    };
    manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
    EXPECT_EQ(CountingClientObject::counts.renders, 5);
    EXPECT_EQ(manager->GetActiveList()->activeCount, 2);
    CountingClientObject::onRender = nullptr;
    manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
    EXPECT_EQ(CountingClientObject::counts.renders, 7);
}

TEST_F(ClientObjectManagerTest, ADeactivatedObjectsSharedHalfHearsItLeftTheView) {
    GameObject* crate = Make("crate", 60);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    ViewWatcher watcher;
    crate->AddObserver(&watcher, GameObject_VisibilityChanged);
    ASSERT_TRUE(manager->Activate(client));
    client->SetFlag(ClientObjectFlags::kDrawn, true);
    manager->Deactivate(client);
    crate->RemoveObserver(&watcher, GameObject_VisibilityChanged);
    EXPECT_EQ(watcher.heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kDrawn));
}

TEST_F(ClientObjectManagerTest, ObjectsGetSpherePacksAndTheAvatarItsCylinder) {
    ClientGameObject* crate = Client(Make("crate", 61));
    ASSERT_NE(crate, nullptr);
    EXPECT_FALSE(crate->GetSpherePack().IsNull());
    ClientGameObject* avatar = Client(Make("avatar", 62));
    ASSERT_NE(avatar, nullptr);
    ASSERT_FALSE(avatar->GetSpherePack().IsNull());
    EXPECT_FLOAT_EQ(
        engine3d::Engine3d::Instance()->GetSpherePackCylinderRadius(avatar->GetSpherePack()), 0.4f);
    // Taken out of the index, the object's pack is gone.
    manager->ReleaseSpherePack(crate);
    EXPECT_TRUE(crate->GetSpherePack().IsNull());
}

TEST_F(ClientObjectManagerTest, TheConeFiltersTheWholeVector) {
    ClientGameObject* ahead = Client(Make("crate", 70, Vector3d(10, 0, 0)));
    ClientGameObject* behind = Client(Make("crate", 71, Vector3d(-10, 0, 0)));
    ClientGameObject* far = Client(Make("crate", 72, Vector3d(100, 0, 0)));
    ASSERT_TRUE(ahead != nullptr && behind != nullptr && far != nullptr);
    std::vector<ClientGameObject*> found = {behind, ahead, far};
    manager->FindObjectsInCone(Vector3d(), {0, 0, 0}, 30.0f, 50.0f, found, 0);
    for (ClientGameObject* client : found) {
        EXPECT_EQ(client, ahead);
    }
    EXPECT_FALSE(found.empty());
}

}  // namespace
