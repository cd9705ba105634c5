// The session's manager with its client halves: pooled pairs, the failure
// path, local objects, the active list, sphere packs and the searches.
#include <algorithm>
#include <iterator>
#include <vector>

#include "../../game_engine/PortalTestSupport.h"
#include "core/ClockObserver.h"
#include "core/text/CommandParser.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/render/WireTrianglePool.h"
#include "game_engine/world/RangeSearchManager.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/ClientObjectTestSupport.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

using clientobjtest::ClientObjectFixture;
using clientobjtest::CountingClientObject;

namespace {

// "bunker": an interior of one box region 5 over x, y and z 0 to 4, placed
// by the tests at (500, 500, 0).
MeshFile Bunker() {
    // Region box and mesh bounds describe the same 4 by 4 by 4 space. Placed at (500, 500, 0) it
    // covers x and y from 500 to 504. The name is set on the portal, the file and its mesh alike,
    // because the records and the quad tree ask for "bunker" by name.
    PortalFile portals = engine3d::test::PortalFixture::Empty();
    portals.name = "bunker";
    portals.outsideList = {1};
    portals.regions.push_back(engine3d::test::PortalFixture::BoxRegion(5, {0, 0, 0, 4, 4, 4}));
    MeshFile f = engine3d::test::PortalFixture::House(portals);
    f.name = f.meshes[0].name = "bunker";
    f.bounds = {0, 0, 0, 4, 4, 4};
    return f;
}

// Hears the in-view notices of one object.
class ViewWatcher : public GameObjectObserver {
public:
    // The code is compared before the cast, since static_cast would accept a message of another
    // kind. The value is copied out, so nothing refers to the message after the call.
    void NotifyObjectChanged(GameObjectMessage* message) override {
        if (message->mCode == GameObject_VisibilityChanged) {
            heard.push_back(static_cast<VisibilityChangedMessage*>(message)->mVisible);
        }
    }
    // Kept in order of arrival, so that a test can tell entering the view from leaving it.
    std::vector<bool> heard;
};

// The types differ in what they leave out: "bare" has neither mesh nor sphere pack, which keeps
// the engine's view test away from the active list, and "hugetrunk" exists to fail its creation.
class ClientObjectManagerTest : public ClientObjectFixture {
protected:
    ClientObjectManagerTest()
        : ClientObjectFixture(
              {
                  {"bare",
                   {{"type", "generic"}, {"meshsequence", "none"}, {"getsspherepack", "false"}}},
                  gametest::AvatarRecord(),
                  // Two models that keep their whole skeleton, and one that need not.
                  {"skeletal",
                   {{"type", "generic"},
                    {"meshsequence", "bunker"},
                    {"uses_full_skeleton", "true"},
                    {"getsspherepack", "false"}}},
                  {"skeletal2",
                   {{"type", "generic"},
                    {"meshsequence", "bunker"},
                    {"uses_full_skeleton", "true"},
                    {"getsspherepack", "false"}}},
                  {"jointed",
                   {{"type", "generic"}, {"meshsequence", "bunker"}, {"getsspherepack", "false"}}},
                  // A jointed model the engine's view test never takes off the list.
                  {"packless_crate",
                   {{"type", "generic"},
                    {"meshsequence", "crate_mesh"},
                    {"getsspherepack", "false"}}},
                  // A trunk no grid can hold: the shared object's creation fails
                  // after construction.
                  {"hugetrunk",
                   {{"type", "vehicle"},
                    {"inventory_x_dim", "4294967295"},
                    {"inventory_y_dim", "4294967295"}}},
              },
              {Bunker()}) {}

