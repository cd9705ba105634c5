/*
 * Reads a building type's client settings and answers which physics barriers apply in a zone.
 * SetProperty first tries the numbered keys, where a prefix picks the list and the number after it
 * picks the element, then the plain key table, then the shared building record and the client
 * base. The lists grow on demand, so their lengths can differ, and a reader has to check each
 * one's size. IsPhysicsBarrierValidForZone works from the map that the zone keys fill.
 */
#include "knclient/properties/ClientBuildingProperties.h"

#include <cctype>
#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knobjects/shared/items/NumberedKey.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientBuildingProperties;

enum class List {
    kMeshPositions,
    kNames,
    kPositions,
    kAngles,
    kPhysicsBarriers,
    kInvalidZones,
    kHingeMax,
    kHingeMin,
    kHinges,
    kAnimObjects,
};

// Ties the start of a key to the list it fills. The first match wins, so "barriername2" must meet
// barriername before barrier, which would leave "name2" as its number.
struct Prefix {
    const char* text;
    List list;
};
// Longer prefixes before the ones they begin with.
constexpr Prefix kPrefixes[] = {
    {"barriermeshseq", List::kMeshPositions},
    {"barriername", List::kNames},
    {"barrier", List::kPositions},
    {"anglebarrier", List::kAngles},
    {"physicsbarrier", List::kPhysicsBarriers},
    {"invalidate_forzones_physicsbarrier", List::kInvalidZones},
    {"physicshingemax", List::kHingeMax},
    {"physicshingemin", List::kHingeMin},
    {"physicshinge", List::kHinges},
    {"buildinganimobject", List::kAnimObjects},
};

// Element n - 1 of the list, grown with fill values to n elements.
template <class Value>
Value& Element(std::vector<Value>& list, uint32_t n, const Value& fill) {
    // For n = 3 on an empty list this makes three elements and returns the last; the first two
    // hold the fill until their own keys arrive. The caller must pass n of at least 1, and the
    // reference lasts only until the list next grows.
    if (list.size() < n) {
        list.resize(n, fill);
    }
    return list[n - 1];
}

// vector<bool> hands out proxies.
void SetBit(std::vector<bool>& list, uint32_t n, const char* text) {
    if (list.size() < n) {
        list.resize(n, false);
    }
    // Text that does not parse leaves the bit as it was, though the list has already grown to n.
    bool on = false;
    if (Properties::ParseBoolean(text, on)) {
        list[n - 1] = on;
    }
}

const RecordKeyTable<Record>& Keys() {
    static const RecordKeyTable<Record> table = [] {
        RecordKeyTable<Record> t;
        // The flags start at 6, bits 1 and 2, so mounting and the use of terrain height are on
        // until a key turns them off.
        t.AddFlag("hasbuildinganimobjects", &Record::buildingFlags,
                  Record::kHasBuildingAnimObjects);
        t.AddFlag("canmount", &Record::buildingFlags, Record::kCanMount);
        t.AddFlag("useterrainformountzonez", &Record::buildingFlags,
                  Record::kUseTerrainForMountZoneZ);
        t.Add("cannotmountdisplaystring", &Record::cannotMountDisplayString);
        t.Add("force_dome_name", &Record::forceDomeName);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientBuildingProperties::ClientBuildingProperties() {
    physicsModel = InternName("building");
    destroyedPhysicsModel = InternName("destroyedbuilding");
}

ClientBuildingProperties::~ClientBuildingProperties() = default;

bool ClientBuildingProperties::SetNumberedKey(StringRef key, const char* text) {
    const char* keyText = key.c_str();
    const FILE_LOCAL::Prefix* prefix = nullptr;
    for (const FILE_LOCAL::Prefix& candidate : FILE_LOCAL::kPrefixes) {
        if (NumberedKey::HasPrefix(keyText, candidate.text)) {
            prefix = &candidate;
            break;
        }
    }
    if (prefix == nullptr) {
        return false;
    }
    const char* number = keyText + std::strlen(prefix->text);
    // Blanks between prefix and number are allowed, so "barrier 3" and "barrier3" name the same
    // element.
    while (*number == ' ' || *number == '\t') {
        ++number;
    }
    uint32_t n = 0;
    const char* rest = nullptr;
    // Numbers count from 1; a server override must not grow a list without bound.
    if (!NumberedKey::ReadOrZero(number, n, rest) || n == 0) {
        // Only the first bad number of a record is logged, which keeps one record from flooding
        // the log.
        if (!mRejectedNumberLogged) {
            mRejectedNumberLogged = true;
            klog::Error("ClientBuildingProperties", "SetProperty",
                        "%s: key '%s' is not numbered 1 to %d; ignored", GetName().c_str(), keyText,
                        Properties::kMaxIndexedEntries - 1);
        }
        // The key is reported as handled, so it is not tried again in the table or the base
        // records.
        return true;
    }
    const char* value = text != nullptr ? text : "";
    using FILE_LOCAL::Element;
    using FILE_LOCAL::List;
    const Point origin = {0.0f, 0.0f, 0.0f};
    const StringRef none = StringRef::NullName();
    switch (prefix->list) {
        case List::kPositions:
        case List::kMeshPositions: {
            Point& point =
                Element(prefix->list == List::kPositions ? barrierPositions : barrierMeshPositions,
                        n, origin);
            // Parsing into a copy keeps the old point whole when the text fails partway, for
            // example after two of three numbers.
            Point read = point;
            if (Properties::ParseVector3(value, read[0], read[1], read[2])) {
                point = read;
            }
            break;
        }
        case List::kAngles:
            (void)Properties::ParseAngle(value, Element(barrierAngles, n, 0));
            break;
        case List::kHingeMin:
            (void)Properties::ParseAngle(value, Element(physicsHingeMinAngles, n, 0));
            break;
        case List::kHingeMax:
            (void)Properties::ParseAngle(value, Element(physicsHingeMaxAngles, n, 0));
            break;
        case List::kPhysicsBarriers:
            (void)Properties::ParseStringRef(value, Element(physicsBarrierNames, n, none));
            break;
        case List::kNames:
            (void)Properties::ParseStringRef(value, Element(barrierNames, n, none));
            break;
        case List::kAnimObjects:
            (void)Properties::ParseStringRef(value, Element(buildingAnimObjectNames, n, none));
            break;
        case List::kHinges:
            FILE_LOCAL::SetBit(physicsHinges, n, value);
            break;
        case List::kInvalidZones: {
            // Indexing the map creates the entry if needed. An entry left empty excludes no zone,
            // just like a missing one.
            std::vector<int32_t>& zones = invalidZonesByPhysicsBarrier[static_cast<int32_t>(n)];
            // A second value for the same barrier replaces the first.
            zones.clear();
            (void)Properties::ParseIntegerVector(value, zones);
            break;
        }
    }
    return true;
}

bool ClientBuildingProperties::SetProperty(StringRef key, const char* text) {
    if (SetNumberedKey(key, text)) {
        return true;
    }
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    (void)BuildingProperties::SetProperty(key, text);
    return ClientGameObjectProperties::SetProperty(key, text);
}

bool ClientBuildingProperties::IsPhysicsBarrierValidForZone(int32_t barrier,
                                                            int32_t zoneIndex) const {
    auto it = invalidZonesByPhysicsBarrier.find(barrier);
    if (it == invalidZonesByPhysicsBarrier.end()) {
        return true;
    }
    for (int32_t zone : it->second) {
        // The text counts zones from 1 and callers count from 0, so a listed 3 rules out zoneIndex
        // 2.
        if (zone == zoneIndex + 1) {
            return false;
        }
    }
    return true;
}
