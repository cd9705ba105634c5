// Server-set property values: one override record per changed type stands in
// for the type's cached record until the overrides are dropped.
#include <strings.h>

#include "core/FileLocal.h"
#include "knclient/game/links/GameItemAvailabilityMessage.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/properties/ClientBuildingProperties.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/properties/ClientExplosiveProperties.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/properties/ClientFlightVehicleProperties.h"
#include "knclient/properties/ClientFrameVehicleProperties.h"
#include "knclient/properties/ClientItemJoinProperties.h"
#include "knclient/properties/ClientProjectileProperties.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knclient/properties/ClientTerminalProperties.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/AdvancedAbilityProperties.h"
#include "knobjects/shared/avatar/ImplantProperties.h"
#include "knobjects/shared/buildings/MapProperties.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/GameProperties.h"

namespace {
namespace FILE_LOCAL {

// Serves twice in IsAvailableToPlayer: as the empire when no empire callback is set, and as the
// first value past the accepted range 0 to 2.
constexpr int32_t kNoEmpire = 3;

// Makes an empty record of the class chosen for a class id.
using ObjectMaker = std::unique_ptr<ClientGameObjectProperties> (*)(PropertiesManager&);
using OtherMaker = std::unique_ptr<Properties> (*)(PropertiesManager&);

// Through the manager's factory, so a shared class comes out as the client
// record class the manager builds for it.
template <class Record>
std::unique_ptr<ClientGameObjectProperties> MakeObject(PropertiesManager& manager) {
    // The result stays owned by made until the cast has succeeded, so a record that is not a
    // client object record is freed when null is returned.
    std::unique_ptr<Record> made = manager.Create<Record>();
    auto* client = dynamic_cast<ClientGameObjectProperties*>(made.get());
    if (client == nullptr) {
        return nullptr;
    }
    // Release comes only after the cast, and the new owner takes the pointer at once, so the
    // record has one owner at a time.
    static_cast<void>(made.release());
    return std::unique_ptr<ClientGameObjectProperties>(client);
}

// Needs no run-time cast: the conversion from Record to Properties is settled at compile time. A
// null from the factory passes through as null.
template <class Record>
std::unique_ptr<Properties> MakeOther(PropertiesManager& manager) {
    std::unique_ptr<Record> made = manager.Create<Record>();
    return std::unique_ptr<Properties>(made.release());
}

// Several class ids share one maker. The list refers to its ids without owning them, so rows must
// be initialised in place, as in the static table below, where the ids live as long as the table.
struct ObjectRow {
    std::initializer_list<uint32_t> classIds;
    ObjectMaker make;
};

// Classes 22, 23, 56, 74, 87, 92 and those above 93 have no row: the server
// cannot change them.
const ObjectRow kObjectRows[] = {
    {{0, 1, 4, 11, 19, 26, 27, 28, 31, 33, 34, 36, 47, 50, 55, 81, 82, 85},
     &MakeObject<GameObjectProperties>},
    {{2}, &MakeObject<AmmunitionProperties>},
    {{3, 12, 17, 21, 24, 35, 41, 44, 48, 57, 58, 61, 64, 70, 73, 78, 83},
     &MakeObject<TerminalProperties>},
    {{5}, &MakeObject<ApplicatorProperties>},
    {{6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86}, &MakeObject<WeaponProperties>},
    {{7, 8}, &MakeObject<AvatarProperties>},
    {{9, 18, 51}, &MakeObject<BallProperties>},
    {{13}, &MakeObject<ClientBillboardProperties>},
    {{14}, &MakeObject<ClientExplosiveProperties>},
    {{16}, &MakeObject<BuildingProperties>},
    {{20, 76}, &MakeObject<CaptureTerminalProperties>},
    {{25}, &MakeObject<ClientDoorProperties>},
    {{29}, &MakeObject<ClientFlightVehicleProperties>},
    {{30}, &MakeObject<ClientForceDomeProperties>},
    {{32}, &MakeObject<FrameVehicleProperties>},
    {{39}, &MakeObject<HEMineProperties>},
    {{40, 80}, &MakeObject<VehicleProperties>},
    {{42, 45, 49, 63}, &MakeObject<InventoryObjectProperties>},
    {{46}, &MakeObject<MainTerminalProperties>},
    {{52}, &MakeObject<MotionSensorProperties>},
    {{59}, &MakeObject<ProjectileProperties>},
    {{60}, &MakeObject<RadiationCloudProperties>},
    {{65}, &MakeObject<SensorShieldProperties>},
    {{66}, &MakeObject<ShieldGeneratorProperties>},
    {{67}, &MakeObject<ShifterProperties>},
    {{68, 69}, &MakeObject<SpawnPointProperties>},
    {{71}, &MakeObject<SpawnTubeProperties>},
    {{72}, &MakeObject<ClientTeleportPadProperties>},
    {{77}, &MakeObject<ZureModuleProperties>},
    {{79}, &MakeObject<ZureReceptacleProperties>},
    {{84}, &MakeObject<WarpgateProperties>},
};

// Rows for records that are not client object records. They need their own maker type and are
// entered through EnterNonObject.
struct OtherRow {
    uint32_t classId;
    OtherMaker make;
};

// An id listed here must not also stand in kObjectRows, because MakeOverrideRecord searches that
// table first and would never reach this one.
const OtherRow kOtherRows[] = {
    {88, &MakeOther<ArmorProperties>},   {89, &MakeOther<GameProperties>},
    {90, &MakeOther<ImplantProperties>}, {91, &MakeOther<AdvancedAbilityProperties>},
    {93, &MakeOther<MapProperties>},
};

// The first row holding the id wins, so an id belongs in one row only. Null means the class has no
// object row, and the caller then tries the other table.
ObjectMaker FindObjectMaker(uint32_t classId) {
    for (const ObjectRow& row : kObjectRows) {
        for (uint32_t id : row.classIds) {
            if (id == classId) {
                return row.make;
            }
        }
    }
    return nullptr;
}

OtherMaker FindOtherMaker(uint32_t classId) {
    for (const OtherRow& row : kOtherRows) {
        if (row.classId == classId) {
            return row.make;
        }
    }
    return nullptr;
}

// Compares the first 11 letters without regard to case; sizeof also counts the closing zero, hence
// the minus one. "Requirement2" matches, "require" does not, and a null key gives false.
bool IsRequirementKey(const char* key) {
    constexpr char kPrefix[] = "requirement";
    return key != nullptr && strncasecmp(key, kPrefix, sizeof kPrefix - 1) == 0;
}

}  // namespace FILE_LOCAL
}  // namespace

