#pragma once
#include <cstdint>
#include <string>

#include "knclient/session/SocialReceivers.h"

class ChatMsg;
class AvatarDeadStateMessage;
class DamageMessage;
class DamageWithPositionMessage;
class AvatarImplantMessage;
class UseItemMessage;
class UnuseItemMessage;
class CreateShortcutMessage;
class ChangeShortcutBankMessage;
class ActionResultMessage;
class ActionProgressMessage;
class ActionCancelMessage;
class ActionCancelAcknowledgeMessage;
class RepairMessage;
class AvatarVehicleTimerMessage;
class AvatarGrenadeStateMessage;
class DestroyMessage;
class DestroyDisplayMessage;
class AggravatedDamageMessage;
class GenericObjectActionMessage;
class GenericObjectAction2Message;
class DamageFeedbackMessage;
class ObjectDeployedMessage;
class ObjectDeployedCountMessage;
class DeployRequestMessage;
class ComponentDamageMessage;
class TriggerBotAction;
class BindPlayerMessage;
class SetEmpireMessage;
class DroppodLaunchResponseMessage;
class OrbitalShuttleTimeMsg;
class DroppodFreefallingMessage;
class DeployableObjectsInfoMessage;
class OxygenStateMessage;
class OffshoreVehicleMessage;
class ItemTransactionResultMessage;
class ProximityTerminalUseMessage;
class PropertyOverrideMessage;
class ActOfGodMessage;
class ChainLashMessage;
class TriggerEnvironmentalDamageMessage;
class ZipLineMessage;
class EmoteMsg;
class GenericActionMessage;
class HitHint;
class ChangeAmmoMessage;
class ChangeFireModeMessage;
class ChangeFireStateMessage;
class FireHintMessage;
class ObjectDetectedMessage;
class TargetingImplantRequest;
class ReloadMessage;
class WeaponDryFireMessage;
class WeaponFireMessage;
class WeaponJammedMessage;
class ArmorChangedMessage;
class FrameVehicleStateMessage;
class GenericObjectStateMsg;
class InventoryStateMessage;
class KorvaneAttributeMessage;
class KorvaneStringAttributeMessage;
class ObjectAttachMessage;
class ObjectCreateMessage;
class ObjectDeleteMessage;
class ObjectDetachMessage;
class ObjectHeldMessage;
class PlayerStateMessage;
class PlayerStateShiftMessage;
class PlayerStasisMessage;
class ProjectileStateMessage;
class QuantityDeltaUpdateMessage;
class QuantityUpdateMessage;
class SetCurrentAvatarMessage;
class TargetingInfoMessage;
class VehicleStateMessage;
class CargoMountPointStatusMessage;
class DelayedPathMountMsg;
class DismountVehicleCargoMsg;
class DismountVehicleMsg;
class MountVehicleCargoMsg;
class MountVehicleMsg;
class ServerVehicleOverrideMsg;
class WeaponLazeTargetPositionMessage;
class CommandParserInterface;
class GameObjectManager;
class LoadMapMessage;
class BitStream;
class MapObjectStateBlockMessage;
class PlayObjectInterface;
class TradeMessage;

// What the server sessions call in the game session.  The game session
// implements it; every operation defaults to doing nothing, so receivers and
// tests override only what they handle.
class KorvaneGameInterface {
public:
    virtual ~KorvaneGameInterface() = default;

    // World session.
    virtual void OnWorldConnectionOpened() {}
    // Back to server selection with a dialog showing the key's text.
    virtual void ShowTransferFailed(const char* key) { (void)key; }
    // The texts are null except after a server's disconnect message.
    virtual void OnWorldDisconnected(bool expected, const std::string* text1,
                                     const std::string* text2, const std::string* text3) {
        (void)expected, (void)text1, (void)text2, (void)text3;
    }
    virtual void OnBeginZoning() {}
    // Starts loading the map; switches world delivery off while it loads.
    virtual void RequestLoadMap(const LoadMapMessage& message) { (void)message; }
    virtual void OnActionResultMsg(bool success) { (void)success; }

