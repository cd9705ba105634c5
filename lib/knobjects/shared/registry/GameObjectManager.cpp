#include "knobjects/shared/registry/GameObjectManager.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/buildings/BuildingManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

GameObjectManager* gGameObjectManager = nullptr;

namespace {
namespace FILE_LOCAL {

// Destroying and deleting an object touch fields all over it (the
// destructor ends every member), in no order a hardware prefetcher can
// follow; a large teardown would otherwise wait on memory for each of them
// in turn.
constexpr size_t kCleanUpLookAhead = 4;

void PrefetchObject(const GameObject* object) {
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (size_t offset = 0; offset < sizeof(GameObject); offset += 64) {
        __builtin_prefetch(bytes + offset, 1);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

GameObjectManager::GameObjectManager() {
    mEventWork.flag = GameObject::kFlagInEventList;
    mEventWork.slot = &GameObject::mEventListIndex;
    mUpdateWork.flag = GameObject::kFlagInUpdateList;
    mUpdateWork.slot = &GameObject::mUpdateListIndex;
    gGameObjectManager = this;
}

GameObjectManager::~GameObjectManager() {
    // The building registry drops its code-wide subscriptions while the
    // observer tables still exist.
    mBuildingManager.reset();
    if (gGameObjectManager == this) {
        gGameObjectManager = nullptr;
    }
    PropertiesManager::DestroyGameObjectsDatabase();
}

bool GameObjectManager::Initialize() {
    if (mInitialized) {
        return false;
    }
    mInitialized = true;
    if (!PropertiesManager::Initialize()) {
        return false;
    }
    mObjectsByGuid.Allocate();
    mObjectsByGuid.Clear();
    if (const ExperienceEventLink* link = Services::Get<ExperienceEventLink>();
        link != nullptr && link->load != nullptr) {
        link->load();
    }
    mBuildingManager = CreateBuildingManager();
    return mBuildingManager != nullptr && mBuildingManager->Initialize();
}

void GameObjectManager::SetExperienceEventLoader(ExperienceEventLoader loader) {
    Services::Require<ExperienceEventLink>().load = loader;
}

std::unique_ptr<BuildingManager> GameObjectManager::CreateBuildingManager() {
    return std::unique_ptr<BuildingManager>(new (std::nothrow) BuildingManager(this));
}

bool GameObjectManager::Shutdown() {
    if (!mInitialized) {
        return false;
    }
    mInitialized = false;
    Reset();
    mObjectsByGuid.Clear();
    std::fill(mMapObjectTable.begin(), mMapObjectTable.end(), nullptr);
    return true;
}

GameObject* GameObjectManager::CreateGameObject(StringRef typeName, uint16_t guid,
                                                uint32_t mapData) {
    const char* name = typeName.IsNull() ? "" : typeName.c_str();
    if (guid != 0 && mObjectsByGuid.Find(guid) != nullptr) {
        DuplicateGuidMessage duplicate(guid);
        NotifyCodeObservers(&duplicate);
        GameObject* existing = mObjectsByGuid.Find(guid);
        if (existing != nullptr) {
            klog::Error("GameObjectManager", "CreateGameObject",
                        "Object %d of class '%s' already exists, existing object is of class '%s'",
                        static_cast<int>(guid), name, existing->GetClassName().c_str());
            return nullptr;
        }
    }
    uint32_t typeId = ResolveTypeId(typeName);
    GameObject* object = CallCreateFunction(typeId, typeName, guid);
    if (object == nullptr) {
        klog::Error("GameObjectManager", "CreateGameObject",
                    "Object %d of class '%s' could not be created", static_cast<int>(guid), name);
        return nullptr;
    }
    object->mManager = this;
    object->mTypeId = typeId;
    if (!object->PostCreate()) {
        klog::Error("GameObjectManager", "CreateGameObject",
                    "Object %d of class '%s' failed to initialize", static_cast<int>(guid), name);
        ReleaseObject(object);
        return nullptr;
    }
    object->mMapData = mapData;
    if (guid != 0) {
        mObjectsByGuid.Set(guid, object);
        if (typeId < kTypeIdCount) {
            mTypeLists[typeId].PushFront(object);
            object->mInTypeList = true;
            ++mTypeCounts[typeId];
        }
    } else {
        mUnregisteredObjects.insert(object);
    }
    GameObjectMessage created(Game_ObjectCreated, object);
    NotifyCodeObservers(&created);
    ++mLiveObjectCount;
    return object;
}

void GameObjectManager::DestroyGameObject(GameObject* object, bool withChildren) {
    if (object == nullptr) {
        return;
    }
    // The fields read below lie all over the object: ask for them at once
    // rather than one miss after another.
    FILE_LOCAL::PrefetchObject(object);
    if (object->IsBeingDestroyed()) {
        return;
    }
    --mLiveObjectCount;
    object->SetBeingDestroyed(true);
    if (object->mParent != nullptr) {
        object->mParent->RemoveChild(object);
    }
    if (object->mParent != nullptr) {
        // The parent did not hold it in a slot (it was given a parent
        // without being added): it must not keep pointing at an object
        // that may be freed first.
        (void)object->SetParent(nullptr, 0);
    }
    if (withChildren) {
        // The whole child table, not the class's visible slots: a soldier
        // counts only his holsters, and backpack items left out here would
        // stay registered under their guids after he is gone.
        for (uint32_t i = 0; i < object->GameObject::GetSlotCount(); ++i) {
            GameObject* child = object->GetChildAt(i);
            if (child != nullptr) {
                DestroyGameObject(child, true);
            }
        }
    }
    object->RemoveAllChildren();
    UnregisterGuid(object);
    if (!object->mInDestroyedList) {
        object->mInDestroyedList = true;
        mDestroyedObjects.push_back(object);
    }
}

void GameObjectManager::UnregisterGuid(GameObject* object) {
    uint16_t guid = object->mGuid;
    if (guid != 0) {
        mObjectsByGuid.Remove(guid, object);
        uint32_t mapId = object->mMapId;
        if (mapId >= 1 && mapId < mMapObjectTable.size() && mMapObjectTable[mapId] == object) {
            mMapObjectTable[mapId] = nullptr;
        }
        if (object->mInTypeList) {
            --mTypeCounts[object->mTypeId];
            mTypeLists[object->mTypeId].Erase(object);
            object->mInTypeList = false;
        }
    } else {
        mUnregisteredObjects.erase(object);
    }
}

void GameObjectManager::OnMapLoaded() {
    BroadcastCode(Game_MapLoaded);
}

void GameObjectManager::ProcessFrame() {
    CleanUpDestroyedObjects();
    ProcessDeferredEvents();
    ProcessUpdateList();
}

void GameObjectManager::Queue(WorkLists& work, GameObject* object) {
    if (object->TestFlag(work.flag)) {
        return;
    }
    std::vector<GameObject*>& list = work.lists[work.current];
    object->*work.slot = static_cast<uint32_t>(list.size());
    list.push_back(object);
    object->AssignFlag(work.flag, true);
}

void GameObjectManager::Leave(WorkLists& work, GameObject* object) {
    if (!object->TestFlag(work.flag)) {
        return;
    }
    std::vector<GameObject*>& list = work.lists[work.current];
    const uint32_t index = object->*work.slot;
    if (index < list.size() && list[index] == object) {
        list[index] = nullptr;
    }
    object->AssignFlag(work.flag, false);
}

void GameObjectManager::Serve(WorkLists& work, void (GameObject::*task)()) {
    const uint32_t served = work.current;
    work.current ^= 1u;
    work.lists[work.current].clear();
    for (GameObject* object : work.lists[served]) {
        if (object != nullptr) {
            object->AssignFlag(work.flag, false);
        }
    }
    // Entries of deleted objects are empty.
    for (size_t i = 0; i < work.lists[served].size(); ++i) {
        if (GameObject* object = work.lists[served][i]) {
            (object->*task)();
        }
    }
}

void GameObjectManager::CleanUpDestroyedObjects() {
    if (mCleaningUp) {
        // A handler inside the walk asked for another frame: the running walk
        // already takes every object appended meanwhile.
        return;
    }
    mCleaningUp = true;
    BroadcastCode(Game_CleanUpStarting);
    // Deleted entries leave the list by compaction: held objects move down to
    // `kept` in their order, so the walk costs constant time per object.
    // Objects destroyed during the walk are appended and handled in it.
    size_t kept = 0;
    for (size_t i = 0; i < mDestroyedObjects.size(); ++i) {
        GameObject* object = mDestroyedObjects[i];
        if (i + FILE_LOCAL::kCleanUpLookAhead < mDestroyedObjects.size()) {
            FILE_LOCAL::PrefetchObject(mDestroyedObjects[i + FILE_LOCAL::kCleanUpLookAhead]);
        }
        if (object->mHoldCount != 0) {
            mDestroyedObjects[kept++] = object;
            continue;
        }
        Leave(mEventWork, object);
        Leave(mUpdateWork, object);
        if (object->mParent != nullptr) {
            object->mParent->RemoveChild(object);
        }
        object->RemoveAllChildren();
        if (object->mFirstObserver != nullptr) {
            object->SendMessage(GameObject_Deleting);
        } else {
            GameObjectMessage deleting(GameObject_Deleting, object);
            NotifyObjectObservers(&deleting);
            NotifyCodeObservers(&deleting);
        }
        if (object->mController != nullptr) {
            object->SetController(nullptr);
        }
        object->ReleaseControlledObjects();
        // Handlers may have queued the object again; it is deleted now, so
        // it leaves the lists for good.
        Leave(mEventWork, object);
        Leave(mUpdateWork, object);
        ReleaseClientObject(object->mClientObject);
        ReleaseClientAttachment(object->mClientAttachment);
        object->mFirstObserver = nullptr;
        object->ClearObservers();
        object->UnsubscribeAll();
        if (mLogDeletions) {
            klog::Debug("GameObjectManager", "CleanUpDestroyedObjects",
                        "Generic object of type %s at address %p deleted",
                        object->GetClassName().c_str(), static_cast<void*>(object));
        }
        object->mInDestroyedList = false;
        ReleaseObject(object);
    }
    mDestroyedObjects.resize(kept);
    mCleaningUp = false;
}

void GameObjectManager::ProcessDeferredEvents() {
    Serve(mEventWork, &GameObject::ProcessEvents);
}

void GameObjectManager::ProcessUpdateList() {
    Serve(mUpdateWork, &GameObject::Update);
}

void GameObjectManager::Reset() {
    BroadcastCode(Game_ObjectsReset);
    // Children that a parent does not destroy with itself (slots it hides)
    // are only detached; they become roots of the next round. So does an
    // object whose parent is going without having held it in a slot:
    // otherwise it would outlive the reset with its resources still held.
    for (;;) {
        std::vector<GameObject*> roots;
        for (const auto& [guid, object] : mObjectsByGuid) {
            if (object->mParent == nullptr || object->mParent->IsBeingDestroyed()) {
                roots.push_back(object);
            }
        }
        if (roots.empty()) {
            break;
        }
        for (GameObject* object : roots) {
            DestroyGameObject(object, true);
        }
    }
    while (!mUnregisteredObjects.empty()) {
        GameObject* object = *mUnregisteredObjects.begin();
        DestroyGameObject(object, true);
        mUnregisteredObjects.erase(object);
    }
    while (!mDestroyedObjects.empty()) {
        size_t before = mDestroyedObjects.size();
        ProcessFrame();
        if (!mDestroyedObjects.empty() && mDestroyedObjects.size() == before) {
            GameObject* first = mDestroyedObjects.front();
            klog::Fatal("GameObjectManager", "Reset", "Could not clean up object %d of type %s",
                        static_cast<int>(first->mGuid), first->GetClassName().c_str());
            AbortCleanUp();
        }
    }
    mObjectsByGuid.Clear();
    std::fill(mMapObjectTable.begin(), mMapObjectTable.end(), nullptr);
    if (mBuildingManager != nullptr) {
        mBuildingManager->Reset();
    }
}

void GameObjectManager::AbortCleanUp() {
    std::exit(EXIT_FAILURE);
}

GameObject* GameObjectManager::GetObject(uint16_t guid) const {
    return mObjectsByGuid.Find(guid);
}

GameObject* GameObjectManager::GetObjectOfType(uint16_t guid, uint32_t typeId) const {
    GameObject* object = GetObject(guid);
    return object != nullptr && object->IsKindOf(typeId) ? object : nullptr;
}

void GameObjectManager::SetMapObjectId(GameObject* object, int32_t mapId) {
    if (object == nullptr) {
        return;
    }
    uint32_t oldId = object->mMapId;
    if (oldId >= 1 && oldId < mMapObjectTable.size() && mMapObjectTable[oldId] == object &&
        static_cast<int64_t>(oldId) != mapId) {
        mMapObjectTable[oldId] = nullptr;
    }
    if (mapId <= 0 || mapId >= 65536) {
        object->mMapId = static_cast<uint32_t>(mapId);
        return;
    }
    size_t index = static_cast<size_t>(mapId);
    if (mMapObjectTable.capacity() <= index) {
        mMapObjectTable.reserve(index + 1000);
    }
    if (mMapObjectTable.size() <= index) {
        mMapObjectTable.resize(index + 1, nullptr);
    }
    mMapObjectTable[index] = object;
    object->mMapId = static_cast<uint32_t>(mapId);
}

GameObject* GameObjectManager::GetMapObject(int32_t mapId) const {
    if (mapId == 0) {
        return nullptr;
    }
    if (mapId > 0 && static_cast<size_t>(mapId) < mMapObjectTable.size()) {
        return mMapObjectTable[static_cast<size_t>(mapId)];
    }
    for (const auto& [guid, object] : mObjectsByGuid) {
        if (object->mMapId == static_cast<uint32_t>(mapId)) {
            return object;
        }
    }
    return nullptr;
}

int32_t GameObjectManager::GetTypeCount(uint32_t typeId) const {
    return typeId < kTypeIdCount ? mTypeCounts[typeId] : 0;
}

const GameObjectManager::TypeList* GameObjectManager::GetTypeList(uint32_t typeId) const {
    return typeId < kTypeIdCount ? &mTypeLists[typeId] : nullptr;
}

void GameObjectManager::QueueForEventProcessing(GameObject* object) {
    Queue(mEventWork, object);
}

void GameObjectManager::QueueForUpdate(GameObject* object) {
    Queue(mUpdateWork, object);
}
