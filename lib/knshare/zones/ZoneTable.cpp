/*
 * Holds the fixed zone table and answers all questions about zones from it. The compact source
 * rows are expanded once, on first use, into entries with a zone number and a scaled world
 * rectangle. Lookups by number scan those entries and fall back to a default row, so the simple
 * getters need no null check except for the code. Lookups by text, kind or map-data id scan the
 * same entries in table order, so the first match wins where rows share a value. Nothing changes
 * after the build, so returned references and pointers stay valid.
 */
#include "knshare/zones/ZoneTable.h"

#include "core/FileLocal.h"

#include <strings.h>

#include <array>

namespace {
namespace FILE_LOCAL {

// One row as written down: the world rectangle follows from the origin.
struct ZoneRowSource {
    const char* code;
    const char* mapName;
    const char* labelKey;
    const char* displayName;
    int32_t mapDataId;
    int32_t empire;
    int32_t kind;
    int32_t climate;
    int32_t originX;
    int32_t originY;
    // False leaves the rectangle all zero. An origin of 0, 0 with this set still gives a
    // full-sized rectangle at the corner.
    bool hasRect;
    bool cavernLink;
};

// Must equal the number of rows in kRows. More rows fail to compile, but fewer would silently
// leave zeroed rows with null texts at the end.
constexpr int32_t kZoneCount = 33;
constexpr float kPlaneWidth = 1024.0f;
constexpr float kPlaneHeight = 768.0f;
constexpr float kZoneSide = 224.0f;

// clang-format off
const ZoneRowSource kRows[kZoneCount] = {
    {"z1", "map01", "@z1", "Tarsen", 1, 3, 0, 0, 191, 355, true, true},
    {"z2", "map02", "@z2", "Morvek", 2, 3, 0, 2, 803, 300, true, true},
    {"z3", "map03", "@z3", "Caddis", 3, 3, 0, 2, 9, 531, true, true},
    {"z4", "map04", "@z4", "Ithran", 4, 3, 0, 0, 378, 28, true, true},
    {"z5", "map05", "@z5", "Fennow", 5, 3, 0, 2, 621, 168, true, true},
    {"z6", "map06", "@z6", "Corvale", 6, 3, 0, 3, -10, 7, true, true},
    {"z7", "map07", "@z7", "Estrava", 7, 3, 0, 3, 784, 529, true, true},
    {"z8", "map08", "@z8", "Oskel", 35, 3, 6, 0, 474, 503, true, false},
    {"z9", "map09", "@z9", "Selvar", 9, 3, 0, 1, 398, 276, true, true},
    {"z10", "map10", "@z10", "Amrel", 10, 3, 0, 2, 29, 228, true, true},
    {"home1", "map11", "@home1", "OL Sanctuary", 11, 1, 1, 2, 291, 580, true, false},
    {"home2", "map12", "@home2", "AU Sanctuary", 12, 0, 1, 2, 228, 120, true, false},
    {"home3", "map13", "@home3", "ZU Sanctuary", 13, 2, 1, 2, 594, 369, true, false},
    {"station1", "orbital_station", "@station1", "AU Station", 14, 0, 2, 2, 0, 0, true, false},
    {"station2", "orbital_station", "@station2", "OL Station", 15, 1, 2, 2, 0, 0, true, false},
    {"station3", "orbital_station", "@station3", "ZU Station", 16, 2, 2, 2, 0, 0, true, false},
    {"tzshtr", "map14", "@VRShooting", "VR Shooting Zone", 17, 0, 3, 2, 0, 0, true, false},
    {"tzshnc", "map14", "@VRShooting", "VR Shooting Zone", 18, 1, 3, 2, 0, 0, true, false},
    {"tzshvs", "map14", "@VRShooting", "VR Shooting Zone", 19, 2, 3, 2, 0, 0, true, false},
    {"tzdrtr", "map15", "@VRDriving", "VR Driving Zone", 20, 0, 4, 2, 0, 0, true, false},
    {"tzdrnc", "map15", "@VRDriving", "VR Driving Zone", 21, 1, 4, 2, 0, 0, true, false},
    {"tzdrvs", "map15", "@VRDriving", "VR Driving Zone", 22, 2, 4, 2, 0, 0, true, false},
    {"c1", "ugd01", "@c1", "Sabin", 23, 3, 5, 0, 29, 228, true, true},
    {"c2", "ugd02", "@c2", "Hurran", 24, 3, 5, 2, 803, 300, true, true},
    {"c3", "ugd03", "@c3", "Adrith", 25, 3, 5, 2, -10, 7, true, true},
    {"c4", "ugd04", "@c4", "Beltis", 26, 3, 5, 0, 191, 355, true, true},
    {"c5", "ugd05", "@c5", "Anvor", 27, 3, 5, 2, 621, 168, true, true},
    {"c6", "ugd06", "@c6", "Dravask", 28, 3, 5, 3, 474, 503, true, true},
    {"i1", "map99", "@i1", "Cinder", 8, 3, 0, 2, 24, 264, true, false},
    {"i2", "map98", "@i2", "Zenith", 8, 3, 0, 2, 408, -89, true, false},
    {"i3", "map97", "@i3", "Barren", 8, 3, 0, 0, -69, -88, true, false},
    {"i4", "map96", "@i4", "Crux", 8, 3, 0, 3, 484, 268, true, false},
    {"homebo", "black_ops_hq", "@homebo", "Black Ops HQ", 0, 3, 1, 2, 0, 0, false, true},
};
// clang-format on

const ZoneTableEntry kDefaultRow = {nullptr, 0, "unknown", "@Zone_unknown", "Unknown Zone", 0,
                                    3,       0, 2,         {0, 0, 0, 0},    false,          true};

// A function-local static is built on the first call, and the language makes that safe against
// concurrent first calls.
const std::array<ZoneTableEntry, kZoneCount>& Rows() {
    static const std::array<ZoneTableEntry, kZoneCount> rows = [] {
        std::array<ZoneTableEntry, kZoneCount> built{};
        for (int32_t i = 0; i < kZoneCount; ++i) {
            const ZoneRowSource& s = kRows[i];
            ZoneTableEntry& e = built[i];
            // The zone number is the row's position plus one, so z1 is 1 and homebo is 33.
            // Inserting or moving a row renumbers the ones after it; a new row belongs at the end.
            e = {s.code,   i + 1,  s.mapName, s.labelKey,   s.displayName, s.mapDataId,
                 s.empire, s.kind, s.climate, {0, 0, 0, 0}, false,         s.cavernLink};
            if (s.hasRect) {
                // Corners are fractions of the plane. For z1, origin 191, 355 gives 0.187, 0.462
                // for the first corner and 415 / 1024 = 0.405, 579 / 768 = 0.754 for the second.
                // Values can be negative, as for z6 with its x origin of -10.
                e.worldRect[0] = static_cast<float>(s.originX) / kPlaneWidth;
                e.worldRect[1] = static_cast<float>(s.originY) / kPlaneHeight;
                e.worldRect[2] = (static_cast<float>(s.originX) + kZoneSide) / kPlaneWidth;
                e.worldRect[3] = (static_cast<float>(s.originY) + kZoneSide) / kPlaneHeight;
            }
        }
        return built;
    }();
    return rows;
}

// The null test comes first because strcasecmp must not be given a null pointer.
bool TextEquals(const char* a, const char* b) {
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

// Returns 0, which is no row's number, when nothing fits. Sanctuaries are not in empire order:
// empire 0 gives 12 (home2) and empire 1 gives 11 (home1). Empire 3 gives 33, as homebo is also of
// the sanctuary kind.
int32_t FirstOfKind(int32_t kind, int32_t empire) {
    for (const ZoneTableEntry& e : Rows()) {
        if (e.kind == kind && e.empire == empire) {
            return e.zoneNumber;
        }
    }
    return 0;
}

const ZoneTableEntry* FindByCode(const char* code) {
    for (const ZoneTableEntry& e : Rows()) {
        if (TextEquals(e.code, code)) {
            return &e;
        }
    }
    return nullptr;
}

int32_t CountMapDataId(int32_t mapDataId) {
    int32_t count = 0;
    for (const ZoneTableEntry& e : Rows()) {
        if (e.mapDataId == mapDataId) {
            ++count;
        }
    }
    return count;
}

struct ZoneLists {
    std::vector<int32_t> zoneNumbers;
    std::vector<int32_t> mapDataIds;
};

// Both lists are built together on the first call of either.
const ZoneLists& Lists() {
    static const ZoneLists lists = [] {
        ZoneLists built;
        for (const ZoneTableEntry& e : Rows()) {
            built.zoneNumbers.push_back(e.zoneNumber);
            // Station and training zones stay in the number list but add no map-data id.
            if (e.kind == ZoneKind::VRShooting || e.kind == ZoneKind::VRDriving ||
                e.kind == ZoneKind::OrbitalStation) {
                continue;
            }
            bool known = false;
            // A linear search instead of a set keeps the order of first appearance. The rows i1 to
            // i4 all carry id 8, which is added once, at i1. The id 0 of homebo is added too, so
            // readers of the list must expect it.
            for (int32_t id : built.mapDataIds) {
                known = known || id == e.mapDataId;
            }
            if (!known) {
                built.mapDataIds.push_back(e.mapDataId);
            }
        }
        return built;
    }();
    return lists;
}

}  // namespace FILE_LOCAL
}  // namespace

int32_t GetZoneCount() {
    return FILE_LOCAL::kZoneCount;
}

const ZoneTableEntry& FindZoneTableEntry(int32_t zone) {
    // The default row is not part of Rows(), so scans over the table never meet it; it is only
    // returned from here.
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (e.zoneNumber == zone) {
            return e;
        }
    }
    return FILE_LOCAL::kDefaultRow;
}

