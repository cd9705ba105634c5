#include "knclient/net/NetMessageCatalogue.h"

#include <array>

#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// One line per class and opcode: opcode, class, directions, delivery of the
// client's sends.
#define KN_MESSAGE(opcode, cls, directions, delivery)                                            \
    NetMessageClass {                                                                            \
        opcode, #cls, static_cast<uint8_t>(directions), NetDelivery::delivery, &MakeMessage<cls> \
    }

const NetMessageClass kEntries[] = {
    KN_MESSAGE(1, LoginMessage, kNetToLogin, None),
    KN_MESSAGE(2, LoginRespMessage, kNetFromLogin, None),
    KN_MESSAGE(3, ConnectToWorldRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(4, ConnectToWorldMessage, kNetFromWorld | kNetFromLogin, None),
    KN_MESSAGE(5, QRNWorldStatusMessage, kNetFromLogin, None),
    KN_MESSAGE(8, PlayerStateMessage, kNetFromWorld, None),
    KN_MESSAGE(9, HitMessage, kNetToWorld, Reliable),
    KN_MESSAGE(10, HitHint, kNetBothWays, Unreliable),
    KN_MESSAGE(11, DamageMessage, kNetFromWorld, None),
    KN_MESSAGE(12, DestroyMessage, kNetFromWorld, None),
    KN_MESSAGE(13, ReloadMessage, kNetBothWays, Reliable),
    KN_MESSAGE(14, MountVehicleMsg, kNetBothWays, Reliable),
    KN_MESSAGE(15, DismountVehicleMsg, kNetBothWays, Reliable),
    KN_MESSAGE(16, UseItemMessage, kNetBothWays, Reliable),
    KN_MESSAGE(17, MoveItemMessage, kNetToWorld, Reliable),
    KN_MESSAGE(18, ChatMsg, kNetBothWays, Reliable),
    KN_MESSAGE(19, CharacterNoRecordMessage, kNetFromWorld, None),
    KN_MESSAGE(20, CharacterInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(22, BindPlayerMessage, kNetFromWorld, None),
    KN_MESSAGE(23, ObjectCreateMessage, kNetFromWorld, None),
    KN_MESSAGE(24, ObjectCreateMessage, kNetFromWorld, None),
    KN_MESSAGE(25, ObjectDeleteMessage, kNetFromWorld, None),
    KN_MESSAGE(26, PingMsg, kNetPing, PingSocket),
    KN_MESSAGE(27, VehicleStateMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(28, FrameVehicleStateMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(29, GenericObjectStateMsg, kNetFromWorld, None),
    KN_MESSAGE(30, ChildObjectStateMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(31, ActionResultMessage, kNetFromWorld | kNetFromLogin, None),
    KN_MESSAGE(33, ActionProgressMessage, kNetFromWorld, None),
    KN_MESSAGE(34, ActionCancelMessage, kNetBothWays, Reliable),
    KN_MESSAGE(35, ActionCancelAcknowledgeMessage, kNetFromWorld, None),
    KN_MESSAGE(36, SetEmpireMessage, kNetFromWorld, None),
    KN_MESSAGE(37, EmoteMsg, kNetBothWays, Reliable),
    KN_MESSAGE(38, UnuseItemMessage, kNetBothWays, Reliable),
    KN_MESSAGE(39, ObjectDetachMessage, kNetFromWorld, None),
    KN_MESSAGE(40, CreateShortcutMessage, kNetBothWays, Reliable),
    KN_MESSAGE(41, ChangeShortcutBankMessage, kNetBothWays, Reliable),
    KN_MESSAGE(42, ObjectAttachMessage, kNetFromWorld, None),
    KN_MESSAGE(44, KorvaneAttributeMessage, kNetBothWays, Reliable),
    KN_MESSAGE(45, RequestDestroyMessage, kNetToWorld, Reliable),
    KN_MESSAGE(47, CharacterCreateRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(48, CharacterRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(49, LoadMapMessage, kNetFromWorld, None),
    KN_MESSAGE(50, SetCurrentAvatarMessage, kNetFromWorld, None),
    KN_MESSAGE(51, ObjectHeldMessage, kNetBothWays, Reliable),
    KN_MESSAGE(52, WeaponFireMessage, kNetBothWays, Reliable),
    KN_MESSAGE(53, AvatarJumpMessage, kNetToWorld, Reliable),
    KN_MESSAGE(54, PickupItemMessage, kNetToWorld, Reliable),
    KN_MESSAGE(55, DropItemMessage, kNetToWorld, Reliable),
    KN_MESSAGE(56, InventoryStateMessage, kNetFromWorld, None),
    KN_MESSAGE(57, ChangeFireStateMessage, kNetBothWays, Reliable),
    KN_MESSAGE(58, ChangeFireStateMessage, kNetBothWays, Reliable),
    KN_MESSAGE(60, GenericCollisionMsg, kNetToWorld, Reliable),
    KN_MESSAGE(61, QuantityUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(62, ArmorChangedMessage, kNetFromWorld, None),
    KN_MESSAGE(63, ProjectileStateMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(64, MountVehicleCargoMsg, kNetBothWays, Reliable),
    KN_MESSAGE(65, DismountVehicleCargoMsg, kNetBothWays, Reliable),
    KN_MESSAGE(66, CargoMountPointStatusMessage, kNetFromWorld, None),
    KN_MESSAGE(67, BeginZoningMessage, kNetBothWays, Reliable),
    KN_MESSAGE(68, ItemTransactionMessage, kNetToWorld, Reliable),
    KN_MESSAGE(69, ItemTransactionResultMessage, kNetFromWorld, None),
    KN_MESSAGE(70, ChangeFireModeMessage, kNetBothWays, Reliable),
    KN_MESSAGE(71, ChangeAmmoMessage, kNetBothWays, Reliable),
    KN_MESSAGE(72, TimeOfDayMessage, kNetFromWorld, None),
    KN_MESSAGE(74, SpawnRequestMessage, kNetBothWays, Reliable),
    KN_MESSAGE(75, DeployRequestMessage, kNetBothWays, Reliable),
    KN_MESSAGE(77, RepairMessage, kNetFromWorld, None),
    KN_MESSAGE(78, ServerVehicleOverrideMsg, kNetFromWorld, None),
    KN_MESSAGE(79, LashMessage, kNetToWorld, Reliable),
    KN_MESSAGE(80, TargetingInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(81, TriggerEffectMessage, kNetFromWorld, None),
    KN_MESSAGE(82, WeaponDryFireMessage, kNetBothWays, Reliable),
    KN_MESSAGE(83, DroppodLaunchRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(84, HackMessage, kNetFromWorld, None),
    KN_MESSAGE(85, DroppodLaunchResponseMessage, kNetFromWorld, None),
    KN_MESSAGE(86, GenericObjectActionMessage, kNetBothWays, ReliableUnlessFromVehicle),
    KN_MESSAGE(87, AvatarVehicleTimerMessage, kNetFromWorld, None),
    KN_MESSAGE(88, AvatarImplantMessage, kNetBothWays, Reliable),
    KN_MESSAGE(90, DelayedPathMountMsg, kNetFromWorld, None),
    KN_MESSAGE(91, OrbitalShuttleTimeMsg, kNetFromWorld, None),
    KN_MESSAGE(92, AIDamage, kNetToWorld, Reliable),
    KN_MESSAGE(93, DeployObjectMessage, kNetToWorld, Reliable),
    KN_MESSAGE(94, FavoritesRequest, kNetToWorld, Reliable),
    KN_MESSAGE(95, FavoritesResponse, kNetFromWorld, None),
    KN_MESSAGE(96, FavoritesMessage, kNetFromWorld, None),
    KN_MESSAGE(97, ObjectDetectedMessage, kNetBothWays, Reliable),
    KN_MESSAGE(98, SplashHitMessage, kNetToWorld, Reliable),
    KN_MESSAGE(99, SetChatFilterMessage, kNetBothWays, Reliable),
    KN_MESSAGE(100, AvatarSearchCriteriaMessage, kNetBothWays, Reliable),
    KN_MESSAGE(101, AvatarSearchResponse, kNetFromWorld, None),
    KN_MESSAGE(102, WeaponJammedMessage, kNetBothWays, Reliable),
    KN_MESSAGE(103, LinkDeadAwarenessMsg, kNetFromWorld, None),
    KN_MESSAGE(104, DroppodFreefallingMessage, kNetFromWorld, None),
    KN_MESSAGE(105, AvatarFirstTimeEventMessage, kNetBothWays, Reliable),
    KN_MESSAGE(106, AggravatedDamageMessage, kNetFromWorld, None),
    KN_MESSAGE(107, TriggerSoundMessage, kNetFromWorld, None),
    KN_MESSAGE(108, LootItemMessage, kNetToWorld, Reliable),
    KN_MESSAGE(109, VehicleSubStateMessage, kNetToWorld, Reliable),
    KN_MESSAGE(110, SquadMembershipRequest, kNetToWorld, Reliable),
    KN_MESSAGE(111, SquadMembershipResponse, kNetFromWorld, None),
    KN_MESSAGE(112, SquadMemberEvent, kNetFromWorld, None),
    KN_MESSAGE(113, PlatoonEvent, kNetFromWorld, None),
    KN_MESSAGE(114, FriendsRequest, kNetToWorld, Reliable),
    KN_MESSAGE(115, FriendsResponse, kNetFromWorld, None),
    KN_MESSAGE(116, TriggerEnvironmentalDamageMessage, kNetFromWorld, None),
    KN_MESSAGE(117, TrainingZoneMessage, kNetBothWays, Reliable),
    KN_MESSAGE(118, DeployableObjectsInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(119, SquadState, kNetFromWorld, None),
    KN_MESSAGE(120, OxygenStateMessage, kNetFromWorld, None),
    KN_MESSAGE(121, TradeMessage, kNetBothWays, Reliable),
    KN_MESSAGE(123, DamageFeedbackMessage, kNetFromWorld, None),
    KN_MESSAGE(124, DismountBuildingMsg, kNetToWorld, Reliable),
    KN_MESSAGE(127, AvatarStatisticsMessage, kNetFromWorld, None),
    KN_MESSAGE(128, GenericObjectAction2Message, kNetBothWays, Reliable),
    KN_MESSAGE(129, DestroyDisplayMessage, kNetFromWorld, None),
    KN_MESSAGE(130, TriggerBotAction, kNetFromWorld, None),
    KN_MESSAGE(131, SquadWaypointRequest, kNetToWorld, Reliable),
    KN_MESSAGE(132, SquadWaypointEvent, kNetFromWorld, None),
    KN_MESSAGE(133, OffshoreVehicleMessage, kNetFromWorld, None),
    KN_MESSAGE(134, ObjectDeployedMessage, kNetFromWorld, None),
    KN_MESSAGE(135, ObjectDeployedCountMessage, kNetFromWorld, None),
    KN_MESSAGE(136, WeaponDelayFireMessage, kNetToWorld, Reliable),
    KN_MESSAGE(137, BugReportMessage, kNetToWorld, Reliable),
    KN_MESSAGE(138, PlayerStasisMessage, kNetFromWorld, None),
    KN_MESSAGE(140, OutfitMembershipRequest, kNetToWorld, Reliable),
    KN_MESSAGE(141, OutfitMembershipResponse, kNetFromWorld, None),
    KN_MESSAGE(142, OutfitRequest, kNetToWorld, Reliable),
    KN_MESSAGE(143, OutfitEvent, kNetFromWorld, None),
    KN_MESSAGE(144, OutfitMemberEvent, kNetFromWorld, None),
    KN_MESSAGE(145, OutfitMemberUpdate, kNetFromWorld, None),
    KN_MESSAGE(146, KorvaneStringAttributeMessage, kNetFromWorld, None),
    KN_MESSAGE(149, WeatherMessage, kNetFromWorld, None),
    KN_MESSAGE(152, OutfitListEvent, kNetFromWorld, None),
    KN_MESSAGE(153, EmpireIncentivesMessage, kNetFromWorld, None),
    KN_MESSAGE(154, InvalidTerrainMessage, kNetToWorld, Reliable),
    KN_MESSAGE(155, SyncMessage, kNetFromWorld, None),
    KN_MESSAGE(156, DebugDrawMessage, kNetFromWorld, None),
    KN_MESSAGE(157, SoulMarkMessage, kNetBothWays, Reliable),
    KN_MESSAGE(158, UplinkPositionEvent, kNetFromWorld, None),
    KN_MESSAGE(159, HotSpotUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(160, BuildingInfoUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(161, FireHintMessage, kNetFromWorld, None),
    KN_MESSAGE(162, UplinkRequest, kNetToWorld, Reliable),
    KN_MESSAGE(163, UplinkResponse, kNetFromWorld, None),
    KN_MESSAGE(164, WarpgateRequest, kNetToWorld, Reliable),
    KN_MESSAGE(165, WarpgateResponse, kNetFromWorld, None),
    KN_MESSAGE(166, DamageWithPositionMessage, kNetFromWorld, None),
    KN_MESSAGE(167, GenericActionMessage, kNetBothWays, Reliable),
    KN_MESSAGE(168, ContinentalLockUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(169, AvatarGrenadeStateMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(172, ReleaseAvatarRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(173, AvatarDeadStateMessage, kNetFromWorld, None),
    KN_MESSAGE(174, CSAssistMessage, kNetFromWorld, None),
    KN_MESSAGE(175, CSAssistCommentMessage, kNetFromWorld, None),
    KN_MESSAGE(176, VoiceHostRequest, kNetToWorld, Reliable),
    KN_MESSAGE(177, VoiceHostKill, kNetToWorld, Reliable),
    KN_MESSAGE(178, VoiceHostInfo, kNetFromWorld, None),
    KN_MESSAGE(179, BattleplanMessage, kNetBothWays, Reliable),
    KN_MESSAGE(180, BattleExperienceMessage, kNetFromWorld, None),
    KN_MESSAGE(181, TargetingImplantRequest, kNetToWorld, Reliable),
    KN_MESSAGE(182, ZonePopulationUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(183, DisconnectMessage, kNetFromWorld, None),
    KN_MESSAGE(184, ExperienceAddedMessage, kNetFromWorld, None),
    KN_MESSAGE(185, OrbitalStrikeWaypointMessage, kNetFromWorld, None),
    KN_MESSAGE(186, KeepAliveMessage, kNetBothWays, Unreliable),
    KN_MESSAGE(187, MapObjectStateBlockMessage, kNetFromWorld, None),
    KN_MESSAGE(188, SnoopMsg, kNetFromWorld, None),
    KN_MESSAGE(189, PlayerStateMessageUpstream, kNetToWorld, Unreliable),
    KN_MESSAGE(190, PlayerStateShiftMessage, kNetFromWorld, None),
    KN_MESSAGE(191, ZipLineMessage, kNetBothWays, Reliable),
    KN_MESSAGE(192, CaptureFlagUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(193, ZureModuleUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(194, FacilityBenefitShieldChargeRequestMessage, kNetToWorld, Reliable),
    KN_MESSAGE(195, ProximityTerminalUseMessage, kNetBothWays, Reliable),
    KN_MESSAGE(196, QuantityDeltaUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(197, ChainLashMessage, kNetFromWorld, None),
    KN_MESSAGE(198, ZoneInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(199, LongRangeProjectileInfoMessage, kNetToWorld, Reliable),
    KN_MESSAGE(200, WeaponLazeTargetPositionMessage, kNetBothWays, Reliable),
    KN_MESSAGE(201, ModuleLimitsMessage, kNetFromWorld, None),
    KN_MESSAGE(202, OutfitBenefitMessage, kNetFromWorld, None),
    KN_MESSAGE(203, EmpireChangeTimeMessage, kNetFromWorld, None),
    KN_MESSAGE(204, ClockCalibrationMessage, kNetBothWays, Reliable),
    KN_MESSAGE(205, DensityLevelUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(206, ActOfGodMessage, kNetFromWorld, None),
    KN_MESSAGE(207, AvatarAwardMessage, kNetFromWorld, None),
    KN_MESSAGE(209, DisplayedAwardMessage, kNetBothWays, Reliable),
    KN_MESSAGE(210, RespawnAMSInfoMessage, kNetBothWays, Reliable),
    KN_MESSAGE(211, ComponentDamageMessage, kNetFromWorld, None),
    KN_MESSAGE(212, GenericObjectActionAtPositionMessage, kNetToWorld, Reliable),
    KN_MESSAGE(213, PropertyOverrideMessage, kNetFromWorld, None),
    KN_MESSAGE(214, WarpgateLinkOverrideMessage, kNetFromWorld, None),
    KN_MESSAGE(215, EmpireBenefitsMessage, kNetFromWorld, None),
    KN_MESSAGE(216, ForceEmpireMessage, kNetFromWorld, None),
    KN_MESSAGE(217, BroadcastWarpgateUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(219, SquadMainTerminalMessage, kNetToWorld, Reliable),
    KN_MESSAGE(220, SquadMainTerminalResponseMessage, kNetFromWorld, None),
    KN_MESSAGE(221, SquadOrderMessage, kNetFromWorld, None),
    KN_MESSAGE(222, SquadOrderResponse, kNetToWorld, Reliable),
    KN_MESSAGE(223, ZoneLockInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(224, SquadBindInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(225, AudioSequenceMessage, kNetFromWorld, None),
    KN_MESSAGE(226, SquadFacilityBindInfoMessage, kNetFromWorld, None),
    KN_MESSAGE(227, ZoneForcedCavernConnectionsMessage, kNetFromWorld, None),
    KN_MESSAGE(228, MissionActionMessage, kNetBothWays, Reliable),
    KN_MESSAGE(229, MissionKillTriggerMessage, kNetToWorld, Reliable),
    KN_MESSAGE(230, ReplicationStreamMessage, kNetFromWorld, None),
    KN_MESSAGE(231, SquadDefinitionActionMessage, kNetBothWays, Reliable),
    KN_MESSAGE(232, SquadDetailDefinitionUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(233, TacticsMessage, kNetFromWorld, None),
    KN_MESSAGE(234, RabbitUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(235, SquadInvitationRequestMessage, kNetFromWorld, None),
    KN_MESSAGE(236, CharacterKnowledgeMessage, kNetFromWorld, None),
    KN_MESSAGE(237, GameScoreUpdateMessage, kNetFromWorld, None),
    KN_MESSAGE(239, OrderTerminalBugMessage, kNetToWorld, Reliable),
    KN_MESSAGE(240, QueueTimedHelpMessage, kNetFromWorld, None),
    KN_MESSAGE(241, MailMessage, kNetFromWorld, None),
    KN_MESSAGE(242, GameVarUpdate, kNetFromWorld, None),
};

#undef KN_MESSAGE

// Opcode -> index into kEntries, -1 for opcodes without a class.
std::array<int16_t, 256> BuildIndex() {
    std::array<int16_t, 256> index;
    index.fill(-1);
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        index[static_cast<size_t>(kEntries[i].opcode)] = static_cast<int16_t>(i);
    }
    return index;
}

}  // namespace netcatalogue_detail

const NetMessageClass* NetMessageCatalogue::Find(int opcode) {
    static const std::array<int16_t, 256> index = netcatalogue_detail::BuildIndex();
    if (opcode < 0 || opcode > 255) {
        return nullptr;
    }
    const int16_t at = index[static_cast<size_t>(opcode)];
    return at < 0 ? nullptr : &netcatalogue_detail::kEntries[at];
}

std::unique_ptr<NetMessage> NetMessageCatalogue::Create(int opcode) {
    const NetMessageClass* entry = Find(opcode);
    return entry == nullptr ? nullptr : entry->create();
}

std::span<const NetMessageClass> NetMessageCatalogue::All() {
    return std::span<const NetMessageClass>(netcatalogue_detail::kEntries);
}
