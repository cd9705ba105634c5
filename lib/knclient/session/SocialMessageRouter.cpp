#include "knclient/session/SocialMessageRouter.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/KorvaneBitStream.h"
#include "knclient/session/SessionReceivers.h"
#include "knshare/AutoReplication.h"

// Calls `op` on a receiver when it is there.
#define KN_TO(receiver, call)          \
    do {                               \
        if (mReceivers.receiver) {     \
            mReceivers.receiver->call; \
        }                              \
    } while (false)

// ---------------------------------------------------------------- chat

void SocialMessageRouter::Handle(ChatMsg& message) {
    KN_TO(chat, DisplayIncomingChat(message));
    KN_TO(game, OnChat(message));
}

// ---------------------------------------------------------------- session upkeep

void SocialMessageRouter::Handle(ClockCalibrationMessage& message) {
    // Only a rate the clock can run at is applied; the echo always goes back.
    if (message.IsUsableTimeScale()) {
        GameClock::Instance()->SetTimeScale(message.GetTimeScale());
    } else {
        klog::Error("KorvaneComm", "OnReceive",
                    "Ignored a clock time scale that is not a finite number above zero");
    }
    ClockCalibrationMessage echo(message.GetTimeScale());
    KN_TO(sender, SendMessage(echo));
}

void SocialMessageRouter::Handle(SyncMessage& message) {
    KN_TO(game, OnSync(message));
}

void SocialMessageRouter::Handle(LinkDeadAwarenessMsg& message) {
    KN_TO(game, OnLinkDeadAwareness(message));
}

void SocialMessageRouter::Handle(VoiceHostInfo& message) {
    KN_TO(game, OnVoiceHostInfo(message));
}

void SocialMessageRouter::Handle(CharacterKnowledgeMessage& message) {
    KN_TO(game, OnCharacterKnowledge(message));
}

void SocialMessageRouter::Handle(SetChatFilterMessage& message) {
    KN_TO(display, SetChatFilter(message));
}

void SocialMessageRouter::Handle(SnoopMsg& message) {
    KN_TO(display, DisplayIncomingChat(message));
}

void SocialMessageRouter::Handle(MailMessage& message) {
    KN_TO(display, OnMail(message));
}

// ---------------------------------------------------------------- squads

void SocialMessageRouter::Handle(AvatarSearchResponse& message) {
    KN_TO(game, OnAvatarSearchResponse(message));
}

void SocialMessageRouter::Handle(SquadMembershipResponse& message) {
    KN_TO(squads, HandleSquadMembershipResponse(message));
}

void SocialMessageRouter::Handle(SquadMemberEvent& message) {
    KN_TO(squads, HandleSquadMemberEvent(message));
}

void SocialMessageRouter::Handle(PlatoonEvent& message) {
    KN_TO(squads, HandlePlatoonEvent(message));
}

void SocialMessageRouter::Handle(SquadState& message) {
    KN_TO(squads, HandleSquadState(message));
}

void SocialMessageRouter::Handle(SquadWaypointEvent& message) {
    KN_TO(squads, HandleSquadWaypointEvent(message));
}

void SocialMessageRouter::Handle(SquadMainTerminalResponseMessage& message) {
    KN_TO(squads, HandleSquadMainTerminalResponse(message));
}

void SocialMessageRouter::Handle(SquadOrderMessage& message) {
    KN_TO(squads, HandleSquadOrder(message));
}

void SocialMessageRouter::Handle(SquadBindInfoMessage& message) {
    KN_TO(squads, HandleSquadBindInfo(message));
}

void SocialMessageRouter::Handle(SquadFacilityBindInfoMessage& message) {
    KN_TO(squads, HandleSquadFacilityBindInfo(message));
}

void SocialMessageRouter::Handle(SquadInvitationRequestMessage& message) {
    KN_TO(game, OnSquadInvitationRequest(message));
}

template <class Apply>
void SocialMessageRouter::ReadReplication(KorvaneBitStream& stream, Apply apply) {
    bool read = false;
    try {
        read = mReceivers.game != nullptr && apply(*mReceivers.game);
    } catch (const AutoReplication::EStreamCorrupt&) {
        klog::Error("KorvaneComm", "OnReceive", "Received corrupt autoreplication data");
        read = false;
    }
    if (!read) {
        // Only the replica knows where its stream ends: the rest of the packet
        // is the stream's and is never read as further messages.
        stream.SetReadPosition(stream.GetWritePosition());
    }
}

