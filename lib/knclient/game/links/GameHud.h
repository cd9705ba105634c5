#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "core/math/Vector3d.h"
#include "ui/UITypes.h"

class AvatarAwardMessage;
class ChatMsg;
class GameObject;
class GameObjectManager;
class OxygenDisplay;
enum class OxygenOwner : int32_t;
class GameScoreUpdateMessage;
class RabbitUpdateMessage;
class SoulMarkMessage;
class SquadDefinitionHud;

// An image item of an overhead-map layer: its place, scale, bounds
// (left, right, bottom, top), colour 0xAABBGGRR and highlight.
struct MapIconItem {
    uint32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t colour = 0xFFFFFFFF;
    bool highlighted = false;
};

// One colour key of a map overlay's flash animation.
struct MapFlashKey {
    uint32_t time = 0;  // milliseconds
    uint32_t colour = 0;
};

// A flash animation of an overlay image: its option, keys, and how far its
// start is set back (milliseconds).
struct MapFlashAnimation {
    int32_t option = 0;
    std::vector<MapFlashKey> keys;
    uint32_t startBack = 0;
};

// A timed image on an overhead-map overlay: an icon, or the area image
// spanning x - radius ... x + radius on both axes.
struct MapOverlayImage {
    uint32_t markerId = 0;
    bool area = false;
    int32_t icon = 0;
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    float opacity = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
    int32_t lifetime = 0;  // milliseconds
    MapFlashAnimation flashes[2];
};

// What the game session asks of the HUD, one interface per HUD family; each
// operation defaults to a client without that window: closed, nothing shown.

// The overhead map window: its display, drop-pod and respawn choices, the warp queue and warp
// destinations, the bind marks and the uplink markers and layers.
class MapHud {
public:
    virtual ~MapHud() = default;

    // The overhead map.
    virtual bool IsOverheadMapOpen() { return false; }
    // With force, the map closes whatever else holds it open.
    virtual void ToggleOverheadMap(bool force) { (void)force; }
    virtual void RecenterOverheadMap(int32_t zone) { (void)zone; }
    virtual void ToggleMapWindowSecondary() {}
    // The interstellar map's chosen drop point; false without the window.
    virtual bool GetDropPodTarget(int32_t& zone, Vector3d& position) {
        (void)zone, (void)position;
        return false;
    }
    // An attribute message of the map's kinds (health and 108 to 111: a
    // deployable shield generator's answer to the map), for an object the
    // client knows or not.
    virtual void OnUnknownObjectAttribute(uint16_t guid, uint32_t attribute, uint32_t value) {
        (void)guid, (void)attribute, (void)value;
    }
    virtual void ShowRespawnDisplay(const Vector3d& position, uint32_t valueB, uint32_t delay) {
        (void)position, (void)valueB, (void)delay;
    }
    // The choice takes the values and is refreshed.
    virtual void ShowRespawnChoice(uint32_t valueA, uint32_t delay) { (void)valueA, (void)delay; }
    virtual void LeaveRespawnMode() {}
    // Layer n of the overhead map of the zone; null without the map.
    virtual std::vector<MapIconItem>* GetMapLayer(int32_t zone, int32_t layer) {
        (void)zone, (void)layer;
        return nullptr;
    }
    virtual void RefreshBindMarks() {}
    // The overhead map learns a drop-pod error before its chat line.
    virtual void OnDropPodError(uint32_t type) { (void)type; }
    // The avatar went into stasis: the overhead map opens for the drop-pod
    // choice.
    virtual void OpenDropPodMap() {}
    // The warp queue dialog: open means it exists and shows; updating opens
    // it or refreshes it with the zone's label key and the two queue values
    // (the overhead map enters its waiting mode); closing it also clears the
    // map's waiting mark.
    virtual bool IsWarpQueueOpen() { return false; }
    virtual void UpdateWarpQueue(const std::string& zoneKey, uint32_t valueA, uint32_t valueB) {
        (void)zoneKey, (void)valueA, (void)valueB;
    }
    virtual void CloseWarpQueue() {}
    // The warp-destination window: whether the HUD has one, and opening it
    // (false when it reports itself busy).
    virtual bool HasWarpDestinationWindow() { return false; }
    virtual bool OpenWarpDestinationWindow(GameObject& warpgate) { return (void)warpgate, false; }
    // Whether the HUD has its overhead map window.
    virtual bool HasOverheadMapWindow() { return false; }
    // Whether the map has the icon for an uplink icon byte, and its area image.
    virtual bool HasMapIcon(int32_t icon) { return (void)icon, false; }
    virtual bool HasMapAreaImage() { return false; }
    // The map's overlay for a marker identifier, made when absent; `flag` is
    // set for uplink codes 0 and 3.  False when there is none.
    virtual bool FindMapOverlay(uint32_t markerId, bool flag) {
        return (void)markerId, (void)flag, false;
    }
    virtual void AddMapOverlayImage(const MapOverlayImage& image) { (void)image; }
    // Removes every marker image under the marker's overlay.
    virtual void ClearMapOverlay(uint32_t markerId) { (void)markerId; }
    // The map's mode byte, and bit `bit` of its first (0) or second (1) layer set.
    virtual uint32_t GetMapModeByte() { return 0; }
    virtual bool IsMapLayerOn(int32_t set, int32_t bit) { return (void)set, (void)bit, false; }
    virtual void SetMapLayerOn(int32_t set, int32_t bit) { (void)set, (void)bit; }
    virtual void RefreshMapLayers() {}
    virtual void SetMapWindowPersistent(bool on) { (void)on; }
};