// Returns null for an unknown type, for a class in neither table and for a failed build; in these
// cases nothing is entered in mOverrides.
Properties* ClientGameObjectManager::MakeOverrideRecord(StringRef typeName) {
    using namespace FILE_LOCAL;
    if (!HasType(typeName)) {
        return nullptr;
    }
    const uint32_t classId = GetClassId(typeName);
    if (ObjectMaker make = FindObjectMaker(classId)) {
        std::unique_ptr<ClientGameObjectProperties> record;
        // BuildRecord sets owner, name and type number and applies the
        // entry, parents first, as for a cached record.
        Properties* built = BuildRecord(typeName, [&]() -> Properties* {
            // The outer variable keeps ownership while BuildRecord works on the bare pointer. If
            // the build fails, the record is freed when this block ends.
            record = make(*this);
            return record.get();
        });
        return built != nullptr ? mOverrides.EnterObject(typeName, std::move(record)) : nullptr;
    }
    if (OtherMaker make = FindOtherMaker(classId)) {
        std::unique_ptr<Properties> record;
        Properties* built = BuildRecord(typeName, [&]() -> Properties* {
            record = make(*this);
            return record.get();
        });
        return built != nullptr ? mOverrides.EnterNonObject(typeName, std::move(record)) : nullptr;
    }
    return nullptr;
}

bool ClientGameObjectManager::IsAvailableToPlayer(const Properties& record) const {
    // An unset callback yields 3, which the range test below turns into "not available".
    const int32_t empire = mEmpire ? mEmpire() : FILE_LOCAL::kNoEmpire;
    const auto* item = dynamic_cast<const ItemProperties*>(&record);
    // Besides rejecting records without an item part, this keeps the shift below within 0 to 2.
    if (item == nullptr || empire < 0 || empire >= FILE_LOCAL::kNoEmpire) {
        return false;
    }
    // Each empire has one bit in purchaseEmpires. With the value 5 (binary 101), empires 0 and 2
    // may buy; for empire 1, 5 >> 1 is 2, whose lowest bit is 0.
    return item->TestItemFlag(ItemProperties::kAllowed) &&
           item->TestItemFlag(ItemProperties::kCanBuy) &&
           ((item->purchaseEmpires >> empire) & 1u) != 0;
}

// Changes the type's override record, making it on the first change. True means that there was a
// record and a key, not that the key was known. The type is only logged here;
// CommitPropertyOverrides does the refresh.
bool ClientGameObjectManager::ApplyPropertyOverride(StringRef typeName, const char* key,
                                                    const char* value) {
    Properties* record = mOverrides.FindNonObject(typeName);
    if (record == nullptr) {
        record = mOverrides.FindObject(typeName);
    }
    if (record == nullptr) {
        record = MakeOverrideRecord(typeName);
    }
    if (record == nullptr || key == nullptr) {
        return false;
    }
    const bool hasItemPart = dynamic_cast<const ItemProperties*>(record) != nullptr;
    // Must be read before SetProperty, which changes this same record in place; afterwards the old
    // answer is gone.
    const bool before = IsAvailableToPlayer(*record);
    // The record's own parser bounds the value; a key it does not know is
    // ignored there and the type is still refreshed.
    (void)record->SetProperty(InternName(key), value != nullptr ? value : "");
    // The log exists only while changes are waiting; a null log is how CommitPropertyOverrides
    // knows there is nothing to do.
    if (!mOverrideLog) {
        mOverrideLog = std::make_unique<std::set<StringRef>>();
    }
    // The set holds a type once, so ten changes to one type lead to a single refresh.
    mOverrideLog->insert(typeName);
    // Without an item part there is no availability to announce, and a key starting with
    // "requirement" must not send a message either.
    if (!hasItemPart) {
        return true;
    }
    const bool after = IsAvailableToPlayer(*record);
    // IsAvailableToPlayer does not look at requirements, so a changed requirement would leave
    // before and after equal; the key test makes sure observers still hear of it.
    if (before != after || FILE_LOCAL::IsRequirementKey(key)) {
        // The message lives on the stack, so the pointer given to the observers is good only
        // during these calls.
        GameItemAvailabilityMessage message(nullptr, typeName);
        NotifyObjectObservers(&message);
        NotifyCodeObservers(&message);
    }
    return true;
}

void ClientGameObjectManager::CommitPropertyOverrides() {
    if (!mOverrideLog) {
        return;
    }
    // Taken first: a refresh may apply further changes.
    std::unique_ptr<std::set<StringRef>> log = std::move(mOverrideLog);
    // A change applied during a refresh goes into a new log in mOverrideLog. This loop does not
    // see it; it waits for the next commit.
    for (StringRef typeName : *log) {
        RefreshPropertiesByName(typeName);
    }
}
