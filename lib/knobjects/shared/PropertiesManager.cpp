/*
 * Turns type names into property records. Initialize loads the process-wide database, then derives
 * the sorted type list from it and the map of class names to class ids from the object class
 * table. A lookup reads the class id of a name, checks it and calls the matching virtual getter of
 * the subclass. Such a getter can use BuildRecord, which finds the entry, constructs the record
 * and applies the entry to it. Until Initialize has run, database_ is null, class ids come out as
 * 0 and BuildRecord returns null.
 */
#include "knobjects/shared/PropertiesManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/Log.h"
#include "core/NamePool.h"
#include "core/Resource.h"
#include "knobjects/shared/AllPropertyRecords.h"
#include "knobjects/shared/CertificationTable.h"
#include "knobjects/shared/ObjectClassNames.h"
#include "knobjects/shared/RankTables.h"

namespace propertiesmanager_detail {
// Returned by reference so that the constructor and destructor can write the pointer as well as
// read it.
PropertiesManager*& InstancePointer() {
    static PropertiesManager* instance = nullptr;
    return instance;
}

// The sole owner of the database; a manager's database_ only borrows what is held here, so the
// resource must outlive the manager's use of it.
std::unique_ptr<Resource>& DatabaseSlot() {
    static std::unique_ptr<Resource> database;
    return database;
}

using GameObjectGetter = GameObjectProperties* (*)(PropertiesManager&, StringRef);

// Wraps a getter as a plain function, so that getters with different record types fit in one
// array. The call still reaches the subclass's override. The return converts to the
// GameObjectProperties base, which is a virtual base for records such as
// InventoryObjectProperties, so the compiler must know both types here.
template <class R, R* (PropertiesManager::*Getter)(StringRef)>
GameObjectProperties* GetAsGameObject(PropertiesManager& manager, StringRef name) {
    return (manager.*Getter)(name);
}

// Indexed by class id. An id that no Set call names keeps a null getter, as 59 and 67 do;
// projectiles and shifters are reached through their own Find methods instead.
struct GameObjectGetterTable {
    GameObjectGetter getters[ObjectClassId::kLastGameObjectClass + 1] = {};

    // Writes without a range check, so ids must lie between 0 and kLastGameObjectClass; a later
    // call for the same id replaces the earlier getter.
    void Set(std::initializer_list<int> ids, GameObjectGetter getter) {
        for (int id : ids) {
            getters[id] = getter;
        }
    }

