#include "ClientStartupHooks.h"

#include <memory>

#include "LoginRoad.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/ClientSessions.h"
#include "knclient/shell/LoginToken.h"
#include "knclient/shell/Startup.h"
#include "knclient/ui/KorvaneUI.h"
#include "platform/input/SdlClipboard.h"
#include "platform/input/SdlIme.h"
#include "ui/UIClipboard.h"
#include "ui/UIInputMethod.h"

ClientStartupHooks::ClientStartupHooks() = default;

ClientStartupHooks::~ClientStartupHooks() = default;

void ClientStartupHooks::RunShell() {
    // The desktop's clipboard and input method, for the text boxes.  Without
    // a display both stay idle.
    platform::input::SdlClipboard clipboard;
    platform::input::SdlIme inputMethod;
    UIClipboard::GetInstance().SetBackend(&clipboard);
    UIInputMethod::SetBackend(&inputMethod);

    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (ui == nullptr) {
        mUI = std::make_unique<KorvaneUI>(1, std::make_unique<ClientSessions>());
        ui = mUI.get();
    }
    LoginOptions none;
    LoginOptions& options = mStartup != nullptr ? mStartup->GetLoginOptions() : none;
    LoginRoad road{options.user, options.password, options.offline};
    login_token::WipeText(options.password);
    mShellStatus = road.Run(Settings(), *ui);
    login_token::WipeText(road.password);

    UIInputMethod::SetBackend(nullptr);
    UIClipboard::GetInstance().SetBackend(nullptr);
}

void ClientStartupHooks::DeleteClientUI() {
    mUI.reset();
}