bool IsValidZoneNumber(int32_t zone) {
    // Zone 0 passes because the default row's own number is 0. For 99 the default row comes back
    // and 0 differs from 99, so the result is false.
    return FindZoneTableEntry(zone).zoneNumber == zone;
}

bool IsZoneNumberInTable(int32_t zone) {
    // The lower bound is what rejects 0, which the comparison alone would accept.
    return zone >= 1 && FindZoneTableEntry(zone).zoneNumber == zone;
}

const char* GetZoneCode(int32_t zone) {
    return FindZoneTableEntry(zone).code;
}
const char* GetZoneMapName(int32_t zone) {
    return FindZoneTableEntry(zone).mapName;
}
const char* GetZoneLabelKey(int32_t zone) {
    return FindZoneTableEntry(zone).labelKey;
}
const char* GetZoneDisplayName(int32_t zone) {
    return FindZoneTableEntry(zone).displayName;
}
int32_t GetZoneMapDataId(int32_t zone) {
    // 0 can mean an unknown zone as well as homebo, which has no map data.
    return FindZoneTableEntry(zone).mapDataId;
}
int32_t GetZoneFaction(int32_t zone) {
    return FindZoneTableEntry(zone).empire;
}
int32_t GetZoneClimate(int32_t zone) {
    return FindZoneTableEntry(zone).climate;
}