    GameObjectGetterTable() {
        using PM = PropertiesManager;
        // Class 0 belongs to this group, and 0 is also what GetClassId gives for an unknown name,
        // so such a name ends up at GetGenericProperties.
        Set({0,  1,  4,  11, 13, 14, 19, 22, 25, 26, 27, 28, 30,
             31, 33, 34, 36, 47, 50, 55, 56, 72, 81, 82, 85},
            &GetAsGameObject<GameObjectProperties, &PM::GetGenericProperties>);
        Set({2}, &GetAsGameObject<AmmunitionProperties, &PM::GetAmmunitionProperties>);
        // The same ids as in IsPlainTerminalClass; a change to one list needs the same change in
        // the other.
        Set({3, 12, 17, 21, 24, 35, 41, 44, 48, 57, 58, 61, 64, 70, 73, 78, 83},
            &GetAsGameObject<TerminalProperties, &PM::GetTerminalProperties>);
        Set({5}, &GetAsGameObject<ApplicatorProperties, &PM::GetApplicatorProperties>);
        // The same ids as in IsWeaponClass, which has to change along with this row.
        Set({6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86},
            &GetAsGameObject<WeaponProperties, &PM::GetWeaponProperties>);
        Set({7, 8}, &GetAsGameObject<AvatarProperties, &PM::GetAvatarProperties>);
        Set({9, 18, 51}, &GetAsGameObject<BallProperties, &PM::GetBallProperties>);
        Set({16}, &GetAsGameObject<BuildingProperties, &PM::GetBuildingProperties>);
        Set({20, 76},
            &GetAsGameObject<CaptureTerminalProperties, &PM::GetCaptureTerminalProperties>);
        Set({29, 40, 80}, &GetAsGameObject<VehicleProperties, &PM::GetVehicleProperties>);
        Set({32}, &GetAsGameObject<FrameVehicleProperties, &PM::GetFrameVehicleProperties>);
        Set({39}, &GetAsGameObject<HEMineProperties, &PM::GetHEMineProperties>);
        Set({42, 49},
            &GetAsGameObject<InventoryObjectProperties, &PM::GetInventoryObjectProperties>);
        Set({46}, &GetAsGameObject<MainTerminalProperties, &PM::GetMainTerminalProperties>);
        Set({52}, &GetAsGameObject<MotionSensorProperties, &PM::GetMotionSensorProperties>);
        Set({60}, &GetAsGameObject<RadiationCloudProperties, &PM::GetRadiationCloudProperties>);
        Set({65}, &GetAsGameObject<SensorShieldProperties, &PM::GetSensorShieldProperties>);
        Set({66}, &GetAsGameObject<ShieldGeneratorProperties, &PM::GetShieldGeneratorProperties>);
        Set({68, 69}, &GetAsGameObject<SpawnPointProperties, &PM::GetSpawnPointProperties>);
        Set({71}, &GetAsGameObject<SpawnTubeProperties, &PM::GetSpawnTubeProperties>);
        Set({77}, &GetAsGameObject<ZureModuleProperties, &PM::GetZureModuleProperties>);
        Set({79}, &GetAsGameObject<ZureReceptacleProperties, &PM::GetZureReceptacleProperties>);
        Set({84}, &GetAsGameObject<WarpgateProperties, &PM::GetWarpgateProperties>);
    }
};

// Lets the Find methods test for the classes whose record comes from GetWeaponProperties.
bool IsWeaponClass(uint32_t id) {
    switch (id) {
        case 6:
        case 10:
        case 15:
        case 37:
        case 38:
        case 43:
        case 53:
        case 54:
        case 62:
        case 75:
        case 86:
            return true;
        default:
            return false;
    }
}

// Covers the terminals with a plain TerminalProperties record. Classes 20, 46 and 76 are absent
// because they have richer records, which FindTerminalProperties handles separately.
bool IsPlainTerminalClass(uint32_t id) {
    switch (id) {
        case 3:
        case 12:
        case 17:
        case 21:
        case 24:
        case 35:
        case 41:
        case 44:
        case 48:
        case 57:
        case 58:
        case 61:
        case 64:
        case 70:
        case 73:
        case 78:
        case 83:
            return true;
        default:
            return false;
    }
}
}  // namespace propertiesmanager_detail

// The manager constructed last becomes the one that Instance returns.
PropertiesManager::PropertiesManager() : emptyName_(StringRef::EmptyName()) {
    propertiesmanager_detail::InstancePointer() = this;
}

PropertiesManager::~PropertiesManager() {
    // Clears the pointer only if it is still this manager's, so destroying an older manager leaves
    // a newer one in place.
    if (propertiesmanager_detail::InstancePointer() == this) {
        propertiesmanager_detail::InstancePointer() = nullptr;
    }
}

PropertiesManager* PropertiesManager::Instance() {
    return propertiesmanager_detail::InstancePointer();
}

Resource* PropertiesManager::GetGameObjectsDatabase() {
    return propertiesmanager_detail::DatabaseSlot().get();
}

void PropertiesManager::SetGameObjectsDatabase(std::unique_ptr<Resource> database) {
    propertiesmanager_detail::DatabaseSlot() = std::move(database);
}

void PropertiesManager::DestroyGameObjectsDatabase() {
    propertiesmanager_detail::DatabaseSlot().reset();
}

bool PropertiesManager::Initialize() {
    auto& slot = propertiesmanager_detail::DatabaseSlot();
    // A database installed earlier with SetGameObjectsDatabase is kept; a new one is made only for
    // an empty slot.
    if (!slot) {
        slot = std::make_unique<Resource>(InternName("game_objects"));
    }
    database_ = slot.get();
    database_->LoadAllRecords();
    // Has to follow LoadAllRecords, because the list takes only names whose record can be found.
    BuildTypeList();
    classMap_.clear();
    for (const ObjectClassEntry& row : GetObjectClassTable()) {
        // emplace keeps the first row when a class name occurs twice in the table.
        classMap_.emplace(row.name, row.classId);
    }
    return true;
}

