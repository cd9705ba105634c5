#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// One starting favourite of an empire: its name and its text.
struct FavoriteStart {
    std::string name;
    std::string text;
};

// The two empires of an event.
struct EventEmpires {
    int32_t first = 3;
    int32_t second = 3;
};

// The game-wide tuning record, the entry "game_properties": experience and
// squad experience, grief accounting, uplinks, zip lines, facility ownership
// by outfits, battle frame imprinting, chat spam limits, per-empire item
// lists, armour restricted per zone, events, texts and sounds.  Readers take
// the plain fields directly; the lists have getters.  Keys that it does not
// parse (the rank thresholds, the certification settings) stay as text.
class GameProperties : public Properties {
public:
    // Game flag bits.
    enum GameFlag : uint32_t {
        kUplinkSeeFriendliesCavernsEnabled = 0,
        kUplinkSeeEnemiesCavernsEnabled = 1,
        kUplinkEmpBlastCavernsEnabled = 2,
        kUplinkOrbitalStrikeCavernsEnabled = 3,
        kUplinkSquadRecallSanctuaryEnabled = 4,
        kUplinkPlatoonRecallSanctuaryEnabled = 5,
        kZipLineAvatarCollision = 6,
        kZipLineTerrainCollision = 7,
        kZipLineVehicleCollision = 8,
        kZipLineTeleportersBidirectional = 9,
        kBfmResetImprintOnUnlearn = 10,
        kContinentLockFlipsTowers = 11,
        kPlatoonLeaderCommandResetsAllSquadTimers = 12,
        kUseCowboyHats = 13,
        kUseVaxo = 15,
        kBlackopsDisabled = 17,
        kSurgeEvent = 20,
        kValentineEvent = 21,
    };
    // Lava damage levels 0..4.
    static constexpr int32_t kLavaDamageLevels = 5;
    // Zones that an armour restriction may name.
    static constexpr int32_t kMinArmorZone = 1;
    static constexpr int32_t kMaxArmorZone = 99;

    GameProperties();
    ~GameProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    bool TestGameFlag(uint32_t bit) const { return bit < 32 && ((gameFlags >> bit) & 1u) != 0; }

    // The rank that opens implant slot slot; past the end of the list the
    // last rank, 0 for an empty list.
    uint32_t GetImplantSlotRank(uint32_t slot) const;
    // Captures that empire 0..2 needs to imprint a battle frame; the largest
    // of the three for any other index.
    uint32_t GetBfmCapsToImprint(int32_t empire) const;
    // Items that empire 0..2 may buy besides those sold to it; an empty list
    // for any other index.
    const std::vector<StringRef>& GetPurchaseExemptItems(int32_t empire) const;
    // "armor_not_allowed_on_zone<zone>": the armour words or model names of
    // value become the zone's list; an empty value removes it.  False when
    // the key names no zone of 1..99.
    bool ParseArmorNotAllowedOnZone(const char* keyText, const char* value);

    uint32_t gameFlags;

