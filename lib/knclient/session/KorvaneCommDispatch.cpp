#include <algorithm>
#include <array>
#include <cstring>

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/LogDeviceManager.h"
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
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/PingMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/session/GameObjectNetMessageInterpreter.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/session/ServerConnection.h"
#include "knclient/session/SocialMessageRouter.h"
#include "knobjects/shared/GameObject.h"
#include "knobjects/shared/GameObjectManager.h"

// The receive dispatcher of the world session: one packet holds messages back
// to back, each starting on a byte boundary with its 8-bit opcode.  Every
// opcode the world server may send has one line in the table below: its
// message class, how it is treated and, once its receiver exists, the handler
// that hands it on.  An opcode without a line ends the packet silently.
struct KorvaneCommDispatch {
    enum EntryFlags : uint8_t {
        // Handled without looking at the message's valid flag.
        kAlways = 0x01,
        // Never written to the traffic log.
        kNoLog = 0x02,
    };

    struct Entry {
        uint8_t opcode;
        uint8_t flags;
        void (*run)(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);
    };

    // Builds the message on the packet's stream, reads it, logs it and hands it
    // to the handler (when it has one).
    template <class M, void (*Handle)(KorvaneComm&, M&) = nullptr>
    static void Route(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags) {
        M message;
        message.ReadFrom(stream);
        if ((flags & kNoLog) == 0 && NetSessionSwitches::IsTrafficLogOn()) {
            message.LogTraffic(false);
        }
        if constexpr (Handle != nullptr) {
            if (message.IsValid() || (flags & kAlways) != 0) {
                Handle(comm, message);
            }
        } else {
            (void)comm;
        }
    }

    static const Entry* Find(int opcode);

    // Reads, logs and hands a social, world-state or game-mode message to the
    // social router (as Route does for a handler).
    template <class M>
    static void RouteSocial(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);

    // Session-level cases.
    static void ServerDisconnect(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags);
    static void OnConnectToWorld(KorvaneComm& comm, ConnectToWorldMessage& message);
    static void OnCharacterNoRecord(KorvaneComm& comm, CharacterNoRecordMessage& message);
    static void OnCharacterInfo(KorvaneComm& comm, CharacterInfoMessage& message);
    static void OnActionResult(KorvaneComm& comm, ActionResultMessage& message);
    // Bodies that belong to a receiver: read by it, or skipped whole, so that
    // their bytes are never taken for further messages.
    static void OnObjectCreate(KorvaneComm& comm, ObjectCreateMessage& message);
    static void OnMapObjectStateBlock(KorvaneComm& comm, MapObjectStateBlockMessage& message);
    static void OnLoadMap(KorvaneComm& comm, LoadMapMessage& message);
    static void OnBeginZoning(KorvaneComm& comm, BeginZoningMessage& message);
    static void OnDisconnect(KorvaneComm& comm, DisconnectMessage& message);
    static void OnHack(KorvaneComm& comm, HackMessage& message);
    static void OnTrade(KorvaneComm& comm, TradeMessage& message);
};

namespace worlddispatch_detail {

// Sends the router's answers (the clock echo) through the session, reliably.
class SessionSender final : public NetMessageSender {
public:
    explicit SessionSender(KorvaneComm& comm) : mComm(comm) {}
    bool SendMessage(NetMessage& message) override { return mComm.SendNetMessage(message, true); }

private:
    KorvaneComm& mComm;
};

}  // namespace worlddispatch_detail

template <class M>
void KorvaneCommDispatch::RouteSocial(KorvaneComm& comm, KorvaneBitStream& stream, uint8_t flags) {
    M message;
    message.ReadFrom(stream);
    if ((flags & kNoLog) == 0 && NetSessionSwitches::IsTrafficLogOn()) {
        message.LogTraffic(false);
    }
    if (!message.IsValid() && (flags & kAlways) == 0) {
        return;
    }
    worlddispatch_detail::SessionSender sender(comm);
    SocialReceivers receivers = comm.mReceivers.social;
    receivers.sender = &sender;
    receivers.chat = comm.mReceivers.hud;
    SocialMessageRouter(receivers).Handle(message);
}

