/*
 * Supplies the name tables that link map objects to buildings. One function copies the shared
 * building-type table into a caller's map under interned names; the other rewrites the object name
 * of a shuttle according to zone, object type and current name. The strings it compares with are
 * built once and shared by all calls.
 */
#include "knshare/zones/BuildingTypeNames.h"

#include "core/FileLocal.h"
#include "knobjects/shared/buildings/BuildingTypeTable.h"

namespace {
namespace FILE_LOCAL {
struct ShuttleNames {
    StringRef typeOl{"orbital_building_ol"};
    StringRef typeAu{"orbital_building_au"};
    StringRef typeZu{"orbital_building_zu"};
    StringRef estravaShuttle{"Estrava_SHUTTLE"};
    StringRef amrelShuttle{"Amrel_SHUTTLE"};
    StringRef caddisShuttle{"Caddis_SHUTTLE"};
    StringRef shuttleIthran{"Shuttle_Ithran"};
    StringRef shuttleFennow{"Shuttle_Fennow"};
    StringRef shuttleEstrava{"Shuttle_Estrava"};
    StringRef shuttleCaddis{"Shuttle_Caddis"};
    StringRef shuttleMorvek{"Shuttle_Morvek"};
    StringRef building1{"osbldg1"};
    StringRef building2{"osbldg2"};
    StringRef building3{"osbldg3"};
};

// Built on the first call rather than during static initialisation, then kept for the life of the
// process.
const ShuttleNames& Shuttles() {
    static const ShuttleNames names;
    return names;
}
}  // namespace FILE_LOCAL
}  // namespace

// Entries already in the map stay unless the table has the same name, in which case the table's
// type replaces theirs.
void FillBuildingTypeNames(std::map<StringRef, int32_t>& map) {
    ForEachMapObjectBuildingType(
        [&map](const char* name, int32_t type) { map[InternName(name)] = type; });
}

// Meant to run once per object: the last branch of each zone takes every unlisted name, so a
// second pass in zone 11 would turn osbldg1 into osbldg3. The same shuttle name can lead to
// different buildings by zone; Shuttle_Estrava becomes osbldg3 in zone 13 but, being unlisted in
// zone 12, would reach osbldg3 there only through the last branch.
void MapShuttleBuildingName(int32_t zone, StringRef typeName, StringRef& objectName) {
    const auto& n = FILE_LOCAL::Shuttles();
    switch (zone) {
        case 11:
            if (typeName == n.typeOl) {
                objectName = objectName == n.estravaShuttle ? n.building1
                             : objectName == n.amrelShuttle ? n.building2
                                                            : n.building3;
            }
            break;
        case 12:
            if (typeName == n.typeAu) {
                objectName = objectName == n.shuttleIthran   ? n.building2
                             : objectName == n.shuttleFennow ? n.building1
                                                             : n.building3;
            }
            break;
        case 13:
            if (typeName == n.typeZu) {
                objectName = objectName == n.shuttleEstrava  ? n.building3
                             : objectName == n.shuttleIthran ? n.building2
                                                             : n.building1;
            }
            break;
        default:
            break;
    }
}
