/*
 * Nearly every method here hands its call straight to one owned UI module, so the shell, the
 * options windows and the sessions can reach it through their own interfaces. The little logic
 * kept here turns text keys into strings, chooses between pages and dialogs, and guards against
 * singletons that may not exist yet. Engine, settings, game and sound system are looked up anew on
 * each call, never stored. The one borrowed pointer is the shell, set by AttachToShell and used
 * again for quitting, display modes and destruction.
 */
#include "knclient/shell/KorvaneUIHost.h"

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "game_engine/render/RenderDevice.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/input/InputSystem.h"
#include "knclient/input/Joystick.h"
#include "knclient/options/Settings.h"
#include "knclient/session/NetSessionSwitches.h"
#include "knclient/shell/KNShell.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIManager.h"

KorvaneUIHost::KorvaneUIHost(std::unique_ptr<KorvaneUI> ui) : mUI(std::move(ui)) {
    // While recorded input plays back, the server sessions send nothing.
    InputSystem::Get().SetPlaybackSwitch(&NetSessionSwitches::SetPlayback);
    // The keys typed while it plays are not delivered; their characters are
    // the engine's debug keys ('|' switches performance logging).
    InputSystem::Get().SetDebugKeyHandler([](uint32_t character) {
        // The engine is looked up for each character, and without one the character is dropped.
        // The lambda captures nothing, so it does not depend on this host's lifetime.
        if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
            (void)engine->HandleKey(static_cast<int>(character));
        }
    });
}

KorvaneUIHost::~KorvaneUIHost() {
    // The shell outlives the module: it must not offer a message to it once
    // it is gone.
    if (mShell != nullptr) {
        mShell->SetMessageHook(nullptr);
    }
    // The handler captured this host. The module is a member and is destroyed only after this
    // body, so it can still be called here, and a quit raised during its own teardown no longer
    // finds the handler.
    mUI->SetQuitHandler(nullptr);
}

// The shell is borrowed, and the destructor writes to it, so it has to outlive this host. Until
// this call "quit" has no handler from here.
void KorvaneUIHost::AttachToShell(KNShell& shell) {
    mShell = &shell;
    shell.SetMessageHook(this);
    // "quit": the pump closes the window at its next turn, status 0.
    mUI->SetQuitHandler([this](int32_t) {
        if (mShell != nullptr) {
            mShell->PostClose();
        }
    });
}

void KorvaneUIHost::Update() {
    // The module's frame advances the game clock (or the replay does).
    mUI->Update();
}

void KorvaneUIHost::OnDeviceRestored(float width, float height) {
    (void)mUI->OnDeviceRestored(width, height);
}

bool KorvaneUIHost::HandleWindowMessage(const platform::device::WindowEvent& event) {
    return mUI->HandleWindowMessage(event);
}

void KorvaneUIHost::RefreshKeyLabels() {
    mUI->RefreshKeyLabels();
}

void KorvaneUIHost::SetKeyboardCapture(bool on) {
    (void)mUI->SetKeyboardCapture(on);
}

// This overload takes finished text and passes the caller's three widget references on to the
// module; the one with a key and a command looks its text up first.
bool KorvaneUIHost::ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                      UIButton*& cancel, UIText*& textWidget) {
    return mUI->ShowMessageDialog(flags, text, ok, cancel, textWidget);
}

// A key without an entry comes back as its own characters, widened: a missing "abc" gives u"abc",
// so the caller still has something to show.
std::u16string KorvaneUIHost::LookUp(const std::string& key) {
    std::u16string text;
    if (!mUI->LookUpString(key, text)) {
        text = ToWideString(key.c_str());
    }
    return text;
}

std::u16string KorvaneUIHost::FormatText(const std::u16string& format,
                                         const std::vector<std::u16string>& arguments) {
    return KorvaneUI::FormatText(format, arguments);
}

