/*
 * Stands between one ClientSquadHandler and the game: the session drives the handler through
 * Start, Update, Reset and the request methods, and the handler reaches the HUD, network, avatar,
 * zone data and waypoint markers through the host methods. Start registers this object with the
 * game as its squad handler, and the destructor withdraws it. Game parts are fetched on each call,
 * so one that is missing makes the call do nothing or give an empty answer. Server messages enter
 * through SessionSquadMessages, which finds the handler in the session's squad slot for each
 * message.
 */
#include "knclient/game/links/SessionSquadHandler.h"
#include "knclient/game/objects/SoldierKitPort.h"

#include "core/GameClock.h"
#include "core/text/TextConversion.h"

#include "knclient/engine/KorvaneEngine.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadPlatoon.h"
#include "knshare/zones/Waypoint.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"

// The handler receives this object as its host while it is still being built; the real set-up
// waits for Start.
SessionSquadHandler::SessionSquadHandler(KorvaneGame& game)
    : mGame(game), mHandler(std::make_unique<ClientSquadHandler>(*this)) {}

// Withdraws from the game first, so nothing can reach a half-destroyed handler through it. The
// check leaves another squad handler in place if one has been registered since.
SessionSquadHandler::~SessionSquadHandler() {
    if (mGame.GetSquadHandler() == this) {
        mGame.SetSquadHandler(nullptr);
    }
    // Destroyed here and not with the members, so that the handler goes while the rest of this
    // object still exists to serve as its host.
    mHandler.reset();
}

// Registers before Initialize, so code that runs during the set-up already finds this object as
// the game's squad handler.
bool SessionSquadHandler::Start() {
    mGame.SetSquadHandler(this);
    mHandler->Initialize();
    return true;
}

void SessionSquadHandler::Update(float dt) {
    mHandler->Update(dt);
}

void SessionSquadHandler::Reset() {
    mHandler->Reset(true);
}

void SessionSquadHandler::RequestInvitation(uint32_t characterId) {
    mHandler->RequestInvitation(characterId);
}

void SessionSquadHandler::CancelInvitation(uint32_t characterId) {
    mHandler->CancelInvitation(characterId);
}

bool SessionSquadHandler::RequestSetLazeWaypoint(int32_t zone, const Vector3d& position) {
    const float spot[3] = {position.x, position.y, position.z};
    return mHandler->RequestSetLazeWaypoint(zone, spot);
}

// Replaces the contents of points with plain copies of the positions and returns their number. The
// Waypoint pointers are used only within this call, so the caller need not care how long the
// waypoints live. The handler's own return value is ignored; the count comes from the list it
// filled.
size_t SessionSquadHandler::GetSquadWaypointsInZone(int32_t zone, std::vector<Vector3d>& points) {
    points.clear();
    std::vector<Waypoint*> waypoints;
    (void)mHandler->GetSquadWaypointsInZone(zone, waypoints);
    for (const Waypoint* waypoint : waypoints) {
        const float* at = waypoint->GetPosition();
        points.emplace_back(at[0], at[1], at[2]);
    }
    return points.size();
}

uint32_t SessionSquadHandler::GetCurrentOrder() {
    return mHandler->GetCurrentOrder();
}

void SessionSquadHandler::VoiceHost(int32_t port, int32_t codec) {
    mHandler->StartVoiceHost(port, codec);
}

void SessionSquadHandler::VoiceRemoteHost(const std::string& machine, int32_t port, int32_t codec) {
    mHandler->RequestRemoteVoiceHost(machine, port, codec);
}

void SessionSquadHandler::VoiceKillHost() {
    mHandler->KillVoiceHost();
}

void SessionSquadHandler::VoiceConnect() {
    mHandler->ConnectVoice();
}

void SessionSquadHandler::VoiceConnectAgain() {
    mHandler->ConnectVoiceAgain();
}

