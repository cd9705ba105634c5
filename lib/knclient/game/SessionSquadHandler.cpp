/*
 * Joins the squad logic in ClientSquadHandler to the game session in both directions. The session
 * drives the logic through start, frame update and reset, and the logic calls back here to send
 * messages, print chat, refresh panes and notify observers. Arriving squad messages take a
 * separate path: SessionSquadMessages looks up the installed manager for each one and passes it to
 * the same ClientSquadHandler. Game services are fetched at each call and may be null, in which
 * case the call does nothing or answers false or 0.
 */
#include "knclient/game/SessionSquadHandler.h"

#include "knclient/game/ClientObjectHost.h"
#include "knclient/game/GameHudHost.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/game/KorvaneGameHost.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"

SessionSquadHandler::SessionSquadHandler(KorvaneGame& game)
    : mGame(game), mHandler(std::make_unique<ClientSquadHandler>(*this)) {}

SessionSquadHandler::~SessionSquadHandler() {
    // A handler registered later in this one's place must keep its registration, so the pointer is
    // cleared only while it still names this object.
    if (mGame.GetSquadHandler() == this) {
        mGame.SetSquadHandler(nullptr);
    }
    // Destroyed here rather than with the members, so the logic goes while the object it calls
    // back into is still whole.
    mHandler.reset();
}

bool SessionSquadHandler::Start() {
    // Registered before the logic initialises, so code reached from Initialize already finds this
    // handler through the game.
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

bool SessionSquadHandler::SendMessage(NetMessage& message) {
    KorvaneGameHost* host = mGame.GetGameHost();
    // True means the message was handed to the host, not that it arrived; without a world
    // connection it is dropped, not queued.
    if (host == nullptr || !host->IsWorldConnected()) {
        return false;
    }
    host->SendUpstream(message);
    return true;
}

uint32_t SessionSquadHandler::GetLocalCharacterId() {
    const Avatar* avatar = mGame.PlayerAvatar();
    return avatar != nullptr ? avatar->GetDatabaseId() : 0;
}

void SessionSquadHandler::PrintLocalized(const std::string& key,
                                         const std::vector<std::string>& args) {
    if (GameHudHost* hud = mGame.GetHudHost()) {
        hud->PrintChatLocalized(key, args);
    }
}

bool SessionSquadHandler::IsPendingDefinitionLeader(uint32_t characterId) {
    const ClientSquadDefinitionManager* definitions = mGame.GetSquadDefinitions();
    return definitions != nullptr && definitions->IsPendingLeader(characterId);
}

void SessionSquadHandler::RaiseExperienceEvent(const std::string& name) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    ClientObjectHost* objects = mGame.GetClientObjects();
    if (avatar != nullptr && objects != nullptr) {
        objects->RaiseExperienceEvent(*avatar, name);
    }
}

void SessionSquadHandler::PostSquadMessage(SquadMessage& message) {
    if (GameObjectManager* objects = mGame.GetObjectManager()) {
        // Both groups get the same message object, object observers first, so a change made to it
        // by one would be seen by those after it.
        objects->NotifyObjectObservers(&message);
        objects->NotifyCodeObservers(&message);
    }
}

void SessionSquadHandler::ShowSquadPane(bool on) {
    if (GameHudHost* hud = mGame.GetHudHost()) {
        hud->ShowSquadList(on);
    }
}

void SessionSquadHandler::RefreshPlayerPane() {
    if (GameHudHost* hud = mGame.GetHudHost()) {
        hud->RefreshPlayerPanes();
    }
}

void SessionSquadHandler::ClearSearchState() {
    if (Avatar* avatar = mGame.PlayerAvatar()) {
        avatar->SetSearchState(0, false);
    }
}

// --- the session's messages --------------------------------------------------------------------

ClientSquadHandler* SessionSquadMessages::Handler() const {
    // The slot can hold the do-nothing SessionManager, so the cast is checked; that or an empty
    // slot gives null, and the squad message is dropped.
    auto* manager =
        dynamic_cast<SessionSquadHandler*>(mGame.GetManager(SessionManagerKind::kSquadHandler));
    return manager != nullptr ? &manager->GetHandler() : nullptr;
}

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