    // Counts the blocks taken from the first pool, where a missing pool counts as none. A test can
    // therefore take its starting figure before it has made any object.
    int32_t ChunksInUse() const {
        const GameObjectPool::StaticPool* pool = manager->GetPool().GetPool(0);
        return pool != nullptr ? pool->mCount : 0;
    }
};

// The shared object and its client half live in one pool block: the client's address is the
// block's client memory, and each half points to the other.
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
    // Registration affects objects made from now on. The first crate keeps the base class, which
    // is why the count of initialized objects is 1 and not 2.
    GameObject* counted = Make("crate", 41);
    ASSERT_NE(counted, nullptr);
    EXPECT_NE(dynamic_cast<CountingClientObject*>(Client(counted)), nullptr);
    EXPECT_EQ(CountingClientObject::counts.initialized, 1);
    // Always ticked: registered with the clock observers in its category.
    EXPECT_TRUE(Client(counted)->TestFlag(ClientObjectFlags::kClockRegistered));
    EXPECT_NE(Client(counted)->registration, nullptr);
    // Category 1 is the one an ordinary generic object belongs to.
    EXPECT_EQ(Client(counted)->registration->category, 1);
}

// The client half is constructed before its Initialize can fail, so it has to be destroyed again
// exactly once. The guid must be free and the number of blocks in use back at its old value after
// the next frame.
TEST_F(ClientObjectManagerTest, AFailedInitializeUndoesBothHalvesAndFreesTheBlockOnce) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    const int32_t before = ChunksInUse();
    CountingClientObject::failInitialize = true;
    // The caller sees a plain null. It has nothing to clean up itself.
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

// Destroying is put off: the client destructor has not run when DestroyGameObject returns, and
// runs once in the next frame. Code still holding the object in the current frame depends on that
// delay.
TEST_F(ClientObjectManagerTest, DestroyingAPairRunsTheClientDestructorOnce) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    GameObject* crate = Make("crate", 44);
    ASSERT_NE(crate, nullptr);
    manager->DestroyGameObject(crate, true);
    EXPECT_EQ(CountingClientObject::counts.destroyed, 0);
    NextFrame();
    EXPECT_EQ(CountingClientObject::counts.destroyed, 1);
    // A null object is accepted and does nothing.
    manager->DestroyGameObject(nullptr, true);
}

// With a guid of 0 the manager looks for a free local one itself. It refuses to make such objects
// while the world is connected.
TEST_F(ClientObjectManagerTest, LocalObjectsOnlyOfflineAndUnderGuidZeroWhenNoneIsFree) {
    host.worldConnected = true;
    EXPECT_EQ(manager->CreateGameObjectAt(StringRef("crate"), Vector3d(1, 2, 3), 0, 0, 0), nullptr);
    host.worldConnected = false;
    GameObject* placed =
        manager->CreateGameObjectAt(StringRef("crate"), Vector3d(1, 2, 3), 0, 0, 0);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed->GetGuid(), 0);
    EXPECT_TRUE(placed->TestFlag(GameObject::kFlagActive));
    // Uses up the local guids, as 0 is the answer when none is left. The object made next is still
    // created, but has to live under guid 0.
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
    // The record's address is taken now because Reset frees the crate with its pool. Afterwards
    // the old crate pointer may not be read, and the same variable is given a new object.
    GameObjectProperties* record = crate->GetProperties();
    ASSERT_NE(record, nullptr);
    manager->Reset();
    EXPECT_EQ(manager->GetPool().GetPoolCount(), 0);
    crate = Make("crate", 45);
    ASSERT_NE(crate, nullptr);
    // The same address again shows that the record survived the reset and was not built a second
    // time.
    EXPECT_EQ(crate->GetProperties(), record);
    // The cast brings the client's record type back to the shared one, so that the two pointers
    // can be compared.
    EXPECT_EQ(static_cast<GameObjectProperties*>(Client(crate)->GetProperties()), record);
    EXPECT_EQ(manager->GetPool().GetPoolCount(), 1);
}