namespace worlddispatch_detail {

#define KN_ROUTE(opcode, cls, flags, handler)                                          \
    KorvaneCommDispatch::Entry {                                                       \
        opcode, flags, &KorvaneCommDispatch::Route<cls, &KorvaneCommDispatch::handler> \
    }
#define KN_SOCIAL(opcode, cls, flags)                         \
    KorvaneCommDispatch::Entry {                              \
        opcode, flags, &KorvaneCommDispatch::RouteSocial<cls> \
    }
#define KN_DECODE(opcode, cls, flags)                   \
    KorvaneCommDispatch::Entry {                        \
        opcode, flags, &KorvaneCommDispatch::Route<cls> \
    }

constexpr uint8_t kAlways = KorvaneCommDispatch::kAlways;
constexpr uint8_t kNoLog = KorvaneCommDispatch::kNoLog;

// One line per opcode, in opcode order.  KN_DECODE lines decode the message
// and drop it until the receiver of its family is connected; such a line
// becomes KN_ROUTE with the handler that hands the message on.  KN_SOCIAL
// lines hand the message to the social router (SocialMessageRouter).
const KorvaneCommDispatch::Entry kWorldDispatch[] = {
    KN_ROUTE(4, ConnectToWorldMessage, 0, OnConnectToWorld),
    KN_DECODE(8, PlayerStateMessage, 0),
    KN_DECODE(10, HitHint, kAlways),
    KN_DECODE(11, DamageMessage, 0),
    KN_DECODE(12, DestroyMessage, 0),
    KN_DECODE(13, ReloadMessage, 0),
    KN_DECODE(14, MountVehicleMsg, 0),
    KN_DECODE(15, DismountVehicleMsg, 0),
    KN_DECODE(16, UseItemMessage, 0),
    KN_SOCIAL(18, ChatMsg, 0),
    KN_ROUTE(19, CharacterNoRecordMessage, kAlways, OnCharacterNoRecord),
    KN_ROUTE(20, CharacterInfoMessage, kAlways, OnCharacterInfo),
    {21, kNoLog, &KorvaneCommDispatch::ServerDisconnect},
    KN_DECODE(22, BindPlayerMessage, 0),
    KN_ROUTE(23, ObjectCreateMessage, kAlways, OnObjectCreate),
    KN_ROUTE(24, ObjectCreateMessage, kAlways, OnObjectCreate),
    KN_DECODE(25, ObjectDeleteMessage, 0),
    KN_DECODE(27, VehicleStateMessage, kAlways),
    KN_DECODE(28, FrameVehicleStateMessage, kAlways),
    KN_DECODE(29, GenericObjectStateMsg, 0),
    KN_DECODE(30, ChildObjectStateMessage, 0),
    KN_ROUTE(31, ActionResultMessage, 0, OnActionResult),
    KN_DECODE(33, ActionProgressMessage, 0),
    KN_DECODE(34, ActionCancelMessage, 0),
    KN_DECODE(35, ActionCancelAcknowledgeMessage, 0),
    KN_DECODE(36, SetEmpireMessage, 0),
    KN_DECODE(37, EmoteMsg, 0),
    KN_DECODE(38, UnuseItemMessage, 0),
    KN_DECODE(39, ObjectDetachMessage, 0),
    KN_DECODE(40, CreateShortcutMessage, 0),
    KN_DECODE(41, ChangeShortcutBankMessage, 0),
    KN_DECODE(42, ObjectAttachMessage, 0),
    KN_DECODE(44, KorvaneAttributeMessage, 0),
    KN_ROUTE(49, LoadMapMessage, 0, OnLoadMap),
    KN_DECODE(50, SetCurrentAvatarMessage, 0),
    KN_DECODE(51, ObjectHeldMessage, 0),
    KN_DECODE(52, WeaponFireMessage, 0),
    KN_DECODE(56, InventoryStateMessage, 0),
    KN_DECODE(57, ChangeFireStateMessage, kAlways),
    KN_DECODE(58, ChangeFireStateMessage, kAlways),
    KN_DECODE(61, QuantityUpdateMessage, kAlways),
    KN_DECODE(62, ArmorChangedMessage, kAlways),
    KN_DECODE(63, ProjectileStateMessage, 0),
    KN_DECODE(64, MountVehicleCargoMsg, 0),
    KN_DECODE(65, DismountVehicleCargoMsg, 0),
    KN_DECODE(66, CargoMountPointStatusMessage, 0),
    KN_ROUTE(67, BeginZoningMessage, kAlways, OnBeginZoning),
    KN_DECODE(69, ItemTransactionResultMessage, 0),
    KN_DECODE(70, ChangeFireModeMessage, 0),
    KN_DECODE(71, ChangeAmmoMessage, 0),
    KN_SOCIAL(72, TimeOfDayMessage, 0),
    KN_DECODE(74, SpawnRequestMessage, 0),
    KN_DECODE(75, DeployRequestMessage, 0),
    KN_DECODE(77, RepairMessage, 0),
    KN_DECODE(78, ServerVehicleOverrideMsg, 0),
    KN_DECODE(80, TargetingInfoMessage, kAlways),
    KN_SOCIAL(81, TriggerEffectMessage, 0),
    KN_DECODE(82, WeaponDryFireMessage, 0),
    KN_ROUTE(84, HackMessage, 0, OnHack),
    KN_DECODE(85, DroppodLaunchResponseMessage, 0),
    KN_DECODE(86, GenericObjectActionMessage, 0),
    KN_DECODE(87, AvatarVehicleTimerMessage, 0),
    KN_DECODE(88, AvatarImplantMessage, 0),
    KN_DECODE(90, DelayedPathMountMsg, kNoLog),
    KN_DECODE(91, OrbitalShuttleTimeMsg, 0),
    KN_SOCIAL(95, FavoritesResponse, 0),
    KN_SOCIAL(96, FavoritesMessage, 0),
    KN_DECODE(97, ObjectDetectedMessage, 0),
    KN_SOCIAL(99, SetChatFilterMessage, kAlways),
    KN_DECODE(100, AvatarSearchCriteriaMessage, 0),
    KN_SOCIAL(101, AvatarSearchResponse, 0),
    KN_DECODE(102, WeaponJammedMessage, 0),
    KN_SOCIAL(103, LinkDeadAwarenessMsg, 0),
    KN_DECODE(104, DroppodFreefallingMessage, 0),
    KN_SOCIAL(105, AvatarFirstTimeEventMessage, 0),
    KN_DECODE(106, AggravatedDamageMessage, 0),
    KN_SOCIAL(107, TriggerSoundMessage, 0),
    KN_SOCIAL(111, SquadMembershipResponse, 0),
    KN_SOCIAL(112, SquadMemberEvent, 0),
    KN_SOCIAL(113, PlatoonEvent, 0),
    KN_SOCIAL(115, FriendsResponse, 0),
    KN_DECODE(116, TriggerEnvironmentalDamageMessage, 0),
    KN_SOCIAL(117, TrainingZoneMessage, 0),
    KN_DECODE(118, DeployableObjectsInfoMessage, 0),
    KN_SOCIAL(119, SquadState, 0),
    KN_DECODE(120, OxygenStateMessage, 0),
    KN_ROUTE(121, TradeMessage, 0, OnTrade),
    KN_DECODE(123, DamageFeedbackMessage, 0),
    KN_SOCIAL(127, AvatarStatisticsMessage, 0),
    KN_DECODE(128, GenericObjectAction2Message, 0),
    KN_DECODE(129, DestroyDisplayMessage, 0),
    KN_DECODE(130, TriggerBotAction, 0),
    KN_SOCIAL(132, SquadWaypointEvent, 0),
    KN_DECODE(133, OffshoreVehicleMessage, 0),
    KN_DECODE(134, ObjectDeployedMessage, 0),
    KN_DECODE(135, ObjectDeployedCountMessage, 0),
    KN_DECODE(138, PlayerStasisMessage, 0),
    KN_SOCIAL(141, OutfitMembershipResponse, 0),
    KN_SOCIAL(143, OutfitEvent, 0),
    KN_SOCIAL(144, OutfitMemberEvent, 0),
    KN_SOCIAL(145, OutfitMemberUpdate, 0),
    KN_DECODE(146, KorvaneStringAttributeMessage, 0),
    KN_SOCIAL(149, WeatherMessage, 0),
    KN_SOCIAL(152, OutfitListEvent, 0),
    KN_SOCIAL(153, EmpireIncentivesMessage, 0),
    KN_SOCIAL(155, SyncMessage, 0),
    KN_SOCIAL(156, DebugDrawMessage, 0),
    KN_SOCIAL(157, SoulMarkMessage, 0),
    KN_SOCIAL(158, UplinkPositionEvent, 0),
    KN_SOCIAL(159, HotSpotUpdateMessage, 0),
    KN_SOCIAL(160, BuildingInfoUpdateMessage, 0),
    KN_DECODE(161, FireHintMessage, kAlways),
    KN_SOCIAL(163, UplinkResponse, 0),
    KN_SOCIAL(165, WarpgateResponse, 0),
    KN_DECODE(166, DamageWithPositionMessage, 0),
    KN_DECODE(167, GenericActionMessage, 0),
    KN_SOCIAL(168, ContinentalLockUpdateMessage, 0),
    KN_DECODE(169, AvatarGrenadeStateMessage, 0),
    KN_DECODE(173, AvatarDeadStateMessage, 0),
    KN_SOCIAL(174, CSAssistMessage, kNoLog),
    KN_SOCIAL(175, CSAssistCommentMessage, kNoLog),
    KN_SOCIAL(178, VoiceHostInfo, kNoLog),
    KN_SOCIAL(179, BattleplanMessage, 0),
    KN_SOCIAL(180, BattleExperienceMessage, 0),
    KN_SOCIAL(182, ZonePopulationUpdateMessage, 0),
    KN_ROUTE(183, DisconnectMessage, 0, OnDisconnect),
    KN_SOCIAL(184, ExperienceAddedMessage, 0),
    KN_SOCIAL(185, OrbitalStrikeWaypointMessage, kAlways),
    KN_DECODE(186, KeepAliveMessage, kNoLog),
    KN_ROUTE(187, MapObjectStateBlockMessage, kAlways, OnMapObjectStateBlock),
    KN_SOCIAL(188, SnoopMsg, kAlways | kNoLog),
    KN_DECODE(190, PlayerStateShiftMessage, 0),
    KN_DECODE(191, ZipLineMessage, kAlways),
    KN_SOCIAL(192, CaptureFlagUpdateMessage, 0),
    KN_SOCIAL(193, ZureModuleUpdateMessage, 0),
    KN_DECODE(195, ProximityTerminalUseMessage, kAlways | kNoLog),
    KN_DECODE(196, QuantityDeltaUpdateMessage, kAlways),
    KN_DECODE(197, ChainLashMessage, kAlways),
    KN_SOCIAL(198, ZoneInfoMessage, kAlways),
    KN_DECODE(200, WeaponLazeTargetPositionMessage, 0),
    KN_SOCIAL(201, ModuleLimitsMessage, kAlways),
    KN_SOCIAL(202, OutfitBenefitMessage, 0),
    KN_SOCIAL(203, EmpireChangeTimeMessage, 0),
    KN_SOCIAL(204, ClockCalibrationMessage, 0),
    KN_SOCIAL(205, DensityLevelUpdateMessage, 0),
    KN_DECODE(206, ActOfGodMessage, 0),
    KN_SOCIAL(207, AvatarAwardMessage, 0),
    KN_SOCIAL(209, DisplayedAwardMessage, 0),
    KN_SOCIAL(210, RespawnAMSInfoMessage, 0),
    KN_DECODE(211, ComponentDamageMessage, 0),
    KN_DECODE(213, PropertyOverrideMessage, 0),
    KN_SOCIAL(214, WarpgateLinkOverrideMessage, 0),
    KN_SOCIAL(215, EmpireBenefitsMessage, 0),
    KN_SOCIAL(216, ForceEmpireMessage, 0),
    KN_SOCIAL(217, BroadcastWarpgateUpdateMessage, 0),
    KN_SOCIAL(220, SquadMainTerminalResponseMessage, 0),
    KN_SOCIAL(221, SquadOrderMessage, 0),
    KN_SOCIAL(223, ZoneLockInfoMessage, kAlways),
    KN_SOCIAL(224, SquadBindInfoMessage, 0),
    KN_SOCIAL(225, AudioSequenceMessage, 0),
    KN_SOCIAL(226, SquadFacilityBindInfoMessage, 0),
    KN_SOCIAL(227, ZoneForcedCavernConnectionsMessage, kAlways),
    KN_SOCIAL(228, MissionActionMessage, kAlways),
    KN_SOCIAL(230, ReplicationStreamMessage, 0),
    KN_SOCIAL(231, SquadDefinitionActionMessage, 0),
    KN_SOCIAL(232, SquadDetailDefinitionUpdateMessage, 0),
    KN_SOCIAL(233, TacticsMessage, 0),
    KN_SOCIAL(234, RabbitUpdateMessage, kAlways),
    KN_SOCIAL(235, SquadInvitationRequestMessage, 0),
    KN_SOCIAL(236, CharacterKnowledgeMessage, 0),
    KN_SOCIAL(237, GameScoreUpdateMessage, kAlways),
    KN_SOCIAL(240, QueueTimedHelpMessage, kAlways),
    KN_SOCIAL(241, MailMessage, kAlways),
    KN_SOCIAL(242, GameVarUpdate, 0),
};

#undef KN_ROUTE
#undef KN_DECODE
#undef KN_SOCIAL

void LogStatus(const char* text) {
    LogDevice* device = LogDeviceManager::Instance()->FindLogDevice("NetToServerLog");
    if (device != nullptr) {
        device->Log(LogLevel::Debug, "Status Message", "KorvaneComm", "%s", text);
    }
}

}  // namespace worlddispatch_detail

