#pragma once
#include <memory>
#include <string>
#include <vector>

#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/VideoUIHost.h"
#include "knclient/session/SessionReceivers.h"
#include "knclient/shell/ClientUIModule.h"

class KNShell;
class KorvaneUI;

// The client UI module as the libraries above it see it: the application's
// per-frame driver and device hook, the window shell's message filter, the
// key-binding editor's host and the options window's.  The module itself sits below the shell and
// the options, so this owner joins them and forwards each call to it.
class KorvaneUIHost final : public ClientUIModule,
                            public KNShellMsgProcHandler,
                            public KeyMapUIHost,
                            public VideoUIHost,
                            public KorvaneUIInterface {
public:
    explicit KorvaneUIHost(std::unique_ptr<KorvaneUI> ui);
    // Gives the shell's message hook back first, then deletes the module.
    ~KorvaneUIHost() override;
    KorvaneUIHost(const KorvaneUIHost&) = delete;
    KorvaneUIHost& operator=(const KorvaneUIHost&) = delete;

    // Makes the module the shell's message filter while both live.
    void AttachToShell(KNShell& shell);
    KorvaneUI& GetUI() const { return *mUI; }

    // ClientUIModule: the module's frame, which advances the game clock.
    void Update() override;
    void OnDeviceRestored(float width, float height) override;

    // KNShellMsgProcHandler.
    bool HandleWindowMessage(const platform::device::WindowEvent& event) override;

    // KeyMapUIHost.
    void RefreshKeyLabels() override;
    void SetKeyboardCapture(bool on) override;
    [[nodiscard]] bool ShowMessageDialog(int32_t flags, const std::string& text, UIButton*& ok,
                                         UIButton*& cancel, UIText*& textWidget) override;
    std::u16string LookUp(const std::string& key) override;
    std::u16string FormatText(const std::u16string& format,
                              const std::vector<std::u16string>& arguments) override;
    Settings* GetSettings() override;
    DirectInputJoystick* GetJoystick() override;

    // VideoUIHost.
    void ShowHelpTopic(const std::string& topic, bool frontEnd) override;
    void HideDialogOf(UIBaseObject* widget) override;
    void ShowDialog(const std::string& name) override;
    void HideDialog() override;
    TimedEventManager* GetTimedEvents() override;
    std::vector<std::pair<int32_t, int32_t>> GetDisplayModes() override;
    engine3d::Engine3dGlobals* GetEngineOptions() override;
    std::vector<std::string> GetProviderNames() override;
    bool ProviderSupportsEnvironment() override;
    void PlayInterfaceSound(const std::string& name) override;
    int32_t PlayTestSample(const std::string& name, float radius, float volume,
                           uint32_t flags) override;
    bool IsSamplePlaying(int32_t handle) override;
    void ShowOKMessage(const std::string& key) override;

    // The options' cull watermark to the world server (after it changed).
    void SendWatermarkLevel();

    // KorvaneUIInterface: the sessions' road to the page flow.
    void OnCharacterNoRecord() override;
    void OnCharacterInfo() override;
    void OnCharacterListEntry(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                              uint32_t secondsSinceOnline) override;
    void ShowLoginMessage(const char* key) override;
    void ShowMessageDialog(const char* key, const char* command) override;
    CommandParserInterface* GetUICommandParser() override;

    // The game session's road (its host's UI operations) to the same flow.
    void ShowLoadingScreen(bool on);
    void ShowServerSelection(const char* dialogKey);
    // With the quit reason the client ends ("quit", status 0).
    void ShowLinkLost(bool quit, const char* key);
    void ShowConfirmDialog(const char* key, const char* command);
    // The options window saves its configuration and closes.
    void SaveOptionsConfiguration();
    void RefreshVoiceOptions();
    void ShowOKDialog(const std::string& text);
    void HideSecondaryPage();
    void AdvanceLoadingStep();

private:
    std::unique_ptr<KorvaneUI> mUI;
    KNShell* mShell = nullptr;
};
