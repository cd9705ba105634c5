// Factories of the catalogue's messages declared in ActionResultMessage.h to
// ClockCalibrationMessage.h.
#include <memory>

#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// Defines the template that NetMessageFactory.h only declares, so code elsewhere sees no body and
// has to link against an instantiation made below. The namespace and signature have to match that
// declaration, or this becomes a second, unrelated template. Five files carry this same
// definition, and C++ wants them identical token for token, so a change to the body belongs in all
// five.
template <class T>
std::unique_ptr<NetMessage> MakeMessage() {
    // Needs a default constructor that make_unique can reach and public derivation from
    // NetMessage, since the unique_ptr<T> converts to the base pointer on return. Deleting through
    // that pointer runs T's own destructor because ~NetMessage is virtual.
    return std::make_unique<T>();
}

// An explicit instantiation compiles the factory for one class into this object file. The class
// has to be complete here, so its header must come in through the includes above. Dropping a line
// still compiles, but a use of that factory elsewhere then fails at link time.
template std::unique_ptr<NetMessage> MakeMessage<ChatMsg>();
template std::unique_ptr<NetMessage> MakeMessage<ActionResultMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ActionProgressMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ActionCancelMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ActionCancelAcknowledgeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SetEmpireMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CreateShortcutMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ChangeShortcutBankMessage>();
template std::unique_ptr<NetMessage> MakeMessage<KorvaneAttributeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<GenericObjectActionMessage>();
// FavoritesResponse is instantiated in NetMessageFactoriesPingToTrigger.cpp: the shares follow the
// declaring headers, so a request and its response can lie apart.
template std::unique_ptr<NetMessage> MakeMessage<FavoritesRequest>();
template std::unique_ptr<NetMessage> MakeMessage<ObjectDetectedMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SetChatFilterMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarSearchCriteriaMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LinkDeadAwarenessMsg>();
template std::unique_ptr<NetMessage> MakeMessage<TradeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarStatisticsMessage>();
// A type of its own to the compiler: the line for GenericObjectActionMessage does not cover it.
template std::unique_ptr<NetMessage> MakeMessage<GenericObjectAction2Message>();
template std::unique_ptr<NetMessage> MakeMessage<BugReportMessage>();
template std::unique_ptr<NetMessage> MakeMessage<KorvaneStringAttributeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SyncMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DebugDrawMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SoulMarkMessage>();
template std::unique_ptr<NetMessage> MakeMessage<UplinkPositionEvent>();
template std::unique_ptr<NetMessage> MakeMessage<UplinkRequest>();
template std::unique_ptr<NetMessage> MakeMessage<UplinkResponse>();
template std::unique_ptr<NetMessage> MakeMessage<GenericActionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CSAssistMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CSAssistCommentMessage>();
template std::unique_ptr<NetMessage> MakeMessage<VoiceHostRequest>();
template std::unique_ptr<NetMessage> MakeMessage<VoiceHostKill>();
template std::unique_ptr<NetMessage> MakeMessage<VoiceHostInfo>();
template std::unique_ptr<NetMessage> MakeMessage<BattleplanMessage>();
template std::unique_ptr<NetMessage> MakeMessage<BattleExperienceMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ExperienceAddedMessage>();
template std::unique_ptr<NetMessage> MakeMessage<OrbitalStrikeWaypointMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SnoopMsg>();
template std::unique_ptr<NetMessage> MakeMessage<ClockCalibrationMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarAwardMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DisplayedAwardMessage>();
template std::unique_ptr<NetMessage> MakeMessage<GenericObjectActionAtPositionMessage>();
// SquadOrderMessage has its line in NetMessageFactoriesPingToTrigger.cpp, not here.
template std::unique_ptr<NetMessage> MakeMessage<SquadOrderResponse>();
template std::unique_ptr<NetMessage> MakeMessage<CharacterKnowledgeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MailMessage>();

}  // namespace netcatalogue_detail