void SessionSquadHandler::VoiceAbortHost() {
    mHandler->AbortVoiceHost();
}

void SessionSquadHandler::UpdateVoiceHost(const VoiceHostInfo& message) {
    mHandler->HandleVoiceHostInfo(message);
}

// False when there is no host or the world is not connected; the message is then dropped, not
// queued. True says only that the host took it.
bool SessionSquadHandler::SendMessage(NetMessage& message) {
    KorvaneGameHost* host = mGame.GetGameHost();
    if (host == nullptr || !host->IsWorldConnected()) {
        return false;
    }
    host->SendUpstream(message);
    return true;
}

// 0 stands for no avatar, which is why GetLiveAvatarPosition refuses that id.
uint32_t SessionSquadHandler::GetLocalCharacterId() {
    const Avatar* avatar = mGame.PlayerAvatar();
    return avatar != nullptr ? avatar->GetDatabaseId() : 0;
}

// Without an avatar the rank reads as 0, the same as an avatar whose rank is 0.
uint32_t SessionSquadHandler::GetLocalCommandRank() {
    const Avatar* avatar = mGame.PlayerAvatar();
    return avatar != nullptr ? avatar->GetCommandRank() : 0;
}

const GameProperties* SessionSquadHandler::GetGameProperties() {
    return mGame.GetGameProperties();
}

void SessionSquadHandler::PrintLocalized(const std::string& key,
                                         const std::vector<std::string>& args) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->chat->PrintChatLocalized(key, args);
    }
}

// Without a definition manager nobody can be pending, so the answer is false.
bool SessionSquadHandler::IsPendingDefinitionLeader(uint32_t characterId) {
    const ClientSquadDefinitionManager* definitions = mGame.Managers().GetSquadDefinitions();
    return definitions != nullptr && definitions->IsPendingLeader(characterId);
}

void SessionSquadHandler::RaiseExperienceEvent(const std::string& name) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    ClientObjectHost* objects = mGame.GetClientObjects();
    if (avatar != nullptr && objects != nullptr) {
        objects->SoldierKitOf(*avatar).RaiseExperienceEvent(name);
    }
}

// Both groups of observers get the same message object by pointer, the object observers first, so
// a change made by one is seen by those after it.
void SessionSquadHandler::PostSquadMessage(SquadMessage& message) {
    if (GameObjectManager* objects = mGame.GetObjectManager()) {
        objects->NotifyObjectObservers(&message);
        objects->NotifyCodeObservers(&message);
    }
}

void SessionSquadHandler::ShowSquadPane(bool on) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->SetSquadListVisible(on);
    }
}

void SessionSquadHandler::RefreshSquadPane() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->LayOutSquadList();
    }
}

void SessionSquadHandler::RefreshPlayerPane() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->player->RefreshPlayerPanes();
    }
}

// Touches only the local avatar's search state; with no avatar there is nothing to clear.
void SessionSquadHandler::ClearSearchState() {
    if (Avatar* avatar = mGame.PlayerAvatar()) {
        avatar->SetSearchState(0, false);
    }
}

// The game clock's current value, not the time of day; compare it only with other readings of that
// clock.
uint32_t SessionSquadHandler::GetGameMilliseconds() {
    return GameClock::Get()->now;
}

// The timer is kept on the avatar, so a call made while there is none is lost and has to be
// repeated once the avatar exists.
void SessionSquadHandler::SetUplinkTimer(int32_t timer, uint32_t milliseconds) {
    if (Avatar* avatar = mGame.PlayerAvatar()) {
        avatar->SetUplinkTimer(timer, milliseconds);
    }
}

// Shares its HUD call with AnnounceLocalized. This one passes false and the caller's duration, the
// other passes true and 0 seconds.
void SessionSquadHandler::DisplayLocalized(const std::string& key, float seconds) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->notices->ShowLocalizedMessage(key, false, seconds);
    }
}

