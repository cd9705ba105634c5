/*
 * Defines the zone and facility messages as small data holders, each tied by NetMessageOf to its
 * own message number and overriding TransferFields to pass its fields through a NetMessageFields.
 * Senders fill a message through its setters, its constructor or its public fields. Setters either
 * hand a tie of members to Store or assign directly and then call ClearPacked. Messages with
 * public fields have no such step, so fill them completely before they are packed. List messages
 * hold vectors of the plain structs declared just before them, and those with a fixed-size count
 * cap the vector in their Add method.
 */
#pragma once

// World, zone and facility messages: time of day and weather, zone state,
// facility state, capture flags and zure modules, module limits, warpgate
// settings, link overrides and warp-queue answers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// Empire value that means none.
inline constexpr uint32_t kNoEmpire = 3;

class TimeOfDayMessage : public NetMessageOf<72, kValidWhenRead> {
public:
    float GetTime() const { return mTime; }
    float GetRate() const { return mRate; }
    // Store pairs the tied members with the values by position, so both lists must keep the same
    // order: mTime takes time and mRate takes rate.
    void SetTime(float time, float rate) { Store(std::tie(mTime, mRate), time, rate); }

    void TransferFields(NetMessageFields& fields) override;

private:
    float mTime = 0.0f;
    float mRate = 0.0f;
};

struct WeatherCloud {
    uint32_t mZoneId = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    float mDriftX = 0.0f;
    float mDriftY = 0.0f;
};

// Unlike a cloud, a storm carries no zone id.
struct WeatherStorm {
    float mX = 0.0f;
    float mY = 0.0f;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
};

// Clouds and storms are separate lists with no link between their entries, and either may be
// empty.
class WeatherMessage : public NetMessageOf<149, kValidWhenRead> {
public:
    const std::vector<WeatherCloud>& GetClouds() const { return mClouds; }
    const std::vector<WeatherStorm>& GetStorms() const { return mStorms; }
    void AddCloud(const WeatherCloud& cloud);
    void AddStorm(const WeatherStorm& storm);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<WeatherCloud> mClouds;
    std::vector<WeatherStorm> mStorms;
};

// Holds no zone of its own; the zone id sits once in the message that carries the spots.
struct HotSpot {
    float mX = 0.0f;
    float mY = 0.0f;
    float mValue = 0.0f;
};

// The zone has no setter, so a message built for sending takes it from the constructor, while the
// kind is set afterwards and starts at 0.
class HotSpotUpdateMessage : public NetMessageOf<159, kValidWhenRead> {
public:
    HotSpotUpdateMessage() = default;
    explicit HotSpotUpdateMessage(uint32_t zoneId) : mZoneId(zoneId) {}

    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetKind() const { return mKind; }
    const std::vector<HotSpot>& GetSpots() const { return mSpots; }
    // The member is assigned directly instead of through Store, so ClearPacked has to follow, or a
    // form packed with the old kind could be kept.
    void SetKind(uint32_t kind) {
        mKind = kind;
        ClearPacked();
    }
    void AddSpot(const HotSpot& spot);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint32_t mKind = 0;
    std::vector<HotSpot> mSpots;
};

// One benefit timer of a facility.
struct BuildingBenefitTimer {
    uint32_t mIndex = 0;  // 0..9 name a timer; other values are ignored
    uint32_t mMilliseconds = 0;
};

// The full state of one facility.
class BuildingInfoUpdateMessage : public NetMessageOf<160, kValidWhenRead> {
public:
    // Fits in four bits, which is all that HasInfection compares.
    static constexpr uint32_t kNoInfection = 8;
    static constexpr uint32_t kBenefitTimerCount = 10;

    // Keeps the class default, kValidWhenRead; the constructor below passes kStartsValid instead,
    // because that message is filled on the spot and not read.
    BuildingInfoUpdateMessage() = default;
    // The form the client builds when one of its vehicles fills a silo.
    BuildingInfoUpdateMessage(uint32_t zoneId, uint32_t buildingGuid, uint32_t resourceLevel)
        : NetMessageOf(kStartsValid),
          mZoneId(zoneId),
          mBuildingGuid(buildingGuid),
          mResourceLevel(resourceLevel) {}

