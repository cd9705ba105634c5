#include "support/ObjectTestFixture.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <new>

#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/ObjectClassNames.h"
#include "knobjects/shared/vehicles/MountZone.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/vehicles/VehicleCargoMountPoint.h"
#include "knobjects/shared/vehicles/VehicleEquipmentMountPoint.h"
#include "knobjects/shared/vehicles/VehicleWeaponMountPoint.h"

namespace objtest {

void RecordingObserver::NotifyObjectChanged(GameObjectMessage* message) {
    // The identifier is copied now so that a test can still read it after the subject is
    // destroyed; the subject pointer gives no such promise.
    Heard entry{this, message->mCode, message->mSubject,
                message->mSubject != nullptr ? message->mSubject->GetGuid() : uint16_t{0}};
    heard.push_back(entry);
    if (mJournal != nullptr) {
        mJournal->push_back(entry);
    }
    // Runs last, so the hook finds this notice already recorded, and any notice it sets off is
    // listed after it.
    if (onNotice) {
        onNotice(message);
    }
}

int RecordingObserver::Count(uint32_t code) const {
    int n = 0;
    for (const Heard& entry : heard) {
        n += entry.code == code ? 1 : 0;
    }
    return n;
}

std::vector<uint32_t> RecordingObserver::Codes() const {
    std::vector<uint32_t> codes;
    for (const Heard& entry : heard) {
        codes.push_back(entry.code);
    }
    return codes;
}

void RecordingLog::Write(const LogMessage& message) {
    lines.push_back({message.level, message.category, message.source, message.text});
}

// Needs the whole text to be equal; CountContaining is the one that looks for a part.
bool RecordingLog::Has(const std::string& text) const {
    for (const Line& line : lines) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

int RecordingLog::CountContaining(const std::string& part) const {
    int n = 0;
    for (const Line& line : lines) {
        // Counts lines, not occurrences: a line that holds the part twice adds one.
        n += line.text.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

namespace {
// Ties the factory to the device: LogCapture must register and create with the same number.
constexpr int32_t kRecordingLogType = 18018;
struct RecordingLogFactory : LogDeviceFactory {
    std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
        return std::make_unique<RecordingLog>();
    }
};
}  // namespace

LogCapture::LogCapture() {
    LogDeviceManager* manager = LogDeviceManager::Get();
    // The order matters: the factory has to be known before a device of its type is created, and
    // the device must exist before it is made the default by name.
    manager->RegisterFactory(kRecordingLogType, std::make_unique<RecordingLogFactory>());
    manager->CreateLogDevice("ObjectTestLog", kRecordingLogType, {});
    manager->SetDefaultDevice("ObjectTestLog");
    // The cast relies on the default being the device just created. The manager owns it, so log is
    // only borrowed.
    log = static_cast<RecordingLog*>(manager->GetDefaultDevice());
}

LogCapture::~LogCapture() {
    // Takes down the whole manager, not just this device, and log must not be used afterwards.
    LogDeviceManager::Destroy();
}

ManualClock::ManualClock() : mTicks(std::make_shared<uint64_t>(1)) {
    // The lambda holds its own share of the counter, so the clock can read it however long it
    // lives. Advance adds milliseconds straight to this value, so one tick is one millisecond.
    std::shared_ptr<uint64_t> ticks = mTicks;
    GameClockCounter counter{[ticks]() { return *ticks; }, 1000};
    GameClock::ReplaceInstance(std::make_unique<GameClock>(counter, 0, false));
    // Brings the clock's stored time in line with the counter before a test first asks for Now.
    GameClock::Get()->Update();
}

ManualClock::~ManualClock() {
    GameClock::DestroyInstance();
}

void ManualClock::Advance(uint32_t milliseconds) {
    *mTicks += milliseconds;
    // Now returns the time stored by the last update, so moving the counter alone would not show.
    GameClock::Get()->Update();
}

uint32_t ManualClock::Now() const {
    return GameClock::Get()->now;
}

// Accepts a trace only with a callback and a kind from 1 to 3. A refused request is recorded in
// neither list.
bool ScriptedEngine::QueueRayTrace(const Vector3d& start, const Vector3d& end,
                                   E3D_RayTraceCallback* callback, void* userData,
                                   uint32_t ignoreId, int32_t kind, uint32_t collisionMask) {
    if (refuseQueue || callback == nullptr || kind < 1 || kind > 3) {
        return false;
    }
    // One callback may wait on several traces, but only of one kind: with a kind 1 trace pending,
    // its kind 2 request is refused until the first is answered or cancelled.
    for (const TracedRay& ray : pending) {
        if (ray.callback == callback && ray.kind != kind) {
            return false;
        }
    }
    TracedRay ray{start, end, callback, userData, ignoreId, kind, collisionMask};
    // pending shrinks as traces are answered or cancelled, while queued keeps the full history.
    pending.push_back(ray);
    queued.push_back(ray);
    return true;
}

bool ScriptedEngine::RayTrace(const Vector3d& start, const Vector3d& end, uint32_t ignoreId,
                              uint32_t collisionMask, E3D_RayTraceCallback* filter,
                              RayTraceHit& result) {
    // Recorded even when the trace will miss. The filter takes the callback's place, and kind 0
    // sets it apart from queued traces.
    immediate.push_back(TracedRay{start, end, filter, nullptr, ignoreId, 0, collisionMask});
    if (answers.empty()) {
        return false;
    }
    // One script entry is used up per call, even if all its candidates are rejected.
    std::vector<RayTraceHit> candidates = std::move(answers.front());
    answers.pop_front();
    for (const RayTraceHit& candidate : candidates) {
        // Object 0 is world geometry, so an ignoreId of 0 hides nothing. With ignoreId 7, no
        // filter and candidates 7, 0, 9, the hit is 0.
        if (candidate.objectId != 0 && candidate.objectId == ignoreId) {
            continue;
        }
        if (filter == nullptr || filter->FilterHit(candidate.objectId, candidate.hitPosition)) {
            result = candidate;
            result.hit = true;
            return true;
        }
    }
    return false;
}

bool ScriptedEngine::CancelRayTraces(E3D_RayTraceCallback* callback) {
    ++cancelCalls;
    // Drops all of the callback's waiting traces without calling it. The answer is true even when
    // there were none.
    std::erase_if(pending, [callback](const TracedRay& ray) { return ray.callback == callback; });
    return true;
}

uint32_t ScriptedEngine::GetLocationId(const Vector3d& position) {
    // floor, unlike a plain cast, keeps cells even across zero: x = -0.5 belongs to cell -1, where
    // truncation would give 0.
    auto found = locationIds.find({static_cast<int32_t>(std::floor(position.x)),
                                   static_cast<int32_t>(std::floor(position.y))});
    return found == locationIds.end() ? defaultLocationId : found->second;
}

bool ScriptedEngine::Deliver(size_t index, bool hit, const RayTraceHit& record) {
    if (index >= pending.size()) {
        return false;
    }
    // The callback is copied out and the trace erased before the call, because the callback may
    // queue or cancel traces and so change pending.
    E3D_RayTraceCallback* callback = pending[index].callback;
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    callback->OnRayTraceResult(hit, record);
    return true;
}

bool ScriptedEngine::DeliverHit(const RayTraceHit& record, size_t index) {
    // The flag is set on a copy, so a test may pass a record whose hit field it never filled in.
    RayTraceHit copy = record;
    copy.hit = true;
    return Deliver(index, true, copy);
}

bool ScriptedEngine::DeliverMiss(size_t index) {
    return Deliver(index, false, RayTraceHit{});
}

void ScriptedEngine::ScriptRayTrace(std::vector<RayTraceHit> candidates) {
    answers.push_back(std::move(candidates));
}

// The trace is taken to stop where it hits, so the end position equals the hit position.
RayTraceHit ScriptedEngine::MakeHit(const Vector3d& point, const Vector3d& normal,
                                    uint32_t objectId) {
    RayTraceHit hit;
    hit.objectId = objectId;
    hit.hitPosition = point;
    hit.endPosition = point;
    hit.normal = normal;
    hit.hit = true;
    return hit;
}

TestObjectDatabase::TestObjectDatabase() : mSavedLoose(AsciiDatabaseReader::IsLooseText()) {
    // The records are plain text files, so the process-wide switch must be on before they are
    // read; the old setting was saved by the initialiser above.
    AsciiDatabaseReader::SetLooseText(true);
    std::filesystem::create_directories(mFolder.Join("game_objects"));
    PropertiesManager::SetGameObjectsDatabase(
        std::make_unique<Resource>(InternName("game_objects"), mFolder.Path()));
}

TestObjectDatabase::~TestObjectDatabase() {
    // Done in the body because the folder, a member, is destroyed only afterwards.
    PropertiesManager::DestroyGameObjectsDatabase();
    AsciiDatabaseReader::SetLooseText(mSavedLoose);
}

// Each entry gets its own file. The commands after the first name the same resource, so that line
// has to lead.
void TestObjectDatabase::WriteEntry(const std::string& name, const Keys& keys,
                                    const std::string& parent) {
    std::string text = "add_resource " + name + "\n";
    if (!parent.empty()) {
        text += "set_resource_parent " + name + " parent " + parent + "\n";
    }
    for (const auto& [key, value] : keys) {
        text += "add_property " + name + " " + key + " " + value + "\n";
    }
    mFolder.Write("game_objects/game_objects_" + name + ".lst", text);
}

// The database base class is constructed before the manager base, so the console and folder are
// ready by then. The engine member also exists by the time its address is handed over in the body.
TestObjectManager::TestObjectManager(std::vector<Heard>* journal, int32_t poolChunks)
    : mPool(kPoolSizeClass, poolChunks), mGuids(kFirstLocalGuid, 5000), mJournal(journal) {
    SetLogDeletions(true);
    SetEngine(&engine);
}

TestObjectManager::~TestObjectManager() {
    // Shutdown has to run here, while the pool, the identifiers and this class's overrides can
    // still be used; in a base destructor the calls would no longer reach them.
    if (IsInitialized()) {
        Shutdown();
    }
    // The engine is a member and is destroyed before the manager base, which must not keep its
    // address.
    SetEngine(nullptr);
}

void TestObjectManager::RefreshDatabase() {
    // With no database open there is nothing to rebuild. Otherwise the reader's index is renewed
    // first, so that the type list can take in newly written names.
    if (GetDatabase() != nullptr) {
        GetDatabase()->GetReader().BuildIndex();
        BuildTypeList();
    }
}

void TestObjectManager::AddType(const std::string& name, uint32_t typeId, float maxHealth) {
    // Stored before the refresh, so ResolveTypeId already knows the name if the rebuild asks for
    // it.
    mTypes[name] = TypeRecord{typeId, maxHealth};
    WriteEntry(name, {{"type", "generic"}, {"maxhealth", std::to_string(maxHealth)}}, {});
    RefreshDatabase();
}

void TestObjectManager::AddRecord(const std::string& name, const Keys& keys,
                                  const std::string& parent) {
    WriteEntry(name, keys, parent);
    RefreshDatabase();
}

void TestObjectManager::AddRecords(const std::vector<std::pair<std::string, Keys>>& records) {
    for (const auto& [name, keys] : records) {
        WriteEntry(name, keys, {});
    }
    // One refresh after the whole batch, instead of one for each record as AddRecord does.
    RefreshDatabase();
}

void TestObjectManager::SetCreateFunction(uint32_t typeId, CreateFunction function) {
    mCreateFunctions[typeId] = std::move(function);
}

GameObject* TestObjectManager::Create(const std::string& typeName, uint16_t guid,
                                      uint32_t mapData) {
    return CreateGameObject(InternName(typeName.c_str()), guid, mapData);
}

// Takes a chunk, lets the base class create the object in its first part and then puts a recording
// client in the other. Returns null if either half cannot be had.
GameObject* TestObjectManager::CreateGameObject(StringRef typeName, uint16_t guid,
                                                uint32_t mapData) {
    GameObjectPool::Chunk* chunk = mPool.Allocate();
    // CallCreateFunction has no memory parameter and fetches this address with
    // GetNextObjectMemory.
    SetNextObjectMemory(chunk->GetObjectMemory());
    GameObject* object = GameObjectManager::CreateGameObject(typeName, guid, mapData);
    // Cleared on success and failure alike, so that a later creation cannot build over this chunk.
    SetNextObjectMemory(nullptr);
    if (object == nullptr) {
        // A chunk that is no longer marked as in use is not given back a second time.
        if (chunk->inUse != 0 && chunk->poolId >= 0) {
            mPool.ReleaseUnused(chunk);
        }
        return nullptr;
    }
    if (mFailClientObjects) {
        // By now the object is complete, so it is destroyed through the manager instead of just
        // handing back its chunk.
        DestroyGameObject(object, true);
        return nullptr;
    }
    // Built in place inside the chunk, so it must never be deleted; ReleaseClientObject runs its
    // destructor instead.
    auto* client = new (chunk->GetClientMemory()) RecordingObserver(mJournal);
    object->SetFirstObserver(client);
    object->SetClientObject(client);
    return object;
}

void TestObjectManager::ReleaseObject(GameObject* object) {
    ++releasedObjects;
    // The identifier has to be read before the object's chunk goes back to the pool.
    releasedGuids.push_back(object->GetGuid());
    mPool.Release(GameObjectPool::ChunkOf(object));
}

uint32_t TestObjectManager::ResolveTypeId(StringRef typeName) {
    // Types from AddType win over the database's own numbering. A null name is turned into an
    // empty string, since std::string cannot be built from a null pointer.
    auto found = mTypes.find(typeName.IsNull() ? std::string() : std::string(typeName.c_str()));
    return found == mTypes.end() ? GameObjectManager::ResolveTypeId(typeName)
                                 : found->second.typeId;
}

GameObject* TestObjectManager::CallCreateFunction(uint32_t typeId, StringRef typeName,
                                                  uint16_t guid) {
    auto legacy = mTypes.find(typeName.IsNull() ? std::string() : std::string(typeName.c_str()));
    // Names not added through AddType, and ids without a create function, take the base class's
    // route.
    if (legacy == mTypes.end() || GetCreateFunctionName(typeId) == nullptr) {
        return GameObjectManager::CallCreateFunction(typeId, typeName, guid);
    }
    void* memory = GetNextObjectMemory();
    if (memory == nullptr) {
        return nullptr;
    }
    const TypeRecord& record = legacy->second;
    GameObject* object = nullptr;
    auto function = mCreateFunctions.find(typeId);
    // A function set by the test for this id builds the object; otherwise it is a plain GameObject
    // over the generic record.
    if (function != mCreateFunctions.end()) {
        object = function->second(memory, typeName, guid, record);
    } else {
        object = new (memory) GameObject(GetGenericProperties(typeName), guid);
    }
    if (object != nullptr) {
        // Applies to both branches: after AddType("a", 0) a new "a" starts with health 100.
        object->SetInitialHealth(record.maxHealth);
    }
    return object;
}

GameObject* TestObjectManager::CreateGameObjectAt(StringRef typeName, const Vector3d& position,
                                                  int32_t a, int32_t b, int32_t c) {
    // The identifier comes from the local range that starts at 60000, and it is drawn even if the
    // creation then fails.
    GameObject* object = CreateGameObject(typeName, mGuids.Allocate(), 0);
    if (object != nullptr) {
        object->SetOrientation(a, b, c);
        object->SetPosition(position);
    }
    return object;
}

void TestObjectManager::SetPropertyOverride(StringRef typeName, const char* key,
                                            const char* value) {
    Properties* record = GetGameObjectProperties(typeName);
    // Names of the game class may lack an object record, so their game properties are looked up
    // instead.
    if (record == nullptr && GetClassId(typeName) == static_cast<uint32_t>(ObjectClassId::kGame)) {
        record = LocateGameProperties(typeName);
    }
    if (record != nullptr) {
        record->SetProperty(InternName(key), value);
        // Remembered only when a record was found; ApplyPropertyOverrides later refreshes just
        // these names.
        mOverriddenTypes.push_back(typeName);
    }
}

void TestObjectManager::ApplyPropertyOverrides() {
    std::vector<StringRef> names;
    // Emptying the list first means an override set during a refresh goes into the next round and
    // does not disturb the loop. A name overridden twice is refreshed twice.
    names.swap(mOverriddenTypes);
    for (StringRef name : names) {
        RefreshPropertiesByName(name);
    }
}

Armor* TestObjectManager::CreateArmorRecord(StringRef typeName) {
    ArmorProperties* record = GetArmorProperties(typeName);
    // The caller owns the result and must give it back through DestroyArmorRecord. A name without
    // an armour record yields null.
    return record != nullptr ? new Armor(record) : nullptr;
}

void TestObjectManager::DestroyArmorRecord(Armor* record) {
    delete record;
}

void TestObjectManager::ReleaseClientObject(void* clientObject) {
    if (clientObject != nullptr) {
        // Only the destructor is run, because the storage belongs to the object's chunk and
        // returns with it in ReleaseObject.
        static_cast<RecordingObserver*>(clientObject)->~RecordingObserver();
    }
}

void TestObjectManager::Reset() {
    // The base class lets go of its objects first; clearing the pool earlier would pull the
    // storage from under them.
    GameObjectManager::Reset();
    mPool.Clear();
}

RecordingObserver* TestObjectManager::ClientOf(GameObject* object) const {
    // Valid only for objects made by CreateGameObject above, whose client is known to be a
    // RecordingObserver. Without a client the result is null.
    return static_cast<RecordingObserver*>(object->GetClientObject());
}

// --- MountingObjectManager ------------------------------------------------------------------

std::unique_ptr<VehicleAvatarMountPoint> MountingObjectManager::CreateVehicleAvatarMountPoint(
    VehicleAvatarMountPointProperties* record) {
    // This and the factories below return a new object built over the record and owned by the
    // caller, in place of NullObjectManager's empty pointers.
    return std::make_unique<VehicleAvatarMountPoint>(record);
}

std::unique_ptr<VehicleWeaponMountPoint> MountingObjectManager::CreateVehicleWeaponMountPoint(
    VehicleWeaponMountPointProperties* record) {
    return std::make_unique<VehicleWeaponMountPoint>(record);
}

std::unique_ptr<VehicleMountZone> MountingObjectManager::CreateVehicleMountZone(
    VehicleMountZoneProperties* record) {
    return std::make_unique<VehicleMountZone>(record);
}

std::unique_ptr<VehicleCargoMountPoint> MountingObjectManager::CreateVehicleCargoMountPoint(
    VehicleCargoMountPointProperties* record) {
    return std::make_unique<VehicleCargoMountPoint>(record);
}

std::unique_ptr<VehicleCargoMountZone> MountingObjectManager::CreateVehicleCargoMountZone(
    VehicleCargoMountZoneProperties* record) {
    return std::make_unique<VehicleCargoMountZone>(record);
}

std::unique_ptr<VehicleEquipmentMountPoint> MountingObjectManager::CreateVehicleEquipmentMountPoint(
    VehicleEquipmentMountPointProperties* record) {
    return std::make_unique<VehicleEquipmentMountPoint>(record);
}

std::unique_ptr<VehicleEquipmentMountZone> MountingObjectManager::CreateVehicleEquipmentMountZone(
    VehicleEquipmentMountZoneProperties* record) {
    return std::make_unique<VehicleEquipmentMountZone>(record);
}

std::unique_ptr<BuildingAvatarMountZone> MountingObjectManager::CreateBuildingAvatarMountZone(
    BuildingAvatarMountZoneProperties* record) {
    // A building's zone, made the same way. These eight overrides match the eight null factories
    // of the base class; one left out would still compile and answer null.
    return std::make_unique<BuildingAvatarMountZone>(record);
}

}  // namespace objtest
