#include "ShellUIModule.h"

#include <csignal>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/KorvaneEngine.h"
#include "knclient/shell/KNShell.h"
#include "knclient/ui/KorvaneUI.h"

ShellUIModule::ShellUIModule(KorvaneUI& ui, std::unique_ptr<LoginRoad> road)
    : mUI(ui), mRoad(std::move(road)) {}

ShellUIModule::~ShellUIModule() {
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
    }
}
