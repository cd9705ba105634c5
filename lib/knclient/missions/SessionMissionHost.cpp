/*
 * Answers the missions' questions and carries out their requests by passing them to the current
 * game session, the engine, the waypoint renderer or the HUD. Nearly every call first finds its
 * target afresh, through Game() or the UI instance, and falls back to null, zero, false or doing
 * nothing when a link in that chain is missing. Callers thus need no check of their own before a
 * call, but have to treat such a result as a possible absence. The state kept here is the pointers
 * handed in and the record of map waypoints.
 */
#include "knclient/missions/SessionMissionHost.h"

#include "game_engine/Engine3d.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/game/links/ClientSessions.h"
#include "knclient/game/links/GameSquadHost.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDWindowTable.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/ui/KorvaneUI.h"

// A game given at construction takes precedence over the current session. Without one, the session
// is asked for on each call, so callers in this class keep the result in a local and never store
// it.
KorvaneGame* SessionMissionHost::Game() const {
    return mGame != nullptr ? mGame : KorvaneGame::GetCurrent();
}

Avatar* SessionMissionHost::GetPlayerAvatar() {
    KorvaneGame* game = Game();
    return game != nullptr ? game->PlayerAvatar() : nullptr;
}

GameObject* SessionMissionHost::GetPlayerObject() {
    KorvaneGame* game = Game();
    return game != nullptr ? game->GetPlayerObject() : nullptr;
}

// Returns 0 when there is no session, so that value alone does not prove a zone was entered.
int32_t SessionMissionHost::GetZone() {
    KorvaneGame* game = Game();
    return game != nullptr ? game->GetZone() : 0;
}

GameObjectManager* SessionMissionHost::GetObjectManager() {
    KorvaneGame* game = Game();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

ClientGameObjectManager* SessionMissionHost::GetClientObjectManager() {
    return ClientManagerOf(GetObjectManager());
}

void SessionMissionHost::PrintChatLine(const std::string& text) {
    if (KorvaneGame* game = Game()) {
        game->PrintChatLine(text);
    }
}

void SessionMissionHost::ShowHUDMessage(const std::string& key) {
    if (KorvaneGame* game = Game()) {
        game->ShowHUDMessage(key);
    }
}

// The message is dropped without any sign to the caller when the session or its host is missing.
void SessionMissionHost::SendToWorld(NetMessage& message) {
    KorvaneGame* game = Game();
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        host->SendUpstream(message);
    }
}

void SessionMissionHost::ReportCompletion(const std::string& name) {
    if (KorvaneGame* game = Game()) {
        game->SendMissionAction(name);
    }
}

void SessionMissionHost::PlaySound(const std::string& name) {
    KorvaneGame* game = Game();
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        host->PlaySound(name);
    }
}

void SessionMissionHost::PlayHelp(StringRef name, bool flag) {
    (void)TimedHelpManager::Instance().PlayHelp(name, flag);
}

// The height handed in is 0, as only x and y matter to the caller, and the surface normal is
// discarded. Without an engine the result is false and z keeps its old value.
bool SessionMissionHost::GetGroundZ(float x, float y, float& z) {
    if (mEngine == nullptr) {
        return false;
    }
    Vector3d normal;
    return mEngine->GetWorldGroundZ(Vector3d(x, y, 0.0f), z, normal);
}

bool SessionMissionHost::HasMarker(StringRef key) {
    return mWaypoints != nullptr && mWaypoints->HasMarker(key);
}

// False also covers the case of no renderer, in which nothing was added.
bool SessionMissionHost::AddMarker(StringRef key, const Vector3d& position, uint32_t flags,
                                   uint32_t colour) {
    return mWaypoints != nullptr && mWaypoints->AddMarker(key, position, flags, colour);
}

void SessionMissionHost::RemoveMarker(StringRef key) {
    if (mWaypoints != nullptr) {
        mWaypoints->RemoveMarker(key);
    }
}

// Each stage may be null: no UI yet, no game HUD in it, or no map window in the HUD. The window is
// looked up per call and not kept, so a rebuilt HUD is found again.
OverheadMapUI* SessionMissionHost::OverheadMap() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* hud = ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
    return hud != nullptr ? hud->GetWindowAs<OverheadMapUI>(HUDRole::kOverheadMap) : nullptr;
}

// The map window may be null here and is passed on as it is. The mark is entered with the zone the
// player is in at the time of the call, and the outcome of Add is not reported.
void SessionMissionHost::AddMapWaypoint(StringRef key, const Vector3d& position, uint32_t colour) {
    (void)mMapWaypoints.Add(OverheadMap(), GetZone(), key, position, colour);
}

void SessionMissionHost::RemoveMapWaypoint(StringRef key) {
    mMapWaypoints.Remove(OverheadMap(), key);
}

TimedEventManager* SessionMissionHost::GetTimedEvents() {
    KorvaneGame* game = Game();
    return game != nullptr ? game->GetTimedEvents() : nullptr;
}

// When the session or its squad handler is missing, both outputs stay untouched, so they may be
// read only after true.
bool SessionMissionHost::GetPersonalWaypoint(Vector3d& position, int32_t& zone) {
    KorvaneGame* game = Game();
    GameSquadHost* squads = game != nullptr ? game->GetSquadHandler() : nullptr;
    return squads != nullptr && squads->GetPersonalWaypoint(position, zone);
}

// The return value tells whether the answer is known, and outside holds the answer. False means no
// player object or no client objects, not that the player is indoors.
bool SessionMissionHost::GetPlayerOutside(bool& outside) {
    KorvaneGame* game = Game();
    GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr;
    if (player == nullptr || clients == nullptr) {
        return false;
    }
    outside = clients->ObjectOf(*player).IsOutside();
    return true;
}

// False stands both for another camera mode and for having no session view to ask.
bool SessionMissionHost::IsThirdPersonCamera() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    auto* sessions = ui != nullptr ? ClientSessionsOf(ui->GetSessions()) : nullptr;
    return sessions != nullptr && sessions->GetView().GetCamera().IsThirdPerson();
}

// As with GetPlayerOutside, the result says whether there is a help page at all; visible is set
// only when it is true.
bool SessionMissionHost::GetHelpWindowVisible(bool& visible) {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    KorvaneUIWindow* help = ui != nullptr ? ui->GetHelpPage() : nullptr;
    if (help == nullptr) {
        return false;
    }
    visible = help->IsVisible();
    return true;
}