TEST_F(ClientObjectManagerTest, ChangedRecordsReachEveryClientObjectOnceAtTheNextFrame) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    ASSERT_NE(Make("crate", 46), nullptr);
    ASSERT_NE(Make("crate", 47), nullptr);
    // Uses up the reload that the added records left pending, so that the counting below starts
    // from a quiet state.
    manager->Update(0.0f);  // whatever setting up the records did
    CountingClientObject::counts.reloads = 0;
    manager->Update(0.0f);
    // A frame without a change in the records must not reload anything.
    EXPECT_EQ(CountingClientObject::counts.reloads, 0);
    // A record changed from the console, as a reload or a batch file would.
    ASSERT_NE(CommandParser::GetGlobal(), nullptr);
    CommandParser::GetGlobal()->ExecuteText(
        "add_resource crate\nadd_property crate type generic\n");
    manager->Update(0.0f);
    // One reload for each of the two crates, though two console commands were run.
    EXPECT_EQ(CountingClientObject::counts.reloads, 2);
    manager->Update(0.0f);
    // The change is used up by the first frame that sees it, so the count stays where it was.
    EXPECT_EQ(CountingClientObject::counts.reloads, 2);
}

TEST_F(ClientObjectManagerTest, TheFramesPassesAreTimedWhileProfiling) {
    engine3d::PerformanceMonitor& monitor = Engine().GetPerformanceMonitor();
    // The engine's range searches run at the head of the frame, as "SearchCPU".
    const int32_t counters[] = {
        engine3d::perfcounter::kObjectFrame, engine3d::perfcounter::kClockObservers,
        engine3d::perfcounter::kClockObserversLate, engine3d::perfcounter::kSearch};
    // The array's own length sizes the loop, so a counter added above is checked without further
    // edits.
    constexpr int kCounted = static_cast<int>(std::size(counters));
    int32_t before[kCounted];
    for (int i = 0; i < kCounted; ++i) {
        // The counters may already hold something, so each is compared with its own starting
        // value.
        before[i] = monitor.GetCounterCount(counters[i]);
    }
    monitor.Enable();
    manager->Update(0.0f);
    // The late clock pass is not part of Update and has to be run separately for its counter to
    // move. The other three rise by one through Update alone.
    manager->UpdateClockObserversLate(0);
    for (int i = 0; i < kCounted; ++i) {
        EXPECT_EQ(monitor.GetCounterCount(counters[i]), before[i] + 1) << counters[i];
    }
}

// The active list has a fixed set of 1000 nodes. With none left Activate returns false, and giving
// one back lets the waiting object in.
TEST_F(ClientObjectManagerTest, TheThousandAndFirstActiveObjectWaitsForAFreeNode) {
    // Untouched by the clock: the generic category holds 512.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    // If they ticked, 1001 objects would not fit the 512 places of their clock category, and that
    // limit would get in the way of the one tested here.
    CountingClientObject::alwaysTicked = false;
    std::vector<ClientGameObject*> clients;
    // Guids 1000 to 2000, both included, make 1001 objects: one more than the list can hold.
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
    // One left and one came in, so the list is full again.
    EXPECT_EQ(manager->GetActiveList()->activeCount, 1000);
}

TEST_F(ClientObjectManagerTest, AFrontEndPreviewJoinsTheClockOnceHoweverOftenAdded) {
    // A class the clock leaves alone by itself, as a preview in no world.
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    CountingClientObject::alwaysTicked = false;
    // Adds up the observers of every category, so the test need not know which one the preview
    // joins. A category without a pool counts as empty.
    const auto observed = [this] {
        int count = 0;
        for (int id = 0; id < ClockObserverManager::kCategoryCount; ++id) {
            const ClockObserverPool* pool = manager->GetClockObservers().GetPool(id);
            count += pool != nullptr ? pool->count : 0;
        }
        return count;
    };
    const int before = observed();
    GameObject* preview = game->CreateLocalObject(0, "bare", Vector3d(), {0, 0, 0}, false);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(observed(), before);
    EXPECT_TRUE(game->AddPreviewObject(*preview));
    // The second call also reports success, but must not add a second registration: the sum below
    // rises by one.
    EXPECT_TRUE(game->AddPreviewObject(*preview));
    EXPECT_TRUE(Client(preview)->TestFlag(ClientObjectFlags::kClockRegistered));
    EXPECT_EQ(observed(), before + 1);
    // Destroyed, it leaves the clock with its client half.
    manager->DestroyGameObject(preview, true);
    NextFrame();
    // If the registration outlived the client half, the clock would go on calling a destroyed
    // object.
    EXPECT_EQ(observed(), before);
}