    // Experience, squads, grief, uplinks.
    float resecureXpMultiplier = 0.6f;
    uint32_t experienceMaxLifetimeThresholdSeconds = 300;
    float experienceMaxDistanceForNonDriverOwner = 50.0f;
    float squadXpCloseRangeSmallSquad = 45.0f;
    float squadXpCloseRangeLargeSquad = 150.0f;
    float squadXpMediumRangeSmallSquad = 150.0f;
    float squadXpMediumRangeLargeSquad = 300.0f;
    float squadXpCloseRangeXpMultiplierSmallSquad = 1.5f;
    float squadXpCloseRangeXpMultiplierLargeSquad = 1.8f;
    float squadXpLongRangeXpMultiplierSmallSquad = 1.2f;
    float squadXpLongRangeXpMultiplierLargeSquad = 1.2f;
    float squadXpSelfXpSplit = 4.0f;
    float squadXpSquadmateXpSplit = 1.0f;
    uint32_t squadXpRangeGracePeriodSeconds = 60;
    float squadXpRangeGracePeriodWarningPercentage = 0.25f;
    uint32_t squadXpMinimumMembersToDiscardFarthest = 4;
    uint32_t squadXpMinimumMembersToHaveSecondWaypoint = 6;
    uint32_t squadXpRankRequiredForTwoWaypoints = 4;
    uint32_t squadXpRankRequiredForSelfWaypoint = 0;
    uint32_t squadXpRankRequiredForWorldWaypoint = 1;
    uint32_t squadXpRankRequiredForAnymemberWaypoint = 3;
    uint32_t squadSmallSize = 4;
    uint32_t squadMediumSize = 7;
    uint32_t squadLargeSize = 10;
    uint32_t squadFlashPeriodStartMs = 2000;
    uint32_t squadFlashPeriodEndMs = 500;
    float griefMultiplierAvatar = 1.0f;
    float griefMultiplierVehicle = 1.0f;
    float griefMultiplierEquipment = 0.25f;
    int32_t griefBonusDeathPedestrian = 50;
    int32_t griefBonusDeathVehicleOccupant = 100;
    float griefThrottleMax = 0.1f;
    // The fraction of a vehicle's top speed its driver may cruise at while
    // carrying a capture flag; the record has no key for it.
    float flagCarrierSpeedFactor = 0.1f;
    int32_t griefLockMaxSeconds = 1800;
    int32_t griefDecrementRateSeconds = 1728;
    float griefMaxPointsPerPeriod = 100.0f;
    float griefMaxPointsClampPeriodSeconds = 3.0f;
    int32_t griefAccumulatorCyclePeriodSeconds = 1800;
    float uplinkSeeFriendliesResetTimeSeconds = 1200.0f;
    float uplinkSeeEnemiesResetTimeSeconds = 1200.0f;
    float uplinkEmpBlastResetTimeSeconds = 1200.0f;
    float uplinkOrbitalStrikeResetTimeSeconds = 10800.0f;
    int32_t environmentalDamageTimeInterval = 1000;
    float enemyIdentificationRange = 20.0f;
    float squadProximityFormationRadius = 25.0f;
    std::string startCerts;
    float pickupRange = 2.0f;
    float playerInteractionRange = 1.5f;
    uint32_t certUnlearnGracePeriodDays = 0;
    uint32_t maxNeutralBases = 0;

