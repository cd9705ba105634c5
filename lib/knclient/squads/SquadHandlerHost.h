#pragma once

// What the client squad handler needs from the rest of the client: the
// world-server session for its requests, the player's character, the HUD's
// chat lines, panes and invitation dialogs, the player's experience events
// and the game objects' observers for its squad notices.

#include <cstdint>
#include <string>
#include <vector>

#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"

class GameProperties;
class NetMessage;

// A squad notice to the game objects' observers: no subject, the code
// (312 to 316) and the character it is about.
class SquadMessage : public GameObjectMessage {
public:
    SquadMessage(uint32_t code, uint32_t characterId)
        : GameObjectMessage(code, nullptr), mCharacterId(characterId) {}

    uint32_t mCharacterId;
};

class SquadHandlerHost {
public:
    virtual ~SquadHandlerHost() = default;

    // Sends a message to the world server on the reliable channel; false
    // without a session to send through.
    virtual bool SendMessage(NetMessage& message) = 0;
    // The database id of the player's character; 0 without a player avatar.
    virtual uint32_t GetLocalCharacterId() = 0;
    // The player avatar's command rank; 0 without one.
    virtual uint32_t GetLocalCommandRank() { return 0; }
    // The game-wide properties record; null without one.
    virtual const GameProperties* GetGameProperties() { return nullptr; }
    // A system chat line from a string-table key; texts from outside (names)
    // are only ever arguments, never keys.
    virtual void PrintLocalized(const std::string& key, const std::vector<std::string>& args) {
        (void)key, (void)args;
    }
    // The character leads the squad definition the player last asked to join.
    virtual bool IsPendingDefinitionLeader(uint32_t characterId) {
        (void)characterId;
        return false;
    }
    virtual void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) {
        (void)name, (void)role;
    }
    virtual void HideSquadInvitation() {}
    virtual void ShowPlatoonInvitation(const std::u16string& name) { (void)name; }
    virtual void HidePlatoonInvitation() {}
    // Raised on the player's avatar, when there is one.
    virtual void RaiseExperienceEvent(const std::string& name) { (void)name; }
    // Hands the notice to its code's observers.
    virtual void PostSquadMessage(SquadMessage& message) { (void)message; }
    virtual void ShowSquadPane(bool on) { (void)on; }
    virtual void RefreshSquadPane() {}
    virtual void RefreshPlayerPane() {}
    // The player avatar stops looking for a squad.
    virtual void ClearSearchState() {}

    // --- orders and the home base ---
    // Game-clock milliseconds.
    virtual uint32_t GetGameMilliseconds() { return 0; }
    // The game's rule that a platoon leader's squad orders reach the platoon.
    virtual bool DoPlatoonOrdersReachSquads() { return false; }
    // The order window: who gave the order, its code and seconds; `echo`
    // prints its chat line too.
    virtual void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds,
                                bool echo) {
        (void)commander, (void)code, (void)seconds, (void)echo;
    }
    virtual void CancelSquadOrder() {}
    // Closes the open views of the facilities' main terminals.
    virtual void CloseMainTerminalViews() {}
    // The player avatar's uplink timer (4 recall, 5 platoon recall).
    virtual void SetUplinkTimer(int32_t timer, uint32_t milliseconds) {
        (void)timer, (void)milliseconds;
    }
    // A centre-screen text from a key, for the seconds.
    virtual void DisplayLocalized(const std::string& key, float seconds) {
        (void)key, (void)seconds;
    }
    // The string table's text of a content key (the key itself when unknown).
    virtual std::string Localize(const std::string& key) { return key; }
    // The building's display key and position, and the zone's display name;
    // false for a building the zone data does not know.
    virtual bool FindBuilding(int32_t zone, uint32_t building, std::string& nameKey,
                              std::string& zoneName, float position[3]) {
        (void)zone, (void)building, (void)nameKey, (void)zoneName, (void)position;
        return false;
    }
    // The home base's waypoint (the player's personal slot for it).
    virtual void SetHomeBaseWaypoint(int32_t zone, const float position[3]) {
        (void)zone, (void)position;
    }
    virtual void ClearHomeBaseWaypoint() {}
    // The player's soldier while he lives (health above 0.001): where he
    // stands and his empire; false otherwise.
    virtual bool GetLocalAvatarPlace(float position[3], int32_t& empire) {
        (void)position, (void)empire;
        return false;
    }
    // What the home-base check reads of a facility: its display key, its
    // zone's name key, its state code and empire, and whether the point lies
    // in its sphere of influence.  False for a building the zone data does
    // not know.
    struct FacilitySite {
        std::string nameKey;
        std::string zoneKey;
        uint32_t state = 0;
        int32_t empire = 3;
        bool contains = false;
    };
    virtual bool FindFacilitySite(int32_t zone, uint32_t building, const float point[3],
                                  FacilitySite& site) {
        (void)zone, (void)building, (void)point, (void)site;
        return false;
    }
    // A centre-screen text from a key, echoed to the chat.
    virtual void AnnounceLocalized(const std::string& key) { (void)key; }
    // The dialog that offers a bind at the home base: the keys of the
    // player's current bind and its zone ("@NotSet" and empty when unknown).
    virtual void OpenSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) {
        (void)zoneKey, (void)bindKey;
    }
    virtual void CloseSquadHomeBaseDialog() {}
    virtual bool IsSquadHomeBaseDialogOpen() { return false; }
    // The width and height of the zone's map, which squad waypoints stay
    // inside; false when the zone has no map (8192 by 8192 is taken).
    // The world's waypoint markers by name (position x, y, z; colour ARGB).
    virtual bool HasWaypointMarker(const char* name) {
        (void)name;
        return false;
    }
    virtual void AddWaypointMarker(const char* name, const float position[3], uint32_t flags,
                                   uint32_t colour) {
        (void)name, (void)position, (void)flags, (void)colour;
    }
    virtual void RemoveWaypointMarker(const char* name) { (void)name; }
    // The zone the player is in (-1: none) and the two marker options.
    virtual int32_t GetCurrentZone() { return -1; }
    virtual bool ShowsHomeBaseMarker() { return true; }
    virtual bool ShowsExperienceMarkers() { return true; }
    // The position of the character's avatar while it is in the world and
    // alive; false otherwise.
    virtual bool GetLiveAvatarPosition(uint32_t characterId, float position[3]) {
        (void)characterId, (void)position;
        return false;
    }
    virtual bool GetWaypointMapExtent(int32_t zone, float& width, float& height) {
        (void)zone, (void)width, (void)height;
        return false;
    }

    // --- squad voice chat ---
    // The voice invitation: the host member's name and the channel's
    // address and port, all shown as they are.
    virtual void ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                                     int32_t port) {
        (void)hostName, (void)address, (void)port;
    }
    virtual void HideVoiceInvitation() {}
    // The squad list's voice columns changed.
    virtual void RefreshVoiceColumns() {}
};
