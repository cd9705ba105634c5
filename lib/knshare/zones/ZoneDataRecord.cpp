/*
 * Sets up and tears down the record of one zone, and works out how much of its active time is
 * left. The destructor uses the same two Destroy methods that can empty the flag and module lists
 * on their own.
 */
#include "knshare/zones/ZoneDataRecord.h"

#include "core/GameClock.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneBuildingLink.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

// Out of line: the owned lists need their element classes complete.
ZoneDataRecord::ZoneDataRecord(uint32_t zone, int32_t holdingEmpire)
    : zoneNumber(zone), holdingEmpire(holdingEmpire) {}

ZoneDataRecord::~ZoneDataRecord() {
    // The guid map only points into buildings, so it goes first and never holds dangling pointers.
    buildingsByGuid.clear();
    buildings.clear();
    buildingLinks.clear();
    DestroyCaptureFlags();
    DestroyZureModules();
}

uint32_t ZoneDataRecord::GetActiveTimeLeft() const {
    // Read as signed, a passed deadline turns negative instead of huge: 1000 - 1500 gives -500,
    // hence 0.
    const int32_t left = static_cast<int32_t>(activeUntil - GameClock::Get()->now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void ZoneDataRecord::DestroyCaptureFlags() {
    captureFlags.clear();
}

void ZoneDataRecord::DestroyZureModules() {
    zureModules.clear();
}