// The table's wide text is narrowed for callers that work with std::string. The conversion's
// result is ignored, so what it wrote to text is returned as it stands.
std::string SessionSquadHandler::Localize(const std::string& key) {
    std::string text;
    (void)ToNarrowString(std::u16string(StringTable::GetInstance().Lookup(key)), text);
    return text;
}

// Fills the three outputs only when the building is found; on false they keep the values the
// caller put there. The name comes back as a key, the zone name as display text, or empty if the
// zone has none.
bool SessionSquadHandler::FindBuilding(int32_t zone, uint32_t building, std::string& nameKey,
                                       std::string& zoneName, float position[3]) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    const ZoneBuildingInfo* info =
        zones != nullptr ? zones->FindBuildingInfo(static_cast<uint32_t>(zone), building) : nullptr;
    if (info == nullptr) {
        return false;
    }
    nameKey = info->GetObjectName().c_str();
    const char* display = GetZoneDisplayName(zone);
    zoneName = display != nullptr ? display : "";
    for (int i = 0; i < 3; ++i) {
        position[i] = info->GetPosition()[i];
    }
    return true;
}

void SessionSquadHandler::ShowVoiceInvitation(const std::u16string& hostName,
                                              const std::string& address, int32_t port) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->ShowVoiceInvitation(hostName, address, port);
    }
}

void SessionSquadHandler::HideVoiceInvitation() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->HideVoiceInvitation();
    }
}

void SessionSquadHandler::ShowSquadInvitation(const std::u16string& name,
                                              const std::u16string& role) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->ShowSquadInvitation(name, role);
    }
}

void SessionSquadHandler::HideSquadInvitation() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->HideSquadInvitation();
    }
}

void SessionSquadHandler::ShowPlatoonInvitation(const std::u16string& name) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->ShowPlatoonInvitation(name);
    }
}

void SessionSquadHandler::HidePlatoonInvitation() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->HidePlatoonInvitation();
    }
}

// Passes an order to the HUD, adding the name key of a home base where the code calls for one. For
// example, code 2 with a squad home base at zone 4, building 17 looks up that building and hands
// over its key; code 3 looks up nothing and hands over an empty key.
void SessionSquadHandler::ShowSquadOrder(const std::u16string& commander, uint32_t code,
                                         uint32_t seconds, bool echo) {
    const GameHud* hud = mGame.GetHud();
    if (hud == nullptr) {
        return;
    }
    // A rematrix order names the home base it sends the player to.
    int32_t zone = 0;
    // Stays 0 when the code names no base, when there is no squad or platoon, or when none of them
    // has a base set.
    uint32_t building = 0;
    // Code 2 takes the home base from the player's own squad, code 6 from the platoon. The two are
    // separate settings, so swapping them would name the wrong place.
    if (code == 2) {
        if (const Squad* squad = mHandler->GetOwnSquad()) {
            zone = squad->GetHomeBaseZone();
            building = squad->GetHomeBaseBuilding();
        }
    } else if (code == 6) {
        if (const SquadPlatoon* platoon = mHandler->GetOwnPlatoon()) {
            zone = platoon->GetHomeBaseZone();
            building = platoon->GetHomeBaseBuilding();
        }
    }
    std::string nameKey;
    // Building 0 means no home base, so the lookup is skipped and the key stays empty.
    if (building != 0) {
        // FindBuilding needs somewhere to write these two, but only the name key is used here.
        std::string zoneName;
        float position[3] = {0.0f, 0.0f, 0.0f};
        // An unknown building does not hold back the order; it is shown without a base name.
        if (!FindBuilding(zone, building, nameKey, zoneName, position)) {
            nameKey.clear();
        }
    }
    hud->squads->ShowSquadOrder(commander, code, seconds, echo, nameKey);
}

void SessionSquadHandler::CancelSquadOrder() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->CancelSquadOrder();
    }
}

void SessionSquadHandler::CloseMainTerminalViews() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->CloseMainTerminalViews();
    }
}

