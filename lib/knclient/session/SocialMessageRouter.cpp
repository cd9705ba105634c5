/*
 * Sorts incoming server messages by type: the caller picks a Handle overload through the message's
 * type, and that overload passes the message, or a few values from it, to the receivers held in
 * mReceivers. Each receiver is tested for null just before it is called, so a missing one drops
 * its share of the message without a log line and does not stop the others. Most overloads make
 * one call and keep nothing. The exceptions answer the server, choose between receivers, call one
 * repeatedly, or let the game read a replication stream that follows the message in its packet,
 * where the stream's read position must be right afterwards.
 */
#include "knclient/session/SocialMessageRouter.h"

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/BattleplanMessage.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/OutfitEvent.h"
#include "knclient/messages/ReplicationStreamMessage.h"
#include "knclient/messages/SquadMemberEvent.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/VoiceHostInfo.h"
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
    // The two receivers are tested separately, so the game still gets the line when no chat
    // receiver is set. When both are set, the chat has handled the message before the game sees
    // it.
    KN_TO(chat, DisplayIncomingChat(message));
    KN_TO(game, OnChat(message));
}

// ---------------------------------------------------------------- session upkeep

void SocialMessageRouter::Handle(ClockCalibrationMessage& message) {
    // Only a rate the clock can run at is applied; the echo always goes back.
    if (message.IsUsableTimeScale()) {
        // The clock is changed before the echo is sent, so by the time the answer goes out the new
        // rate is already in force here.
        GameClock::Get()->SetTimeScale(message.GetTimeScale());
    } else {
        // A refused scale leaves the clock at the rate it had; the message is logged and otherwise
        // handled like a good one.
        klog::Error("KorvaneComm", "OnReceive",
                    "Ignored a clock time scale that is not a finite number above zero");
    }
    // The echo is built from the received value, not from the clock. After a refused scale it
    // therefore carries the refused number, and it does not tell the server which rate this client
    // is running at.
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
    // Goes to the display receiver, unlike a ChatMsg, which goes to the chat receiver and the
    // game. The game is not told of this one.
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

// Runs `apply` on the game and settles where the packet's reading goes on. `apply` must return
// true only when it has consumed exactly its own part of the stream, because the position it
// leaves is then kept as it is. Only EStreamCorrupt is caught here; any other exception reaches
// the caller without the position being moved.
template <class Apply>
void SocialMessageRouter::ReadReplication(KorvaneBitStream& stream, Apply apply) {
    // Starts as false so that a missing game, a refusal and a corrupt stream all end in the same
    // skip below.
    bool read = false;
    try {
        // The null test comes first and short-circuits, so `apply` is never run, and the pointer
        // never dereferenced, without a game.
        read = mReceivers.game != nullptr && apply(*mReceivers.game);
    } catch (const AutoReplication::EStreamCorrupt&) {
        klog::Error("KorvaneComm", "OnReceive", "Received corrupt autoreplication data");
        read = false;
    }
    // A partial read is discarded too: if the game stops at position 300 of a stream written up to
    // 800, the position moves to 800 and nothing is left to read. After a successful read the
    // position is not touched, so whatever follows in the packet can still be read.
    if (!read) {
        // Only the replica knows where its stream ends: the rest of the packet
        // is the stream's and is never read as further messages.
        stream.SetReadPosition(stream.GetWritePosition());
    }
}

void SocialMessageRouter::Handle(ReplicationStreamMessage& message) {
    KorvaneBitStream& stream = message.GetStream();
    // Capturing by reference is enough because ReadReplication calls the lambda before it returns
    // and does not store it. The lambda and ReadReplication must work on the same stream object,
    // or the skip would move the wrong position.
    ReadReplication(stream, [&](SocialGameInterface& game) {
        return game.OnReplicationStream(message, stream);
    });
}

// Unlike its neighbours, this message does not go through ReadReplication: the game gets only the
// message, and no read position is adjusted here.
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
    // The progress receiver handles the response first, so the game's handler runs after any
    // change made there.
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
    // Only the three values are passed on, so the objects receiver does not need to know the
    // message type.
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
    // The argument's type selects the HandleMessage overload, here and in the other zone handlers.
    // A new zone message needs a matching overload in the zones receiver.
    KN_TO(zones, HandleMessage(message));
}

void SocialMessageRouter::Handle(BuildingInfoUpdateMessage& message) {
    // Written out instead of using the macro because the receiver is needed twice: once to ask for
    // the current zone and once to take the message.
    if (mReceivers.zones != nullptr) {
        // Updates for other zones are passed on as well, only marked. With zone 4 current, an
        // update for zone 4 arrives with true and one for zone 7 with false.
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
    // The zones receiver comes first, so the game is told after the zone data has had its update.
    KN_TO(zones, HandleMessage(message));
    KN_TO(game, OnCaptureFlags(message));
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
    // The commas between the arguments are harmless to the macro because they stand inside the
    // call's own parentheses; the preprocessor still sees one argument.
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
    // The call is made for an empty list too, so the receiver must accept an empty name. A list of
    // A, B, C passes on A alone.
    KN_TO(objects, OnFirstTimeEvents(message.GetAvatarGuid(), message.GetObjectGuid(), first));
}

void SocialMessageRouter::Handle(TriggerSoundMessage& message) {
    KN_TO(game, OnTriggerSound(message));
}

void SocialMessageRouter::Handle(TrainingZoneMessage& message) {
    // Zone id 0 is not a zone here but the signal to leave training. It goes to the game, and the
    // avatar guid is not used.
    if (message.GetZoneId() == 0) {
        KN_TO(game, OnTrainingZoneKick());
        // Keeps zone id 0 away from SetInTrainingZone, which therefore only gets nonzero ids from
        // this handler.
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
    // Tested once up front because the loops below call the display once per entry.
    if (mReceivers.display == nullptr) {
        return;
    }
    const std::vector<std::string>& helps = message.GetHelps();
    if (message.IsAtFront()) {
        // Walks the list backwards because each entry is meant to go in front of those before it.
        // For A, B, C the calls are C, B, A, and if each lands at the front the queue reads A, B,
        // C; a forward walk would reverse it.
        for (auto it = helps.rbegin(); it != helps.rend(); ++it) {
            mReceivers.display->PlayHelp(it->c_str(), 1);
        }
    } else {
        // Entries that do not go to the front are passed in list order, A, B, C, with the flag 0.
        // An empty list makes no call in either branch.
        for (const std::string& help : helps) {
            mReceivers.display->PlayHelp(help.c_str(), 0);
        }
    }
}

void SocialMessageRouter::Handle(GameVarUpdate& message) {
    KN_TO(game, OnGameVarUpdate(message));
}

#undef KN_TO
