#pragma once

// Hands each social, world-state and game-mode message from the world server
// to the part of the client that owns its effect.

#include "knclient/session/SocialReceivers.h"

class KorvaneBitStream;
class ClockCalibrationMessage;
class CSAssistCommentMessage;
class CSAssistMessage;
class DebugDrawMessage;
class DisplayedAwardMessage;
class AvatarFirstTimeEventMessage;
class ExperienceAddedMessage;
class QueueTimedHelpMessage;
class RespawnAMSInfoMessage;
class TimeOfDayMessage;
class TrainingZoneMessage;

class SocialMessageRouter {
public:
    SocialMessageRouter() = default;
    explicit SocialMessageRouter(const SocialReceivers& receivers) : mReceivers(receivers) {}

    void SetReceivers(const SocialReceivers& receivers) { mReceivers = receivers; }
    const SocialReceivers& GetReceivers() const { return mReceivers; }

    // Chat lines: the HUD's chat display, then the game's chat sounds.
    void Handle(ChatMsg& message);

    // Session upkeep and support.
    void Handle(ClockCalibrationMessage& message);
    void Handle(SyncMessage& message);
    void Handle(LinkDeadAwarenessMsg& message);
    void Handle(DebugDrawMessage&) {}
    void Handle(VoiceHostInfo& message);
    void Handle(CharacterKnowledgeMessage& message);
    void Handle(SetChatFilterMessage& message);
    void Handle(SnoopMsg& message);
    void Handle(CSAssistMessage&) {}
    void Handle(CSAssistCommentMessage&) {}
    void Handle(MailMessage& message);

    // Squads, platoons and squad definitions.
    void Handle(AvatarSearchResponse& message);
    void Handle(SquadMembershipResponse& message);
    void Handle(SquadMemberEvent& message);
    void Handle(PlatoonEvent& message);
    void Handle(SquadState& message);
    void Handle(SquadWaypointEvent& message);
    void Handle(SquadMainTerminalResponseMessage& message);
    void Handle(SquadOrderMessage& message);
    void Handle(SquadBindInfoMessage& message);
    void Handle(SquadFacilityBindInfoMessage& message);
    void Handle(SquadInvitationRequestMessage& message);
    void Handle(ReplicationStreamMessage& message);
    void Handle(SquadDefinitionActionMessage& message);
    void Handle(SquadDetailDefinitionUpdateMessage& message);
    void Handle(TacticsMessage& message);

    // Outfits and friends.
    void Handle(FriendsResponse& message);
    void Handle(OutfitMembershipResponse& message);
    void Handle(OutfitEvent& message);
    void Handle(OutfitMemberEvent& message);
    void Handle(OutfitMemberUpdate& message);
    void Handle(OutfitListEvent& message);
    void Handle(OutfitBenefitMessage& message);

    // Battle plans, uplinks and orbital strikes.
    void Handle(BattleplanMessage& message);
    void Handle(UplinkPositionEvent& message);
    void Handle(UplinkResponse& message);
    void Handle(OrbitalStrikeWaypointMessage& message);

    // Experience, awards, statistics and soul marks.
    void Handle(AvatarStatisticsMessage& message);
    void Handle(ExperienceAddedMessage& message);
    void Handle(BattleExperienceMessage& message);
    void Handle(AvatarAwardMessage& message);
    void Handle(DisplayedAwardMessage& message);
    void Handle(SoulMarkMessage& message);

    // World, zone and facility state.
    void Handle(TimeOfDayMessage& message);
    void Handle(WeatherMessage& message);
    void Handle(HotSpotUpdateMessage& message);
    void Handle(BuildingInfoUpdateMessage& message);
    void Handle(WarpgateResponse& message);
    void Handle(ContinentalLockUpdateMessage& message);
    void Handle(ZonePopulationUpdateMessage& message);
    void Handle(CaptureFlagUpdateMessage& message);
    void Handle(ZureModuleUpdateMessage& message);
    void Handle(ZoneInfoMessage& message);
    void Handle(ModuleLimitsMessage& message);
    void Handle(DensityLevelUpdateMessage& message);
    void Handle(RespawnAMSInfoMessage&) {}
    void Handle(WarpgateLinkOverrideMessage& message);
    void Handle(BroadcastWarpgateUpdateMessage& message);
    void Handle(ZoneLockInfoMessage& message);
    void Handle(ZoneForcedCavernConnectionsMessage& message);

    // Empires.
    void Handle(EmpireIncentivesMessage& message);
    void Handle(EmpireChangeTimeMessage& message);
    void Handle(EmpireBenefitsMessage& message);
    void Handle(ForceEmpireMessage& message);

    // Effects, sounds, help and game modes.
    void Handle(TriggerEffectMessage& message);
    void Handle(FavoritesResponse& message);
    void Handle(FavoritesMessage& message);
    void Handle(AvatarFirstTimeEventMessage& message);
    void Handle(TriggerSoundMessage& message);
    void Handle(TrainingZoneMessage& message);
    void Handle(AudioSequenceMessage& message);
    void Handle(MissionActionMessage& message);
    void Handle(RabbitUpdateMessage& message);
    void Handle(GameScoreUpdateMessage& message);
    void Handle(QueueTimedHelpMessage& message);
    void Handle(GameVarUpdate& message);

private:
    // Runs the receiver that reads a replication stream.  A stream nobody
    // reads, or corrupt data (logged), takes the rest of the packet, since
    // nothing after it can be found.
    template <class Apply>
    void ReadReplication(KorvaneBitStream& stream, Apply apply);

    SocialReceivers mReceivers;
};
