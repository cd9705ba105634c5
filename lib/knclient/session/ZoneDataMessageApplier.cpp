/*
 * Writes zone, building and warpgate messages from the server into the zone data held by zones_,
 * then tells followUps_ what changed. Handlers for a single zone first check its number, and a
 * rejected message is logged and changes nothing. Stored values are written before the follow-up
 * call, so followUps_ can read the new state back from the zone data. followUps_ may be null, in
 * which case the data is still updated but nobody is notified. Hot spots are the exception: they
 * are stored nowhere here and go straight to followUps_.
 */
#include "knclient/session/ZoneDataMessageApplier.h"

#include "core/diagnostics/Log.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneDataRecord.h"
#include "knshare/zones/ZoneTable.h"
#include "knshare/zones/ZoneZureModuleInfo.h"

// True means FindZone found a record for this number, so callers may dereference a later FindZone
// result without testing it again. The message argument only labels the log line.
bool ZoneDataMessageApplier::AcceptZone(uint32_t zone, const char* message) const {
    if (IsZoneNumberInTable(static_cast<int32_t>(zone)) && zones_.FindZone(zone) != nullptr) {
        return true;
    }
    klog::Error("ZoneDataMessageApplier", message, "Dropped a message for zone %u", zone);
    return false;
}

void ZoneDataMessageApplier::HandleMessage(const HotSpotUpdateMessage& m) {
    // Only the table range is tested here, not the presence of a zone record, because this handler
    // reads nothing from zones_.
    if (!IsZoneNumberInTable(static_cast<int32_t>(m.GetZoneId()))) {
        klog::Error("ZoneDataMessageApplier", "HotSpotUpdate", "Dropped a message for zone %u",
                    m.GetZoneId());
        return;
    }
    // Zones without hot spots (orbital stations, no map data) are no fault.
    if (followUps_ != nullptr) {
        followUps_->ApplyHotSpots(m);
    }
}

void ZoneDataMessageApplier::HandleMessage(const DensityLevelUpdateMessage& m) {
    if (!AcceptZone(m.mZoneId, "DensityLevelUpdate")) {
        return;
    }
    ZoneBuildingInfo* info = zones_.FindBuildingInfo(m.mZoneId, m.mBuildingGuid);
    if (info == nullptr) {
        klog::Error("ZoneDataMessageApplier", "DensityLevelUpdate", "No building %u in zone %u",
                    m.mBuildingGuid, m.mZoneId);
        return;
    }
    // Both arrays are indexed by the same empire slot, so each pass fills the A and B values of
    // one empire.
    for (uint32_t i = 0; i < DensityLevelUpdateMessage::kLevelCount; ++i) {
        info->SetEmpireValueA(i, static_cast<int32_t>(m.mDensityLevel[i]));
        info->SetEmpireValueB(i, static_cast<int32_t>(m.mEnemyDensityLevel[i]));
    }
}