    // World messages applied by the game (default: nothing).
    virtual void OnReceive(const PlayerStateMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectDeleteMessage& message) { (void)message; }
    virtual void OnReceive(const VehicleStateMessage& message) { (void)message; }
    virtual void OnReceive(const FrameVehicleStateMessage& message) { (void)message; }
    virtual void OnReceive(const GenericObjectStateMsg& message) { (void)message; }
    virtual void OnReceive(const ObjectDetachMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectAttachMessage& message) { (void)message; }
    virtual void OnReceive(const KorvaneAttributeMessage& message) { (void)message; }
    virtual void OnReceive(const SetCurrentAvatarMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectHeldMessage& message) { (void)message; }
    virtual void OnReceive(const InventoryStateMessage& message) { (void)message; }
    virtual void OnReceive(const QuantityUpdateMessage& message) { (void)message; }
    virtual void OnReceive(const ArmorChangedMessage& message) { (void)message; }
    virtual void OnReceive(const ProjectileStateMessage& message) { (void)message; }
    virtual void OnReceive(const TargetingInfoMessage& message) { (void)message; }
    virtual void OnReceive(const KorvaneStringAttributeMessage& message) { (void)message; }
    virtual void OnReceive(const PlayerStateShiftMessage& message) { (void)message; }
    virtual void OnReceive(const PlayerStasisMessage& message) { (void)message; }
    virtual void OnReceive(const QuantityDeltaUpdateMessage& message) { (void)message; }
    // Weapon state from the server.
    virtual void OnReceive(const WeaponFireMessage& message) { (void)message; }
    virtual void OnReceive(const WeaponDryFireMessage& message) { (void)message; }
    virtual void OnReceive(const WeaponJammedMessage& message) { (void)message; }
    virtual void OnReceive(const ReloadMessage& message) { (void)message; }
    virtual void OnReceive(const ChangeFireModeMessage& message) { (void)message; }
    virtual void OnReceive(const ChangeAmmoMessage& message) { (void)message; }
    virtual void OnReceive(const ChangeFireStateMessage& message) { (void)message; }
    virtual void OnReceive(const FireHintMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectDetectedMessage& message) { (void)message; }
    // Seats, cargo and path rides as the server decides them.
    virtual void OnReceive(const MountVehicleMsg& message) { (void)message; }
    virtual void OnReceive(const DismountVehicleMsg& message) { (void)message; }
    virtual void OnReceive(const MountVehicleCargoMsg& message) { (void)message; }
    virtual void OnReceive(const DismountVehicleCargoMsg& message) { (void)message; }
    virtual void OnReceive(const CargoMountPointStatusMessage& message) { (void)message; }
    virtual void OnReceive(const DelayedPathMountMsg& message) { (void)message; }
    virtual void OnReceive(const ServerVehicleOverrideMsg& message) { (void)message; }
    virtual void OnReceive(const WeaponLazeTargetPositionMessage& message) { (void)message; }
    // Death and respawn, combat feedback and the numbered generic actions.
    virtual void OnReceive(const AvatarDeadStateMessage& message) { (void)message; }
    virtual void OnReceive(const HitHint& message) { (void)message; }
    virtual void OnReceive(const GenericActionMessage& message) { (void)message; }
    virtual void OnReceive(const EmoteMsg& message) { (void)message; }
    virtual void OnReceive(const DamageMessage& message) { (void)message; }
    virtual void OnReceive(const DamageWithPositionMessage& message) { (void)message; }
    virtual void OnReceive(const AvatarImplantMessage& message) { (void)message; }
    virtual void OnReceive(const UseItemMessage& message) { (void)message; }
    virtual void OnReceive(const UnuseItemMessage& message) { (void)message; }
    // The server's shortcut-bar entries and bank for an avatar.
    virtual void OnReceive(const CreateShortcutMessage& message) { (void)message; }
    virtual void OnReceive(const ChangeShortcutBankMessage& message) { (void)message; }
    // Timed actions, deaths, object actions and deployment feedback.  The
    // action result's default tells OnActionResultMsg.
    virtual void OnReceive(const ActionResultMessage& message);
    virtual void OnReceive(const ActionProgressMessage& message) { (void)message; }
    virtual void OnReceive(const ActionCancelMessage& message) { (void)message; }
    virtual void OnReceive(const ActionCancelAcknowledgeMessage& message) { (void)message; }
    virtual void OnReceive(const RepairMessage& message) { (void)message; }
    virtual void OnReceive(const AvatarVehicleTimerMessage& message) { (void)message; }
    virtual void OnReceive(const AvatarGrenadeStateMessage& message) { (void)message; }
    virtual void OnReceive(const DestroyMessage& message) { (void)message; }
    virtual void OnReceive(const AggravatedDamageMessage& message) { (void)message; }
    virtual void OnReceive(const GenericObjectActionMessage& message) { (void)message; }
    virtual void OnReceive(const GenericObjectAction2Message& message) { (void)message; }
    virtual void OnReceive(const DamageFeedbackMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectDeployedMessage& message) { (void)message; }
    virtual void OnReceive(const ObjectDeployedCountMessage& message) { (void)message; }
    virtual void OnReceive(const DeployRequestMessage& message) { (void)message; }
    virtual void OnReceive(const ComponentDamageMessage& message) { (void)message; }
    virtual void OnReceive(const TriggerBotAction& message) { (void)message; }
    // World and empire events, and messages the game hands on to their owners.
    virtual void OnReceive(const BindPlayerMessage& message) { (void)message; }
    virtual void OnReceive(const SetEmpireMessage& message) { (void)message; }
    virtual void OnReceive(const DroppodLaunchResponseMessage& message) { (void)message; }
    virtual void OnReceive(const OrbitalShuttleTimeMsg& message) { (void)message; }
    virtual void OnReceive(const DroppodFreefallingMessage& message) { (void)message; }
    virtual void OnReceive(const DeployableObjectsInfoMessage& message) { (void)message; }
    virtual void OnReceive(const OxygenStateMessage& message) { (void)message; }
    virtual void OnReceive(const OffshoreVehicleMessage& message) { (void)message; }
    virtual void OnReceive(const ItemTransactionResultMessage& message) { (void)message; }
    virtual void OnReceive(const ProximityTerminalUseMessage& message) { (void)message; }
    virtual void OnReceive(const PropertyOverrideMessage& message) { (void)message; }
    // Earthquakes, environmental damage, chain lashes and zip-line rides.
    virtual void OnReceive(const ActOfGodMessage& message) { (void)message; }
    virtual void OnReceive(const TriggerEnvironmentalDamageMessage& message) { (void)message; }
    virtual void OnReceive(const ChainLashMessage& message) { (void)message; }
    virtual void OnReceive(const ZipLineMessage& message) { (void)message; }
    // True when the game applied the create; the session then leaves the
    // message alone.
    virtual bool OnReceive(ObjectCreateMessage& message) { return (void)message, false; }
    // A map object's state block, read from `stream` (the rest of the
    // message's packet).  Not handled: the session lets the object of the
    // guid read it; refused: the session skips the rest of the packet, whose
    // end only the object knows.
    enum class StateBlockResult { kNotHandled, kRead, kRefused };
    virtual StateBlockResult OnReceive(const MapObjectStateBlockMessage& message,
                                       BitStream& stream) {
        return (void)message, (void)stream, StateBlockResult::kNotHandled;
    }