// Can be run again: both containers are emptied first, and without a database the list stays empty
// with a number width of 1.
void PropertiesManager::BuildTypeList() {
    typeList_.clear();
    typeNumbers_.clear();
    if (database_ != nullptr) {
        std::vector<StringRef> names;
        database_->GetReader().ListRecordNames(names);
        std::set<StringRef> seen;
        for (StringRef name : names) {
            // A name listed more than once gets a single number, and a name without a record gets
            // none.
            if (seen.insert(name).second && database_->FindRecord(name) != nullptr) {
                typeList_.push_back(name);
            }
        }
    }
    // The numbers are positions in this order, so two sides agree on them only if they hold the
    // same set of names. Names that compare equal keep the order in which the reader listed them.
    std::stable_sort(typeList_.begin(), typeList_.end(), [](StringRef a, StringRef b) {
        return NameLess::Compare(a.c_str(), b.c_str()) < 0;
    });
    for (size_t i = 0; i < typeList_.size(); ++i) {
        typeNumbers_.emplace(typeList_[i], static_cast<uint32_t>(i));
    }
    uint32_t width = 0;
    // Counts the bits of the list size: 5 entries go 5, 2, 1, 0 and give 3.
    for (size_t count = typeList_.size(); count != 0; count >>= 1) {
        ++width;
    }
    // An empty list would give 0 bits, so the width is kept at 1 or more.
    typeNumberWidth_ = std::max<uint32_t>(width, 1);
    // Only logs; the list stays complete, and local lookups still work for numbers of 2048 and
    // above.
    if (typeList_.size() > kMaxWireTypeCount) {
        klog::Error("Properties", "BuildTypeList",
                    "game_objects holds %zu entries; type numbers from %u on can't be sent",
                    typeList_.size(), kMaxWireTypeCount);
    }
}

// An entry counts as a type only if it has the type key. BuildTypeList doesn't ask for that key,
// so a name can have a number and still fail here.
bool PropertiesManager::HasType(StringRef name) const {
    if (database_ == nullptr) {
        return false;
    }
    const ResourceRecord* entry = database_->FindRecord(name);
    StringRef type;
    return entry != nullptr && entry->GetProperty(TypeKeyName(), type);
}

// Follows the name to its entry, the entry's type key to a class name, and the class name to its
// id. A failure at any of these steps gives 0, which is also a class id with a getter, so 0 alone
// doesn't prove that the name exists.
uint32_t PropertiesManager::GetClassId(StringRef name) const {
    if (database_ == nullptr) {
        return 0;
    }
    const ResourceRecord* entry = database_->FindRecord(name);
    StringRef type;
    if (entry == nullptr || !entry->GetProperty(TypeKeyName(), type)) {
        return 0;
    }
    auto it = classMap_.find(type);
    return it == classMap_.end() ? 0 : static_cast<uint32_t>(it->second);
}

// Gives 0 for an unknown name, which is also the number of the first name in the list; callers
// that must tell the two apart need another check.
uint32_t PropertiesManager::GetTypeIndex(StringRef name) const {
    auto it = typeNumbers_.find(name);
    return it == typeNumbers_.end() ? 0 : it->second;
}

// The reference points into this manager, and rebuilding the type list invalidates it. Numbers
// past the end give emptyName_.
const StringRef& PropertiesManager::GetTypeNameAt(uint32_t number) const {
    return number < typeList_.size() ? typeList_[number] : emptyName_;
}

// Unlike GetTypeNameAt, reports a number out of range by its result and then leaves name
// untouched.
bool PropertiesManager::FindTypeName(uint32_t number, StringRef& name) const {
    if (number >= typeList_.size()) {
        return false;
    }
    name = typeList_[number];
    return true;
}

StringRef PropertiesManager::GetGamePropertiesName() {
    return GamePropertiesEntryName();
}

GameProperties* PropertiesManager::GetGameProperties() {
    return LocateGameProperties(GetGamePropertiesName());
}