// May be null, as SendWatermarkLevel allows for; callers have to check.
Settings* KorvaneUIHost::GetSettings() {
    return Settings::PeekInstance();
}

DirectInputJoystick* KorvaneUIHost::GetJoystick() {
    return DirectInputJoystick::GetInstance();
}

void KorvaneUIHost::ShowHelpTopic(const std::string& topic, bool frontEnd) {
    mUI->ShowHelpTopic(topic, frontEnd);
}

void KorvaneUIHost::HideDialogOf(UIBaseObject* widget) {
    mUI->HideDialogOf(widget);
}

void KorvaneUIHost::ShowDialog(const std::string& name) {
    (void)mUI->ShowDialog(name);
}

void KorvaneUIHost::HideDialog() {
    mUI->HideDialog();
}

// Null while no game is current.
TimedEventManager* KorvaneUIHost::GetTimedEvents() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetTimedEvents() : nullptr;
}

void KorvaneUIHost::SendWatermarkLevel() {
    if (const Settings* settings = Settings::PeekInstance()) {
        mUI->SendWatermarkLevel(settings->GetInt("game cullwatermark"));
    }
}

// Walks from shell to device to chosen adapter to that adapter's current device, and returns an
// empty list as soon as one link is missing. Before AttachToShell the running shell is used
// instead. Width and height alone are copied, so modes that differ in some other field appear as
// repeated pairs.
std::vector<std::pair<int32_t, int32_t>> KorvaneUIHost::GetDisplayModes() {
    std::vector<std::pair<int32_t, int32_t>> modes;
    const KNShell* shell = mShell != nullptr ? mShell : KNShell::Running();
    const engine3d::RenderDevice* device = shell != nullptr ? shell->GetFramework() : nullptr;
    if (device == nullptr) {
        return modes;
    }
    const auto& adapters = device->GetAdapters();
    const uint32_t chosen = device->GetChosenAdapter();
    // Both indices are checked before use: with two adapters, a chosen index of 2 ends here with
    // an empty list.
    if (chosen >= adapters.size()) {
        return modes;
    }
    const engine3d::AdapterRecord& adapter = adapters[chosen];
    if (adapter.currentDevice >= adapter.devices.size()) {
        return modes;
    }
    for (const engine3d::DisplayModeRecord& mode : adapter.devices[adapter.currentDevice].modes) {
        modes.emplace_back(static_cast<int32_t>(mode.width), static_cast<int32_t>(mode.height));
    }
    return modes;
}

// Gives the address of the options object itself, not a copy, so fetch it again rather than keep
// it beyond the engine's life. Null without an engine.
engine3d::Engine3dGlobals* KorvaneUIHost::GetEngineOptions() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    return engine != nullptr ? &engine->GetOptions() : nullptr;
}

std::vector<std::string> KorvaneUIHost::GetProviderNames() {
    std::vector<std::string> names;
    SoundSystem::GetInstance().GetProviderNames(names);
    return names;
}

bool KorvaneUIHost::ProviderSupportsEnvironment() {
    return SoundSystem::GetInstance().ProviderSupportsEnvironment();
}

void KorvaneUIHost::PlayInterfaceSound(const std::string& name) {
    mUI->Context().uiManager.PlaySound(name);
}

int32_t KorvaneUIHost::PlayTestSample(const std::string& name, float radius, float volume,
                                      uint32_t flags) {
    // The sample is placed at the listener's own position, so it starts at distance zero whatever
    // the radius. The result is the handle IsSamplePlaying expects.
    SoundSystem& sound = SoundSystem::GetInstance();
    return sound.PlaySound3DAttenuated(name.c_str(), 1, sound.GetListenerPosition(), radius, volume,
                                       flags);
}

// Zero and negative handles count as not playing, without asking the sound system.
bool KorvaneUIHost::IsSamplePlaying(int32_t handle) {
    // The test sample is a 3-D voice: its play id, not a 2-D sample handle.
    return handle > 0 && !SoundSystem::GetInstance().IsSoundDone(handle);
}