    // These fields are public and assigning them doesn't call ClearPacked, so set them before the
    // message is packed.
    uint32_t mZoneId = 0;
    uint32_t mBuildingGuid = 0;
    uint32_t mResourceLevel = 0;
    uint8_t mIsHacked = 0;
    // Starts at 3, the none value, since 0 wouldn't mean none; the same goes for mEmpire and
    // mInfectionEmpire.
    uint32_t mHackingEmpire = kNoEmpire;
    uint32_t mHackTimeLeft = 0;
    uint32_t mEmpire = kNoEmpire;
    uint32_t mOutfitId = 0;
    std::u16string mOutfitName;
    uint32_t mOutfitValue = 0;
    uint32_t mClaimAge = 0;
    uint32_t mStatusCode = 0;
    // The one status flag that starts at 1; B, C and D start at 0.
    uint8_t mStatusFlagA = 1;
    uint8_t mStatusFlagB = 0;
    uint32_t mStatusBits = 0;
    uint32_t mBenefits = 0;
    // A vector, so its type doesn't hold it to kBenefitTimerCount entries; whoever fills it must
    // mind the limit.
    std::vector<BuildingBenefitTimer> mTimers;
    uint32_t mLinkedBenefits = 0;
    uint8_t mDestroyed = 0;
    // Starts at 8 and not 0, so a fresh message reports no infection.
    uint32_t mInfectionType = kNoInfection;
    uint8_t mInfectionDetailed = 0;
    uint32_t mInfectionEmpire = kNoEmpire;
    uint8_t mStatusFlagC = 0;
    uint8_t mStatusFlagD = 0;

    // Decided by the id alone: an outfit name set beside id 0 still counts as no outfit.
    bool HasOutfit() const { return mOutfitId != 0; }
    // Looks at the low four bits only: 8 and 24 (0x18) both mask to 8 and mean none, while 0
    // counts as an infection.
    bool HasInfection() const { return (mInfectionType & 0xF) != kNoInfection; }

    void TransferFields(NetMessageFields& fields) override;
};

class WarpgateResponse : public NetMessageOf<165, kValidWhenRead> {
public:
    static constexpr uint32_t kQueued = 4;

    uint32_t GetResponse() const { return mResponse; }
    uint32_t GetObjectGuid() const { return mObjectGuid; }
    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetValue() const { return mValue; }
    uint32_t GetQueueValue1() const { return mQueueValue1; }
    uint32_t GetQueueValue2() const { return mQueueValue2; }

    // Leaves the two queue values untouched, so a reused message keeps its earlier ones until
    // SetQueueValues is called.
    void SetResponse(uint32_t response, uint32_t objectGuid, uint32_t zoneId, uint32_t value) {
        Store(std::tie(mResponse, mObjectGuid, mZoneId, mValue), response, objectGuid, zoneId,
              value);
    }
    void SetQueueValues(uint32_t value1, uint32_t value2) {
        Store(std::tie(mQueueValue1, mQueueValue2), value1, value2);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mResponse = 0;
    uint32_t mObjectGuid = 0;
    uint32_t mZoneId = 0;
    uint32_t mValue = 0;
    uint32_t mQueueValue1 = 0;
    uint32_t mQueueValue2 = 0;
};

// Built whole by the constructor, as there are no setters; a default one names zone 0 and no
// empire.
class ContinentalLockUpdateMessage : public NetMessageOf<168, kValidWhenRead> {
public:
    ContinentalLockUpdateMessage() = default;
    ContinentalLockUpdateMessage(uint32_t zoneId, uint32_t empire)
        : mZoneId(zoneId), mEmpire(empire) {}

    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetEmpire() const { return mEmpire; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint32_t mEmpire = kNoEmpire;
};

class ZonePopulationUpdateMessage : public NetMessageOf<182, kValidWhenRead> {
public:
    // Valid indexes are 0 to 3, so kNoEmpire (3) is still inside both arrays. The same index in
    // each array refers to the same slot.
    static constexpr int kEmpireSlots = 4;

