#pragma once

// The one table of network message classes: one row per class and opcode,
//   X(opcode, class, directions, delivery of the client's sends)
// The catalogue (class by opcode, the names the traffic log prints, the
// delivery Send uses) is made from it; a new message class is one row here
// plus its own files.  A class with two opcodes has two rows.  Opcodes without
// a row have no class (21 is the world server's end-of-session command).
//
// Expanders include this header; it brings every message class with it.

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
#include "knclient/net/NetMessageCatalogue.h"

// clang-format off
#define KORVANE_NET_MESSAGES(X)                                                \
    X(1, LoginMessage, kNetToLogin, None)                                      \
    X(2, LoginRespMessage, kNetFromLogin, None)                                \
    X(3, ConnectToWorldRequestMessage, kNetToWorld, Reliable)                  \
    X(4, ConnectToWorldMessage, kNetFromWorld | kNetFromLogin, None)           \
    X(5, QRNWorldStatusMessage, kNetFromLogin, None)                           \
    X(8, PlayerStateMessage, kNetFromWorld, None)                              \
    X(9, HitMessage, kNetToWorld, Reliable)                                    \
    X(10, HitHint, kNetBothWays, Unreliable)                                   \
    X(11, DamageMessage, kNetFromWorld, None)                                  \
    X(12, DestroyMessage, kNetFromWorld, None)                                 \
    X(13, ReloadMessage, kNetBothWays, Reliable)                               \
    X(14, MountVehicleMsg, kNetBothWays, Reliable)                             \
    X(15, DismountVehicleMsg, kNetBothWays, Reliable)                          \
    X(16, UseItemMessage, kNetBothWays, Reliable)                              \
    X(17, MoveItemMessage, kNetToWorld, Reliable)                              \
    X(18, ChatMsg, kNetBothWays, Reliable)                                     \
    X(19, CharacterNoRecordMessage, kNetFromWorld, None)                       \
    X(20, CharacterInfoMessage, kNetFromWorld, None)                           \
    X(22, BindPlayerMessage, kNetFromWorld, None)                              \
    X(23, ObjectCreateMessage, kNetFromWorld, None)                            \
    X(24, ObjectCreateMessage, kNetFromWorld, None)                            \
    X(25, ObjectDeleteMessage, kNetFromWorld, None)                            \
    X(26, PingMsg, kNetPing, PingSocket)                                       \
    X(27, VehicleStateMessage, kNetBothWays, Unreliable)                       \
    X(28, FrameVehicleStateMessage, kNetBothWays, Unreliable)                  \
    X(29, GenericObjectStateMsg, kNetFromWorld, None)                          \
    X(30, ChildObjectStateMessage, kNetBothWays, Unreliable)                   \
    X(31, ActionResultMessage, kNetFromWorld | kNetFromLogin, None)            \
    X(33, ActionProgressMessage, kNetFromWorld, None)                          \
    X(34, ActionCancelMessage, kNetBothWays, Reliable)                         \
    X(35, ActionCancelAcknowledgeMessage, kNetFromWorld, None)                 \
    X(36, SetEmpireMessage, kNetFromWorld, None)                               \
    X(37, EmoteMsg, kNetBothWays, Reliable)                                    \
    X(38, UnuseItemMessage, kNetBothWays, Reliable)                            \
    X(39, ObjectDetachMessage, kNetFromWorld, None)                            \
    X(40, CreateShortcutMessage, kNetBothWays, Reliable)                       \
    X(41, ChangeShortcutBankMessage, kNetBothWays, Reliable)                   \
    X(42, ObjectAttachMessage, kNetFromWorld, None)                            \
    X(44, KorvaneAttributeMessage, kNetBothWays, Reliable)                     \
    X(45, RequestDestroyMessage, kNetToWorld, Reliable)                        \
    X(47, CharacterCreateRequestMessage, kNetToWorld, Reliable)                \
    X(48, CharacterRequestMessage, kNetToWorld, Reliable)                      \
    X(49, LoadMapMessage, kNetFromWorld, None)                                 \
    X(50, SetCurrentAvatarMessage, kNetFromWorld, None)                        \
    X(51, ObjectHeldMessage, kNetBothWays, Reliable)                           \
    X(52, WeaponFireMessage, kNetBothWays, Reliable)                           \
    X(53, AvatarJumpMessage, kNetToWorld, Reliable)                            \
    X(54, PickupItemMessage, kNetToWorld, Reliable)                            \
    X(55, DropItemMessage, kNetToWorld, Reliable)                              \
    X(56, InventoryStateMessage, kNetFromWorld, None)                          \
    X(57, ChangeFireStateMessage, kNetBothWays, Reliable)                      \
    X(58, ChangeFireStateMessage, kNetBothWays, Reliable)                      \
    X(60, GenericCollisionMsg, kNetToWorld, Reliable)                          \
    X(61, QuantityUpdateMessage, kNetFromWorld, None)                          \
    X(62, ArmorChangedMessage, kNetFromWorld, None)                            \
    X(63, ProjectileStateMessage, kNetBothWays, Unreliable)                    \
    X(64, MountVehicleCargoMsg, kNetBothWays, Reliable)                        \
    X(65, DismountVehicleCargoMsg, kNetBothWays, Reliable)                     \
    X(66, CargoMountPointStatusMessage, kNetFromWorld, None)                   \
    X(67, BeginZoningMessage, kNetBothWays, Reliable)                          \
    X(68, ItemTransactionMessage, kNetToWorld, Reliable)                       \
    X(69, ItemTransactionResultMessage, kNetFromWorld, None)                   \
    X(70, ChangeFireModeMessage, kNetBothWays, Reliable)                       \
    X(71, ChangeAmmoMessage, kNetBothWays, Reliable)                           \
    X(72, TimeOfDayMessage, kNetFromWorld, None)                               \
    X(74, SpawnRequestMessage, kNetBothWays, Reliable)                         \
    X(75, DeployRequestMessage, kNetBothWays, Reliable)                        \
    X(77, RepairMessage, kNetFromWorld, None)                                  \
    X(78, ServerVehicleOverrideMsg, kNetFromWorld, None)                       \
    X(79, LashMessage, kNetToWorld, Reliable)                                  \
    X(80, TargetingInfoMessage, kNetFromWorld, None)                           \
    X(81, TriggerEffectMessage, kNetFromWorld, None)                           \
    X(82, WeaponDryFireMessage, kNetBothWays, Reliable)                        \
    X(83, DroppodLaunchRequestMessage, kNetToWorld, Reliable)                  \
    X(84, HackMessage, kNetFromWorld, None)                                    \
    X(85, DroppodLaunchResponseMessage, kNetFromWorld, None)                   \
    X(86, GenericObjectActionMessage, kNetBothWays, ReliableUnlessFromVehicle) \
    X(87, AvatarVehicleTimerMessage, kNetFromWorld, None)                      \
    X(88, AvatarImplantMessage, kNetBothWays, Reliable)                        \
    X(90, DelayedPathMountMsg, kNetFromWorld, None)                            \
    X(91, OrbitalShuttleTimeMsg, kNetFromWorld, None)                          \
    X(92, AIDamage, kNetToWorld, Reliable)                                     \
    X(93, DeployObjectMessage, kNetToWorld, Reliable)                          \
    X(94, FavoritesRequest, kNetToWorld, Reliable)                             \
    X(95, FavoritesResponse, kNetFromWorld, None)                              \
    X(96, FavoritesMessage, kNetFromWorld, None)                               \
    X(97, ObjectDetectedMessage, kNetBothWays, Reliable)                       \
    X(98, SplashHitMessage, kNetToWorld, Reliable)                             \
    X(99, SetChatFilterMessage, kNetBothWays, Reliable)                        \
    X(100, AvatarSearchCriteriaMessage, kNetBothWays, Reliable)                \
    X(101, AvatarSearchResponse, kNetFromWorld, None)                          \
    X(102, WeaponJammedMessage, kNetBothWays, Reliable)                        \
    X(103, LinkDeadAwarenessMsg, kNetFromWorld, None)                          \
    X(104, DroppodFreefallingMessage, kNetFromWorld, None)                     \
    X(105, AvatarFirstTimeEventMessage, kNetBothWays, Reliable)                \
    X(106, AggravatedDamageMessage, kNetFromWorld, None)                       \
    X(107, TriggerSoundMessage, kNetFromWorld, None)                           \
    X(108, LootItemMessage, kNetToWorld, Reliable)                             \
    X(109, VehicleSubStateMessage, kNetToWorld, Reliable)                      \
    X(110, SquadMembershipRequest, kNetToWorld, Reliable)                      \
    X(111, SquadMembershipResponse, kNetFromWorld, None)                       \
    X(112, SquadMemberEvent, kNetFromWorld, None)                              \
    X(113, PlatoonEvent, kNetFromWorld, None)                                  \
    X(114, FriendsRequest, kNetToWorld, Reliable)                              \
    X(115, FriendsResponse, kNetFromWorld, None)                               \
    X(116, TriggerEnvironmentalDamageMessage, kNetFromWorld, None)             \
    X(117, TrainingZoneMessage, kNetBothWays, Reliable)                        \
    X(118, DeployableObjectsInfoMessage, kNetFromWorld, None)                  \
    X(119, SquadState, kNetFromWorld, None)                                    \
    X(120, OxygenStateMessage, kNetFromWorld, None)                            \
    X(121, TradeMessage, kNetBothWays, Reliable)                               \
    X(123, DamageFeedbackMessage, kNetFromWorld, None)                         \
    X(124, DismountBuildingMsg, kNetToWorld, Reliable)                         \
    X(127, AvatarStatisticsMessage, kNetFromWorld, None)                       \
    X(128, GenericObjectAction2Message, kNetBothWays, Reliable)                \
    X(129, DestroyDisplayMessage, kNetFromWorld, None)                         \
    X(130, TriggerBotAction, kNetFromWorld, None)                              \
    X(131, SquadWaypointRequest, kNetToWorld, Reliable)                        \
    X(132, SquadWaypointEvent, kNetFromWorld, None)                            \
    X(133, OffshoreVehicleMessage, kNetFromWorld, None)                        \
    X(134, ObjectDeployedMessage, kNetFromWorld, None)                         \
    X(135, ObjectDeployedCountMessage, kNetFromWorld, None)                    \
    X(136, WeaponDelayFireMessage, kNetToWorld, Reliable)                      \
    X(137, BugReportMessage, kNetToWorld, Reliable)                            \
    X(138, PlayerStasisMessage, kNetFromWorld, None)                           \
    X(140, OutfitMembershipRequest, kNetToWorld, Reliable)                     \
    X(141, OutfitMembershipResponse, kNetFromWorld, None)                      \
    X(142, OutfitRequest, kNetToWorld, Reliable)                               \
    X(143, OutfitEvent, kNetFromWorld, None)                                   \
    X(144, OutfitMemberEvent, kNetFromWorld, None)                             \
    X(145, OutfitMemberUpdate, kNetFromWorld, None)                            \
    X(146, KorvaneStringAttributeMessage, kNetFromWorld, None)                 \
    X(149, WeatherMessage, kNetFromWorld, None)                                \
    X(152, OutfitListEvent, kNetFromWorld, None)                               \
    X(153, EmpireIncentivesMessage, kNetFromWorld, None)                       \
    X(154, InvalidTerrainMessage, kNetToWorld, Reliable)                       \
    X(155, SyncMessage, kNetFromWorld, None)                                   \
    X(156, DebugDrawMessage, kNetFromWorld, None)                              \
    X(157, SoulMarkMessage, kNetBothWays, Reliable)                            \
    X(158, UplinkPositionEvent, kNetFromWorld, None)                           \
    X(159, HotSpotUpdateMessage, kNetFromWorld, None)                          \
    X(160, BuildingInfoUpdateMessage, kNetFromWorld, None)                     \
    X(161, FireHintMessage, kNetFromWorld, None)                               \
    X(162, UplinkRequest, kNetToWorld, Reliable)                               \
    X(163, UplinkResponse, kNetFromWorld, None)                                \
    X(164, WarpgateRequest, kNetToWorld, Reliable)                             \
    X(165, WarpgateResponse, kNetFromWorld, None)                              \
    X(166, DamageWithPositionMessage, kNetFromWorld, None)                     \
    X(167, GenericActionMessage, kNetBothWays, Reliable)                       \
    X(168, ContinentalLockUpdateMessage, kNetFromWorld, None)                  \
    X(169, AvatarGrenadeStateMessage, kNetBothWays, Unreliable)                \
    X(172, ReleaseAvatarRequestMessage, kNetToWorld, Reliable)                 \
    X(173, AvatarDeadStateMessage, kNetFromWorld, None)                        \
    X(174, CSAssistMessage, kNetFromWorld, None)                               \
    X(175, CSAssistCommentMessage, kNetFromWorld, None)                        \
    X(176, VoiceHostRequest, kNetToWorld, Reliable)                            \
    X(177, VoiceHostKill, kNetToWorld, Reliable)                               \
    X(178, VoiceHostInfo, kNetFromWorld, None)                                 \
    X(179, BattleplanMessage, kNetBothWays, Reliable)                          \
    X(180, BattleExperienceMessage, kNetFromWorld, None)                       \
    X(181, TargetingImplantRequest, kNetToWorld, Reliable)                     \
    X(182, ZonePopulationUpdateMessage, kNetFromWorld, None)                   \
    X(183, DisconnectMessage, kNetFromWorld, None)                             \
    X(184, ExperienceAddedMessage, kNetFromWorld, None)                        \
    X(185, OrbitalStrikeWaypointMessage, kNetFromWorld, None)                  \
    X(186, KeepAliveMessage, kNetBothWays, Unreliable)                         \
    X(187, MapObjectStateBlockMessage, kNetFromWorld, None)                    \
    X(188, SnoopMsg, kNetFromWorld, None)                                      \
    X(189, PlayerStateMessageUpstream, kNetToWorld, Unreliable)                \
    X(190, PlayerStateShiftMessage, kNetFromWorld, None)                       \
    X(191, ZipLineMessage, kNetBothWays, Reliable)                             \
    X(192, CaptureFlagUpdateMessage, kNetFromWorld, None)                      \
    X(193, ZureModuleUpdateMessage, kNetFromWorld, None)                       \
    X(194, FacilityBenefitShieldChargeRequestMessage, kNetToWorld, Reliable)   \
    X(195, ProximityTerminalUseMessage, kNetBothWays, Reliable)                \
    X(196, QuantityDeltaUpdateMessage, kNetFromWorld, None)                    \
    X(197, ChainLashMessage, kNetFromWorld, None)                              \
    X(198, ZoneInfoMessage, kNetFromWorld, None)                               \
    X(199, LongRangeProjectileInfoMessage, kNetToWorld, Reliable)              \
    X(200, WeaponLazeTargetPositionMessage, kNetBothWays, Reliable)            \
    X(201, ModuleLimitsMessage, kNetFromWorld, None)                           \
    X(202, OutfitBenefitMessage, kNetFromWorld, None)                          \
    X(203, EmpireChangeTimeMessage, kNetFromWorld, None)                       \
    X(204, ClockCalibrationMessage, kNetBothWays, Reliable)                    \
    X(205, DensityLevelUpdateMessage, kNetFromWorld, None)                     \
    X(206, ActOfGodMessage, kNetFromWorld, None)                               \
    X(207, AvatarAwardMessage, kNetFromWorld, None)                            \
    X(209, DisplayedAwardMessage, kNetBothWays, Reliable)                      \
    X(210, RespawnAMSInfoMessage, kNetBothWays, Reliable)                      \
    X(211, ComponentDamageMessage, kNetFromWorld, None)                        \
    X(212, GenericObjectActionAtPositionMessage, kNetToWorld, Reliable)        \
    X(213, PropertyOverrideMessage, kNetFromWorld, None)                       \
    X(214, WarpgateLinkOverrideMessage, kNetFromWorld, None)                   \
    X(215, EmpireBenefitsMessage, kNetFromWorld, None)                         \
    X(216, ForceEmpireMessage, kNetFromWorld, None)                            \
    X(217, BroadcastWarpgateUpdateMessage, kNetFromWorld, None)                \
    X(219, SquadMainTerminalMessage, kNetToWorld, Reliable)                    \
    X(220, SquadMainTerminalResponseMessage, kNetFromWorld, None)              \
    X(221, SquadOrderMessage, kNetFromWorld, None)                             \
    X(222, SquadOrderResponse, kNetToWorld, Reliable)                          \
    X(223, ZoneLockInfoMessage, kNetFromWorld, None)                           \
    X(224, SquadBindInfoMessage, kNetFromWorld, None)                          \
    X(225, AudioSequenceMessage, kNetFromWorld, None)                          \
    X(226, SquadFacilityBindInfoMessage, kNetFromWorld, None)                  \
    X(227, ZoneForcedCavernConnectionsMessage, kNetFromWorld, None)            \
    X(228, MissionActionMessage, kNetBothWays, Reliable)                       \
    X(229, MissionKillTriggerMessage, kNetToWorld, Reliable)                   \
    X(230, ReplicationStreamMessage, kNetFromWorld, None)                      \
    X(231, SquadDefinitionActionMessage, kNetBothWays, Reliable)               \
    X(232, SquadDetailDefinitionUpdateMessage, kNetFromWorld, None)            \
    X(233, TacticsMessage, kNetFromWorld, None)                                \
    X(234, RabbitUpdateMessage, kNetFromWorld, None)                           \
    X(235, SquadInvitationRequestMessage, kNetFromWorld, None)                 \
    X(236, CharacterKnowledgeMessage, kNetFromWorld, None)                     \
    X(237, GameScoreUpdateMessage, kNetFromWorld, None)                        \
    X(239, OrderTerminalBugMessage, kNetToWorld, Reliable)                     \
    X(240, QueueTimedHelpMessage, kNetFromWorld, None)                         \
    X(241, MailMessage, kNetFromWorld, None)                                   \
    X(242, GameVarUpdate, kNetFromWorld, None)
// clang-format on
