#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/SessionReceivers.h"

class KorvaneGame;
class SessionFace;

// What the sessions tell the running game: the world session's messages, the
// login flow and the social and world-state messages.  Each is applied to the
// game that owns this receiver; the game hands it to the sessions as their
// `game` receiver (and as the social receivers' game).
class GameMessageReceiver : public KorvaneGameInterface, public SocialGameInterface {
public:
    explicit GameMessageReceiver(KorvaneGame& game) : mGame(game) {}
    GameMessageReceiver(const GameMessageReceiver&) = delete;
    GameMessageReceiver& operator=(const GameMessageReceiver&) = delete;

    // --- SocialGameInterface -------------------------------------------------
    // The world sync report and the data checksum check.
    void OnSync(const SyncMessage& message) override;
    // --- KorvaneGameInterface ----------------------------------------------
    void OnWorldConnectionOpened() override;
    void ShowTransferFailed(const char* key) override;
    void OnWorldDisconnected(bool expected, const std::string* text1, const std::string* text2,
                             const std::string* text3) override;
    void RequestLoadMap(const LoadMapMessage& message) override;
    void OnLoginConnectionOpened() override;
    void OnLoginSucceeded(bool flag) override;
    void OnLoginFailed() override;
    void OnLoginAttempt(int attempt) override;
    void OnLoginConnectionClosed(bool closedByThisSide) override;
    // Views of the shared objects for the sessions: one per guid, each
    // pointing at the object of its last call.
    PlayObjectInterface* GetClientObject(uint16_t guid) override;
    PlayObjectInterface* GetLocalPlayerObject() override;
    // A trade only with a soldier of the player's empire, while the player
    // has an avatar.
    bool CanTradeWith(PlayObjectInterface& avatar) override;
    // The "game ignore trade requests" option: 0 accepts everyone the empire
    // rule lets through, 1 only a soldier sharing the player's squad,
    // platoon or outfit, anything else nobody.  Never without both soldiers.
    bool AcceptsTradeFrom(PlayObjectInterface& inviter) override;
    // The values of the "game ignore trade requests" option.
    static constexpr int32_t kTradeAcceptAll = 0;
    static constexpr int32_t kTradeIgnoreStrangers = 1;
    // The friends manager's ignore list, without regard to letter case.
    bool IsIgnored(const std::string& name) override;
    // --- object lifecycle and state (world messages) --------------------------
    bool OnReceive(ObjectCreateMessage& message) override;
    void OnReceive(const ObjectDeleteMessage& message) override;
    void OnReceive(const SetCurrentAvatarMessage& message) override;
    void OnReceive(const ObjectAttachMessage& message) override;
    void OnReceive(const ObjectDetachMessage& message) override;
    void OnReceive(const QuantityUpdateMessage& message) override;
    void OnReceive(const QuantityDeltaUpdateMessage& message) override;
    void OnReceive(const InventoryStateMessage& message) override;
    void OnReceive(const GenericObjectStateMsg& message) override;
    void OnReceive(const PlayerStateMessage& message) override;
    void OnReceive(const VehicleStateMessage& message) override;
    void OnReceive(const FrameVehicleStateMessage& message) override;
    void OnReceive(const ProjectileStateMessage& message) override;
    void OnReceive(const ObjectHeldMessage& message) override;
    void OnReceive(const ArmorChangedMessage& message) override;
    void OnReceive(const PlayerStateShiftMessage& message) override;
    // The player's own avatar goes into stasis (the drop-pod choice) or out.
    void OnReceive(const PlayerStasisMessage& message) override;
    void OnReceive(const TargetingInfoMessage& message) override;
    void OnReceive(const KorvaneAttributeMessage& message) override;
    void OnReceive(const KorvaneStringAttributeMessage& message) override;
    // --- weapons and projectiles ---------------------------------------------
    void OnReceive(const WeaponFireMessage& message) override;
    void OnReceive(const WeaponDryFireMessage& message) override;
    void OnReceive(const WeaponJammedMessage& message) override;
    void OnReceive(const ReloadMessage& message) override;
    void OnReceive(const ChangeFireModeMessage& message) override;
    void OnReceive(const ChangeAmmoMessage& message) override;
    void OnReceive(const ChangeFireStateMessage& message) override;
    void OnReceive(const FireHintMessage& message) override;
    // A laze weapon's point as the server confirms it.
    void OnReceive(const WeaponLazeTargetPositionMessage& message) override;
    void OnReceive(const MountVehicleMsg& message) override;
    void OnReceive(const DismountVehicleMsg& message) override;
    void OnReceive(const MountVehicleCargoMsg& message) override;
    void OnReceive(const DismountVehicleCargoMsg& message) override;
    void OnReceive(const CargoMountPointStatusMessage& message) override;
    void OnReceive(const DelayedPathMountMsg& message) override;
    void OnReceive(const ServerVehicleOverrideMsg& message) override;
    void OnReceive(const ObjectDetectedMessage& message) override;
    void OnReceive(const AvatarDeadStateMessage& message) override;
    // --- implants -----------------------------------------------------------------
    void OnReceive(const AvatarImplantMessage& message) override;
    void OnReceive(const UseItemMessage& message) override;
    void OnReceive(const UnuseItemMessage& message) override;
    // A shortcut-bar entry or the bank the server keeps for an avatar.
    void OnReceive(const CreateShortcutMessage& message) override;
    void OnReceive(const ChangeShortcutBankMessage& message) override;
    void OnReceive(const HitHint& message) override;
    void OnReceive(const GenericActionMessage& message) override;
    void OnReceive(const EmoteMsg& message) override;
    // Damage to the player or to what the player sits in.
    void OnReceive(const DamageMessage& message) override;
    void OnReceive(const DamageWithPositionMessage& message) override;
    // --- timed actions, world events and deployment feedback (events) ---------
    void OnReceive(const ActionResultMessage& message) override;
    void OnReceive(const ActionProgressMessage& message) override;
    void OnReceive(const ActionCancelMessage& message) override;
    void OnReceive(const ActionCancelAcknowledgeMessage& message) override;
    void OnReceive(const RepairMessage& message) override;
    void OnReceive(const AvatarVehicleTimerMessage& message) override;
    void OnReceive(const AvatarGrenadeStateMessage& message) override;
    void OnReceive(const DestroyMessage& message) override;
    void OnReceive(const AggravatedDamageMessage& message) override;
    void OnReceive(const GenericObjectActionMessage& message) override;
    void OnReceive(const GenericObjectAction2Message& message) override;
    void OnTriggerSound(const TriggerSoundMessage& message) override;
    void OnReceive(const DamageFeedbackMessage& message) override;
    void OnReceive(const ObjectDeployedMessage& message) override;
    void OnReceive(const ObjectDeployedCountMessage& message) override;
    void OnReceive(const DeployRequestMessage& message) override;
    void OnReceive(const ComponentDamageMessage& message) override;
    void OnReceive(const TriggerBotAction& message) override;
    // Warp queue, training-zone kick and warpgate states.
    void OnWarpgateResponse(const WarpgateResponse& message) override;
    void OnTrainingZoneKick() override;
    // The current zone's capture-flag list sets every main terminal's
    // monolith alert: on while a monolith unit is bound for its building.
    void OnCaptureFlags(const CaptureFlagUpdateMessage& message) override;
    // Earthquakes, strike markers, uplinks and one-shot effects.
    void OnReceive(const ActOfGodMessage& message) override;
    void OnReceive(const TriggerEnvironmentalDamageMessage& message) override;
    void OnReceive(const ChainLashMessage& message) override;
    void OnReceive(const ZipLineMessage& message) override;
    void OnOrbitalStrikeWaypoint(const OrbitalStrikeWaypointMessage& message) override;
    void OnUplinkResponse(const UplinkResponse& message) override;
    void OnTriggerEffect(const TriggerEffectMessage& message) override;
    // The server's timed sequence of centre messages and sounds.
    void OnAudioSequence(const AudioSequenceMessage& message) override;
    // Experience, awards and scores.
    void OnBattleExperience(const BattleExperienceMessage& message) override;
    void OnAvatarAward(const AvatarAwardMessage& message) override;
    void OnSoulMark(const SoulMarkMessage& message) override;
    void OnRabbitUpdate(const RabbitUpdateMessage& message) override;
    void OnGameScoreUpdate(const GameScoreUpdateMessage& message) override;
    void OnVoiceHostInfo(const VoiceHostInfo& message) override;
    void OnReceive(const BindPlayerMessage& message) override;
    void OnReceive(const SetEmpireMessage& message) override;
    void OnReceive(const DroppodLaunchResponseMessage& message) override;
    void OnReceive(const OrbitalShuttleTimeMsg& message) override;
    void OnReceive(const DroppodFreefallingMessage& message) override;
    void OnReceive(const DeployableObjectsInfoMessage& message) override;
    void OnReceive(const OxygenStateMessage& message) override;
    void OnReceive(const OffshoreVehicleMessage& message) override;
    void OnReceive(const ItemTransactionResultMessage& message) override;
    void OnReceive(const ProximityTerminalUseMessage& message) override;
    void OnReceive(const PropertyOverrideMessage& message) override;
    // Only a map object (aux-state flag) reads the block; anything else is
    // logged and the block left unread.
    StateBlockResult OnReceive(const MapObjectStateBlockMessage& message,
                               BitStream& stream) override;
    void OnBeginZoning() override;
    void OnChat(const ChatMsg& message) override;
    void OnFavoritesResponse(const FavoritesResponse& message) override;
    void OnLinkDeadAwareness(const LinkDeadAwarenessMsg& message) override;
    void OnEmpireIncentives(const EmpireIncentivesMessage& message) override;
    void OnEmpireBenefits(const EmpireBenefitsMessage& message) override;
    void OnForceEmpire(const ForceEmpireMessage& message) override;
    void OnMissionAction(const MissionActionMessage& message) override;
    void OnGameVarUpdate(const GameVarUpdate& message) override;
    // Squad records and the tactical layer take their messages unchanged.
    void OnAvatarSearchResponse(const AvatarSearchResponse& message) override;
    bool OnReplicationStream(const ReplicationStreamMessage& message, BitStream& stream) override;
    void OnSquadDefinitionAction(const SquadDefinitionActionMessage& message) override;
    bool OnSquadDetailDefinitionUpdate(const SquadDetailDefinitionUpdateMessage& message,
                                       BitStream& stream) override;
    bool OnTactics(const TacticsMessage& message, BitStream& stream) override;
    void OnSquadInvitationRequest(const SquadInvitationRequestMessage& message) override;
    void OnCharacterKnowledge(const CharacterKnowledgeMessage& message) override;
    using KorvaneGameInterface::OnReceive;

private:
    // The session as its parts see it: the handlers kept beside a part's
    // code reach the session through its face only.
    SessionFace& Session() const;
    KorvaneGame& mGame;
};