    // Play: the objects the session's senders and handlers look up.
    virtual PlayObjectInterface* GetClientObject(uint16_t guid) { return (void)guid, nullptr; }
    virtual PlayObjectInterface* GetLocalPlayerObject() { return nullptr; }
    virtual bool CanTradeWith(PlayObjectInterface& avatar) { return (void)avatar, false; }
    // Whether the player's trade option lets the inviter's invitation through.
    virtual bool AcceptsTradeFrom(PlayObjectInterface& inviter) { return (void)inviter, true; }
    // Whether a name is on the player's ignore list.
    virtual bool IsIgnored(const std::string& name) { return (void)name, false; }
    // The localized label of the kind of hack the hacker makes on the target.
    virtual std::u16string GetHackTypeLabel(PlayObjectInterface& hacker,
                                            PlayObjectInterface& target) {
        return (void)hacker, (void)target, std::u16string();
    }
    // The weather singleton's effects switch, set after each zone change.
    virtual void SetWeatherEffects(bool on) { (void)on; }

    // Login flow.
    virtual void OnLoginConnectionOpened() {}
    virtual void OnLoginSucceeded(bool flag) { (void)flag; }
    virtual void OnLoginFailed() {}
    virtual void OnLoginAttempt(int attempt) { (void)attempt; }
    virtual void OnLoginConnectionClosed(bool closedByThisSide) { (void)closedByThisSide; }
};

