// The module-limit checks over the zure modules the server reports.
#include <functional>
#include <vector>

#include "core/FileLocal.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

namespace {
namespace FILE_LOCAL {

// Counts the modules that match over the records, in zone-number order and
// list order, until n is reached; the count is compared only after it has
// been raised, so n = 0 is never reached.
bool CountModulesUpTo(const std::vector<const ZoneDataRecord*>& records, uint32_t n,
                      const std::function<bool(const ZoneZureModuleInfo&)>& counts,
                      uint32_t& counted) {
    // The early return caps counted at n: with n = 2 and three matching modules the result is true
    // and counted is 2. Only a false result leaves the full number of matches in it.
    counted = 0;
    // Records are dereferenced unchecked, so the list must hold no null record; null modules
    // inside a record are skipped below.
    for (const ZoneDataRecord* record : records) {
        for (const ZoneZureModuleInfo* module : record->zureModules) {
            if (module == nullptr || !counts(*module)) {
                continue;
            }
            if (++counted == n) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

// The pointers are borrowed from zones_, which keeps ownership, so the list must not be used after
// a record is removed.
std::vector<const ZoneDataRecord*> ZoneDataManager::ZonesInNumberOrder() const {
    std::vector<const ZoneDataRecord*> records;
    records.reserve(zones_.size());
    for (const auto& entry : zones_) {
        records.push_back(entry.second.get());
    }
    return records;
}

bool ZoneDataManager::HasEmpireModuleCount(int32_t empire, uint32_t n, uint32_t* outCount) const {
    const std::vector<const ZoneDataRecord*> records = ZonesInNumberOrder();
    uint32_t counted = 0;
    const bool reached = FILE_LOCAL::CountModulesUpTo(
        records, n,
        [empire](const ZoneZureModuleInfo& module) {
            return module.IsEmpireLimited() && module.GetEmpire() == empire;
        },
        counted);
    // The caller may pass null when only the answer matters. The value written stops at n, so it
    // is no total once the limit is reached.
    if (outCount != nullptr) {
        *outCount = counted;
    }
    return reached;
}

bool ZoneDataManager::HasZoneModuleCount(uint32_t zone, uint32_t n) const {
    std::vector<const ZoneDataRecord*> records;
    // A cavern is counted by itself, while any other zone is counted together with all zones that
    // have a record. An unknown number is no cavern and so takes the second path. A cavern without
    // a record leaves the list empty, which gives false.
    if (IsCavernZone(static_cast<int32_t>(zone))) {
        if (const ZoneDataRecord* record = FindZone(zone)) {
            records.push_back(record);
        }
    } else {
        records = ZonesInNumberOrder();
    }
    uint32_t counted = 0;
    return FILE_LOCAL::CountModulesUpTo(
        records, n, [](const ZoneZureModuleInfo& module) { return module.IsZoneLimited(); },
        counted);
}

ZoneDataManager::ModuleLimitCheck ZoneDataManager::CheckModuleLimits(int32_t empire,
                                                                     uint32_t zone) const {
    // The zone limit is tested first, so it is the one reported when both are reached. A limit of
    // 0 never blocks, since the count is at least 1 when compared.
    if (HasZoneModuleCount(zone, moduleLimits[kZoneModuleLimit])) {
        return kZoneModuleLimitReached;
    }
    if (HasEmpireModuleCount(empire, moduleLimits[kEmpireModuleLimit])) {
        return kEmpireModuleLimitReached;
    }
    return kModuleAllowed;
}