    uint32_t mZoneId = 0;
    uint32_t mCapacity = 0;
    uint32_t mEmpireLimit[kEmpireSlots] = {};
    uint32_t mEmpirePopulation[kEmpireSlots] = {};

    void TransferFields(NetMessageFields& fields) override;
};

struct CaptureFlagEntry {
    // Starts at 0, not at kNoEmpire, so an entry without an empire must say so explicitly.
    uint32_t mEmpire = 0;
    uint32_t mBuilding1 = 0;
    uint32_t mBuilding2 = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    uint32_t mTime = 0;
    uint8_t mFlag = 0;
};

class CaptureFlagUpdateMessage : public NetMessageOf<192, kValidWhenRead> {
public:
    static constexpr size_t kMaxFlags = 15;

    uint32_t GetZoneId() const { return mZoneId; }
    // Handed out as const, so entries can be added only through AddFlag, which enforces kMaxFlags.
    const std::vector<CaptureFlagEntry>& GetFlags() const { return mFlags; }
    // Changes the zone only; flags already added stay in the list.
    void SetZoneId(uint32_t zoneId) {
        mZoneId = zoneId;
        ClearPacked();
    }
    // False once 15 flags are held: the count has 4 bits.
    bool AddFlag(const CaptureFlagEntry& flag);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    std::vector<CaptureFlagEntry> mFlags;
};

struct ZureModuleEntry {
    uint32_t mType = 0;
    // As with capture flags, the default is 0 and not kNoEmpire.
    uint32_t mEmpire = 0;
    uint32_t mId = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};

class ZureModuleUpdateMessage : public NetMessageOf<193, kValidWhenRead> {
public:
    static constexpr size_t kMaxModules = 63;

    uint32_t GetZoneId() const { return mZoneId; }
    // Const for the same reason as the flag list: AddModule is the way in, and it enforces
    // kMaxModules.
    const std::vector<ZureModuleEntry>& GetModules() const { return mModules; }
    void SetZoneId(uint32_t zoneId) {
        mZoneId = zoneId;
        ClearPacked();
    }
    // False once 63 modules are held.
    bool AddModule(const ZureModuleEntry& module);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    std::vector<ZureModuleEntry> mModules;
};

class ZoneInfoMessage : public NetMessageOf<198, kValidWhenRead> {
public:
    uint32_t GetZoneId() const { return mZoneId; }
    // Tests for exactly 1, so a stored 2 would read as inactive.
    bool IsActive() const { return mActive == 1; }
    uint32_t GetTimeLeft() const { return mTimeLeft; }
    void SetInfo(uint32_t zoneId, bool active, uint32_t timeLeft);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint8_t mActive = 0;
    uint32_t mTimeLeft = 0;
};

class ModuleLimitsMessage : public NetMessageOf<201, kValidWhenRead> {
public:
    uint32_t GetLimit1() const { return mLimit1; }
    uint32_t GetLimit2() const { return mLimit2; }
    uint32_t GetLimit3() const { return mLimit3; }
    // Three parameters of one type: swapping two still compiles, so keep the tie and the arguments
    // in step.
    void SetLimits(uint32_t limit1, uint32_t limit2, uint32_t limit3) {
        Store(std::tie(mLimit1, mLimit2, mLimit3), limit1, limit2, limit3);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mLimit1 = 0;
    uint32_t mLimit2 = 0;
    uint32_t mLimit3 = 0;
};

class DensityLevelUpdateMessage : public NetMessageOf<205, kValidWhenRead> {
public:
    // Sizes both arrays, which share indexes 0 to 3.
    static constexpr int kLevelCount = 4;