    // Zip lines, modules, facility ownership, awards, sounds, battle frames,
    // spam limits, texts.
    float zipLineSpeedMps = 5.0f;
    float zipLineVehicleDamageHealth = 50.0f;
    float zipLineVehicleDamageIntervalMs = 200.0f;
    float zipLineVehicleDamageRadiusM = 5.0f;
    float zipLinePlayerEnterRadiusXyM = 0.25f;
    float zipLinePlayerLeaveRadiusXyM = 0.5f;
    float zipLinePlayerEnterHeightM = 3.0f;
    float zipLineTerminusDeconstructTime = 30.0f;
    float zipLineTerminusDeconstructWarning1Time = 10.0f;
    float zipLineTerminusDeconstructWarning2Time = 20.0f;
    float zipLineTerminusDeconstructRadius = 3.0f;
    float zipLineTerminusDeconstructHeight = 3.0f;
    // A module timer factor that the database leaves out changes nothing.
    float zureModuleMaxTimerMultiplier = 1.0f;
    float zureModuleVehicleTimerMultiplier = 1.0f;
    float commandExperienceMultiplier = 1.0f;
    float defenseExperienceMultiplier = 1.0f;
    float lluCarrierGriefMultiplier = 3.0f;
    int32_t waypointLazerLifespanSeconds = 15;
    uint32_t empireChangeDelay = 86400;
    uint32_t baseOwnMinOutfitTitle = 4;
    uint32_t baseOwnMinCommandRank = 5;
    uint32_t baseOwnOutfitPointCost = 1000;
    uint32_t baseOwnOutfitPointReq = 2000;
    uint32_t baseOwnOutfitPointDrain = 1;
    uint32_t baseOwnOutfitPointInterval = 60000;
    uint32_t baseOwnBenefitPingMinutes = 900000;
    uint32_t baseOwnReleaseDelay = 900000;
    float opMultContinent = 1.25f;
    float opMultFacility = 2.0f;
    uint32_t awardStatisticKillMinimumAliveTimeSeconds = 30;
    uint32_t awardStatisticKillUniqueTimeSeconds = 1200;
    float awardStatisticReviveMinimumEnemyDamagePercentage = 0.25f;
    uint32_t awardStatisticReviveUniqueTimeSeconds = 1200;
    float forceDomeFirePenaltyS = 2.0f;
    float populationSensorContinentThresholdPercentage = 0.05f;
    float populationSensorCavernThresholdPercentage = 0.02f;
    uint32_t populationSensorContinentThresholdCount = 31;
    uint32_t populationSensorCavernThresholdCount = 11;
    StringRef awardCompletedSound;
    StringRef awardQualifiedSound;
    uint32_t painGruntInterval = 1000;
    uint32_t vehicleHitSoundInterval = 500;
    float earthquakeSoundVolume = 0.85f;
    float earthquakeSoundFadeInTime = 0.4f;
    float earthquakeSoundFadeOutTime = 0.8f;
    std::array<uint32_t, 3> bfmNumCapsToImprint{10, 10, 10};  // per empire
    uint32_t bfmNumKillsToImprint = 250;
    float bfmMinCapXpForCredit = 0.2f;
    float bfmMinResecureXpForCredit = 1.0f;
    float bfmImprintTime = 10.0f;
    float bfmSafetyPeriod = 10.0f;
    uint32_t bfmResecureCapInterval = 20;
    uint32_t voiceMacroSpamCount = 3;
    uint32_t voiceMacroSpamSeconds = 10;
    uint32_t broadcastSpamCount = 3;
    uint32_t broadcastSpamSeconds = 60;
    uint32_t zoneSpamCount = 5;
    uint32_t zoneSpamSeconds = 300;
    uint32_t squadleaderSpamCount = 3;
    uint32_t squadleaderSpamSeconds = 10;
    float ntuRefuelXpMultiplier = 2.0f;
    float armorBonusPctVehicles = 0.0f;
    float armorBonusPctAvatars = 0.0f;
    StringRef firstTrainingMission;
    float firstTimeHelpInspectTime = 1.0f;
    std::string appealUrl;
    std::string appealUrlRus;
    std::string vaxoAppealUrl;
    std::string vaxoAppealUrlRus;
    std::vector<uint32_t> tacticsDataRefreshRates;
    StringRef globalStatusAuMailFrom;
    StringRef globalStatusAuMailSubject;
    StringRef globalStatusAuMailText;
    StringRef globalStatusOlMailFrom;
    StringRef globalStatusOlMailSubject;
    StringRef globalStatusOlMailText;
    StringRef globalStatusZuMailFrom;
    StringRef globalStatusZuMailSubject;
    StringRef globalStatusZuMailText;
    uint32_t deployableOwnershipLostSeconds = 300;
    std::string favBlackops;

    // Numbered, per-empire and per-name keys.
    std::vector<int32_t> lavaDamage;  // by level 0..4
    std::array<std::string, 3> favDefault;
    std::array<std::vector<FavoriteStart>, 3> favStart;
    std::vector<uint32_t> implantSlotRanks;
    std::vector<float> griefAccumulatorMultipliers;
    std::vector<float> griefAccumulatorMinGriefPoints;
    std::map<StringRef, std::vector<StringRef>> eventOverrideCerts;
    std::map<StringRef, EventEmpires> events;
    std::array<std::vector<StringRef>, 3> purchaseExempt;
    std::map<int32_t, std::vector<StringRef>> armorNotAllowedOnZone;  // zone to avatar models
    std::vector<std::vector<StringRef>> repairLevelCerts;

private:
    // The numbered and per-empire keys; true when key begins with one of
    // their prefixes (the key is then consumed, parsed or not).
    bool SetPrefixedProperty(const char* key, const char* text);
    void SetBfmCapsToImprint(const char* text);
};
