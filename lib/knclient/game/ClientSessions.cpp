/*
 * Drives the world session, the login session, the game and its view on behalf of the UI. The
 * sessions and the view are owned here, while the game is looked up through
 * KorvaneGame::GetCurrent on each call, so game operations do nothing while none exists.
 */
#include "knclient/game/ClientSessions.h"

#include "knclient/game/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/options/Settings.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"

// The login session keeps working against the world session, so mWorld must be built first.
// Members initialize in declaration order, so mWorld has to stay declared above mLogin.
ClientSessions::ClientSessions()
    : mWorld(std::make_unique<KorvaneComm>()), mLogin(std::make_unique<LoginComm>(mWorld.get())) {}

ClientSessions::~ClientSessions() {
    // The camera watches the game's objects: it lets go first.
    mView.Release();
    KorvaneGame::DestroyInstance();
    // The login session was given a raw pointer to the world session, so it ends before it.
    mLogin.reset();
    mWorld.reset();
}

void ClientSessions::Pump(uint32_t milliseconds) {
    mLogin->Update();
    mWorld->Update(milliseconds);
}

void ClientSessions::ProcessKeyMap(KeyMapManager& keys) {
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->ProcessKeyMap(keys);
    }
}

void ClientSessions::UpdateGame(float dt) {
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        front->Update();
    }
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->Update(dt);
    }
}

void ClientSessions::DrawWorld(float dt) {
    mView.Draw(dt);
}

void ClientSessions::RaiseAction(int32_t action) {
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        (void)game->DoAction(action);
    }
}

bool ClientSessions::IsWorldConnected() const {
    return mWorld->IsConnected();
}

bool ClientSessions::IsLinkDead() const {
    return mWorld->IsLinkStalled();
}

void ClientSessions::SendGenericAction29() {
    mWorld->SendGenericAction29();
}

void ClientSessions::SendGenericAction30() {
    mWorld->SendGenericAction30();
}

void ClientSessions::ReceiveReplayedPacket(const uint8_t* data, size_t length) {
    // The length is narrowed to 32 bits below. Without this bound 4294967296 would turn into 0, so
    // longer data is dropped whole.
    if (data != nullptr && length <= UINT32_MAX) {
        mWorld->OnReceive(data, static_cast<uint32_t>(length));
    }
}

bool ClientSessions::HasPlayer() const {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr && game->GetPlayerObject() != nullptr;
}

KorvaneUISessions::ControlState ClientSessions::GetControlState() const {
    ControlState state;
    state.hasPlayer = HasPlayer();
    return state;
}

void ClientSessions::ApplyJoystickMode(int32_t mode) {
    (void)mode;
    // The mode is not passed on; existing settings apply their own, and without a settings
    // instance nothing happens.
    if (Settings* settings = Settings::PeekInstance()) {
        settings->ApplyJoystickMode();
    }
}
