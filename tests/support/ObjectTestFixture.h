#pragma once
// Shared test fixture of the game-object model: a manager over a game_objects
// database written into a temp folder, with pooled storage and a recording
// client object per object, a recording observer, a recording log and a
// hand-driven game clock, and a scripted engine facade.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/text/CommandParser.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "knobjects/shared/registry/GameObjectPool.h"
#include "knobjects/shared/registry/MyThunk.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"
#include "support/EmptyObjectManager.h"
#include "support/TempFolder.h"

namespace objtest {

// One notice as an observer saw it.
struct Heard {
    GameObjectObserver* by;
    uint32_t code;
    GameObject* subject;
    uint16_t guid;  // the subject's identifier, 0 without a subject
};

// Records every notice (into its own list and, when given, a shared journal);
// an optional hook runs after recording.
class RecordingObserver : public GameObjectObserver {
public:
    explicit RecordingObserver(std::vector<Heard>* journal = nullptr) : mJournal(journal) {}
    void NotifyObjectChanged(GameObjectMessage* message) override;

    std::vector<Heard> heard;
    std::function<void(GameObjectMessage*)> onNotice;
    int Count(uint32_t code) const;
    std::vector<uint32_t> Codes() const;

private:
    std::vector<Heard>* mJournal;
};

// Keeps every log line.
class RecordingLog : public LogDevice {
public:
    struct Line {
        int32_t level;
        std::string category;
        std::string source;
        std::string text;
    };
    void Write(const LogMessage& message) override;
    bool Has(const std::string& text) const;
    int CountContaining(const std::string& part) const;
    std::vector<Line> lines;
};

// Installs a RecordingLog as the default device for the test's lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    RecordingLog* log = nullptr;
};

// The global game clock driven by hand: Advance moves it on and updates it.
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    void Advance(uint32_t milliseconds);
    uint32_t Now() const;

private:
    std::shared_ptr<uint64_t> mTicks;
};

// A ray trace handed to the scripted engine.
struct TracedRay {
    Vector3d start;
    Vector3d end;
    E3D_RayTraceCallback* callback;  // the result's receiver, or the filter
    void* userData;
    uint32_t ignoreId;
    int32_t kind;  // 0 for an immediate trace
    uint32_t collisionMask;
};

// The engine facade as a test drives it.  Queued traces wait until the test
// answers them (DeliverHit, DeliverMiss); immediate traces take the next
// scripted answer, a list of candidates nearest first, of which the first
// one the filter accepts is the hit (no answer left: a miss).  The time scale
// and the location ids are set by the test.
class ScriptedEngine : public MyThunk {
public:
    bool QueueRayTrace(const Vector3d& start, const Vector3d& end, E3D_RayTraceCallback* callback,
                       void* userData, uint32_t ignoreId, int32_t kind,
                       uint32_t collisionMask) override;
    bool RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                  uint32_t collisionMask, E3D_RayTraceCallback* filter,
                  RayTraceHit& result) override;
    bool CancelRayTraces(E3D_RayTraceCallback* callback) override;
    uint32_t GetLocationId(const Vector3d& position) override;
    float GetTimeScale() override { return timeScale; }

    // Answers the pending trace at `index` (oldest first): it leaves the
    // pending list, then its callback hears the result.  False when there is
    // no such trace.
    bool DeliverHit(const RayTraceHit& record, size_t index = 0);
    bool DeliverMiss(size_t index = 0);
    // The next immediate trace answers with these candidates (nearest first).
    void ScriptRayTrace(std::vector<RayTraceHit> candidates);
    void ScriptRayTrace(const RayTraceHit& hit) { ScriptRayTrace(std::vector<RayTraceHit>{hit}); }
    // A hit record: object 0 is world geometry.
    static RayTraceHit MakeHit(const Vector3d& point, const Vector3d& normal,
                               uint32_t objectId = 0);

    std::vector<TracedRay> pending;    // queued and not yet answered
    std::vector<TracedRay> queued;     // every accepted request, in order
    std::vector<TracedRay> immediate;  // every immediate trace, in order
    std::deque<std::vector<RayTraceHit>> answers;
    bool refuseQueue = false;  // QueueRayTrace answers false while set
    int cancelCalls = 0;
    float timeScale = 1.0f;
    std::map<std::pair<int32_t, int32_t>, uint32_t> locationIds;  // by whole x, y
    uint32_t defaultLocationId = kNoLocation;