// What the server sessions call in the client UI module.
class KorvaneUIInterface {
public:
    virtual ~KorvaneUIInterface() = default;

    virtual void OnCharacterNoRecord() {}
    virtual void OnCharacterInfo() {}
    // One entry of the character list (object id 0 ends the list).
    virtual void OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                                      uint32_t secondsSinceOnline) {
        (void)characterId, (void)objectId, (void)zoneId, (void)secondsSinceOnline;
    }
    // A localized key's text on the login page.
    virtual void ShowLoginMessage(const char* key) { (void)key; }
    // A message dialog whose confirmation runs `command`.
    virtual void ShowMessageDialog(const char* key, const char* command) {
        (void)key, (void)command;
    }
    // The owner of the "ui_" console commands, the only owner allowed while
    // the sessions run their "ui_setprop" lines; null when there is none.
    virtual CommandParserInterface* GetUICommandParser() { return nullptr; }
};

// The HUD's trade window while a trade is open.
class TradeViewInterface {
public:
    virtual ~TradeViewInterface() = default;

    virtual void SetTradeObject(uint16_t guid) { (void)guid; }
    virtual void Refresh() {}
    virtual void OnTradeMessage(const TradeMessage& message) { (void)message; }
};

// What the world session calls in the HUD.
class HUDInterface {
public:
    virtual ~HUDInterface() = default;

    // An incoming chat line of the given type with no text.
    virtual void DisplayEmptyChat(uint32_t chatType) { (void)chatType; }
    // Once a second: bytes up and down in that second, ping and packet loss.
    virtual void ShowNetworkStatistics(int32_t bytesUp, int32_t bytesDown, uint32_t ping,
                                       float packetLoss) {
        (void)bytesUp, (void)bytesDown, (void)ping, (void)packetLoss;
    }
    // A chat line shown as if the server had sent it.
    virtual void DisplayIncomingChat(const ChatMsg& message) { (void)message; }
    virtual void ShowTrainingWarning() {}
    // The login made this a game master's client (the chat's anonymity).
    virtual void ReportGMLogin(bool on) { (void)on; }
    // A kill report: the kill line in the chat.
    virtual void ShowDestroyDisplay(const DestroyDisplayMessage& message) { (void)message; }
    // The action progress bar: its label, visibility and value by bar type.
    virtual void SetActionProgressLabel(const std::u16string& label) { (void)label; }
    virtual void ShowActionProgressBar(bool on, int type) { (void)on, (void)type; }
    virtual void SetActionProgress(int type, uint32_t value) { (void)type, (void)value; }
    // The trade window; null while no trade is open.
    virtual TradeViewInterface* GetTradeView() { return nullptr; }
    virtual void OpenTradeView(PlayObjectInterface& avatar) { (void)avatar; }
};

// The receivers a session reports to; any of them may be absent.
struct SessionReceivers {
    KorvaneGameInterface* game = nullptr;
    KorvaneUIInterface* ui = nullptr;
    HUDInterface* hud = nullptr;
    // The shared object registry.  Object creates and map-object state blocks
    // are read into it; without it their bodies are skipped.
    GameObjectManager* objects = nullptr;
    // The receivers of the social, world-state and game-mode messages.
    SocialReceivers social{};
};