// The caller provides room for four floats. They are all zero for homebo and for an unknown zone.
void GetZoneWorldRect(int32_t zone, float rect[4]) {
    const ZoneTableEntry& e = FindZoneTableEntry(zone);
    for (int i = 0; i < 4; ++i) {
        rect[i] = e.worldRect[i];
    }
}

bool IsOptionalZone(int32_t zone) {
    return FindZoneTableEntry(zone).optional;
}
bool IsCavernLinkZone(int32_t zone) {
    // Also true for an unknown zone, since the default row has the flag set.
    return FindZoneTableEntry(zone).cavernLink;
}

bool IsContinentZone(int32_t zone) {
    // The default row has kind 0, so an unknown number counts as a continent here. Check the
    // number with IsZoneNumberInTable first where that matters.
    return FindZoneTableEntry(zone).kind == ZoneKind::Continent;
}
bool IsSanctuaryZone(int32_t zone) {
    return FindZoneTableEntry(zone).kind == ZoneKind::Sanctuary;
}
bool IsOrbitalStationZone(int32_t zone) {
    return FindZoneTableEntry(zone).kind == ZoneKind::OrbitalStation;
}
bool IsVRShootingZone(int32_t zone) {
    return FindZoneTableEntry(zone).kind == ZoneKind::VRShooting;
}
bool IsVRDrivingZone(int32_t zone) {
    return FindZoneTableEntry(zone).kind == ZoneKind::VRDriving;
}
bool IsVirtualTrainingZone(int32_t zone) {
    const int32_t kind = FindZoneTableEntry(zone).kind;
    return kind == ZoneKind::VRShooting || kind == ZoneKind::VRDriving;
}
bool IsCavernZone(int32_t zone) {
    return FindZoneTableEntry(zone).kind == ZoneKind::Cavern;
}
bool IsSurfaceZone(int32_t zone) {
    // The map-data test is what excludes homebo and unknown zones, whose kinds would pass.
    // Training zones and z8 count as surface.
    const ZoneTableEntry& e = FindZoneTableEntry(zone);
    return e.kind != ZoneKind::OrbitalStation && e.kind != ZoneKind::Cavern && e.mapDataId != 0;
}

