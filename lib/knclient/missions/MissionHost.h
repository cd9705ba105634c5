#pragma once
#include <cstdint>
#include <string>

#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"

class Avatar;
class ClientGameObjectManager;
class GameObject;
class GameObjectManager;
class MissionStatusDisplay;
class NetMessage;
class TimedEventManager;

// What a running mission asks of the game around it: the player, the zone,
// the chat and centre messages, the world server, the object notices, the
// status window and the world's markers.  The program's form is over the
// game session (SessionMissionHost); without a session every answer is
// "none" and every request goes nowhere.
class MissionHost {
public:
    virtual ~MissionHost() = default;

    // The player's avatar (null before the player spawns) and the object
    // the player's watchers follow.
    virtual Avatar* GetPlayerAvatar() = 0;
    virtual GameObject* GetPlayerObject() = 0;
    virtual int32_t GetZone() = 0;
    // The object notices (codes 12 to 14, watchers) and the frame clock's
    // observers; null without an object manager.
    virtual GameObjectManager* GetObjectManager() = 0;
    virtual ClientGameObjectManager* GetClientObjectManager() = 0;

    virtual void PrintChatLine(const std::string& text) = 0;
    // A string-table key shown in the centre of the screen for 2 s.
    virtual void ShowHUDMessage(const std::string& key) = 0;
    // A request to the world server; the server decides what it grants.
    virtual void SendToWorld(NetMessage& message) = 0;
    // The completed mission reported to the world server (type 1).
    virtual void ReportCompletion(const std::string& name) = 0;
    virtual void PlaySound(const std::string& name) = 0;
    virtual void PlayHelp(StringRef name, bool flag) = 0;

    // The status window; null when the HUD has none.
    virtual MissionStatusDisplay* GetStatusDisplay() = 0;
    // The ground below (x, y); false where there is none.
    virtual bool GetGroundZ(float x, float y, float& z) = 0;
    // The world's waypoint markers (false: the renderer refused or has none).
    virtual bool HasMarker(StringRef key) = 0;
    virtual bool AddMarker(StringRef key, const Vector3d& position, uint32_t flags,
                           uint32_t colour) = 0;
    virtual void RemoveMarker(StringRef key) = 0;
    // The waypoint's flashing icon on the overhead map of the current zone;
    // nothing where there is no map window.
    virtual void AddMapWaypoint(StringRef key, const Vector3d& position, uint32_t colour) {
        (void)key, (void)position, (void)colour;
    }
    virtual void RemoveMapWaypoint(StringRef key) { (void)key; }

    // What the place, time and interface triggers ask; each answers "none"
    // unless the host knows better.
    // The game session's delayed calls; null without a session.
    virtual TimedEventManager* GetTimedEvents() { return nullptr; }
    // The player's own map waypoint and the zone it was placed in.
    virtual bool GetPersonalWaypoint(Vector3d& position, int32_t& zone) {
        (void)position, (void)zone;
        return false;
    }
    // False without the player's client object; else `outside` tells
    // whether it stands outdoors.
    virtual bool GetPlayerOutside(bool& outside) {
        (void)outside;
        return false;
    }
    virtual bool IsThirdPersonCamera() { return false; }
    // False when the UI has no help window; else `visible` tells whether it
    // is shown.
    virtual bool GetHelpWindowVisible(bool& visible) {
        (void)visible;
        return false;
    }
};

// The mission status window as the runner drives it.
class MissionStatusDisplay {
public:
    virtual ~MissionStatusDisplay() = default;
    virtual void SetMission(StringRef name) = 0;
    virtual void ShowStatusMessage(StringRef key) = 0;
    virtual void SetSkipButtons(bool forward, bool back) = 0;
    virtual void MissionEnded() = 0;
    virtual void AddObjective(StringRef name, StringRef text) = 0;
    virtual void RemoveObjective(StringRef name) = 0;
    virtual void CompleteObjective(StringRef name) = 0;
    virtual void SelectObjective(StringRef name) = 0;
    virtual void ClearObjectives() = 0;
};