// An object may take itself off the list from inside its own draw without upsetting the walk. Of
// the guids 50 to 54 the three even ones leave, so the first pass draws five and leaves two, and
// the second adds two for a total of seven.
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
    // The hook is static and outlives this lambda's use, so it is cleared before the next pass.
    CountingClientObject::onRender = nullptr;
    manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
    EXPECT_EQ(CountingClientObject::counts.renders, 7);
}

// The engine's list is keyed by model. "skeletal" is made twice and "skeletal2" shares its model,
// yet "bunker" is added once. "jointed" uses the same model without asking for the full skeleton,
// and adds nothing.
TEST_F(ClientObjectManagerTest, AFullSkeletonTypesFirstModelIsListedWithTheEngineOnce) {
    // A copy, not a reference, so that later additions by the engine do not change the list
    // compared against.
    const std::vector<StringRef> before = engine3d::Engine3d::Instance()->GetFullSkeletonMeshes();
    // Has to come first: once "skeletal" has listed the model, an entry wrongly added by "jointed"
    // could not be seen.
    ASSERT_NE(Client(Make("jointed", 80)), nullptr);
    EXPECT_EQ(engine3d::Engine3d::Instance()->GetFullSkeletonMeshes(), before);
    ASSERT_NE(Client(Make("skeletal", 81)), nullptr);
    ASSERT_NE(Client(Make("skeletal", 82)), nullptr);
    ASSERT_NE(Client(Make("skeletal2", 83)), nullptr);
    std::vector<StringRef> expected = before;
    expected.push_back(StringRef("bunker"));
    EXPECT_EQ(engine3d::Engine3d::Instance()->GetFullSkeletonMeshes(), expected);
}

// The number of visits is fixed when the walk begins. If an object other than the one drawing
// leaves, the walk still makes that many visits and goes on from the front when it reaches the
// end, so one object is drawn twice.
TEST_F(ClientObjectManagerTest, WhenAnotherObjectLeavesDuringTheWalkItsVisitsStartAgainAtTheFront) {
    clientobjtest::RegisterCounting(ObjectClassId::GameObject);
    std::vector<ClientGameObject*> clients;
    for (uint16_t guid = 70; guid < 75; ++guid) {
        clients.push_back(Client(Make("bare", guid)));
        ASSERT_TRUE(manager->Activate(clients.back()));
    }
    // The newest is drawn first; while it draws it takes the oldest (70) out.
    ClientGameObjectManager* objectManager = manager;
    // The oldest object stands at the far end of the list, so it has not been visited yet when the
    // first draw removes it.
    ClientGameObject* oldest = clients.front();
    std::vector<uint16_t> drawn;
    CountingClientObject::onRender = [&](CountingClientObject& client) {
        drawn.push_back(client.GetGameObject()->GetGuid());
        // Guid 74 is drawn twice and so asks twice for the removal. The second request finds the
        // object already off the list, and the count stays at four.
        if (client.GetGameObject()->GetGuid() == 74) {
            objectManager->Deactivate(oldest);
        }
    };
    manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
    CountingClientObject::onRender = nullptr;
    // Five visits: the four left, and the one left over starts at the front.
    EXPECT_EQ(drawn, (std::vector<uint16_t>{74, 73, 72, 71, 74}));
    EXPECT_EQ(manager->GetActiveList()->activeCount, 4);
}

