/*
 * Ties property record classes to object class ids in one static table and answers three lookups
 * from it. Questions that start from a class id go through an array indexed by that id, while the
 * finder question scans the rows by type. The array is filled from the table on first use and
 * points into it, so the rows must neither move nor change once built.
 */
#include "knobjects/shared/properties/PropertyRecordTypes.h"

#include <initializer_list>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "knobjects/shared/properties/AllPropertyRecords.h"
#include "knobjects/shared/registry/ObjectClassNames.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {

using property_record_types::GameObjectGetter;

struct RecordTypeRow {
    std::type_index type;
    // Null for a record class outside the object family.
    GameObjectGetter get;
    // The object classes whose records this class holds.
    std::vector<uint32_t> classes;
    // The object classes its finder accepts.
    std::vector<uint32_t> found;
};

// Converts the Record pointer to its base on return, which gives each instantiation the same
// signature so that its address fits a GameObjectGetter.
template <class Record>
GameObjectProperties* GetAsGameObject(PropertiesManager& manager, StringRef name) {
    return manager.Get<Record>(name);
}

template <class Record>
RecordTypeRow Row(std::initializer_list<uint32_t> classes, std::initializer_list<uint32_t> found) {
    GameObjectGetter get = nullptr;
    // Taking the address instantiates GetAsGameObject, whose return would not compile for a class
    // without that base; the constant condition drops the branch for those classes.
    if constexpr (std::is_base_of_v<GameObjectProperties, Record>) {
        get = &GetAsGameObject<Record>;
    }
    return RecordTypeRow{typeid(Record), get, classes, found};
}

// Terminals and vehicles are found through their families' finders, which
// take every class of the family.
const std::vector<RecordTypeRow>& Rows() {
    // An id may stand in one `classes` list at most, since a later row would replace an earlier
    // one in ClassTable. The `found` lists may overlap: 5 is held by ApplicatorProperties, yet
    // both that row and the WeaponProperties row accept it.
    static const std::vector<RecordTypeRow> rows = {
        Row<GameProperties>({}, {}),
        Row<GameObjectProperties>({0,  1,  4,  11, 13, 14, 19, 22, 25, 26, 27, 28, 30,
                                   31, 33, 34, 36, 47, 50, 55, 56, 72, 81, 82, 85},
                                  {}),
        Row<AmmunitionProperties>({2}, {2}),
        Row<TerminalProperties>({3, 12, 17, 21, 24, 35, 41, 44, 48, 57, 58, 61, 64, 70, 73, 78, 83},
                                {}),
        Row<ApplicatorProperties>({5}, {5}),
        Row<WeaponProperties>({6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86},
                              {5, 6, 10, 15, 37, 38, 43, 53, 54, 62, 75, 86}),
        Row<AvatarProperties>({7, 8}, {7, 8}),
        Row<BallProperties>({9, 18, 51}, {9}),
        Row<BuildingProperties>({16}, {16}),
        Row<CaptureTerminalProperties>({20, 76}, {20, 76}),
        Row<VehicleProperties>({29, 40, 80}, {}),
        Row<FrameVehicleProperties>({32}, {32}),
        Row<HEMineProperties>({39}, {}),
        Row<InventoryObjectProperties>({42, 49}, {}),
        Row<MainTerminalProperties>({46}, {46}),
        Row<MotionSensorProperties>({52}, {52}),
        Row<ProjectileProperties>({}, {59}),
        Row<RadiationCloudProperties>({60}, {}),
        Row<SensorShieldProperties>({65}, {65}),
        Row<ShieldGeneratorProperties>({66}, {66}),
        Row<ShifterProperties>({}, {67}),
        Row<SpawnPointProperties>({68, 69}, {68, 69}),
        Row<SpawnTubeProperties>({71}, {71}),
        Row<ZureModuleProperties>({77}, {77}),
        Row<ZureReceptacleProperties>({79}, {79}),
        Row<WarpgateProperties>({84}, {84}),
        Row<ArmorProperties>({}, {88}),
        Row<ImplantProperties>({}, {90}),
        Row<AdvancedAbilityProperties>({}, {91}),
        Row<AwardStatisticProperties>({}, {92}),
        Row<MapProperties>({}, {93}),
    };
    return rows;
}

// The row of each object class, indexed by class id.
struct ClassTable {
    // Ids that no `classes` list names keep a null row, as 59 and 67 do: they occur in `found`
    // lists alone.
    const RecordTypeRow* rows[ObjectClassId::kLastGameObjectClass + 1] = {};

    ClassTable() {
        for (const RecordTypeRow& row : Rows()) {
            for (uint32_t id : row.classes) {
                // Written without a bound check, so an id in a `classes` list must not exceed
                // kLastGameObjectClass.
                rows[id] = &row;
            }
        }
    }

    const RecordTypeRow* Of(uint32_t classId) const {
        return classId <= static_cast<uint32_t>(ObjectClassId::kLastGameObjectClass) ? rows[classId]
                                                                                     : nullptr;
    }
};

const ClassTable& Classes() {
    static const ClassTable table;
    return table;
}

}  // namespace

namespace property_record_types {

// Null has two sources: no row holds the id, or the row's record class lies outside the object
// family.
GameObjectGetter GetterOfClass(uint32_t classId) {
    const RecordTypeRow* row = Classes().Of(classId);
    return row != nullptr ? row->get : nullptr;
}

std::type_index TypeOfClass(uint32_t classId) {
    const RecordTypeRow* row = Classes().Of(classId);
    return row != nullptr ? row->type : std::type_index(typeid(void));
}

// Reads `found`, not `classes`, so holding and finding can differ: TypeOfClass(18) is
// BallProperties, but FindsClass for BallProperties accepts 9 and refuses 18.
bool FindsClass(std::type_index type, uint32_t classId) {
    for (const RecordTypeRow& row : Rows()) {
        if (row.type == type) {
            for (uint32_t id : row.found) {
                if (id == classId) {
                    return true;
                }
            }
            // A record class has one row, so no later row could change the answer.
            return false;
        }
    }
    return false;
}

}  // namespace property_record_types