const KorvaneCommDispatch::Entry* KorvaneCommDispatch::Find(int opcode) {
    static const std::array<const Entry*, 256> byOpcode = [] {
        std::array<const Entry*, 256> table{};
        for (const Entry& entry : worlddispatch_detail::kWorldDispatch) {
            table[entry.opcode] = &entry;
        }
        return table;
    }();
    return opcode >= 0 && opcode < 256 ? byOpcode[static_cast<size_t>(opcode)] : nullptr;
}

void KorvaneCommDispatch::ServerDisconnect(KorvaneComm& comm, KorvaneBitStream& stream,
                                           uint8_t flags) {
    (void)flags;
    stream.ReadUnsigned(8);
    comm.HandleCommand(KorvaneComm::kCommandDisconnect, ArgList("kncomm_disconnect"));
}

void KorvaneCommDispatch::OnConnectToWorld(KorvaneComm& comm, ConnectToWorldMessage& message) {
    comm.RunUICommand("ui_setprop Dialogs.ConnectingToWorldServer.Progress.Progress 0.5\n");
    ServerConnection* connection = comm.mConnection.get();
    if (connection == nullptr) {
        return;
    }
    connection->MarkForRelease();
    std::memset(comm.mWorldServerName, 0, sizeof comm.mWorldServerName);
    std::strncpy(comm.mWorldServerName, message.GetWorldName(), KorvaneComm::kWorldNameCapacity);
    comm.mWorldServerName[KorvaneComm::kWorldNameCapacity - 1] = '\0';
    if (connection->Connect(message.GetAddress(), message.GetPort(), true) != 0) {
        // Nothing will ever answer a connect that never started.
        comm.OnConnectFailed();
    }
}

