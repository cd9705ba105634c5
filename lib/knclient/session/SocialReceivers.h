#pragma once

// The parts of the client that the social, world-state and game-mode messages
// reach.  Every operation defaults to doing nothing, so a receiver (and a
// test's recording fake) overrides only what it handles.

#include <cstdint>

class AudioSequenceMessage;
class AvatarAwardMessage;
class AvatarSearchResponse;
class AvatarStatisticsMessage;
class BattleExperienceMessage;
class BattleplanMessage;
class BitStream;
class BroadcastWarpgateUpdateMessage;
class BuildingInfoUpdateMessage;
class CaptureFlagUpdateMessage;
class CharacterKnowledgeMessage;
class ChatMsg;
class ContinentalLockUpdateMessage;
class DensityLevelUpdateMessage;
class EmpireBenefitsMessage;
class EmpireChangeTimeMessage;
class EmpireIncentivesMessage;
class FavoritesMessage;
class FavoritesResponse;
class ForceEmpireMessage;
class FriendsResponse;
class GameScoreUpdateMessage;
class GameVarUpdate;
class HUDInterface;
class HotSpotUpdateMessage;
class LinkDeadAwarenessMsg;
class MailMessage;
class MissionActionMessage;
class ModuleLimitsMessage;
class NetMessage;
class OrbitalStrikeWaypointMessage;
class OutfitBenefitMessage;
class OutfitEvent;
class OutfitListEvent;
class OutfitMemberEvent;
class OutfitMemberUpdate;
class OutfitMembershipResponse;
class PlatoonEvent;
class RabbitUpdateMessage;
class ReplicationStreamMessage;
class SetChatFilterMessage;
class SnoopMsg;
class SoulMarkMessage;
class SquadBindInfoMessage;
class SquadDefinitionActionMessage;
class SquadDetailDefinitionUpdateMessage;
class SquadFacilityBindInfoMessage;
class SquadInvitationRequestMessage;
class SquadMainTerminalResponseMessage;
class SquadMemberEvent;
class SquadMembershipResponse;
class SquadOrderMessage;
class SquadState;
class SquadWaypointEvent;
class SyncMessage;
class TacticsMessage;
class TriggerEffectMessage;
class TriggerSoundMessage;
class UplinkPositionEvent;
class UplinkResponse;
class VoiceHostInfo;
class WarpgateLinkOverrideMessage;
class WarpgateResponse;
class WeatherMessage;
class ZoneForcedCavernConnectionsMessage;
class ZoneInfoMessage;
class ZoneLockInfoMessage;
class ZonePopulationUpdateMessage;
class ZureModuleUpdateMessage;

// The game-state hub's share of these messages.  The replication messages
// come with the stream that follows their own fields; the receiver reads it
// (answering true) and may raise AutoReplication::EStreamCorrupt.  A stream
// nobody reads is skipped to the end of its packet, where it ends.
class SocialGameInterface {
public:
    virtual ~SocialGameInterface() = default;

