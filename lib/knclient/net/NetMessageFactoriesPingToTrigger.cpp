// Factories of the catalogue's messages declared in PingMsg.h to TriggerEffectMessage.h.
#include <memory>

#include "knclient/messages/PingMsg.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TargetingImplantRequest.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// The body has to be present in this file, because an explicit instantiation of a function
// template needs its definition in the same translation unit. With the declaration from
// NetMessageFactory.h alone, the lines below would have nothing to compile.
template <class T>
std::unique_ptr<NetMessage> MakeMessage() {
    // The object is built as a T and converted to the base pointer afterwards, so virtual calls
    // such as Read, Write and TransferFields reach T's overrides. A class that leaves a pure
    // virtual function open cannot be created here and stops the build at its line below.
    return std::make_unique<T>();
}

// PlayerStateMessageUpstream is a separate class with its own line in
// NetMessageFactoriesUseToZone.cpp. Neither line stands in for the other, so a change that
// concerns both has to visit both files.
template std::unique_ptr<NetMessage> MakeMessage<PlayerStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<PingMsg>();
template std::unique_ptr<NetMessage> MakeMessage<CargoMountPointStatusMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ServerVehicleOverrideMsg>();
template std::unique_ptr<NetMessage> MakeMessage<TargetingInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TriggerEffectMessage>();
// DroppodLaunchRequestMessage is instantiated in NetMessageFactoriesKeepAliveToOutfit.cpp.
template std::unique_ptr<NetMessage> MakeMessage<DroppodLaunchResponseMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarVehicleTimerMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DelayedPathMountMsg>();
template std::unique_ptr<NetMessage> MakeMessage<OrbitalShuttleTimeMsg>();
// FavoritesRequest is in NetMessageFactoriesActionToClock.cpp, while FavoritesMessage, the next
// line, is a third class and stays in this share.
template std::unique_ptr<NetMessage> MakeMessage<FavoritesResponse>();
template std::unique_ptr<NetMessage> MakeMessage<FavoritesMessage>();
// The class on the asking side, AvatarSearchCriteriaMessage, is in the ActionToClock share.
template std::unique_ptr<NetMessage> MakeMessage<AvatarSearchResponse>();
template std::unique_ptr<NetMessage> MakeMessage<DroppodFreefallingMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarFirstTimeEventMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TriggerSoundMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadMembershipRequest>();
template std::unique_ptr<NetMessage> MakeMessage<SquadMembershipResponse>();
template std::unique_ptr<NetMessage> MakeMessage<SquadMemberEvent>();
template std::unique_ptr<NetMessage> MakeMessage<PlatoonEvent>();
template std::unique_ptr<NetMessage> MakeMessage<TrainingZoneMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadState>();
template std::unique_ptr<NetMessage> MakeMessage<OxygenStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadWaypointRequest>();
template std::unique_ptr<NetMessage> MakeMessage<SquadWaypointEvent>();
template std::unique_ptr<NetMessage> MakeMessage<OffshoreVehicleMessage>();
template std::unique_ptr<NetMessage> MakeMessage<PlayerStasisMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarDeadStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TargetingImplantRequest>();
template std::unique_ptr<NetMessage> MakeMessage<PlayerStateShiftMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZipLineMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadMainTerminalMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadMainTerminalResponseMessage>();
// SquadOrderResponse is not among the squad classes here; its line is in the ActionToClock share,
// following the header that declares it.
template std::unique_ptr<NetMessage> MakeMessage<SquadOrderMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadBindInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AudioSequenceMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadFacilityBindInfoMessage>();
// MissionKillTriggerMessage is in the KeepAliveToOutfit share.
template std::unique_ptr<NetMessage> MakeMessage<MissionActionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ReplicationStreamMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadDefinitionActionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadDetailDefinitionUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TacticsMessage>();
template std::unique_ptr<NetMessage> MakeMessage<RabbitUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SquadInvitationRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<GameScoreUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<QueueTimedHelpMessage>();
// The name lacks a Message suffix, as do PlatoonEvent and SquadState above. The template doesn't
// care: it asks for derivation from NetMessage and a default constructor, not for a naming
// pattern.
template std::unique_ptr<NetMessage> MakeMessage<GameVarUpdate>();

}  // namespace netcatalogue_detail
