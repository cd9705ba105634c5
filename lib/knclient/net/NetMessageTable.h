/*
 * Turns one list of message rows into whatever an expander needs: the expander passes the name of
 * its own five-argument macro as X, and that macro is invoked once per row in ascending opcode
 * order, 1 through 242. Nothing is generated here beyond the includes, so after a single include
 * the list can be expanded many times with different X macros. The rows have no separator between
 * them, so each X must supply its own comma or semicolon. The direction, delivery and receive
 * words are plain tokens until expansion, and what they mean is settled where X is expanded.
 */
#pragma once

// The one table of network message classes: one row per class and opcode,
//   X(opcode, class, directions, delivery of the client's sends, receive)
// where `receive` says what the world session does with it when it arrives:
//   NotReceived                 no dispatch entry (the opcode ends the packet)
//   Decode(flags)               read and logged, not handed on yet
//   Social(flags)               handed to SocialMessageRouter::Handle(class&)
//   Session(handler, flags)     handed to the session's own handler
//   Game(flags)                 handed to the game receiver's OnReceive(class&)
// with flags kAlways (handled even when not valid) and kNoLog (never in the
// traffic log).  The catalogue (class by opcode, the names the traffic log
// prints, the delivery Send uses) and the world dispatcher are made from it;
// a new message class is one row here plus its own files.  A class with two
// opcodes has two rows.  Opcodes without a row have no class (21 is the world
// server's end-of-session command).
//
// Expanders include this header; it brings every message class with it.

#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/BugReportMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/CreateShortcutMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/FavoritesMessage.h"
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
#include "knclient/messages/TradeMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessageCatalogue.h"

// clang-format off
// The rows in four sections, so that the message factories build in four
// files side by side; the sections are read in order as one table.
#define KORVANE_NET_MESSAGES(X)                                                                    \
    KORVANE_NET_MESSAGES_0(X)                                                                      \
    KORVANE_NET_MESSAGES_1(X)                                                                      \
    KORVANE_NET_MESSAGES_2(X)                                                                      \
    KORVANE_NET_MESSAGES_3(X)

