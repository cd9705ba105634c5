#pragma once
#include <string>

#include "knclient/game/links/KorvaneCommGameHost.h"

class CameraManager;
class KorvaneUIHost;
class ProgramLogin;

// The game session's host in the program: the world session carries the
// upstream messages, the map state comes from the engine front, what the
// session asks of the pages goes to the UI module's flow, and the login's
// progress, the zone entry, chat keys and the console are printed as well.
// The program's login hears the login's progress and failures.
class ProgramGameHost final : public KorvaneCommGameHost {
public:
    // login: null offline; camera: the view's.
    ProgramGameHost(KorvaneComm& world, ProgramLogin* login, CameraManager& camera)
        : KorvaneCommGameHost(world, nullptr), mLogin(login), mCamera(camera) {}

    bool IsMapLoaded() override;
    void SendBeginZoning() override;
    void ConsolePrint(const std::string& text) override;
    // Both reach the HUD once the module made it.
    void PrintChat(const std::string& text) override;
    void ShowCenterMessage(const std::string& key, uint32_t milliseconds) override;
    void ShowLoginMessage(const char* key) override;
    void ShowServerSelection(const char* dialogKey) override;
    void ShowLinkLost(bool quit, const char* key, const std::string& arg1,
                      const std::string& arg2) override;
    // The session's page requests reach the UI module's flow.
    void ShowLoadingScreen(bool on) override;
    void ShowConfirmDialog(const char* key, const char* command) override;
    void SaveOptionsConfiguration() override;
    void RefreshVoiceOptions() override;
    void ShowOKDialog(const std::string& text) override;
    void ShowMessageDialogText(const std::string& text) override;
    void HideSecondaryPage() override;
    void AdvanceLoadingStep() override;
    void SetUIHost(KorvaneUIHost* host) { mUIHost = host; }
    // The session's camera requests reach the view's camera manager.
    void RestoreFirstPersonView() override;
    void SetCameraMode(int32_t mode) override;
    // The first-time events watcher of the HUD, started on each map load.
    void StartHelpWatcher(GameObjectManager* objects, GameObject* avatar) override;
    void StopHelpWatcher() override;

private:
    ProgramLogin* mLogin;
    CameraManager& mCamera;
    KorvaneUIHost* mUIHost = nullptr;
};