// The radar: its frame and the air-radar light.
class RadarHud {
public:
    virtual ~RadarHud() = default;

    // The map window's per-frame update; false without one.  `threat` tells
    // whether enemies are near, which picks the music's threat state.
    virtual bool UpdateMapWindow(GameObjectManager* objects, float dt, bool& threat) {
        (void)objects, (void)dt, (void)threat;
        return false;
    }
    // A state update of the player's avatar: the radar forgets the building
    // he was inside (it finds it again on its next frame).
    virtual void ClearRadarBuilding() {}
    virtual void SetStatusIcon(bool on) { (void)on; }
};

// The chat: lines the player sends and the system's lines, and the texts and colours they are
// written with.
class ChatHud {
public:
    virtual ~ChatHud() = default;

    // Opens a chat line addressed to the name and frees the mouse for typing.
    virtual void StartChatTo(const std::string& name) { (void)name; }
    // A chat line of the given type from the player.
    virtual void SendChatLine(const std::u16string& text, int32_t type) { (void)text, (void)type; }
    // Whether damage lines are shown in the chat (the show-damage command).
    virtual bool AreDamageLinesShown() { return true; }
    // A system chat line localized from the key and formatted with the
    // arguments (outside texts are only ever arguments).
    virtual void PrintChatLocalized(const std::string& key, const std::vector<std::string>& args) {
        (void)key, (void)args;
    }
    // A system chat line of the key's text formatted (checked) with one
    // 16-bit name.
    virtual void PrintChatFormatName(const std::string& key, const std::u16string& name) {
        (void)key, (void)name;
    }
    // A chat message shown as if it had come from the server.
    virtual void DisplayIncomingChat(const ChatMsg& message) { (void)message; }
    // The colour text of a colour slot; after a backslash it is the chat's
    // colour escape.  Empty without colours.
    virtual std::string GetColorText(int32_t slot) { return (void)slot, std::string(); }
    // The key's text from the game's own string table (loaded on first use);
    // the key itself without one.
    virtual std::string LocalizeGameText(const std::string& key) { return key; }
};

// The vehicle readouts: the pilot's landing and flight-ceiling notices and the vehicle notices.
class VehicleHud {
public:
    virtual ~VehicleHud() = default;

    // The pilot's notices that carry numbers: the landing speed (km/h) he
    // must slow to, and the flight ceiling with his altitude.
    virtual void ShowFlyingTooFastToLand(float speed) { (void)speed; }
    virtual void ShowFlyingAboveFlightCeiling(float ceiling, float altitude) {
        (void)ceiling, (void)altitude;
    }
    virtual void ShowFlyingNowBelowFlightCeiling(float ceiling, float altitude) {
        (void)ceiling, (void)altitude;
    }
    virtual void ShowFlyingApproachingFlightCeiling(float ceiling, float altitude) {
        (void)ceiling, (void)altitude;
    }
    // A vehicle notice (a string-table key) naming the vehicle's class.
    virtual void ShowVehicleNotice(const std::string& key, const std::string& vehicleClass) {
        (void)key, (void)vehicleClass;
    }
};

// Centre-screen notices, use prompts and refusals, the inspect line and first-time help.
class NoticeHud {
public:
    virtual ~NoticeHud() = default;

