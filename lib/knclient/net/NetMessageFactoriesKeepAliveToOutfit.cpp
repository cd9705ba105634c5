// Factories of the catalogue's messages declared in KeepAliveMessage.h to OutfitEvent.h.
#include <memory>

#include "knclient/messages/KeepAliveMessage.h"
#include "knclient/messages/LoginMessage.h"
#include "knclient/messages/MissionKillTriggerMessage.h"
#include "knclient/messages/MountVehicleMsg.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// To add a message class to this share, include its header above and give it one line below; the
// template itself needs no change. Until that line exists, a call for the class compiles against
// the header's declaration and leaves an unresolved symbol.
template <class T>
std::unique_ptr<NetMessage> MakeMessage() {
    // The caller becomes the sole owner. Opcode and initial validity are already set by then,
    // because NetMessage's constructor demands both, so GetOpcode tells messages apart behind the
    // base pointer.
    return std::make_unique<T>();
}

// The order of these lines has no effect on the program. No opcode appears here either: the
// class's constructor supplies it, so renumbering a message needs no edit in this list.
template std::unique_ptr<NetMessage> MakeMessage<LoginMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LoginRespMessage>();
// ConnectToWorldRequestMessage is a different class, instantiated in
// NetMessageFactoriesConnectToHit.cpp.
template std::unique_ptr<NetMessage> MakeMessage<ConnectToWorldMessage>();
template std::unique_ptr<NetMessage> MakeMessage<QRNWorldStatusMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MountVehicleMsg>();
template std::unique_ptr<NetMessage> MakeMessage<DismountVehicleMsg>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectCreateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectDeleteMessage>();
template std::unique_ptr<NetMessage> MakeMessage<EmoteMsg>();
// UseItemMessage has its line in NetMessageFactoriesUseToZone.cpp.
template std::unique_ptr<NetMessage> MakeMessage<UnuseItemMessage>();
// ObjectDetachMessage is likewise in the UseToZone share, so a change to both attach and detach
// touches two files.
template std::unique_ptr<NetMessage> MakeMessage<ObjectAttachMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SetCurrentAvatarMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectHeldMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarJumpMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MountVehicleCargoMsg>();
template std::unique_ptr<NetMessage> MakeMessage<DismountVehicleCargoMsg>();
// ItemTransactionMessage, without "Result", is also in the UseToZone share.
template std::unique_ptr<NetMessage> MakeMessage<ItemTransactionResultMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DeployRequestMessage>();
// The matching DroppodLaunchResponseMessage is in NetMessageFactoriesPingToTrigger.cpp.
template std::unique_ptr<NetMessage> MakeMessage<DroppodLaunchRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<FriendsRequest>();
template std::unique_ptr<NetMessage> MakeMessage<FriendsResponse>();
template std::unique_ptr<NetMessage> MakeMessage<DeployableObjectsInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DismountBuildingMsg>();
template std::unique_ptr<NetMessage> MakeMessage<DestroyDisplayMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectDeployedMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectDeployedCountMessage>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitMembershipRequest>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitMembershipResponse>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitRequest>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitEvent>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitMemberEvent>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitMemberUpdate>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitListEvent>();
template std::unique_ptr<NetMessage> MakeMessage<FireHintMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DisconnectMessage>();
template std::unique_ptr<NetMessage> MakeMessage<KeepAliveMessage>();
template std::unique_ptr<NetMessage> MakeMessage<OutfitBenefitMessage>();
template std::unique_ptr<NetMessage> MakeMessage<PropertyOverrideMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MissionKillTriggerMessage>();

}  // namespace netcatalogue_detail
