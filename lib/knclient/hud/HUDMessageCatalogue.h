/*
 * Turns two macro lists into message ids, a row type and lookups over one constant table, so that
 * an id, its string key and its display settings are kept in a single place. The lists are
 * expanded once here for the enumerators and once more for the rows, plain messages before object
 * messages both times. That shared order lets an id serve directly as an index. Callers that know
 * the message use GetHUDMessage, callers holding only a string use FindHUDMessage, and both reach
 * the same row. The row only describes the display; showing it is the HUD's work.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The HUD's one-key messages: one row per string key with the way it is
// shown.  The rows drive both the table below and the "Show" + key
// operations of HUD (each a one-line call of HUD::ShowCatalogueMessage), so
// a message is added by adding its row.
//
// X(name, key, shape, game action, fade seconds, hold milliseconds, echo)
//   kCentre: the localized text at once (HUD::ShowLocalizedMessage);
//   kKeyPrompt: the text with the first key bound to the action, under the
//               transient rule (HUD::ShowKeyPrompt);
//   kFixed: the text at once with the row's fade and hold.
#define KORVANE_HUD_PLAIN_MESSAGES(X)                                                              \
    X(Busy, "@Busy", kCentre, 0, 2.0f, 0, false)                                                   \
    X(TooFarFromObject, "@TooFarFromObject", kCentre, 0, 2.0f, 0, false)                           \
    X(CargoWaitUntilMountDismountFinishes, "@CargoWaitUntilMountDismountFinishes", kCentre, 0,     \
      2.0f, 0, false)                                                                              \
    X(CargoCannotBailUnlessFlying, "@CargoCannotBailUnlessFlying", kCentre, 0, 2.0f, 0, false)     \
    X(CargoDistanceError, "@CargoDistanceError", kCentre, 0, 2.0f, 0, false)                       \
    X(CargoIsMountingMessage, "@CargoIsMountingMessage", kCentre, 0, 2.0f, 0, false)               \
    X(CargoIsDismountingMessage, "@CargoIsDismountingMessage", kCentre, 0, 2.0f, 0, false)         \
    X(CargoIsDismountedMessage, "@CargoIsDismountedMessage", kCentre, 0, 2.0f, 0, false)           \
    X(CargoMountOnGroundError, "@CargoMountOnGroundError", kCentre, 0, 2.0f, 0, false)             \
    X(AMSDeployedCannotMove, "@AMSDeployedCannotMove", kCentre, 0, 2.0f, 0, false)                 \
    X(TooFastToDeploy, "@TooFastToDeploy", kCentre, 0, 2.0f, 0, false)                             \
    X(Bail_DriversCannotBail, "@Bail_DriversCannotBail", kCentre, 0, 2.0f, 0, false)               \
    X(Bail_OnGroundSimplyDismount, "@Bail_OnGroundSimplyDismount", kCentre, 0, 2.0f, 0, false)     \
    X(Bail_LandingCannotBail, "@Bail_LandingCannotBail", kCentre, 0, 2.0f, 0, false)               \
    X(Bail_AllowingPlayersToBail, "@Bail_AllowingPlayersToBail", kCentre, 0, 2.0f, 0, false)       \
    X(Bail_ResumeFullControlOfVehicle, "@Bail_ResumeFullControlOfVehicle", kCentre, 0, 2.0f, 0,    \
      false)                                                                                       \
    X(Vehicle_CannotBailInSanctuaries, "@Vehicle_CannotBailInSanctuaries", kCentre, 0, 2.0f, 0,    \
      false)                                                                                       \
    X(MainTerminal_Use_SquadPlatoonLeadersOnly, "@MainTerminal_Use_SquadPlatoonLeadersOnly",       \
      kCentre, 0, 2.0f, 0, false)                                                                  \
    X(MainTerminalCannotUseNoOutfit, "@MainTerminalCannotUseNoOutfit", kCentre, 0, 2.0f, 0, false) \
    X(MainTerminalCannotUseWrongCommandRank, "@MainTerminalCannotUseWrongCommandRank", kCentre, 0, \
      2.0f, 0, false)                                                                              \
    X(MainTerminalCannotUseWrongOutfitTitle, "@MainTerminalCannotUseWrongOutfitTitle", kCentre, 0, \
      2.0f, 0, false)                                                                              \
    X(MainTerminalCannotUseNotEnoughMembers, "@MainTerminalCannotUseNotEnoughMembers", kCentre, 0, \
      2.0f, 0, false)                                                                              \
    X(MainTerminalCannotUseNotEnoughOutfitPoints, "@MainTerminalCannotUseNotEnoughOutfitPoints",   \
      kCentre, 0, 2.0f, 0, false)                                                                  \
    X(MainTerminalCannotUseCapitolBuilding, "@MainTerminalCannotUseCapitolBuilding", kCentre, 0,   \
      2.0f, 0, false)                                                                              \
    X(BuildingNotCapturedMessage, "@BuildingNotCapturedMessage", kCentre, 0, 2.0f, 0, false)       \
    X(GeneratorUnderAttackMessage, "@GeneratorUnderAttackMessage", kCentre, 0, 2.0f, 0, false)     \
    X(LootUnavailable, "@LootUnavailable", kCentre, 0, 2.0f, 0, false)                             \
    X(CannotUpgradeOccupiedTurret, "@CannotUpgradeOccupiedTurret", kCentre, 0, 2.0f, 0, false)     \
    X(CaptureTerminalInvalidUse, "@CaptureTerminalInvalidUse", kCentre, 0, 2.0f, 0, false)         \
    X(FacilityUnpowered, "@FacilityUnpowered", kCentre, 0, 2.0f, 0, false)                         \
    X(NoCertification, "@NoCertification", kCentre, 0, 2.0f, 0, false)                             \
    X(NotAllowed, "@NotAllowed", kCentre, 0, 2.0f, 0, false)                                       \
    X(NotEnoughAmmoToRevive, "@NotEnoughAmmoToRevive", kCentre, 0, 2.0f, 0, false)                 \
    X(CannotHealChargingAvatar, "@CannotHealChargingAvatar", kCentre, 0, 2.0f, 0, false)           \
    X(UsingWarpGate, "@UsingWarpGate", kCentre, 0, 2.0f, 0, false)                                 \
    X(PlayerBound, "@PlayerBound", kCentre, 0, 2.0f, 0, false)                                     \
    X(PlayerUnbound, "@PlayerUnbound", kCentre, 0, 2.0f, 0, false)                                 \
    X(OSMustBeDockedToMount, "@OSMustBeDockedToMount", kCentre, 0, 2.0f, 0, false)                 \
    X(VehicleMount_BuildingHasNoPower, "@VehicleMount_BuildingHasNoPower", kCentre, 0, 2.0f, 0,    \
      false)                                                                                       \
    X(AutoDrivingOutOfBldg, "@AutoDrivingOutOfBldg", kCentre, 0, 2.0f, 0, false)                   \
    X(Vehicle_ScrambledControls, "@Vehicle_ScrambledControls", kCentre, 0, 2.0f, 0, false)         \
    X(VehiclePurchaseTerminalCannotUseDueToZureModule,                                             \
      "@VehiclePurchaseTerminalCannotUseDueToZureModule", kCentre, 0, 2.0f, 0, false)              \
    X(ReceptacleModuleAlreadyInstalled, "@ReceptacleModuleAlreadyInstalled", kCentre, 0, 2.0f, 0,  \
      false)                                                                                       \
    X(ReceptacleWrongModuleType, "@ReceptacleWrongModuleType", kCentre, 0, 2.0f, 0, false)         \
    X(ReceptacleWrongEmpire, "@ReceptacleWrongEmpire", kCentre, 0, 2.0f, 0, false)                 \
    X(ReceptacleBuildingHacked, "@ReceptacleBuildingHacked", kCentre, 0, 2.0f, 0, false)           \
    X(ReceptacleUseWrongEmpire, "@ReceptacleUseWrongEmpire", kCentre, 0, 2.0f, 0, false)           \
    X(ReceptacleAlreadyHaveModule, "@ReceptacleAlreadyHaveModule", kCentre, 0, 2.0f, 0, false)     \
    X(ReceptacleUserInHeavyArmor, "@ReceptacleUserInHeavyArmor", kCentre, 0, 2.0f, 0, false)       \
    X(ReceptacleHasCaptureFlag, "@ReceptacleHasCaptureFlag", kCentre, 0, 2.0f, 0, false)           \
    X(CradleUserWrongEmpire, "@ShowCradleUserWrongEmpire", kCentre, 0, 2.0f, 0, false)             \
    X(CradleUserSameEmpire, "@ShowCradleUserSameEmpire", kCentre, 0, 2.0f, 0, false)               \
    X(WarpGateNotOwnedByPlayersEmpire, "@WarpGateNotOwnedByPlayersEmpire", kCentre, 0, 2.0f, 0,    \
      true)                                                                                        \
    X(NoWarp_InvalidType, "@NoWarp_InvalidType", kCentre, 0, 2.0f, 0, true)                        \
    X(NoWarp_InvalidType_Passenger, "@NoWarp_InvalidType_Passenger", kCentre, 0, 2.0f, 0, true)    \
    X(NoWarp_HasCaptureFlag, "@NoWarp_HasCaptureFlag", kCentre, 0, 2.0f, 0, true)                  \
    X(NoWarp_WarpgateInactive, "@NoWarp_WarpgateInactive", kCentre, 0, 2.0f, 0, true)              \
    X(NoWarp_GeowarpLinkedBuildingsWrongEmpire, "@NoWarp_GeowarpLinkedBuildingsWrongEmpire",       \
      kCentre, 0, 2.0f, 0, true)                                                                   \
    X(LockerInfo, "@LockerInfo", kKeyPrompt, 33, 1.0f, 0, false)                                   \
    X(PurchaseTerminalUseInfo, "@PurchaseTerminalUseInfo", kKeyPrompt, 33, 1.0f, 0, false)         \
    X(RearmTerminalUseInfo, "@RearmTerminalUseInfo", kKeyPrompt, 33, 1.0f, 0, false)               \
    X(BFMTerminalUseInfo, "@BFMTerminalUseInfo", kKeyPrompt, 33, 1.0f, 0, false)                   \
    X(VehiclePurchaseTerminalUseInfo, "@VehiclePurchaseTerminalUseInfo", kKeyPrompt, 33, 1.0f, 0,  \
      false)                                                                                       \
    X(SpawnTubeUseInfo, "@SpawnTubeUseInfo", kKeyPrompt, 33, 1.0f, 0, false)                       \
    X(CertificationTerminalUseInfo, "@CertificationTerminalUseInfo", kKeyPrompt, 33, 1.0f, 0,      \
      false)                                                                                       \
    X(MainTerminal_Use_SquadPlatoonLeaders, "@MainTerminal_Use_SquadPlatoonLeaders", kKeyPrompt,   \
      33, 1.0f, 0, false)                                                                          \
    X(MainTerminalClaimUseInfo, "@MainTerminalClaimUseInfo", kKeyPrompt, 33, 1.0f, 0, false)       \
    X(MainTerminalUnclaimUseInfo, "@MainTerminalUnclaimUseInfo", kKeyPrompt, 33, 1.0f, 0, false)   \
    X(LootInfo, "@LootInfo", kKeyPrompt, 33, 1.0f, 0, false)                                       \
    X(AvatarInteraction, "@AvatarInteraction", kKeyPrompt, 33, 1.0f, 0, false)                     \
    X(PickupObject, "@PickupObject", kKeyPrompt, 33, 1.0f, 0, false)                               \
    X(DeconstructAvatarMessage, "@DeconstructAvatarMessage", kKeyPrompt, 33, 1.0f, 0, false)       \
    X(ReceptaclePlaceModule, "@ReceptaclePlaceModule", kKeyPrompt, 33, 1.0f, 0, false)             \
    X(ReceptacleReplaceModule, "@ReceptacleReplaceModule", kKeyPrompt, 33, 1.0f, 0, false)         \
    X(ReceptacleRemoveModule, "@ReceptacleRemoveModule", kKeyPrompt, 33, 1.0f, 0, false)           \
    X(ReceptacleStealModule, "@ReceptacleStealModule", kKeyPrompt, 33, 1.0f, 0, false)             \
    X(ReceptacleUse, "@ReceptacleUse", kKeyPrompt, 33, 1.0f, 0, false)                             \
    X(CargoCannotDismountOnlyBail, "@CargoCannotDismountOnlyBail", kKeyPrompt, 104, 1.0f, 0,       \
      false)                                                                                       \
    X(Vehicle_ValidDeployRegionForBuildingRefuel, "@Vehicle_ValidDeployRegionForBuildingRefuel",   \
      kFixed, 0, 1.0f, 3000, false)                                                                \
    X(VehicleIsDisabledDueToWater, "@VehicleIsDisabledDueToWater", kFixed, 0, 6.0f, 0, false)      \
    X(VehicleSpeedIsLimitedDueToCaptureFlag, "@VehicleSpeedIsLimitedDueToCaptureFlag", kFixed, 0,  \
      2.0f, 0, false)                                                                              \
    X(VehicleSpeedIsLimitedDueToZureModule, "@VehicleSpeedIsLimitedDueToZureModule", kFixed, 0,    \
      2.0f, 0, false)                                                                              \
    X(SpawnTubesBlocked, "@SpawnTubesBlocked", kFixed, 0, 2.0f, 0, false)                          \
    X(CannotCrossBarrierWithoutPermission, "@CannotCrossBarrierWithoutPermission", kFixed, 0,      \
      4.0f, 0, false)                                                                              \
    X(GeneratorOverload, "@GeneratorOverload", kFixed, 0, 1.0f, 8000, false)                       \
    X(GeneratorRestored, "@GeneratorRestored", kFixed, 0, 4.0f, 0, false)                          \
    X(Avatar_SomeoneAttemptingHeal, "@Avatar_SomeoneAttemptingHeal", kFixed, 0, 0.25f, 1000,       \
      false)                                                                                       \
    X(Avatar_SomeoneAttemptingRepair, "@Avatar_SomeoneAttemptingRepair", kFixed, 0, 0.25f, 100,    \
      false)                                                                                       \
    X(DriverNowHasControl, "@DriverNowHasControl", kFixed, 0, 10.0f, 0, false)

// The object messages: the text is a printf-style format taking the
// localized name of an object type (HUD::ShowObjectMessage), fade 1.0 s.
#define KORVANE_HUD_OBJECT_MESSAGES(X)                                                       \
    X(VehicleMount_CannotMountDueToInvalidArmorType,                                         \
      "@VehicleMount_CannotMountDueToInvalidArmorType", kObject, 0, 1.0f, 0, false)          \
    X(VehicleMount_CannotMountDueToCaptureFlag, "@VehicleMount_CannotMountDueToCaptureFlag", \
      kObject, 0, 1.0f, 0, false)                                                            \
    X(VehicleMount_CannotMountVehicleDueToCaptureFlag,                                       \
      "@VehicleMount_CannotMountVehicleDueToCaptureFlag", kObject, 0, 1.0f, 0, false)        \
    X(VehicleCargoMount_CannotMountDueToInvalidVehicleType,                                  \
      "@VehicleCargoMount_CannotMountDueToInvalidVehicleType", kObject, 0, 1.0f, 0, false)   \
    X(VehicleCargoMount_CannotMountDueToCaptureFlag,                                         \
      "@VehicleCargoMount_CannotMountDueToCaptureFlag", kObject, 0, 1.0f, 0, false)          \
    X(VehicleMount_CannotMountDueToZureModule, "@VehicleMount_CannotMountDueToZureModule",   \
      kObject, 0, 1.0f, 0, false)                                                            \
    X(VehicleMount_CannotMountVehicleDueToZureModule,                                        \
      "@VehicleMount_CannotMountVehicleDueToZureModule", kObject, 0, 1.0f, 0, false)         \
    X(VehicleCargoMount_CannotMountDueToZureModule,                                          \
      "@VehicleCargoMount_CannotMountDueToZureModule", kObject, 0, 1.0f, 0, false)           \
    X(VehicleCargoMount_CannotMountDueFrameNotCrouched,                                      \
      "@VehicleCargoMount_CannotMountDueFrameNotCrouched", kObject, 0, 1.0f, 0, false)

// The shape decides how the rest of a row is to be read. Only kKeyPrompt rows carry a nonzero
// action, and only kFixed rows carry a nonzero hold. The text of a kObject row is a format that
// still needs an object name, so it must not be shown as it stands. The row macro writes the shape
// word of each list entry after the enum's name, so renaming an enumerator here means renaming it
// in the lists too, and a new shape needs a matching branch wherever rows are shown.
enum class HUDMessageShape : uint8_t { kCentre, kKeyPrompt, kFixed, kObject };

// Values run from 0 without gaps: kBusy is 0, kTooFarFromObject 1,
// kCargoWaitUntilMountDismountFinishes 2. The object messages continue after kDriverNowHasControl,
// the last plain one. kCount comes last, so it equals the number of rows and gives the table its
// size; it is not a message itself. Inserting a row in the middle renumbers every id after it, so
// refer to messages by name and do not store the numbers where another build would read them.
enum class HUDMessageId : uint16_t {
// Takes the first argument of a row and swallows the others, so a new column in the lists needs no
// change here. The name is pasted after a k, underscores included: Bail_DriversCannotBail becomes
// kBail_DriversCannotBail. Two rows with the same name therefore fail to compile, whereas two rows
// with the same key would compile and FindHUDMessage would only ever return the first.
#define KORVANE_HUD_MESSAGE_ID(name, ...) k##name,
    // Each expansion ends in its own comma, so the two lists and kCount follow each other without
    // separators. The order must match the one used for the table. If the nine object rows came
    // first here alone, kBusy would become 9 and GetHUDMessage would answer it with the row of
    // AMSDeployedCannotMove.
    KORVANE_HUD_PLAIN_MESSAGES(KORVANE_HUD_MESSAGE_ID)
        KORVANE_HUD_OBJECT_MESSAGES(KORVANE_HUD_MESSAGE_ID)
#undef KORVANE_HUD_MESSAGE_ID
            kCount
};

// Filled by position from the list columns, so the order of the fields, of the columns and of the
// row macro has to change together. The GeneratorOverload entry, for example, becomes id
// kGeneratorOverload, key "@GeneratorOverload", shape kFixed, action 0, fade 1.0, hold 8000 and
// echo false. The rows are constants shared by all callers, so a message that needs other values
// for one showing must copy them out first.
struct HUDMessageRow {
    // Equal to the row's own index in the table. A row found by its key thus also yields the id,
    // without a second search.
    HUDMessageId id;
    // A string literal, so the pointer stays valid for the whole run and is never freed. The
    // leading @ belongs to the key and must be part of a search. Do not build the key from the
    // message name: CradleUserWrongEmpire has the key "@ShowCradleUserWrongEmpire".
    const char* key;
    HUDMessageShape shape;
    // Zero in rows of the other shapes, where it stands for no action and should not be looked up
    // as one. The prompts use 33, except CargoCannotDismountOnlyBail, which uses 104 and so names
    // a different key to the player.
    int32_t action;  // the game action of a key prompt
    // Ranges from 0.25 for the two heal and repair attempt notices to 10 for DriverNowHasControl.
    // Beware of the unit when copying values between this field and the next: a quarter of a
    // second is 0.25 here but 250 there.
    float fade;      // seconds
    // Zero in all but four fixed rows: 3000 for the building refuel notice, 8000 for
    // GeneratorOverload, 1000 for the heal attempt and 100 for the repair attempt.
    // GeneratorOverload therefore pairs eight seconds of hold with one second of fade.
    uint32_t hold;   // milliseconds
    // Set only for WarpGateNotOwnedByPlayersEmpire and the NoWarp rows, which are all centre
    // messages. An object or key prompt row with this set would be the first of its kind, so check
    // that its display path reads the flag.
    bool echo;       // also a system chat line
};

// Every row, in the order of HUDMessageId.
std::span<const HUDMessageRow> GetHUDMessageCatalogue();
// Indexes the table directly with no range check, so id must be a real message: kCount, or a
// number cast to the enum from outside, would read past the end. The reference points into the
// constant table and stays valid for the whole run, so it can be kept without copying the row.
const HUDMessageRow& GetHUDMessage(HUDMessageId id);
// The row of a key (compared exactly); null when the key has none.
const HUDMessageRow* FindHUDMessage(std::string_view key);