void SocialMessageRouter::Handle(ReplicationStreamMessage& message) {
    KorvaneBitStream& stream = message.GetStream();
    ReadReplication(stream, [&](SocialGameInterface& game) {
        return game.OnReplicationStream(message, stream);
    });
}

void SocialMessageRouter::Handle(SquadDefinitionActionMessage& message) {
    KN_TO(game, OnSquadDefinitionAction(message));
}

void SocialMessageRouter::Handle(SquadDetailDefinitionUpdateMessage& message) {
    KorvaneBitStream& stream = message.GetStream();
    ReadReplication(stream, [&](SocialGameInterface& game) {
        return game.OnSquadDetailDefinitionUpdate(message, stream);
    });
}

void SocialMessageRouter::Handle(TacticsMessage& message) {
    KorvaneBitStream& stream = message.GetStream();
    ReadReplication(stream,
                    [&](SocialGameInterface& game) { return game.OnTactics(message, stream); });
}

// ---------------------------------------------------------------- outfits and friends

void SocialMessageRouter::Handle(FriendsResponse& message) {
    KN_TO(outfits, HandleFriendsResponse(message));
}

void SocialMessageRouter::Handle(OutfitMembershipResponse& message) {
    KN_TO(outfits, HandleOutfitMembershipResponse(message));
}

void SocialMessageRouter::Handle(OutfitEvent& message) {
    KN_TO(outfits, HandleOutfitEvent(message));
}

void SocialMessageRouter::Handle(OutfitMemberEvent& message) {
    KN_TO(outfits, HandleOutfitMemberEvent(message));
}

void SocialMessageRouter::Handle(OutfitMemberUpdate& message) {
    KN_TO(outfits, HandleOutfitMemberUpdate(message));
}

void SocialMessageRouter::Handle(OutfitListEvent& message) {
    KN_TO(outfits, HandleOutfitListEvent(message));
}

void SocialMessageRouter::Handle(OutfitBenefitMessage& message) {
    KN_TO(outfits, HandleOutfitBenefit(message));
}

// ---------------------------------------------------------------- plans and uplinks

void SocialMessageRouter::Handle(BattleplanMessage& message) {
    KN_TO(progress, HandleBattleplan(message));
}

void SocialMessageRouter::Handle(UplinkPositionEvent& message) {
    KN_TO(progress, HandleUplinkPositionEvent(message));
}

void SocialMessageRouter::Handle(UplinkResponse& message) {
    KN_TO(progress, HandleUplinkResponse(message));
    KN_TO(game, OnUplinkResponse(message));
}

void SocialMessageRouter::Handle(OrbitalStrikeWaypointMessage& message) {
    KN_TO(game, OnOrbitalStrikeWaypoint(message));
}

// ---------------------------------------------------------------- progress

void SocialMessageRouter::Handle(AvatarStatisticsMessage& message) {
    KN_TO(progress, HandleAvatarStatistics(message));
}

void SocialMessageRouter::Handle(ExperienceAddedMessage& message) {
    KN_TO(display, PrintChatFormat(message.GetText(), message.GetAmount()));
}

void SocialMessageRouter::Handle(BattleExperienceMessage& message) {
    KN_TO(game, OnBattleExperience(message));
}

void SocialMessageRouter::Handle(AvatarAwardMessage& message) {
    KN_TO(game, OnAvatarAward(message));
}

void SocialMessageRouter::Handle(DisplayedAwardMessage& message) {
    KN_TO(objects, SetDisplayedAward(message.GetGuid(), message.GetSlot(), message.GetAwardId()));
}

void SocialMessageRouter::Handle(SoulMarkMessage& message) {
    KN_TO(game, OnSoulMark(message));
}

// ---------------------------------------------------------------- world and zones

void SocialMessageRouter::Handle(TimeOfDayMessage& message) {
    KN_TO(display, SetTimeOfDay(message.GetTime(), message.GetRate()));
}

void SocialMessageRouter::Handle(WeatherMessage& message) {
    KN_TO(display, ApplyWeather(message));
}