// Opcodes 1 to 62, with no row for 6, 7, 21, 32, 43, 46 and 59. A class does not identify one
// opcode: ObjectCreateMessage sits at both 23 and 24 and ChangeFireStateMessage at both 57 and 58,
// so an expander that makes something once per class meets those two twice, while one keyed by
// opcode sees no duplicates. The two ObjectCreateMessage rows also share the handler
// OnObjectCreate. The comma inside a form such as Session(OnLoadMap, 0) is shielded by its
// parentheses, so X still receives five arguments; a bare comma in any column would give it a
// sixth.
#define KORVANE_NET_MESSAGES_0(X)                                                                  \
    X(1, LoginMessage, kNetToLogin, None, NotReceived)                                             \
    X(2, LoginRespMessage, kNetFromLogin, None, NotReceived)                                       \
    X(3, ConnectToWorldRequestMessage, kNetToWorld, Reliable, NotReceived)                         \
    X(4, ConnectToWorldMessage, kNetFromWorld | kNetFromLogin, None, Session(OnConnectToWorld, 0)) \
    X(5, QRNWorldStatusMessage, kNetFromLogin, None, NotReceived)                                  \
    X(8, PlayerStateMessage, kNetFromWorld, None, Game(0))                                         \
    X(9, HitMessage, kNetToWorld, Reliable, NotReceived)                                           \
    X(10, HitHint, kNetBothWays, Unreliable, Game(kAlways))                                        \
    X(11, DamageMessage, kNetFromWorld, None, Game(0))                                             \
    X(12, DestroyMessage, kNetFromWorld, None, Game(0))                                            \
    X(13, ReloadMessage, kNetBothWays, Reliable, Game(0))                                          \
    X(14, MountVehicleMsg, kNetBothWays, Reliable, Game(0))                                        \
    X(15, DismountVehicleMsg, kNetBothWays, Reliable, Game(0))                                     \
    X(16, UseItemMessage, kNetBothWays, Reliable, Game(0))                                         \
    X(17, MoveItemMessage, kNetToWorld, Reliable, NotReceived)                                     \
    X(18, ChatMsg, kNetBothWays, Reliable, Social(0))                                              \
    X(19, CharacterNoRecordMessage, kNetFromWorld, None, Session(OnCharacterNoRecord, kAlways))    \
    X(20, CharacterInfoMessage, kNetFromWorld, None, Session(OnCharacterInfo, kAlways))            \
    X(22, BindPlayerMessage, kNetFromWorld, None, Game(0))                                         \
    X(23, ObjectCreateMessage, kNetFromWorld, None, Session(OnObjectCreate, kAlways))              \
    X(24, ObjectCreateMessage, kNetFromWorld, None, Session(OnObjectCreate, kAlways))              \
    X(25, ObjectDeleteMessage, kNetFromWorld, None, Game(0))                                       \
    X(26, PingMsg, kNetPing, PingSocket, NotReceived)                                              \
    X(27, VehicleStateMessage, kNetBothWays, Unreliable, Game(kAlways))                            \
    X(28, FrameVehicleStateMessage, kNetBothWays, Unreliable, Game(kAlways))                       \
    X(29, GenericObjectStateMsg, kNetFromWorld, None, Game(0))                                     \
    X(30, ChildObjectStateMessage, kNetBothWays, Unreliable, Decode(0))                            \
    X(31, ActionResultMessage, kNetFromWorld | kNetFromLogin, None, Game(0))                       \
    X(33, ActionProgressMessage, kNetFromWorld, None, Game(0))                                     \
    X(34, ActionCancelMessage, kNetBothWays, Reliable, Game(0))                                    \
    X(35, ActionCancelAcknowledgeMessage, kNetFromWorld, None, Game(0))                            \
    X(36, SetEmpireMessage, kNetFromWorld, None, Game(0))                                          \
    X(37, EmoteMsg, kNetBothWays, Reliable, Game(0))                                               \
    X(38, UnuseItemMessage, kNetBothWays, Reliable, Game(0))                                       \
    X(39, ObjectDetachMessage, kNetFromWorld, None, Game(0))                                       \
    X(40, CreateShortcutMessage, kNetBothWays, Reliable, Game(0))                                  \
    X(41, ChangeShortcutBankMessage, kNetBothWays, Reliable, Game(0))                              \
    X(42, ObjectAttachMessage, kNetFromWorld, None, Game(0))                                       \
    X(44, KorvaneAttributeMessage, kNetBothWays, Reliable, Game(0))                                \
    X(45, RequestDestroyMessage, kNetToWorld, Reliable, NotReceived)                               \
    X(47, CharacterCreateRequestMessage, kNetToWorld, Reliable, NotReceived)                       \
    X(48, CharacterRequestMessage, kNetToWorld, Reliable, NotReceived)                             \
    X(49, LoadMapMessage, kNetFromWorld, None, Session(OnLoadMap, 0))                              \
    X(50, SetCurrentAvatarMessage, kNetFromWorld, None, Game(0))                                   \
    X(51, ObjectHeldMessage, kNetBothWays, Reliable, Game(0))                                      \
    X(52, WeaponFireMessage, kNetBothWays, Reliable, Game(0))                                      \
    X(53, AvatarJumpMessage, kNetToWorld, Reliable, NotReceived)                                   \
    X(54, PickupItemMessage, kNetToWorld, Reliable, NotReceived)                                   \
    X(55, DropItemMessage, kNetToWorld, Reliable, NotReceived)                                     \
    X(56, InventoryStateMessage, kNetFromWorld, None, Game(0))                                     \
    X(57, ChangeFireStateMessage, kNetBothWays, Reliable, Game(kAlways))                           \
    X(58, ChangeFireStateMessage, kNetBothWays, Reliable, Game(kAlways))                           \
    X(60, GenericCollisionMsg, kNetToWorld, Reliable, NotReceived)                                 \
    X(61, QuantityUpdateMessage, kNetFromWorld, None, Game(kAlways))                               \
    X(62, ArmorChangedMessage, kNetFromWorld, None, Game(kAlways))

