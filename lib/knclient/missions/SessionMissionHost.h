#pragma once
#include "knclient/missions/MissionHost.h"
#include "knclient/missions/MissionMapWaypoints.h"

namespace engine3d {
class Engine3d;
}
class KorvaneGame;
class OverheadMapUI;
class WaypointRenderer;

// The missions' host in the running program: the current game session
// (KorvaneGame::GetCurrent) for the player, the zone, the chat, the world
// server and the object notices; the engine for the ground and the
// engine front's waypoint markers, and the HUD's overhead map for the
// waypoints' map marks.  Each part may be missing.
class SessionMissionHost : public MissionHost {
public:
    // Without a game the current session is asked each time.
    SessionMissionHost(engine3d::Engine3d* engine, WaypointRenderer* waypoints,
                       KorvaneGame* game = nullptr)
        : mEngine(engine), mWaypoints(waypoints), mGame(game) {}

    Avatar* GetPlayerAvatar() override;
    GameObject* GetPlayerObject() override;
    int32_t GetZone() override;
    GameObjectManager* GetObjectManager() override;
    ClientGameObjectManager* GetClientObjectManager() override;
    void PrintChatLine(const std::string& text) override;
    void ShowHUDMessage(const std::string& key) override;
    void SendToWorld(NetMessage& message) override;
    void ReportCompletion(const std::string& name) override;
    void PlaySound(const std::string& name) override;
    void PlayHelp(StringRef name, bool flag) override;
    MissionStatusDisplay* GetStatusDisplay() override { return mStatus; }
    bool GetGroundZ(float x, float y, float& z) override;
    bool HasMarker(StringRef key) override;
    bool AddMarker(StringRef key, const Vector3d& position, uint32_t flags,
                   uint32_t colour) override;
    void RemoveMarker(StringRef key) override;
    // On the HUD's overhead map window.
    void AddMapWaypoint(StringRef key, const Vector3d& position, uint32_t colour) override;
    void RemoveMapWaypoint(StringRef key) override;
    const MissionMapWaypoints& GetMapWaypoints() const { return mMapWaypoints; }
    // The HUD's overhead map window; null without one.
    static OverheadMapUI* OverheadMap();
    TimedEventManager* GetTimedEvents() override;
    bool GetPersonalWaypoint(Vector3d& position, int32_t& zone) override;
    bool GetPlayerOutside(bool& outside) override;
    bool IsThirdPersonCamera() override;
    bool GetHelpWindowVisible(bool& visible) override;

    void SetStatusDisplay(MissionStatusDisplay* status) { mStatus = status; }

private:
    KorvaneGame* Game() const;

    engine3d::Engine3d* mEngine;
    WaypointRenderer* mWaypoints;
    KorvaneGame* mGame;
    MissionStatusDisplay* mStatus = nullptr;
    MissionMapWaypoints mMapWaypoints;
};
