/*
 * Lays out the messages about zones, buildings and map objects bit by bit, along with the methods
 * that fill them. Each TransferFields walks one field list for both directions, writing the
 * members out or storing what arrives, so the order and widths of the calls are the wire format.
 * Where a part is optional, a field transferred earlier decides whether it follows, and reader and
 * writer must reach the same decision. Several adders and setters call ClearPacked after a change
 * so that an already packed message is not sent with old contents.
 */
#include "knclient/messages/ZoneInfoMessage.h"

#include "knclient/messages/SocialFieldHelpers.h"

// ---------------------------------------------------------------- TimeOfDayMessage

void TimeOfDayMessage::TransferFields(NetMessageFields& fields) {
    fields.Raw32("time", mTime);
    fields.Raw32("rate", mRate);
}

// ---------------------------------------------------------------- WeatherMessage

void WeatherMessage::AddCloud(const WeatherCloud& cloud) {
    mClouds.push_back(cloud);
    ClearPacked();
}

void WeatherMessage::AddStorm(const WeatherStorm& storm) {
    mStorms.push_back(storm);
    ClearPacked();
}

void WeatherMessage::TransferFields(NetMessageFields& fields) {
    // The count takes 32 bits, and 136 is the size of one entry in bits: 8 for the zone plus four
    // fields of 32. Adding or resizing a field means changing this number too.
    fields.List("cloudCount", mClouds, 32, 136, [&](WeatherCloud& cloud) {
        fields.Unsigned("zoneId", cloud.mZoneId, 8);
        fields.Unsigned("value1", cloud.mValue1, 32);
        fields.Unsigned("value2", cloud.mValue2, 32);
        fields.Raw32("driftX", cloud.mDriftX);
        fields.Raw32("driftY", cloud.mDriftY);
    });
    // One storm takes 32 + 32 + 8 + 8 = 80 bits.
    fields.List("stormCount", mStorms, 32, 80, [&](WeatherStorm& storm) {
        fields.Raw32("x", storm.mX);
        fields.Raw32("y", storm.mY);
        fields.Unsigned("value1", storm.mValue1, 8);
        fields.Unsigned("value2", storm.mValue2, 8);
    });
}

// ---------------------------------------------------------------- HotSpotUpdateMessage

void HotSpotUpdateMessage::AddSpot(const HotSpot& spot) {
    // 4095 is the largest count the 12-bit field in TransferFields can hold. A further spot is
    // dropped without notice, and the packed form stays as it was because nothing changed.
    if (mSpots.size() < 4095) {
        mSpots.push_back(spot);
        ClearPacked();
    }
}

void HotSpotUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("kind", mKind, 4);
    // The 60 bits per entry are three map coordinates of 20 bits each.
    fields.List("spotCount", mSpots, 12, 60, [&](HotSpot& spot) {
        socialfields::MapCoordinate(fields, "x", spot.mX);
        socialfields::MapCoordinate(fields, "y", spot.mY);
        socialfields::MapCoordinate(fields, "value", spot.mValue);
    });
}

// ---------------------------------------------------------------- BuildingInfoUpdateMessage

void BuildingInfoUpdateMessage::TransferFields(NetMessageFields& fields) {
    const bool reading = fields.IsReading();
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("buildingGuid", mBuildingGuid, 16);
    fields.Unsigned("resourceLevel", mResourceLevel, 4);
    fields.Flag("isHacked", mIsHacked);
    fields.Unsigned("hackingEmpire", mHackingEmpire, 2);
    fields.Unsigned("hackTimeLeft", mHackTimeLeft, 32);
    fields.Unsigned("empire", mEmpire, 2);
    fields.Unsigned("outfitId", mOutfitId, 32);
    // The test comes after outfitId has been transferred, so that on a read the received id is
    // already stored. Moving it up would let an earlier value decide how the rest of the stream is
    // parsed.
    if (HasOutfit()) {
        fields.WideString("outfitName", mOutfitName);
        fields.Unsigned("outfitValue", mOutfitValue, 8);
        fields.Unsigned("claimAge", mClaimAge, 32);
    } else if (reading) {
        // Nothing arrives for these fields without an outfit, so a read resets them; otherwise a
        // reused message would still show the previous building's outfit. A write leaves the
        // members alone.
        mOutfitName.clear();
        mOutfitValue = 0;
        mClaimAge = 0;
    }
    fields.Unsigned("statusCode", mStatusCode, 2);
    fields.Flag("statusFlagA", mStatusFlagA);
    fields.Flag("statusFlagB", mStatusFlagB);
    fields.Unsigned("statusBits", mStatusBits, 5);
    fields.Unsigned("benefits", mBenefits, 10);
    // The 4-bit count can say at most 15. With 20 timers stored, the first 15 are written and the
    // other five stay in the vector unsent.
    uint32_t timerCount = static_cast<uint32_t>(mTimers.size() > 15 ? 15 : mTimers.size());
    // On a read this replaces timerCount with the received number, which then drives the loop
    // below. Each timer takes 4 + 32 = 36 bits.
    fields.Count("timerCount", timerCount, 4, 36);
    if (reading) {
        mTimers.clear();
    }
    for (uint32_t i = 0; i < timerCount; ++i) {
        BuildingBenefitTimer incoming;
        // On a read mTimers has just been emptied, so mTimers[i] would be out of range; the fields
        // go into a local entry that is appended afterwards. On a write the reference is to the
        // stored timer itself.
        BuildingBenefitTimer& timer = reading ? incoming : mTimers[i];
        fields.Unsigned("timerIndex", timer.mIndex, 4);
        fields.Unsigned("timerMilliseconds", timer.mMilliseconds, 32);
        if (reading) {
            mTimers.push_back(incoming);
        }
    }
    fields.Unsigned("linkedBenefits", mLinkedBenefits, 32);
    fields.Flag("destroyed", mDestroyed);
    fields.Unsigned("infectionType", mInfectionType, 4);
    // Works like the outfit block: infectionType is transferred first, and a read without an
    // infection puts the two details back to their defaults. The two flags after this block shift
    // by three bits depending on whether it is present.
    if (HasInfection()) {
        fields.Flag("infectionDetailed", mInfectionDetailed);
        fields.Unsigned("infectionEmpire", mInfectionEmpire, 2);
    } else if (reading) {
        mInfectionDetailed = 0;
        mInfectionEmpire = kNoEmpire;
    }
    fields.Flag("statusFlagC", mStatusFlagC);
    fields.Flag("statusFlagD", mStatusFlagD);
}