    // The monolith's hint for the object.
    virtual void ShowMonolithHint(GameObject& monolith) { (void)monolith; }
    // The avatar may not use the item.
    virtual void ShowNoCertification() {}
    // How a use prompt is shown: the use-info line of the object's kind, a
    // short localized message, a transient message, the HUD's own prompt of
    // that key, or the use action's prompt (with the key bound to it).
    enum class PromptKind { kInfo, kText, kTransient, kHud, kUseAction };
    // A use prompt or refusal (a string-table key) with its arguments.
    virtual void ShowUsePrompt(PromptKind kind, const std::string& key,
                               const std::vector<std::string>& args) {
        (void)kind, (void)key, (void)args;
    }
    // The crosshair's inspect line: a string-table key formatted with the
    // arguments; cleared when nothing is inspected.
    virtual void ShowInspectLine(const std::string& key, const std::vector<std::string>& args) {
        (void)key, (void)args;
    }
    virtual void ClearInspectLine() {}
    // Whether an interactive window, a queued exclamation help or the escape
    // menu is up (first-time help then waits).
    virtual bool IsHelpBlocked() { return false; }
    virtual void ShowTrainingWarning() {}
    // A message faded in over `fade` seconds and held for the milliseconds.
    virtual void DisplayMessage(const std::string& key, float fade, uint32_t milliseconds) {
        (void)key, (void)fade, (void)milliseconds;
    }
    // A capture terminal was hacked (or secured again) by the empire: the
    // centre notice and the chat line, naming the facility by its zone-data
    // name and its display name (either may be empty).
    virtual void ShowCaptureTerminalChange(bool hacked, const std::string& buildingName,
                                           const std::string& displayName, int32_t empire) {
        (void)hacked, (void)buildingName, (void)displayName, (void)empire;
    }
    // Why the HUD refuses an item use.
    enum class UseRefusal { kTargetBusy, kLowAmmunition };
    virtual void ShowUseRefusal(UseRefusal why) { (void)why; }
    // The generator of the player's facility overloads (true) or is restored.
    virtual void ShowGeneratorNotice(bool overloaded) { (void)overloaded; }
    // The client UI module shows its welcome dialog unless it declines.
    virtual void ShowWelcomeDialog() {}
    // New empire incentives: the HUD tells a changed maximum-health
    // adjustment of the player (`KorvaneGame::GetMaxHealthAdjustment`).
    virtual void ShowMaxHealthAdjustment() {}
    // The local player joined (true) or left the Black Ops.
    virtual void ShowBlackOpsChange(bool on) { (void)on; }
    // The HUD's own notice of a building that changed hands.
    virtual void ShowBuildingEmpireChange(const std::string& building, int32_t empire) {
        (void)building, (void)empire;
    }
    // Zone, warp, experience and voice events (the warp-queue window is above).
    // A localized notice (echoed to the chat when asked) for the seconds.
    virtual void ShowLocalizedMessage(const std::string& key, bool echo, float seconds) {
        (void)key, (void)echo, (void)seconds;
    }
    // First-time help queued in the exclamation-help window; false without
    // the window.
    virtual bool QueueExclamationHelp(const std::string& key, float value, int32_t count) {
        return (void)key, (void)value, (void)count, false;
    }
    // A transient centre-screen text for the milliseconds (0: until replaced),
    // and its removal.
    virtual void ShowTransientMessage(const std::string& key, int32_t milliseconds) {
        (void)key, (void)milliseconds;
    }
    virtual void ClearTransientMessage() {}
};

// The squad windows: the squad list and window, the invitations into a squad, a platoon and a voice
// channel, the leader's orders and the home-base offer.
class SquadHud {
public:
    virtual ~SquadHud() = default;

