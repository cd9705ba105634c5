#pragma once
#include <string>

#include "knclient/game/KorvaneCommGameHost.h"

class CameraManager;
class KorvaneUIHost;
class LoginRoad;

// The game session's host in the program while the screens are missing:
// the world session carries the upstream messages, the map state comes
// from the engine front, and what a page would show (login progress,
// server selection, chat, the console) is printed.  Login failures end the
// login road.
class ProgramGameHost final : public KorvaneCommGameHost {
public:
    // road: null offline; camera: the view's.
    ProgramGameHost(KorvaneComm& world, LoginRoad* road, CameraManager& camera)
        : KorvaneCommGameHost(world, nullptr), mRoad(road), mCamera(camera) {}

    bool IsMapLoaded() override;
    void SendBeginZoning() override;
    void ConsolePrint(const std::string& text) override;
    void PrintChat(const std::string& text) override;
    void ShowLoginMessage(const char* key) override;
    void ShowServerSelection(const char* dialogKey) override;
    void ShowLinkLost(const char* key, const std::string& arg1, const std::string& arg2) override;
    // The session's page requests reach the UI module's flow.
    void ShowLoadingScreen(bool on) override;
    void ShowConfirmDialog(const char* key, const char* command) override;
    void SaveOptionsConfiguration() override;
    void ShowOKDialog(const std::string& text) override;
    void ShowMessageDialogText(const std::string& text) override;
    void HideSecondaryPage() override;
    void AdvanceLoadingStep() override;
    void SetUIHost(KorvaneUIHost* host) { mUIHost = host; }
    // The session's camera requests reach the view's camera manager.
    void RestoreFirstPersonView() override;
    void SetCameraMode(int32_t mode) override;

private:
    LoginRoad* mRoad;
    CameraManager& mCamera;
    KorvaneUIHost* mUIHost = nullptr;
};
