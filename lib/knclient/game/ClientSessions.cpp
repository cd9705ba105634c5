#include "knclient/game/ClientSessions.h"

#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knobjects/shared/registry/GameObject.h"

ClientSessions::ClientSessions()
    : mWorld(std::make_unique<KorvaneComm>()), mLogin(std::make_unique<LoginComm>(mWorld.get())) {}

ClientSessions::~ClientSessions() {
    // The camera watches the game's objects: it lets go first.
    mView.Release();
    KorvaneGame::DestroyInstance();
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

bool ClientSessions::GetPlayerPosition(float position[3]) const {
    const KorvaneGame* game = KorvaneGame::GetCurrent();
    const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
    if (player == nullptr) {
        return false;
    }
    const Vector3d at = player->GetPosition();
    position[0] = at.x;
    position[1] = at.y;
    position[2] = at.z;
    return true;
}

void ClientSessions::UpdateGame(float dt) {
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        front->Update();
    }
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->Update(dt);
    }
}

bool ClientSessions::DrawWorld(float dt) {
    return mView.Draw(dt);
}

void ClientSessions::RaiseAction(int32_t action) {
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        (void)game->DoAction(action);
    }
}

bool ClientSessions::IsWorldConnected() const {
    return mWorld->IsConnected();
}