    // The squad window: whether it is shown, and member n's name (empty
    // when the place is free); `self` tells the player's own place.
    virtual bool IsSquadWindowVisible() { return false; }
    virtual std::string GetSquadMemberName(int32_t index, bool& self) {
        (void)index, (void)self;
        return std::string();
    }
    // The squad's voice invitation: the host member's name and the
    // channel's address and port, shown as they are; accepting joins.
    virtual void ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                                     int32_t port) {
        (void)hostName, (void)address, (void)port;
    }
    virtual void HideVoiceInvitation() {}
    // The invitations into a squad (with the role offered, empty for none)
    // and into a platoon, naming the inviter; the names and role are shown
    // as they are.
    virtual void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) {
        (void)name, (void)role;
    }
    virtual void HideSquadInvitation() {}
    virtual void ShowPlatoonInvitation(const std::u16string& name) { (void)name; }
    virtual void HidePlatoonInvitation() {}
    // A squad or platoon leader's order: who gave it, its code, its seconds
    // and the home base's building key it names (empty for none); `echo`
    // prints its chat line too.  The order window closes with Cancel.
    virtual void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds,
                                bool echo, const std::string& homeBuildingKey) {
        (void)commander, (void)code, (void)seconds, (void)echo, (void)homeBuildingKey;
    }
    virtual void CancelSquadOrder() {}
    // Closes the open views of the facilities' main terminals.
    virtual void CloseMainTerminalViews() {}
    // The offer of a bind at the squad's home base, naming the player's
    // current bind ("@NotSet" and an empty zone key when unknown).
    virtual void ShowSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) {
        (void)zoneKey, (void)bindKey;
    }
    virtual void CloseSquadHomeBaseDialog() {}
    virtual bool IsSquadHomeBaseDialogOpen() { return false; }
    // The squad side of the HUD (chat lines and the squad request prompt) the
    // squad-definition manager speaks to; null without one.
    virtual SquadDefinitionHud* GetSquadDefinitionHud() { return nullptr; }
    // An avatar search's answer that is not the squad finder's: the search
    // id and the characters found (the player pane keeps its own).
    virtual void ShowAvatarSearchAnswer(uint32_t searchId,
                                        const std::vector<uint32_t>& characters) {
        (void)searchId, (void)characters;
    }
    // The squad list held open by its key.
    virtual void ShowSquadList(bool on) { (void)on; }
    // The squad list asked for (or put away) by the squad code, and laid out
    // afresh when membership or the platoon changed.
    virtual void SetSquadListVisible(bool on) { (void)on; }
    virtual void LayOutSquadList() {}
};

// The outfit windows and the soldier management launcher's outfit button.
class OutfitHud {
public:
    virtual ~OutfitHud() = default;

    // The invitation into an outfit, naming the inviter and the outfit.
    virtual void ShowOutfitInvitation(const std::u16string& name, const std::u16string& outfit) {
        (void)name, (void)outfit;
    }
    virtual void HideOutfitInvitation() {}
    // The soldier management launcher's outfit button follows the player's
    // outfit state.
    virtual void RefreshSoldierManagement() {}
    // The outfit windows: the creation window opens when the server reports
    // that the player's outfit is being formed; the outfit manager asks
    // which are shown and closes the outfit pane when the outfit is gone.
    enum class OutfitWindow { kPane, kCreation, kList };
    virtual void ShowOutfitCreation() {}
    virtual void HideOutfitWindow() {}
    virtual bool IsOutfitWindowShown(OutfitWindow which) {
        (void)which;
        return false;
    }
};

// The crosshair and its label, the name tags, damage feedback and the death window.
class CombatHud {
public:
    virtual ~CombatHud() = default;

    // The name tags around the avatar in the mode.
    virtual void DrawNameTags(GameObject& avatar, int32_t mode) { (void)avatar, (void)mode; }
    // Death and respawn: the death window (open with the two values of the
    // dead-state message), the overhead map's respawn display and choice.
    virtual void ShowDeathWindow(bool open, uint32_t valueA, uint32_t delay) {
        (void)open, (void)valueA, (void)delay;
    }
    // Combat feedback: the damage flash, and the direction marker (angle in
    // 16,384 units a turn) of the source guid.
    virtual void ShowDamageFlash(float damage) { (void)damage; }
    virtual void ShowDamageMarker(uint16_t guid, float damage, int32_t angle, int32_t flag) {
        (void)guid, (void)damage, (void)angle, (void)flag;
    }
    // The name tags' mode 0, 1 or 2.
    virtual void SetNameDisplayMode(int32_t mode) { (void)mode; }
    // The own deployables' colour of the settings, 0x00RRGGBB.
    virtual uint32_t GetOwnDeployableColour() { return 0x00FFFFFF; }
    virtual void UpdateNameDisplay() {}
    // The door the player is near (null for none) is shown highlighted.
    virtual void SetDoorHighlight(GameObject* door) { (void)door; }
    virtual void UpdateDamageIndicator() {}
    // How the crosshair record draws: its usual shape, its alternate mode (a
    // deployable weapon ready to place) or its second shape (an OICW's
    // grenade sight).
    enum class CrosshairShape { kNormal, kAlternate, kSecond };
    virtual void SetCrosshair(const UIColor& color, CrosshairShape shape) {
        (void)color, (void)shape;
    }
    // The coloured label beside the crosshair; hidden when `shown` is false.
    virtual void ShowCrosshairLabel(bool shown, const UIColor& color) { (void)shown, (void)color; }
    // The colour table's label colour of the empire, or the own-empire
    // colour when `own` is set.
    virtual UIColor GetEmpireLabelColor(int32_t empire, bool own) {
        (void)empire, (void)own;
        return UIColor(255, 255, 255, 255);
    }
    // The ballistic sight's range readout: locked at the distance, or seeking.
    virtual void ShowBallisticTargetStatus(bool locked, float distance) {
        (void)locked, (void)distance;
    }
};