    // Sounds and event music of a chat line the server sent.
    virtual void OnChat(const ChatMsg&) {}
    virtual void OnTriggerEffect(const TriggerEffectMessage&) {}
    virtual void OnFavoritesResponse(const FavoritesResponse&) {}
    virtual void OnAvatarSearchResponse(const AvatarSearchResponse&) {}
    virtual void OnLinkDeadAwareness(const LinkDeadAwarenessMsg&) {}
    virtual void OnTriggerSound(const TriggerSoundMessage&) {}
    virtual void OnTrainingZoneKick() {}
    virtual void OnEmpireIncentives(const EmpireIncentivesMessage&) {}
    virtual void OnSync(const SyncMessage&) {}
    virtual void OnSoulMark(const SoulMarkMessage&) {}
    virtual void OnUplinkResponse(const UplinkResponse&) {}
    virtual void OnWarpgateResponse(const WarpgateResponse&) {}
    // The zone's capture flags and monolith units, after the zone data took them.
    virtual void OnCaptureFlags(const CaptureFlagUpdateMessage&) {}
    virtual void OnVoiceHostInfo(const VoiceHostInfo&) {}
    virtual void OnBattleExperience(const BattleExperienceMessage&) {}
    virtual void OnOrbitalStrikeWaypoint(const OrbitalStrikeWaypointMessage&) {}
    virtual void OnAvatarAward(const AvatarAwardMessage&) {}
    virtual void OnEmpireBenefits(const EmpireBenefitsMessage&) {}
    virtual void OnForceEmpire(const ForceEmpireMessage&) {}
    virtual void OnAudioSequence(const AudioSequenceMessage&) {}
    virtual void OnMissionAction(const MissionActionMessage&) {}
    virtual bool OnReplicationStream(const ReplicationStreamMessage&, BitStream&) { return false; }
    virtual void OnSquadDefinitionAction(const SquadDefinitionActionMessage&) {}
    virtual bool OnSquadDetailDefinitionUpdate(const SquadDetailDefinitionUpdateMessage&,
                                               BitStream&) {
        return false;
    }
    virtual bool OnTactics(const TacticsMessage&, BitStream&) { return false; }
    virtual void OnRabbitUpdate(const RabbitUpdateMessage&) {}
    virtual void OnSquadInvitationRequest(const SquadInvitationRequestMessage&) {}
    virtual void OnCharacterKnowledge(const CharacterKnowledgeMessage&) {}
    virtual void OnGameScoreUpdate(const GameScoreUpdateMessage&) {}
    virtual void OnGameVarUpdate(const GameVarUpdate&) {}
};

// The game objects and client objects that some messages address by guid.
class SocialObjectsInterface {
public:
    virtual ~SocialObjectsInterface() = default;

    // A favourite line for the avatar of the message's guid.
    virtual void SetFavorites(const FavoritesMessage&) {}
    // The avatar's first-time events (action 1 triggers, others mark).
    virtual void OnFirstTimeEvents(uint32_t avatarGuid, uint32_t objectGuid,
                                   const char* firstEvent) {
        (void)avatarGuid, (void)objectGuid, (void)firstEvent;
    }
    // The avatar of the guid (or the player's) is in a training zone.
    virtual void SetInTrainingZone(uint32_t avatarGuid, uint32_t zoneId) {
        (void)avatarGuid, (void)zoneId;
    }
    virtual void SetDisplayedAward(uint32_t avatarGuid, uint32_t slot, uint32_t awardId) {
        (void)avatarGuid, (void)slot, (void)awardId;
    }
};

// The client squad handler.
class SquadHandlerInterface {
public:
    virtual ~SquadHandlerInterface() = default;

    virtual void HandleSquadMembershipResponse(const SquadMembershipResponse&) {}
    virtual void HandleSquadMemberEvent(const SquadMemberEvent&) {}
    virtual void HandlePlatoonEvent(const PlatoonEvent&) {}
    virtual void HandleSquadState(const SquadState&) {}
    virtual void HandleSquadWaypointEvent(const SquadWaypointEvent&) {}
    virtual void HandleSquadMainTerminalResponse(const SquadMainTerminalResponseMessage&) {}
    virtual void HandleSquadOrder(const SquadOrderMessage&) {}
    virtual void HandleSquadBindInfo(const SquadBindInfoMessage&) {}
    virtual void HandleSquadFacilityBindInfo(const SquadFacilityBindInfoMessage&) {}
};

// The client outfit manager and friends manager.
class OutfitManagerInterface {
public:
    virtual ~OutfitManagerInterface() = default;

