#include "knclient/game/ClientSessions.h"

#include "knclient/game/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/ServerConnection.h"
#include "udp/UdpManager.h"

namespace {

// What the game sends to the world server in one frame step leaves together
// at the step's end, in one system call, instead of one call per message;
// nothing waits past the step.  The manager is held by reference, so a
// connection replaced inside the step still ends its hold.
class StepSends {
public:
    explicit StepSends(KorvaneComm& world) {
        if (ServerConnection* connection = world.GetConnection()) {
            mManager = RefPtr<UdpManager>(connection->GetManager());
        }
        if (mManager) {
            mManager->HoldSends();
        }
    }
    ~StepSends() {
        if (mManager) {
            mManager->ReleaseSends();
        }
    }
    StepSends(const StepSends&) = delete;
    StepSends& operator=(const StepSends&) = delete;

private:
    RefPtr<UdpManager> mManager;
};

}  // namespace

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
    const StepSends sends(*mWorld);
    if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
        game->ProcessKeyMap(keys);
    }
}

void ClientSessions::UpdateGame(float dt) {
    const StepSends sends(*mWorld);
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