private:
    bool Deliver(size_t index, bool hit, const RayTraceHit& record);
};

// A type whose class id the test sets directly (legacy types: plain objects
// unless a create function is given for the id).
struct TypeRecord {
    uint32_t typeId = 0;
    float maxHealth = 0.0f;
};

// Builds an object of a class id in the given storage (test subclasses).
using CreateFunction =
    std::function<GameObject*(void* memory, StringRef typeName, uint16_t guid, const TypeRecord&)>;

// The console and the database folder of a test manager: made before the
// manager and removed after it.
class TestObjectDatabase {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    TestObjectDatabase();
    ~TestObjectDatabase();
    // Writes the entry's file (keys in order).
    void WriteEntry(const std::string& name, const Keys& keys, const std::string& parent);
    const std::string& Root() const { return mFolder.Path(); }

private:
    CommandParser mParser;
    TempFolder mFolder;
    bool mSavedLoose;
};

// The manager as the client layer completes it: records over the temp
// database, pooled chunks, a recording client object in each chunk's second
// half as the first observer, and scripted answers for the rest.
class TestObjectManager : private TestObjectDatabase, public testsupport::NullObjectManager {
public:
    // The pool keeps the client's size class (5), but its static pools hold
    // `poolChunks` chunks each: the class's 1,543 chunks (about 10 MB, built
    // for every test) when 0, a small pool by default.  More objects than
    // that open further pools as the real one does.
    static constexpr int32_t kPoolSizeClass = 5;
    static constexpr int32_t kTestPoolChunks = 64;
    explicit TestObjectManager(std::vector<Heard>* journal = nullptr,
                               int32_t poolChunks = kTestPoolChunks);
    ~TestObjectManager() override;

    // Adds a legacy type: a generic record with the maximum health, and the
    // class id taken as given.  Ids without a create function (23, 28, 47,
    // 63, 73, 87 and above) make creation fail.
    void AddType(const std::string& name, uint32_t typeId, float maxHealth = 100.0f);
    // Adds a database entry; the type list is built again, so type numbers
    // follow the names added so far.
    void AddRecord(const std::string& name, const Keys& keys, const std::string& parent = {});
    void AddRecords(const std::vector<std::pair<std::string, Keys>>& records);
    void SetCreateFunction(uint32_t typeId, CreateFunction function);
    // Makes the next creations fail to get a client object.
    void SetFailClientObjects(bool on) { mFailClientObjects = on; }

    GameObject* Create(const std::string& typeName, uint16_t guid, uint32_t mapData = 0);
    GameObject* CreateGameObject(StringRef typeName, uint16_t guid, uint32_t mapData) override;
    void ReleaseObject(GameObject* object) override;
    // Identifiers the objects make for themselves (ammunition boxes, module
    // terminals) come from a range of their own, above the ones tests pick.
    static constexpr uint16_t kFirstLocalGuid = 60000;
    LocalGuidFactoryInterface* GetLocalGuidFactory() override { return &mGuids; }
    TimedEventManager* GetTimedEventManager() override { return nullptr; }
    uint32_t ResolveTypeId(StringRef typeName) override;
    GameObject* CallCreateFunction(uint32_t typeId, StringRef typeName, uint16_t guid) override;
    void ReleaseClientObject(void* clientObject) override;
    void Reset() override;