// ---------------------------------------------------------------- WarpgateResponse

void WarpgateResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("response", mResponse, 4);
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("value", mValue, 32);
    // The response travels as 4 bits, so the test masks it to what the reader will see. For other
    // responses the queue values are neither sent nor changed.
    if ((mResponse & 0xF) == kQueued) {
        fields.Unsigned("queueValue1", mQueueValue1, 32);
        fields.Unsigned("queueValue2", mQueueValue2, 32);
    }
}

// ---------------------------------------------------------------- ContinentalLockUpdateMessage

void ContinentalLockUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("empire", mEmpire, 2);
}

// ---------------------------------------------------------------- ZonePopulationUpdateMessage

void ZonePopulationUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("capacity", mCapacity, 32);
    // Limit and population alternate for each empire slot: limit 0, population 0, limit 1 and so
    // on. Splitting this into two loops would change the format.
    for (int i = 0; i < kEmpireSlots; ++i) {
        fields.Unsigned("empireLimit", mEmpireLimit[i], 32);
        fields.Unsigned("empirePopulation", mEmpirePopulation[i], 32);
    }
}

// ---------------------------------------------------------------- CaptureFlagUpdateMessage

bool CaptureFlagUpdateMessage::AddFlag(const CaptureFlagEntry& flag) {
    return AppendBounded(mFlags, flag, kMaxFlags);
}

void CaptureFlagUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    // The 4-bit count allows up to 15 flags. An entry takes 2 + 16 + 16 + 20 + 20 + 32 + 1 = 107
    // bits, with 20 for each map coordinate.
    fields.List("flagCount", mFlags, 4, 107, [&](CaptureFlagEntry& flag) {
        fields.Unsigned("empire", flag.mEmpire, 2);
        fields.Unsigned("building1", flag.mBuilding1, 16);
        fields.Unsigned("building2", flag.mBuilding2, 16);
        socialfields::MapCoordinate(fields, "x", flag.mX);
        socialfields::MapCoordinate(fields, "y", flag.mY);
        fields.Unsigned("time", flag.mTime, 32);
        fields.Flag("flag", flag.mFlag);
    });
}

// ---------------------------------------------------------------- ZureModuleUpdateMessage

bool ZureModuleUpdateMessage::AddModule(const ZureModuleEntry& module) {
    return AppendBounded(mModules, module, kMaxModules);
}

void ZureModuleUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    // The 6-bit count allows up to 63 modules, each of 4 + 2 + 32 + 1 + 1 + 20 + 20 = 80 bits.
    fields.List("moduleCount", mModules, 6, 80, [&](ZureModuleEntry& module) {
        fields.Unsigned("type", module.mType, 4);
        fields.Unsigned("empire", module.mEmpire, 2);
        fields.Unsigned("id", module.mId, 32);
        fields.Flag("flag1", module.mFlag1);
        fields.Flag("flag2", module.mFlag2);
        socialfields::MapCoordinate(fields, "x", module.mX);
        socialfields::MapCoordinate(fields, "y", module.mY);
    });
}

// ---------------------------------------------------------------- ZoneInfoMessage

void ZoneInfoMessage::SetInfo(uint32_t zoneId, bool active, uint32_t timeLeft) {
    mZoneId = zoneId;
    mActive = active ? 1 : 0;
    mTimeLeft = timeLeft;
    ClearPacked();
}

void ZoneInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Flag("active", mActive);
    fields.Unsigned("timeLeft", mTimeLeft, 32);
}

