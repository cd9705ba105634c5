#pragma once
#include <cstddef>
#include <type_traits>

#include "knclient/game/GameHudHost.h"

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
    // An attribute message for an object the client does not know (health
    // and 108 to 111: a deployable shield generator's answer to the map).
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
        if (all == nullptr) {
            return;
        }
        present = true;
        if constexpr (std::is_convertible_v<T*, GameHudHost*>) {
            host = all;
        }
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
    }

    // False for the session without a HUD.
    bool present = false;
    GameHudHost* host = &None<GameHudHost>();

    MapHud* map = &None<MapHud>();

    RadarHud* radar = &None<RadarHud>();

    ChatHud* chat = &None<ChatHud>();

    VehicleHud* vehicle = &None<VehicleHud>();

    // The do-nothing part of a family.
    template <class Part>
    static Part& None() {
        static Part none;
        return none;
    }
};