// Takes a string table key; ShowOKDialog is the counterpart for text that is ready to show.
void KorvaneUIHost::ShowOKMessage(const std::string& key) {
    std::u16string text;
    mUI->Context().strings.CopyString(key.c_str(), text);
    mUI->ShowOKDialog(text);
}

void KorvaneUIHost::OnCharacterNoRecord() {
    // No character in this world yet: the empire comes first.
    mUI->ShowSelectEmpire();
}

void KorvaneUIHost::OnCharacterInfo() {
    // The character list follows entry by entry (OnCharacterListEntry).
}

void KorvaneUIHost::OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                                         uint32_t secondsSinceOnline) {
    mUI->OnCharacterListEntry(characterId, objectId, zoneId, secondsSinceOnline);
}

void KorvaneUIHost::ShowLoginMessage(const char* key) {
    if (key != nullptr) {
        mUI->ShowLoginError(key);
    }
}

// A null key shows nothing. A null command is replaced by "ui_hidedialog", so the dialog is always
// given a command.
void KorvaneUIHost::ShowMessageDialog(const char* key, const char* command) {
    if (key == nullptr) {
        return;
    }
    std::u16string text;
    mUI->Context().strings.CopyString(key, text);
    mUI->ShowScriptDialog(text, command != nullptr ? command : "ui_hidedialog", true);
}

CommandParserInterface* KorvaneUIHost::GetUICommandParser() {
    return mUI->GetCommandParser();
}

void KorvaneUIHost::ShowLoadingScreen(bool on) {
    if (on) {
        mUI->ShowLoading();
    } else {
        mUI->OnLoadingFinished();
    }
}

// A null key with a server selection present means the login went through. A null key without one
// just opens the page, and a key opens the page first and then the message dialog.
void KorvaneUIHost::ShowServerSelection(const char* dialogKey) {
    if (dialogKey == nullptr && mUI->GetSelectServer() != nullptr) {
        // The login was accepted: the server list takes the login session
        // and shows, or asks for the world the command line names.
        mUI->OnLoginSucceeded();
        return;
    }
    mUI->ShowPage("SelectServer");
    if (dialogKey != nullptr) {
        ShowMessageDialog(dialogKey, "ui_hidedialog");
    }
}

// Quitting takes precedence: the key is then ignored and no disconnect is reported to the module.
void KorvaneUIHost::ShowLinkLost(bool quit, const char* key) {
    if (quit) {
        mUI->Quit();
        return;
    }
    if (key == nullptr) {
        mUI->OnWorldDisconnected(false, nullptr);
        return;
    }
    std::u16string text;
    mUI->Context().strings.CopyString(key, text);
    std::string narrow;
    (void)ToNarrowString(text, narrow);
    // The pointer refers to a local string, so it is good only for the duration of this call.
    mUI->OnWorldDisconnected(false, narrow.c_str());
}

void KorvaneUIHost::ShowConfirmDialog(const char* key, const char* command) {
    ShowMessageDialog(key, command);
}

// Without an options window nothing is saved.
void KorvaneUIHost::SaveOptionsConfiguration() {
    if (KorvaneUIWindow* options = mUI->GetVideoUI()) {
        options->SaveConfiguration();
    }
}

void KorvaneUIHost::RefreshVoiceOptions() {
    if (KorvaneUIWindow* options = mUI->GetVideoUI()) {
        options->RefreshVoiceControls();
    }
}

void KorvaneUIHost::ShowOKDialog(const std::string& text) {
    mUI->ShowOKDialogText(text);
}

void KorvaneUIHost::HideSecondaryPage() {
    mUI->HideDialog();
}

// Does nothing while there is no loading screen, so callers need not check first.
void KorvaneUIHost::AdvanceLoadingStep() {
    if (KorvaneUILoading* loading = mUI->GetLoadingScreen()) {
        loading->Prepare();
    }
}