// The object debug views follow the client's own debug switches (the words
// "showskeleton" and the other show commands set); the engine's render-core
// word, whose bits mean other things there, draws nothing.
TEST_F(ClientObjectManagerTest, TheActiveObjectsDebugViewsFollowTheClientsDebugSwitches) {
    ClientGameObject* crate = Client(Make("packless_crate", 62));
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->GetMeshSequenceCount(), 1u);
    ASSERT_TRUE(manager->Activate(crate));
    crate->SetFlag(ClientObjectFlags::kVisible, true);
    ClientSettings& settings = ClientSettings::Get();
    // The settings are shared by the whole process, so both words are saved here and put back at
    // the end.
    const uint32_t savedState = settings.stateFlags, savedOption = settings.optionFlags;
    engine3d::RenderCore& core = Engine().GetRenderCore();
    const engine3d::WireTrianglePool& wires = core.GetWireTriangles();
    // The first row draws nothing with no switch set, the second sets bits in the engine's word
    // alone, and the third sets the client's switch alone. Just the last may draw.
    const struct {
        uint32_t coreBits, stateBits;
        bool drawn;
    } rows[] = {
        {0, 0, false},
        {(1u << 3) | (1u << 18) | (1u << 22), 0, false},  // the engine's own word
        {0, ClientSettings::kStateShowSkeletons, true},   // "showskeleton"
    };
    for (const auto& row : rows) {
        settings.stateFlags = savedState | row.stateBits;
        core.SetDebugFlags(row.coreBits);
        // Wire triangles are counted anew for each row, because those of an earlier row may still
        // be active. What matters is whether the number grows.
        const int32_t before = wires.GetActiveCount();
        manager->UpdateActiveObjects(Vector3d(), 0, nullptr, 0);
        // Cleared before the check, so the row's engine bits cannot leak into the next one.
        core.ClearDebugFlags(row.coreBits);
        EXPECT_EQ(wires.GetActiveCount() > before, row.drawn)
            << std::hex << row.coreBits << " " << row.stateBits;
    }
    settings.stateFlags = savedState;
    settings.optionFlags = savedOption;
}

