/*
 * Loads the game_objects database, numbers its entries and builds typed property records from them
 * on request. Initialize prepares the database, the sorted type list and the map from type names
 * to class ids, and lookups before it find nothing in this manager. A typed request goes through
 * GetRecord, which tries an override, then the kept records, and then BuildRecord, which hands the
 * entry's keys to the new record's SetProperty. The database sits in one slot shared by all
 * managers, while type lists and records belong to each manager. ApplyGameProperties then carries
 * the game-wide record's settings into the certification and rank tables.
 */
#include "knobjects/shared/properties/PropertiesManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/Resource.h"
#include "core/text/NamePool.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/RankTables.h"
#include "knobjects/shared/properties/AllPropertyRecords.h"
#include "knobjects/shared/properties/PropertyRecordTypes.h"
#include "knobjects/shared/registry/ObjectClassNames.h"

namespace {
namespace FILE_LOCAL {
// Owns the database for the whole process; a local static is constructed at the first call, so it
// can be used whatever the order of static initialisation.
std::unique_ptr<Resource>& DatabaseSlot() {
    static std::unique_ptr<Resource> database;
    return database;
}

// True while the database in the slot is to outlive DestroyGameObjectsDatabase.
bool g_databaseForProcess = false;
}  // namespace FILE_LOCAL
}  // namespace

PropertiesManager::PropertiesManager() : mEmptyName(StringRef::EmptyName()) {
    // The latest manager made is the process-wide one.
    Services::Exchange<PropertiesManager>(this);
}

PropertiesManager::~PropertiesManager() {
    Services::Unregister<PropertiesManager>(this);
}

PropertiesManager* PropertiesManager::Instance() {
    return Services::Get<PropertiesManager>();
}

// Null until a database is set or a manager has run Initialize; the slot keeps ownership.
Resource* PropertiesManager::GetGameObjectsDatabase() {
    return FILE_LOCAL::DatabaseSlot().get();
}

// Takes ownership and destroys the database held before. A manager holds only the pointer it took
// in Initialize, so replace the database before that call or run it again afterwards.
void PropertiesManager::SetGameObjectsDatabase(std::unique_ptr<Resource> database,
                                               DatabaseLifetime lifetime) {
    FILE_LOCAL::DatabaseSlot() = std::move(database);
    FILE_LOCAL::g_databaseForProcess =
        FILE_LOCAL::DatabaseSlot() != nullptr && lifetime == DatabaseLifetime::kProcess;
}

// Has no effect on a database set with kProcess; only DestroyProcessGameObjectsDatabase removes
// that one.
void PropertiesManager::DestroyGameObjectsDatabase() {
    if (!FILE_LOCAL::g_databaseForProcess) {
        FILE_LOCAL::DatabaseSlot().reset();
    }
}

void PropertiesManager::DestroyProcessGameObjectsDatabase() {
    // Dropping the mark as well makes the next database an ordinary one unless it is set with
    // kProcess again.
    FILE_LOCAL::g_databaseForProcess = false;
    FILE_LOCAL::DatabaseSlot().reset();
}

// Reuses a database that was set beforehand and creates one only for an empty slot. The records
// are loaded before BuildTypeList, which looks them up. It can be run again, since the type list
// and the class map are rebuilt from empty.
bool PropertiesManager::Initialize() {
    auto& slot = FILE_LOCAL::DatabaseSlot();
    if (!slot) {
        slot = std::make_unique<Resource>(InternName("game_objects"));
    }
    mDatabase = slot.get();
    mDatabase->LoadAllRecords();
    BuildTypeList();
    mClassMap.clear();
    for (const ObjectClassEntry& row : GetObjectClassTable()) {
        mClassMap.emplace(row.name, row.classId);
    }
    return true;
}

