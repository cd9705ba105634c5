// The front end's flow: what the login and world sessions, map loading and
// the UI commands change among the pages and screens.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>

#include "core/diagnostics/Log.h"
#include "core/text/CommandParser.h"
#include "core/text/PrintableText.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

// Session events come in as calls and go out as page switches, dialogs and calls to the login,
// server selection, character list and HUD objects. A login passes from connecting and
// authenticating to OnLoginSucceeded, which hands its session to the server selection; once the
// world is connected, the login connection is closed. Character list entries then come one at a
// time until object id 0 ends the list. A world or character named in the settings skips the
// matching choice and is cleared once it no longer applies. ShowLoading and OnLoadingFinished
// frame a map load by pushing and popping one page state.
extern char** environ;

namespace {
namespace FILE_LOCAL {

// The string is created on first use and returned by reference, so SetDocumentOpener replaces the
// very program that later OpenDocument calls start.
std::string& DocumentOpener() {
    static std::string program = "xdg-open";
    return program;
}

// Without a global parser the line is dropped silently.
void RunConsole(const char* line) {
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        (void)parser->ExecuteText(line);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The narrowed text is kept only as mLastMessage, so a failed narrowing does not affect what the
// player sees. Passing null for the cancel script makes Cancel simply hide the dialog.
void KorvaneUI::ShowScriptDialog(const std::u16string& text, const std::string& okScript,
                                 bool frontEnd) {
    std::string narrow;
    (void)ToNarrowString(text, narrow);
    mLastMessage = narrow;
    // The wide text itself, so nothing is lost to the narrowing.
    (void)ShowWideMessageDialog(frontEnd ? kDialogFrontEnd : 0, text, okScript.c_str(), nullptr,
                                DialogParts{});
}

void KorvaneUI::OnLoginAuthenticating() {
    if (mLogin == nullptr) {
        return;
    }
    mLogin->ShowAuthenticating();
    std::u16string text;
    mContext->strings.CopyString("@Authenticating", text);
    // The widgets are looked up by path and type each time; a login page that lacks one of them
    // just goes without that update.
    if (UIBaseObject* status =
            FindUIObject("login.Login_Progress.Status_Message", UITypeId::Text)) {
        (void)status->SetProperty("Text", text);
    }
    if (UIBaseObject* bar = FindUIObject("login.Login_Progress.Progress_Bar", UITypeId::Widget)) {
        (void)bar->SetProperty("Value", u"0.5");
    }
}

void KorvaneUI::OnLoginConnecting(int32_t attempt) {
    if (mLogin != nullptr) {
        mLogin->ShowConnecting(attempt);
    }
}

// The progress display is hidden even when there is no login object to show the error.
void KorvaneUI::OnLoginConnectionFailed() {
    (void)SetUIProperty("Login.Login_Progress.visible", "false");
    if (mLogin != nullptr) {
        mLogin->ShowError("@loginconnectionfailed");
    }
}

void KorvaneUI::ShowLoginError(const std::string& text) {
    // The session's progress comes by the same road as its failures; it is
    // shown on the login page, never as a dialog.
    if (text == "@Connecting") {
        // This path carries no attempt number, so 0 is passed.
        OnLoginConnecting(0);
    } else if (text == "@Authenticating") {
        OnLoginAuthenticating();
    } else if (mLogin != nullptr) {
        mLogin->ShowError(text);
    }
}

void KorvaneUI::OnLoginSucceeded() {
    if (mLogin != nullptr) {
        mLogin->ShowTransferringToWorld();
    }
    if (mSelectServer == nullptr) {
        return;
    }
    // The session has to change hands before RequestWorld or the selection page can make use of
    // it.
    if (mLogin != nullptr) {
        mSelectServer->TakeLoginSession(*mLogin);
    }
    const std::string& world = mContext->settings.world;
    // Without a preset world the progress display makes way for the selection page. With one, the
    // world is requested at once and the progress stays up.
    if (world.empty()) {
        (void)SetUIProperty("Login.Login_Progress.visible", "false");
        ShowPage("SelectServer");
    } else {
        mSelectServer->RequestWorld(world);
    }
}

// The error goes to the login page if there is one. Otherwise a dialog reports it, and its OK
// script runs the disconnect command before hiding the dialog.
void KorvaneUI::OnLoginDisconnected(bool quit) {
    if (quit) {
        Quit();
    } else if (mLogin != nullptr) {
        mLogin->ShowError("@LoginDisconnected");
    } else {
        std::u16string text;
        mContext->strings.CopyString("@LoginDisconnected", text);
        ShowScriptDialog(text, "Enabled = false\nui_waslogindisconnect\nui_hidedialog", true);
    }
}

// Clears what belonged to an earlier world, such as its list state, map mode and records, before
// data of the new one is handled.
void KorvaneUI::OnWorldConnected() {
    if (mSelectServer != nullptr) {
        mSelectServer->OnWorldEntered();
    }
    if (mLogin != nullptr) {
        mLogin->CloseLoginComm();
    }
    mCharacterListPending = false;
    if (mCharacterList != nullptr) {
        mCharacterList->RefreshList();
    }
    mOverheadMapMode = false;
    if (mSessions) {
        mSessions->ResetWorldRecords();
    }
    if (mHud) {
        mHud->ResetCharacterPanes();
    }
}

// The page is switched first: showing a dialog moves the Dialogs page to the front, so the message
// ends up over the server selection.
void KorvaneUI::OnWorldConnectFailed(const std::string& text) {
    ShowPage("SelectServer");
    ShowScriptDialog(ToWideString(text), "ui_hidedialog", true);
}

void KorvaneUI::OnWorldDisconnected(bool toLogin) {
    OnWorldDisconnected(toLogin, nullptr);
}

// A null text stands for the standard connection-lost message. With toLogin set, the text is not
// used, as no dialog is shown.
void KorvaneUI::OnWorldDisconnected(bool toLogin, const char* text) {
    ClientSettings& settings = mContext->settings;
    // Left in place, the world name would make OnLoginSucceeded request the same world again, and
    // the character name would be selected again at the end of its list. Both are cleared before
    // the early return, so this also happens without a UI manager.
    settings.world.clear();
    settings.character.clear();
    if (mHud) {
        mHud->CloseAllWindowsAndReset();
        mHud->HideRabbitStatus();
        mHud->ClearMail();
    }
    if (UIManager::Find() == nullptr) {
        return;
    }
    if (toLogin) {
        ReturnToLogin();
        return;
    }
    std::u16string shown;
    if (text != nullptr) {
        shown = ToWideString(text);
    } else {
        mContext->strings.CopyString("@WorldConnectionLost", shown);
    }
    ShowScriptDialog(shown, "ui_wasworlddisconnect", true);
}

void KorvaneUI::ReturnToLogin() {
    if (UIManager::Find() == nullptr) {
        return;
    }
    HideDialog();
    // Ends only because PopPageState takes an entry off mPageStates each time. States saved before
    // the disconnect are thus gone before a new one is pushed.
    while (!mPageStates.empty()) {
        PopPageState();
    }
    // The HUD is shown before the push so that it is the state saved beneath the login page.
    ShowPage("hud");
    PushPageState();
    ShowPage("login");
    if (mLogin != nullptr) {
        mLogin->RequestConnect();
    }
}

// A nonzero objectId adds one character to the list. Zero ends the list, and then the preset
// character is selected or the list is left to the player.
void KorvaneUI::OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                                     uint32_t secondsSinceOnline) {
    // The world answers: it took the client.
    if (mSelectServer != nullptr) {
        mSelectServer->OnWorldEntered();
    }
    if (objectId != 0) {
        ShowPage("WorldCharacterManagement");
        // The flag is set by an end marker and reset when a world connects, so only an entry that
        // follows a finished list closes the frontmost dialog here.
        if (mCharacterListPending) {
            HideDialog();
        }
        if (mCharacterList != nullptr) {
            mCharacterList->AddCharacter(characterId, objectId, zoneId, secondsSinceOnline);
        }
        return;
    }
    mCharacterListPending = true;
    if (mCharacterList != nullptr) {
        mCharacterList->SortList();
    }
    const std::string& name = mContext->settings.character;
    if (!name.empty()) {
        if (mLogin != nullptr) {
            mLogin->ShowEnteringWorld();
        }
        // Without a character list object there is nothing to select from, and the call ends here
        // as after a successful selection.
        if (mCharacterList == nullptr || mCharacterList->SelectByName(name)) {
            return;
        }
        // The name is said, not passed over: the list shows and waits for
        // the player's choice.
        mMissingCharacter = name;
        // Only the log and the dialog use this form, limited by the 40; mMissingCharacter keeps
        // the name as it was set.
        const std::string shown = PrintableText(name, 40);
        klog::Warning("KorvaneUI", "OnCharacterListEntry",
                      "The character \"%s\" is not on this world's character list, or cannot "
                      "be played",
                      shown.c_str());
        // Once cleared, the next end marker takes the plain path below and does not repeat the
        // warning.
        mContext->settings.character.clear();
        ShowPage("WorldCharacterManagement");
        ShowScriptDialog(ToWideString("The character \"" + shown +
                                      "\" is not on this world's character list, or cannot be "
                                      "played."),
                         "ui_hidedialog", true);
        return;
    }
    HideDialog();
    ShowPage("WorldCharacterManagement");
}

void KorvaneUI::SetEmpireLock(bool lock, uint32_t seconds, int32_t empire) {
    if (mCharacterList != nullptr) {
        mCharacterList->SetEmpireLock(lock, seconds, empire);
    }
}

// The progress display goes away for a failure as well as a success, and the character list is
// told in both cases.
void KorvaneUI::OnActionResult(bool ok, int32_t type) {
    if (mHud) {
        mHud->HideActionProgress();
    }
    if (mCreateCharacter != nullptr) {
        mCreateCharacter->OnCreateResult(ok, type);
    }
    if (mCharacterList != nullptr) {
        mCharacterList->OnListChanged();
    }
}

void KorvaneUI::ShowSelectEmpire() {
    // A world with no character of the account yet answers with this page.
    if (mSelectServer != nullptr) {
        mSelectServer->OnWorldEntered();
    }
    ShowPage("SelectEmpire");
    // There is no character to select yet, so a preset name would only be reported as missing when
    // the list ends.
    mContext->settings.character.clear();
}

void KorvaneUI::ShowLoading() {
    if (mLoadingScreen == nullptr) {
        return;
    }
    UIPage* page = FindPage("Loading");
    // The setup runs only while the Loading page is not up. A second call during a load goes
    // straight to Prepare, so just one page state is pushed for the single pop in
    // OnLoadingFinished.
    if (page == nullptr || !page->IsVisible()) {
        if (mHelpPage != nullptr && mHelpPage->IsVisible()) {
            mHelpPage->SetVisible(false);
        }
        if (mVideoUI != nullptr && mVideoUI->IsVisible()) {
            // The options are saved and closed first, since the display mode is applied right
            // after.
            mVideoUI->SaveConfiguration();
            mVideoUI->SetVisible(false);
        }
        ApplyGameDisplayMode();
        PushPageState();
        ShowPage("Loading");
        (void)SetUIProperty("Loading.RunEngine", "true");
    }
    mLoadingScreen->Prepare();
}

void KorvaneUI::OnLoadingFinished() {
    (void)SetUIProperty("Loading.RunEngine", "false");
    // A connection lost during the load ends here, with the page state left on the stack. An
    // offline game, or having no session object, goes on.
    if (mSessions && !mSessions->IsOfflineGame() && !mSessions->IsWorldConnected()) {
        return;
    }
    PopPageState();
    // A player who has hidden the interface does not get the HUD back through a map load.
    if (mUserInterfaceVisible) {
        ShowPage("HUD");
    }
    if (mSessions && mSessions->IsPlayerOnMap()) {
        mOverheadMapMode = true;
        if (mHud) {
            mHud->ResetOverheadMapView();
        }
    }
    if (mSessions) {
        mSessions->RefreshChatWindows();
    }
    if (mHud) {
        // Taken first: a line printed may queue another for the next load.
        std::vector<std::string> texts;
        texts.swap(mHudTexts);
        for (const std::string& text : texts) {
            mHud->PrintChatLine(text);
        }
        mHud->ReleaseMouseCapture();
        mHud->CloseInteractiveWindow();
    }
    if (mLoadingScreen != nullptr) {
        mLoadingScreen->Finish();
    }
    // The player may have arrived in a seat: the joystick follows it.
    UpdateControlMode();
}

void KorvaneUI::Quit() {
    FILE_LOCAL::RunConsole("quit");
}

void KorvaneUI::ShowCredits() {
    if (mCredits != nullptr) {
        // Saves the current pages so that they can be restored after the credits; ShowNews
        // switches without saving.
        PushPageState();
        ShowPage("Credits");
    }
}

void KorvaneUI::ShowNews() {
    if (mNews != nullptr) {
        ShowPage("News");
    }
}

void KorvaneUI::ShowWelcomeDialog() {
    if (mSessions && mSessions->IsMissionActive()) {
        return;
    }
    (void)ShowDialog("WelcomeDialog");
}

void KorvaneUI::CloseDialogAndShowMissionText() {
    HideDialog();
    if (mSessions) {
        mSessions->StartMissionText();
    }
}

void KorvaneUI::RefreshHUDKeyNames() {
    if (mHud) {
        mHud->RefreshShortcutBar();
    }
}

bool KorvaneUI::IsTrainingWarningVisible() const {
    return mHud != nullptr && mHud->IsTrainingWarningVisible();
}

void KorvaneUI::SetDocumentOpener(const std::string& program) {
    FILE_LOCAL::DocumentOpener() = program;
}

// True means that the opener was started, not that it could show the document: its exit status is
// not looked at. The call blocks until the opener ends.
bool KorvaneUI::OpenDocument(const char* file) {
    if (file == nullptr || file[0] == '\0') {
        return false;
    }
    // The address is the opener's only argument and never reaches a shell;
    // one that starts with "-" would read as an option.
    if (file[0] == '-') {
        klog::Warning("KorvaneUI", "OpenDocument", "Refused the address \"%s\"", file);
        return false;
    }
    const std::string& program = FILE_LOCAL::DocumentOpener();
    // The argument array needs writable characters, so the address is copied; the copy lives until
    // the function returns.
    std::string address = file;
    char* argv[] = {const_cast<char*>(program.c_str()), address.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp searches the PATH for a bare program name and returns the error number itself,
    // which is why strerror gets this value and not errno.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        klog::Error("KorvaneUI", "OpenDocument", "Could not start %s: %s", program.c_str(),
                    std::strerror(error));
        return false;
    }
    // The opener hands over to the desktop and ends; it is waited for so no
    // zombie stays behind.
    int status = 0;
    (void)waitpid(child, &status, 0);
    return true;
}

void KorvaneUI::SetMousePosition(int32_t x, int32_t y) {
    if (UIManager* manager = UIManager::Find()) {
        manager->SetLastMouseCoord(UIPoint(x, y));
    }
}