TEST_F(ClientObjectManagerTest, ADeactivatedObjectsSharedHalfHearsItLeftTheView) {
    GameObject* crate = Make("crate", 60);
    ClientGameObject* client = Client(crate);
    ASSERT_NE(client, nullptr);
    ViewWatcher watcher;
    // The watcher is a local, so it has to be removed again before the test ends, while the crate
    // lives on.
    crate->AddObserver(&watcher, GameObject_VisibilityChanged);
    ASSERT_TRUE(manager->Activate(client));
    client->SetFlag(ClientObjectFlags::kDrawn, true);
    manager->Deactivate(client);
    crate->RemoveObserver(&watcher, GameObject_VisibilityChanged);
    // The observer hears true and then false: the object came into view before it left. Leaving
    // the list also clears the drawn flag, which was set by hand here.
    EXPECT_EQ(watcher.heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(client->TestFlag(ClientObjectFlags::kDrawn));
}

TEST_F(ClientObjectManagerTest, ObjectsGetSpherePacksAndTheAvatarItsCylinder) {
    ClientGameObject* crate = Client(Make("crate", 61));
    ASSERT_NE(crate, nullptr);
    // The crate's record does not turn the sphere pack off, unlike "bare", so the pack is there as
    // soon as the object is made.
    EXPECT_FALSE(crate->GetSpherePack().IsNull());
    ClientGameObject* avatar = Client(Make("avatar", 62));
    ASSERT_NE(avatar, nullptr);
    // The cylinder radius is asked for with this handle, so a missing pack has to stop the test
    // first.
    ASSERT_FALSE(avatar->GetSpherePack().IsNull());
    EXPECT_FLOAT_EQ(
        engine3d::Engine3d::Instance()->GetSpherePackCylinderRadius(avatar->GetSpherePack()), 0.4f);
    // Taken out of the index, the object's pack is gone.
    manager->ReleaseSpherePack(crate);
    // The handle is cleared together with the pack, so the object is not left holding one to
    // something released.
    EXPECT_TRUE(crate->GetSpherePack().IsNull());
}

// The search filters what the caller's vector already holds as well as what it finds itself.
// Looking along x with a reach of 50, it must drop the crate at -10, which is behind, and the one
// at 100, which is too far.
TEST_F(ClientObjectManagerTest, TheConeFiltersTheWholeVector) {
    ClientGameObject* ahead = Client(Make("crate", 70, Vector3d(10, 0, 0)));
    ClientGameObject* behind = Client(Make("crate", 71, Vector3d(-10, 0, 0)));
    ClientGameObject* far = Client(Make("crate", 72, Vector3d(100, 0, 0)));
    ASSERT_TRUE(ahead != nullptr && behind != nullptr && far != nullptr);
    std::vector<ClientGameObject*> found = {behind, ahead, far};
    manager->FindObjectsInCone(Vector3d(), {0, 0, 0}, 30.0f, 50.0f, found, 0);
    // How often the crate ahead appears is left open, since it was in the vector before the search
    // as well. Every entry left just has to be that crate.
    for (ClientGameObject* client : found) {
        EXPECT_EQ(client, ahead);
    }
    // The loop above would pass on an empty vector, so this check is needed to show that the right
    // crate was kept.
    EXPECT_FALSE(found.empty());
}

TEST_F(ClientObjectManagerTest, AFailedPostCreationStepFreesTheBlockOnce) {
    const int32_t before = ChunksInUse();
    // The trunk's dimensions are too large for a grid, so creation fails after the object has been
    // constructed. Unlike the failing client half earlier, this is a failure of the shared object.
    EXPECT_EQ(Make("hugetrunk", 80), nullptr);
    EXPECT_TRUE(logs.log->Has("Object 80 of class 'hugetrunk' failed to initialize"));
    EXPECT_EQ(manager->GetObject(80), nullptr);
    NextFrame();
    EXPECT_EQ(ChunksInUse(), before);
    // Freed twice, the block would come back for two objects at once.
    GameObject* first = Make("crate", 81);
    GameObject* second = Make("crate", 82);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Two objects in one block would mean that the failed creation had put it on the free list
    // twice.
    EXPECT_NE(GameObjectPool::ChunkOf(first), GameObjectPool::ChunkOf(second));
    EXPECT_EQ(ChunksInUse(), before + 2);
}

TEST_F(ClientObjectManagerTest, AvatarsNearAreThoseInTheSameLocation) {
    // The bunker is the engine's objects tree; the manager's packs stay.
    const engine3d::E3DHandle tree = Engine().CreateQuadTree(0, 0, 1024, 1024, 4);
    const int32_t still[3] = {0, 0, 0};
    // The bunker covers 500 to 504 in x and y. The avatars at 501 and 503 stand inside, the one at
    // 506 stands outside, and the crate at 502 is inside without being an avatar.
    ASSERT_TRUE(
        Engine().AddQuadTree(tree, InternName("bunker"), 7, {500, 500, 0}, {1, 1, 1}, still));
    // The universe is given the manager's own sphere pack factory, so that the packs of the
    // objects made below are the ones the engine searches.
    ASSERT_TRUE(Engine().SetUniverse("map01", manager->GetSpherePackFactory(), {}, tree, {}));
    GameObject* inside = Make("avatar", 90, Vector3d(501, 501, 1));
    GameObject* beside = Make("avatar", 91, Vector3d(503, 503, 1));
    GameObject* outside = Make("avatar", 92, Vector3d(506, 501, 1));
    GameObject* crate = Make("crate", 93, Vector3d(502, 502, 1));
    ASSERT_TRUE(inside != nullptr && beside != nullptr && outside != nullptr && crate != nullptr);
    // The engine's search tree takes in the packs as it is rebuilt.
    Engine().GetRangeSearch().RequestRebuild();
    (void)Engine().UpdateSearchAndPhysics(0.0f);
    // If both points had the same location id, the test could not tell a filter by location from a
    // search by distance, so this is asserted first.
    ASSERT_NE(Engine().GetLocationId(inside->GetPosition()),
              Engine().GetLocationId(outside->GetPosition()));
    struct Case {
        GameObject* from;
        std::vector<GameObject*> found;
    };
    // The avatar the search starts from is part of its own result. All three stand within 20 units
    // of each other, so distance excludes none of them and the location alone separates the
    // outside one.
    const Case cases[] = {{inside, {inside, beside}}, {outside, {outside}}};
    for (const Case& c : cases) {
        std::vector<GameObject*> found;
        manager->FindAvatarsNear(*c.from, 20.0f, found);
        // The order of the result is not part of what is tested. Sorting both lists by address
        // makes them comparable.
        std::sort(found.begin(), found.end());
        std::vector<GameObject*> expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.from->GetGuid();
    }
}

}  // namespace