// --- the home base's sphere and its bind dialog ---

bool SessionSquadHandler::GetLocalAvatarPlace(float position[3], int32_t& empire) {
    const Avatar* avatar = mGame.PlayerAvatar();
    // Written as a negated comparison so that a NaN health is refused too. The limit is slightly
    // above zero: a health of 0.0005 counts as dead here, though GetLiveAvatarPosition, which
    // tests against 0, would still accept it.
    if (avatar == nullptr || !(avatar->GetHealth() > 0.001f)) {
        return false;
    }
    const Vector3d& at = avatar->GetPosition();
    // The handler works with plain floats, so the avatar's position is copied out component by
    // component.
    position[0] = static_cast<float>(at.x);
    position[1] = static_cast<float>(at.y);
    position[2] = static_cast<float>(at.z);
    empire = avatar->GetEmpire();
    return true;
}

// Like FindBuilding, but for the home base's sphere: it returns the zone's label key instead of
// its display name, adds the state and the empire, and tells whether the point lies inside the
// building's sphere of influence. On false the site is left untouched.
bool SessionSquadHandler::FindFacilitySite(int32_t zone, uint32_t building, const float point[3],
                                           FacilitySite& site) {
    const ZoneDataManager* zones = ZoneDataManager::Instance();
    const ZoneBuildingInfo* info =
        zones != nullptr ? zones->FindBuildingInfo(static_cast<uint32_t>(zone), building) : nullptr;
    if (info == nullptr) {
        return false;
    }
    site.nameKey = info->GetObjectName().c_str();
    const char* label = GetZoneLabelKey(zone);
    // A zone without a label gives an empty key, since a std::string must not be built from a null
    // pointer.
    site.zoneKey = label != nullptr ? label : "";
    site.state = info->GetStateCode();
    site.empire = info->GetEmpire();
    site.contains = info->IsInsideSOI(point);
    return true;
}

void SessionSquadHandler::AnnounceLocalized(const std::string& key) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->notices->ShowLocalizedMessage(key, true, 0.0f);
    }
}

void SessionSquadHandler::OpenSquadHomeBaseDialog(const std::string& zoneKey,
                                                  const std::string& bindKey) {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->ShowSquadHomeBaseDialog(zoneKey, bindKey);
    }
}

void SessionSquadHandler::CloseSquadHomeBaseDialog() {
    if (const GameHud* hud = mGame.GetHud()) {
        hud->squads->CloseSquadHomeBaseDialog();
    }
}

// Without a HUD the dialog counts as closed.
bool SessionSquadHandler::IsSquadHomeBaseDialogOpen() {
    const GameHud* hud = mGame.GetHud();
    return hud != nullptr && hud->squads->IsSquadHomeBaseDialogOpen();
}

// --- the session's messages --------------------------------------------------------------------

ClientSquadHandler* SessionSquadMessages::Handler() const {
    // SquadHandlerOf gives null for an empty slot and for a manager of another class, so the
    // receivers below need only one check. Nothing is cached, so replacing the slot's manager
    // leaves no stale pointer here.
    auto* manager = SquadHandlerOf(mGame.Managers().GetManager(SessionManagerKind::kSquadHandler));
    return manager != nullptr ? &manager->GetHandler() : nullptr;
}

// As with the receivers that follow, a message that comes while no handler is installed is
// dropped; it is not kept for a handler installed later.
void SessionSquadMessages::HandleSquadMembershipResponse(const SquadMembershipResponse& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadMembershipResponse(message);
    }
}

void SessionSquadMessages::HandleSquadMemberEvent(const SquadMemberEvent& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadMemberEvent(message);
    }
}

void SessionSquadMessages::HandlePlatoonEvent(const PlatoonEvent& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandlePlatoonEvent(message);
    }
}

void SessionSquadMessages::HandleSquadState(const SquadState& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadState(message);
    }
}