void ZoneDataMessageApplier::HandleMessage(const BuildingInfoUpdateMessage& m, bool currentZone) {
    if (!AcceptZone(m.mZoneId, "BuildingInfoUpdate")) {
        return;
    }
    ZoneBuildingInfo* info = zones_.FindBuildingInfo(m.mZoneId, m.mBuildingGuid);
    if (info == nullptr) {
        klog::Error("ZoneDataMessageApplier", "BuildingInfoUpdate", "No building %u in zone %u",
                    m.mBuildingGuid, m.mZoneId);
        return;
    }
    // These three must be read before the setters below overwrite them; they are compared with the
    // new values to work out linkStateChanged.
    const int32_t oldEmpire = info->GetEmpire();
    const int32_t oldHackEmpire = info->GetHackEmpire();
    const bool oldHacked = info->IsHacked();
    info->SetLevel(static_cast<int32_t>(m.mResourceLevel));
    info->SetHacked(m.mIsHacked != 0);
    info->SetHackEmpire(static_cast<int32_t>(m.mHackingEmpire));
    info->SetHackTimeLeft(m.mHackTimeLeft);
    info->SetEmpire(static_cast<int32_t>(m.mEmpire));
    info->SetClaimId(static_cast<int32_t>(m.mOutfitId));
    // Without an outfit the name is emptied and the tag and elapsed time become 0, so a previous
    // claimant's details do not linger on the building.
    info->SetClaimantName(m.HasOutfit() ? m.mOutfitName : std::u16string());
    info->SetClaimTag(m.HasOutfit() ? static_cast<int32_t>(m.mOutfitValue) : 0);
    info->SetClaimElapsed(m.HasOutfit() ? m.mClaimAge : 0);
    info->SetStateCode(m.mStatusCode);
    // The sense is inverted: a zero mStatusFlagA turns this flag on. The same field, uninverted,
    // becomes spawnTubesAvailable in the notes below.
    info->SetFlags(ZoneBuildingInfo::kFlagCaptureTheFlag, m.mStatusFlagA == 0);
    // For a building that is not a capitol the flag keeps its earlier value; mStatusFlagB still
    // reaches the follow-ups as domeBit.
    if (info->IsCapitol()) {
        info->SetFlags(ZoneBuildingInfo::kFlagCapitolFlag, m.mStatusFlagB != 0);
    }
    info->SetIndicatorBits(m.mStatusBits);
    info->SetModuleMaskA(m.mBenefits);
    // The message carries the full set of timers, so a type it does not list is cleared rather
    // than left running. The scan does not stop at the first match, so the last duplicate wins:
    // entries (2, 5000) and (2, 9000) give type 2 the value 9000. An entry whose index is not
    // below kModuleTypeCount matches no type and is ignored.
    for (uint32_t type = 0; type < ZoneBuildingInfo::kModuleTypeCount; ++type) {
        const BuildingBenefitTimer* listed = nullptr;
        for (const BuildingBenefitTimer& timer : m.mTimers) {
            listed = timer.mIndex == type ? &timer : listed;
        }
        if (listed != nullptr) {
            info->SetModuleTimer(type, listed->mMilliseconds);
        } else {
            info->ClearModuleTimer(type);
        }
    }
    info->SetModuleMaskB(m.mLinkedBenefits);
    info->SetServerFlagA(m.mDestroyed != 0);
    // Only the low four bits of the infection type are kept, so 0x13 is stored as 3.
    info->SetStatus(static_cast<int32_t>(m.mInfectionType & 0xF), m.mInfectionDetailed != 0,
                    static_cast<int32_t>(m.mInfectionEmpire));
    info->SetServerFlagB(m.mStatusFlagC != 0);
    info->SetServerFlagC(m.mStatusFlagD != 0);
    if (followUps_ != nullptr) {
        BuildingUpdateNotes notes;
        // Compares what the building now reports with the values saved earlier. An update that
        // alters only the level or the timers leaves this false, yet the follow-up is still
        // called.
        notes.linkStateChanged = info->GetEmpire() != oldEmpire ||
                                 info->GetHackEmpire() != oldHackEmpire ||
                                 info->IsHacked() != oldHacked;
        notes.currentZone = currentZone;
        notes.spawnTubesAvailable = m.mStatusFlagA != 0;
        notes.domeBit = m.mStatusFlagB != 0;
        followUps_->OnBuildingUpdated(*info, notes);
    }
}

void ZoneDataMessageApplier::HandleMessage(const ContinentalLockUpdateMessage& m) {
    if (!AcceptZone(m.GetZoneId(), "ContinentalLockUpdate")) {
        return;
    }
    // Not null, since AcceptZone has just found this record.
    ZoneDataRecord* record = zones_.FindZone(m.GetZoneId());
    const auto empire = static_cast<int32_t>(m.GetEmpire());
    // A repeated lock is no news.
    if (record->holdingEmpire == empire) {
        return;
    }
    record->holdingEmpire = empire;
    if (followUps_ != nullptr) {
        followUps_->OnContinentLockChanged(m.GetZoneId(), empire);
    }
}

void ZoneDataMessageApplier::HandleMessage(const ZonePopulationUpdateMessage& m) {
    if (!AcceptZone(m.mZoneId, "ZonePopulationUpdate")) {
        return;
    }
    ZoneDataRecord* record = zones_.FindZone(m.mZoneId);
    record->populationLimit = static_cast<int32_t>(m.mCapacity);
    for (int i = 0; i < ZonePopulationUpdateMessage::kEmpireSlots; ++i) {
        record->empirePopulationLimits[i] = static_cast<int32_t>(m.mEmpireLimit[i]);
        record->empirePopulations[i] = static_cast<int32_t>(m.mEmpirePopulation[i]);
    }
    if (followUps_ != nullptr) {
        followUps_->OnZonePopulation(m.mZoneId);
    }
}

void ZoneDataMessageApplier::HandleMessage(const CaptureFlagUpdateMessage& m) {
    if (!AcceptZone(m.GetZoneId(), "CaptureFlagUpdate")) {
        return;
    }
    // The message replaces the zone's whole list, so the old flags go first; an empty message
    // leaves the zone with none.
    zones_.ClearCaptureFlags(m.GetZoneId());
    for (const CaptureFlagEntry& flag : m.GetFlags()) {
        const ZoneCaptureFlagInfo info(m.GetZoneId(), static_cast<int32_t>(flag.mEmpire),
                                       flag.mBuilding1, flag.mBuilding2, flag.mX, flag.mY,
                                       flag.mTime, flag.mFlag != 0);
        // A flag that cannot be added is logged and the rest are still tried, so the follow-up
        // below may see a partial list.
        if (!zones_.AddCaptureFlagInformation(m.GetZoneId(), info)) {
            klog::Error("ZoneDataMessageApplier", "HandleMessage",
                        "Unable to add capture flag info to zone %u", m.GetZoneId());
        }
    }
    if (followUps_ != nullptr) {
        followUps_->OnCaptureFlags(m.GetZoneId());
    }
}