// A type's number is its position in the sorted list, so two programs agree on the numbers only if
// their databases list the same names; adding one entry shifts the numbers of those sorted after
// it.
void PropertiesManager::BuildTypeList() {
    mTypeList.clear();
    mTypeNumbers.clear();
    if (mDatabase != nullptr) {
        std::vector<StringRef> names;
        mDatabase->GetReader().ListRecordNames(names);
        std::set<StringRef> seen;
        for (StringRef name : names) {
            // Takes a name once, at its first appearance, and only if the database has a record
            // for it. Without the duplicate test a name would hold two positions but just one
            // number.
            if (seen.insert(name).second && mDatabase->FindRecord(name) != nullptr) {
                mTypeList.push_back(name);
            }
        }
    }
    // Stable, so names that the comparison treats as equal keep the order in which the reader
    // listed them.
    std::stable_sort(mTypeList.begin(), mTypeList.end(), [](StringRef a, StringRef b) {
        return NameLess::Compare(a.c_str(), b.c_str()) < 0;
    });
    for (size_t i = 0; i < mTypeList.size(); ++i) {
        mTypeNumbers.emplace(mTypeList[i], static_cast<uint32_t>(i));
    }
    uint32_t width = 0;
    // Counts the bits of the list's size: 5 entries go 5, 2, 1, 0 and need 3 bits, enough for the
    // numbers 0 to 4. An empty list would give 0, hence the minimum of 1 below.
    for (size_t count = mTypeList.size(); count != 0; count >>= 1) {
        ++width;
    }
    mTypeNumberWidth = std::max<uint32_t>(width, 1);
    // Only logs: the list stays complete, and local lookups by number still work for the entries
    // past the limit.
    if (mTypeList.size() > kMaxWireTypeCount) {
        klog::Error("Properties", "BuildTypeList",
                    "game_objects holds %zu entries; type numbers from %u on can't be sent",
                    mTypeList.size(), kMaxWireTypeCount);
    }
}

// An entry without a type key counts as no type, even though the record exists.
bool PropertiesManager::HasType(StringRef name) const {
    if (mDatabase == nullptr) {
        return false;
    }
    const ResourceRecord* entry = mDatabase->FindRecord(name);
    StringRef type;
    return entry != nullptr && entry->GetProperty(TypeKeyName(), type);
}

// Two lookups: the entry's type key gives a type name, and mClassMap turns that into the id. The
// result is 0 when any step fails, whether for a missing database, entry, type key or class.
uint32_t PropertiesManager::GetClassId(StringRef name) const {
    if (mDatabase == nullptr) {
        return 0;
    }
    const ResourceRecord* entry = mDatabase->FindRecord(name);
    StringRef type;
    if (entry == nullptr || !entry->GetProperty(TypeKeyName(), type)) {
        return 0;
    }
    auto it = mClassMap.find(type);
    return it == mClassMap.end() ? 0 : static_cast<uint32_t>(it->second);
}

uint32_t PropertiesManager::GetTypeIndex(StringRef name) const {
    auto it = mTypeNumbers.find(name);
    // 0 is also the number of the first entry, so the result alone can't tell an unknown name from
    // that one.
    return it == mTypeNumbers.end() ? 0 : it->second;
}

// Returns a reference into the list, or to mEmptyName past its end; it must not be held across
// BuildTypeList, which clears the list.
const StringRef& PropertiesManager::GetTypeNameAt(uint32_t number) const {
    return number < mTypeList.size() ? mTypeList[number] : mEmptyName;
}

// Unlike GetTypeNameAt it tells a bad number apart, and it leaves name untouched then.
bool PropertiesManager::FindTypeName(uint32_t number, StringRef& name) const {
    if (number >= mTypeList.size()) {
        return false;
    }
    name = mTypeList[number];
    return true;
}

StringRef PropertiesManager::GetGamePropertiesName() {
    return GamePropertiesEntryName();
}

GameProperties* PropertiesManager::GetGameProperties() {
    return LocateGameProperties(GetGamePropertiesName());
}