void KorvaneCommDispatch::OnCharacterNoRecord(KorvaneComm& comm, CharacterNoRecordMessage&) {
    if (comm.mReceivers.ui != nullptr) {
        comm.mReceivers.ui->OnCharacterNoRecord();
    }
}

void KorvaneCommDispatch::OnCharacterInfo(KorvaneComm& comm, CharacterInfoMessage&) {
    if (comm.mReceivers.ui != nullptr) {
        comm.mReceivers.ui->OnCharacterInfo();
    }
}

void KorvaneCommDispatch::OnActionResult(KorvaneComm& comm, ActionResultMessage& message) {
    if (comm.mReceivers.game != nullptr) {
        comm.mReceivers.game->OnActionResultMsg(message.mSuccess == 1);
    }
}

void KorvaneCommDispatch::OnObjectCreate(KorvaneComm& comm, ObjectCreateMessage& message) {
    if (comm.mReceivers.objects != nullptr) {
        GameObjectNetMessageInterpreter interpreter(comm.mReceivers.objects);
        interpreter.OnReceive(message);
    }
    // The header declares where the object's state ends; reading goes on there.
    if (!message.IsFullyRead()) {
        message.SkipToEnd();
    }
}

void KorvaneCommDispatch::OnMapObjectStateBlock(KorvaneComm& comm,
                                                MapObjectStateBlockMessage& message) {
    KorvaneBitStream& stream = message.GetStream();
    GameObjectManager* objects = comm.mReceivers.objects;
    GameObject* object = objects != nullptr ? objects->GetObject(message.mObjectGuid) : nullptr;
    if (object != nullptr) {
        // The object knows its block (empty without the aux-state flag).
        object->ReadAuxState(stream);
        return;
    }
    if (objects != nullptr) {
        klog::Error("KorvaneComm", "OnReceive",
                    "Map object state block for unknown object %u; rest of packet skipped",
                    static_cast<unsigned>(message.mObjectGuid));
    }
    // Only the object knows where its block ends: the rest of the packet is its.
    stream.SetReadPosition(stream.GetWritePosition());
}