// The player's panes: attributes, counters, awards, experience, oxygen, the item strip and the
// action progress bar.
class PlayerHud {
public:
    virtual ~PlayerHud() = default;

    // The action progress bar.
    virtual void ShowActionProgressBar(bool on, int32_t type) { (void)on, (void)type; }
    virtual void SetActionProgressValue(int32_t percent) { (void)percent; }
    // A status text of the action area (a string-table key).
    virtual void ShowActionText(const std::string& key) { (void)key; }
    // An attribute of the player object that its client side did not take
    // (55 and 56 have panes of their own).
    virtual void RefreshPlayerAttribute(uint32_t attribute) { (void)attribute; }
    // Counter n (0..21) of the combat-engineering pane.
    virtual void SetCombatEngineeringCounter(int32_t index, int32_t value) {
        (void)index, (void)value;
    }
    // The oxygen window of the soldier's or the vehicle's air; null without
    // one.  The owners' frame updates drive it through OxygenMeter.
    virtual OxygenDisplay* GetOxygenDisplay(OxygenOwner owner) { return (void)owner, nullptr; }
    // The overhead-map window and the player panes follow a new player avatar.
    virtual void RefreshPlayerPanes() {}
    // The active-item overlay shows the player's items and seat afresh.
    virtual void RefreshActiveItems() {}
    // The player has left his seat (or bails): the active-item overlay
    // closes its seat's panels and shows what he carries on foot.
    virtual void CloseActiveItems() {}
    // The client UI module hears the server's result of the player's action.
    virtual void OnActionResult(bool success) { (void)success; }
    // The escape menu's bind entries and the overhead map's bind marks.
    virtual void RefreshEscapeBinds() {}
    // The grief pane's remaining equipment-lock seconds; nothing without the pane.
    virtual void SetGriefTime(int32_t seconds) { (void)seconds; }
    virtual void RefreshAwardPane() {}
    // An award granted or taken away, after the game applied it: the
    // character window's award list.
    virtual void RefreshAwardPane(const AvatarAwardMessage& message) {
        (void)message;
        RefreshAwardPane();
    }
    // Every award message of the player, after the game applied it: the
    // award progress window.
    virtual void UpdateAwardProgress(const AvatarAwardMessage& message) { (void)message; }
    virtual void AddSupportExperience(uint32_t amount) { (void)amount; }
    virtual void ShowSoulMark(const SoulMarkMessage& message) { (void)message; }
};

// The HUD's frame and its windows: object views and use screens, terminal results, tool and uplink
// windows, the training, transfer, game-variable and score windows.
class WindowHud {
public:
    virtual ~WindowHud() = default;