// Opcodes 63 to 120, with no row for 73, 76 and 89. The direction and receive columns must agree:
// a row that is only kNetToWorld is NotReceived, and a row that is only kNetFromWorld has delivery
// None because the client sends nothing for it. A kNetBothWays row needs both a real delivery and
// a receive form, as in row 74, which is sent Reliable and on arrival is only decoded. When a
// direction changes, change the other two columns with it. Row 86 is the one row in the table
// whose delivery is ReliableUnlessFromVehicle, so code that expands the delivery column must
// handle that word too.
#define KORVANE_NET_MESSAGES_1(X)                                                                  \
    X(63, ProjectileStateMessage, kNetBothWays, Unreliable, Game(0))                               \
    X(64, MountVehicleCargoMsg, kNetBothWays, Reliable, Game(0))                                   \
    X(65, DismountVehicleCargoMsg, kNetBothWays, Reliable, Game(0))                                \
    X(66, CargoMountPointStatusMessage, kNetFromWorld, None, Game(0))                              \
    X(67, BeginZoningMessage, kNetBothWays, Reliable, Session(OnBeginZoning, kAlways))             \
    X(68, ItemTransactionMessage, kNetToWorld, Reliable, NotReceived)                              \
    X(69, ItemTransactionResultMessage, kNetFromWorld, None, Game(0))                              \
    X(70, ChangeFireModeMessage, kNetBothWays, Reliable, Game(0))                                  \
    X(71, ChangeAmmoMessage, kNetBothWays, Reliable, Game(0))                                      \
    X(72, TimeOfDayMessage, kNetFromWorld, None, Social(0))                                        \
    X(74, SpawnRequestMessage, kNetBothWays, Reliable, Decode(0))                                  \
    X(75, DeployRequestMessage, kNetBothWays, Reliable, Game(0))                                   \
    X(77, RepairMessage, kNetFromWorld, None, Game(0))                                             \
    X(78, ServerVehicleOverrideMsg, kNetFromWorld, None, Game(0))                                  \
    X(79, LashMessage, kNetToWorld, Reliable, NotReceived)                                         \
    X(80, TargetingInfoMessage, kNetFromWorld, None, Game(kAlways))                                \
    X(81, TriggerEffectMessage, kNetFromWorld, None, Social(0))                                    \
    X(82, WeaponDryFireMessage, kNetBothWays, Reliable, Game(0))                                   \
    X(83, DroppodLaunchRequestMessage, kNetToWorld, Reliable, NotReceived)                         \
    X(84, HackMessage, kNetFromWorld, None, Session(OnHack, 0))                                    \
    X(85, DroppodLaunchResponseMessage, kNetFromWorld, None, Game(0))                              \
    X(86, GenericObjectActionMessage, kNetBothWays, ReliableUnlessFromVehicle, Game(0))            \
    X(87, AvatarVehicleTimerMessage, kNetFromWorld, None, Game(0))                                 \
    X(88, AvatarImplantMessage, kNetBothWays, Reliable, Game(0))                                   \
    X(90, DelayedPathMountMsg, kNetFromWorld, None, Game(kNoLog))                                  \
    X(91, OrbitalShuttleTimeMsg, kNetFromWorld, None, Game(0))                                     \
    X(92, AIDamage, kNetToWorld, Reliable, NotReceived)                                            \
    X(93, DeployObjectMessage, kNetToWorld, Reliable, NotReceived)                                 \
    X(94, FavoritesRequest, kNetToWorld, Reliable, NotReceived)                                    \
    X(95, FavoritesResponse, kNetFromWorld, None, Social(0))                                       \
    X(96, FavoritesMessage, kNetFromWorld, None, Social(0))                                        \
    X(97, ObjectDetectedMessage, kNetBothWays, Reliable, Game(0))                                  \
    X(98, SplashHitMessage, kNetToWorld, Reliable, NotReceived)                                    \
    X(99, SetChatFilterMessage, kNetBothWays, Reliable, Social(kAlways))                           \
    X(100, AvatarSearchCriteriaMessage, kNetBothWays, Reliable, Decode(0))                         \
    X(101, AvatarSearchResponse, kNetFromWorld, None, Social(0))                                   \
    X(102, WeaponJammedMessage, kNetBothWays, Reliable, Game(0))                                   \
    X(103, LinkDeadAwarenessMsg, kNetFromWorld, None, Social(0))                                   \
    X(104, DroppodFreefallingMessage, kNetFromWorld, None, Game(0))                                \
    X(105, AvatarFirstTimeEventMessage, kNetBothWays, Reliable, Social(0))                         \
    X(106, AggravatedDamageMessage, kNetFromWorld, None, Game(0))                                  \
    X(107, TriggerSoundMessage, kNetFromWorld, None, Social(0))                                    \
    X(108, LootItemMessage, kNetToWorld, Reliable, NotReceived)                                    \
    X(109, VehicleSubStateMessage, kNetToWorld, Reliable, NotReceived)                             \
    X(110, SquadMembershipRequest, kNetToWorld, Reliable, NotReceived)                             \
    X(111, SquadMembershipResponse, kNetFromWorld, None, Social(0))                                \
    X(112, SquadMemberEvent, kNetFromWorld, None, Social(0))                                       \
    X(113, PlatoonEvent, kNetFromWorld, None, Social(0))                                           \
    X(114, FriendsRequest, kNetToWorld, Reliable, NotReceived)                                     \
    X(115, FriendsResponse, kNetFromWorld, None, Social(0))                                        \
    X(116, TriggerEnvironmentalDamageMessage, kNetFromWorld, None, Game(0))                        \
    X(117, TrainingZoneMessage, kNetBothWays, Reliable, Social(0))                                 \
    X(118, DeployableObjectsInfoMessage, kNetFromWorld, None, Game(0))                             \
    X(119, SquadState, kNetFromWorld, None, Social(0))                                             \
    X(120, OxygenStateMessage, kNetFromWorld, None, Game(0))