void KorvaneCommDispatch::OnLoadMap(KorvaneComm& comm, LoadMapMessage& message) {
    if (comm.mReceivers.game != nullptr) {
        comm.mReceivers.game->RequestLoadMap(message);
    }
    comm.mFlags &= ~KorvaneComm::kChangingZoneServers;
    worlddispatch_detail::LogStatus("Completed Zone Transfer.  Upstream resumed.");
    if (comm.mReceivers.hud != nullptr) {
        comm.mReceivers.hud->DisplayEmptyChat(66);
    }
}

void KorvaneCommDispatch::OnBeginZoning(KorvaneComm& comm, BeginZoningMessage&) {
    {
        BeginZoningMessage answer;
        comm.SendNetMessage(answer, true);
    }
    if (comm.mReceivers.game != nullptr) {
        comm.mReceivers.game->OnBeginZoning();
    }
    comm.mFlags |= KorvaneComm::kChangingZoneServers;
    worlddispatch_detail::LogStatus("Beginning Zone Transfer.  Upstream suspended.");
}

void KorvaneCommDispatch::OnDisconnect(KorvaneComm& comm, DisconnectMessage& message) {
    comm.OnDisconnectMessage(message);
}

void KorvaneCommDispatch::OnHack(KorvaneComm& comm, HackMessage& message) {
    comm.OnHack(message);
}

