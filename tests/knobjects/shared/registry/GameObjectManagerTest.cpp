/*
 * Checks the life of an object in the registry: creation, lookup by guid, type or map identifier,
 * destruction, and the later deletion. DestroyGameObject takes an object out of the tables and
 * queues it, and ProcessFrame afterwards sends GameObject_Deleting and releases it, so a destroyed
 * object stays readable until a frame has run. Many tests rely on that gap and look at objects
 * between the two steps. The others cover what the frame does besides, such as updates and events,
 * and how Reset empties the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/ObjectTestFixture.h"

namespace objtest {

using GameObjectManagerTest = ObjectModelTest;

TEST_F(GameObjectManagerTest, DuplicateIdentifierWithoutAnyoneMakingRoom) {
    RecordingObserver codes;
    manager.AddCodeObserver(&codes, Game_DuplicateGuid);
    // No guid can be -1, since guids are 16-bit unsigned, so the value shows whether the notice
    // came.
    int32_t duplicateGuid = -1;
    codes.onNotice = [&](GameObjectMessage* message) {
        // The cast holds because this observer is subscribed to Game_DuplicateGuid alone.
        duplicateGuid = static_cast<DuplicateGuidMessage*>(message)->mGuid;
    };
    GameObject* first = manager.Create("a", 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager.Create("b", 5), nullptr);
    EXPECT_EQ(duplicateGuid, 5);
    EXPECT_TRUE(
        logs.log->Has("Object 5 of class 'b' already exists, existing object is of class 'a'"));
    EXPECT_EQ(manager.GetObject(5), first);
    EXPECT_EQ(manager.GetLiveObjectCount(), 1);
    // The refused object's chunk went back to the pool.
    EXPECT_EQ(manager.Pool().GetPool(0)->mCount, 1);
}

TEST_F(GameObjectManagerTest, DuplicateIdentifierWhenAnObserverDestroysTheFirst) {
    RecordingObserver codes;
    manager.AddCodeObserver(&codes, Game_DuplicateGuid);
    codes.onNotice = [&](GameObjectMessage* message) {
        auto* duplicate = static_cast<DuplicateGuidMessage*>(message);
        // The notice is sent while Create is still deciding, so an observer can free the
        // identifier in time. Create goes on with the second object if the entry is empty
        // afterwards, and refuses it if not, as in the test above.
        manager.DestroyGameObject(manager.GetObject(duplicate->mGuid), true);
    };
    GameObject* first = manager.Create("a", 5);
    RecordingObserver* firstClient = Client(first);
    GameObject* second = manager.Create("b", 5);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(manager.GetObject(5), second);
    // The first object has lost its entry but is merely queued: its deletion notice waits for the
    // next frame.
    EXPECT_EQ(firstClient->Count(GameObject_Deleting), 0);
    journal.clear();
    manager.ProcessFrame();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].code, GameObject_Deleting);
    EXPECT_EQ(journal[0].subject, first);
    // The deleted first object did not take the second one's entry with it.
    EXPECT_EQ(manager.GetObject(5), second);
    // Both lookups are checked, the guid table and the map of objects by guid, because the late
    // deletion of the first object could damage either one.
    EXPECT_EQ(manager.GetObjectsByGuid().at(5), second);
}

TEST_F(GameObjectManagerTest, CreationFailures) {
    // These ids have no create function, so creation stops before there is any object to clean up.
    for (uint32_t typeId : {23u, 28u, 47u, 63u, 73u}) {
        SCOPED_TRACE(typeId);
        std::string name = "t" + std::to_string(typeId);
        manager.AddType(name, typeId);
        logs.log->lines.clear();
        EXPECT_EQ(manager.Create(name, 40), nullptr);
        EXPECT_EQ(logs.log->CountContaining("could not be resolved to a known GameObjectTypeId"),
                  1);
        EXPECT_TRUE(logs.log->Has("Object 40 of class '" + name + "' could not be created"));
    }
    manager.SetCreateFunction(3,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  struct Failing : GameObject {
                                      using GameObject::GameObject;
                                      // The object is built here and then refuses to initialize,
                                      // so the manager has to undo a creation that is half done.
                                      bool PostCreate() override { return false; }
                                  };
                                  // The object is placed in a pool chunk, so a class too large for
                                  // one would write past its end.
                                  static_assert(GameObjectPool::Fits<Failing>());
                                  return new (memory) Failing(nullptr, name, guid);
                              });
    manager.AddType("failing", 3);
    RecordingObserver created;
    manager.AddCodeObserver(&created, Game_ObjectCreated);
    EXPECT_EQ(manager.Create("failing", 41), nullptr);
    EXPECT_TRUE(logs.log->Has("Object 41 of class 'failing' failed to initialize"));
    // The failed object is released once and its chunk returned. No Game_ObjectCreated notice goes
    // out, so observers never learn of an object that did not survive its creation.
    EXPECT_EQ(manager.releasedObjects, 1);
    EXPECT_TRUE(created.heard.empty());
    EXPECT_EQ(manager.GetObject(41), nullptr);
    EXPECT_EQ(manager.GetLiveObjectCount(), 0);
    EXPECT_EQ(manager.Pool().GetPool(0)->mCount, 0);
}

TEST_F(GameObjectManagerTest, RegistryTablesAndCreatedNotice) {
    RecordingObserver created;
    manager.AddCodeObserver(&created, Game_ObjectCreated);
    manager.AddType("v", 80);
    // The last argument is the map data, read back as 77 below.
    GameObject* v1 = manager.Create("v", 10, 77);
    GameObject* v2 = manager.Create("v", 11);
    // Identifier 0 means not registered: several objects may have it, GetObject(0) finds none of
    // them, and they are counted separately. The creation notice is sent all the same.
    GameObject* local = manager.Create("a", 0);
    EXPECT_EQ(created.heard.size(), 3u);
    EXPECT_EQ(manager.GetTypeCount(80), 2);
    EXPECT_EQ(manager.GetTypeList(80)->front(), v2);  // newest first
    EXPECT_EQ(v1->GetMapData(), 77u);
    EXPECT_EQ(manager.GetObject(0), nullptr);
    EXPECT_EQ(manager.GetUnregisteredCount(), 1u);
    EXPECT_EQ(manager.GetObjectOfType(10, 0), v1);
    EXPECT_EQ(manager.GetObjectOfType(10, 80), nullptr);  // the base class answers id 0 only
    manager.DestroyGameObject(v1, true);
    EXPECT_EQ(manager.GetTypeCount(80), 1);
    EXPECT_EQ(manager.GetObject(10), nullptr);
    manager.DestroyGameObject(local, true);
    EXPECT_EQ(manager.GetUnregisteredCount(), 0u);
    // No frame has run, so the pointer is still good. The second call must not queue the object
    // again: the destroyed list stays at two, v1 and local.
    manager.DestroyGameObject(local, true);  // ignored
    EXPECT_EQ(manager.GetLiveObjectCount(), 1);
    EXPECT_EQ(manager.GetDestroyedObjects().size(), 2u);
}

// The class-id list keeps the others newest first whichever object leaves
// (head, middle, tail, the only one), and takes objects again afterwards.
TEST_F(GameObjectManagerTest, TypeListLeavesInAnyPosition) {
    manager.AddType("v", 80);
    struct Case {
        // Numbers are the order of creation, from 1, and not guids. For {2, 3} the list goes from
        // 4 3 2 1 to 4 3 1 and then to 4 1.
        std::vector<uint16_t> destroyed;
        std::vector<uint16_t> remaining;  // newest first
    };
    const Case cases[] = {
        {{}, {4, 3, 2, 1}}, {{4}, {3, 2, 1}},   {{1}, {4, 3, 2}},   {{2, 3}, {4, 1}},
        {{4, 1}, {3, 2}},   {{1, 2, 3, 4}, {}}, {{3, 1, 4, 2}, {}},
    };
    uint16_t base = 100;
    for (const Case& c : cases) {
        std::vector<GameObject*> made;
        for (uint16_t i = 1; i <= 4; ++i) {
            made.push_back(manager.Create("v", static_cast<uint16_t>(base + i)));
        }
        for (uint16_t i : c.destroyed) {
            manager.DestroyGameObject(made[i - 1u], true);
        }
        std::vector<GameObject*> expected;
        for (uint16_t i : c.remaining) {
            expected.push_back(made[i - 1u]);
        }
        // The list pointer is kept while objects come and go, and is read again after the last one
        // has left.
        const GameObjectManager::TypeList* list = manager.GetTypeList(80);
        EXPECT_EQ(std::vector<GameObject*>(list->begin(), list->end()), expected);
        EXPECT_EQ(manager.GetTypeCount(80), static_cast<int32_t>(expected.size()));
        EXPECT_EQ(list->size(), expected.size());
        manager.ProcessFrame();
        for (GameObject* object : expected) {
            manager.DestroyGameObject(object, true);
        }
        manager.ProcessFrame();
        EXPECT_TRUE(list->empty());
        // A new range for the next case, 101 to 104 and then 111 to 114, keeps the guids of one
        // case apart from those of the next.
        base = static_cast<uint16_t>(base + 10);
    }
    // The list has been emptied several times by now. A stale head or tail left from the earlier
    // cases would show when this object joins.
    GameObject* again = manager.Create("v", 7);
    EXPECT_EQ(manager.GetTypeList(80)->front(), again);
    EXPECT_EQ(manager.GetTypeCount(80), 1);
}

TEST_F(GameObjectManagerTest, MapIdentifiers) {
    GameObject* a = manager.Create("a", 1);
    GameObject* b = manager.Create("b", 2);
    manager.SetMapObjectId(a, 12);
    EXPECT_EQ(manager.GetMapObject(12), a);
    // The table grows on demand: holding index 12 takes at least 13 entries.
    EXPECT_GE(manager.GetMapObjectTableSize(), 13u);
    // Re-identifying clears the old entry.
    manager.SetMapObjectId(a, 14);
    EXPECT_EQ(manager.GetMapObject(12), nullptr);
    EXPECT_EQ(manager.GetMapObject(14), a);
    // b takes a's entry; destroying a must not clear b's entry.
    manager.SetMapObjectId(b, 14);
    manager.DestroyGameObject(a, true);
    EXPECT_EQ(manager.GetMapObject(14), b);
    // Out of the table: stored only, found by scanning.
    manager.SetMapObjectId(b, 70000);
    // Moving b to an identifier outside the table still clears the entry it had inside.
    EXPECT_EQ(manager.GetMapObject(14), nullptr);
    EXPECT_EQ(manager.GetMapObject(70000), b);
    // Zero and negative identifiers name no object and must not be used as an index.
    EXPECT_EQ(manager.GetMapObject(0), nullptr);
    EXPECT_EQ(manager.GetMapObject(-3), nullptr);
}

TEST_F(GameObjectManagerTest, DestroyingAParentWithChildren) {
    GameObject* parent = manager.Create("a", 1);
    GameObject* child = manager.Create("b", 2);
    GameObject* grandchild = manager.Create("b", 3);
    parent->AddChild(child, 0);
    // The slot numbers differ to show that the whole tree goes whichever slot a child is in.
    child->AddChild(grandchild, 4);
    RecordingObserver watcher;
    manager.AddCodeObserver(&watcher, GameObject_Deleting);
    manager.AddCodeObserver(&watcher, Game_CleanUpStarting);
    manager.DestroyGameObject(parent, true);
    for (uint16_t guid : {1, 2, 3}) {
        EXPECT_EQ(manager.GetObject(guid), nullptr) << guid;
    }
    // All three have left the registry and their clients have heard GameObject_BeingDestroyed, but
    // the deletion notices wait for the frame.
    EXPECT_EQ(watcher.Count(GameObject_Deleting), 0);
    for (GameObject* object : {parent, child, grandchild}) {
        EXPECT_EQ(Client(object)->Count(GameObject_BeingDestroyed), 1);
    }
    manager.ProcessFrame();
    // Game_CleanUpStarting comes once for the whole pass, before the first deletion.
    EXPECT_EQ(watcher.Codes(), (std::vector<uint32_t>{Game_CleanUpStarting, GameObject_Deleting,
                                                      GameObject_Deleting, GameObject_Deleting}));
    std::vector<uint16_t> order;
    for (const Heard& entry : watcher.heard) {
        if (entry.code == GameObject_Deleting) {
            order.push_back(entry.guid);
        }
    }
    // Children are destroyed before their parent, so the grandchild 3 is queued first and the
    // parent 1 last.
    EXPECT_EQ(order, (std::vector<uint16_t>{3, 2, 1}));  // in order of destruction
    EXPECT_EQ(manager.releasedObjects, 3);
}

TEST_F(GameObjectManagerTest, DestroyingWithoutChildrenDetachesThem) {
    GameObject* parent = manager.Create("a", 1);
    GameObject* child = manager.Create("b", 2);
    parent->AddChild(child, 0);
    // With false the children are released instead of destroyed: the child stays registered and
    // has neither parent nor controller.
    manager.DestroyGameObject(parent, false);
    EXPECT_EQ(manager.GetObject(2), child);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetController(), nullptr);
    // This frame deletes the parent. The child must come through it, which it could not if it were
    // still tied to the parent.
    manager.ProcessFrame();
    EXPECT_EQ(manager.GetObject(2), child);
}

TEST_F(GameObjectManagerTest, HeldObjectStaysQueued) {
    GameObject* held = manager.Create("a", 1);
    // A hold does not prevent destruction, just deletion: the object leaves the registry but stays
    // in the queue, and its memory stays valid, until the count is back at 0.
    held->SetHoldCount(1);
    manager.DestroyGameObject(held, true);
    // Two frames show that the object is put off again on each pass and not merely for one.
    manager.ProcessFrame();
    manager.ProcessFrame();
    EXPECT_EQ(manager.GetDestroyedObjects().size(), 1u);
    EXPECT_EQ(Client(held)->Count(GameObject_Deleting), 0);
    held->SetHoldCount(0);
    manager.ProcessFrame();
    EXPECT_TRUE(manager.GetDestroyedObjects().empty());
    EXPECT_EQ(manager.releasedObjects, 1);
}

TEST_F(GameObjectManagerTest, ObjectDestroyedByADeletionHandlerGoesInTheSamePass) {
    GameObject* a = manager.Create("a", 1);
    GameObject* b = manager.Create("b", 2);
    RecordingObserver watcher;
    manager.AddObjectObserver(&watcher, a, GameObject_Deleting);
    // This adds b to the queue while the queue is being worked through. The pass has to pick up
    // the new entry, so one frame releases 1 and then 2.
    watcher.onNotice = [&](GameObjectMessage*) { manager.DestroyGameObject(b, true); };
    manager.DestroyGameObject(a, true);
    manager.ProcessFrame();
    EXPECT_TRUE(manager.GetDestroyedObjects().empty());
    EXPECT_EQ(manager.releasedGuids, (std::vector<uint16_t>{1, 2}));
}

TEST_F(GameObjectManagerTest, ResetThatCannotFinishEndsTheProcess) {
    GameObject* held = manager.Create("a", 9);
    held->SetHoldCount(1);
    // A held object cannot be deleted, so Reset can never empty the world and exits with code 1.
    // The death test runs Reset in a child process, which leaves this process and its manager as
    // they were.
    EXPECT_EXIT(manager.Reset(), ::testing::ExitedWithCode(1), "");
    // The object is still held in this process, so the hold is dropped before the fixture is taken
    // down.
    held->SetHoldCount(0);
}

TEST_F(GameObjectManagerTest, ResetEmptiesTheWorldAndKeepsTables) {
    RecordingObserver watcher;
    manager.AddCodeObserver(&watcher, Game_ObjectsReset);
    GameObject* parent = manager.Create("a", 1);
    parent->AddChild(manager.Create("b", 2), 0);
    // An object without an identifier is in no guid table, yet Reset must find it too: it is the
    // third of the three released.
    manager.Create("a", 0);
    manager.SetMapObjectId(parent, 3);
    manager.Reset();
    EXPECT_EQ(watcher.Count(Game_ObjectsReset), 1);
    EXPECT_EQ(manager.releasedObjects, 3);
    EXPECT_TRUE(manager.GetObjectsByGuid().empty());
    EXPECT_EQ(manager.GetGuidTableSize(), GameObjectManager::kGuidTableSize);
    // Map identifier 3 made the table grow to indexes 0 to 3, and Reset empties the entries
    // without shrinking it.
    EXPECT_EQ(manager.GetMapObjectTableSize(), 4u);
    EXPECT_EQ(manager.GetLiveObjectCount(), 0);
    // Identifier 1 can be used again straight after the reset.
    EXPECT_NE(manager.Create("a", 1), nullptr);
}

TEST_F(GameObjectManagerTest, AnObjectLinkedToAParentThatHoldsItInNoSlot) {
    // Given a parent by its own link alone, the object is in no slot of the
    // parent: the parent's going must neither leave it pointing at freed
    // memory nor let it outlive a reset.
    GameObject* parent = manager.Create("a", 1);
    GameObject* linked = manager.Create("b", 2);
    // SetParent sets the child's link alone, while AddChild, used in the other tests, also puts
    // the child in a slot of the parent.
    ASSERT_TRUE(linked->SetParent(parent, 3));
    manager.DestroyGameObject(linked, true);
    EXPECT_EQ(linked->GetParent(), nullptr);
    EXPECT_EQ(manager.GetObject(1), parent);
    manager.ProcessFrame();

    linked = manager.Create("b", 2);
    ASSERT_TRUE(linked->SetParent(parent, 3));
    manager.Reset();
    EXPECT_TRUE(manager.GetObjectsByGuid().empty());
    EXPECT_EQ(manager.GetLiveObjectCount(), 0);
    // The first 2 is the object deleted by the frame above. Reset then releases the parent, 1, and
    // the second linked object, 2.
    EXPECT_EQ(manager.releasedGuids, (std::vector<uint16_t>{2, 1, 2}));
}

TEST_F(GameObjectManagerTest, InitializeAndShutdown) {
    // The fixture has already initialized the manager, so a second Initialize is refused, as is a
    // second Shutdown. The test ends with the manager initialized, as it began.
    EXPECT_FALSE(manager.Initialize());
    EXPECT_TRUE(manager.Shutdown());
    EXPECT_FALSE(manager.Shutdown());
    EXPECT_TRUE(manager.Initialize());
    EXPECT_EQ(gGameObjectManager, &manager);
}

TEST_F(GameObjectManagerTest, UpdateListRunsOncePerRequest) {
    struct Counting : GameObject {
        using GameObject::GameObject;
        void Update() override {
            ++updates;
            if (again) {
                // Queuing from inside Update asks for the next frame. If the request were served
                // in the same pass, the frame would not end while again is set.
                GetManager()->QueueForUpdate(this);
            }
        }
        int updates = 0;
        bool again = false;
    };
    manager.SetCreateFunction(4,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  return new (memory) Counting(nullptr, name, guid);
                              });
    manager.AddType("counting", 4);
    auto* object = static_cast<Counting*>(manager.Create("counting", 1));
    manager.QueueForUpdate(object);
    // A second request before the frame has no effect: the object is in the list once and is
    // updated once.
    manager.QueueForUpdate(object);
    manager.ProcessFrame();
    EXPECT_EQ(object->updates, 1);
    manager.ProcessFrame();
    EXPECT_EQ(object->updates, 1);
    object->again = true;
    manager.QueueForUpdate(object);
    manager.ProcessFrame();
    manager.ProcessFrame();
    // One update came from the first part and one from each of the two frames since. The object
    // has queued itself again, so it is in the list when it is destroyed next.
    EXPECT_EQ(object->updates, 3);
    // Destroyed while queued: taken out of the list before deletion.
    manager.DestroyGameObject(object, true);
    manager.ProcessFrame();
    // The second frame would reach a stale entry if the deletion had left one behind.
    manager.ProcessFrame();
}

// A deleted object's entry in the update list is emptied in place: the others
// keep their turn and order, and a deletion notice that queues the object
// again cannot bring it back.
TEST_F(GameObjectManagerTest, DeletedObjectsLeaveTheUpdateListInPlace) {
    // A local class cannot use the automatic variables of its function, so the record is static.
    // It then outlives the test and has to be cleared for a repeated run.
    static std::vector<uint16_t> updated;
    updated.clear();
    struct Counting : GameObject {
        using GameObject::GameObject;
        void Update() override { updated.push_back(GetGuid()); }
    };
    manager.SetCreateFunction(4,
                              [](void* memory, StringRef name, uint16_t guid, const TypeRecord&) {
                                  return new (memory) Counting(nullptr, name, guid);
                              });
    manager.AddType("counting", 4);
    GameObject* a = manager.Create("counting", 1);
    GameObject* b = manager.Create("counting", 2);
    GameObject* c = manager.Create("counting", 3);
    for (GameObject* object : {a, b, c}) {
        manager.QueueForUpdate(object);
    }
    Client(b)->onNotice = [&](GameObjectMessage* message) {
        // The client hears other notices too, such as GameObject_BeingDestroyed. Queuing is tried
        // at the deletion itself, the last moment at which the object still exists.
        if (message->mCode == GameObject_Deleting) {
            manager.QueueForUpdate(message->mSubject);
            manager.QueueForEventProcessing(message->mSubject);
        }
    };
    manager.DestroyGameObject(b, true);
    manager.ProcessFrame();
    // The frame deletes b before it runs the updates, so 2 is missing while 1 and 3 keep their
    // order.
    EXPECT_EQ(updated, (std::vector<uint16_t>{1, 3}));
    manager.ProcessFrame();
    // Nothing is added by the second frame: a and c asked for one update, and the requests made
    // for b during its deletion have not survived it.
    EXPECT_EQ(updated, (std::vector<uint16_t>{1, 3}));
}

TEST_F(GameObjectManagerTest, BusyObjectEventsWaitForALaterFrame) {
    GameObject* a = manager.Create("a", 1);
    a->AssignFlag(GameObject::kFlagBusy, true);
    // The event is stored on the object, and the flag checked below marks the object as already
    // waiting in the manager's event list.
    a->PostEvent(0, 0, 0);
    EXPECT_TRUE(a->HasEvent(0));
    EXPECT_TRUE(a->TestFlag(GameObject::kFlagInEventList));
    manager.ProcessFrame();  // still busy: queued again
    EXPECT_TRUE(a->HasEvent(0));
    // Clearing the flag does not run the event by itself; it waits for the manager to reach the
    // object in a frame.
    a->AssignFlag(GameObject::kFlagBusy, false);
    manager.ProcessFrame();
    manager.ProcessFrame();
    EXPECT_FALSE(a->HasEvent(0));
    EXPECT_TRUE(a->IsDestroyed());  // event 0 sets health to 0
}

TEST_F(GameObjectManagerTest, MapLoadedGoesToCodeObservers) {
    RecordingObserver watcher;
    manager.AddCodeObserver(&watcher, Game_MapLoaded);
    manager.OnMapLoaded();
    EXPECT_EQ(watcher.Count(Game_MapLoaded), 1);
}

TEST_F(GameObjectManagerTest, DeletionLogNamesTheObjectOnlyAtDebugLevel) {
    GameObject* a = manager.Create("a", 1);
    manager.DestroyGameObject(a, true);
    manager.ProcessFrame();
    for (const RecordingLog::Line& line : logs.log->lines) {
        // Addresses are recognised by their "0x" prefix, and any line that holds one must be at
        // debug level.
        if (line.text.find("0x") != std::string::npos) {
            EXPECT_EQ(line.level, LogLevel::Debug) << line.text;
        }
    }
    // This makes sure the loop above had such a line to check, and that one deletion writes it
    // once.
    EXPECT_EQ(logs.log->CountContaining("Generic object of type a at address"), 1);
}

}  // namespace objtest