#define KORVANE_NET_MESSAGES_2(X)                                                                  \
    X(121, TradeMessage, kNetBothWays, Reliable, Session(OnTrade, 0))                              \
    X(123, DamageFeedbackMessage, kNetFromWorld, None, Game(0))                                    \
    X(124, DismountBuildingMsg, kNetToWorld, Reliable, NotReceived)                                \
    X(127, AvatarStatisticsMessage, kNetFromWorld, None, Social(0))                                \
    X(128, GenericObjectAction2Message, kNetBothWays, Reliable, Game(0))                           \
    X(129, DestroyDisplayMessage, kNetFromWorld, None, Session(OnDestroyDisplay, 0))               \
    X(130, TriggerBotAction, kNetFromWorld, None, Game(0))                                         \
    X(131, SquadWaypointRequest, kNetToWorld, Reliable, NotReceived)                               \
    X(132, SquadWaypointEvent, kNetFromWorld, None, Social(0))                                     \
    X(133, OffshoreVehicleMessage, kNetFromWorld, None, Game(0))                                   \
    X(134, ObjectDeployedMessage, kNetFromWorld, None, Game(0))                                    \
    X(135, ObjectDeployedCountMessage, kNetFromWorld, None, Game(0))                               \
    X(136, WeaponDelayFireMessage, kNetToWorld, Reliable, NotReceived)                             \
    X(137, BugReportMessage, kNetToWorld, Reliable, NotReceived)                                   \
    X(138, PlayerStasisMessage, kNetFromWorld, None, Game(0))                                      \
    X(140, OutfitMembershipRequest, kNetToWorld, Reliable, NotReceived)                            \
    X(141, OutfitMembershipResponse, kNetFromWorld, None, Social(0))                               \
    X(142, OutfitRequest, kNetToWorld, Reliable, NotReceived)                                      \
    X(143, OutfitEvent, kNetFromWorld, None, Social(0))                                            \
    X(144, OutfitMemberEvent, kNetFromWorld, None, Social(0))                                      \
    X(145, OutfitMemberUpdate, kNetFromWorld, None, Social(0))                                     \
    X(146, KorvaneStringAttributeMessage, kNetFromWorld, None, Game(0))                            \
    X(149, WeatherMessage, kNetFromWorld, None, Social(0))                                         \
    X(152, OutfitListEvent, kNetFromWorld, None, Social(0))                                        \
    X(153, EmpireIncentivesMessage, kNetFromWorld, None, Social(0))                                \
    X(154, InvalidTerrainMessage, kNetToWorld, Reliable, NotReceived)                              \
    X(155, SyncMessage, kNetFromWorld, None, Social(0))                                            \
    X(156, DebugDrawMessage, kNetFromWorld, None, Social(0))                                       \
    X(157, SoulMarkMessage, kNetBothWays, Reliable, Social(0))                                     \
    X(158, UplinkPositionEvent, kNetFromWorld, None, Social(0))                                    \
    X(159, HotSpotUpdateMessage, kNetFromWorld, None, Social(0))                                   \
    X(160, BuildingInfoUpdateMessage, kNetFromWorld, None, Social(0))                              \
    X(161, FireHintMessage, kNetFromWorld, None, Game(kAlways))                                    \
    X(162, UplinkRequest, kNetToWorld, Reliable, NotReceived)                                      \
    X(163, UplinkResponse, kNetFromWorld, None, Social(0))                                         \
    X(164, WarpgateRequest, kNetToWorld, Reliable, NotReceived)                                    \
    X(165, WarpgateResponse, kNetFromWorld, None, Social(0))                                       \
    X(166, DamageWithPositionMessage, kNetFromWorld, None, Game(0))                                \
    X(167, GenericActionMessage, kNetBothWays, Reliable, Game(0))                                  \
    X(168, ContinentalLockUpdateMessage, kNetFromWorld, None, Social(0))                           \
    X(169, AvatarGrenadeStateMessage, kNetBothWays, Unreliable, Game(0))                           \
    X(172, ReleaseAvatarRequestMessage, kNetToWorld, Reliable, NotReceived)                        \
    X(173, AvatarDeadStateMessage, kNetFromWorld, None, Game(0))                                   \
    X(174, CSAssistMessage, kNetFromWorld, None, Social(kNoLog))                                   \
    X(175, CSAssistCommentMessage, kNetFromWorld, None, Social(kNoLog))                            \
    X(176, VoiceHostRequest, kNetToWorld, Reliable, NotReceived)                                   \
    X(177, VoiceHostKill, kNetToWorld, Reliable, NotReceived)                                      \
    X(178, VoiceHostInfo, kNetFromWorld, None, Social(kNoLog))                                     \
    X(179, BattleplanMessage, kNetBothWays, Reliable, Social(0))                                   \
    X(180, BattleExperienceMessage, kNetFromWorld, None, Social(0))                                \
    X(181, TargetingImplantRequest, kNetToWorld, Reliable, NotReceived)                            \
    X(182, ZonePopulationUpdateMessage, kNetFromWorld, None, Social(0))                            \
    X(183, DisconnectMessage, kNetFromWorld, None, Session(OnDisconnect, 0))                       \
    X(184, ExperienceAddedMessage, kNetFromWorld, None, Social(0))                                 \
    X(185, OrbitalStrikeWaypointMessage, kNetFromWorld, None, Social(kAlways))