void SocialMessageRouter::Handle(HotSpotUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(BuildingInfoUpdateMessage& message) {
    if (mReceivers.zones != nullptr) {
        const bool current = mReceivers.zones->GetCurrentZone() == message.mZoneId;
        mReceivers.zones->HandleMessage(message, current);
    }
}

void SocialMessageRouter::Handle(WarpgateResponse& message) {
    KN_TO(game, OnWarpgateResponse(message));
}

void SocialMessageRouter::Handle(ContinentalLockUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ZonePopulationUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(CaptureFlagUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ZureModuleUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ZoneInfoMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ModuleLimitsMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(DensityLevelUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(WarpgateLinkOverrideMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(BroadcastWarpgateUpdateMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ZoneLockInfoMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(ZoneForcedCavernConnectionsMessage& message) {
    KN_TO(zones, HandleMessage(message));
}

// ---------------------------------------------------------------- empires

void SocialMessageRouter::Handle(EmpireIncentivesMessage& message) {
    KN_TO(game, OnEmpireIncentives(message));
}

void SocialMessageRouter::Handle(EmpireChangeTimeMessage& message) {
    KN_TO(display,
          OnEmpireChangeTime(message.GetState(), message.GetTimeLeft(), message.GetEmpire()));
}

void SocialMessageRouter::Handle(EmpireBenefitsMessage& message) {
    KN_TO(game, OnEmpireBenefits(message));
}

void SocialMessageRouter::Handle(ForceEmpireMessage& message) {
    KN_TO(game, OnForceEmpire(message));
}

// ---------------------------------------------------------------- effects and game modes

void SocialMessageRouter::Handle(TriggerEffectMessage& message) {
    KN_TO(game, OnTriggerEffect(message));
}

void SocialMessageRouter::Handle(FavoritesResponse& message) {
    KN_TO(game, OnFavoritesResponse(message));
}

void SocialMessageRouter::Handle(FavoritesMessage& message) {
    KN_TO(objects, SetFavorites(message));
}

void SocialMessageRouter::Handle(AvatarFirstTimeEventMessage& message) {
    // Only the first name of a received list is acted on.
    const char* first = message.GetEvents().empty() ? "" : message.GetEvents().front().c_str();
    KN_TO(objects, OnFirstTimeEvents(message.GetAvatarGuid(), message.GetObjectGuid(), first));
}

void SocialMessageRouter::Handle(TriggerSoundMessage& message) {
    KN_TO(game, OnTriggerSound(message));
}

void SocialMessageRouter::Handle(TrainingZoneMessage& message) {
    if (message.GetZoneId() == 0) {
        KN_TO(game, OnTrainingZoneKick());
        return;
    }
    KN_TO(objects, SetInTrainingZone(message.GetAvatarGuid(), message.GetZoneId()));
}

void SocialMessageRouter::Handle(AudioSequenceMessage& message) {
    KN_TO(game, OnAudioSequence(message));
}

void SocialMessageRouter::Handle(MissionActionMessage& message) {
    KN_TO(game, OnMissionAction(message));
}

void SocialMessageRouter::Handle(RabbitUpdateMessage& message) {
    KN_TO(game, OnRabbitUpdate(message));
}

void SocialMessageRouter::Handle(GameScoreUpdateMessage& message) {
    KN_TO(game, OnGameScoreUpdate(message));
}

void SocialMessageRouter::Handle(QueueTimedHelpMessage& message) {
    if (mReceivers.display == nullptr) {
        return;
    }
    const std::vector<std::string>& helps = message.GetHelps();
    if (message.IsAtFront()) {
        for (auto it = helps.rbegin(); it != helps.rend(); ++it) {
            mReceivers.display->PlayHelp(it->c_str(), 1);
        }
    } else {
        for (const std::string& help : helps) {
            mReceivers.display->PlayHelp(help.c_str(), 0);
        }
    }
}

void SocialMessageRouter::Handle(GameVarUpdate& message) {
    KN_TO(game, OnGameVarUpdate(message));
}

// ---------------------------------------------------------------- by class

bool SocialMessageRouter::Route(NetMessage& message) {
    switch (message.GetClassOpcode()) {
        case ChatMsg::kOpcode:
            Handle(static_cast<ChatMsg&>(message));
            return true;
        case ClockCalibrationMessage::kOpcode:
            Handle(static_cast<ClockCalibrationMessage&>(message));
            return true;
        case SyncMessage::kOpcode:
            Handle(static_cast<SyncMessage&>(message));
            return true;
        case LinkDeadAwarenessMsg::kOpcode:
            Handle(static_cast<LinkDeadAwarenessMsg&>(message));
            return true;
        case DebugDrawMessage::kOpcode:
            Handle(static_cast<DebugDrawMessage&>(message));
            return true;
        case VoiceHostInfo::kOpcode:
            Handle(static_cast<VoiceHostInfo&>(message));
            return true;
        case CharacterKnowledgeMessage::kOpcode:
            Handle(static_cast<CharacterKnowledgeMessage&>(message));
            return true;
        case SetChatFilterMessage::kOpcode:
            Handle(static_cast<SetChatFilterMessage&>(message));
            return true;
        case SnoopMsg::kOpcode:
            Handle(static_cast<SnoopMsg&>(message));
            return true;
        case CSAssistMessage::kOpcode:
            Handle(static_cast<CSAssistMessage&>(message));
            return true;
        case CSAssistCommentMessage::kOpcode:
            Handle(static_cast<CSAssistCommentMessage&>(message));
            return true;
        case MailMessage::kOpcode:
            Handle(static_cast<MailMessage&>(message));
            return true;
        case AvatarSearchResponse::kOpcode:
            Handle(static_cast<AvatarSearchResponse&>(message));
            return true;
        case SquadMembershipResponse::kOpcode:
            Handle(static_cast<SquadMembershipResponse&>(message));
            return true;
        case SquadMemberEvent::kOpcode:
            Handle(static_cast<SquadMemberEvent&>(message));
            return true;
        case PlatoonEvent::kOpcode:
            Handle(static_cast<PlatoonEvent&>(message));
            return true;
        case SquadState::kOpcode:
            Handle(static_cast<SquadState&>(message));
            return true;
        case SquadWaypointEvent::kOpcode:
            Handle(static_cast<SquadWaypointEvent&>(message));
            return true;
        case SquadMainTerminalResponseMessage::kOpcode:
            Handle(static_cast<SquadMainTerminalResponseMessage&>(message));
            return true;
        case SquadOrderMessage::kOpcode:
            Handle(static_cast<SquadOrderMessage&>(message));
            return true;
        case SquadBindInfoMessage::kOpcode:
            Handle(static_cast<SquadBindInfoMessage&>(message));
            return true;
        case SquadFacilityBindInfoMessage::kOpcode:
            Handle(static_cast<SquadFacilityBindInfoMessage&>(message));
            return true;
        case SquadInvitationRequestMessage::kOpcode:
            Handle(static_cast<SquadInvitationRequestMessage&>(message));
            return true;
        case ReplicationStreamMessage::kOpcode:
            Handle(static_cast<ReplicationStreamMessage&>(message));
            return true;
        case SquadDefinitionActionMessage::kOpcode:
            Handle(static_cast<SquadDefinitionActionMessage&>(message));
            return true;
        case SquadDetailDefinitionUpdateMessage::kOpcode:
            Handle(static_cast<SquadDetailDefinitionUpdateMessage&>(message));
            return true;
        case TacticsMessage::kOpcode:
            Handle(static_cast<TacticsMessage&>(message));
            return true;
        case FriendsResponse::kOpcode:
            Handle(static_cast<FriendsResponse&>(message));
            return true;
        case OutfitMembershipResponse::kOpcode:
            Handle(static_cast<OutfitMembershipResponse&>(message));
            return true;
        case OutfitEvent::kOpcode:
            Handle(static_cast<OutfitEvent&>(message));
            return true;
        case OutfitMemberEvent::kOpcode:
            Handle(static_cast<OutfitMemberEvent&>(message));
            return true;
        case OutfitMemberUpdate::kOpcode:
            Handle(static_cast<OutfitMemberUpdate&>(message));
            return true;
        case OutfitListEvent::kOpcode:
            Handle(static_cast<OutfitListEvent&>(message));
            return true;
        case OutfitBenefitMessage::kOpcode:
            Handle(static_cast<OutfitBenefitMessage&>(message));
            return true;
        case BattleplanMessage::kOpcode:
            Handle(static_cast<BattleplanMessage&>(message));
            return true;
        case UplinkPositionEvent::kOpcode:
            Handle(static_cast<UplinkPositionEvent&>(message));
            return true;
        case UplinkResponse::kOpcode:
            Handle(static_cast<UplinkResponse&>(message));
            return true;
        case OrbitalStrikeWaypointMessage::kOpcode:
            Handle(static_cast<OrbitalStrikeWaypointMessage&>(message));
            return true;
        case AvatarStatisticsMessage::kOpcode:
            Handle(static_cast<AvatarStatisticsMessage&>(message));
            return true;
        case ExperienceAddedMessage::kOpcode:
            Handle(static_cast<ExperienceAddedMessage&>(message));
            return true;
        case BattleExperienceMessage::kOpcode:
            Handle(static_cast<BattleExperienceMessage&>(message));
            return true;
        case AvatarAwardMessage::kOpcode:
            Handle(static_cast<AvatarAwardMessage&>(message));
            return true;
        case DisplayedAwardMessage::kOpcode:
            Handle(static_cast<DisplayedAwardMessage&>(message));
            return true;
        case SoulMarkMessage::kOpcode:
            Handle(static_cast<SoulMarkMessage&>(message));
            return true;
        case TimeOfDayMessage::kOpcode:
            Handle(static_cast<TimeOfDayMessage&>(message));
            return true;
        case WeatherMessage::kOpcode:
            Handle(static_cast<WeatherMessage&>(message));
            return true;
        case HotSpotUpdateMessage::kOpcode:
            Handle(static_cast<HotSpotUpdateMessage&>(message));
            return true;
        case BuildingInfoUpdateMessage::kOpcode:
            Handle(static_cast<BuildingInfoUpdateMessage&>(message));
            return true;
        case WarpgateResponse::kOpcode:
            Handle(static_cast<WarpgateResponse&>(message));
            return true;
        case ContinentalLockUpdateMessage::kOpcode:
            Handle(static_cast<ContinentalLockUpdateMessage&>(message));
            return true;
        case ZonePopulationUpdateMessage::kOpcode:
            Handle(static_cast<ZonePopulationUpdateMessage&>(message));
            return true;
        case CaptureFlagUpdateMessage::kOpcode:
            Handle(static_cast<CaptureFlagUpdateMessage&>(message));
            return true;
        case ZureModuleUpdateMessage::kOpcode:
            Handle(static_cast<ZureModuleUpdateMessage&>(message));
            return true;
        case ZoneInfoMessage::kOpcode:
            Handle(static_cast<ZoneInfoMessage&>(message));
            return true;
        case ModuleLimitsMessage::kOpcode:
            Handle(static_cast<ModuleLimitsMessage&>(message));
            return true;
        case DensityLevelUpdateMessage::kOpcode:
            Handle(static_cast<DensityLevelUpdateMessage&>(message));
            return true;
        case RespawnAMSInfoMessage::kOpcode:
            Handle(static_cast<RespawnAMSInfoMessage&>(message));
            return true;
        case WarpgateLinkOverrideMessage::kOpcode:
            Handle(static_cast<WarpgateLinkOverrideMessage&>(message));
            return true;
        case BroadcastWarpgateUpdateMessage::kOpcode:
            Handle(static_cast<BroadcastWarpgateUpdateMessage&>(message));
            return true;
        case ZoneLockInfoMessage::kOpcode:
            Handle(static_cast<ZoneLockInfoMessage&>(message));
            return true;
        case ZoneForcedCavernConnectionsMessage::kOpcode:
            Handle(static_cast<ZoneForcedCavernConnectionsMessage&>(message));
            return true;
        case EmpireIncentivesMessage::kOpcode:
            Handle(static_cast<EmpireIncentivesMessage&>(message));
            return true;
        case EmpireChangeTimeMessage::kOpcode:
            Handle(static_cast<EmpireChangeTimeMessage&>(message));
            return true;
        case EmpireBenefitsMessage::kOpcode:
            Handle(static_cast<EmpireBenefitsMessage&>(message));
            return true;
        case ForceEmpireMessage::kOpcode:
            Handle(static_cast<ForceEmpireMessage&>(message));
            return true;
        case TriggerEffectMessage::kOpcode:
            Handle(static_cast<TriggerEffectMessage&>(message));
            return true;
        case FavoritesResponse::kOpcode:
            Handle(static_cast<FavoritesResponse&>(message));
            return true;
        case FavoritesMessage::kOpcode:
            Handle(static_cast<FavoritesMessage&>(message));
            return true;
        case AvatarFirstTimeEventMessage::kOpcode:
            Handle(static_cast<AvatarFirstTimeEventMessage&>(message));
            return true;
        case TriggerSoundMessage::kOpcode:
            Handle(static_cast<TriggerSoundMessage&>(message));
            return true;
        case TrainingZoneMessage::kOpcode:
            Handle(static_cast<TrainingZoneMessage&>(message));
            return true;
        case AudioSequenceMessage::kOpcode:
            Handle(static_cast<AudioSequenceMessage&>(message));
            return true;
        case MissionActionMessage::kOpcode:
            Handle(static_cast<MissionActionMessage&>(message));
            return true;
        case RabbitUpdateMessage::kOpcode:
            Handle(static_cast<RabbitUpdateMessage&>(message));
            return true;
        case GameScoreUpdateMessage::kOpcode:
            Handle(static_cast<GameScoreUpdateMessage&>(message));
            return true;
        case QueueTimedHelpMessage::kOpcode:
            Handle(static_cast<QueueTimedHelpMessage&>(message));
            return true;
        case GameVarUpdate::kOpcode:
            Handle(static_cast<GameVarUpdate&>(message));
            return true;
        default:
            return false;
    }
}

#undef KN_TO