    // Per frame, after the game's own steps.
    virtual void Update(float dt) { (void)dt; }
    // The world is forgotten: every window and view closes, the closed
    // views are deleted and the crosshairs are hidden and let go.
    virtual void ResetWorldWindows() {}
    // Whether a full-screen page covers the game.
    virtual bool IsFullScreenPageUp() { return false; }
    // Shows or hides the training selection (the player sits in a training
    // building).
    virtual void ShowTrainingSelect(bool show) { (void)show; }
    // Object views: whether the object has one (open, or closed and not yet
    // deleted), closing one and refreshing them.
    virtual bool HasOpenObjectView(const GameObject& object) {
        (void)object;
        return false;
    }
    virtual void CloseObjectView(GameObject& object, bool refresh) { (void)object, (void)refresh; }
    // The screen the player's use of the target opens (a vehicle's access,
    // a terminal's screen, a locker or a corpse beside the inventory): the HUD decides
    // by the target's kind.
    virtual void OpenUseScreen(GameObject& user, GameObject& target) { (void)user, (void)target; }
    // The orbital-strike uplink window.
    virtual bool IsUplinkWindowOpen() { return false; }
    virtual void OpenUplinkWindow() {}
    // The game-variable window: whether it exists, and the text of a
    // variable (its kind, 1..4) of an index (an empire, 3 for none).
    virtual bool HasGameVarWindow() { return false; }
    virtual void SetGameVariable(uint32_t variable, uint32_t index, const std::string& value) {
        (void)variable, (void)index, (void)value;
    }
    // The terminal screens take a transaction's result.
    virtual void ShowTransactionResult(GameObject& terminal, uint32_t type, bool success,
                                       uint32_t error) {
        (void)terminal, (void)type, (void)success, (void)error;
    }
    // The transfer window of the warp zones.
    virtual bool IsTransferWindowShown() { return false; }
    virtual void ShowTransferWindow(bool on) { (void)on; }
    virtual void UpdateRabbitDisplay(const RabbitUpdateMessage& message) { (void)message; }
    // The score window (false without a HUD to take it).
    virtual bool ShowScores(const GameScoreUpdateMessage& message) { return (void)message, false; }
    // The tool window of a rek or nano-dispenser weapon; false without one.
    virtual bool OpenToolWindow(GameObject& weapon) { return (void)weapon, false; }
};

// The parts of the HUD the game session speaks to, one small interface per
// HUD family.  A part the HUD lacks answers with its interface's defaults (a
// client without that window), so a member is never null.  Made from one
// object, the parts are the interfaces that object answers: a test's fake
// that overrides a few operations of two families answers those two.
struct GameHud {
    GameHud() = default;
    GameHud(std::nullptr_t) {}
    template <class T>
    GameHud(T* all) {
        static_assert(
            std::is_convertible_v<T*, MapHud*> || std::is_convertible_v<T*, RadarHud*> ||
                std::is_convertible_v<T*, ChatHud*> || std::is_convertible_v<T*, VehicleHud*> ||
                std::is_convertible_v<T*, NoticeHud*> || std::is_convertible_v<T*, SquadHud*> ||
                std::is_convertible_v<T*, OutfitHud*> || std::is_convertible_v<T*, CombatHud*> ||
                std::is_convertible_v<T*, PlayerHud*> || std::is_convertible_v<T*, WindowHud*>,
            "a HUD part answers at least one family");
        if (all == nullptr) {
            return;
        }
        present = true;
        if constexpr (std::is_convertible_v<T*, MapHud*>) {
            map = all;
        }
        if constexpr (std::is_convertible_v<T*, RadarHud*>) {
            radar = all;
        }
        if constexpr (std::is_convertible_v<T*, ChatHud*>) {
            chat = all;
        }
        if constexpr (std::is_convertible_v<T*, VehicleHud*>) {
            vehicle = all;
        }
        if constexpr (std::is_convertible_v<T*, NoticeHud*>) {
            notices = all;
        }
        if constexpr (std::is_convertible_v<T*, SquadHud*>) {
            squads = all;
        }
        if constexpr (std::is_convertible_v<T*, OutfitHud*>) {
            outfits = all;
        }
        if constexpr (std::is_convertible_v<T*, CombatHud*>) {
            combat = all;
        }
        if constexpr (std::is_convertible_v<T*, PlayerHud*>) {
            player = all;
        }
        if constexpr (std::is_convertible_v<T*, WindowHud*>) {
            windows = all;
        }
    }

    // False for the session without a HUD.
    bool present = false;

    MapHud* map = &None<MapHud>();
    RadarHud* radar = &None<RadarHud>();
    ChatHud* chat = &None<ChatHud>();
    VehicleHud* vehicle = &None<VehicleHud>();
    NoticeHud* notices = &None<NoticeHud>();
    SquadHud* squads = &None<SquadHud>();
    OutfitHud* outfits = &None<OutfitHud>();
    CombatHud* combat = &None<CombatHud>();
    PlayerHud* player = &None<PlayerHud>();
    WindowHud* windows = &None<WindowHud>();

    // The do-nothing part of a family.
    template <class Part>
    static Part& None() {
        static Part none;
        return none;
    }
};