void SessionSquadMessages::HandleSquadBindInfo(const SquadBindInfoMessage& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadBindInfo(message);
    }
}

void SessionSquadMessages::HandleSquadWaypointEvent(const SquadWaypointEvent& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadWaypointEvent(message);
    }
}

void SessionSquadMessages::HandleSquadMainTerminalResponse(
    const SquadMainTerminalResponseMessage& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadMainTerminalResponse(message);
    }
}

void SessionSquadMessages::HandleSquadOrder(const SquadOrderMessage& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadOrder(message);
    }
}

void SessionSquadMessages::HandleSquadFacilityBindInfo(
    const SquadFacilityBindInfoMessage& message) {
    if (ClientSquadHandler* handler = Handler()) {
        handler->HandleSquadFacilityBindInfo(message);
    }
}

// --- the squad waypoints' markers in the world ---

namespace {
namespace FILE_LOCAL {

// The markers belong to the engine, not to the session. Null while there is no engine or it has no
// waypoint renderer, and the marker methods then do nothing.
WaypointRenderer* SquadWaypointMarkers() {
    KorvaneEngine* engine = KorvaneEngine::Instance();
    return engine != nullptr ? engine->GetWaypoints() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// Markers are keyed by interned name, so adding, testing and removing must use the same text. The
// null test stands before InternName so that a null name is not passed to it.
bool SessionSquadHandler::HasWaypointMarker(const char* name) {
    WaypointRenderer* markers = FILE_LOCAL::SquadWaypointMarkers();
    return markers != nullptr && name != nullptr && markers->HasMarker(InternName(name));
}

// A null name or a missing renderer skips the call, and AddMarker's result is ignored, so the
// caller is not told whether a marker appeared. HasWaypointMarker answers that.
void SessionSquadHandler::AddWaypointMarker(const char* name, const float position[3],
                                            uint32_t flags, uint32_t colour) {
    if (WaypointRenderer* markers = FILE_LOCAL::SquadWaypointMarkers();
        markers != nullptr && name != nullptr) {
        (void)markers->AddMarker(InternName(name), Vector3d(position[0], position[1], position[2]),
                                 flags, colour);
    }
}

void SessionSquadHandler::RemoveWaypointMarker(const char* name) {
    if (WaypointRenderer* markers = FILE_LOCAL::SquadWaypointMarkers();
        markers != nullptr && name != nullptr) {
        (void)markers->RemoveMarker(InternName(name));
    }
}

// Searches the avatars the object manager holds now, so a squad member the client has no object
// for gives false, and the caller needs another source for the position. The output is written
// only on true.
bool SessionSquadHandler::GetLiveAvatarPosition(uint32_t characterId, float position[3]) {
    GameObjectManager* objects = mGame.GetObjectManager();
    // Id 0 is refused because it stands for no character; otherwise an avatar whose database id is
    // 0 would match.
    if (objects == nullptr || characterId == 0) {
        return false;
    }
    // The list is a member so that its memory is reused between calls. It is emptied first,
    // because pointers left from an earlier call may refer to objects that are gone.
    mAvatarScratch.clear();
    objects->GetObjectsOfType(static_cast<uint32_t>(ObjectClassId::Avatar), mAvatarScratch);
    for (GameObject* object : mAvatarScratch) {
        const auto* avatar = As<const Avatar>(object);
        // A dead avatar with the right id does not end the search; the loop goes on in case a
        // living one with the same id follows.
        if (avatar != nullptr && avatar->GetDatabaseId() == characterId &&
            avatar->GetHealth() > 0.0f) {
            const Vector3d& at = avatar->GetPosition();
            position[0] = static_cast<float>(at.x);
            position[1] = static_cast<float>(at.y);
            position[2] = static_cast<float>(at.z);
            return true;
        }
    }
    return false;
}

int32_t SessionSquadHandler::GetCurrentZone() {
    return mGame.GetZone();
}