    uint32_t mZoneId = 0;
    uint32_t mBuildingGuid = 0;
    uint32_t mDensityLevel[kLevelCount] = {};
    uint32_t mEnemyDensityLevel[kLevelCount] = {};

    void TransferFields(NetMessageFields& fields) override;
};

struct RespawnPoint {
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint8_t mAvailable = 0;
};

// Respawn points of a deployed spawn vehicle.  The 7-bit count field holds the
// count plus 64 when no entries follow.
class RespawnAMSInfoMessage : public NetMessageOf<210, kStartsValid> {
public:
    // Tells a bare count from a list: a count of 5 with no entries goes in the field as 69, while
    // five real entries go in as 5.
    static constexpr uint32_t kNoEntriesBias = 64;
    // The largest 7-bit value, equal to 64 + 63, so a bare count can't exceed 63.
    static constexpr uint32_t kMaxCountField = 127;
    // Keeps a real entry count below kNoEntriesBias; a 64th entry would make the field look like a
    // bare count of 0.
    static constexpr size_t kMaxEntries = 63;

    RespawnAMSInfoMessage() = default;
    // Gives a count without any points, the case the bias exists for: a count of 3 leaves mCount
    // at 3 and mPoints empty.
    RespawnAMSInfoMessage(uint32_t vehicleGuid, uint8_t flag, uint32_t count)
        : mVehicleGuid(vehicleGuid), mFlag(flag), mCount(count) {}

    uint32_t GetVehicleGuid() const { return mVehicleGuid; }
    uint8_t GetFlag() const { return mFlag; }
    uint32_t GetCount() const { return mCount; }
    const std::vector<RespawnPoint>& GetPoints() const { return mPoints; }
    // False once 63 points are held.
    bool AddPoint(const RespawnPoint& point);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mVehicleGuid = 0;
    uint8_t mFlag = 1;
    // Separate from mPoints.size(), because a count may be known when no points are listed.
    uint32_t mCount = 0;
    std::vector<RespawnPoint> mPoints;
};

// Two ends, each a zone with a building in that zone; a building value belongs with the zone of
// the same number.
struct WarpgateLink {
    uint32_t mZone1 = 0;
    uint32_t mBuilding1 = 0;
    uint32_t mZone2 = 0;
    uint32_t mBuilding2 = 0;
};

class WarpgateLinkOverrideMessage : public NetMessageOf<214, kValidWhenRead> {
public:
    const std::vector<WarpgateLink>& GetLinks() const { return mLinks; }
    void AddLink(const WarpgateLink& link);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<WarpgateLink> mLinks;
};

class BroadcastWarpgateUpdateMessage : public NetMessageOf<217, kValidWhenRead> {
public:
    uint32_t mZoneId = 0;
    uint32_t mBuildingGuid = 0;
    // Indexes run from 0 to 2, so kNoEmpire (3) must not be used as an index here.
    uint8_t mBroadcast[3] = {0, 0, 0};

    void TransferFields(NetMessageFields& fields) override;
};

class ZoneLockInfoMessage : public NetMessageOf<223, kValidWhenRead> {
public:
    uint32_t GetZoneId() const { return mZoneId; }
    // Both tests want exactly 1 and read separate bytes, so neither answer implies the other.
    bool IsLocked() const { return mLocked == 1; }
    bool IsConditionalLock() const { return mConditionalLock == 1; }
    void SetLock(uint32_t zoneId, bool locked, bool conditional);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint8_t mLocked = 0;
    uint8_t mConditionalLock = 0;
};

class ZoneForcedCavernConnectionsMessage : public NetMessageOf<227, kValidWhenRead> {
public:
    uint32_t GetZoneId() const { return mZoneId; }
    uint32_t GetConnections() const { return mConnections; }
    // Store replaces zone and connections together, so the value can't be left paired with an
    // earlier zone.
    void SetConnections(uint32_t zoneId, uint32_t connections) {
        Store(std::tie(mZoneId, mConnections), zoneId, connections);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mZoneId = 0;
    uint32_t mConnections = 0;
};