    GameObject* CreateGameObjectAt(StringRef typeName, const Vector3d& position, int32_t a,
                                   int32_t b, int32_t c) override;
    void SetPropertyOverride(StringRef typeName, const char* key, const char* value) override;
    void ApplyPropertyOverrides() override;
    Armor* CreateArmorRecord(StringRef typeName) override;
    void DestroyArmorRecord(Armor* record) override;
    // Inventory grids as the client's manager makes them, for a test that
    // sets `makeInventoryGrids` (the others keep avatars without cells).
    InventoryGrid* CreateInventoryGrid() override {
        return makeInventoryGrids ? new InventoryGrid() : nullptr;
    }
    void DestroyInventoryGrid(InventoryGrid* grid) override { delete grid; }
    bool makeInventoryGrids = false;
    int32_t GetCurrentZoneNumber() override { return zoneNumber; }
    int32_t zoneNumber = 0;
    // The engine facade this manager hands to its objects.
    ScriptedEngine engine;

    // The recording client object of an object (its first observer).
    RecordingObserver* ClientOf(GameObject* object) const;
    GameObjectPool& Pool() { return mPool; }
    int releasedObjects = 0;
    std::vector<uint16_t> releasedGuids;

private:
    void RefreshDatabase();

    std::map<std::string, TypeRecord> mTypes;
    std::vector<StringRef> mOverriddenTypes;
    std::map<uint32_t, CreateFunction> mCreateFunctions;
    GameObjectPool mPool;
    LocalGuidFactory mGuids;
    std::vector<Heard>* mJournal;
    bool mFailClientObjects = false;
};

// A manager whose factories make the shared mount point and zone classes (the
// plain one makes none, so its vehicles have no seats).
class MountingObjectManager : public TestObjectManager {
public:
    using TestObjectManager::TestObjectManager;
    std::unique_ptr<VehicleAvatarMountPoint> CreateVehicleAvatarMountPoint(
        VehicleAvatarMountPointProperties* record) override;
    std::unique_ptr<VehicleWeaponMountPoint> CreateVehicleWeaponMountPoint(
        VehicleWeaponMountPointProperties* record) override;
    std::unique_ptr<VehicleMountZone> CreateVehicleMountZone(
        VehicleMountZoneProperties* record) override;
    std::unique_ptr<VehicleCargoMountPoint> CreateVehicleCargoMountPoint(
        VehicleCargoMountPointProperties* record) override;
    std::unique_ptr<VehicleCargoMountZone> CreateVehicleCargoMountZone(
        VehicleCargoMountZoneProperties* record) override;
    std::unique_ptr<VehicleEquipmentMountPoint> CreateVehicleEquipmentMountPoint(
        VehicleEquipmentMountPointProperties* record) override;
    std::unique_ptr<VehicleEquipmentMountZone> CreateVehicleEquipmentMountZone(
        VehicleEquipmentMountZoneProperties* record) override;
    std::unique_ptr<BuildingAvatarMountZone> CreateBuildingAvatarMountZone(
        BuildingAvatarMountZoneProperties* record) override;
};

}  // namespace objtest

#include <gtest/gtest.h>

namespace objtest {

// Base of the object-model tests: captured log, hand-driven clock, an
// initialised manager with types "a" and "b" (plain objects, maximum health
// 100) and a journal that every client object writes into.
class ObjectModelTest : public ::testing::Test {
public:
    ObjectModelTest() {
        manager.Initialize();
        manager.AddType("a", 0);
        manager.AddType("b", 0);
    }
    RecordingObserver* Client(GameObject* object) { return manager.ClientOf(object); }
    // Creates an object of a record that must exist and be of kind T.
    template <class T>
    T* Make(const char* type, uint16_t guid) {
        GameObject* object = manager.Create(type, guid);
        EXPECT_NE(object, nullptr) << type;
        EXPECT_TRUE(object == nullptr || object->IsKindOf(T::kTypeId)) << type;
        return static_cast<T*>(object);
    }

    LogCapture logs;
    ManualClock clock;
    std::vector<Heard> journal;
    TestObjectManager manager{&journal};
};

}  // namespace objtest
