#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/session/SocialReceivers.h"
#include "knclient/squads/SquadHandlerHost.h"

class ClientSquadHandler;
class GameObject;
class KorvaneGame;

// The client squad handler as the game session's squad manager: made with
// the session's manager slot, run by its frame, reset when the world is
// left, and published as the session's squad host while it lives.  It
// answers the handler's needs from the running session (the world session,
// the player's avatar, the HUD, the game objects' observers), reading the
// hub on every call.
class SessionSquadHandler : public SessionManager, public GameSquadHost, public SquadHandlerHost {
public:
    SessionSquadHandler* AsSquadHandler() override { return this; }
    // The hub must outlive this manager.
    explicit SessionSquadHandler(KorvaneGame& game);
    ~SessionSquadHandler() override;

    ClientSquadHandler& GetHandler() const { return *mHandler; }

    // SessionManager
    [[nodiscard]] bool Start() override;
    void Update(float dt) override;
    void Reset() override;

    // GameSquadHost
    void RequestInvitation(uint32_t characterId) override;
    void CancelInvitation(uint32_t characterId) override;
    uint32_t GetPlayerCharacterId() override { return GetLocalCharacterId(); }
    bool RequestSetLazeWaypoint(int32_t zone, const Vector3d& position) override;
    size_t GetSquadWaypointsInZone(int32_t zone, std::vector<Vector3d>& points) override;
    uint32_t GetCurrentOrder() override;
    // The voice commands and the server's voice-host word reach the
    // handler's squad voice chat.
    void VoiceHost(int32_t port, int32_t codec) override;
    void VoiceRemoteHost(const std::string& machine, int32_t port, int32_t codec) override;
    void VoiceKillHost() override;
    void VoiceConnect() override;
    void VoiceConnectAgain() override;
    void VoiceAbortHost() override;
    void UpdateVoiceHost(const VoiceHostInfo& message) override;

    // SquadHandlerHost
    bool SendMessage(NetMessage& message) override;
    uint32_t GetLocalCharacterId() override;
    uint32_t GetLocalCommandRank() override;
    const GameProperties* GetGameProperties() override;
    void PrintLocalized(const std::string& key, const std::vector<std::string>& args) override;
    bool IsPendingDefinitionLeader(uint32_t characterId) override;
    void RaiseExperienceEvent(const std::string& name) override;
    void PostSquadMessage(SquadMessage& message) override;
    void ShowSquadPane(bool on) override;
    void RefreshSquadPane() override;
    void RefreshPlayerPane() override;
    void ClearSearchState() override;
    uint32_t GetGameMilliseconds() override;
    void SetUplinkTimer(int32_t timer, uint32_t milliseconds) override;
    void DisplayLocalized(const std::string& key, float seconds) override;
    std::string Localize(const std::string& key) override;
    bool FindBuilding(int32_t zone, uint32_t building, std::string& nameKey, std::string& zoneName,
                      float position[3]) override;
    void ShowVoiceInvitation(const std::u16string& hostName, const std::string& address,
                             int32_t port) override;
    void HideVoiceInvitation() override;
    void ShowSquadInvitation(const std::u16string& name, const std::u16string& role) override;
    void HideSquadInvitation() override;
    bool HasWaypointMarker(const char* name) override;
    void AddWaypointMarker(const char* name, const float position[3], uint32_t flags,
                           uint32_t colour) override;
    void RemoveWaypointMarker(const char* name) override;
    int32_t GetCurrentZone() override;
    bool GetLiveAvatarPosition(uint32_t characterId, float position[3]) override;
    void ShowPlatoonInvitation(const std::u16string& name) override;
    void HidePlatoonInvitation() override;
    // The order goes to the HUD's order window with the home base it sends
    // the player to: the squad's for a squad rematrix, the platoon's for a
    // platoon rematrix.
    void ShowSquadOrder(const std::u16string& commander, uint32_t code, uint32_t seconds,
                        bool echo) override;
    void CancelSquadOrder() override;
    void CloseMainTerminalViews() override;
    bool GetLocalAvatarPlace(float position[3], int32_t& empire) override;
    bool FindFacilitySite(int32_t zone, uint32_t building, const float point[3],
                          FacilitySite& site) override;
    void AnnounceLocalized(const std::string& key) override;
    void OpenSquadHomeBaseDialog(const std::string& zoneKey, const std::string& bindKey) override;
    void CloseSquadHomeBaseDialog() override;
    bool IsSquadHomeBaseDialogOpen() override;

private:
    KorvaneGame& mGame;
    std::unique_ptr<ClientSquadHandler> mHandler;
    // Reused by the per-frame avatar look-ups of followed waypoints.
    std::vector<GameObject*> mAvatarScratch;
};

// The world session's squad messages, handed to the handler installed in
// the session's squad slot at the time they come (none: dropped).
class SessionSquadMessages : public SquadHandlerInterface {
public:
    explicit SessionSquadMessages(KorvaneGame& game) : mGame(game) {}

    void HandleSquadMembershipResponse(const SquadMembershipResponse& message) override;
    void HandleSquadMemberEvent(const SquadMemberEvent& message) override;
    void HandlePlatoonEvent(const PlatoonEvent& message) override;
    void HandleSquadState(const SquadState& message) override;
    void HandleSquadBindInfo(const SquadBindInfoMessage& message) override;
    void HandleSquadWaypointEvent(const SquadWaypointEvent& message) override;
    void HandleSquadMainTerminalResponse(const SquadMainTerminalResponseMessage& message) override;
    void HandleSquadOrder(const SquadOrderMessage& message) override;
    void HandleSquadFacilityBindInfo(const SquadFacilityBindInfoMessage& message) override;

private:
    ClientSquadHandler* Handler() const;

    KorvaneGame& mGame;
};