Properties* PropertiesManager::BuildRecord(StringRef name,
                                           const std::function<Properties*()>& construct) {
    if (database_ == nullptr) {
        return nullptr;
    }
    const ResourceRecord* entry = database_->FindRecord(name);
    if (entry == nullptr) {
        return nullptr;
    }
    // Called only once the entry is known to exist, so a failed lookup leaves no empty record with
    // the caller.
    Properties* record = construct();
    if (record == nullptr) {
        return nullptr;
    }
    // Identity is set before the entry is applied, so SetProperty and OnRecordApplied can already
    // rely on it. Armor gets only its name, and records outside these two families get neither
    // name nor number.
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

// Collects the chain from the entry upward and then walks it backward, so a descendant's value is
// set after its ancestor's and wins. If A has parent B and B has parent A, the chain is A, B, and
// B is applied before A.
void PropertiesManager::ApplyRecordEntry(Properties& record, const ResourceRecord& entry) {
    // The chain from the entry up to its root; a parent chain that loops or
    // runs deeper than the database allows ends there.
    std::vector<const ResourceRecord*> chain;
    std::set<const ResourceRecord*> seen;
    for (const ResourceRecord* level = &entry;
         level != nullptr && chain.size() < static_cast<size_t>(ResourceRecord::kMaxParentDepth) &&
         seen.insert(level).second;
         level = level->GetParent()) {
        chain.push_back(level);
    }
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& [key, values] : (*it)->GetProperties()) {
            text.clear();
            // Rebuilds one text from the split values: "1", "2", "3" become "1 2 3", and a key
            // without values becomes an empty text.
            for (size_t i = 0; i < values.size(); ++i) {
                if (i > 0) {
                    text.push_back(' ');
                }
                text += values[i].c_str();
            }
            // The result is ignored, so a key that no part of the record takes is passed over
            // without stopping the rest.
            record.SetProperty(key, text.c_str());
        }
        // Runs once per level, not once per record: an entry with two ancestors triggers it three
        // times, so it has to tolerate repeated calls.
        record.OnRecordApplied();
    }
}

// Without a game-wide record neither step changes anything.
void PropertiesManager::ApplyGameProperties() {
    ApplyCertificationSettings();
    if (GameProperties* game = GetGameProperties()) {
        LoadRankTables(*game);
    }
}

// For each known certification, looks up keys made of a fixed prefix and the certification's name.
// A key that is missing leaves the present setting as it was.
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
        // Cost and default change together, and only if the text exists and parses as an integer.
        if (game->GetPropertyText(InternName(("cert_cost_" + suffix).c_str()), text) &&
            Properties::ParseInteger(text.c_str(), cost)) {
            SetCertificationCost(certification, cost);
            // A certification that costs nothing is held by default: cost 0 sets the default, cost
            // 1 clears it.
            SetCertificationDefault(certification, cost < 1);
        }
        std::vector<StringRef> list;
        if (game->GetStringRefVector(InternName(("cert_prereq_" + suffix).c_str()), list)) {
            // The listed names replace the earlier prerequisites; without this, applying the
            // settings again would add to them.
            ClearCertificationPrerequisites(certification);
            for (StringRef other : list) {
                AddCertificationPrerequisite(certification, other);
            }
        }
        // The vector is shared by the three relations, so it is emptied before each further read.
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

// Picks the getter by the class of the name, so the caller needn't know the record type. The table
// is built on the first call and holds no manager state, so all managers can share it.
GameObjectProperties* PropertiesManager::GetGameObjectProperties(StringRef name) {
    static const propertiesmanager_detail::GameObjectGetterTable table;
    const uint32_t id = GetClassId(name);
    // The range test must come first, since it keeps the id within the array; class 91, for
    // example, has its own Find method and no game object getter.
    if (id > static_cast<uint32_t>(ObjectClassId::kLastGameObjectClass) ||
        table.getters[id] == nullptr) {
        return nullptr;
    }
    return table.getters[id](*this, name);
}

// Tries the game object getters first and then armor; a name of another class gives null.
ItemProperties* PropertiesManager::FindItemProperties(StringRef name) {
    if (GameObjectProperties* gameObject = GetGameObjectProperties(name)) {
        return gameObject;
    }
    if (GetClassId(name) == static_cast<uint32_t>(ObjectClassId::kArmor)) {
        return GetArmorProperties(name);
    }
    return nullptr;
}

// Defines one Find method per use. The condition is pasted into the body, where it can read the
// local id, and the getter runs only when it holds.
#define KORVANE_FIND_BY_CLASS(Record, Getter, condition)      \
    Record* PropertiesManager::Find##Record(StringRef name) { \
        const uint32_t id = GetClassId(name);                 \
        return (condition) ? Getter(name) : nullptr;          \
    }