// Opcodes 186 to 242, with no row for 208, 218 and 238. The two flags are independent bits, joined
// with | when a row needs both: rows 188 and 195 are handled even when not valid and also stay out
// of the traffic log, while row 186 has kNoLog alone. An expander that pastes the flags into a
// larger expression should put parentheses around them, because & binds tighter than |: kAlways |
// kNoLog & mask groups as kAlways | (kNoLog & mask). A new highest opcode goes at the end of this
// section, which keeps the four sections in ascending order when they are read as one table.
#define KORVANE_NET_MESSAGES_3(X)                                                                  \
    X(186, KeepAliveMessage, kNetBothWays, Unreliable, Decode(kNoLog))                             \
    X(187, MapObjectStateBlockMessage, kNetFromWorld, None, Session(OnMapObjectStateBlock, kAlways))\
    X(188, SnoopMsg, kNetFromWorld, None, Social(kAlways | kNoLog))                                \
    X(189, PlayerStateMessageUpstream, kNetToWorld, Unreliable, NotReceived)                       \
    X(190, PlayerStateShiftMessage, kNetFromWorld, None, Game(0))                                  \
    X(191, ZipLineMessage, kNetBothWays, Reliable, Game(kAlways))                                  \
    X(192, CaptureFlagUpdateMessage, kNetFromWorld, None, Social(0))                               \
    X(193, ZureModuleUpdateMessage, kNetFromWorld, None, Social(0))                                \
    X(194, FacilityBenefitShieldChargeRequestMessage, kNetToWorld, Reliable, NotReceived)          \
    X(195, ProximityTerminalUseMessage, kNetBothWays, Reliable, Game(kAlways | kNoLog))            \
    X(196, QuantityDeltaUpdateMessage, kNetFromWorld, None, Game(kAlways))                         \
    X(197, ChainLashMessage, kNetFromWorld, None, Game(kAlways))                                   \
    X(198, ZoneInfoMessage, kNetFromWorld, None, Social(kAlways))                                  \
    X(199, LongRangeProjectileInfoMessage, kNetToWorld, Reliable, NotReceived)                     \
    X(200, WeaponLazeTargetPositionMessage, kNetBothWays, Reliable, Game(0))                       \
    X(201, ModuleLimitsMessage, kNetFromWorld, None, Social(kAlways))                              \
    X(202, OutfitBenefitMessage, kNetFromWorld, None, Social(0))                                   \
    X(203, EmpireChangeTimeMessage, kNetFromWorld, None, Social(0))                                \
    X(204, ClockCalibrationMessage, kNetBothWays, Reliable, Social(0))                             \
    X(205, DensityLevelUpdateMessage, kNetFromWorld, None, Social(0))                              \
    X(206, ActOfGodMessage, kNetFromWorld, None, Game(0))                                          \
    X(207, AvatarAwardMessage, kNetFromWorld, None, Social(0))                                     \
    X(209, DisplayedAwardMessage, kNetBothWays, Reliable, Social(0))                               \
    X(210, RespawnAMSInfoMessage, kNetBothWays, Reliable, Social(0))                               \
    X(211, ComponentDamageMessage, kNetFromWorld, None, Game(0))                                   \
    X(212, GenericObjectActionAtPositionMessage, kNetToWorld, Reliable, NotReceived)               \
    X(213, PropertyOverrideMessage, kNetFromWorld, None, Game(0))                                  \
    X(214, WarpgateLinkOverrideMessage, kNetFromWorld, None, Social(0))                            \
    X(215, EmpireBenefitsMessage, kNetFromWorld, None, Social(0))                                  \
    X(216, ForceEmpireMessage, kNetFromWorld, None, Social(0))                                     \
    X(217, BroadcastWarpgateUpdateMessage, kNetFromWorld, None, Social(0))                         \
    X(219, SquadMainTerminalMessage, kNetToWorld, Reliable, NotReceived)                           \
    X(220, SquadMainTerminalResponseMessage, kNetFromWorld, None, Social(0))                       \
    X(221, SquadOrderMessage, kNetFromWorld, None, Social(0))                                      \
    X(222, SquadOrderResponse, kNetToWorld, Reliable, NotReceived)                                 \
    X(223, ZoneLockInfoMessage, kNetFromWorld, None, Social(kAlways))                              \
    X(224, SquadBindInfoMessage, kNetFromWorld, None, Social(0))                                   \
    X(225, AudioSequenceMessage, kNetFromWorld, None, Social(0))                                   \
    X(226, SquadFacilityBindInfoMessage, kNetFromWorld, None, Social(0))                           \
    X(227, ZoneForcedCavernConnectionsMessage, kNetFromWorld, None, Social(kAlways))               \
    X(228, MissionActionMessage, kNetBothWays, Reliable, Social(kAlways))                          \
    X(229, MissionKillTriggerMessage, kNetToWorld, Reliable, NotReceived)                          \
    X(230, ReplicationStreamMessage, kNetFromWorld, None, Social(0))                               \
    X(231, SquadDefinitionActionMessage, kNetBothWays, Reliable, Social(0))                        \
    X(232, SquadDetailDefinitionUpdateMessage, kNetFromWorld, None, Social(0))                     \
    X(233, TacticsMessage, kNetFromWorld, None, Social(0))                                         \
    X(234, RabbitUpdateMessage, kNetFromWorld, None, Social(kAlways))                              \
    X(235, SquadInvitationRequestMessage, kNetFromWorld, None, Social(0))                          \
    X(236, CharacterKnowledgeMessage, kNetFromWorld, None, Social(0))                              \
    X(237, GameScoreUpdateMessage, kNetFromWorld, None, Social(kAlways))                           \
    X(239, OrderTerminalBugMessage, kNetToWorld, Reliable, NotReceived)                            \
    X(240, QueueTimedHelpMessage, kNetFromWorld, None, Social(kAlways))                            \
    X(241, MailMessage, kNetFromWorld, None, Social(kAlways))                                      \
    X(242, GameVarUpdate, kNetFromWorld, None, Social(0))
// clang-format on