// Calls construct only once the entry is known to exist, so an unknown name creates nothing. The
// caller owns the record and must store it inside construct: a request for the same name made
// while the entry is being applied then finds it and doesn't start a second build.
Properties* PropertiesManager::BuildRecord(StringRef name,
                                           const std::function<Properties*()>& construct) {
    if (mDatabase == nullptr) {
        return nullptr;
    }
    const ResourceRecord* entry = mDatabase->FindRecord(name);
    if (entry == nullptr) {
        return nullptr;
    }
    Properties* record = construct();
    if (record == nullptr) {
        return nullptr;
    }
    // Identity is set before ApplyRecordEntry so that SetProperty and OnRecordApplied overrides
    // can already read the name, owner and type number. Records of other classes, the game-wide
    // one included, get none of these.
    if (auto* gameObject = dynamic_cast<GameObjectProperties*>(record)) {
        gameObject->owner = this;
        gameObject->SetName(name);
        gameObject->typeNumber = GetTypeIndex(name);
    } else if (auto* armor = dynamic_cast<ArmorProperties*>(record)) {
        armor->SetName(name);
    }
    ApplyRecordEntry(*record, *entry);
    return record;
}

void PropertiesManager::ApplyRecordEntry(Properties& record, const ResourceRecord& entry) {
    // The chain from the entry up to its root; a parent chain that loops or
    // runs deeper than the database allows ends there.
    std::vector<const ResourceRecord*> chain;
    // Catches a loop among parents: insert fails on the second visit. When the depth limit ends
    // the walk, the levels nearest the entry are the ones kept.
    std::set<const ResourceRecord*> seen;
    for (const ResourceRecord* level = &entry;
         level != nullptr && chain.size() < static_cast<size_t>(ResourceRecord::kMaxParentDepth) &&
         seen.insert(level).second;
         level = level->GetParent()) {
        chain.push_back(level);
    }
    std::string text;
    // Goes from the root down to the entry, so a key set on both is applied by the ancestor first
    // and the entry's own value comes last.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& [key, values] : (*it)->GetProperties()) {
            text.clear();
            for (size_t i = 0; i < values.size(); ++i) {
                if (i > 0) {
                    text.push_back(' ');
                }
                // Values are joined with single spaces, the form the parsers split again: 10, 20
                // and 5 become "10 20 5", which ParseVector3 reads as three components.
                text += values[i].c_str();
            }
            record.SetProperty(key, text.c_str());
        }
        // Runs after each level, so an override sees the state so far, with nearer levels perhaps
        // still to come, and must stand being called repeatedly.
        record.OnRecordApplied();
    }
}

// Needs Initialize to have run, since without a database no record can be built. Both steps read
// the same game-wide record, and a missing one leaves the tables alone.
void PropertiesManager::ApplyGameProperties() {
    ApplyCertificationSettings();
    if (GameProperties* game = GetGameProperties()) {
        LoadRankTables(*game);
    }
}

// Reads its keys from the record's raw text store, building each key from a fixed prefix and the
// certification's name. A key that is absent leaves the table's present setting in place.
void PropertiesManager::ApplyCertificationSettings() {
    const GameProperties* game = GetGameProperties();
    if (game == nullptr) {
        return;
    }
    std::vector<StringRef> names;
    GetCertificationNames(names);
    for (StringRef certification : names) {
        const std::string suffix = certification.c_str();
        std::string text;
        int32_t cost = 0;
        if (game->GetPropertyText(InternName(("cert_cost_" + suffix).c_str()), text) &&
            Properties::ParseInteger(text.c_str(), cost)) {
            SetCertificationCost(certification, cost);
            // A cost below 1 also makes the certification a default one: "0" does, "2" does not.
            SetCertificationDefault(certification, cost < 1);
        }
        std::vector<StringRef> list;
        if (game->GetStringRefVector(InternName(("cert_prereq_" + suffix).c_str()), list)) {
            // The old list is cleared only when the key is present, so the database replaces the
            // prerequisites and doesn't add to them; a key with an empty text leaves none.
            ClearCertificationPrerequisites(certification);
            for (StringRef other : list) {
                AddCertificationPrerequisite(certification, other);
            }
        }
        // The list is reused, and the parser would log a message if it still held the names of the
        // previous key.
        list.clear();
        if (game->GetStringRefVector(InternName(("cert_conflict_" + suffix).c_str()), list)) {
            ClearCertificationConflicts(certification);
            for (StringRef other : list) {
                AddCertificationConflict(certification, other);
            }
        }
        list.clear();
        if (game->GetStringRefVector(InternName(("cert_implies_" + suffix).c_str()), list)) {
            ClearCertificationImplications(certification);
            for (StringRef other : list) {
                AddCertificationImplication(certification, other);
            }
        }
    }
}

