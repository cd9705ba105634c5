#pragma once
#include <cstdint>
#include <vector>

// The fixed table of the 33 zones a player can be in, plus the default row
// that every lookup of an unknown zone returns.  Filled once at start; every
// lookup is a pure function of its argument.
struct ZoneTableEntry {
    const char* code;         // "z1", "home1", "c1" ...; null in the default row
    int32_t zoneNumber;       // 1..33; 0 in the default row
    const char* mapName;      // base name of the map files; shared by some zones
    const char* labelKey;     // key of the zone's name in the string table
    const char* displayName;  // English name
    int32_t mapDataId;        // 0: the zone has no map data
    int32_t empire;           // 0 AU, 1 OL, 2 ZU, 3 none
    int32_t kind;             // see ZoneKind
    int32_t climate;          // 0 arid, 1 and 2 temperate, 3 arctic
    float worldRect[4];       // x0, y0, x1, y1 on the world layout plane
    bool optional;            // building data may be missing
    bool cavernLink;          // a continent that takes part in the cavern links
};

namespace ZoneKind {
constexpr int32_t Continent = 0;
constexpr int32_t Sanctuary = 1;
constexpr int32_t OrbitalStation = 2;
constexpr int32_t VRShooting = 3;
constexpr int32_t VRDriving = 4;
constexpr int32_t Cavern = 5;
constexpr int32_t Island = 6;  // only z8: counts as none of the named kinds
}  // namespace ZoneKind

int32_t GetZoneCount();
// The entry of the zone number, the default row when unknown.
const ZoneTableEntry& FindZoneTableEntry(int32_t zone);
// True for 1..33 and for 0 (the default row's number).
bool IsValidZoneNumber(int32_t zone);
// True for the numbers of the table's rows only (1..33).  Zone numbers that
// come from outside are checked with this before they are used.
bool IsZoneNumberInTable(int32_t zone);

const char* GetZoneCode(int32_t zone);  // null for an unknown zone
const char* GetZoneMapName(int32_t zone);
const char* GetZoneLabelKey(int32_t zone);
const char* GetZoneDisplayName(int32_t zone);
int32_t GetZoneMapDataId(int32_t zone);
int32_t GetZoneFaction(int32_t zone);
int32_t GetZoneClimate(int32_t zone);
void GetZoneWorldRect(int32_t zone, float rect[4]);
bool IsOptionalZone(int32_t zone);
bool IsCavernLinkZone(int32_t zone);

bool IsContinentZone(int32_t zone);
bool IsSanctuaryZone(int32_t zone);
bool IsOrbitalStationZone(int32_t zone);
bool IsVRShootingZone(int32_t zone);
bool IsVRDrivingZone(int32_t zone);
bool IsVirtualTrainingZone(int32_t zone);
bool IsCavernZone(int32_t zone);
// Neither an orbital station nor a cavern, and with map data.
bool IsSurfaceZone(int32_t zone);

// The first zone of that kind held by the empire; 0 when none.
int32_t GetSanctuaryZone(int32_t empire);
int32_t GetOrbitalStationZone(int32_t empire);
int32_t GetVRShootingZone(int32_t empire);
int32_t GetVRDrivingZone(int32_t empire);

// Text lookups ignore letter case; a null text matches nothing.
int32_t GetZoneNumberByCode(const char* code);
const char* GetZoneLabelKeyByCode(const char* code);
const char* GetZoneCodeByMapName(const char* mapName);
int32_t GetZoneNumberByDisplayName(const char* displayName);
// The text is the code, the display name or the map name of some zone.
bool IsZoneName(const char* text);

bool IsSharedMapDataId(int32_t mapDataId);
bool ZoneSharesMapData(int32_t zone);
void GetCavernZoneNumbers(std::vector<int32_t>& zones);
// Nothing for id 0.
void GetZonesByMapDataId(int32_t mapDataId, std::vector<int32_t>& zones);
// All 33 zone numbers in table order.
const std::vector<int32_t>& GetZoneNumberList();
// The distinct map-data ids, in order of first appearance, of the zones that
// are not orbital stations or training ranges.
const std::vector<int32_t>& GetZoneMapDataIdList();

// Spellings other parts of the client use for the same lookups.
inline bool IsKnownZone(int32_t zone) {
    return IsValidZoneNumber(zone);
}
inline bool IsZoneNumber(int32_t zone) {
    return IsValidZoneNumber(zone);
}
inline int32_t GetZoneNumberByName(const char* displayName) {
    return GetZoneNumberByDisplayName(displayName);
}
inline int32_t GetShootingRangeZone(int32_t empire) {
    return GetVRShootingZone(empire);
}
inline int32_t GetDrivingRangeZone(int32_t empire) {
    return GetVRDrivingZone(empire);
}
inline bool IsSharedMapData(int32_t mapDataId) {
    return IsSharedMapDataId(mapDataId);
}
inline void GetZonesOfMapData(int32_t mapDataId, std::vector<int32_t>& zones) {
    GetZonesByMapDataId(mapDataId, zones);
}
inline void GetCavernZoneList(std::vector<int32_t>& zones) {
    GetCavernZoneNumbers(zones);
}
inline const std::vector<int32_t>& GetMapDataIdList() {
    return GetZoneMapDataIdList();
}