// ---------------------------------------------------------------- ModuleLimitsMessage

void ModuleLimitsMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("limit1", mLimit1, 8);
    fields.Unsigned("limit2", mLimit2, 6);
    fields.Unsigned("limit3", mLimit3, 3);
}

// ---------------------------------------------------------------- DensityLevelUpdateMessage

void DensityLevelUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("buildingGuid", mBuildingGuid, 16);
    // The two levels of one index are sent side by side, 3 bits each, so a level ranges from 0 to
    // 7.
    for (int i = 0; i < kLevelCount; ++i) {
        fields.Unsigned("densityLevel", mDensityLevel[i], 3);
        fields.Unsigned("enemyDensityLevel", mEnemyDensityLevel[i], 3);
    }
}

// ---------------------------------------------------------------- RespawnAMSInfoMessage

bool RespawnAMSInfoMessage::AddPoint(const RespawnPoint& point) {
    if (!AppendBounded(mPoints, point, kMaxEntries)) {
        return false;
    }
    // Keeps mCount equal to the number of stored points after an accepted add; a refused point
    // leaves it unchanged.
    mCount = static_cast<uint32_t>(mPoints.size());
    return true;
}

// The count field has two meanings. Below kNoEntriesBias it is the number of points that follow;
// from the bias upward it is a bare count with no points, sent as mCount plus the bias. A count of
// 5 without points thus travels as bias + 5 and reads back as 5. A real list therefore has to stay
// shorter than the bias, or the reader would take it for a bare count.
void RespawnAMSInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
    fields.Flag("flag", mFlag);
    const bool reading = fields.IsReading();
    uint32_t countField = 0;
    if (!reading) {
        if (mPoints.empty()) {
            // A count that would wrap the 7-bit field is sent as its largest value.
            countField = mCount + kNoEntriesBias;
            // The second test catches wraparound in the 32-bit sum: an mCount of 0xFFFFFFFF plus
            // the bias comes out as bias - 1, which the first test alone could let through as a
            // list length.
            if (countField > kMaxCountField || mCount > kMaxCountField) {
                countField = kMaxCountField;
            }
        } else {
            countField = static_cast<uint32_t>(mPoints.size());
        }
    }
    fields.Unsigned("count", countField, 7);
    if (reading) {
        mPoints.clear();
        if (countField >= kNoEntriesBias) {
            mCount = countField - kNoEntriesBias;
            return;
        }
        mCount = countField;
        // A position and a flag each.
        fields.CheckEntries("count", countField, 57);
        // Sizing the vector here lets the two loops below serve both directions: they fill these
        // new entries on a read and send the stored ones on a write. The count comes from the
        // stream, so CheckEntries has to run before this allocation.
        mPoints.resize(countField);
    }
    // All positions come first, then all flags: two points travel as position, position, flag,
    // flag. Merging the loops would interleave them and break the format.
    for (RespawnPoint& point : mPoints) {
        fields.Position("position", point.mPosition[0], point.mPosition[1], point.mPosition[2]);
    }
    for (RespawnPoint& point : mPoints) {
        fields.Flag("available", point.mAvailable);
    }
}

// ---------------------------------------------------------------- WarpgateLinkOverrideMessage

void WarpgateLinkOverrideMessage::AddLink(const WarpgateLink& link) {
    // 0xFFFF is the largest number the 16-bit link count can carry; links beyond it are ignored.
    if (mLinks.size() < 0xFFFF) {
        mLinks.push_back(link);
        ClearPacked();
    }
}

void WarpgateLinkOverrideMessage::TransferFields(NetMessageFields& fields) {
    fields.List("linkCount", mLinks, 16, 64, [&](WarpgateLink& link) {
        fields.Unsigned("zone1", link.mZone1, 16);
        fields.Unsigned("building1", link.mBuilding1, 16);
        fields.Unsigned("zone2", link.mZone2, 16);
        fields.Unsigned("building2", link.mBuilding2, 16);
    });
}

// ---------------------------------------------------------------- BroadcastWarpgateUpdateMessage

void BroadcastWarpgateUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("buildingGuid", mBuildingGuid, 16);
    // Taken by reference because a read stores each received bit in the array; a copy would lose
    // it.
    for (uint8_t& broadcast : mBroadcast) {
        fields.Flag("broadcast", broadcast);
    }
}

// ---------------------------------------------------------------- ZoneLockInfoMessage

void ZoneLockInfoMessage::SetLock(uint32_t zoneId, bool locked, bool conditional) {
    mZoneId = zoneId;
    mLocked = locked ? 1 : 0;
    mConditionalLock = conditional ? 1 : 0;
    ClearPacked();
}

void ZoneLockInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Flag("locked", mLocked);
    fields.Flag("conditionalLock", mConditionalLock);
}

// ----------------------------------------------------------------
// ZoneForcedCavernConnectionsMessage

void ZoneForcedCavernConnectionsMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("zoneId", mZoneId, 16);
    // Two bits limit the value to 0 through 3.
    fields.Unsigned("connections", mConnections, 2);
}