void ZoneDataMessageApplier::HandleMessage(const ZureModuleUpdateMessage& m) {
    if (!AcceptZone(m.GetZoneId(), "ZureModuleUpdate")) {
        return;
    }
    // As with capture flags, the list is replaced rather than merged, but no follow-up is called
    // afterwards.
    zones_.ClearZureModules(m.GetZoneId());
    for (const ZureModuleEntry& module : m.GetModules()) {
        const ZoneZureModuleInfo info(m.GetZoneId(), module.mType,
                                      static_cast<int32_t>(module.mEmpire), module.mId,
                                      module.mFlag1 != 0, module.mFlag2 != 0, module.mX, module.mY);
        if (!zones_.AddZureModuleInformation(m.GetZoneId(), info)) {
            klog::Error("ZoneDataMessageApplier", "HandleMessage",
                        "Unable to add Zure module info to zone %u", m.GetZoneId());
        }
    }
}

void ZoneDataMessageApplier::HandleMessage(const ZoneInfoMessage& m) {
    if (AcceptZone(m.GetZoneId(), "ZoneInfo")) {
        zones_.SetZoneActive(m.GetZoneId(), m.IsActive(), m.GetTimeLeft());
        if (followUps_ != nullptr) {
            followUps_->OnZoneStateChanged(m.GetZoneId());
        }
    }
}

// The limits belong to the zone data as a whole and the message names no zone, so there is nothing
// to check first.
void ZoneDataMessageApplier::HandleMessage(const ModuleLimitsMessage& m) {
    zones_.moduleLimits[0] = m.GetLimit1();
    zones_.moduleLimits[1] = m.GetLimit2();
    zones_.moduleLimits[2] = m.GetLimit3();
}

void ZoneDataMessageApplier::HandleMessage(const WarpgateLinkOverrideMessage& m) {
    for (const WarpgateLink& link : m.GetLinks()) {
        // Both ends must be accepted, or this link alone is skipped and the loop goes on. With
        // three links and one bad zone, two overrides are applied.
        if (AcceptZone(link.mZone1, "WarpgateLinkOverride") &&
            AcceptZone(link.mZone2, "WarpgateLinkOverride")) {
            zones_.OverrideWarpgateLink(link.mZone1, link.mBuilding1, link.mZone2, link.mBuilding2);
        }
    }
    // Called once after the whole list, even when no link was accepted, rather than once for each
    // link.
    if (followUps_ != nullptr) {
        followUps_->OnWarpgateLinksOverridden();
    }
}

void ZoneDataMessageApplier::HandleMessage(const BroadcastWarpgateUpdateMessage& m) {
    if (!AcceptZone(m.mZoneId, "BroadcastWarpgateUpdate")) {
        return;
    }
    // A building that is not found ends the handling quietly, with no log line and no follow-up.
    if (ZoneBuildingInfo* info = zones_.FindBuildingInfo(m.mZoneId, m.mBuildingGuid)) {
        for (int32_t empire = 0; empire < 3; ++empire) {
            info->SetBroadcast(empire, m.mBroadcast[empire] != 0);
        }
        if (followUps_ != nullptr) {
            followUps_->OnBroadcastWarpgate(*info);
        }
    }
}

void ZoneDataMessageApplier::HandleMessage(const ZoneLockInfoMessage& m) {
    if (AcceptZone(m.GetZoneId(), "ZoneLockInfo")) {
        // Both lock settings are stored before the follow-up, so it never sees a new one paired
        // with an old one.
        zones_.SetZoneLocked(m.GetZoneId(), m.IsLocked());
        zones_.SetZoneLockedWhileUnheld(m.GetZoneId(), m.IsConditionalLock());
        if (followUps_ != nullptr) {
            followUps_->OnZoneStateChanged(m.GetZoneId());
        }
    }
}

void ZoneDataMessageApplier::HandleMessage(const ZoneForcedCavernConnectionsMessage& m) {
    if (AcceptZone(m.GetZoneId(), "ZoneForcedCavernConnections")) {
        zones_.SetForcedCavernConnections(m.GetZoneId(), static_cast<int32_t>(m.GetConnections()));
        if (followUps_ != nullptr) {
            // The same notification serves activity, lock and cavern changes, and it carries only
            // the zone number, so the receiver has to look up what changed.
            followUps_->OnZoneStateChanged(m.GetZoneId());
        }
    }
}