// None of these conditions accepts 0, so an unknown name gives null here without a getter call.
KORVANE_FIND_BY_CLASS(AmmunitionProperties, GetAmmunitionProperties, id == 2)
KORVANE_FIND_BY_CLASS(ApplicatorProperties, GetApplicatorProperties, id == 5)
KORVANE_FIND_BY_CLASS(AvatarProperties, GetAvatarProperties, id == 7 || id == 8)
KORVANE_FIND_BY_CLASS(BallProperties, GetBallProperties, id == 9)
KORVANE_FIND_BY_CLASS(BuildingProperties, GetBuildingProperties, id == 16)
KORVANE_FIND_BY_CLASS(CaptureTerminalProperties, GetCaptureTerminalProperties, id == 20 || id == 76)
KORVANE_FIND_BY_CLASS(FrameVehicleProperties, GetFrameVehicleProperties, id == 32)
KORVANE_FIND_BY_CLASS(MainTerminalProperties, GetMainTerminalProperties, id == 46)
KORVANE_FIND_BY_CLASS(MotionSensorProperties, GetMotionSensorProperties, id == 52)
KORVANE_FIND_BY_CLASS(ProjectileProperties, GetProjectileProperties, id == 59)
KORVANE_FIND_BY_CLASS(SensorShieldProperties, GetSensorShieldProperties, id == 65)
KORVANE_FIND_BY_CLASS(ShieldGeneratorProperties, GetShieldGeneratorProperties, id == 66)
KORVANE_FIND_BY_CLASS(ShifterProperties, GetShifterProperties, id == 67)
KORVANE_FIND_BY_CLASS(SpawnPointProperties, GetSpawnPointProperties, id == 68 || id == 69)
KORVANE_FIND_BY_CLASS(SpawnTubeProperties, GetSpawnTubeProperties, id == 71)
KORVANE_FIND_BY_CLASS(ZureModuleProperties, GetZureModuleProperties, id == 77)
KORVANE_FIND_BY_CLASS(ZureReceptacleProperties, GetZureReceptacleProperties, id == 79)
KORVANE_FIND_BY_CLASS(WarpgateProperties, GetWarpgateProperties, id == 84)
KORVANE_FIND_BY_CLASS(WeaponProperties, GetWeaponProperties,
                      id == 5 || propertiesmanager_detail::IsWeaponClass(id))
KORVANE_FIND_BY_CLASS(AdvancedAbilityProperties, GetAdvancedAbilityProperties, id == 91)
KORVANE_FIND_BY_CLASS(ArmorProperties, GetArmorProperties, id == 88)
KORVANE_FIND_BY_CLASS(AwardStatisticProperties, GetAwardStatisticProperties, id == 92)
KORVANE_FIND_BY_CLASS(ImplantProperties, GetImplantProperties, id == 90)
KORVANE_FIND_BY_CLASS(MapProperties, GetMapProperties, id == 93)

#undef KORVANE_FIND_BY_CLASS

InventoryObjectProperties* PropertiesManager::FindInventoryObjectProperties(StringRef name) {
    // Ammunition, applicators and weapons have records derived from InventoryObjectProperties, so
    // each goes to its own getter and comes back as the base. Only classes 42 and 49 use the plain
    // record.
    const uint32_t id = GetClassId(name);
    if (id == 2) {
        return GetAmmunitionProperties(name);
    }
    if (id == 5) {
        return GetApplicatorProperties(name);
    }
    if (propertiesmanager_detail::IsWeaponClass(id)) {
        return GetWeaponProperties(name);
    }
    if (id == 42 || id == 49) {
        return GetInventoryObjectProperties(name);
    }
    return nullptr;
}

TerminalProperties* PropertiesManager::FindTerminalProperties(StringRef name) {
    // Capture and main terminals go to their own getters, so that the record built for the name
    // has its full type even though the caller sees only the TerminalProperties part.
    const uint32_t id = GetClassId(name);
    if (propertiesmanager_detail::IsPlainTerminalClass(id)) {
        return GetTerminalProperties(name);
    }
    if (id == 20 || id == 76) {
        return GetCaptureTerminalProperties(name);
    }
    if (id == 46) {
        return GetMainTerminalProperties(name);
    }
    return nullptr;
}

VehicleProperties* PropertiesManager::FindVehicleProperties(StringRef name) {
    const uint32_t id = GetClassId(name);
    if (id == 29 || id == 40 || id == 80) {
        return GetVehicleProperties(name);
    }
    // Class 32 has its own record type, returned here as its VehicleProperties base;
    // FindFrameVehicleProperties gives the same getter's result with the full type.
    if (id == 32) {
        return GetFrameVehicleProperties(name);
    }
    return nullptr;
}
