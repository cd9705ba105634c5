#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "core/StringRef.h"
#include "knobjects/shared/GameObjectObserver.h"
#include "knobjects/shared/ObserverTable.h"

class GameObject;
class GameObjectMessage;
class LocalGuidFactoryInterface;
class TimedEventManager;

// The one registry and factory of the shared game objects: objects by 16-bit
// identifier, by map id and by class id; code-wide observers and the dispatch
// of notices; deferred deletion at the start of the next frame; the per-frame
// event and update lists.  Abstract: the client layer supplies storage,
// creation functions and its own companions.
class GameObjectManager {
public:
    static constexpr uint32_t kTypeIdCount = 87;
    static constexpr size_t kGuidTableSize = 65536;
    using TypeList = std::list<GameObject*>;

    GameObjectManager();
    GameObjectManager(const GameObjectManager&) = delete;
    GameObjectManager& operator=(const GameObjectManager&) = delete;
    virtual ~GameObjectManager();

    virtual bool Initialize();
    bool Shutdown();
    bool IsInitialized() const { return mInitialized; }
    virtual void Reset();

    // Creates an object of the type under the identifier (0: unregistered).
    // Null after a logged error.
    virtual GameObject* CreateGameObject(StringRef typeName, uint16_t guid, uint32_t mapData);
    virtual void DestroyGameObject(GameObject* object, bool withChildren);
    // Runs the object's destructor and frees its storage.
    virtual void ReleaseObject(GameObject* object) = 0;
    virtual LocalGuidFactoryInterface* GetLocalGuidFactory() = 0;
    virtual TimedEventManager* GetTimedEventManager() = 0;
    virtual void OnMapLoaded();
    virtual void ProcessFrame();
    virtual void ReleaseClientObject(void* clientObject) { (void)clientObject; }
    virtual void ReleaseClientAttachment(void* attachment) { (void)attachment; }

    // The class id of a type name (0 when unknown), and the construction of
    // an object of that class in mNextObjectMemory (null when the class has
    // no create function or construction failed).
    virtual uint32_t ResolveTypeId(StringRef typeName) = 0;
    virtual GameObject* CallCreateFunction(uint32_t typeId, StringRef typeName, uint16_t guid) = 0;
    // The client object hears that its object moved or turned.
    virtual void OnObjectMoved(GameObject* object) { (void)object; }
    virtual void OnObjectTurned(GameObject* object) { (void)object; }

    // --- registry -----------------------------------------------------------
    GameObject* GetObject(uint16_t guid) const;
    GameObject* GetObjectOfType(uint16_t guid, uint32_t typeId) const;
    void SetMapObjectId(GameObject* object, int32_t mapId);
    GameObject* GetMapObject(int32_t mapId) const;
    int32_t GetTypeCount(uint32_t typeId) const;
    const TypeList* GetTypeList(uint32_t typeId) const;
    const std::map<uint16_t, GameObject*>& GetObjectsByGuid() const { return mObjectsByGuid; }
    size_t GetUnregisteredCount() const { return mUnregisteredObjects.size(); }
    int32_t GetLiveObjectCount() const { return mLiveObjectCount; }
    const std::vector<GameObject*>& GetDestroyedObjects() const { return mDestroyedObjects; }
    size_t GetGuidTableSize() const { return mGuidTable.size(); }
    size_t GetMapObjectTableSize() const { return mMapObjectTable.size(); }
    void* GetNextObjectMemory() const { return mNextObjectMemory; }
    void SetNextObjectMemory(void* memory) { mNextObjectMemory = memory; }
    void SetLogDeletions(bool on) { mLogDeletions = on; }

    void QueueForEventProcessing(GameObject* object);
    void QueueForUpdate(GameObject* object);

    // --- observers ----------------------------------------------------------
    void AddObjectObserver(GameObjectObserver* observer, GameObject* object, uint32_t code);
    void RemoveObjectObserver(GameObjectObserver* observer, GameObject* object, uint32_t code);
    bool AddCodeObserver(GameObjectObserver* observer, uint32_t code);
    void RemoveCodeObserver(GameObjectObserver* observer, uint32_t code);
    void RemoveCodeObserverAll(GameObjectObserver* observer, uint32_t code);
    void NotifyObjectObservers(GameObjectMessage* message);
    void NotifyCodeObservers(GameObjectMessage* message);
    void BroadcastCode(uint32_t code);
    void AdjustDispatchCursors(GameObject* subject, uint32_t code, uint32_t removedIndex);

protected:
    void CleanUpDestroyedObjects();
    void ProcessDeferredEvents();
    void ProcessUpdateList();
    // Ends the process after a clean-up that cannot finish (objects held).
    [[noreturn]] virtual void AbortCleanUp();

private:
    void UnregisterGuid(GameObject* object);
    void Dispatch(ObserverTable::List& list, GameObject* subject, GameObjectMessage* message);
    static void RemoveFromList(std::vector<GameObject*>& list, GameObject* object);

    std::map<uint16_t, GameObject*> mObjectsByGuid;
    std::set<GameObject*> mUnregisteredObjects;
    std::vector<GameObject*> mGuidTable;
    std::vector<GameObject*> mMapObjectTable;
    std::array<TypeList, kTypeIdCount> mTypeLists;
    std::array<int32_t, kTypeIdCount> mTypeCounts{};
    void* mNextObjectMemory = nullptr;
    bool mInitialized = false;
    bool mLogDeletions = true;
    ObserverTable mCodeObservers;
    std::vector<DispatchCursor*> mDispatchCursors;
    std::vector<GameObject*> mDestroyedObjects;
    std::array<std::vector<GameObject*>, 2> mEventLists;
    uint32_t mCurrentEventList = 0;
    std::array<std::vector<GameObject*>, 2> mUpdateLists;
    uint32_t mCurrentUpdateList = 0;
    int32_t mLiveObjectCount = 0;
};

// The one manager, from the end of its construction to the start of its
// destruction.
extern GameObjectManager* gGameObjectManager;
