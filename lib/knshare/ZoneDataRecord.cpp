/*
 * Frees what a zone's record owns and works out its remaining active time. Capture flags and zure
 * modules can also be destroyed on their own while the record lives on.
 */
#include "knshare/ZoneDataRecord.h"

#include "core/GameClock.h"
#include "knshare/ZoneBuildingInfo.h"
#include "knshare/ZoneBuildingLink.h"
#include "knshare/ZoneCaptureFlagInfo.h"
#include "knshare/ZoneZureModuleInfo.h"

ZoneDataRecord::~ZoneDataRecord() {
    // Buildings are freed through this list only; buildingsByGuid holds plain pointers that must
    // not be deleted a second time.
    for (ZoneBuildingInfo* building : buildings) {
        delete building;
    }
    for (ZoneBuildingLink* link : buildingLinks) {
        delete link;
    }
    DestroyCaptureFlags();
    DestroyZureModules();
}

uint32_t ZoneDataRecord::GetActiveTimeLeft() const {
    // Signed, so a passed deadline goes negative: 5000 - 7000 gives -2000 and is reported as 0.
    const int32_t left = static_cast<int32_t>(activeUntil - GameClock::Instance()->now);
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void ZoneDataRecord::DestroyCaptureFlags() {
    for (ZoneCaptureFlagInfo* flag : captureFlags) {
        delete flag;
    }
    captureFlags.clear();
}

void ZoneDataRecord::DestroyZureModules() {
    for (ZoneZureModuleInfo* module : zureModules) {
        delete module;
    }
    zureModules.clear();
}