void KorvaneCommDispatch::OnTrade(KorvaneComm& comm, TradeMessage& message) {
    comm.OnTrade(message);
}

void KorvaneComm::OnReceive(const uint8_t* data, uint32_t length) {
    {
        BusyScope busy(mBusyDepth);
        KorvaneBitStream stream(data, length);
        mBytesDown += static_cast<int32_t>(length);
        mStallDeadline = GameClock::Instance()->now + kStallMs;
        mStallCount = 0;
        DispatchPacket(stream);
    }
    ReleaseRetiredConnections();
}

void KorvaneComm::DispatchPacket(KorvaneBitStream& stream) {
    while (stream.UnreadBytes() >= 1) {
        // A handler may have switched delivery off or replaced the connection.
        if (mConnection && !mConnection->IsDelivering()) {
            mConnection->HoldFront(stream.ReadPointer(),
                                   static_cast<uint32_t>(stream.UnreadBytes()));
            return;
        }
        const int opcode = static_cast<int>(*stream.ReadPointer());
        const KorvaneCommDispatch::Entry* entry = KorvaneCommDispatch::Find(opcode);
        if (entry == nullptr) {
            return;
        }
        try {
            entry->run(*this, stream, entry->flags);
        } catch (const BitStream::EBufferUnderflow&) {
            klog::Error("KorvaneComm", "OnReceive",
                        "Received malformed packet, buffer underflowed");
            return;
        }
        stream.AlignRead();
    }
}