int32_t GetSanctuaryZone(int32_t empire) {
    return FILE_LOCAL::FirstOfKind(ZoneKind::Sanctuary, empire);
}
int32_t GetOrbitalStationZone(int32_t empire) {
    return FILE_LOCAL::FirstOfKind(ZoneKind::OrbitalStation, empire);
}
int32_t GetVRShootingZone(int32_t empire) {
    return FILE_LOCAL::FirstOfKind(ZoneKind::VRShooting, empire);
}
int32_t GetVRDrivingZone(int32_t empire) {
    return FILE_LOCAL::FirstOfKind(ZoneKind::VRDriving, empire);
}

int32_t GetZoneNumberByCode(const char* code) {
    const ZoneTableEntry* e = FILE_LOCAL::FindByCode(code);
    return e != nullptr ? e->zoneNumber : 0;
}

// An unknown or null code still gives a usable key, that of the default row, and never null.
const char* GetZoneLabelKeyByCode(const char* code) {
    const ZoneTableEntry* e = FILE_LOCAL::FindByCode(code);
    return e != nullptr ? e->labelKey : FILE_LOCAL::kDefaultRow.labelKey;
}

// Map names are not unique, so the earliest row decides: map14 gives tzshtr and orbital_station
// gives station1.
const char* GetZoneCodeByMapName(const char* mapName) {
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (FILE_LOCAL::TextEquals(e.mapName, mapName)) {
            return e.code;
        }
    }
    return nullptr;
}

// The three shooting zones share one display name, so that name gives 17, the first of them; the
// driving zones likewise give 20.
int32_t GetZoneNumberByDisplayName(const char* displayName) {
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (FILE_LOCAL::TextEquals(e.displayName, displayName)) {
            return e.zoneNumber;
        }
    }
    return 0;
}

bool IsZoneName(const char* text) {
    using FILE_LOCAL::TextEquals;
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (TextEquals(e.code, text) || TextEquals(e.displayName, text) ||
            TextEquals(e.mapName, text)) {
            return true;
        }
    }
    return false;
}

bool IsSharedMapDataId(int32_t mapDataId) {
    return FILE_LOCAL::CountMapDataId(mapDataId) > 1;
}

bool ZoneSharesMapData(int32_t zone) {
    const ZoneTableEntry& e = FindZoneTableEntry(zone);
    // The number comparison rejects unknown zones, and zone 0 needs its own test because it equals
    // the default row's number. Zone 29 (i1) gives true, as id 8 is used by four rows.
    return e.zoneNumber == zone && zone != 0 && IsSharedMapDataId(e.mapDataId);
}

void GetCavernZoneNumbers(std::vector<int32_t>& zones) {
    // Old contents are dropped, so the caller can reuse one vector. The result is 23 to 28.
    zones.clear();
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (e.kind == ZoneKind::Cavern) {
            zones.push_back(e.zoneNumber);
        }
    }
}

void GetZonesByMapDataId(int32_t mapDataId, std::vector<int32_t>& zones) {
    zones.clear();
    // Id 0 stands for no map data; without this return it would match homebo and yield zone 33.
    if (mapDataId == 0) {
        return;
    }
    for (const ZoneTableEntry& e : FILE_LOCAL::Rows()) {
        if (e.mapDataId == mapDataId) {
            zones.push_back(e.zoneNumber);
        }
    }
}

// The reference is to a static list that lives until the program ends, so callers need no copy.
const std::vector<int32_t>& GetZoneNumberList() {
    return FILE_LOCAL::Lists().zoneNumbers;
}

const std::vector<int32_t>& GetZoneMapDataIdList() {
    return FILE_LOCAL::Lists().mapDataIds;
}
