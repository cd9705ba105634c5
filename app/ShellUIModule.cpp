/*
 * Runs the client's share of each shell frame: a turn of the login road, then the engine front,
 * the screenshot countdown and the game session. The constructor settles the mode once, since the
 * host and game are made only when no road is given. A failed start or turn sets the flag that
 * ends the road's turns and tells the destructor how to stop it.
 */
#include "ShellUIModule.h"

#include <csignal>

#include "ProgramGameHost.h"
#include "core/GameClock.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneEngine.h"
#include "knclient/game/KorvaneGame.h"
#include "knclient/shell/KNShell.h"
#include "knclient/ui/KorvaneUI.h"

ShellUIModule::ShellUIModule(KorvaneUI& ui, std::unique_ptr<LoginRoad> road)
    : mUI(ui), mRoad(std::move(road)) {
    if (mRoad == nullptr) {
        // Made before the application object's start-up runs the start
        // maps, which are the session's console command.
        mHost = std::make_unique<ProgramGameHost>();
        mGame = std::make_unique<KorvaneGame>();
        mGame->SetHost(mHost.get());
    }
}

ShellUIModule::~ShellUIModule() {
    // The game was handed a raw pointer to the host, so it goes while the host still lives.
    mGame.reset();
    if (mRoad != nullptr) {
        mRoad->Stop(!mFailed);
    }
}

bool ShellUIModule::Start() {
    if (mRoad == nullptr) {
        return true;
    }
    if (!mRoad->Start(ClientSettings::Instance(), mUI)) {
        mFailed = true;
        return false;
    }
    return true;
}

void ShellUIModule::Update() {
    if (mRoad != nullptr && !mFailed) {
        const LoginRoad::Turn turn = mRoad->Step();
        if (turn == LoginRoad::Turn::kFailed) {
            mFailed = true;
            // The shell's close road, as the window's close button takes it.
            std::raise(SIGTERM);
        }
    }
    if (KorvaneEngine* front = KorvaneEngine::Instance()) {
        front->Update();
        front->DrawWorld();
    }
    // From 3 the flag is raised on the third Update; at 0 the first test keeps the count from
    // going negative.
    if (mShotCountdown > 0 && --mShotCountdown == 0) {
        ClientSettings::Instance().stateFlags |= ClientSettings::kStateScreenshot;
    }
    if (mGame != nullptr) {
        GameClock& clock = *GameClock::Instance();
        clock.Update();
        const uint32_t now = clock.now;
        // The first frame has no earlier time and steps by 0; later, 1016 after 1000 gives 0.016
        // s.
        const float dt = mLastFrame == 0 ? 0.0f : static_cast<float>(now - mLastFrame) * 0.001f;
        mLastFrame = now;
        mGame->Update(dt);
    }
}