    virtual void HandleOutfitMembershipResponse(const OutfitMembershipResponse&) {}
    virtual void HandleOutfitEvent(const OutfitEvent&) {}
    virtual void HandleOutfitMemberEvent(const OutfitMemberEvent&) {}
    virtual void HandleOutfitMemberUpdate(const OutfitMemberUpdate&) {}
    virtual void HandleOutfitListEvent(const OutfitListEvent&) {}
    // Finds the outfit record filed under the message's key and, when its
    // benefit is set, shows the benefit notice.
    virtual void HandleOutfitBenefit(const OutfitBenefitMessage&) {}
    virtual void HandleFriendsResponse(const FriendsResponse&) {}
};

// Statistics, battle plans and command-uplink requests.
class ProgressInterface {
public:
    virtual ~ProgressInterface() = default;

    virtual void HandleAvatarStatistics(const AvatarStatisticsMessage&) {}
    virtual void HandleBattleplan(const BattleplanMessage&) {}
    virtual void HandleUplinkPositionEvent(const UplinkPositionEvent&) {}
    virtual void HandleUplinkResponse(const UplinkResponse&) {}
};

// The client zone data: zone, facility and warpgate state.
class ZoneDataInterface {
public:
    virtual ~ZoneDataInterface() = default;

    virtual void HandleMessage(const HotSpotUpdateMessage&) {}
    // `currentZone`: the message's zone is the one the player is in.
    virtual void HandleMessage(const BuildingInfoUpdateMessage&, bool currentZone) {
        (void)currentZone;
    }
    virtual void HandleMessage(const ContinentalLockUpdateMessage&) {}
    virtual void HandleMessage(const ZonePopulationUpdateMessage&) {}
    virtual void HandleMessage(const CaptureFlagUpdateMessage&) {}
    virtual void HandleMessage(const ZureModuleUpdateMessage&) {}
    virtual void HandleMessage(const ZoneInfoMessage&) {}
    virtual void HandleMessage(const ModuleLimitsMessage&) {}
    virtual void HandleMessage(const DensityLevelUpdateMessage&) {}
    virtual void HandleMessage(const WarpgateLinkOverrideMessage&) {}
    virtual void HandleMessage(const BroadcastWarpgateUpdateMessage&) {}
    virtual void HandleMessage(const ZoneLockInfoMessage&) {}
    virtual void HandleMessage(const ZoneForcedCavernConnectionsMessage&) {}
    // The zone the player is in (0 when none).
    virtual uint32_t GetCurrentZone() const { return 0; }
};

// The HUD, the character screen and the world services these messages drive.
class SocialDisplayInterface {
public:
    virtual ~SocialDisplayInterface() = default;

    virtual void SetChatFilter(const SetChatFilterMessage&) {}
    virtual void DisplayIncomingChat(const SnoopMsg&) {}
    // A chat line from a string-table key and one number.
    virtual void PrintChatFormat(const char* key, uint32_t value) { (void)key, (void)value; }
    virtual void OnMail(const MailMessage&) {}
    virtual void OnEmpireChangeTime(uint32_t state, uint32_t timeLeft, uint32_t empire) {
        (void)state, (void)timeLeft, (void)empire;
    }
    // The engine's time-of-day cycle.
    virtual void SetTimeOfDay(float time, float rate) { (void)time, (void)rate; }
    virtual void ApplyWeather(const WeatherMessage&) {}
    virtual void PlayHelp(const char* name, int context) { (void)name, (void)context; }
};

// Sends a message to the world server reliably (the clock echo).
class NetMessageSender {
public:
    virtual ~NetMessageSender() = default;
    virtual bool SendMessage(NetMessage& message) = 0;
};

// The receivers of these messages; any of them may be absent.
struct SocialReceivers {
    SocialGameInterface* game = nullptr;
    SocialObjectsInterface* objects = nullptr;
    SquadHandlerInterface* squads = nullptr;
    OutfitManagerInterface* outfits = nullptr;
    ProgressInterface* progress = nullptr;
    ZoneDataInterface* zones = nullptr;
    SocialDisplayInterface* display = nullptr;
    // The HUD's chat display, the one local chat lines go to as well.
    HUDInterface* chat = nullptr;
    NetMessageSender* sender = nullptr;
};