// The fallback factory is handed to the store along with the type, and the store settles which
// factory makes the record. A name without a database entry returns null and keeps nothing, so a
// later request searches again.
void* PropertiesManager::GetRecord(std::type_index type, StringRef name,
                                   PropertyStore::Factory fallback, RecordCast asType) {
    if (Properties* standIn = FindOverrideRecord(name)) {
        // An override that isn't of the requested class is passed over, and the normal record is
        // used.
        if (void* typed = asType(standIn)) {
            return typed;
        }
    }
    if (void* kept = mStore.Find(type, name)) {
        return kept;
    }
    const PropertyStore::Factory factory = mStore.GetFactory(type, fallback);
    void* typed = nullptr;
    // Kept before the entry is applied, as BuildRecord asks of its caller.
    BuildRecord(name, [&]() -> Properties* {
        PropertyStore::Made* kept = mStore.Keep(type, name, factory());
        // Returning null here makes BuildRecord stop before the entry is applied, and typed stays
        // null.
        if (kept == nullptr) {
            return nullptr;
        }
        typed = kept->typed;
        return kept->record.get();
    });
    return typed;
}

// Makes a record that has had no entry applied and isn't kept in the store; it belongs to the
// caller.
PropertyStore::Made PropertiesManager::CreateRecord(std::type_index type,
                                                    PropertyStore::Factory fallback) {
    return mStore.GetFactory(type, fallback)();
}

bool PropertiesManager::FindsClass(std::type_index type, uint32_t classId) {
    return property_record_types::FindsClass(type, classId);
}

std::type_index PropertiesManager::HolderOfClass(uint32_t classId) {
    return property_record_types::TypeOfClass(classId);
}

// For callers that know only a name: the class id selects the getter, so the record is built as
// the class its entry names. Null when that class has no getter here.
GameObjectProperties* PropertiesManager::GetGameObjectProperties(StringRef name) {
    const property_record_types::GameObjectGetter get =
        property_record_types::GetterOfClass(GetClassId(name));
    return get != nullptr ? get(*this, name) : nullptr;
}

ItemProperties* PropertiesManager::FindItemProperties(StringRef name) {
    if (GameObjectProperties* gameObject = GetGameObjectProperties(name)) {
        return gameObject;
    }
    // Armour is asked for separately, because its records are items but not game objects;
    // BuildRecord makes the same distinction.
    if (GetClassId(name) == static_cast<uint32_t>(ObjectClassId::kArmor)) {
        return GetArmorProperties(name);
    }
    return nullptr;
}

// The first template argument is the class returned, and those after it are the classes searched,
// which is why the base stands in both places.
InventoryObjectProperties* PropertiesManager::FindInventoryObjectProperties(StringRef name) {
    return FindInFamily<InventoryObjectProperties, AmmunitionProperties, ApplicatorProperties,
                        WeaponProperties, InventoryObjectProperties>(name);
}

// Shield generators' records derive from terminals' but are not found here.
TerminalProperties* PropertiesManager::FindTerminalProperties(StringRef name) {
    return FindInFamily<TerminalProperties, TerminalProperties, CaptureTerminalProperties,
                        MainTerminalProperties>(name);
}

// Covers just the classes listed; a new record class derived from VehicleProperties has to be
// added here to be found.
VehicleProperties* PropertiesManager::FindVehicleProperties(StringRef name) {
    return FindInFamily<VehicleProperties, VehicleProperties, FrameVehicleProperties>(name);
}
